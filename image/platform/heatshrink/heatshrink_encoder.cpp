#include "platform/heatshrink/heatshrink_encoder.h"

#include <stdlib.h>

#include "platform/heatshrink/heatshrink_decoder.h"

namespace {

constexpr uint32_t kHashBits = 12;
// Candidates tried per position: bounds the time on repetitive input.
constexpr int kChainLimit = 64;
constexpr int32_t kNone = -1;

struct BitWriter {
    uint8_t* out;
    size_t capacity;
    size_t size;
    uint32_t bits;
    uint8_t count;
    bool overflow;

    void put(uint32_t value, uint8_t n) {
        for (int i = n - 1; i >= 0; i--) {
            bits = (bits << 1) | ((value >> i) & 1u);
            if (++count == 8) {
                emit();
            }
        }
    }
    void emit() {
        if (size == capacity) {
            overflow = true;
        } else {
            out[size++] = (uint8_t)bits;
        }
        bits = 0;
        count = 0;
    }
    void flush() {
        if (count) {
            bits <<= 8 - count;
            emit();
        }
    }
};

uint32_t hash2(const uint8_t* p) {
    return ((uint32_t)p[0] << 4 ^ p[1]) & ((1u << kHashBits) - 1);
}

}  // namespace

size_t heatshrink_encode(uint8_t window_sz2, uint8_t lookahead_sz2, const uint8_t* in,
                         size_t in_size, uint8_t* out, size_t out_capacity) {
    if (window_sz2 < HEATSHRINK_MIN_WINDOW_BITS || window_sz2 > HEATSHRINK_MAX_WINDOW_BITS ||
        lookahead_sz2 < HEATSHRINK_MIN_LOOKAHEAD_BITS || lookahead_sz2 >= window_sz2 ||
        (!in && in_size) || !out) {
        return 0;
    }
    const size_t max_distance = (size_t)1 << window_sz2;
    const size_t max_length = (size_t)1 << lookahead_sz2;
    // A back-reference pays off once it replaces more literal bits than it costs.
    const size_t min_length = (1 + window_sz2 + lookahead_sz2) / 9 + 1;
    int32_t* head = (int32_t*)malloc(sizeof(int32_t) << kHashBits);
    int32_t* prev = (int32_t*)malloc(sizeof(int32_t) * (in_size ? in_size : 1));
    for (size_t i = 0; i < (1u << kHashBits); i++) {
        head[i] = kNone;
    }
    BitWriter w{out, out_capacity, 0, 0, 0, false};
    auto insert = [&](size_t pos) {
        if (pos + 1 < in_size) {
            uint32_t h = hash2(in + pos);
            prev[pos] = head[h];
            head[h] = (int32_t)pos;
        }
    };
    size_t pos = 0;
    while (pos < in_size && !w.overflow) {
        size_t best_length = 0;
        size_t best_distance = 0;
        if (pos + 1 < in_size) {
            size_t limit = in_size - pos < max_length ? in_size - pos : max_length;
            int32_t cand = head[hash2(in + pos)];
            for (int tries = 0; cand != kNone && tries < kChainLimit; tries++) {
                size_t distance = pos - (size_t)cand;
                if (distance > max_distance) {
                    break;
                }
                size_t n = 0;
                while (n < limit && in[(size_t)cand + n] == in[pos + n]) {
                    n++;
                }
                if (n > best_length) {
                    best_length = n;
                    best_distance = distance;
                    if (n == limit) {
                        break;
                    }
                }
                cand = prev[cand];
            }
        }
        if (best_length >= min_length) {
            w.put(0, 1);
            w.put((uint32_t)(best_distance - 1), window_sz2);
            w.put((uint32_t)(best_length - 1), lookahead_sz2);
            for (size_t i = 0; i < best_length; i++) {
                insert(pos + i);
            }
            pos += best_length;
        } else {
            w.put(1, 1);
            w.put(in[pos], 8);
            insert(pos);
            pos++;
        }
    }
    w.flush();
    free(head);
    free(prev);
    return w.overflow ? 0 : w.size;
}
