// Fuzz target: the heatshrink decoder on any stream and parameters, fed and
// drained in piece sizes taken from the input; and our encoder, whose output
// must decode back to the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/heatshrink/heatshrink_decoder.h"
#include "platform/heatshrink/heatshrink_encoder.h"

namespace {

void finding(const char* what) {
    fprintf(stderr, "finding: %s\n", what);
    abort();
}

// Decodes in pieces; returns false when the parameters are refused.
bool decode(const uint8_t* in, size_t size, uint8_t w, uint8_t l, size_t in_piece, size_t out_piece,
            uint16_t buffer, std::vector<uint8_t>* out) {
    HeatshrinkDecoder* d = heatshrink_decoder_alloc(buffer, w, l);
    if (!d) {
        return false;
    }
    std::vector<uint8_t> piece(out_piece);
    // Each input bit yields at most 2^lookahead / (1 + w + l) bytes.
    const size_t bound = (size + 1) * 8 * ((size_t)1 << l) + 64;
    // Polls until nothing is pending, so the next sink finds room even when out_piece is one byte.
    auto drain = [&] {
        HeatshrinkPollResult r;
        do {
            size_t n = 0;
            r = heatshrink_decoder_poll(d, piece.data(), piece.size(), &n);
            if (r < 0 || n > piece.size()) {
                finding("poll");
            }
            out->insert(out->end(), piece.begin(), piece.begin() + n);
            // For 3 input bytes and l = 4 the bound is 4 * 8 * 16 + 64 = 576 bytes.
            if (out->size() > bound) {
                finding("output beyond what the input can hold");
            }
        } while (r == HeatshrinkPollMore);
    };
    size_t at = 0;
    while (at < size) {
        size_t n = 0;
        if (heatshrink_decoder_sink(d, in + at, std::min(in_piece, size - at), &n) < 0) {
            finding("sink");
        }
        // The sink may take less than offered when its buffer is full, so only the accepted count
        // advances the input.
        at += n;
        drain();
    }
    for (int i = 0; heatshrink_decoder_finish(d) == HeatshrinkFinishMore; i++) {
        if (i > 1000000) {
            finding("finish never done");
        }
        drain();
    }
    heatshrink_decoder_free(d);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 1 << 16) {
        return 0;
    }
    uint8_t w = data[0] & 0x1F;
    uint8_t l = data[1] & 0x1F;
    // Adding one gives pieces of 1 to 64 bytes here and 1 to 128 below; a zero-sized piece would
    // make no progress.
    size_t in_piece = (data[2] & 0x3F) + 1;
    size_t out_piece = (data[3] & 0x7F) + 1;
    const uint8_t* body = data + 4;
    size_t body_size = size - 4;
    std::vector<uint8_t> out;
    bool valid = w >= 4 && w <= 15 && l >= 3 && l < w;
    // Compared both ways: w = 8, l = 4 must be accepted, and w = 8, l = 8 must be refused.
    if (decode(body, body_size, w, l, in_piece, out_piece, 64, &out) != valid) {
        finding("parameter check");
    }
    if (!valid) {
        return 0;
    }
    // The worst case is all literals, at one tag bit plus eight data bits per byte: 100 bytes need
    // 900 bits, and the formula gives 114 bytes.
    std::vector<uint8_t> packed(body_size * 9 / 8 + 2);
    size_t n = heatshrink_encode(w, l, body, body_size, packed.data(), packed.size());
    if (n == 0 && body_size > 0) {
        finding("encoder needs more than its stated bound");
    }
    std::vector<uint8_t> round;
    // The piece sizes trade places and the input buffer is larger, so this pass splits the stream
    // differently. A refused allocation would leave round empty, which the comparison catches for
    // a non-empty body.
    decode(packed.data(), n, w, l, out_piece, in_piece, 16384, &round);
    if (round != std::vector<uint8_t>(body, body + body_size)) {
        finding("round trip");
    }
    return 0;
}
