/*
 * Walks a tar archive one 512-byte block at a time through the caller's stream operations and
 * hands each entry to a callback. mtar_init must run first, since it fills the handle whose
 * position and entry state the other calls share. Every stream move goes through do_read or
 * do_seek, which keep pos in step. While the callback runs, mtar_read_data can deliver the entry's
 * data up to remaining_data; the walk then seeks over whatever was left unread, padding included.
 * Negative results from the stream operations are returned unchanged.
 */
#include "platform/microtar/microtar.h"

#include <string.h>

namespace {

constexpr unsigned kBlock = 512;

// A byte range within a header block.
struct Field {
    unsigned offset;
    unsigned size;
};
constexpr Field kName{0, 100};
constexpr Field kMode{100, 8};
constexpr Field kSize{124, 12};
constexpr Field kChecksum{148, 8};
constexpr unsigned kType = 156;
// Six bytes, so the comparison includes the NUL after "ustar". GNU tar's own format has a space
// there and does not match, which keeps its different use of the prefix area out of names.
constexpr Field kMagic{257, 6};
constexpr Field kPrefix{345, 155};

// Octal digits after optional spaces, ended by a space, a NUL or the field's
// end. Base-256 numbers (high bit set) and values beyond 32 bits are refused.
bool parse_octal(const uint8_t* block, Field f, uint32_t* out) {
    const uint8_t* p = block + f.offset;
    const uint8_t* end = p + f.size;
    while (p < end && *p == ' ') {
        p++;
    }
    // 64 bits wide so the limit can be tested after the multiplication: value is at most
    // 0xFFFFFFFF before each step, and times 8 plus 7 still fits. The digits "00000000012" give
    // 10.
    uint64_t value = 0;
    unsigned digits = 0;
    for (; p < end && *p >= '0' && *p <= '7'; p++, digits++) {
        value = value * 8 + (*p - '0');
        if (value > 0xFFFFFFFFu) {
            return false;
        }
    }
    // Whatever stopped the digits must be padding through to the field's end, so "0000000009x" is
    // refused at the 9 instead of being read as 0.
    for (; p < end; p++) {
        if (*p != ' ' && *p != 0) {
            return false;
        }
    }
    // A blank field is an error, not zero. On each failure *out keeps its old value.
    if (digits == 0) {
        return false;
    }
    *out = (uint32_t)value;
    return true;
}

// The checksum field counts as eight spaces, because the sum was taken before the field was filled
// in. A block of zeros would thus sum to 8 * 32 = 256.
uint32_t checksum_of(const uint8_t* block) {
    uint32_t sum = 0;
    for (unsigned i = 0; i < kBlock; i++) {
        bool in_field = i >= kChecksum.offset && i < kChecksum.offset + kChecksum.size;
        sum += in_field ? ' ' : block[i];
    }
    return sum;
}

// Copies a possibly unterminated field.
size_t copy_field(char* dst, const uint8_t* block, Field f) {
    // dst needs f.size + 1 bytes: a 100-byte name that fills its field gets its terminator at
    // dst[100]. The returned length leaves the terminator out.
    size_t n = 0;
    while (n < f.size && block[f.offset + n] != 0) {
        n++;
    }
    memcpy(dst, block + f.offset, n);
    dst[n] = 0;
    return n;
}

// Rounds up to whole blocks: 0 stays 0, 1 becomes 512 and 1500 becomes 1536. The 64-bit type keeps
// sizes close to 4 GiB from wrapping to 0.
uint64_t padded(uint64_t size) {
    return (size + kBlock - 1) / kBlock * kBlock;
}

int do_read(mtar_t* tar, void* data, unsigned size) {
    int r = tar->ops->read(tar->stream, data, size);
    if (r > 0) {
        tar->pos += (unsigned)r;
    }
    return r;
}

// The seek operation takes an unsigned offset, so a larger target is refused here instead of being
// cut down to a wrong position. pos changes only when the seek succeeds.
int do_seek(mtar_t* tar, uint64_t offset) {
    if (offset > 0xFFFFFFFFu) {
        return MTAR_ESEEKFAIL;
    }
    int r = tar->ops->seek(tar->stream, (unsigned)offset);
    if (r == 0) {
        tar->pos = offset;
    }
    return r;
}

// Turns a byte count into 0 or an error; a short read, even of 0 bytes, counts as a failure.
int read_block(mtar_t* tar, uint8_t* block) {
    int r = do_read(tar, block, kBlock);
    if (r < 0) {
        return r;
    }
    return r == (int)kBlock ? 0 : MTAR_EREADFAIL;
}

// The body of a GNU long-name entry becomes the next entry's name.
int read_long_name(mtar_t* tar, uint32_t size, char* name) {
    // The limit leaves room for the terminator, so 511 is the longest body accepted.
    if (size >= MTAR_NAME_MAX) {
        return MTAR_ENAMETOOLONG;
    }
    uint8_t block[kBlock];
    size_t at = 0;
    // Reads the padding along with the name, which leaves the stream at the next header. A size of
    // 0 reads nothing and gives an empty name.
    for (uint64_t left = padded(size); left > 0; left -= kBlock) {
        int r = read_block(tar, block);
        if (r) {
            return r;
        }
        size_t n = size - at < kBlock ? size - at : kBlock;
        memcpy(name + at, block, n);
        at += n;
    }
    name[size] = 0;
    return 0;
}

}  // namespace

// Only stores the pointers and does no I/O, so ops and stream must outlive the handle.
void mtar_init(mtar_t* tar, int access, const mtar_ops_t* ops, void* stream) {
    memset(tar, 0, sizeof *tar);
    tar->ops = ops;
    tar->stream = stream;
    tar->access = access;
    tar->is_open = 1;
}

int mtar_foreach(mtar_t* tar, mtar_foreach_cb cb, void* param) {
    if (!tar || !tar->ops || !tar->is_open || tar->access != MTAR_READ) {
        return MTAR_EFAILURE;
    }
    int r = do_seek(tar, 0);
    if (r) {
        return r;
    }
    uint8_t block[kBlock];
    char long_name[MTAR_NAME_MAX];
    // Set by a long-name entry and kept across loop turns until a real entry takes the name.
    bool have_long_name = false;
    while (true) {
        r = read_block(tar, block);
        if (r) {
            return r;
        }
        // Must come before parse_octal, which would report the empty field of an end block as a
        // bad number.
        if (block[kChecksum.offset] == 0) {
            return MTAR_ESUCCESS;
        }
        uint32_t stored = 0;
        if (!parse_octal(block, kChecksum, &stored)) {
            return MTAR_EBADNUMBER;
        }
        if (stored != checksum_of(block)) {
            return MTAR_EBADCHKSUM;
        }
        mtar_header_t* h = &tar->header;
        memset(h, 0, sizeof *h);
        if (!parse_octal(block, kSize, &h->size)) {
            return MTAR_EBADNUMBER;
        }
        // If this fails, mode keeps the 0 from the memset.
        parse_octal(block, kMode, &h->mode);  // unused here; a bad one is harmless
        h->type = (char)block[kType];

        if (h->type == MTAR_TGNU_LONGNAME) {
            r = read_long_name(tar, h->size, long_name);
            if (r) {
                return r;
            }
            have_long_name = true;
            continue;
        }
        // Link targets are not reported, so the body is skipped. have_long_name is left alone, so
        // a name read before this record still reaches its entry.
        if (h->type == MTAR_TGNU_LONGLINK) {
            r = do_seek(tar, tar->pos + padded(h->size));
            if (r) {
                return r;
            }
            continue;
        }
        if (have_long_name) {
            strcpy(h->name, long_name);
            have_long_name = false;
        } else if (memcmp(block + kMagic.offset, "ustar", kMagic.size) == 0 &&
                   block[kPrefix.offset] != 0) {
            // The longest result is 155 + 1 + 100 characters plus the terminator, 257 bytes, well
            // within MTAR_NAME_MAX.
            size_t n = copy_field(h->name, block, kPrefix);
            h->name[n++] = '/';
            copy_field(h->name + n, block, kName);
        } else {
            copy_field(h->name, block, kName);
        }

        // These must be set before the callback, since mtar_read_data works from remaining_data.
        tar->header_pos = tar->pos - kBlock;
        tar->data_pos = tar->pos;
        tar->remaining_data = h->size;
        if (cb) {
            r = cb(tar, h, param);
            if (r) {
                return r;
            }
        }
        // Counted from data_pos, not pos, because the callback may have read any part of the data.
        // With 1500 bytes of data the next header is 1536 bytes on; the seek is left out if the
        // stream is already there.
        uint64_t next = tar->data_pos + padded(h->size);
        if (tar->pos != next) {
            r = do_seek(tar, next);
            if (r) {
                return r;
            }
        }
    }
}

int mtar_read_data(mtar_t* tar, void* data, unsigned size) {
    if (!tar || !tar->is_open || (!data && size)) {
        return MTAR_EFAILURE;
    }
    unsigned n = size < tar->remaining_data ? size : tar->remaining_data;
    if (n == 0) {
        return 0;
    }
    int r = do_read(tar, data, n);
    if (r < 0) {
        return r;
    }
    // A read operation claiming more than it was asked for would make remaining_data wrap below
    // zero.
    if ((unsigned)r > n) {
        return MTAR_EREADFAIL;
    }
    tar->remaining_data -= (unsigned)r;
    return r;
}

int mtar_eof_data(mtar_t* tar) {
    return tar && tar->remaining_data == 0;
}

int mtar_close(mtar_t* tar) {
    if (!tar || !tar->is_open) {
        return MTAR_EFAILURE;
    }
    // Cleared before the close operation runs, so a second mtar_close fails even if the first one
    // reported an error.
    tar->is_open = 0;
    return tar->ops && tar->ops->close ? tar->ops->close(tar->stream) : 0;
}

int mtar_is_open(const mtar_t* tar) {
    return tar && tar->is_open;
}

int mtar_access_mode(const mtar_t* tar) {
    return tar ? tar->access : MTAR_READ;
}

// Returns string literals, so there is nothing to free. Other values, such as a callback's own
// result, give "unknown error".
const char* mtar_strerror(int err) {
    switch (err) {
        case MTAR_ESUCCESS:
            return "success";
        case MTAR_EFAILURE:
            return "failure";
        case MTAR_EOPENFAIL:
            return "could not open";
        case MTAR_EREADFAIL:
            return "could not read";
        case MTAR_EWRITEFAIL:
            return "could not write";
        case MTAR_ESEEKFAIL:
            return "could not seek";
        case MTAR_EBADCHKSUM:
            return "bad checksum";
        case MTAR_ENULLRECORD:
            return "null record";
        case MTAR_ENOTFOUND:
            return "file not found";
        case MTAR_EBADNUMBER:
            return "bad number field";
        case MTAR_ENAMETOOLONG:
            return "name too long";
        default:
            return "unknown error";
    }
}
