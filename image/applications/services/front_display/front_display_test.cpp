// The front display on the virtual board, down to the wire: frames through
// the LED driver chain back into pictures, the chain's start-up, the matrix
// power line with the battery wait, brightness and blanking fades.
#include "applications/services/front_display/front_display.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "applications/services/front_display/front_display_encode.h"
#include "core/kernel.h"
#include "core/record.h"
#include "devices/led_chain_model.h"
#include "harness/front_display_test_support.h"
#include "harness/harness.h"
#include "mcu/gpio_model.h"
#include "mcu/mcu.h"
#include "mcu/spi_model.h"
#include "mcu/tim_model.h"
#include "sim/board.h"

namespace {

using board::LedChainModel;
using front_display_test::Frame;
using front_display_test::pattern;

board::LedChainModel& chain() {
    return sim::led_chain();
}

harness::Options options() {
    harness::Options o;
    o.services = harness::services({"StorageSrv", "PowerSrv", "FrontDisplaySrv"});
    return o;
}

FrontDisplaySrv* open_display() {
    return static_cast<FrontDisplaySrv*>(quor_record_open(RECORD_FRONT_DISPLAY));
}

// Until the scan lights columns (start-up is over), at most `ms`.
bool wait_lit(uint32_t ms = 1000) {
    for (uint32_t i = 0; i < ms; ++i) {
        if (chain().selector_bytes_lit() > 0) {
            return true;
        }
        quor_delay_ms(1);
    }
    return false;
}

// Draws and waits until the chain has loaded the frame.
void show(FrontDisplaySrv* d, const Frame& f) {
    uint64_t before = chain().frames_loaded();
    front_display_draw(d, f.data());
    for (int i = 0; i < 50 && chain().frames_loaded() == before; ++i) {
        quor_delay_ms(1);
    }
    quor_delay_ms(2);  // a few scan cycles
}

std::array<uint16_t, 256> gamma_at(uint8_t brightness) {
    std::array<uint16_t, 256> g{};
    front_display_gamma_lut_generate(g.data(), brightness);
    return g;
}

// Every pixel of the matrix against what the frame and the gamma imply.
::testing::AssertionResult shows(const Frame& f, uint8_t brightness = 100) {
    const auto g = gamma_at(brightness);
    const auto pic = chain().picture();
    for (unsigned y = 0; y < 16; ++y) {
        for (unsigned x = 0; x < 72; ++x) {
            const uint8_t* src = &f[(y * 72 + x) * 3];   // blue, green, red
            const uint8_t* px = &pic[(y * 72 + x) * 3];  // red, green, blue
            const LedChainModel::Colour colours[3] = {LedChainModel::Blue, LedChainModel::Green,
                                                      LedChainModel::Red};
            for (unsigned c = 0; c < 3; ++c) {
                uint16_t grey = chain().pixel_grey(x, y, colours[c]);
                uint8_t seen = px[2 - c];
                uint8_t want = LedChainModel::inverse_gamma(g[src[c]]);
                if (grey != g[src[c]] || seen != want) {
                    return ::testing::AssertionFailure()
                           << "pixel " << x << "," << y << " byte " << c << ": grey " << grey
                           << " want " << g[src[c]] << ", shown " << int(seen) << " want "
                           << int(want);
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(FrontDisplayRoundTrip, FramesComeOutAsTheGammaImplies) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            ASSERT_TRUE(wait_lit());
            for (int kind = 0; kind < 5; ++kind) {
                SCOPED_TRACE(kind);
                Frame f = pattern(kind);
                show(d, f);
                EXPECT_TRUE(shows(f));
            }
            // Values the gamma keeps apart come back exactly.
            Frame f = pattern(0);
            show(d, f);
            auto pic = chain().picture();
            EXPECT_EQ(pic[(5 * 72 + 71) * 3 + 2], 255);   // blue at the right end
            EXPECT_EQ(pic[(15 * 72 + 30) * 3 + 1], 255);  // green on the last row
        },
        options());
}

// The picture is the chain's last whole frame: one taken while the next
// frame's lines are still being latched in shows the frame before.
TEST(FrontDisplayRoundTrip, APictureTakenDuringATransferShowsThePreviousFrame) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            ASSERT_TRUE(wait_lit());
            const Frame a = pattern(0), b = pattern(2);
            show(d, a);
            const auto pic_a = chain().picture();
            show(d, b);
            const auto pic_b = chain().picture();
            ASSERT_NE(pic_a, pic_b);
            struct Watch {
                unsigned mid_transfer = 0, torn = 0;
                bool on = true;
            } watch;
            const uint64_t lines_per_frame = chain().data_latches() / chain().frames_loaded();
            std::function<void()> look = [&] {
                const auto pic = chain().picture();
                if (chain().data_latches() % lines_per_frame != 0) {
                    watch.mid_transfer++;
                    watch.torn += pic != pic_a && pic != pic_b;
                }
                if (watch.on) {
                    mcu::schedule_background_at(mcu::now_ns() + 10'000, look);
                }
            };
            mcu::schedule_background_at(mcu::now_ns() + 10'000, look);
            for (int i = 0; i < 10; ++i) {
                show(d, i % 2 ? b : a);
            }
            watch.on = false;
            EXPECT_GT(watch.mid_transfer, 10u);
            EXPECT_EQ(watch.torn, 0u);
            EXPECT_EQ(chain().picture(), pic_b);
        },
        options());
}

TEST(FrontDisplayRoundTrip, NewestFrameWinsDuringATransfer) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            ASSERT_TRUE(wait_lit());
            Frame a = pattern(0), b = pattern(2), c = pattern(3);
            uint64_t before = chain().frames_loaded();
            front_display_draw(d, a.data());
            front_display_draw(d, b.data());  // both land while a is on the wire
            front_display_draw(d, c.data());
            quor_delay_ms(20);
            EXPECT_EQ(chain().frames_loaded() - before, 2u);
            EXPECT_TRUE(shows(c));
        },
        options());
}

TEST(FrontDisplayStartup, RegistersVsyncAndDarkScanUntilTheEleventhFrame) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            // Sample the chain every millisecond through the start-up.
            bool lit_early = false;
            for (int i = 0; i < 400 && chain().selector_bytes_lit() == 0; ++i) {
                quor_delay_ms(1);
            }
            lit_early = chain().frames_loaded() < 12;  // the first black frame and eleven more
            EXPECT_FALSE(lit_early) << chain().frames_loaded();
            const auto& cmds = chain().commands();
            const unsigned order[] = {14, 4, 14, 6, 14, 8, 14, 10, 14, 12};
            ASSERT_GE(cmds.size(), 10u);
            for (unsigned i = 0; i < 10; ++i) {
                EXPECT_EQ(cmds[i].le_clocks, order[i]) << i;
            }
            const uint16_t cfg2[3] = {0x5FFF, 0x73FF, 0x7FFF};  // blue, green, red chips
            for (unsigned chip = 0; chip < 9; ++chip) {
                EXPECT_EQ(chain().cfg(chip, 1), 0x1730);
                EXPECT_EQ(chain().cfg(chip, 2), cfg2[chip % 3]);
                EXPECT_EQ(chain().cfg(chip, 3), 0x41F7);
                EXPECT_EQ(chain().cfg(chip, 4), 0x4001);
                EXPECT_TRUE(chain().operating(chip));
            }
            EXPECT_EQ(chain().vsyncs(), 10u);
            EXPECT_EQ(chain().bad_commands(), 0u);
            show(d, pattern(0));
            show(d, pattern(3));
            EXPECT_EQ(chain().vsyncs(), 10u);  // none after start-up
            EXPECT_TRUE(shows(pattern(3)));
        },
        options());
}

// Levels of the power line over virtual time.
struct LineLog {
    std::vector<std::pair<uint64_t, bool>> edges;
    void watch() {
        mcu::gpio_model().on_output([this](unsigned port, unsigned pin, bool) {
            if (port == 1 && pin == 12) {
                bool level = mcu::gpio_model().level(1, 12);
                if (edges.empty() || edges.back().second != level) {
                    edges.push_back({mcu::now_ns(), level});
                }
            }
        });
    }
};

TEST(FrontDisplayPower, WaitsForTheBatteryThenPulsesTheLineAndShowsTheNewestFrame) {
    harness::Options o = options();
    o.battery_mv = 0;
    static LineLog log;
    log.watch();
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            EXPECT_TRUE(mcu::gpio_model().level(1, 12));  // released, matrix powered
            Frame f = pattern(2);
            front_display_draw(d, pattern(0).data());
            front_display_draw(d, f.data());  // returns although nothing is sent
            quor_delay_ms(500);
            EXPECT_FALSE(mcu::tim5_model().running());
            EXPECT_EQ(chain().data_latches(), 0u);
            size_t edges_before = log.edges.size();
            harness::at(1, [] { sim::battery().insert(3900); });
            ASSERT_TRUE(wait_lit(3000));
            quor_delay_ms(10);
            EXPECT_TRUE(shows(f));
            // The reset pulse: 50 ms low, then high for 50 ms before the chain is written.
            ASSERT_GE(log.edges.size(), edges_before + 2);
            auto low = log.edges[edges_before], high = log.edges[edges_before + 1];
            EXPECT_FALSE(low.second);
            EXPECT_TRUE(high.second);
            EXPECT_GE(high.first - low.first, 50'000'000u);
            EXPECT_LT(high.first - low.first, 52'000'000u);
            ASSERT_FALSE(chain().commands().empty());
            EXPECT_GE(chain().commands().front().at_ns, high.first + 50'000'000);
        },
        o);
}

TEST(FrontDisplayPower, LinePulledLowStopsAndReleaseRestartsManyTimes) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            ASSERT_TRUE(wait_lit());
            Frame f = pattern(1);
            show(d, f);
            // More cycles than the DMA has channels: each start must free its own.
            for (int cycle = 0; cycle < 14; ++cycle) {
                SCOPED_TRACE(cycle);
                harness::at(1, [] { sim::led_chain().pull_power_low(true); });
                quor_delay_ms(20);
                EXPECT_FALSE(mcu::tim5_model().running());
                EXPECT_FALSE(chain().powered());
                uint64_t lit = chain().selector_bytes_lit();
                harness::at(1, [] { sim::led_chain().pull_power_low(false); });
                quor_delay_ms(300);
                EXPECT_GT(chain().selector_bytes_lit(), lit);
                EXPECT_TRUE(shows(f));
            }
        },
        options());
}

TEST(FrontDisplayPower, BouncingLineCoalescesInsteadOfCrashing) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            ASSERT_TRUE(wait_lit());
            Frame f = pattern(3);
            show(d, f);
            // An edge every 0.5 ms for 300 ms: while the service restarts the
            // matrix (5 ms waits) the interrupt finds the queue full.
            static int edges = 0;
            static std::function<void()> toggle = [] {
                sim::led_chain().pull_power_low(++edges % 2 == 1);
                if (edges < 600) {
                    mcu::schedule_in(500'000, toggle);
                }
            };
            harness::at(1, toggle);
            quor_delay_ms(4000);
            EXPECT_EQ(edges, 600);
            EXPECT_TRUE(mcu::tim5_model().running());
            EXPECT_TRUE(shows(f));
        },
        options());
}

TEST(FrontDisplayPower, SleepSendsBlackThenCutsThePowerAndWakes) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            ASSERT_TRUE(wait_lit());
            show(d, pattern(3));
            uint64_t latches = chain().data_latches();
            front_display_set_sleep(d, true);
            quor_delay_ms(20);
            // The black frame went out before the line was driven low (its
            // last latch may meet the power cut; the chips lose it anyway).
            EXPECT_GE(chain().data_latches(), latches + 383);
            EXPECT_FALSE(mcu::gpio_model().level(1, 12));
            EXPECT_FALSE(chain().powered());
            EXPECT_FALSE(mcu::tim5_model().running());
            front_display_set_sleep(d, false);
            quor_delay_ms(300);
            EXPECT_TRUE(chain().powered());
            EXPECT_TRUE(mcu::tim5_model().running());
            EXPECT_TRUE(shows(pattern(4)));  // woken with the black frame
            show(d, pattern(1));
            EXPECT_TRUE(shows(pattern(1)));
        },
        options());
}

TEST(FrontDisplayPower, TransfersThatNeverCompleteLeaveTheMatrixOffAndDrawsReturn) {
    // The selector's SPI clock stops: the scan never completes a pass, so no
    // frame ever starts.
    mcu::spi2_model().set_stalled(true);
    harness::Result r = harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            for (int kind = 0; kind < 3; ++kind) {
                front_display_draw(d, pattern(kind).data());
            }
            EXPECT_FALSE(mcu::tim5_model().running());
            EXPECT_EQ(chain().selector_bytes_lit(), 0u);
            // Once the scan works again, a power-line cycle brings the matrix up.
            mcu::spi2_model().set_stalled(false);
            harness::at(1, [] { sim::led_chain().pull_power_low(true); });
            quor_delay_ms(20);
            harness::at(1, [] { sim::led_chain().pull_power_low(false); });
            ASSERT_TRUE(wait_lit(1000));
            show(d, pattern(2));
            EXPECT_TRUE(shows(pattern(2)));
        },
        options());
    EXPECT_NE(r.log.find("Start-up transfers do not complete"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("LED pipeline did not start; matrix left off"), std::string::npos);
}

// The grey value of a full-white pixel on the wire, over a fade.
std::vector<uint16_t> sample_white(int periods) {
    std::vector<uint16_t> v;
    for (int i = 0; i < periods; ++i) {
        quor_delay_ms(16);
        v.push_back(chain().pixel_grey(10, 3, LedChainModel::Red));
    }
    return v;
}

TEST(FrontDisplayBrightness, BlankingFadesOutAndBackAndDropsFrames) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            ASSERT_TRUE(wait_lit());
            Frame white = pattern(3);
            show(d, white);
            uint64_t t0 = harness::now_ms();
            front_display_set_blanked(d, true);
            std::vector<uint16_t> out = sample_white(16);
            EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend()));
            EXPECT_EQ(out.back(), 0);
            EXPECT_GT(out[3], 0);  // it fades, it does not cut
            (void)t0;
            // A frame drawn while blanked is dropped, and draw still returns.
            front_display_draw(d, pattern(2).data());
            front_display_set_blanked(d, false);
            std::vector<uint16_t> in = sample_white(16);
            EXPECT_TRUE(std::is_sorted(in.begin(), in.end()));
            EXPECT_EQ(in.back(), 65535);
            EXPECT_TRUE(shows(white));
        },
        options());
}

TEST(FrontDisplayBrightness, ReversingAFadeTurnsItWithoutRestart) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            ASSERT_TRUE(wait_lit());
            show(d, pattern(3));
            front_display_set_blanked(d, true);
            std::vector<uint16_t> out = sample_white(4);
            front_display_set_blanked(d, false);
            std::vector<uint16_t> back = sample_white(6);
            ASSERT_GT(out.back(), 0);
            // It turns from where it was, neither from black nor from full.
            EXPECT_GE(back.front(), out.back());
            EXPECT_LT(back.front(), 65535);
            EXPECT_TRUE(std::is_sorted(back.begin(), back.end()));
            EXPECT_EQ(back.back(), 65535);
        },
        options());
}

TEST(FrontDisplayBrightness, SetBrightnessAndAboveHundredActsAsHundred) {
    harness::run(
        [] {
            FrontDisplaySrv* d = open_display();
            ASSERT_TRUE(wait_lit());
            Frame f = pattern(0);
            struct Row {
                uint8_t set, acts_as;
            };
            for (Row r : {Row{50, 50}, Row{150, 100}, Row{0, 0}, Row{255, 100}}) {
                SCOPED_TRACE(int(r.set));
                front_display_set_brightness(d, r.set);
                show(d, f);
                EXPECT_TRUE(shows(f, r.acts_as));
            }
            // A fade to a clamped brightness ends.
            front_display_set_brightness(d, 200);
            front_display_set_blanked(d, true);
            front_display_set_blanked(d, false);
            quor_delay_ms(600);
            EXPECT_TRUE(shows(f, 100));
        },
        options());
}

}  // namespace
