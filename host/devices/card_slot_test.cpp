// The card slot's image files and the loud errors of the SDMMC1 model.
#include "devices/card_slot.h"
#include "sim/board.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness/harness.h"
#include "mcu/rcc_model.h"
#include "mcu/sdmmc_model.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/stm32u5/reg.h"

namespace {

// The process id in the name keeps test processes that run side by side from sharing one image
// file.
std::string temp_path(const std::string& name) {
    return testing::TempDir() + "/card_slot_" + name + "_" + std::to_string(getpid()) + ".img";
}

// Makes a file of the given length without writing data, so it reads as zeros. A failed ASSERT
// here leaves only this helper; the calling test carries on and then fails on its own checks.
void write_file(const std::string& path, size_t bytes) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t(bytes)), 0);
    close(fd);
}

// One unusable image and the text its error must contain.
struct BadImage {
    const char* name;
    size_t bytes;  // SIZE_MAX: no file at all
    board::CardKind kind;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// a dump of the struct's bytes.
void PrintTo(const BadImage& c, std::ostream* os) {
    *os << c.name;
}

class CardSlotRejects : public testing::TestWithParam<BadImage> {};

TEST_P(CardSlotRejects, AnImageItCannotUseWithAReason) {
    const BadImage& c = GetParam();
    std::string path = temp_path(c.name);
    // A file left behind by an earlier process with the same id would spoil the case that needs no
    // file at all.
    unlink(path.c_str());
    if (c.bytes != SIZE_MAX) {
        write_file(path, c.bytes);
    }
    board::CardConfig config;
    config.kind = c.kind;
    std::string error;
    EXPECT_EQ(sim::card_slot().attach(path, config, &error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The message must name the path as well as the reason, so a user can tell which image was
    // refused.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    unlink(path.c_str());
}

// The sizes single out one reason each. 512 * 64 + 100 is 32868 bytes, which leaves 100 over a
// whole block; 512 * 1000 is a whole number of blocks but only 1000 of them, under the 1024 an SD
// card needs.
INSTANTIATE_TEST_SUITE_P(
    Images, CardSlotRejects,
    testing::Values(BadImage{"Missing", SIZE_MAX, board::CardKind::Emmc, "No such file"},
                    BadImage{"Empty", 0, board::CardKind::Emmc, "not a non-zero multiple"},
                    BadImage{"PartialBlock", 512 * 64 + 100, board::CardKind::Sd,
                             "not a non-zero multiple"},
                    // High-capacity SD cards count in 512 KiB units.
                    BadImage{"SdBelowOneUnit", 512 * 1000, board::CardKind::Sd, "too small"}),
    [](const testing::TestParamInfo<BadImage>& i) { return std::string(i.param.name); });

TEST(CardImage, BlocksLandWhereTheyLieAndZeroBlocksKeepHolesUnallocated) {
    std::string path = temp_path("sparse");
    std::string error;
    ASSERT_TRUE(board::CardImage::create(path, 1u << 20, &error)) << error;  // 512 MiB
    std::unique_ptr<board::CardImage> image = board::CardImage::open(path, &error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->blocks(), 1u << 20);

    std::vector<uint8_t> zero(512, 0), data(512);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 3 + 1);
    // The last of these writes goes to block 4095 * 200 = 819000, inside the image. They lie 100
    // KiB apart, so if zero blocks were stored they would take at least 4096 * 512 bytes = 2 MiB,
    // twice what the allocation check below allows.
    for (uint64_t b = 0; b < 4096; ++b) {
        ASSERT_TRUE(image->write(b * 200, zero.data()));
    }
    // Block 12345 is not a multiple of 200, so it has not been written before.
    ASSERT_TRUE(image->write(12345, data.data()));
    EXPECT_FALSE(image->write(1u << 20, data.data()));  // one past the end
    std::vector<uint8_t> back(512);
    EXPECT_FALSE(image->read(1u << 20, back.data()));
    ASSERT_TRUE(image->read(12345, back.data()));
    EXPECT_EQ(back, data);
    ASSERT_TRUE(image->write(12345, zero.data()));  // a written block can be zeroed
    ASSERT_TRUE(image->read(12345, back.data()));
    EXPECT_EQ(back, zero);

    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, off_t(512) << 20);
    // st_blocks counts 512-byte units of real allocation, unlike st_size. The limit here is 1 MiB,
    // though the same expression means a block count further up.
    EXPECT_LT(uint64_t(st.st_blocks) * 512, 1u << 20);
    unlink(path.c_str());
}

// ---- The SDMMC1 model's loud errors -------------------------------------------

struct LoudAccess {
    const char* name;
    bool clock_on;
    uint32_t offset;
    const char* report;
};

void PrintTo(const LoudAccess& c, std::ostream* os) {
    *os << c.name;
}

class SdmmcModelLoudError : public testing::TestWithParam<LoudAccess> {};

TEST_P(SdmmcModelLoudError, EndsTheRunNamingTheAddress) {
    const LoudAccess& c = GetParam();
    harness::Options options;
    options.expect_stop = true;
    bool returned = false;
    harness::Result result = harness::run(
        [&] {
            if (c.clock_on) {
                quor_hal_bus_enable(QuorHalBusSDMMC1);
            } else {
                // An earlier run in this process may have left it on.
                quor_reg_clear(mcu::RccModel::kBase + mcu::RccModel::AHB2ENR1,
                               mcu::RccModel::kAhb2Enr1Sdmmc1);
            }
            (void)quor_reg_read32(mcu::SdmmcModel::kBase + c.offset);
            // Reached only if the register read comes back; the model must end the run inside the
            // read, so the flag has to stay false.
            returned = true;
        },
        options);
    EXPECT_FALSE(returned);
    EXPECT_EQ(result.stop, rtos_host::Stop::Error);
    EXPECT_NE(result.report.find(c.report), std::string::npos) << result.report;
}

// The first case has the clock on, so the register offset alone is at fault, and its report shows
// base plus offset. The second reads offset 0 with the clock off.
INSTANTIATE_TEST_SUITE_P(
    Accesses, SdmmcModelLoudError,
    testing::Values(LoudAccess{"UnimplementedRegister", true, 0x40, "0x420c8040"},
                    LoudAccess{"BusClockOff", false, 0x00, "bus clock off"}),
    [](const testing::TestParamInfo<LoudAccess>& i) { return std::string(i.param.name); });

}  // namespace
