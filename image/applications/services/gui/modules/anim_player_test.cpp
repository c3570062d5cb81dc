// The animation player with the GUI running: files made by quor-assets anim
// play frame by frame at their rate on the front display; sources that fail,
// sections that end, frames that fail and layouts that squeeze the player;
// and the animated title card.
#include "applications/services/gui/modules/anim_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "applications/services/gui/modules/anim_title_card.h"
#include "core/kernel.h"
#include "core/record.h"
#include "harness/gui_test_support.h"
#include "lib/lvgl_addons/lv_images.h"

namespace {

// The generated pictures are 8 x 4, so the canvas's last column is x = 7 and the whole animation
// covers only a small patch of the front display.
constexpr int W = 8;
constexpr int H = 4;
constexpr const char* kDir = "/ext/apps_assets/shared/animations/";

// Frame f: the left half in its own colour, the right half alternating, so
// that frames after the first change only some pixels.
const uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
// f must be 0 to 3. Frame 2 is blue on the left (x below 4) and red on the right, as 2 % 2 picks
// colour 0; frame 3 is yellow and green. The left colour alone therefore tells which of the four
// frames is on show.
uint32_t colour_at(int f, int x) {
    return x < W / 2 ? kColours[f] : kColours[f % 2];
}

// Runs the quor-assets program on the host and returns its output. A non-zero exit status fails
// the test, with the arguments and the output in the message, but does not stop it.
std::string tool(const std::string& args) {
    int status = 0;
    std::string out = storage_test::shell(std::string(QUOR_ASSETS_PATH) + " " + args, &status);
    EXPECT_EQ(status, 0) << args << ": " << out;
    return out;
}

// One entry for each call of the player's frame callback, so the index in the vector is the number
// of the step since recording began.
struct Step {
    uint32_t tick;
    AnimFileFrameInfo info;
    uint32_t left;  // the canvas's first pixel and last pixel, 0xRRGGBB
    uint32_t right;
};

// The player itself is an LVGL object, and its canvas is its first child. Tests that read the
// canvas depend on that order.
lv_obj_t* canvas_of(AnimPlayer* p) {
    return lv_obj_get_child(reinterpret_cast<lv_obj_t*>(p), 0);
}

// Reads the output buffer directly and not the display. Rows are stride bytes apart, which may be
// more than the width times 4, and a pixel is stored blue, green, red, so px[2] goes into the top
// byte of 0xRRGGBB.
uint32_t canvas_pixel(AnimPlayer* p, int x, int y) {
    lv_draw_buf_t* b = lv_canvas_get_draw_buf(canvas_of(p));
    const uint8_t* px = b->data + y * b->header.stride + x * 4;
    return px[2] << 16 | px[1] << 8 | px[0];
}

// A frame callback whose context is the test's vector of steps. It copies the info and both pixels
// at once, because the next step draws into the canvas again. The last column comes from the
// buffer's own width, so it stays in range when the output is narrower than the animation. The
// vector must outlive the player or its playback.
void record(AnimPlayer* p, const AnimFileFrameInfo* info, void* context) {
    lv_draw_buf_t* b = lv_canvas_get_draw_buf(canvas_of(p));
    static_cast<std::vector<Step>*>(context)->push_back(
        {quor_get_tick(), *info, canvas_pixel(p, 0, 0),
         canvas_pixel(p, static_cast<int>(b->header.w) - 1, 0)});
}

// Makes the animation files anew for each test with the real asset tool, then runs the player on
// them. The tests share the four frames of colour_at, so an expected pixel can be worked out from
// a step number.
class AnimPlayerTest : public gui_test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        dir_ = storage_test::temp_file("player");
        // A directory left by an earlier run is cleared first; otherwise old frames could end up
        // in the new animations.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ + "/frames");
        for (int f = 0; f < 4; f++) {
            std::vector<uint8_t> px;
            // i % W is the column, so each of the 4 rows gets the same pattern. The bytes are red,
            // green, blue and an opaque alpha, the order the PNG writer takes for 4 channels.
            for (int i = 0; i < W * H; i++) {
                uint32_t c = colour_at(f, i % W);
                px.insert(px.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c), 255});
            }
            std::string name = dir_ + "/frames/" + std::to_string(f) + ".png";
            ASSERT_TRUE(stbi_write_png(name.c_str(), W, H, 4, px.data(), W * 4));
        }
        std::filesystem::create_directories(dir_ + "/card");
        // Three files that differ only in their rate: 10 and 3 frames a second, and 0 for no rate
        // at all. Each also has a section "tail" of frames 2 and 3, next to the "default" one.
        for (const char* fps : {"10", "3", "0"}) {
            tool("anim " + dir_ + "/frames " + dir_ + "/card/fps" + fps +
                 ".anim --format BGR888 --section tail:2-3 --fps " + fps);
        }
        // A file whose third frame record is damaged.
        std::filesystem::copy_file(dir_ + "/card/fps10.anim", dir_ + "/card/damaged.anim");
        // This has to come before the put below, so that the copy the player opens is the damaged
        // one.
        damage_third_frame(dir_ + "/card/damaged.anim");
        put(dir_ + "/card", "/ext/apps_assets/shared/animations");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        GuiTest::TearDown();
    }

    // The third frame's encodings byte set to an encoding that does not exist.
    static void damage_third_frame(const std::string& path) {
        // Opened for update without truncating, as only one byte is to change and the rest must
        // stay as the tool wrote it.
        FILE* f = fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> b(4096);
        // Shrinks the buffer to what was really read, so that the write below puts back the same
        // number of bytes. A file longer than 4096 bytes would keep its remainder untouched.
        b.resize(fread(b.data(), 1, b.size(), f));
        // The first frame record starts after 34 bytes plus a length held in bytes 18 and 19, low
        // byte first.
        size_t p = 34 + (b[18] | b[19] << 8);
        for (int i = 0; i < 2; i++) {
            // Steps over one record: 5 bytes, then a bit count rounded up to bytes, then a byte
            // count, both 16 bits with the low byte first. With counts of 100 and 20 the record
            // takes 5 + 13 + 20 = 38 bytes. Two rounds leave p at the third record.
            p += 5 + ((b[p + 1] | b[p + 2] << 8) + 7) / 8 + (b[p + 3] | b[p + 4] << 8);
        }
        b[p] = 0xFF;
        // C requires a repositioning call between reading and writing the same stream; this one
        // also returns to the start, so the data lands where it came from.
        fseek(f, 0, SEEK_SET);
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }

    std::string dir_;
};

// The parent for the players and cards made here: the root widget of the main layer on the front
// display.
Widget* front_root(Gui* gui) {
    return gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdMain), GuiDisplayIdFront);
}

// Checks the same six steps twice, once as the callback saw them in the canvas and once as pixels
// on the display. Six steps over four frames take in the wrap from frame 3 back to frame 0.
TEST_F(AnimPlayerTest, PlaysFrameByFrameAtTheFilesRateOnTheDisplay) {
    run_gui([](Gui* gui) {
        std::vector<Step> steps;
        AnimPlayer* p = nullptr;
        gui_test::build(gui, [&] {
            p = anim_player_alloc(front_root(gui));
            // Set before the source, so that the first frame is recorded too and index 0 of the
            // vector is frame 0.
            anim_player_set_frame_callback(p, record, &steps);
            ASSERT_TRUE(anim_player_set_source(p, "/ext/apps_assets/shared/animations/fps10.anim"));
        });
        lv_area_t at;
        // The test runs beside the GUI thread, so it takes the GUI lock before it reads LVGL
        // objects or the steps that the callback appends.
        gui_lock(gui);
        lv_obj_get_coords(canvas_of(p), &at);
        EXPECT_EQ(lv_obj_get_width(canvas_of(p)), W);
        EXPECT_EQ(lv_obj_get_height(canvas_of(p)), H);
        gui_unlock(gui);
        // Sampled between steps: the display shows the frame just drawn.
        std::vector<uint32_t> shown;
        for (int k = 0; k < 6; k++) {
            if (k > 0) {
                // 100 ms rounded up to the 8 ms tick is 13 x 8 = 104 ms, so each wait moves on by
                // one frame and the sample keeps its place between two steps.
                gui_test::settle(104);
            }
            gui_test::Frame f = gui_test::frame(GuiDisplayIdFront);
            shown.push_back(gui_test::pixel(f, at.x1, at.y1));
            EXPECT_EQ(gui_test::pixel(f, at.x1 + W - 1, at.y1 + H - 1), colour_at(k % 4, W - 1))
                << k;
        }
        gui_lock(gui);
        // Copied under the lock because the animation is still running, and a later step could
        // make the vector reallocate while it is being read.
        std::vector<Step> seen = steps;
        gui_unlock(gui);
        ASSERT_GE(seen.size(), 6u);
        for (size_t i = 0; i < 6; i++) {
            int frame = static_cast<int>(i % 4);
            EXPECT_EQ(seen[i].left, colour_at(frame, 0)) << i;
            EXPECT_EQ(seen[i].right, colour_at(frame, W - 1)) << i;
            EXPECT_EQ(shown[i], colour_at(frame, 0)) << i;
            EXPECT_EQ(seen[i].info.flags & AnimFileFrameFlagError, 0u) << i;
            if (i > 0) {
                // 100 ms as the file says, on the GUI's 8 ms tick.
                uint32_t dt = seen[i].tick - seen[i - 1].tick;
                EXPECT_GE(dt, 100u) << i;
                EXPECT_LT(dt, 108u) << i;
            }
        }
        // Step 3 draws the last of the four frames, and step 4 is frame 0 again, marked as a loop.
        EXPECT_TRUE(seen[3].info.flags & AnimFileFrameFlagLast);
        EXPECT_TRUE(seen[4].info.flags & AnimFileFrameFlagLooping);
    });
}

TEST_F(AnimPlayerTest, SourcesRatesAndTheErrorImage) {
    run_gui([](Gui* gui) {
        const struct {
            const char* file;
            // The shortest allowed gap between steps in ms: 1000 / 10 = 100, and 1000 / 3 = 333
            // with the fraction dropped.
            uint32_t period;
        } rates[] = {{"fps10.anim", 100}, {"fps3.anim", 333}, {"fps0.anim", 0}};
        for (const auto& r : rates) {
            std::vector<Step> steps;
            AnimPlayer* p = nullptr;
            gui_test::build(gui, [&] {
                p = anim_player_alloc(front_root(gui));
                anim_player_set_frame_callback(p, record, &steps);
                ASSERT_TRUE(anim_player_set_source(p, (std::string(kDir) + r.file).c_str()));
            });
            // Long enough for three steps at the slowest rate, which need two periods of 333 ms.
            gui_test::settle(1000);
            gui_lock(gui);
            ASSERT_GE(steps.size(), 3u) << r.file;
            for (size_t i = 1; i < steps.size(); i++) {
                uint32_t dt = steps[i].tick - steps[i - 1].tick;
                // Period 0: due at every pass of the timer handler.
                EXPECT_GE(dt, r.period) << r.file;
                // One tick of lateness is allowed: at 3 frames a second a gap may be 333 to 341
                // ms, and 336 is the first multiple of 8 in that range.
                EXPECT_LE(dt, r.period + 8) << r.file;
            }
            // Freed under the lock and before steps goes out of scope, since the callback holds a
            // pointer to that vector.
            widget_free(reinterpret_cast<Widget*>(p));
            gui_unlock(gui);
        }

        std::vector<Step> steps;
        gui_lock(gui);
        AnimPlayer* p = anim_player_alloc(front_root(gui));
        anim_player_set_frame_callback(p, record, &steps);
        // A failed open returns false but leaves a usable player: it shows the error image,
        // refuses to start, pause or change section, and accepts a good file afterwards.
        EXPECT_FALSE(anim_player_set_source(p, "/ext/missing.anim"));
        EXPECT_EQ(lv_image_get_src(canvas_of(p)), &I_load_error_9x9);
        EXPECT_FALSE(anim_player_start(p));
        EXPECT_FALSE(anim_player_pause(p));
        EXPECT_FALSE(anim_player_set_section(p, AnimFilePlayFlagNone, "default"));
        std::string path = std::string(kDir) + "fps10.anim";
        EXPECT_TRUE(anim_player_set_source(p, path.c_str()));
        // An unknown section name is refused. The default section goes on playing, which the
        // colour check further down relies on.
        EXPECT_FALSE(anim_player_set_section(p, AnimFilePlayFlagNone, "nothing"));
        gui_unlock(gui);
        gui_test::settle(250);
        // The same path again keeps the animation running where it was.
        gui_lock(gui);
        // The index that the first step after the repeated call will get. With 3 steps so far that
        // step must draw frame 3, yellow, while a reopened file would begin with red.
        size_t before = steps.size();
        EXPECT_TRUE(anim_player_set_source(p, path.c_str()));
        gui_unlock(gui);
        gui_test::settle(100);
        gui_lock(gui);
        ASSERT_GT(steps.size(), before);
        // Step n draws frame n % 4 unless the file was opened again.
        EXPECT_EQ(steps[before].left, colour_at(static_cast<int>(before % 4), 0));
        // Needed besides the colour: when the count is a multiple of 4, a restart would draw frame
        // 0 as well and the pixel could not tell the two apart.
        EXPECT_EQ(steps[before].info.flags & AnimFileFrameFlagSwitchToRequested, 0u);
        // No source: the player stops and keeps its picture.
        EXPECT_FALSE(anim_player_set_source(p, nullptr));
        size_t stopped = steps.size();
        gui_unlock(gui);
        gui_test::settle(300);
        EXPECT_EQ(steps.size(), stopped);
    });
}

TEST_F(AnimPlayerTest, EndedSectionAndFailedFramePause) {
    // The result is kept because the log is searched once the GUI run is over.
    harness::Result r = run_gui([](Gui* gui) {
        std::vector<Step> steps;
        AnimPlayer* p = nullptr;
        gui_test::build(gui, [&] {
            p = anim_player_alloc(front_root(gui));
            anim_player_set_frame_callback(p, record, &steps);
            ASSERT_TRUE(anim_player_set_source(p, (std::string(kDir) + "fps10.anim").c_str()));
            // Chosen in the same build as the source, before any frame is drawn, so the first
            // recorded step is already frame 2 and none of the default section appears.
            ASSERT_TRUE(anim_player_set_section(p, AnimFilePlayFlagNone, "tail"));
        });
        // Time for about ten steps at 100 ms; that only three were recorded shows that the player
        // paused itself.
        gui_test::settle(1000);
        gui_lock(gui);
        ASSERT_EQ(steps.size(), 3u);  // frames 2 and 3, then finished
        EXPECT_TRUE(steps[1].info.flags & AnimFileFrameFlagLast);
        EXPECT_TRUE(steps[2].info.flags & AnimFileFrameFlagFinished);
        EXPECT_EQ(canvas_pixel(p, 0, 0), colour_at(3, 0));  // the last frame stays
        // Started again, a finished section stays finished.
        EXPECT_TRUE(anim_player_start(p));
        gui_unlock(gui);
        gui_test::settle(300);
        gui_lock(gui);
        // Starting again gives one more callback, 3 + 1, and then the player pauses once more.
        EXPECT_EQ(steps.size(), 4u);

        steps.clear();
        ASSERT_TRUE(anim_player_set_source(p, (std::string(kDir) + "damaged.anim").c_str()));
        gui_unlock(gui);
        gui_test::settle(2000);
        gui_lock(gui);
        // Two good frames, the failing one once, then nothing more.
        ASSERT_EQ(steps.size(), 3u);
        // Compared for equality, so the failed step must carry the error flag and no other. The
        // canvas still holds frame 1, green.
        EXPECT_EQ(steps[2].info.flags, static_cast<uint32_t>(AnimFileFrameFlagError));
        EXPECT_EQ(canvas_pixel(p, 0, 0), colour_at(1, 0));
        gui_unlock(gui);
    });
    // Counts the message in the whole log. About twenty periods pass on the damaged file, so a
    // player that kept retrying would log it many times.
    size_t logged = 0;
    for (size_t at = 0;
         (at = r.log.find("Error! Enable ANIM_FILE_DETAILED_ERRORS", at)) != std::string::npos;
         at++) {
        logged++;
    }
    EXPECT_EQ(logged, 1u) << r.log;
}

// Two players of the same file are squeezed to 3 x 2, one without and one with the intermediate
// buffer, to compare the size of their output and what reaches the display.
TEST_F(AnimPlayerTest, SqueezedPlayerClipsOrCutsOut) {
    run_gui([](Gui* gui) {
        AnimPlayer* plain = nullptr;
        AnimPlayer* cut = nullptr;
        std::string path = std::string(kDir) + "fps10.anim";
        gui_test::build(gui, [&] {
            plain = anim_player_alloc(front_root(gui));
            ASSERT_TRUE(anim_player_set_source(plain, path.c_str()));
            lv_obj_set_size(reinterpret_cast<lv_obj_t*>(plain), 3, 2);
            cut = anim_player_alloc(front_root(gui));
            ASSERT_TRUE(anim_player_set_source_ex(cut, path.c_str(),
                                                  AnimPlayerOptionIntermediateInternalBuffer));
            lv_obj_set_size(reinterpret_cast<lv_obj_t*>(cut), 3, 2);
            // Moved clear of the first player, whose full picture would reach x = 7, so that the
            // black pixels checked around each one are not covered by the other.
            lv_obj_set_pos(reinterpret_cast<lv_obj_t*>(cut), 20, 8);
        });
        gui_test::settle(50);
        gui_lock(gui);
        lv_area_t at;
        lv_area_t cut_at;
        lv_obj_get_coords(reinterpret_cast<lv_obj_t*>(plain), &at);
        lv_obj_get_coords(reinterpret_cast<lv_obj_t*>(cut), &cut_at);
        // Without the internal frame the output keeps the animation's size...
        EXPECT_EQ(lv_canvas_get_draw_buf(canvas_of(plain))->header.w, static_cast<uint32_t>(W));
        EXPECT_EQ(lv_canvas_get_draw_buf(canvas_of(cut))->header.w, 3u);
        EXPECT_EQ(lv_canvas_get_draw_buf(canvas_of(cut))->header.h, 2u);
        gui_unlock(gui);
        // ...and the widget clips it to its own 3 x 2. The smaller output is
        // drawn from the next frame on.
        gui_test::settle(104);
        gui_test::Frame f = gui_test::frame(GuiDisplayIdFront);
        // Frame 1 is green all over, so green at (2, 1) next to black at x = 3 and at y = 2 marks
        // the edge of the 3 x 2 widget.
        EXPECT_EQ(gui_test::pixel(f, at.x1 + 2, at.y1 + 1), colour_at(1, 2));
        EXPECT_EQ(gui_test::pixel(f, at.x1 + 3, at.y1), 0u);
        EXPECT_EQ(gui_test::pixel(f, at.x1, at.y1 + 2), 0u);
        EXPECT_EQ(gui_test::pixel(f, cut_at.x1 + 2, cut_at.y1 + 1), colour_at(1, 2));
        EXPECT_EQ(gui_test::pixel(f, cut_at.x1 + 3, cut_at.y1), 0u);
    });
}

// Calls the card's frame callback by hand with made-up frame infos, so the offsets can be checked
// without waiting for a real wave to play.
TEST_F(AnimPlayerTest, TitleCardBobsWithTheWave) {
    run_gui([&](Gui* gui) {
        Storage* s = static_cast<Storage*>(quor_record_open(RECORD_STORAGE));
        // The wave file the card loads (any animation from the tool will do).
        bool exists = false;
        std::string bytes =
            card_test::read_file(s, "/ext/apps_assets/shared/animations/fps10.anim", &exists);
        ASSERT_TRUE(exists);
        // Must be written before the card is allocated, because the card's constructor opens this
        // path.
        ASSERT_TRUE(card_test::write_file(
            s, "/ext/apps_assets/shared/animations/wave_invitation_72x16.anim", bytes));
        quor_record_close(RECORD_STORAGE);
        gui_lock(gui);
        AnimTitleCard* card = anim_title_card_alloc(front_root(gui));
        auto* obj = reinterpret_cast<lv_obj_t*>(card);
        // The child indexes follow the order in which the constructor creates them: icon, label,
        // then background.
        lv_obj_t* icon = lv_obj_get_child(obj, 0);
        lv_obj_t* label = lv_obj_get_child(obj, 1);
        auto* background = reinterpret_cast<AnimPlayer*>(lv_obj_get_child(obj, 2));
        EXPECT_TRUE(lv_obj_has_flag(reinterpret_cast<lv_obj_t*>(background), LV_OBJ_FLAG_HIDDEN));
        EXPECT_EQ(lv_canvas_get_draw_buf(canvas_of(background))->header.w,
                  static_cast<uint32_t>(W));
        const struct {
            size_t index;
            int32_t offset;
        } cases[] = {{0, 0}, {2, 1}, {6, 2}, {7, 2}, {24, 1}, {29, 1}, {30, 0}, {1000, 0}};
        // The cases take in both ends of the 30-entry table: 29 is the last entry, while 30 and
        // 1000 lie beyond it and give 0. The lock is held throughout, so no GUI step comes in
        // between.
        for (const auto& c : cases) {
            AnimFileFrameInfo info = {AnimFileFrameFlagNone, c.index};
            anim_title_card_frame(background, &info, card);
            EXPECT_EQ(lv_obj_get_style_translate_y(label, 0), c.offset) << c.index;
            EXPECT_EQ(lv_obj_get_style_translate_y(icon, 0), c.offset) << c.index;
        }
        // Index 6 would give an offset of 2; the offset staying at the 0 of the last case shows
        // that a failed frame moves nothing.
        AnimFileFrameInfo error = {AnimFileFrameFlagError, 6};
        anim_title_card_frame(background, &error, card);
        EXPECT_EQ(lv_obj_get_style_translate_y(label, 0), 0);
        // The background starts hidden, so it is shown first; otherwise the check below would pass
        // without the callback doing anything.
        lv_obj_remove_flag(reinterpret_cast<lv_obj_t*>(background), LV_OBJ_FLAG_HIDDEN);
        AnimFileFrameInfo finished = {AnimFileFrameFlagFinished, 3};
        anim_title_card_frame(background, &finished, card);
        EXPECT_TRUE(lv_obj_has_flag(reinterpret_cast<lv_obj_t*>(background), LV_OBJ_FLAG_HIDDEN));
        gui_unlock(gui);
    });
}

}  // namespace
