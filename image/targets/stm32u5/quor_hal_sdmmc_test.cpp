// The SD/MMC host against the card models behind the SDMMC1 model: bring-up
// of eMMC and SD cards, block transfers into a sparse card image, bus timing
// and the card's failure modes.
#include "targets/hal/quor_hal_sdmmc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/kernel.h"
#include "core/thread.h"
#include "devices/card_slot.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "mcu/sdmmc_model.h"
#include "sim/board.h"

namespace {

// Exercises the SD/MMC host from its public calls down to a simulated card whose storage is an
// image file. Each test creates an image, runs its body inside harness::run, where it starts the
// host, attaches a card model and brings it up, and afterwards checks the file or the captured
// log. The parameter tables vary the card, the completion mode or the fault while the body stays
// the same. Bring-up has to follow the attachment of the card, and transfers are expected to fail
// until it has succeeded.
constexpr uint32_t kBlock = 512;
constexpr size_t kTimeoutMs = 10000;

// The process id keeps test processes that run side by side from sharing an image. Within one
// process the name is the only distinction, and parameterised tests reuse it, so each test unlinks
// its image at the end.
std::string image_path(const std::string& name) {
    return testing::TempDir() + "/sdmmc_" + name + "_" + std::to_string(getpid()) + ".img";
}

std::string make_image(const std::string& name, uint64_t blocks) {
    std::string path = image_path(name);
    std::string error;
    // EXPECT rather than ASSERT, because a fatal googletest assertion can only be used in a
    // function that returns void. The same holds for the other helpers here that return a value.
    EXPECT_TRUE(board::CardImage::create(path, blocks, &error)) << error;
    return path;
}

// The harness has run the hardware start-up (quor_hal_init: clocks, pins,
// the host in its polled mode); the tests choose the completion mode.
void start_host(bool have_rtos) {
    quor_hal_sdmmc_init(have_rtos);
}

// The card keeps living in the slot and no test deletes the pointer. It may be null after a failed
// attach, so callers that use it check it first.
board::CardModel* insert(const std::string& path, const board::CardConfig& config) {
    mcu::processor::HostScope host;
    std::string error;
    board::CardModel* card = sim::card_slot().attach(path, config, &error);
    EXPECT_NE(card, nullptr) << error;
    return card;
}

board::CardConfig emmc() {
    board::CardConfig c;
    c.kind = board::CardKind::Emmc;
    return c;
}

board::CardConfig sd() {
    board::CardConfig c;
    c.kind = board::CardKind::Sd;
    return c;
}

// Each byte depends on the seed, the block number and the position in the buffer. For pattern(100,
// n, 0x77) byte 0 is 119 + 700 = 819, cut to 0x33; byte 1 adds 13 and is 0x40; byte 512 is 0x3B.
// Since the position counts from the start of the buffer, two patterns agree only if they start at
// the same block: pattern(100, 8) is the beginning of pattern(100, 16), but pattern(104, 4) is not
// a piece of either.
std::vector<uint8_t> pattern(uint32_t first_block, uint32_t blocks, uint8_t seed) {
    std::vector<uint8_t> data(size_t(blocks) * kBlock);
    for (size_t i = 0; i < data.size(); ++i) {
        uint32_t block = first_block + uint32_t(i / kBlock);
        data[i] = uint8_t(seed + block * 7 + i * 13 + (i >> 9));
    }
    return data;
}

// Reads the image file directly, without the host under test, so that a write and a read with the
// same mistake cannot confirm each other. A range that runs past the end of the file gives a short
// read and fails the check. The block number is 64 bits wide, which keeps the byte offset from
// overflowing.
std::vector<uint8_t> file_blocks(const std::string& path, uint64_t block, uint32_t count) {
    std::vector<uint8_t> data(size_t(count) * kBlock);
    int fd = open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(pread(fd, data.data(), data.size(), off_t(block * kBlock)), ssize_t(data.size()));
    close(fd);
    return data;
}

harness::Options options() {
    harness::Options o;
    // One hour, far above the 10 s that kTimeoutMs grants a single transfer.
    o.until_ms = 3'600'000;
    return o;
}

// ---- Bring-up -------------------------------------------------------------------

struct BringUpCase {
    const char* name;
    board::CardConfig config;
    // Serves both as the size of the image and as the block count the driver must report.
    uint32_t image_blocks;
    QuorHalSdType type;
    // The SD path sets version 2 when the card answers CMD8. The eMMC cases expect version 1.
    QuorHalSdVersion version;
    QuorHalSdSpeed speed;
    bool ddr;
};

// googletest finds this by its name and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const BringUpCase& c, std::ostream* os) {
    *os << c.name;
}

BringUpCase bring_up_case(const char* name, board::CardConfig config, uint32_t blocks,
                          QuorHalSdType type, QuorHalSdVersion version, QuorHalSdSpeed speed,
                          bool ddr) {
    return BringUpCase{name, config, blocks, type, version, speed, ddr};
}

// Every variant changes one or two properties of a default card, so a failing case points at the
// branch it was built for.
std::vector<BringUpCase> bring_up_cases() {
    board::CardConfig emmc_lc = emmc();
    // A low capacity card is addressed in bytes, so a block number has to be multiplied by 512 on
    // its way to the card.
    emmc_lc.high_capacity = false;
    board::CardConfig emmc_rev4 = emmc();
    emmc_rev4.emmc_ext_csd_rev = 4;
    emmc_rev4.manufacturing_year = 2005;
    board::CardConfig emmc_sdr = emmc();
    // 0x03 lacks bit 0x04, so the bring-up stops at high speed and the card must report no DDR.
    emmc_sdr.emmc_device_type = 0x03;
    board::CardConfig sd_uhs = sd();
    // A grade of 1 with the high capacity type is what turns the reported speed from high to ultra
    // high.
    sd_uhs.uhs_speed_grade = 1;
    board::CardConfig sd_v1 = sd();
    sd_v1.high_capacity = false;
    // Without version 2 support the card leaves CMD8 unanswered, which leads through the branch
    // with the second CMD0.
    sd_v1.sd_v2 = false;
    return {
        bring_up_case("EmmcHighCapacity", emmc(), 262144, QuorHalSdTypeMMCHighCapacity,
                      QuorHalSdVersion1, QuorHalSdSpeedNormal, true),
        bring_up_case("EmmcByteAddressed", emmc_lc, 65536, QuorHalSdTypeMMCLowCapacity,
                      QuorHalSdVersion1, QuorHalSdSpeedNormal, true),
        bring_up_case("EmmcRevision4", emmc_rev4, 65536, QuorHalSdTypeMMCHighCapacity,
                      QuorHalSdVersion1, QuorHalSdSpeedNormal, true),
        bring_up_case("EmmcWithoutDdr", emmc_sdr, 262144, QuorHalSdTypeMMCHighCapacity,
                      QuorHalSdVersion1, QuorHalSdSpeedNormal, false),
        bring_up_case("SdHighCapacity", sd(), 262144, QuorHalSdTypeHCXC, QuorHalSdVersion2,
                      QuorHalSdSpeedHigh, false),
        bring_up_case("SdUhsGrade", sd_uhs, 262144, QuorHalSdTypeHCXC, QuorHalSdVersion2,
                      QuorHalSdSpeedUltraHigh, false),
        bring_up_case("SdStandardCapacityV1", sd_v1, 32768, QuorHalSdTypeSC, QuorHalSdVersion1,
                      QuorHalSdSpeedNormal, false),
    };
}

class SdmmcBringUp : public testing::TestWithParam<BringUpCase> {};

// Checks the card's facts, the bus settings on both the card and the controller side, and the
// first and last blocks of the card.
TEST_P(SdmmcBringUp, CardComesUpWith4BitBusAndItsFactsAndMovesBlocksAtBothEnds) {
    const BringUpCase& c = GetParam();
    std::string path = make_image(c.name, c.image_blocks);
    harness::run(
        [&] {
            start_host(false);
            board::CardModel* card = insert(path, c.config);
            // A failed ASSERT in here leaves only the lambda. The checks behind harness::run still
            // execute, so one cause can show up as several failures.
            ASSERT_NE(card, nullptr);
            EXPECT_FALSE(quor_hal_sd_alive());
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);
            EXPECT_TRUE(quor_hal_sd_alive());

            QuorHalSdInfo info;
            ASSERT_EQ(quor_hal_sdmmc_get_card_info(&info), QuorHalSdErrorNone);
            EXPECT_EQ(info.logical_block_count, c.image_blocks);
            EXPECT_EQ(info.logical_block_size, 512u);
            EXPECT_EQ(info.type, c.type);
            EXPECT_EQ(info.version, c.version);
            EXPECT_EQ(info.speed, c.speed);
            EXPECT_EQ(info.manufacturer_id, 0x9B);
            bool is_emmc = c.config.kind == board::CardKind::Emmc;
            // An eMMC CID holds a one-byte OEM id and six name characters.
            EXPECT_STREQ(info.oem_id, is_emmc ? "Q" : "QR");
            EXPECT_STREQ(info.product_name, "QCARD");
            EXPECT_EQ(info.product_revision_major, 1);
            EXPECT_EQ(info.product_revision_minor, 2);
            EXPECT_EQ(info.product_serial_number, 0x0BADCAFEu);
            EXPECT_EQ(info.manufacturing_month, 6);
            EXPECT_EQ(info.manufacturing_year, c.config.manufacturing_year);

            // The width is checked at both ends because the card and the controller are switched
            // separately, and a bus with two different settings would not carry data.
            EXPECT_EQ(card->bus_width(), 4u);
            EXPECT_EQ(card->ddr(), c.ddr);
            EXPECT_EQ(mcu::sdmmc1_model().bus().width, 4u);
            // The eMMC must reach exactly 40 MHz, while for SD only the 25 MHz limit of default
            // speed matters here; the timing tests pin its exact clock.
            if (is_emmc) {
                EXPECT_TRUE(card->high_speed());
                EXPECT_EQ(mcu::sdmmc1_model().bus().hz, 40000000u);
            } else {
                EXPECT_LE(mcu::sdmmc1_model().bus().hz, 25000000u);
            }

            // Block vs byte addressing shows at the far end of the card.
            const uint32_t last = c.image_blocks - 2;
            // The far blocks are written first and block 0 afterwards with another seed. If the
            // far address had wrapped to the start of the card, the second write would spoil the
            // data and the read back would differ.
            std::vector<uint8_t> out = pattern(last, 2, 0x31);
            std::vector<uint8_t> first = pattern(0, 1, 0x57);
            EXPECT_EQ(quor_hal_sdmmc_write_blocks(out.data(), last, 2, kTimeoutMs),
                      QuorHalSdErrorNone);
            EXPECT_EQ(quor_hal_sdmmc_write_blocks(first.data(), 0, 1, kTimeoutMs),
                      QuorHalSdErrorNone);
            std::vector<uint8_t> in(out.size());
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(in.data(), last, 2, kTimeoutMs),
                      QuorHalSdErrorNone);
            EXPECT_EQ(in, out);
            std::vector<uint8_t> in0(kBlock);
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(in0.data(), 0, 1, kTimeoutMs), QuorHalSdErrorNone);
            EXPECT_EQ(in0, first);
        },
        options());
    // The last two blocks are compared once more in the file itself, at the offset where they
    // belong.
    EXPECT_EQ(file_blocks(path, c.image_blocks - 2, 2), pattern(c.image_blocks - 2, 2, 0x31));
    unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cards, SdmmcBringUp, testing::ValuesIn(bring_up_cases()),
                         [](const testing::TestParamInfo<BringUpCase>& i) {
                             // googletest accepts only letters, digits and underscores in these
                             // suffixes, and they must be unique within the suite. Names added to
                             // the table have to follow that.
                             return std::string(i.param.name);
                         });

// Commands as the card saw them; an application command is "A" + index.
struct CommandLog {
    std::vector<std::string> raw;
    // Arguments of CMD6 only. ACMD6 shares the index but carries a bus width, so it is kept out.
    std::vector<uint32_t> switch_args;
    std::vector<uint32_t> block_lengths;
    // True when the previous command was a CMD55 that the card answered; the next index is then an
    // application command.
    bool app = false;
};

// The hook keeps a plain pointer to the log, so the log has to outlive the hook. The sequence
// tests therefore declare it outside harness::run and remove the hook at the end of the body.
void record(board::CardModel* card, CommandLog* log) {
    mcu::processor::HostScope host;
    card->set_response_hook([log](uint8_t index, uint32_t arg, mcu::SdBusCard::Response& r) {
        // A CMD55 straight after another one stays "55". The SD power-on sends two in a row for a
        // version 2 card, and "A55" would falsely describe the second.
        bool app = log->app && index != 55;
        log->raw.push_back((app ? "A" : "") + std::to_string(index));
        if (index == 6 && !app)
            log->switch_args.push_back(arg);
        if (index == 16)
            log->block_lengths.push_back(arg);
        // An unanswered CMD55 does not count, so the command after it is logged as a plain one.
        log->app = index == 55 && r.present;
    });
}

// Polls collapse: a command repeated at once, and repeated CMD55 + ACMD41 rounds.
std::vector<std::string> collapse(const std::vector<std::string>& raw) {
    std::vector<std::string> out;
    for (size_t i = 0; i < raw.size(); ++i) {
        size_t n = out.size();
        if (n > 0 && raw[i] == out[n - 1]) {
            continue;
        }
        if (raw[i] == "55" && i + 1 < raw.size() && raw[i + 1] == "A41" && n >= 2 &&
            out[n - 2] == "55" && out[n - 1] == "A41") {
            // Steps over the A41 as well, so the whole round disappears.
            ++i;
            continue;
        }
        out.push_back(raw[i]);
    }
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) {
        s += (s.empty() ? "" : " ") + n;
    }
    return s;
}

// Follows the exact order of the eMMC switches. The power class must be raised before the mode
// that needs it, which a check of the final state alone would not show.
TEST(SdmmcSequence, EmmcBringUpSwitchesWidthPowerClassTimingAndDdrInOrder) {
    std::string path = make_image("emmc_seq", 65536);
    harness::Options o = options();
    // The line about the high capacity card is a debug message and would be absent from the
    // captured log at a lower level.
    o.log_level = 5;  // debug
    CommandLog log;
    harness::Result result = harness::run(
        [&] {
            start_host(false);
            board::CardModel* card = insert(path, emmc());
            ASSERT_NE(card, nullptr);
            record(card, &log);
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);
            EXPECT_EQ(card->ext_csd(183), 5);  // 4 bits DDR
            EXPECT_EQ(card->ext_csd(185), 1);  // high speed
            EXPECT_EQ(card->ext_csd(187), 4);  // DDR power class, 4-bit nibble
            EXPECT_EQ(card->state(), 4);       // transfer
            mcu::processor::HostScope host;
            card->set_response_hook(nullptr);
        },
        o);
    // 0xB7, 0xBB and 0xB9 are the byte indices 183, 187 and 185. The first width switch has no
    // power class switch before it, since the card's class already fits; the other two modes ask
    // for class 2 and then class 4.
    EXPECT_EQ(log.switch_args, (std::vector<uint32_t>{0x03B70100u, 0x03BB0200u, 0x03B90100u,
                                                      0x03BB0400u, 0x03B70500u}));
    // Identification, EXT_CSD, block length; then width, power class for
    // high speed (EXT_CSD read again), HS_TIMING, power class for DDR, DDR.
    EXPECT_EQ(joined(collapse(log.raw)), "0 1 2 3 9 7 13 8 13 16 6 13 6 13 8 6 13 6 13 8 6 13");
    EXPECT_NE(result.log.find("Found high capacity MMC"), std::string::npos) << result.log;
    unlink(path.c_str());
}

// The host tries eMMC first on every card, so an SD bring-up begins with the 0 1 of that attempt
// and then starts over with its own CMD0.
TEST(SdmmcSequence, SdBringUpFollowsTheSdIdentificationAfterTheEmmcAttempt) {
    std::string path = make_image("sd_seq", 65536);
    harness::Options o = options();
    o.log_level = 5;
    CommandLog log;
    harness::Result result = harness::run(
        [&] {
            start_host(false);
            board::CardModel* card = insert(path, sd());
            ASSERT_NE(card, nullptr);
            record(card, &log);
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);
            mcu::processor::HostScope host;
            card->set_response_hook(nullptr);
        },
        o);
    // The eMMC attempt ends at CMD1, which an SD card does not answer.
    EXPECT_EQ(joined(collapse(log.raw)), "0 1 0 8 55 A41 2 3 9 7 16 55 A13 16 55 A51 55 A6 16 13");
    // Checked apart from the sequence because collapse hides some of these commands. 512 is
    // directly followed by 64, and the second 512 by 8, so five CMD16 appear as three in the list
    // above.
    EXPECT_EQ(log.block_lengths, (std::vector<uint32_t>{512, 64, 512, 8, 512}));
    EXPECT_NE(result.log.find("MMC init failed, trying SD card"), std::string::npos);
    EXPECT_NE(result.log.find("Response to CMD8, assume SD card v2.x"), std::string::npos);
    unlink(path.c_str());
}

struct FailedBringUp {
    const char* name;
    // When false, the slot is emptied and config is not used.
    bool card_present;
    board::CardConfig config;
    QuorHalSdError error;
    // Only has to occur somewhere in the log, so the text can be a part of a longer line.
    const char* log_line;
};

void PrintTo(const FailedBringUp& c, std::ostream* os) {
    *os << c.name;
}

std::vector<FailedBringUp> failed_bring_ups() {
    board::CardConfig never_ready = emmc();
    // Bit 31 of the answer to CMD1 never gets set. The loop in sdmmc_mmc_power_on runs through its
    // 65535 polls and answers 1 << 24, the 0x01000000 in the expected line.
    never_ready.power_up_ns = UINT64_MAX;
    board::CardConfig locked = sd();
    // The card answers commands but sets bit 25 in its status, which stops the bring-up before the
    // SCR is read.
    locked.locked = true;
    board::CardConfig one_bit = sd();
    // Only the bit for the 1-bit bus is set, so the test for 0x4 in the SCR fails and the answer
    // is 1 << 26, or 0x04000000.
    one_bit.sd_bus_widths = 0x1;
    return {
        {"EmptySlot",
         false,
         {},
         QuorHalSdErrorOther,
         "sdmmc_mmc_power_on failed with error 0x00000004"},
        {"EmmcNeverReady", true, never_ready, QuorHalSdErrorOther,
         "sdmmc_mmc_power_on failed with error 0x01000000"},
        {"SdLocked", true, locked, QuorHalSdErrorLockUnlockFailed, "SD Card unlock failed"},
        {"SdWithout4BitBus", true, one_bit, QuorHalSdErrorRequestNotApplicable,
         "sdmmc_wide_bus_enable failed with error 0x04000000"},
    };
}

class SdmmcFailedBringUp : public testing::TestWithParam<FailedBringUp> {};

// Whatever step fails, the result has to look the same from outside: the card is not alive, its
// facts are withheld and a read does not succeed.
TEST_P(SdmmcFailedBringUp, AnswersTheErrorLeavesTheCardDeadAndRefusesTransfers) {
    const FailedBringUp& c = GetParam();
    std::string path = make_image(c.name, 65536);
    harness::Result result = harness::run(
        [&] {
            start_host(false);
            if (c.card_present) {
                ASSERT_NE(insert(path, c.config), nullptr);
            } else {
                mcu::processor::HostScope host;
                sim::card_slot().detach();
            }
            EXPECT_EQ(quor_hal_sdmmc_init_card(), c.error);
            EXPECT_FALSE(quor_hal_sd_alive());
            QuorHalSdInfo info;
            EXPECT_EQ(quor_hal_sdmmc_get_card_info(&info), QuorHalSdErrorCardAbsent);
            uint8_t buffer[kBlock];
            // Only the absence of success is required here; the exact code is left open because it
            // is not the subject of this test.
            EXPECT_NE(quor_hal_sdmmc_read_blocks(buffer, 0, 1, kTimeoutMs), QuorHalSdErrorNone);
        },
        options());
    EXPECT_NE(result.log.find(c.log_line), std::string::npos) << result.log;
    // Both attempts must show in the log, since a failed eMMC bring-up has to be followed by the
    // SD one, even with an empty slot.
    EXPECT_NE(result.log.find("MMC init failed, trying SD card"), std::string::npos);
    EXPECT_NE(result.log.find("SD card init failed"), std::string::npos) << result.log;
    unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cards, SdmmcFailedBringUp, testing::ValuesIn(failed_bring_ups()),
                         [](const testing::TestParamInfo<FailedBringUp>& i) {
                             return std::string(i.param.name);
                         });

// ---- Transfers ------------------------------------------------------------------

struct TransferMode {
    board::CardKind kind;
    bool have_rtos;
};

void PrintTo(const TransferMode& m, std::ostream* os) {
    *os << (m.kind == board::CardKind::Emmc ? "eMMC" : "SD")
        << (m.have_rtos ? ", event flag" : ", polled");
}

class SdmmcTransfer : public testing::TestWithParam<TransferMode> {
  protected:
    board::CardConfig config() const {
        return GetParam().kind == board::CardKind::Emmc ? emmc() : sd();
    }
};

// Writes single and multiple blocks at both ends and in the middle of the card, then reads
// everything back through the host and partly from the file.
TEST_P(SdmmcTransfer, RoundTripThroughASparseImage) {
    constexpr uint32_t kBlocks = 262144;  // 128 MiB, nearly all hole
    std::string path = make_image("round_trip", kBlocks);
    harness::run(
        [&] {
            start_host(GetParam().have_rtos);
            ASSERT_NE(insert(path, config()), nullptr);
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);
            struct Span {
                uint32_t block, count;
            };
            const Span spans[] = {{0, 1}, {1000, 64}, {70000, 3}, {kBlocks - 1, 1}};
            // All spans are written before the first is read, so a write that lands on another
            // span is noticed.
            for (const Span& s : spans) {
                std::vector<uint8_t> out = pattern(s.block, s.count, 0xA5);
                EXPECT_EQ(quor_hal_sdmmc_write_blocks(out.data(), s.block, s.count, kTimeoutMs),
                          QuorHalSdErrorNone)
                    << s.block;
            }
            for (const Span& s : spans) {
                // Filled with 0xEE in advance; a read that reports success without delivering data
                // would leave these bytes and fail the comparison.
                std::vector<uint8_t> in(size_t(s.count) * kBlock, 0xEE);
                EXPECT_EQ(quor_hal_sdmmc_read_blocks(in.data(), s.block, s.count, kTimeoutMs),
                          QuorHalSdErrorNone);
                EXPECT_EQ(in, pattern(s.block, s.count, 0xA5)) << s.block;
            }
            // Between the written spans the card reads as zeros.
            std::vector<uint8_t> gap(8 * kBlock, 0xEE);
            // The span at 1000 covers 64 blocks up to 1063, so 1064 is the first untouched block.
            // A write that ran one block too far would appear here.
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(gap.data(), 1064, 8, kTimeoutMs),
                      QuorHalSdErrorNone);
            EXPECT_EQ(gap, std::vector<uint8_t>(8 * kBlock, 0));
            EXPECT_TRUE(quor_hal_sd_alive());
        },
        options());
    EXPECT_EQ(file_blocks(path, 1000, 64), pattern(1000, 64, 0xA5));
    EXPECT_EQ(file_blocks(path, kBlocks - 1, 1), pattern(kBlocks - 1, 1, 0xA5));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // st_blocks counts units of 512 bytes that are really allocated. The test writes 69 blocks,
    // about 35 KB, so the limit of 4 MiB leaves room for the file system's own granularity but not
    // for a fully written 128 MiB image.
    EXPECT_LT(uint64_t(st.st_blocks) * 512, 4u << 20) << "the image lost its holes";
    unlink(path.c_str());
}

TEST_P(SdmmcTransfer, MisalignedBuffersGoThroughTheBounceBufferManyBlocksAtATime) {
    std::string path = make_image("misaligned", 65536);
    std::vector<std::string> commands;
    harness::run(
        [&] {
            start_host(GetParam().have_rtos);
            board::CardModel* card = insert(path, config());
            ASSERT_NE(card, nullptr);
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);
            {
                mcu::processor::HostScope host;
                card->set_response_hook(
                    [&commands](uint8_t index, uint32_t, mcu::SdBusCard::Response&) {
                        // Only the block read and write commands are kept; status polls and stop
                        // commands would make the list depend on timing.
                        if (index == 17 || index == 18 || index == 24 || index == 25) {
                            commands.push_back(std::to_string(index));
                        }
                    });
            }
            // 70 blocks: one bounce buffer full (64) and the rest.
            std::vector<uint8_t> out = pattern(500, 70, 0x11);
            // The 8 spare bytes leave room for the shift by one and for a guard byte behind the
            // data. The vector starts out zeroed, which the guard checks rely on.
            std::vector<uint8_t> storage(70 * kBlock + 8);
            uint8_t* odd = storage.data() + 1;
            std::memcpy(odd, out.data(), out.size());
            EXPECT_EQ(quor_hal_sdmmc_write_blocks(odd, 500, 70, kTimeoutMs), QuorHalSdErrorNone);
            // Clears the data just written, so the comparison below can only succeed with bytes
            // that came back from the card.
            std::memset(odd, 0, out.size());
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(odd, 500, 70, kTimeoutMs), QuorHalSdErrorNone);
            EXPECT_EQ(std::vector<uint8_t>(odd, odd + out.size()), out);
            // The neighbours of the caller's buffer stay untouched.
            EXPECT_EQ(storage[0], 0);
            EXPECT_EQ(storage[70 * kBlock + 1], 0);
            std::vector<uint8_t> aligned(70 * kBlock);
            // The aligned read proves that the data sits correctly on the card, independent of the
            // copying done for odd addresses.
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(aligned.data(), 500, 70, kTimeoutMs),
                      QuorHalSdErrorNone);
            EXPECT_EQ(aligned, out);
            mcu::processor::HostScope host;
            card->set_response_hook(nullptr);
        },
        options());
    // The odd write and the odd read each split into 64 + 6 blocks, giving 25 25 and 18 18. The
    // last 18 is the aligned read, which moves all 70 blocks with one command.
    EXPECT_EQ(commands, (std::vector<std::string>{"25", "25", "18", "18", "18"}));
    unlink(path.c_str());
}

// Bad ranges have to be caught before any command is sent, and a refused request must not cost the
// card its alive state.
TEST_P(SdmmcTransfer, EmptyAndOutOfRangeRequestsNeverReachTheCard) {
    std::string path = make_image("range", 65536);
    harness::Result result = harness::run(
        [&] {
            start_host(GetParam().have_rtos);
            ASSERT_NE(insert(path, config()), nullptr);
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);
            uint8_t buffer[2 * kBlock];
            // The counter of the controller model is the proof: it must have the same value after
            // the three requests.
            uint64_t commands = mcu::sdmmc1_model().stats().commands;
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(buffer, 0, 0, kTimeoutMs), QuorHalSdErrorNone);
            // The card has 65536 blocks, so the last is 65535 and two blocks from there reach one
            // too far.
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(buffer, 65535, 2, kTimeoutMs),
                      QuorHalSdErrorParam);
            // 0xFFFFFFFF + 2 wraps to 1 in 32 bits, so a range check on a plain 32-bit sum would
            // let this through.
            EXPECT_EQ(quor_hal_sdmmc_write_blocks(buffer, 0xFFFFFFFFu, 2, kTimeoutMs),
                      QuorHalSdErrorParam);
            EXPECT_EQ(mcu::sdmmc1_model().stats().commands, commands);
            EXPECT_TRUE(quor_hal_sd_alive());
            // The last two blocks of the card form the largest valid range; the check must not be
            // too strict by one.
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(buffer, 65534, 2, kTimeoutMs), QuorHalSdErrorNone);
        },
        options());
    EXPECT_NE(result.log.find("Address out of range"), std::string::npos) << result.log;
    unlink(path.c_str());
}

struct Bystander {
    // Written by the test thread and read by the bystander; volatile makes the loop look at memory
    // in each round.
    volatile bool stop = false;
    volatile uint32_t ticks = 0;
};

// Each round sleeps before it counts, so the number of ticks shows how often the scheduler let
// this thread run.
int32_t count_ticks(void* context) {
    Bystander* b = static_cast<Bystander*>(context);
    while (!b->stop) {
        quor_delay_ms(1);
        b->ticks = b->ticks + 1;
    }
    return 0;
}

// With the event flag the caller sleeps while the card works, so a
// lower-priority task runs; the polled mode keeps the core for itself.
TEST_P(SdmmcTransfer, WaitingCallerLeavesTheCoreToOtherTasksOnlyWithTheEventFlag) {
    std::string path = make_image("bystander", 65536);
    static Bystander bystander;
    uint32_t ticks_during = 0;
    harness::run(
        [&] {
            start_host(GetParam().have_rtos);
            ASSERT_NE(insert(path, config()), nullptr);
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);
            QuorThread* thread = quor_thread_alloc_ex("Bystander", 2048, count_ticks, &bystander);
            // The low priority is the point of the test: the thread only gets the core while the
            // reading caller is blocked.
            quor_thread_set_priority(thread, QuorThreadPriorityLow);
            quor_thread_start(thread);
            std::vector<uint8_t> data(2048 * kBlock);
            // The counter is compared before and after the read, so ticks from outside the
            // transfer do not count.
            uint32_t before = bystander.ticks;
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(data.data(), 0, 2048, kTimeoutMs),
                      QuorHalSdErrorNone);
            ticks_during = bystander.ticks - before;
            bystander.stop = true;
            quor_thread_join(thread);
            quor_thread_free(thread);
        },
        options());
    // The read takes 35 ms (eMMC) to 115 ms (SD) of virtual time.
    if (GetParam().have_rtos) {
        // Even the shorter 35 ms read holds about 17 rounds of 2 ms, so 10 leaves a margin for
        // start and end.
        EXPECT_GE(ticks_during, 10u);  // each round sleeps about 2 ms
    } else {
        EXPECT_EQ(ticks_during, 0u);
    }
    unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Modes, SdmmcTransfer,
                         testing::Values(TransferMode{board::CardKind::Emmc, false},
                                         TransferMode{board::CardKind::Emmc, true},
                                         TransferMode{board::CardKind::Sd, false},
                                         TransferMode{board::CardKind::Sd, true}),
                         [](const testing::TestParamInfo<TransferMode>& i) {
                             return std::string(i.param.kind == board::CardKind::Emmc ? "Emmc"
                                                                                      : "Sd") +
                                    (i.param.have_rtos ? "EventFlag" : "Polled");
                         });

// ---- Bus timing -----------------------------------------------------------------

struct TimingCase {
    // The expected bus settings also feed the time limits, so a case must state what the bring-up
    // really selects.
    const char* name;
    board::CardConfig config;
    unsigned width;
    bool ddr;
    uint32_t hz;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class SdmmcTiming : public testing::TestWithParam<TimingCase> {};

// A 1 MiB read takes at least the time its bits need on the configured bus,
// and not much more: the card's access times are small beside it.
TEST_P(SdmmcTiming, MultiBlockReadTakesTheTimeOfTheBusWidthAndClock) {
    const TimingCase& c = GetParam();
    std::string path = make_image(c.name, 65536);
    constexpr uint32_t kCount = 2048;
    uint64_t elapsed_read = 0, elapsed_write = 0;
    harness::run(
        [&] {
            start_host(false);
            ASSERT_NE(insert(path, c.config), nullptr);
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);
            // The settings are checked first, because the limits below are calculated from them
            // and would be meaningless for another bus.
            auto bus = mcu::sdmmc1_model().bus();
            EXPECT_EQ(bus.width, c.width);
            EXPECT_EQ(bus.ddr, c.ddr);
            EXPECT_EQ(bus.hz, c.hz);
            std::vector<uint8_t> data(size_t(kCount) * kBlock, 0x5A);
            // Virtual time of the simulation, so the result does not depend on the speed of the
            // machine running the test.
            uint64_t t0 = mcu::now_ns();
            EXPECT_EQ(quor_hal_sdmmc_write_blocks(data.data(), 0, kCount, kTimeoutMs),
                      QuorHalSdErrorNone);
            uint64_t t1 = mcu::now_ns();
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(data.data(), 0, kCount, kTimeoutMs),
                      QuorHalSdErrorNone);
            elapsed_write = t1 - t0;
            elapsed_read = mcu::now_ns() - t1;
        },
        options());
    // DDR moves data on both clock edges and so doubles the bits per clock.
    const double bits_per_clock = c.width * (c.ddr ? 2.0 : 1.0);
    // 1 MiB is 8388608 bits. At 4 bits, DDR and 40 MHz that takes 26.2 ms, without DDR 52.4 ms,
    // and at 4 bits and 20 MHz 104.9 ms.
    const double ideal_ns = kCount * kBlock * 8.0 / bits_per_clock / c.hz * 1e9;
    EXPECT_GE(double(elapsed_read), ideal_ns);
    EXPECT_LE(double(elapsed_read), ideal_ns * 1.5);
    // Writes add the card's programming time after every block.
    EXPECT_GE(double(elapsed_write), ideal_ns);
    // Allows 25 us of programming per block plus ten percent: 2048 blocks add 56.3 ms to the
    // limit.
    EXPECT_LE(double(elapsed_write), ideal_ns * 1.5 + kCount * 25000.0 * 1.1);
    unlink(path.c_str());
}

std::vector<TimingCase> timing_cases() {
    board::CardConfig sdr = emmc();
    sdr.emmc_device_type = 0x03;
    return {
        {"EmmcDdr4Bit40MHz", emmc(), 4, true, 40000000u},
        {"Emmc4Bit40MHz", sdr, 4, false, 40000000u},
        {"Sd4Bit20MHz", sd(), 4, false, 20000000u},
    };
}

INSTANTIATE_TEST_SUITE_P(Buses, SdmmcTiming, testing::ValuesIn(timing_cases()),
                         [](const testing::TestParamInfo<TimingCase>& i) {
                             return std::string(i.param.name);
                         });

// ---- Faults ---------------------------------------------------------------------

enum class Fault { CardSilent, CardDataCrc, CardDataTimeout, CardCmdCrc, ControllerStall };

struct FaultCase {
    const char* name;
    board::CardKind kind;
    bool write;
    Fault fault;
    bool by_time;  // trigger at a virtual time instead of a block
    // How long the caller waits; with a small value the caller gives up before the controller
    // reports its own data time-out.
    size_t timeout_ms;
    QuorHalSdError error;
    const char* log_line;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class SdmmcFault : public testing::TestWithParam<FaultCase> {};

// A fault from block 108 hits a 16-block transfer at 100 in its ninth block.
TEST_P(SdmmcFault, FailedTransferAnswersTheErrorAndKillsTheCardUntilItIsBroughtUpAgain) {
    // Each case breaks a transfer, checks the error and the dead card, then removes the fault and
    // shows that a new bring-up restores normal work.
    const FaultCase& c = GetParam();
    std::string path = make_image(c.name, 65536);
    harness::Result result = harness::run(
        [&] {
            start_host(false);
            board::CardModel* card = insert(path, c.kind == board::CardKind::Emmc ? emmc() : sd());
            ASSERT_NE(card, nullptr);
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);

            board::CardFaultTrigger trigger;
            switch (c.fault) {
                case Fault::CardSilent:
                    trigger.kind = board::CardFault::Silent;
                    break;
                case Fault::CardDataCrc:
                    trigger.kind = board::CardFault::DataCrc;
                    break;
                case Fault::CardDataTimeout:
                    trigger.kind = board::CardFault::DataTimeout;
                    break;
                case Fault::CardCmdCrc:
                    trigger.kind = board::CardFault::CmdCrc;
                    break;
                // Leaves the trigger alone, since this fault belongs to the controller model and
                // is set there instead of on the card.
                case Fault::ControllerStall:
                    break;
            }
            if (c.by_time) {
                // Effective at once, so the read or write command itself fails rather than a block
                // in the middle of the data.
                trigger.from_ns = mcu::now_ns();
            } else {
                trigger.from_block = 108;
            }
            if (c.fault == Fault::ControllerStall) {
                // Set after the bring-up has succeeded, as a controller stalled earlier would
                // never get a card to the point of a transfer.
                mcu::sdmmc1_model().stall_from(mcu::now_ns());
            } else {
                card->set_fault(trigger);
            }

            std::vector<uint8_t> data = pattern(100, 16, 0x77);
            QuorHalSdError e = c.write
                                   ? quor_hal_sdmmc_write_blocks(data.data(), 100, 16, c.timeout_ms)
                                   : quor_hal_sdmmc_read_blocks(data.data(), 100, 16, c.timeout_ms);
            EXPECT_EQ(e, c.error);
            EXPECT_FALSE(quor_hal_sd_alive());
            QuorHalSdInfo info;
            EXPECT_EQ(quor_hal_sdmmc_get_card_info(&info), QuorHalSdErrorCardAbsent);

            // Later requests fail at once, without waiting on the card.
            uint64_t t0 = mcu::now_ns();
            uint8_t block[kBlock];
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(block, 0, 1, kTimeoutMs),
                      QuorHalSdErrorCardAbsent);
            EXPECT_EQ(quor_hal_sdmmc_write_blocks(block, 0, 1, kTimeoutMs),
                      QuorHalSdErrorCardAbsent);
            // Only the error lines on the 230400-baud log port take time.
            EXPECT_LT(mcu::now_ns() - t0, 10000000u);

            // A repaired card comes back with a new bring-up.
            card->clear_fault();
            // Moves the start of the stall to the end of time, which switches it off.
            mcu::sdmmc1_model().stall_from(UINT64_MAX);
            ASSERT_EQ(quor_hal_sdmmc_init_card(), QuorHalSdErrorNone);
            // Blocks 200 to 203 lie outside the failed transfer at 100 to 115, so the check of the
            // file below still sees what that transfer left.
            std::vector<uint8_t> again = pattern(200, 4, 0x19);
            EXPECT_EQ(quor_hal_sdmmc_write_blocks(again.data(), 200, 4, kTimeoutMs),
                      QuorHalSdErrorNone);
            std::vector<uint8_t> in(again.size());
            EXPECT_EQ(quor_hal_sdmmc_read_blocks(in.data(), 200, 4, kTimeoutMs),
                      QuorHalSdErrorNone);
            EXPECT_EQ(in, again);
        },
        options());
    // Only block-triggered writes have a known boundary: blocks 100 to 107 are complete, and 108
    // to 115 still read as zeros from the empty image.
    if (c.write && !c.by_time) {
        // What the card took before the fault is on it; nothing after.
        EXPECT_EQ(file_blocks(path, 100, 8), pattern(100, 8, 0x77));
        EXPECT_EQ(file_blocks(path, 108, 8), std::vector<uint8_t>(8 * kBlock, 0));
    }
    EXPECT_NE(result.log.find(c.log_line), std::string::npos) << result.log;
    unlink(path.c_str());
}

std::vector<FaultCase> fault_cases() {
    using K = board::CardKind;
    // hal_error 0xc: the data time-out, then no answer to the stop command.
    const char* silent = "DMA operation error 0x0000000c for 16 blocks at 0x00000064";
    // The hexadecimal words in the log lines are SdmmcErr* bits: 0x2 data CRC, 0x8 data time-out,
    // 0x1 command CRC and 0x80000000 the command time-out. 0x00000064 is the start block 100. In
    // the case with a wait of 50 ms, the controller's 5000000 clocks at 40 MHz would take 125 ms,
    // so the caller's limit comes first.
    return {
        {"EmmcSilentMidWrite", K::Emmc, true, Fault::CardSilent, false, kTimeoutMs,
         QuorHalSdErrorOther, silent},
        {"SdSilentMidRead", K::Sd, false, Fault::CardSilent, false, kTimeoutMs, QuorHalSdErrorOther,
         silent},
        {"EmmcDataCrcMidRead", K::Emmc, false, Fault::CardDataCrc, false, kTimeoutMs,
         QuorHalSdErrorDataCrcFail, "DMA operation error 0x00000002 for 16 blocks at 0x00000064"},
        {"SdDataCrcMidWrite", K::Sd, true, Fault::CardDataCrc, false, kTimeoutMs,
         QuorHalSdErrorDataCrcFail, "DMA operation error 0x00000002 for 16 blocks at 0x00000064"},
        {"EmmcDataTimeoutMidRead", K::Emmc, false, Fault::CardDataTimeout, false, kTimeoutMs,
         QuorHalSdErrorDataTimeout, "DMA operation error 0x00000008 for 16 blocks at 0x00000064"},
        {"SdDataTimeoutMidWrite", K::Sd, true, Fault::CardDataTimeout, false, kTimeoutMs,
         QuorHalSdErrorDataTimeout, "DMA operation error 0x00000008 for 16 blocks at 0x00000064"},
        // The card's data time-out is longer than the caller waits.
        {"EmmcDmaWaitRunsOut", K::Emmc, false, Fault::CardDataTimeout, false, 50,
         QuorHalSdErrorTimeout, "DMA operation timeout for 16 blocks at 0x00000064"},
        {"EmmcCmdCrcByTime", K::Emmc, false, Fault::CardCmdCrc, true, kTimeoutMs,
         QuorHalSdErrorOther, "SDMMC_CmdReadSingle/MultiBlock failed with error 0x00000001"},
        {"SdSilentByTime", K::Sd, true, Fault::CardSilent, true, kTimeoutMs, QuorHalSdErrorOther,
         "sdmmc_write_blocks_dma call failed for 16 blocks at 0x00000064"},
        // The command path never finishes: the command time-out ends it.
        {"ControllerStalls", K::Emmc, false, Fault::ControllerStall, true, kTimeoutMs,
         QuorHalSdErrorTimeout, "SDMMC_CmdReadSingle/MultiBlock failed with error 0x80000000"},
    };
}

INSTANTIATE_TEST_SUITE_P(Faults, SdmmcFault, testing::ValuesIn(fault_cases()),
                         [](const testing::TestParamInfo<FaultCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
