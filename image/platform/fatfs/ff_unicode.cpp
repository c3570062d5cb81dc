// Character handling: up-casing, code page 437, UTF-8, exFAT name hashes.
#include "platform/fatfs/ff_internal.h"

namespace ff {

namespace {

// Code page 437, bytes 0x80..0xFF.
const WCHAR kCp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

// Works through the ranges in ascending order and folds one UTF-16 unit at a time. A character
// with no mapping here comes back unchanged, so callers may compare the result with the input to
// learn whether it folds.
WCHAR wtoupper(WCHAR c) {
    if (c >= 'a' && c <= 'z') {
        return (WCHAR)(c - 0x20);
    }
    if (c < 0xB5) {
        return c;
    }
    if (c == 0xB5) {
        return 0x39C;
    }
    // 0xF7 is the division sign; subtracting 0x20 would turn it into 0xD7, the multiplication
    // sign. The range starts above 0xDF, so sharp s stays as it is.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return (WCHAR)(c - 0x20);
    }
    if (c == 0xFF) {
        return 0x178;
    }
    // Latin Extended-A: pairs of upper/lower case.
    if (c >= 0x100 && c <= 0x17F) {
        // In these two stretches the capital is the odd code, so 0x13A becomes 0x139. In the rest
        // of the block the capital is even and 0x101 becomes 0x100.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
            return (c & 1) ? c : (WCHAR)(c - 1);
        }
        // These have no capital next to them. Without this test the parity rule would turn 0x131
        // into 0x130 and 0x149 into 0x148.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) {
            return c;
        }
        return (c & 1) ? (WCHAR)(c - 1) : c;
    }
    // Final sigma, 0x3C2, is left out because 0x3A2 is not an assigned letter.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) {
        return (WCHAR)(c - 0x20);
    }
    if (c >= 0x430 && c <= 0x44F) {
        return (WCHAR)(c - 0x20);
    }
    if (c >= 0x450 && c <= 0x45F) {
        return (WCHAR)(c - 0x50);
    }
    if (c >= 0xFF41 && c <= 0xFF5A) {
        return (WCHAR)(c - 0x20);
    }
    return c;
}

WCHAR oem_to_uni(BYTE c) {
    return c < 0x80 ? c : kCp437[c - 0x80];
}

// Folds first, then searches the upper half of the code page: 0xE9 becomes 0xC9, found at index
// 16, giving 0x90. Zero means no match, which is also the answer for ASCII, since the table starts
// at 0x80.
BYTE uni_to_oem_upper(WCHAR w) {
    WCHAR u = wtoupper(w);
    for (UINT i = 0; i < 128; i++) {
        if (kCp437[i] == u) {
            return (BYTE)(0x80 + i);
        }
    }
    return 0;
}

// Returns the number of bytes consumed and stores one or two UTF-16 units. Malformed input returns
// 0 and leaves out and n untouched. A terminating NUL decodes as an ordinary one-byte character,
// so the caller has to look for the end itself.
UINT utf8_decode(const char* s, WCHAR out[2], UINT* n) {
    const BYTE* p = (const BYTE*)s;
    DWORD cp;
    UINT len;
    if (p[0] < 0x80) {
        cp = p[0];
        len = 1;
    } else if ((p[0] & 0xE0) == 0xC0) {
        cp = p[0] & 0x1F;
        len = 2;
    } else if ((p[0] & 0xF0) == 0xE0) {
        cp = p[0] & 0x0F;
        len = 3;
    } else if ((p[0] & 0xF8) == 0xF0) {
        cp = p[0] & 0x07;
        len = 4;
    } else {
        return 0;
    }
    // A NUL is not a continuation byte, so a sequence cut short by the end of the string stops
    // here without reading past it.
    for (UINT i = 1; i < len; i++) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Refuse overlong forms, surrogates and values beyond Unicode.
    static const DWORD kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    // U+1F600 leaves 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out[0] = (WCHAR)(0xD800 | (cp >> 10));
        out[1] = (WCHAR)(0xDC00 | (cp & 0x3FF));
        *n = 2;
    } else {
        out[0] = (WCHAR)cp;
        *n = 1;
    }
    return len;
}

bool utf16_to_utf8(const WCHAR* w, char* out, UINT size) {
    UINT o = 0;
    for (UINT i = 0; w[i]; i++) {
        DWORD cp = w[i];
        // Looking one unit ahead stays in bounds because w[i] is not the terminator, and a
        // terminator there fails the low surrogate test.
        if (cp >= 0xD800 && cp <= 0xDBFF && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            i++;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = '?';  // unpaired surrogate on disk
        }
        BYTE tmp[4];
        UINT n;
        if (cp < 0x80) {
            tmp[0] = (BYTE)cp;
            n = 1;
        } else if (cp < 0x800) {
            tmp[0] = (BYTE)(0xC0 | (cp >> 6));
            tmp[1] = (BYTE)(0x80 | (cp & 0x3F));
            n = 2;
        } else if (cp < 0x10000) {
            tmp[0] = (BYTE)(0xE0 | (cp >> 12));
            tmp[1] = (BYTE)(0x80 | ((cp >> 6) & 0x3F));
            tmp[2] = (BYTE)(0x80 | (cp & 0x3F));
            n = 3;
        } else {
            tmp[0] = (BYTE)(0xF0 | (cp >> 18));
            tmp[1] = (BYTE)(0x80 | ((cp >> 12) & 0x3F));
            tmp[2] = (BYTE)(0x80 | ((cp >> 6) & 0x3F));
            tmp[3] = (BYTE)(0x80 | (cp & 0x3F));
            n = 4;
        }
        // The equality keeps a byte for the terminator: size 4 holds three bytes of text. On
        // overflow the output is emptied, not cut, so no caller sees a partial name.
        if (o + n >= size) {
            if (size) {
                out[0] = 0;
            }
            return false;
        }
        memcpy(out + o, tmp, n);
        o += n;
    }
    if (size == 0) {
        return false;
    }
    out[o] = 0;
    return true;
}

WCHAR vol_toupper(const FATFS* fs, WCHAR c) {
    if (fs->fs_type != FS_EXFAT || !fs->up_own) {
        return wtoupper(c);
    }
    // Runs are disjoint and in order of their first character.
    UINT lo = 0, hi = fs->n_upruns;
    while (lo < hi) {
        UINT mid = (lo + hi) / 2;
        const FF_UPRUN& r = fs->upruns[mid];
        if (c < r.first) {
            hi = mid;
        } else if (c > r.last) {
            lo = mid + 1;
        } else {
            // In a run with step 2 the characters at odd offsets keep their own value. The
            // addition wraps at 16 bits, which is how a delta stands for a move downwards.
            return (c - r.first) % r.step ? c : (WCHAR)(c + r.delta);
        }
    }
    return c;
}

// Characters must arrive in ascending order, because vol_toupper searches the runs by binary
// search and just the last run is tried for extension. Identity mappings take no space.
bool uprun_add(FATFS* fs, WCHAR c, WCHAR upper) {
    if (upper == c) {
        return true;
    }
    WORD delta = (WORD)(upper - c);
    if (fs->n_upruns) {
        FF_UPRUN& r = fs->upruns[fs->n_upruns - 1];
        UINT gap = (UINT)(c - r.last);
        // A run of one character has no real step yet, so the second member sets it to 1 or 2.
        // After that the gap has to match: 0x101, 0x103 and 0x105, each folding down by one, share
        // a run with step 2.
        if (r.delta == delta && (r.first == r.last ? gap <= 2 : gap == r.step)) {
            r.step = (WORD)gap;
            r.last = c;
            return true;
        }
    }
    if (fs->n_upruns >= FF_UPCASE_RUNS) {
        return false;
    }
    fs->upruns[fs->n_upruns++] = {c, c, delta, 1};
    return true;
}

// Rotates the 16-bit sum right by one before adding each byte, low byte first. Folding beforehand
// gives names that differ just in case the same hash.
WORD exfat_name_hash(const FATFS* fs, const WCHAR* name, UINT len) {
    WORD h = 0;
    for (UINT i = 0; i < len; i++) {
        WCHAR c = vol_toupper(fs, name[i]);
        h = (WORD)(((h & 1) ? 0x8000 : 0) + (h >> 1) + (c & 0xFF));
        h = (WORD)(((h & 1) ? 0x8000 : 0) + (h >> 1) + (c >> 8));
    }
    return h;
}

// Produces the compressed table in windows: the whole table is walked on each call, but just the
// bytes from offset from up to from + size are stored. The full length is returned either way, so
// a null buf measures it.
UINT upcase_table(BYTE* buf, UINT from, UINT size) {
    UINT o = 0;
    auto put = [&](WCHAR v) {
        if (buf && o >= from && o + 2 <= from + size) {
            st16(buf + (o - from), v);
        }
        o += 2;
    };
    DWORD c = 0;
    while (c < 0x10000) {
        if (wtoupper((WCHAR)c) != c) {
            put(wtoupper((WCHAR)c));
            c++;
            continue;
        }
        // The length stops at 0xFFFF to fit in one word. The table opens with characters 0 to
        // 0x60, written as 0xFFFF, 0x0061. Runs of one or two are written out, as the marker and
        // count would save nothing.
        DWORD run = 0;
        while (c + run < 0x10000 && run < 0xFFFF && wtoupper((WCHAR)(c + run)) == c + run) {
            run++;
        }
        if (run < 3) {
            for (DWORD i = 0; i < run; i++) {
                put((WCHAR)(c + i));
            }
        } else {
            put(0xFFFF);
            put((WCHAR)run);
        }
        c += run;
    }
    return o;
}

}  // namespace ff
