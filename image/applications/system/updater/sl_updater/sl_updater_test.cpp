#include "applications/system/updater/sl_updater/sl_updater.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "devices/siwx917_model.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"
#include "mcu/mcu.h"
#include "sim/board.h"

namespace {

using storage_test::mkcard;

struct Progress {
    SlUpdaterProgressPhase phase;
    uint8_t percent;
    uint64_t at_ms;
};

void on_progress(SlUpdaterProgressPhase phase, uint8_t percent, void* context) {
    static_cast<std::vector<Progress>*>(context)->push_back({phase, percent, harness::now_ms()});
}

struct Attempt {
    bool stack = true;
    uint8_t throttle = 0;
    uint8_t install_timeout = 30;
    const char* path = "/ext/fw.rps";
};

struct Outcome {
    std::vector<SlUpdaterStatus> status;
    std::vector<uint64_t> duration_ms;
    std::vector<std::string> attempt_log;
    std::vector<bool> intact;  // the model holds the whole image afterwards
    std::vector<Progress> progress;
    std::string log;
};

class SlUpdaterTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        card_ = storage_test::temp_file("sl_updater.img");
        std::string host = storage_test::temp_file("fw.rps");
        image_.resize(12000);
        uint32_t x = 7;
        for (size_t i = 0; i < image_.size(); i++) {
            x = x * 1664525u + 1013904223u;
            // Runs of zeros and 0xFF among random bytes: prefixing of both kinds.
            image_[i] = (i % 1000) < 100 ? 0 : (i % 1000) < 150 ? 0xFF : uint8_t(x >> 24);
        }
        std::ofstream(host, std::ios::binary)
            .write(reinterpret_cast<const char*>(image_.data()), image_.size());
        std::remove(card_.c_str());
        mkcard("create " + card_ + " 1G");
        mkcard("put " + card_ + " " + host + " /ext/fw.rps");
        std::remove(host.c_str());
    }
    static void TearDownTestSuite() { std::remove(card_.c_str()); }

    Outcome run(const board::Si917Config& config, const std::vector<Attempt>& attempts) {
        return run(std::vector<board::Si917Config>(1, config), attempts);
    }

    // With several configurations, the model takes the next one before each
    // attempt (the storage service runs once per process).
    Outcome run(const std::vector<board::Si917Config>& configs,
                const std::vector<Attempt>& attempts) {
        sim::coprocessor().configure(configs[0]);
        harness::Options options;
        options.card_image = card_;
        options.services = harness::services({"StorageSrv", "PowerSrv"});
        Outcome out;
        harness::Result r = harness::run(
            [&] {
                SlUpdater* updater = sl_updater_alloc();
                sl_updater_set_progress_callback(updater, on_progress, &out.progress);
                for (size_t i = 0; i < attempts.size(); i++) {
                    const Attempt& a = attempts[i];
                    if (configs.size() > 1) {
                        sim::coprocessor().configure(configs[i]);
                    }
                    size_t log_start = mcu::usart6_captured().size();
                    uint64_t start = harness::now_ms();
                    out.status.push_back(
                        sl_updater_run(updater, a.path, a.stack, a.install_timeout, a.throttle));
                    out.duration_ms.push_back(harness::now_ms() - start);
                    out.attempt_log.push_back(mcu::usart6_captured().substr(log_start));
                    out.intact.push_back(received_intact(a.stack ? "NWP0" : "M41"));
                }
                sl_updater_free(updater);
            },
            options);
        out.log = r.log;
        return out;
    }

    const board::Si917Model& model() { return sim::coprocessor(); }

    bool received_intact(const char* key) {
        auto it = model().images().find(key);
        return it != model().images().end() && it->second.complete && it->second.data == image_;
    }

    static std::string card_;
    static std::vector<uint8_t> image_;
};

std::string SlUpdaterTest::card_;
std::vector<uint8_t> SlUpdaterTest::image_;

bool has(const std::string& log, const char* text) {
    return log.find(text) != std::string::npos;
}

TEST_F(SlUpdaterTest, RadioStackArrivesAndInstalls) {
    Outcome out = run(board::Si917Config{}, {{}});
    ASSERT_EQ(out.status, std::vector<SlUpdaterStatus>{SlUpdaterStatusOk}) << out.log;
    EXPECT_TRUE(received_intact("NWP0"));
    EXPECT_TRUE(model().images().at("NWP0").installed);
    EXPECT_EQ(model().speed_changes(), std::vector<uint32_t>{921600});
    EXPECT_EQ(model().transfer_bauds(), std::vector<uint32_t>{921600});
    // One reset into the bootloader, one normal reset at the end.
    EXPECT_EQ(model().resets_to_bootloader(), 1u);
    EXPECT_EQ(model().resets_to_application(), 1u);
    EXPECT_TRUE(has(out.log, "Baud rate auto set 9")) << out.log;
    EXPECT_TRUE(has(out.log, "Install success"));
    // Upload progress climbs and ends below 100; the install wait follows.
    uint8_t last = 0;
    bool awaiting = false;
    for (const Progress& p : out.progress) {
        if (p.phase == SlUpdaterProgressPhaseUploading) {
            EXPECT_FALSE(awaiting);
            EXPECT_GE(p.percent, last);
            last = p.percent;
        } else {
            awaiting = true;
        }
    }
    EXPECT_GE(last, 95);
    EXPECT_LT(last, 100);
    EXPECT_TRUE(awaiting);
}

TEST_F(SlUpdaterTest, ThreeAttemptsRunAtEachThrottlesSpeed) {
    board::Si917Config config;
    config.faults.install_fails = true;
    Outcome out = run(config, {{false, 0}, {false, 1}, {false, 2}});
    EXPECT_EQ(out.status, std::vector<SlUpdaterStatus>(3, SlUpdaterStatusFailure));
    EXPECT_EQ(model().transfer_bauds(), (std::vector<uint32_t>{921600, 460800, 230400}));
    EXPECT_EQ(model().images().at("M41").data, image_);
    EXPECT_TRUE(has(out.log, "UART Baud Rate speed request sent: 2"));
    EXPECT_TRUE(has(out.log, "Install failed"));
}

TEST_F(SlUpdaterTest, SilenceAfterTheResetEndsTheAttempt) {
    board::Si917Config config;
    config.faults.silent = true;
    Outcome out = run(config, {{}});
    EXPECT_EQ(out.status[0], SlUpdaterStatusFailure);
    EXPECT_TRUE(has(out.log, "Watchdog expired"));
    // Reset into the bootloader (170 ms), 3 s of silence, the normal reset.
    EXPECT_GE(out.duration_ms[0], 3170u);
    EXPECT_LE(out.duration_ms[0], 3300u);
    EXPECT_EQ(model().resets_to_application(), 1u);
}

TEST_F(SlUpdaterTest, InstallWaitSwitchesToTheInstallTimeoutAndReportsProgress) {
    board::Si917Config config;
    config.install_ms = 10'000;
    Outcome out = run(config, {{true, 0, 15}});
    EXPECT_EQ(out.status[0], SlUpdaterStatusOk) << out.log;
    EXPECT_TRUE(has(out.log, "Setting install timeout to 15 seconds"));
    std::vector<int> install;
    for (const Progress& p : out.progress) {
        if (p.phase == SlUpdaterProgressPhaseAwaitingInstall) {
            install.push_back(p.percent);
        }
    }
    ASSERT_GE(install.size(), 10u);
    EXPECT_EQ(install.front(), 0);
    for (size_t i = 1; i < install.size(); i++) {
        EXPECT_GE(install[i], install[i - 1]);
    }
    // 7 s of the 15 s install time-out had passed at the verdict.
    EXPECT_NEAR(install.back(), 46, 2);
}

TEST_F(SlUpdaterTest, AnInstallThatNeverReportsTimesOutAfterTheInstallTimeout) {
    board::Si917Config config;
    config.faults.install_silent = true;
    Outcome out = run(config, {{false, 0, 15}});
    EXPECT_EQ(out.status[0], SlUpdaterStatusFailure);
    EXPECT_TRUE(has(out.log, "Watchdog expired"));
    int top = -1;
    for (const Progress& p : out.progress) {
        if (p.phase == SlUpdaterProgressPhaseAwaitingInstall) {
            top = std::max<int>(top, p.percent);
        }
    }
    EXPECT_GE(top, 99);
    EXPECT_GE(out.duration_ms[0], 18'000u);
}

TEST_F(SlUpdaterTest, CorruptByteInADataPacketIsNakedAndResent) {
    board::Si917Config config;
    // Past the Send-Init (19 bytes) and the file header (16): inside the first data packet.
    config.faults.corrupt_rx_byte = 200;
    Outcome out = run(config, {{}});
    EXPECT_EQ(out.status[0], SlUpdaterStatusOk) << out.log;
    EXPECT_EQ(model().stats().naks_sent, 1u);
    EXPECT_TRUE(has(out.log, "NAK received, retransmitting last packet"));
    EXPECT_TRUE(received_intact("NWP0"));
}

TEST_F(SlUpdaterTest, MissingFileFailsWithoutLineTraffic) {
    Outcome out = run(board::Si917Config{}, {{true, 0, 30, "/ext/none.rps"}});
    EXPECT_EQ(out.status[0], SlUpdaterStatusFileNotFound);
    EXPECT_TRUE(has(out.log, "Failed to open firmware file"));
    EXPECT_EQ(model().resets_to_bootloader(), 0u);
    EXPECT_EQ(model().stats().packets, 0u);
}

TEST_F(SlUpdaterTest, LineFaults) {
    struct Case {
        const char* name;
        void (*set)(board::Si917Faults&);
        SlUpdaterStatus status;
        const char* log;
    };
    const Case cases[] = {
        {"garbage between lines", [](board::Si917Faults& f) { f.garbage = true; },
         SlUpdaterStatusOk, "Install success"},
        {"dropped byte", [](board::Si917Faults& f) { f.drop_rx_byte = 300; }, SlUpdaterStatusOk,
         "NAK received"},
        {"NAK storm", [](board::Si917Faults& f) { f.nak_storm = 5; }, SlUpdaterStatusOk,
         "NAK received"},
        {"endless NAKs", [](board::Si917Faults& f) { f.nak_storm = 1000; }, SlUpdaterStatusFailure,
         "Too many retries"},
        {"wrong sequence", [](board::Si917Faults& f) { f.wrong_sequence = true; },
         SlUpdaterStatusFailure, "Broken sequencing"},
        {"speed change does not take", [](board::Si917Faults& f) { f.speed_change_ignored = true; },
         SlUpdaterStatusFailure, "Watchdog expired"},
    };
    std::vector<board::Si917Config> configs;
    std::vector<Attempt> attempts;
    for (const Case& c : cases) {
        board::Si917Config config;
        c.set(config.faults);
        configs.push_back(config);
        attempts.push_back({});
    }
    Outcome out = run(configs, attempts);
    ASSERT_EQ(out.status.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        EXPECT_EQ(out.status[i], c.status) << c.name << "\n" << out.attempt_log[i];
        EXPECT_TRUE(has(out.attempt_log[i], c.log)) << c.name << "\n" << out.attempt_log[i];
        EXPECT_EQ(out.intact[i], c.status == SlUpdaterStatusOk) << c.name;
    }
}

}  // namespace
