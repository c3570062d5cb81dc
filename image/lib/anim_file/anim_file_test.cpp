// The ".anim" reader on the virtual board with the storage service: files
// written byte by byte here, so that every field can be got wrong on purpose.
#include "lib/anim_file/anim_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "harness/card_test.h"
#include "lib/anim_file/anim_file_i.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as every number in the file is written; bits above the sixteenth are dropped.
void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Mask bits, most significant first.
struct Bits {
    Bytes bytes;
    uint16_t count = 0;
    // Appends the lowest width bits of value and starts a new byte whenever count reaches a
    // multiple of 8. put(1, 3).put(2, 3) gives 001010, stored as the byte 0x28 with count 6.
    Bits& put(uint32_t value, int width) {
        for (int i = width - 1; i >= 0; i--) {
            if (count % 8 == 0) {
                bytes.push_back(0);
            }
            if ((value >> i) & 1) {
                bytes.back() |= static_cast<uint8_t>(0x80 >> (count % 8));
            }
            count++;
        }
        return *this;
    }
};

struct Frame {
    // Both encodings are plain numbers, so that a test can write values the enums don't have.
    uint8_t mask_enc;
    uint8_t pixel_enc;
    Bits mask;
    Bytes pixels;
};

struct Section {
    uint32_t start;
    uint32_t end;
    std::string name;
};

// Describes a file and builds its bytes. The lengths, counts, maxima and offsets are worked out
// from the frames and sections, so the result is consistent and a test damages just the bytes it
// is about.
struct Anim {
    uint8_t width = 3;
    uint8_t height = 2;
    uint8_t cf = AnimFileColorFormatBgr888;
    uint8_t fps = 10;
    std::vector<Section> sections;  // after "default"
    std::vector<Frame> frames;

    // Frame record offsets, for the sections.
    Bytes build() const {
        Bytes sec;
        std::vector<uint32_t> offs;
        // The record of "default", which build always writes first: 12 bytes of numbers, 7 letters
        // and the closing 0.
        size_t sec_len = 13 + 7;
        for (const Section& s : sections) {
            sec_len += 13 + s.name.size();
        }
        // Frame offsets count from the start of the file, and the frames follow the header and all
        // section records. The length of the sections must therefore be known before they are
        // written; with "default" alone the first frame is at 34 + 20 = 54.
        uint32_t at = static_cast<uint32_t>(34 + sec_len);
        Bytes frames_chunk;
        uint16_t max_mask = 0;
        uint16_t max_pixels = 0;
        for (const Frame& f : frames) {
            offs.push_back(at + static_cast<uint32_t>(frames_chunk.size()));
            frames_chunk.push_back(static_cast<uint8_t>(f.mask_enc << 4 | f.pixel_enc));
            // The mask length is written in bits and the pixel length in bytes.
            put16(frames_chunk, f.mask.count);
            put16(frames_chunk, static_cast<uint32_t>(f.pixels.size()));
            frames_chunk.insert(frames_chunk.end(), f.mask.bytes.begin(), f.mask.bytes.end());
            frames_chunk.insert(frames_chunk.end(), f.pixels.begin(), f.pixels.end());
            // The header's maxima are the largest lengths in use, so each frame fits until a test
            // lowers them.
            max_mask = std::max<uint16_t>(max_mask, f.mask.count);
            max_pixels = std::max<uint16_t>(max_pixels, static_cast<uint16_t>(f.pixels.size()));
        }
        auto record = [&](uint32_t start, uint32_t end, const std::string& name) {
            put32(sec, start);
            put32(sec, end);
            // A section may start past the last frame on purpose. It has no real offset then, and
            // the placeholder keeps offs from being read out of range.
            put32(sec, start < offs.size() ? offs[start] : 0xFFFFFFFF);
            sec.insert(sec.end(), name.begin(), name.end());
            sec.push_back(0);
        };
        // The end is inclusive, hence the - 1; an Anim needs at least one frame before it is
        // built.
        record(0, static_cast<uint32_t>(frames.size() - 1), "default");
        for (const Section& s : sections) {
            record(s.start, s.end, s.name);
        }
        Bytes file(reinterpret_cast<const uint8_t*>("bicycle1"),
                   reinterpret_cast<const uint8_t*>("bicycle1") + 8);
        // From here on the tests rely on fixed positions: flags 8, width 9, height 10, colour
        // format 11, mask maximum 12, pixel maximum 14, fps 16, sections length 18, frames length
        // 22, section count 26 and frame count 30.
        file.push_back(0);
        file.push_back(width);
        file.push_back(height);
        file.push_back(cf);
        put16(file, max_mask);
        put16(file, max_pixels);
        file.push_back(fps);
        file.push_back(0);
        put32(file, static_cast<uint32_t>(sec.size()));
        put32(file, static_cast<uint32_t>(frames_chunk.size()));
        put32(file, static_cast<uint32_t>(1 + sections.size()));
        put32(file, static_cast<uint32_t>(frames.size()));
        file.insert(file.end(), sec.begin(), sec.end());
        file.insert(file.end(), frames_chunk.begin(), frames_chunk.end());
        return file;
    }
};

// Colours are given as 0xRRGGBB and stored blue first: 0x440000 becomes 0, 0, 0x44.
Bytes bgr(std::initializer_list<uint32_t> colours) {
    Bytes b;
    for (uint32_t c : colours) {
        b.push_back(static_cast<uint8_t>(c));  // blue
        b.push_back(static_cast<uint8_t>(c >> 8));
        b.push_back(static_cast<uint8_t>(c >> 16));
    }
    return b;
}

Frame full_frame(const Bytes& raw) {
    return Frame{AnimFileMaskEncodingFullyWhite, AnimFilePixelEncodingRaw, {}, raw};
}

// Three frames of 3 x 2 BGR with the changing pixels' colours 0xRRGGBB.
Anim three_frames() {
    Anim a;
    a.frames.push_back(
        full_frame(bgr({0x010101, 0x020202, 0x030303, 0x040404, 0x050505, 0x060606})));
    // Bit i of the mask is pixel i in row order, so 010001 changes pixels 1 and 5, which are (1,
    // 0) and (2, 1). The two colours follow in that order.
    a.frames.push_back({AnimFileMaskEncodingBitmap, AnimFilePixelEncodingRaw,
                        Bits().put(0b010001, 6), bgr({0x111111, 0x161616})});
    a.frames.push_back(
        full_frame(bgr({0x212121, 0x222222, 0x232323, 0x242424, 0x252525, 0x262626})));
    return a;
}

constexpr const char* kPath = "/ext/a.anim";

bool store(Storage* s, const Bytes& b, const char* path = kPath) {
    return card_test::write_file(s, path, std::string(b.begin(), b.end()));
}

// The output as 0xAARRGGBB per pixel.
std::vector<uint32_t> pixels(const std::vector<uint8_t>& out) {
    std::vector<uint32_t> v;
    // Reads the BGRA bytes as one number with blue lowest, so an opaque pixel compares as
    // 0xFF000000 | 0xRRGGBB.
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        v.push_back(out[i] | out[i + 1] << 8 | out[i + 2] << 16 |
                    static_cast<uint32_t>(out[i + 3]) << 24);
    }
    return v;
}

class AnimFileTest : public card_test::CardTest {};

TEST_F(AnimFileTest, OpenRejectsDamagedFiles) {
    // The undamaged file that each case copies. The record of "default" starts at 34: its start at
    // + 0, end at + 4, frame offset at + 8, name at + 12 and the closing 0 at + 19. Setting the
    // end to 1 leaves out the third frame.
    const Bytes good = three_frames().build();
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"signature", [](Bytes& b) { b[7] = '2'; }},
        {"flags", [](Bytes& b) { b[8] = 1; }},
        {"width 0", [](Bytes& b) { b[9] = 0; }},
        {"height 0", [](Bytes& b) { b[10] = 0; }},
        {"colour format 3", [](Bytes& b) { b[11] = 3; }},
        {"no sections", [](Bytes& b) { b[26] = 0; }},
        {"no frames", [](Bytes& b) { b[30] = 0; }},
        {"one byte longer", [](Bytes& b) { b.push_back(0); }},
        {"one byte shorter", [](Bytes& b) { b.pop_back(); }},
        // Lengths whose 32-bit sum wraps onto the real size.
        {"wrapping lengths",
         [](Bytes& b) {
             uint32_t frames =
                 b[22] | b[23] << 8 | b[24] << 16 | static_cast<uint32_t>(b[25]) << 24;
             // The chunks are 58 and 20 bytes here. Adding 2^31 to both leaves their sum at 78
             // modulo 2^32, so a check done in 32 bits would still find the file's size right.
             uint32_t wrapped = frames + 0x80000000u;
             b[22] = static_cast<uint8_t>(wrapped), b[23] = static_cast<uint8_t>(wrapped >> 8);
             b[24] = static_cast<uint8_t>(wrapped >> 16),
             b[25] = static_cast<uint8_t>(wrapped >> 24);
             // The length of 20 sits in the lowest byte and the other three are 0, so only the
             // lowest and the highest byte have to be written back.
             uint32_t sections = b[18] + 0x80000000u;
             b[18] = static_cast<uint8_t>(sections), b[21] = static_cast<uint8_t>(sections >> 24);
         }},
        {"first section not default", [](Bytes& b) { b[34 + 12] = 'D'; }},
        {"default does not span all frames", [](Bytes& b) { b[34 + 4] = 1; }},
        {"default does not start at frame 0", [](Bytes& b) { b[34] = 1; }},
        {"default's frame offset", [](Bytes& b) { b[34 + 8] += 1; }},
        {"sections chunk not ending in 0", [](Bytes& b) { b[34 + 19] = 'x'; }},
    };
    run([&](Storage* s) {
        // The good file must open first; otherwise the refusals below could have a cause other
        // than the damage.
        ASSERT_TRUE(store(s, good));
        AnimFile* a = anim_file_alloc(s, kPath, AnimFileOptionNone);
        ASSERT_NE(a, nullptr);
        AnimFileInfo info = anim_file_info(a);
        EXPECT_EQ(info.width, 3u);
        EXPECT_EQ(info.height, 2u);
        EXPECT_EQ(info.fps, 10u);
        EXPECT_EQ(info.frames, 3u);
        anim_file_free(a);
        for (const auto& c : cases) {
            // A fresh copy for each case, so that damage doesn't add up.
            Bytes b = good;
            c.damage(b);
            ASSERT_TRUE(store(s, b));
            EXPECT_EQ(anim_file_alloc(s, kPath, AnimFileOptionNone), nullptr) << c.what;
        }
        EXPECT_EQ(anim_file_alloc(s, "/ext/missing.anim", AnimFileOptionNone), nullptr);
    });
}

TEST_F(AnimFileTest, OpenChecksEverySectionAgainstTheFrames) {
    // Each section is added after "default" in a file of three frames, so 2 is the last valid
    // index. A start equal to the end is valid; the case that starts at 3 also carries the
    // placeholder offset from build.
    const struct {
        const char* what;
        Section section;
        bool opens;
    } cases[] = {
        {"inside", {1, 2, "tail"}, true},
        {"one frame", {2, 2, "last"}, true},
        {"end past the last frame", {1, 3, "long"}, false},
        {"start after end", {2, 1, "backwards"}, false},
        {"start past the frames", {3, 3, "none"}, false},
    };
    run([&](Storage* s) {
        for (const auto& c : cases) {
            Anim a = three_frames();
            a.sections = {c.section};
            ASSERT_TRUE(store(s, a.build()));
            AnimFile* f = anim_file_alloc(s, kPath, AnimFileOptionNone);
            EXPECT_EQ(f != nullptr, c.opens) << c.what;
            if (f != nullptr) {
                anim_file_free(f);
            }
        }
        // More records than the header counts.
        Anim a = three_frames();
        a.sections = {{1, 2, "tail"}};
        Bytes b = a.build();
        b[26] = 1;
        ASSERT_TRUE(store(s, b));
        EXPECT_EQ(anim_file_alloc(s, kPath, AnimFileOptionNone), nullptr);
    });
}

TEST_F(AnimFileTest, RejectionIsLoggedWithTheReadersText) {
    // A width of 0 serves as the damage; the test looks for the tag and the fixed text in the log,
    // not for a reason.
    harness::Result r = run([&](Storage* s) {
        Bytes b = three_frames().build();
        b[9] = 0;
        ASSERT_TRUE(store(s, b));
        EXPECT_EQ(anim_file_alloc(s, kPath, AnimFileOptionNone), nullptr);
    });
    EXPECT_NE(r.log.find("AnimFile"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Error! Enable ANIM_FILE_DETAILED_ERRORS for detail"), std::string::npos);
}

// Steps the file once per entry and checks the flags, index and picture.
struct Step {
    uint32_t flags;
    size_t index;
    std::vector<uint32_t> picture;  // empty: not checked
};

// Flags are compared as a whole, so an unexpected extra bit fails as well. The picture is taken
// from the same buffer throughout, which makes it the sum of all deltas drawn so far.
void play(AnimFile* a, std::vector<uint8_t>& out, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); i++) {
        AnimFileFrameInfo r = anim_file_frame(a);
        EXPECT_EQ(r.flags, steps[i].flags) << "step " << i;
        EXPECT_EQ(r.index, steps[i].index) << "step " << i;
        if (!steps[i].picture.empty()) {
            EXPECT_EQ(pixels(out), steps[i].picture) << "step " << i;
        }
    }
}

constexpr uint32_t O = 0xFF000000;  // opaque

TEST_F(AnimFileTest, DeltaFramesInEveryEncoding) {
    run([&](Storage* s) {
        Anim a = three_frames();
        // 3: RLE mask, first run unchanged: 1 unchanged, 2 changed, then the
        // escape 7 with the length 1 unchanged (not a run of 7), 2 changed; RLE
        // pixels: one block twice, then two literal blocks.
        Bits rle_mask;
        // The bits are 001 010 111 00000001 010, 20 in all, stored as 0x2B, 0x80, 0xA0. They
        // change pixels 1, 2, 4 and 5, so four pixels have to follow.
        rle_mask.put(1, 3).put(2, 3).put(7, 3).put(1, 8).put(2, 3);
        // A control byte with the top bit clear repeats the next block, here 3 bytes, that many
        // times; with the top bit set, that many literal blocks follow. 0x02 and 0x82 thus give 2
        // + 2 pixels.
        Bytes rle_px = {0x02};
        Bytes lit = bgr({0x000033, 0x440000, 0x004400});
        rle_px.insert(rle_px.end(), lit.begin(), lit.begin() + 3);
        rle_px.push_back(0x82);
        rle_px.insert(rle_px.end(), lit.begin() + 3, lit.end());
        a.frames.push_back(
            {AnimFileMaskEncodingRleFirstBlack, AnimFilePixelEncodingRle, rle_mask, rle_px});
        // 4: nothing changes.
        a.frames.push_back({AnimFileMaskEncodingFullyBlack, AnimFilePixelEncodingRaw, {}, {}});
        // 5: QOI-like, all six: RGB, RUN 2, DIFF, LUMA, INDEX of the first.
        Bytes qoi = {0xFE,      0x10, 0x20, 0x30, 0xC1, 0x40 | 3 << 4 | 2 << 2 | 1,
                     0x80 | 40, 0x8F, 0x00};
        // Index of (0x10, 0x20, 0x30, 255): (16 * 3 + 32 * 5 + 48 * 7 + 255 * 11) % 64.
        qoi.back() = static_cast<uint8_t>((16 * 3 + 32 * 5 + 48 * 7 + 255 * 11) % 64);
        a.frames.push_back({AnimFileMaskEncodingFullyWhite, AnimFilePixelEncodingQoiLike, {}, qoi});
        ASSERT_TRUE(store(s, a.build()));
        AnimFile* f = anim_file_alloc(s, kPath, AnimFileOptionNone);
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> out(3 * 2 * 4);
        anim_file_set_out_buf(f, 3, 2, out.data());
        // The fourth pixel is the first one, 0x10, 0x20, 0x30, changed by the DIFF chunk; the LUMA
        // chunk then builds on this one.
        const uint32_t k2 = 0x10 + 1, k3 = 0x20, k4 = 0x30 - 1;  // DIFF: +1, 0, -1
        // The index is that of the frame current before the step, so it trails the picture by one:
        // the first two steps both give 0. The fully black frame repeats the picture before it,
        // and the step after the last frame reports 5 and draws nothing.
        play(
            f, out,
            {{AnimFileFrameFlagSwitchToRequested,
              0,
              {O | 0x010101, O | 0x020202, O | 0x030303, O | 0x040404, O | 0x050505, O | 0x060606}},
             {0,
              0,
              {O | 0x010101, O | 0x111111, O | 0x030303, O | 0x040404, O | 0x050505, O | 0x161616}},
             {0,
              1,
              {O | 0x212121, O | 0x222222, O | 0x232323, O | 0x242424, O | 0x252525, O | 0x262626}},
             {0,
              2,
              {O | 0x212121, O | 0x000033, O | 0x000033, O | 0x242424, O | 0x440000, O | 0x004400}},
             {0,
              3,
              {O | 0x212121, O | 0x000033, O | 0x000033, O | 0x242424, O | 0x440000, O | 0x004400}},
             {AnimFileFrameFlagLast,
              4,
              {O | 0x102030, O | 0x102030, O | 0x102030, O | (k2 << 16 | k3 << 8 | k4),
               // LUMA: dg = 40 - 32 = 8; dr - dg = 8 - 8 = 0, db - dg = 15 - 8 = 7.
               O | ((k2 + 8) << 16 | (k3 + 8) << 8 | (k4 + 15)), O | 0x102030}},
             {AnimFileFrameFlagFinished, 5, {}}});
        anim_file_free(f);
    });
}

TEST_F(AnimFileTest, SectionsLoopFinishAndSwitch) {
    run([&](Storage* s) {
        Anim a = three_frames();
        // Two records share the name "one" and differ in their frame, so the picture shows which
        // of them was taken.
        a.sections = {{1, 2, "tail"}, {2, 2, "one"}, {0, 0, "one"}};
        ASSERT_TRUE(store(s, a.build()));
        AnimFile* f = anim_file_alloc(s, kPath, AnimFileOptionNone);
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> out(3 * 2 * 4);
        anim_file_set_out_buf(f, 3, 2, out.data());
        const std::vector<uint32_t> last = {O | 0x212121, O | 0x222222, O | 0x232323,
                                            O | 0x242424, O | 0x252525, O | 0x262626};
        // Once through, then finished for good, the last picture kept.
        play(f, out,
             {{AnimFileFrameFlagSwitchToRequested, 0, {}},
              {0, 0, {}},
              {AnimFileFrameFlagLast, 1, last},
              {AnimFileFrameFlagFinished, 2, last},
              {AnimFileFrameFlagFinished, 2, last}});
        EXPECT_FALSE(anim_file_set_section(f, AnimFilePlayFlagNone, "nothing"));
        // At the end already: a switch after the current section is at once.
        ASSERT_TRUE(anim_file_set_section(
            f, static_cast<AnimFilePlayFlag>(AnimFilePlayFlagLoop | AnimFilePlayFlagFinishCurrent),
            "tail"));
        // The immediate switch reports index 1, the start of the new section. The loop step
        // reports 2, the frame it leaves, and draws frame 1 again.
        play(f, out,
             {{AnimFileFrameFlagSwitchToRequested, 1, {}},
              {AnimFileFrameFlagLast, 1, {}},
              {AnimFileFrameFlagLooping, 2, {}}});
        // Mid-section: waits for the section's end. "one" is the last record
        // of that name: frame 0.
        ASSERT_TRUE(anim_file_set_section(f, AnimFilePlayFlagFinishCurrent, "one"));
        // Frame 1 is showing when "one" is requested, so "tail" still plays frame 2. The switch
        // then reports index 2, the frame it leaves. It carries the Last flag too, because a
        // section of one frame begins and ends with the same frame.
        play(f, out,
             {{AnimFileFrameFlagLast, 1, last},
              {AnimFileFrameFlagSwitchToRequested | AnimFileFrameFlagLast, 2, {}},
              {AnimFileFrameFlagFinished, 0, {}}});
        // The finished step drew nothing, so this is still frame 0 from the step before.
        EXPECT_EQ(pixels(out)[0], O | 0x010101);
        anim_file_free(f);
    });
}

TEST_F(AnimFileTest, DamagedFrameIsAFrameErrorNotACrash) {
    // A repeat of 127 blocks of 3 bytes makes 381 bytes, while the work buffer of a 3 x 2
    // animation has 5 * 4 * 4 = 80.
    Bytes too_many = {0x7F};
    Bytes block = bgr({0x123456});
    too_many.insert(too_many.end(), block.begin(), block.end());
    // The sizes are chosen so that each frame trips one rule. 80 gray bytes just fit the work
    // buffer but would expand to 640. 0xFD is a run of 62 where 20 pixels fit. 17 bytes are five
    // BGR pixels and two bytes over. A one-bit bitmap changes one pixel and gets two. The
    // pipeline's steps alone would accept the full mask with an extra mask bit, so that refusal
    // has to come before them.
    const struct {
        const char* what;
        Frame frame;
        uint8_t cf;
    } cases[] = {
        {"mask encoding 5", {5, 0, {}, bgr({1})}, AnimFileColorFormatBgr888},
        {"pixel encoding 3", {1, 3, {}, bgr({1, 2, 3, 4, 5, 6})}, AnimFileColorFormatBgr888},
        {"mask bits with a full mask",
         {1, 0, Bits().put(1, 1), bgr({1, 2, 3, 4, 5, 6})},
         AnimFileColorFormatBgr888},
        {"RLE past the frame buffer", {1, 1, {}, too_many}, AnimFileColorFormatBgr888},
        {"gray that expands past the frame buffer",
         {1, 0, {}, Bytes(80, 0x11)},
         AnimFileColorFormatGray4},
        {"QOI RGB cut short", {1, 2, {}, {0xFE, 1, 2}}, AnimFileColorFormatBgr888},
        {"QOI LUMA without its byte", {1, 2, {}, {0x80}}, AnimFileColorFormatBgr888},
        {"QOI past the frame buffer", {1, 2, {}, {0xFD, 0xFD}}, AnimFileColorFormatBgr888},
        {"fewer pixels than the mask", {1, 0, {}, bgr({1, 2, 3, 4, 5})}, AnimFileColorFormatBgr888},
        {"more pixels than the mask",
         {4, 0, Bits().put(1, 1), bgr({1, 2})},
         AnimFileColorFormatBgr888},
        {"a cut pixel", {1, 0, {}, Bytes(17, 0)}, AnimFileColorFormatBgr888},
        {"pixels with an empty mask", {0, 0, {}, bgr({1})}, AnimFileColorFormatBgr888},
    };
    run([&](Storage* s) {
        for (const auto& c : cases) {
            Anim a;
            a.cf = c.cf;
            // A valid first frame in the format of the case: three gray bytes hold six nibbles,
            // one for each pixel of 3 x 2.
            Bytes first = c.cf == AnimFileColorFormatGray4 ? Bytes{0x12, 0x34, 0x56}
                                                           : bgr({1, 2, 3, 4, 5, 6});
            a.frames = {full_frame(first), c.frame};
            ASSERT_TRUE(store(s, a.build()));
            AnimFile* f = anim_file_alloc(s, kPath, AnimFileOptionNone);
            ASSERT_NE(f, nullptr) << c.what;
            std::vector<uint8_t> out(3 * 2 * 4);
            anim_file_set_out_buf(f, 3, 2, out.data());
            // The first frame has to succeed, so that the error that follows belongs to the
            // damaged one.
            EXPECT_EQ(anim_file_frame(f).flags, AnimFileFrameFlagSwitchToRequested) << c.what;
            EXPECT_EQ(anim_file_frame(f).flags, AnimFileFrameFlagError) << c.what;
            anim_file_free(f);
        }
        // Lengths above the header's maxima, and a record running past the file.
        const struct {
            const char* what;
            // Position in the header of the byte to overwrite; 0 stands for the last case, which
            // is built separately below.
            size_t at;
            uint8_t value;
        } header_cases[] = {{"mask above its maximum", 12, 0},
                            {"pixels above their maximum", 14, 2},
                            {"record past the file", 0, 0}};
        for (const auto& c : header_cases) {
            Anim a;
            a.frames = {full_frame(bgr({1, 2, 3, 4, 5, 6})),
                        {4, 1, Bits().put(0b111111, 6), {0x06, 1, 2, 3}}};
            Bytes b = a.build();
            if (c.at != 0) {
                b[c.at] = c.value;
            } else {
                // The last record is 5 + 1 + 4 = 10 bytes long, so this position, 6 from the end,
                // is the high byte of its pixel length. The length turns from 4 into 0xFF04, far
                // past the end of the file.
                b[b.size() - 4 - 1 - 4 + 3] = 0xFF;  // the last frame's pixel length
                // Raises the pixel maximum to 0xFFFF; otherwise the length would already be above
                // the maximum and the case would test the same rule as the one before.
                b[14] = 0xFF, b[15] = 0xFF;
            }
            ASSERT_TRUE(store(s, b));
            AnimFile* f = anim_file_alloc(s, kPath, AnimFileOptionNone);
            ASSERT_NE(f, nullptr) << c.what;
            std::vector<uint8_t> out(3 * 2 * 4);
            anim_file_set_out_buf(f, 3, 2, out.data());
            // The result is not checked here: with the pixel maximum lowered to 2, the first frame
            // with its 18 bytes is above it as well.
            anim_file_frame(f);
            EXPECT_EQ(anim_file_frame(f).flags, AnimFileFrameFlagError) << c.what;
            anim_file_free(f);
        }
    });
}

TEST_F(AnimFileTest, GrayAndAlphaFormats) {
    run([&](Storage* s) {
        // Gray: three changed pixels in two bytes, the last nibble unused;
        // then RLE gray, one byte per block.
        Anim g;
        g.cf = AnimFileColorFormatGray4;
        // 0x1F, 0x80 are the nibbles 1, F, 8 and 0; the mask takes the first three for pixels 0, 2
        // and 4 and the last is the one spare nibble allowed. In the second frame 0x03 repeats the
        // byte 0xA5 three times, which makes six pixels alternating between A and 5.
        g.frames = {{4, 0, Bits().put(0b101010, 6), {0x1F, 0x80}}, {1, 1, {}, {0x03, 0xA5}}};
        ASSERT_TRUE(store(s, g.build()));
        AnimFile* f = anim_file_alloc(s, kPath, AnimFileOptionNone);
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> out(3 * 2 * 4);
        anim_file_set_out_buf(f, 3, 2, out.data());
        const uint32_t g1 = O | 0x101010, gf = O | 0xF0F0F0, g8 = O | 0x808080;
        const uint32_t ga = O | 0xA0A0A0, g5 = O | 0x505050;
        // The 0 entries are pixels outside the mask: they keep the zeros the vector was created
        // with, alpha included.
        play(f, out,
             {{AnimFileFrameFlagSwitchToRequested, 0, {g1, 0, gf, 0, g8, 0}},
              {AnimFileFrameFlagLast, 0, {ga, g5, ga, g5, ga, g5}}});
        anim_file_free(f);

        Anim b;
        b.cf = AnimFileColorFormatBgra8888;
        // Eight bytes are two pixels, for positions 0 and 5. Alpha is copied as it is stored, 0x80
        // and 0x00, and nothing is blended with the buffer.
        b.frames = {
            {4, 0, Bits().put(0b100001, 6), {0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66, 0x00}}};
        ASSERT_TRUE(store(s, b.build()));
        f = anim_file_alloc(s, kPath, AnimFileOptionNone);
        ASSERT_NE(f, nullptr);
        // The buffer still holds the gray picture, and pixels outside the mask would keep it.
        out.assign(out.size(), 0);
        anim_file_set_out_buf(f, 3, 2, out.data());
        // With a single frame the first step is also the last, so both flags come together.
        play(f, out,
             {{AnimFileFrameFlagSwitchToRequested | AnimFileFrameFlagLast,
               0,
               {0x80332211, 0, 0, 0, 0, 0x00665544}}});
        anim_file_free(f);
    });
}

TEST_F(AnimFileTest, SmallerOutputThroughTheInternalFrame) {
    run([&](Storage* s) {
        ASSERT_TRUE(store(s, three_frames().build()));
        AnimFile* f = anim_file_alloc(s, kPath, AnimFileOptionIntermediateInternalBuffer);
        ASSERT_NE(f, nullptr);
        // Two pixels in one row, smaller than the animation in both directions, which needs the
        // internal frame.
        std::vector<uint8_t> out(2 * 1 * 4);
        anim_file_set_out_buf(f, 2, 1, out.data());
        anim_file_frame(f);
        EXPECT_EQ(pixels(out), (std::vector<uint32_t>{O | 0x010101, O | 0x020202}));
        // The same file at full size, and one pixel to the right: the
        // border beyond the frame is transparent black.
        std::vector<uint8_t> full(3 * 2 * 4);
        // The new buffer is empty and the next frame changes only two pixels. The others can come
        // only from the internal frame, which has to outlive the change of output.
        anim_file_set_out_buf(f, 3, 2, full.data());
        anim_file_img_set_cutout(f, 1.0f, 0.0f);
        anim_file_frame(f);
        // The rows of the second frame are 01, 11, 03 and 04, 05, 16. Moved by one pixel they lose
        // their first column and end in the border: 11, 03, 0 and 05, 16, 0.
        EXPECT_EQ(pixels(full), (std::vector<uint32_t>{O | 0x111111, O | 0x030303, 0, O | 0x050505,
                                                       O | 0x161616, 0}));
        anim_file_free(f);
    });
}

TEST_F(AnimFileTest, OutputOfAnotherSizeStopsWithoutTheInternalFrame) {
    harness::Options options;
    // The run is expected to end in a stop, so the lambda goes no further than setting the buffer
    // and doesn't free the reader.
    options.expect_stop = true;
    options.nvm_debug = true;  // halt on the crash, with its report
    harness::Result r = run(
        [&](Storage* s) {
            ASSERT_TRUE(store(s, three_frames().build()));
            AnimFile* f = anim_file_alloc(s, kPath, AnimFileOptionNone);
            ASSERT_NE(f, nullptr);
            std::vector<uint8_t> out(2 * 4);
            // 2 x 1 for a 3 x 2 animation. Without the internal frame, step_disperse would write
            // rows of the animation's width straight into this buffer, so the size must be refused
            // before a frame is drawn.
            anim_file_set_out_buf(f, 2, 1, out.data());
        },
        options);
    EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed")) << r.report;
}

}  // namespace
