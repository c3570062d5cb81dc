#include "lib/toolbox/rle_encode.h"

#include <stdint.h>
#include <string.h>

#include "core/check.h"

extern "C" {

bool rle_decompress(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len,
                    size_t blk_size, size_t* result_len) {
    quor_check(src || src_len == 0);
    quor_check(dest || dest_len == 0);
    quor_check(result_len);
    quor_check(blk_size > 0);

    size_t i = 0;
    size_t o = 0;
    while (i < src_len) {
        uint8_t header = src[i++];
        size_t count = header & 0x7Fu;
        if (count != 0 && blk_size > SIZE_MAX / count)
            return false;
        size_t n = count * blk_size;
        if (n > dest_len - o)
            return false;
        if (header & 0x80u) {
            if (n > src_len - i)
                return false;
            memcpy(dest + o, src + i, n);
            i += n;
        } else {
            if (blk_size > src_len - i)
                return false;
            if (blk_size == 1) {
                memset(dest + o, src[i], n);
            } else {
                for (size_t k = 0; k < count; k++)
                    memcpy(dest + o + k * blk_size, src + i, blk_size);
            }
            i += blk_size;
        }
        o += n;
    }
    *result_len = o;
    return true;
}

}  // extern "C"
