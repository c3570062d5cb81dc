// The decoder over memory sources: heatshrink streams from an independent
// encoder, gzip streams from gzip.
#include "lib/toolbox/compress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    EXPECT_TRUE(f.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

Bytes fixture(const char* name) {
    return load(std::string(QUOR_HEATSHRINK_FIXTURES) + "/" + name);
}

// A compressed source in memory, handed out in pieces of at most `piece`.
struct Source {
    Bytes data;
    size_t piece = 1 << 20;
    size_t pos = 0;
    int32_t fail_with = 0;  // returned instead of data when not 0
};

int32_t source_read(void* context, uint8_t* buffer, size_t size) {
    Source* s = (Source*)context;
    if (s->fail_with) {
        return s->fail_with;
    }
    size_t n = std::min({size, s->piece, s->data.size() - s->pos});
    memcpy(buffer, s->data.data() + s->pos, n);
    s->pos += n;
    return (int32_t)n;
}

CompressStreamDecoder* heatshrink(Source* src, uint16_t w, uint16_t l, uint16_t buffer = 16384) {
    CompressConfigHeatshrink config = {w, l, buffer};
    return compress_stream_decoder_alloc(CompressTypeHeatshrink, &config, source_read, src);
}

Bytes gzip(const Bytes& in, const char* flags = "") {
    std::string path = testing::TempDir() + "compress_" + std::to_string(getpid()) + ".bin";
    std::ofstream(path, std::ios::binary).write((const char*)in.data(), in.size());
    std::string cmd = "gzip -c -n " + std::string(flags) + " " + path + " > " + path + ".gz";
    EXPECT_EQ(system(cmd.c_str()), 0);
    Bytes out = load(path + ".gz");
    std::remove(path.c_str());
    std::remove((path + ".gz").c_str());
    return out;
}

harness::Result run(std::function<void()> body, bool expect_stop = false) {
    harness::Options options;
    options.expect_stop = expect_stop;
    options.nvm_debug = expect_stop;  // a crash halts instead of rebooting
    return harness::run(body, options);
}

TEST(CompressHeatshrink, DecodesTheArchivesInAnyReadSize) {
    Bytes content = fixture("res_ustar.tar");
    for (const char* name : {"res_ustar_w8_l4.tar.hs", "res_ustar_w13_l6.tar.hs"}) {
        for (size_t read_size : {size_t(512), size_t(16384), size_t(1)}) {
            run([&] {
                Bytes stream = fixture(name);
                Source src{Bytes(stream.begin() + 7, stream.end()), 1000};
                CompressStreamDecoder* d = heatshrink(&src, stream[5], stream[6], 4096);
                ASSERT_NE(d, nullptr);
                Bytes out(content.size());
                for (size_t at = 0; at < out.size(); at += read_size) {
                    size_t n = std::min(read_size, out.size() - at);
                    ASSERT_EQ(compress_stream_decoder_read(d, out.data() + at, n), (int32_t)n)
                        << name << " at " << at;
                }
                EXPECT_EQ(out, content) << name;
                EXPECT_EQ(compress_stream_decoder_tell(d), content.size());
                compress_stream_decoder_free(d);
            });
        }
    }
}

TEST(CompressHeatshrink, AReadPastTheEndFailsInsteadOfReturningLess) {
    run([] {
        Source src{fixture("zeros1000_w8_l4.hs")};
        CompressStreamDecoder* d = heatshrink(&src, 8, 4);
        uint8_t buf[900];
        ASSERT_EQ(compress_stream_decoder_read(d, buf, 900), 900);
        EXPECT_EQ(buf[899], 0);
        EXPECT_EQ(compress_stream_decoder_read(d, buf, 512), -1);  // only 100 left
        compress_stream_decoder_free(d);
    });
}

TEST(CompressHeatshrink, SeekForwardAndResetToTheStart) {
    run([] {
        Bytes content = fixture("small.txt");
        Source src{fixture("small_w8_l4.hs"), 3};
        CompressStreamDecoder* d = heatshrink(&src, 8, 4, 8);
        EXPECT_TRUE(compress_stream_decoder_seek(d, 0));
        EXPECT_TRUE(compress_stream_decoder_seek(d, 10));
        EXPECT_TRUE(compress_stream_decoder_seek(d, 10));
        uint8_t buf[5];
        ASSERT_EQ(compress_stream_decoder_read(d, buf, 5), 5);
        EXPECT_EQ(Bytes(buf, buf + 5), Bytes(content.begin() + 10, content.begin() + 15));
        EXPECT_FALSE(compress_stream_decoder_seek(d, content.size() + 1));
        // The way back: the source to its start, then reset.
        src.pos = 0;
        ASSERT_TRUE(compress_stream_decoder_reset(d));
        EXPECT_EQ(compress_stream_decoder_tell(d), 0u);
        ASSERT_EQ(compress_stream_decoder_read(d, buf, 5), 5);
        EXPECT_EQ(Bytes(buf, buf + 5), Bytes(content.begin(), content.begin() + 5));
        compress_stream_decoder_free(d);
    });
}

TEST(CompressHeatshrink, BadParametersAndSourceErrorsFail) {
    harness::Result r = run([] {
        Source src{fixture("small_w8_l4.hs")};
        for (auto p : {std::pair<uint16_t, uint16_t>{3, 2}, {16, 4}, {8, 8}, {0x108, 4}}) {
            EXPECT_EQ(heatshrink(&src, p.first, p.second), nullptr) << p.first << "/" << p.second;
        }
        src.fail_with = -5;
        CompressStreamDecoder* d = heatshrink(&src, 8, 4);
        uint8_t buf[4];
        EXPECT_EQ(compress_stream_decoder_read(d, buf, 4), -1);
        compress_stream_decoder_free(d);
    });
    EXPECT_NE(r.log.find("heatshrink parameters 264/4 refused"), std::string::npos) << r.log;
}

TEST(CompressGzip, InflatesGzipOutputAndEndsWithZero) {
    std::mt19937 rng(3);
    Bytes content(200000);
    for (size_t i = 0; i < content.size(); i++) {
        content[i] = (uint8_t)(i % 1000 < 500 ? rng() : i);
    }
    for (const char* flags : {"-1", "-9"}) {
        run([&] {
            Source src{gzip(content, flags), 777};
            CompressStreamDecoder* d =
                compress_stream_decoder_alloc(CompressTypeGzip, nullptr, source_read, &src);
            ASSERT_NE(d, nullptr);
            Bytes out(content.size() + 5000);
            size_t got = 0;
            int32_t n;
            while ((n = compress_stream_decoder_read(d, out.data() + got, 3000)) > 0) {
                got += (size_t)n;
            }
            EXPECT_EQ(n, 0);
            out.resize(got);
            EXPECT_EQ(out, content) << flags;
            EXPECT_EQ(compress_stream_decoder_read(d, out.data(), 10), 0);
            // Rewind: the source first, then the decoder.
            src.pos = 0;
            ASSERT_TRUE(compress_stream_decoder_reset(d));
            ASSERT_TRUE(compress_stream_decoder_seek(d, 150000));
            uint8_t buf[10];
            ASSERT_EQ(compress_stream_decoder_read(d, buf, 10), 10);
            EXPECT_EQ(Bytes(buf, buf + 10),
                      Bytes(content.begin() + 150000, content.begin() + 150010));
            EXPECT_FALSE(compress_stream_decoder_seek(d, content.size() + 1));
            compress_stream_decoder_free(d);
        });
    }
}

TEST(CompressGzip, OnlyTheFirstMemberIsDecoded) {
    run([] {
        Bytes first = gzip(Bytes(100, 'a'));
        Bytes second = gzip(Bytes(100, 'b'));
        Source src{first};
        src.data.insert(src.data.end(), second.begin(), second.end());
        CompressStreamDecoder* d =
            compress_stream_decoder_alloc(CompressTypeGzip, nullptr, source_read, &src);
        uint8_t buf[300];
        EXPECT_EQ(compress_stream_decoder_read(d, buf, sizeof buf), 100);
        EXPECT_EQ(compress_stream_decoder_read(d, buf, sizeof buf), 0);
        compress_stream_decoder_free(d);
    });
}

TEST(CompressGzip, BadInputAndSourceErrorsAreReported) {
    const struct {
        Bytes data;
        int32_t fail_with;
        const char* log;
    } cases[] = {
        {fixture("small.txt"), 0, "gz_read: inflate returned -3 ("},
        {{}, -5, "gz_read: read_cb failed with -5"},
    };
    for (auto& c : cases) {
        harness::Result r = run([&] {
            Source src{c.data};
            src.fail_with = c.fail_with;
            CompressStreamDecoder* d =
                compress_stream_decoder_alloc(CompressTypeGzip, nullptr, source_read, &src);
            uint8_t buf[64];
            EXPECT_EQ(compress_stream_decoder_read(d, buf, sizeof buf), -1);
            compress_stream_decoder_free(d);
        });
        EXPECT_NE(r.log.find(c.log), std::string::npos) << r.log;
    }
    // A stream cut short ends early, then reads 0: never a hang.
    run([] {
        Bytes packed = gzip(Bytes(50000, 'q'));
        Source src{Bytes(packed.begin(), packed.begin() + packed.size() / 2)};
        CompressStreamDecoder* d =
            compress_stream_decoder_alloc(CompressTypeGzip, nullptr, source_read, &src);
        Bytes out(60000);
        int32_t n = compress_stream_decoder_read(d, out.data(), out.size());
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 50000);
        EXPECT_EQ(compress_stream_decoder_read(d, out.data(), out.size()), 0);
        compress_stream_decoder_free(d);
    });
}

TEST(CompressDecoder, ContractViolationsStopTheSystem) {
    const struct {
        const char* what;
        void (*body)();
        const char* message;
    } cases[] = {
        {"backward seek",
         [] {
             static Source src{fixture("small_w8_l4.hs")};
             CompressStreamDecoder* d = heatshrink(&src, 8, 4);
             uint8_t buf[8];
             compress_stream_decoder_read(d, buf, 8);
             compress_stream_decoder_seek(d, 4);
         },
         "quor_check failed"},
        {"unknown type",
         [] { compress_stream_decoder_alloc(CompressTypeMax, nullptr, source_read, nullptr); },
         "Unimplemented"},
    };
    for (auto& c : cases) {
        harness::Result r = run(c.body, true);
        EXPECT_EQ(r.stop, rtos_host::Stop::Halted) << c.what;
        EXPECT_NE(r.log.find(c.message), std::string::npos) << c.what << ": " << r.log;
    }
}

}  // namespace
