// Virtual-time throughput of block reads and writes through SDMMC1 for each
// bus the bring-up can end in. Deterministic: the figures are those of the
// models' bus timing and card access times, not of the host.
//   sdmmc_bench [image-dir]
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "devices/card_slot.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "mcu/sdmmc_model.h"
#include "sim/board.h"
#include "targets/hal/quor_hal_sdmmc.h"

namespace {

// The card configuration decides which bus the bring-up ends in, while the name only labels the
// output.
struct Bus {
    const char* name;
    board::CardConfig config;
};

// Bytes per nanosecond times 1000 gives units of 10^6 bytes per second: 512 bytes in 25600 ns is
// 20 MB/s. A zero duration yields 0 instead of a division by zero.
double mb_per_s(uint64_t bytes, uint64_t ns) {
    return ns ? bytes * 1e3 / double(ns) : 0;
}

void measure(const Bus& bus, const std::string& path) {
    harness::Options options;
    options.until_ms = 3'600'000;
    harness::run(
        [&] {
            {
                // The inner braces end the host scope before the timed driver calls begin.
                mcu::processor::HostScope host;
                std::string error;
                if (!sim::card_slot().attach(path, bus.config, &error)) {
                    std::fprintf(stderr, "%s\n", error.c_str());
                    return;
                }
            }
            uint64_t t0 = mcu::now_ns();
            if (quor_hal_sdmmc_init_card() != QuorHalSdErrorNone) {
                std::fprintf(stderr, "%s: bring-up failed\n", bus.name);
                return;
            }
            uint64_t bring_up = mcu::now_ns() - t0;
            // Read only after the bring-up, since the width, clock and DDR mode are its outcome.
            mcu::SdBusCard::Bus b = mcu::sdmmc1_model().bus();
            std::printf("%s: %u-bit%s %.1f MHz, bring-up %.1f ms\n", bus.name, b.width,
                        b.ddr ? " DDR" : "", b.hz / 1e6, bring_up / 1e6);
            // Static because 1 MiB is too much for a thread stack. The extra byte keeps a transfer
            // starting at buffer + 1 inside the array.
            static uint8_t buffer[2048 * 512 + 1];
            const uint32_t sizes[] = {1, 8, 64, 2048};
            for (uint32_t blocks : sizes) {
                for (int misaligned = 0; misaligned < 2; ++misaligned) {
                    // The odd address is tried for 64 blocks only, so each bus prints five rows:
                    // 1, 8, 64, 64 odd and 2048.
                    if (misaligned && blocks != 64)
                        continue;
                    uint8_t* p = buffer + misaligned;
                    uint64_t w0 = mcu::now_ns();
                    // Write and read cover the same blocks, at most 4096 to 6143. The data read is
                    // not compared.
                    QuorHalSdError we = quor_hal_sdmmc_write_blocks(p, 4096, blocks, 10000);
                    // This one reading ends the write time and starts the read time.
                    uint64_t w1 = mcu::now_ns();
                    QuorHalSdError re = quor_hal_sdmmc_read_blocks(p, 4096, blocks, 10000);
                    uint64_t r1 = mcu::now_ns();
                    std::printf("  %5u blocks%s  write %6.2f MB/s  read %6.2f MB/s%s\n", blocks,
                                misaligned ? " (odd address)" : "              ",
                                mb_per_s(blocks * 512ull, w1 - w0),
                                mb_per_s(blocks * 512ull, r1 - w1), we || re ? "  (error)" : "");
                }
            }
        },
        options);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "/tmp";
    // The process id keeps parallel runs from sharing an image.
    std::string path = dir + "/sdmmc_bench_" + std::to_string(getpid()) + ".img";
    std::string error;
    if (!board::CardImage::create(path, 262144, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    board::CardConfig emmc, emmc_sdr, sd;
    emmc_sdr.emmc_device_type = 0x03;
    sd.kind = board::CardKind::Sd;
    // The buses run in turn on the same image file, so later ones find the blocks already written.
    const Bus buses[] = {{"eMMC", emmc}, {"eMMC without DDR", emmc_sdr}, {"SD", sd}};
    for (const Bus& bus : buses) {
        measure(bus, path);
    }
    unlink(path.c_str());
    return 0;
}
