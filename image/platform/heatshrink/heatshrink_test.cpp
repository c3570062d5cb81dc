// The decoder against streams from an independent encoder, and our encoder
// through our decoder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/heatshrink/heatshrink_decoder.h"
#include "platform/heatshrink/heatshrink_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A missing file is recorded as a failed expectation and the function still returns, with empty
// Bytes, because ASSERT_* cannot be used in a function that returns a value.
Bytes load(const std::string& name) {
    std::ifstream f(std::string(QUOR_HEATSHRINK_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(f.good()) << name;
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Decodes in pieces of `in_piece` compressed bytes and `out_piece` output
// bytes, so every state boundary of the decoder meets a buffer end somewhere.
Bytes decode(const Bytes& in, uint8_t w, uint8_t l, size_t in_piece, size_t out_piece,
             uint16_t buffer = 256) {
    HeatshrinkDecoder* d = heatshrink_decoder_alloc(buffer, w, l);
    EXPECT_NE(d, nullptr);
    Bytes out;
    std::vector<uint8_t> piece(out_piece);
    size_t at = 0;
    // Polls until the decoder has nothing more to give. A short poll may carry fewer than
    // out_piece bytes, so only the n bytes reported are appended.
    auto drain = [&] {
        HeatshrinkPollResult r;
        do {
            size_t n = 0;
            r = heatshrink_decoder_poll(d, piece.data(), piece.size(), &n);
            EXPECT_GE(r, 0);
            out.insert(out.end(), piece.begin(), piece.begin() + n);
        } while (r == HeatshrinkPollMore);
    };
    // The decoder may take fewer bytes than offered, so at advances by n and the rest is offered
    // again. Draining after each sink makes room in the input buffer; without it a later sink
    // would find the buffer full.
    while (at < in.size()) {
        size_t take = std::min(in_piece, in.size() - at);
        size_t n = 0;
        EXPECT_GE(heatshrink_decoder_sink(d, in.data() + at, take, &n), 0);
        at += n;
        drain();
    }
    // Finish answers More while decoded output is still waiting, so the tail of the stream is
    // collected here before the free.
    while (heatshrink_decoder_finish(d) == HeatshrinkFinishMore) {
        drain();
    }
    heatshrink_decoder_free(d);
    return out;
}

// One compressed file, the plain file it must decode to, and the parameters it was packed with.
// The parameters are passed to the decoder from this table; where a header exists, it is only
// compared with them.
struct Fixture {
    const char* stream;
    const char* content;
    size_t header;  // bytes before the compressed data
    uint8_t w, l;
};

const Fixture kFixtures[] = {
    {"res_ustar_w8_l4.tar.hs", "res_ustar.tar", 7, 8, 4},
    {"res_ustar_w10_l5.tar.hs", "res_ustar.tar", 7, 10, 5},
    {"res_ustar_w13_l6.tar.hs", "res_ustar.tar", 7, 13, 6},
    {"res_gnu_w12_l4.tar.hs", "res_gnu.tar", 7, 12, 4},
    {"small_w8_l4.hs", "small.txt", 0, 8, 4},
    {"zeros1000_w8_l4.hs", "zeros1000", 0, 8, 4},
};

TEST(HeatshrinkDecoder, DecodesIndependentStreamsByteForByte) {
    // Pairs of input and output piece sizes. The larger ones exceed the decoder's 256-byte input
    // buffer, so sink is also offered more than it can hold.
    const size_t pieces[][2] = {{1, 1}, {7, 3}, {4096, 16384}, {100000, 65536}};
    for (const Fixture& f : kFixtures) {
        Bytes stream = load(f.stream);
        Bytes content = load(f.content);
        ASSERT_GT(stream.size(), f.header);
        // The 7-byte header has "HSDS" in bytes 0 to 3, the window exponent in byte 5 and the
        // lookahead exponent in byte 6. Checking them catches a table row that disagrees with its
        // file.
        if (f.header) {
            ASSERT_EQ(std::string(stream.begin(), stream.begin() + 4), "HSDS");
            ASSERT_EQ(stream[5], f.w);
            ASSERT_EQ(stream[6], f.l);
        }
        Bytes body(stream.begin() + f.header, stream.end());
        for (auto& p : pieces) {
            if (p[0] == 1 && content.size() > 5000) {
                continue;  // byte-by-byte on the big ones adds nothing but time
            }
            EXPECT_EQ(decode(body, f.w, f.l, p[0], p[1]), content)
                << f.stream << " in " << p[0] << " out " << p[1];
        }
    }
}

TEST(HeatshrinkDecoder, RefusesParametersOutOfRange) {
    // The accepted rows sit on the limits: window 4 to 15, and lookahead from 3 up to one less
    // than the window. The refused rows step just past a limit, as 8/8 and 8/2 do, or give an
    // empty input buffer.
    const struct {
        uint16_t buffer;
        uint8_t w, l;
        bool ok;
    } cases[] = {
        {64, 4, 3, true},  {64, 15, 14, true}, {64, 3, 2, false}, {64, 16, 4, false},
        {64, 8, 8, false}, {64, 8, 2, false},  {0, 8, 4, false},  {64, 255, 255, false},
    };
    for (auto& c : cases) {
        HeatshrinkDecoder* d = heatshrink_decoder_alloc(c.buffer, c.w, c.l);
        EXPECT_EQ(d != nullptr, c.ok) << int(c.w) << "/" << int(c.l) << " buffer " << c.buffer;
        // Refused cases pass a null pointer here, so the loop also needs free to accept null.
        heatshrink_decoder_free(d);
    }
}

TEST(HeatshrinkDecoder, SinkStopsAtAFullBufferAndResetStartsOver) {
    Bytes body = load("small_w8_l4.hs");
    Bytes content = load("small.txt");
    // The input buffer holds just 8 bytes, fewer than the stream, so the first sink fills it and
    // the second can take nothing.
    HeatshrinkDecoder* d = heatshrink_decoder_alloc(8, 8, 4);
    size_t n = 0;
    ASSERT_EQ(heatshrink_decoder_sink(d, body.data(), body.size(), &n), HeatshrinkSinkOk);
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(heatshrink_decoder_sink(d, body.data() + n, body.size() - n, &n), HeatshrinkSinkFull);
    EXPECT_EQ(n, 0u);
    // Half-way through, a reset forgets the stream: the same bytes again
    // give the same start.
    uint8_t out[4];
    // Four bytes of output space run out before the buffered input does, hence More: the decoder
    // is now stopped in mid-stream.
    ASSERT_EQ(heatshrink_decoder_poll(d, out, sizeof out, &n), HeatshrinkPollMore);
    heatshrink_decoder_reset(d);
    // Sinking the first 8 bytes again works as a fresh start only if reset dropped the input left
    // over from the first round.
    ASSERT_EQ(heatshrink_decoder_sink(d, body.data(), 8, &n), HeatshrinkSinkOk);
    ASSERT_EQ(heatshrink_decoder_poll(d, out, sizeof out, &n), HeatshrinkPollMore);
    EXPECT_EQ(Bytes(out, out + 4), Bytes(content.begin(), content.begin() + 4));
    heatshrink_decoder_free(d);
}

TEST(HeatshrinkDecoder, HostileStreamsDecodeToBoundedOutput) {
    // A back-reference before the first byte reads the zeroed window, and a
    // truncated stream gives a prefix of the content; neither overruns.
    // Tag 0, index 0xFF (distance 256), count 0xF (16 bytes), then a literal 'A'.
    Bytes before_start = {0x7F, 0xFD, 0x04};
    // The bits read 0 11111111 1111 1 01000001, and two zero bits pad the last byte. Those two
    // look like the start of another back-reference, but it is never complete and must give no
    // output.
    Bytes expect(16, 0);
    expect.push_back('A');
    EXPECT_EQ(decode(before_start, 8, 4, 1, 5), expect);

    Bytes body = load("small_w8_l4.hs");
    Bytes content = load("small.txt");
    Bytes half(body.begin(), body.begin() + body.size() / 2);
    Bytes got = decode(half, 8, 4, 3, 2);
    // Checks that the cut really lost output; otherwise the prefix comparison below could pass on
    // a complete decode.
    ASSERT_LT(got.size(), content.size());
    EXPECT_EQ(got, Bytes(content.begin(), content.begin() + got.size()));
}

Bytes encode(const Bytes& in, uint8_t w, uint8_t l) {
    // The worst case is all literals at 9 bits each: 8 input bytes become 9, and the extra byte
    // holds a partial last one. A single byte gets 1 * 9 / 8 + 1 = 2 bytes, enough for its 9 bits.
    Bytes out(in.size() * 9 / 8 + 1);
    size_t n = heatshrink_encode(w, l, in.data(), in.size(), out.data(), out.size());
    // Zero is also the encoder's error result, so it is accepted only for empty input.
    EXPECT_TRUE(n > 0 || in.empty());
    out.resize(n);
    return out;
}

TEST(HeatshrinkEncoder, RoundTripsThroughTheDecoder) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    Bytes random(20000);
    for (auto& b : random) {
        b = (uint8_t)rng();
    }
    Bytes text;
    // The lines repeat every 37, a cycle of 10 * 28 + 27 * 29 = 1063 bytes. That is just beyond
    // the 1024-byte window of w10 but within the 8192 bytes of w13, so the same text meets both
    // near and far matches.
    for (int i = 0; i < 3000; i++) {
        std::string line = "line " + std::to_string(i % 37) + " of the resource list\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    const Bytes inputs[] = {{}, {'x'}, Bytes(5000, 0), random, text, load("res_gnu.tar")};
    const uint8_t params[][2] = {{4, 3}, {8, 4}, {10, 5}, {13, 6}, {15, 14}};
    for (const Bytes& in : inputs) {
        for (auto& p : params) {
            Bytes packed = encode(in, p[0], p[1]);
            // Pieces of 333 bytes are larger than the default 256-byte input buffer, so a sink of
            // a full piece is only partly accepted.
            EXPECT_EQ(decode(packed, p[0], p[1], 333, 1000), in)
                << in.size() << " bytes, w" << int(p[0]) << " l" << int(p[1]);
            if (in.size() == 5000 || &in == &text) {
                EXPECT_LT(packed.size(), in.size() / 4) << "w" << int(p[0]);
            }
        }
    }
}

TEST(HeatshrinkEncoder, ReportsTooSmallOutputAndBadParameters) {
    Bytes in(100, 'a');
    Bytes random(100);
    for (size_t i = 0; i < random.size(); i++) {
        // 97 is odd, so the values (13, 110, 207, 48 and so on) do not repeat within 100 bytes and
        // the encoder finds no earlier match to shorten the output.
        random[i] = (uint8_t)(i * 97 + 13);
    }
    Bytes out(200);
    size_t need = heatshrink_encode(8, 4, random.data(), random.size(), out.data(), out.size());
    ASSERT_GT(need, 0u);
    // One byte less than the size just reported must give 0, not a cut-off stream with a plausible
    // length.
    EXPECT_EQ(heatshrink_encode(8, 4, random.data(), random.size(), out.data(), need - 1), 0u);
    // Here the output has ample room, so only the parameters can cause the 0: a lookahead equal to
    // the window, then a window above 15.
    EXPECT_EQ(heatshrink_encode(8, 8, in.data(), in.size(), out.data(), out.size()), 0u);
    EXPECT_EQ(heatshrink_encode(16, 4, in.data(), in.size(), out.data(), out.size()), 0u);
}

}  // namespace
