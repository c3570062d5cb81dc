#include "platform/heatshrink/heatshrink_decoder.h"

#include <stdlib.h>
#include <string.h>

namespace {

enum class State : uint8_t {
    Tag,
    Literal,
    Index,
    Count,
    Copy,
};

}  // namespace

struct HeatshrinkDecoder {
    uint16_t input_size;  // capacity of input
    uint16_t input_fill;
    uint16_t input_index;
    uint8_t window_sz2;
    uint8_t lookahead_sz2;
    State state;
    uint8_t bit_count;  // valid low bits in bits
    uint32_t bits;
    uint16_t copy_distance;
    uint16_t copy_left;
    uint32_t head;  // bytes written to the window so far (wraps)
    uint8_t* window;
    uint8_t* input;
};

namespace {

// n bits (n <= 15) or -1 when the input runs out first; nothing is lost
// then, the bits gathered so far wait for the next sink.
int take_bits(HeatshrinkDecoder* d, uint8_t n) {
    while (d->bit_count < n) {
        if (d->input_index == d->input_fill) {
            return -1;
        }
        d->bits = (d->bits << 8) | d->input[d->input_index++];
        d->bit_count += 8;
    }
    d->bit_count -= n;
    int value = (int)((d->bits >> d->bit_count) & ((1u << n) - 1u));
    d->bits &= (1u << d->bit_count) - 1u;
    return value;
}

}  // namespace

HeatshrinkDecoder* heatshrink_decoder_alloc(uint16_t input_buffer_size, uint8_t window_sz2,
                                            uint8_t lookahead_sz2) {
    if (input_buffer_size == 0 || window_sz2 < HEATSHRINK_MIN_WINDOW_BITS ||
        window_sz2 > HEATSHRINK_MAX_WINDOW_BITS || lookahead_sz2 < HEATSHRINK_MIN_LOOKAHEAD_BITS ||
        lookahead_sz2 >= window_sz2) {
        return nullptr;
    }
    HeatshrinkDecoder* d = (HeatshrinkDecoder*)calloc(1, sizeof(HeatshrinkDecoder));
    d->input_size = input_buffer_size;
    d->window_sz2 = window_sz2;
    d->lookahead_sz2 = lookahead_sz2;
    d->window = (uint8_t*)calloc(1, (size_t)1 << window_sz2);
    d->input = (uint8_t*)calloc(1, input_buffer_size);
    heatshrink_decoder_reset(d);
    return d;
}

void heatshrink_decoder_free(HeatshrinkDecoder* hsd) {
    if (!hsd) {
        return;
    }
    free(hsd->window);
    free(hsd->input);
    free(hsd);
}

void heatshrink_decoder_reset(HeatshrinkDecoder* hsd) {
    if (!hsd) {
        return;
    }
    hsd->input_fill = 0;
    hsd->input_index = 0;
    hsd->state = State::Tag;
    hsd->bit_count = 0;
    hsd->bits = 0;
    hsd->copy_distance = 0;
    hsd->copy_left = 0;
    hsd->head = 0;
    memset(hsd->window, 0, (size_t)1 << hsd->window_sz2);
}

HeatshrinkSinkResult heatshrink_decoder_sink(HeatshrinkDecoder* hsd, const uint8_t* in, size_t size,
                                             size_t* input_size) {
    if (!hsd || !input_size || (!in && size)) {
        return HeatshrinkSinkErrorNull;
    }
    if (hsd->input_index > 0) {
        size_t rest = hsd->input_fill - hsd->input_index;
        memmove(hsd->input, hsd->input + hsd->input_index, rest);
        hsd->input_fill = (uint16_t)rest;
        hsd->input_index = 0;
    }
    size_t room = hsd->input_size - hsd->input_fill;
    if (room == 0) {
        *input_size = 0;
        return HeatshrinkSinkFull;
    }
    size_t n = size < room ? size : room;
    memcpy(hsd->input + hsd->input_fill, in, n);
    hsd->input_fill = (uint16_t)(hsd->input_fill + n);
    *input_size = n;
    return HeatshrinkSinkOk;
}

HeatshrinkPollResult heatshrink_decoder_poll(HeatshrinkDecoder* hsd, uint8_t* out, size_t out_size,
                                             size_t* output_size) {
    if (!hsd || !output_size || (!out && out_size)) {
        return HeatshrinkPollErrorNull;
    }
    const uint32_t mask = (1u << hsd->window_sz2) - 1u;
    uint8_t* window = hsd->window;
    size_t produced = 0;
    while (true) {
        switch (hsd->state) {
            case State::Tag: {
                int tag = take_bits(hsd, 1);
                if (tag < 0) {
                    *output_size = produced;
                    return HeatshrinkPollEmpty;
                }
                hsd->state = tag ? State::Literal : State::Index;
                break;
            }
            case State::Literal: {
                if (produced == out_size) {
                    *output_size = produced;
                    return HeatshrinkPollMore;
                }
                int c = take_bits(hsd, 8);
                if (c < 0) {
                    *output_size = produced;
                    return HeatshrinkPollEmpty;
                }
                window[hsd->head++ & mask] = (uint8_t)c;
                out[produced++] = (uint8_t)c;
                hsd->state = State::Tag;
                break;
            }
            case State::Index:
            case State::Count: {
                bool index = hsd->state == State::Index;
                int value = take_bits(hsd, index ? hsd->window_sz2 : hsd->lookahead_sz2);
                if (value < 0) {
                    *output_size = produced;
                    return HeatshrinkPollEmpty;
                }
                // Both are stored minus one.
                if (index) {
                    hsd->copy_distance = (uint16_t)(value + 1);
                    hsd->state = State::Count;
                } else {
                    hsd->copy_left = (uint16_t)(value + 1);
                    hsd->state = State::Copy;
                }
                break;
            }
            case State::Copy: {
                size_t room = out_size - produced;
                size_t n = hsd->copy_left < room ? hsd->copy_left : room;
                uint32_t head = hsd->head;
                const uint32_t distance = hsd->copy_distance;
                for (size_t i = 0; i < n; i++) {
                    uint8_t c = window[(head - distance) & mask];
                    window[head++ & mask] = c;
                    out[produced++] = c;
                }
                hsd->head = head;
                hsd->copy_left = (uint16_t)(hsd->copy_left - n);
                if (hsd->copy_left > 0) {
                    *output_size = produced;
                    return HeatshrinkPollMore;
                }
                hsd->state = State::Tag;
                break;
            }
        }
    }
}

HeatshrinkFinishResult heatshrink_decoder_finish(HeatshrinkDecoder* hsd) {
    if (!hsd) {
        return HeatshrinkFinishErrorNull;
    }
    // Left-over bits short of a whole item are the last byte's padding.
    bool pending = hsd->state == State::Copy || hsd->input_index < hsd->input_fill;
    return pending ? HeatshrinkFinishMore : HeatshrinkFinishDone;
}
