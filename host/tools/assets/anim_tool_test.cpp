// quor-assets anim: PNG frames to ".anim", played back by the device's
// reader on the virtual board frame by frame, in every colour format; and
// what info says of good and damaged files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "harness/card_test.h"
#include "lib/anim_file/anim_file.h"

namespace {

// Builds five small RGBA frames, writes them as PNGs and runs the quor-assets binary on their
// folder, then compares what the device's reader draws with values worked out here. The fixture
// keeps the source pixels in memory, so the reference does not depend on the tool. Playback must
// go in frame order into one buffer, because a frame may leave pixels of the previous picture
// standing. The second test needs no reader: it goes by the tool's exit codes and printed text.
constexpr int W = 20;
constexpr int H = 6;
constexpr int kFrames = 5;

// The arguments are joined into one shell line without quoting, so a path with a space would split
// in two. A wrong exit status is recorded as a failure but the output is still returned for
// further checks.
std::string tool(const std::string& args, int expect = 0) {
    int status = 0;
    std::string out = storage_test::shell(std::string(QUOR_ASSETS_PATH) + " " + args, &status);
    EXPECT_EQ(status, expect) << args << ": " << out;
    return out;
}

// RGBA frames: a gradient; a small block changes; nothing changes; three
// rows of one colour; everything moves.
std::vector<std::vector<uint8_t>> make_frames() {
    // The cases build on each other: frame 2 equals frame 1, frame 3 keeps the block's lower row
    // under the blue band, and frame 4 drops both and shifts the gradient by three columns.
    std::vector<std::vector<uint8_t>> frames;
    auto base = [](int x, int y, int shift) {
        int xs = (x + shift) % W;
        // With xs at most 19 and y at most 5 the products stay within a byte (228 and 200). Every
        // fifth column is half transparent, so a format that drops alpha gives a different result
        // from one that keeps it.
        return std::vector<uint8_t>{static_cast<uint8_t>(xs * 12), static_cast<uint8_t>(y * 40),
                                    static_cast<uint8_t>(255 - xs * 12),
                                    static_cast<uint8_t>(xs % 5 ? 255 : 128)};
    };
    for (int f = 0; f < kFrames; f++) {
        std::vector<uint8_t> px;
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                std::vector<uint8_t> c = base(x, y, f == 4 ? 3 : 0);
                if (f >= 1 && f <= 3 && x >= 4 && x < 7 && y >= 2 && y < 4) {
                    c = {255, 0, 0, 255};
                }
                // Comes after the block on purpose: row 2 belongs to both, and blue wins there.
                if (f == 3 && y < 3) {
                    c = {0, 0, 200, 255};
                }
                px.insert(px.end(), c.begin(), c.end());
            }
        }
        frames.push_back(px);
    }
    return frames;
}

// What the reader must produce for an RGBA pixel, as BGRA bytes.
std::vector<uint8_t> expected(const std::vector<uint8_t>& rgba, const std::string& format) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        uint8_t r = rgba[i], g = rgba[i + 1], b = rgba[i + 2], a = rgba[i + 3];
        if (format == "GRAY4") {
            // The weights add up to 256, so the shift by 8 brings the sum back to a byte; the next
            // two shifts clear the low four bits. Pure red gives 255 * 77 >> 8 = 76, which becomes
            // 64.
            uint8_t y = static_cast<uint8_t>(((r * 77 + g * 151 + b * 28) >> 8) >> 4 << 4);
            out.insert(out.end(), {y, y, y, 255});
        } else {
            // BGR888 has no alpha to return, so 255 is expected even where the source pixel had
            // 128. Colours are not blended.
            out.insert(out.end(), {b, g, r, format == "BGR888" ? uint8_t{255} : a});
        }
    }
    return out;
}

// The two halves of a record's first byte: high four bits, then low four bits.
struct Record {
    uint8_t mask_enc;
    uint8_t pixel_enc;
};

// Walks the file's records without decoding them, to learn which encodings the tool chose. Numbers
// are little-endian. The bound on p ends the walk if a damaged length would lead past the end.
std::vector<Record> records(const std::vector<uint8_t>& f) {
    auto le16 = [&f](size_t at) { return f[at] | (f[at + 1] << 8); };
    auto le32 = [&](size_t at) { return le16(at) | (le16(at + 2) << 16); };
    std::vector<Record> r;
    size_t p = 34 + le32(18);
    for (uint32_t i = 0; i < static_cast<uint32_t>(le32(30)) && p + 5 <= f.size(); i++) {
        r.push_back({static_cast<uint8_t>(f[p] >> 4), static_cast<uint8_t>(f[p] & 15)});
        // The first length counts bits and is rounded up to bytes (9 bits take 2), the second
        // counts bytes; both parts follow the 5-byte record head.
        p += 5 + (le16(p + 1) + 7) / 8 + le16(p + 3);
    }
    return r;
}

class AnimToolTest : public card_test::CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        dir_ = storage_test::temp_file("frames");
        // Leftovers under the same name would be taken for extra frames, so the folder starts
        // empty.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        frames_ = make_frames();
        for (int f = 0; f < kFrames; f++) {
            // Names sort in frame order whatever their number of digits.
            std::string name = dir_ + "/frame_" + std::to_string(10 + f) + ".png";
            ASSERT_TRUE(stbi_write_png(name.c_str(), W, H, 4, frames_[f].data(), W * 4));
        }
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        CardTest::TearDown();
    }
    // The output lands beside the PNGs, so later runs see a folder that also holds .anim files,
    // and five frames are still expected. Section bounds count from 0 and include both ends.
    std::string make(const std::string& format) {
        std::string out = dir_ + "/" + format + ".anim";
        tool("anim " + dir_ + " " + out + " --format " + format + " --fps 12 --section spin:1-3");
        return out;
    }

    std::string dir_;
    // Source pixels in RGBA, the reference for every playback comparison.
    std::vector<std::vector<uint8_t>> frames_;
};

TEST_F(AnimToolTest, EveryFormatPlaysBackFrameByFrame) {
    const char* formats[] = {"BGR888", "GRAY4", "BGRA8888"};
    // Gathered over the three formats together: a single format need not use each encoding.
    std::set<uint8_t> masks;
    std::set<uint8_t> pixel_encodings;
    for (const char* format : formats) {
        std::string host = make(format);
        put(host, std::string("/ext/") + format + ".anim");
        std::ifstream in(host, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        for (const Record& r : records(bytes)) {
            masks.insert(r.mask_enc);
            pixel_encodings.insert(r.pixel_enc);
        }
    }
    // The frames call for whole, empty and partial masks, and more than one
    // pixel encoding.
    EXPECT_TRUE(masks.count(0) && masks.count(1)) << masks.size();
    // Any of the three will do for a partial mask, so the tool may change its choice between them.
    EXPECT_TRUE(masks.count(2) || masks.count(3) || masks.count(4));
    EXPECT_GE(pixel_encodings.size(), 2u);

    run([&](Storage* s) {
        for (const char* format : formats) {
            std::string path = std::string("/ext/") + format + ".anim";
            AnimFile* a = anim_file_alloc(s, path.c_str(), AnimFileOptionNone);
            // A failed ASSERT leaves just this lambda, which therefore has to return nothing.
            ASSERT_NE(a, nullptr) << format;
            AnimFileInfo info = anim_file_info(a);
            EXPECT_EQ(info.width, static_cast<size_t>(W));
            EXPECT_EQ(info.height, static_cast<size_t>(H));
            EXPECT_EQ(info.fps, 12u);
            EXPECT_EQ(info.frames, static_cast<size_t>(kFrames));
            std::vector<uint8_t> out(W * H * 4);
            // Set once and kept through the loop: frame 2 changes nothing, so it compares equal
            // only if frame 1 is still in the buffer.
            anim_file_set_out_buf(a, W, H, out.data());
            for (int f = 0; f < kFrames; f++) {
                AnimFileFrameInfo r = anim_file_frame(a);
                EXPECT_EQ(r.flags & AnimFileFrameFlagError, 0u) << format << " frame " << f;
                EXPECT_EQ(out, expected(frames_[f], format)) << format << " frame " << f;
            }
            // The sixth call, one past the last frame, has to report the end.
            EXPECT_TRUE(anim_file_frame(a).flags & AnimFileFrameFlagFinished);
            // The section, looping: it enters at its first frame from any picture.
            ASSERT_TRUE(anim_file_set_section(a, AnimFilePlayFlagLoop, "spin"));
            // The fourth step wraps from frame 3 back to 1, where the blue band has to disappear
            // again.
            for (int f : {1, 2, 3, 1, 2}) {
                anim_file_frame(a);
                EXPECT_EQ(out, expected(frames_[f], format)) << format << " spin frame " << f;
            }
            anim_file_free(a);
        }
    });
}

TEST_F(AnimToolTest, InfoListsSectionsAndDeclinesDamage) {
    std::string file = make("BGR888");
    std::string out = tool("info " + file);
    EXPECT_NE(out.find("animation, 20 x 6, BGR888, 12 fps, 5 frames"), std::string::npos) << out;
    // This section was not asked for on the command line; the tool adds it over the whole range.
    EXPECT_NE(out.find("section default: frames 0-4"), std::string::npos) << out;
    EXPECT_NE(out.find("section spin: frames 1-3"), std::string::npos) << out;
    {
        std::ofstream app(file, std::ios::binary | std::ios::app);
        // A single surplus byte is enough to be declined, so the size must match exactly.
        app.put(0);
    }
    out = tool("info " + file, 1);
    EXPECT_NE(out.find("not a usable animation"), std::string::npos) << out;
    // Bad requests are refused before anything is written.
    tool("anim " + dir_ + " " + dir_ + "/x.anim --section spin:3-9", 1);
    // An unknown format counts as a usage error, exit code 2, while a section past the last frame
    // or a missing folder gives 1.
    tool("anim " + dir_ + " " + dir_ + "/x.anim --format RGB565", 2);
    tool("anim /nonexistent " + dir_ + "/x.anim", 1);
}

}  // namespace
