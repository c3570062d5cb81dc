// Gzip archives on the chip: a tar made by GNU tar and gzip (at build time)
// read through microtar over the compressed-stream decoder, inflated by the
// chip build's zlib, whose memory comes from the allocator it is handed. A
// damaged check value ends the read with an error.
#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/log.h"
#include "lib/toolbox/compress.h"
#include "platform/microtar/microtar.h"
#include "platform/rtos/rtos.h"
#include "tests/qemu/qemu_test.h"

extern "C" const uint8_t qemu_gzip_fixture[];
extern "C" const uint32_t qemu_gzip_fixture_size;
extern "C" const uint32_t qt_deadline_ticks = 20000;

namespace {

StaticTask_t control_tcb;
StackType_t control_stack[2048];

// The decoder's and zlib's memory: a plain arena here, the image's heap on
// the device.
alignas(8) uint8_t arena[192 * 1024];
size_t arena_used;
uint32_t allocations;

// The archive in memory, as the card's file would deliver it.
struct Source {
    const uint8_t* data;
    size_t size;
    size_t at;
    CompressStreamDecoder* decoder;
};

int32_t source_read(void* context, uint8_t* buffer, size_t size) {
    Source* s = (Source*)context;
    size_t n = s->size - s->at < size ? s->size - s->at : size;
    memcpy(buffer, s->data + s->at, n);
    s->at += n;
    return (int32_t)n;
}

int tar_read(void* stream, void* data, unsigned size) {
    Source* s = (Source*)stream;
    int32_t n = compress_stream_decoder_read(s->decoder, (uint8_t*)data, size);
    return n < 0 ? MTAR_EREADFAIL : (int)n;
}

int tar_seek(void* stream, unsigned offset) {
    Source* s = (Source*)stream;
    if (offset == 0) {
        s->at = 0;
        return compress_stream_decoder_reset(s->decoder) ? 0 : MTAR_ESEEKFAIL;
    }
    return compress_stream_decoder_seek(s->decoder, offset) ? 0 : MTAR_ESEEKFAIL;
}

int tar_close(void*) {
    return 0;
}

const mtar_ops_t ops = {tar_read, nullptr, tar_seek, tar_close};

struct Walk {
    uint32_t files;
    uint32_t bytes;
    bool a_ok;
    bool b_ok;
};

uint8_t chunk[512];

int on_entry(mtar_t* tar, const mtar_header_t* header, void* param) {
    Walk* w = (Walk*)param;
    if (header->type != MTAR_TREG) {
        return 0;
    }
    w->files++;
    const bool is_a = strcmp(header->name, "a.txt") == 0;
    const bool is_b = strcmp(header->name, "dir/b.txt") == 0;
    bool same = is_a || is_b;
    uint32_t at = 0;
    static const char kA[] = "hello from the card\n";
    static const char kLine[] = "abcdefghijklmnopqrstuvwxyz0123456789\n";
    while (!mtar_eof_data(tar)) {
        int n = mtar_read_data(tar, chunk, sizeof chunk);
        if (n <= 0) {
            return MTAR_EREADFAIL;
        }
        for (int i = 0; i < n; i++, at++) {
            const char want =
                is_a ? (at < sizeof kA - 1 ? kA[at] : 0) : kLine[at % (sizeof kLine - 1)];
            same = same && chunk[i] == (uint8_t)want;
        }
        w->bytes += (uint32_t)n;
    }
    if (is_a) {
        w->a_ok = same && at == sizeof kA - 1;
    } else if (is_b) {
        w->b_ok = same && at == 4000;
    }
    return 0;
}

int walk(const uint8_t* data, size_t size, Walk* w) {
    Source s = {data, size, 0, nullptr};
    s.decoder = compress_stream_decoder_alloc(CompressTypeGzip, nullptr, source_read, &s);
    QT_CHECK("the gzip decoder is made", s.decoder != nullptr);
    if (s.decoder == nullptr) {
        return MTAR_EFAILURE;
    }
    mtar_t tar;
    mtar_init(&tar, MTAR_READ, &ops, &s);
    memset(w, 0, sizeof *w);
    int r = mtar_foreach(&tar, on_entry, w);
    compress_stream_decoder_free(s.decoder);
    return r;
}

uint8_t damaged[4096];

// Reads the whole decompressed stream: its length, or -1 when a read fails
// (as it must at a wrong check value in the trailer).
int32_t read_all(const uint8_t* data, size_t size) {
    Source s = {data, size, 0, nullptr};
    s.decoder = compress_stream_decoder_alloc(CompressTypeGzip, nullptr, source_read, &s);
    int32_t total = 0;
    for (;;) {
        int32_t n = compress_stream_decoder_read(s.decoder, chunk, sizeof chunk);
        if (n < 0) {
            total = -1;
            break;
        }
        total += n;
        if (n < (int32_t)sizeof chunk) {
            break;
        }
    }
    compress_stream_decoder_free(s.decoder);
    return total;
}

void control(void*) {
    Walk w;
    QT_CHECK_EQ("the archive unpacks", walk(qemu_gzip_fixture, qemu_gzip_fixture_size, &w),
                MTAR_ESUCCESS);
    QT_CHECK_EQ("both files", w.files, 2);
    QT_CHECK("a.txt as written", w.a_ok);
    QT_CHECK("dir/b.txt as written", w.b_ok);
    QT_CHECK("zlib's memory came from the allocator it was given", allocations >= 2);

    // The whole stream, to its trailer: the tar's blocks, then a clean end;
    // a wrong CRC-32 in the trailer ends the read with an error.
    const int32_t total = read_all(qemu_gzip_fixture, qemu_gzip_fixture_size);
    QT_CHECK("the stream is whole 512-byte blocks", total > 0 && total % 512 == 0);
    QT_CHECK("the fixture fits the copy", qemu_gzip_fixture_size <= sizeof damaged);
    memcpy(damaged, qemu_gzip_fixture, qemu_gzip_fixture_size);
    damaged[qemu_gzip_fixture_size - 8] ^= 0x01;
    QT_CHECK_EQ("a wrong check value fails the read", read_all(damaged, qemu_gzip_fixture_size),
                (uint32_t)-1);
    qt_finish();
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    size = (size + 7u) & ~(size_t)7u;
    if (size > sizeof arena - arena_used) {
        QT_CHECK("the arena holds the decoder", false);
        qt_finish();
    }
    void* p = arena + arena_used;
    arena_used += size;
    allocations++;
    return p;
}

void* calloc(size_t count, size_t size) {
    void* p = malloc(count * size);
    memset(p, 0, count * size);
    return p;
}

void free(void*) {}

void quor_log_print_format(QuorLogLevel, const char*, const char*, ...) {}

QUOR_HAL_CPU_CRASH_ENTRY(__quor_crash_implementation) {
    QT_CHECK("no crash", false);
    qt_finish();
}

void qt_main(void) {
    xTaskCreateStatic(control, "control", 2048, nullptr, 10, control_stack, &control_tcb);
}
}
