// The whole update on the virtual board with the reference package:
//   a DfuSe image of 1 MiB (1048576 bytes, one element at the flash base),
//   a radio stack of 1.8 MB (1800000 bytes), an application image of 1.5 MB
//   (1500000 bytes) and a resources tar of about 4 MB (16 files of 250000
//   bytes in two folders, opened by the worker as plain tar).
// Prints the virtual duration by stage, the physical lower bound of the
// same work (line time of the Kermit bytes at the negotiated rate, the
// co-processor's install time, the flash controller's erase and program
// time, the card's transfer time for the bytes the work must move), the
// ratio of the two, the peak heap, and the wall time. By default the whole
// image runs (every service of the service table: the GUI draws both
// displays and the update executor starts the worker); --worker-only runs
// the worker alone.
//   update_bench [--worker-only] [work-dir]
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "applications/services/font_registry/font_registry.h"
#include "applications/system/updater/update_executor/update_executor.h"
#include "applications/system/updater/update_executor/worker/update_task.h"
#include "core/kernel.h"
#include "core/memmgr_heap.h"
#include "devices/card_slot.h"
#include "devices/siwx917_model.h"
#include "harness/dfu_test_support.h"
#include "harness/harness.h"
#include "mcu/flash_model.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "sim/board.h"

namespace {

constexpr size_t kDfuBytes = 1u << 20;
constexpr size_t kDfuOverhead = 11 + 274 + 8 + 16;
constexpr size_t kRadioBytes = 1'800'000;
constexpr size_t kAppBytes = 1'500'000;
constexpr size_t kResourceFiles = 16;
constexpr size_t kResourceFileBytes = 250'000;

void write(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

size_t file_size(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? size_t(st.st_size) : 0;
}

struct StageTime {
    int stage;
    uint64_t at_ns;
};

std::vector<StageTime> stages;
std::string last_status;

void on_report(const char* status, uint8_t stage, uint8_t) {
    mcu::processor::HostScope host;
    if (stages.empty() || stages.back().stage != stage) {
        stages.push_back({stage, mcu::now_ns()});
    }
    last_status = status;
}

const char* kStageNames[] = {"",
                             "ReadManifest",
                             "ValidateDFUImage",
                             "FlashWrite",
                             "FlashValidate",
                             "917RadioWrite",
                             "917RadioInstall",
                             "917Write",
                             "917Install",
                             "ResourcesFileCleanup",
                             "ResourcesDirCleanup",
                             "ResourcesFileUnpack",
                             "Completed",
                             "Error"};

double wall_s() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    bool worker_only = argc > 1 && std::string(argv[1]) == "--worker-only";
    if (worker_only) {
        argc--;
        argv++;
    }
    std::string dir = argc > 1 ? argv[1] : "/tmp/quor-update-bench";
    std::system(
        ("rm -rf '" + dir + "' && mkdir -p '" + dir + "/res/a' '" + dir + "/res/b'").c_str());
    write(dir + "/fw.bin", dfu_test::pattern(kDfuBytes - kDfuOverhead, 1));
    write(dir + "/radio.rps", dfu_test::pattern(kRadioBytes, 2));
    write(dir + "/app.rps", dfu_test::pattern(kAppBytes, 3));
    write(dir + "/stage.bin", dfu_test::pattern(4096, 4));
    for (size_t i = 0; i < kResourceFiles; i++) {
        write(dir + (i % 2 ? "/res/a/" : "/res/b/") + std::to_string(i) + ".bin",
              dfu_test::pattern(kResourceFileBytes, 10 + uint32_t(i)));
    }
    std::string card = dir + "/card.img";
    std::string make = std::string(QUOR_MKUPDATE_PATH) + " --out '" + dir + "/pkg' --stage '" +
                       dir + "/stage.bin' --firmware '" + dir + "/fw.bin' --radio '" + dir +
                       "/radio.rps' --coproc-fw '" + dir + "/app.rps' --resources '" + dir +
                       "/res' --card '" + card + "'";
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "mkupdate failed\n");
        return 1;
    }
    // The screens' fonts, pictures and animations, as on a device.
    if (std::system(("'" + std::string(QUOR_MKCARD_PATH) + "' put '" + card + "' '" +
                     QUOR_SHARED_ASSETS_DIR + "' /ext/apps_assets/shared")
                        .c_str()) != 0) {
        std::fprintf(stderr, "mkcard failed\n");
        return 1;
    }
    const size_t dfu = file_size(dir + "/pkg/firmware.dfu");
    const size_t tar = file_size(dir + "/pkg/resources.tar");

    sim::coprocessor().configure({});
    harness::Options options;
    options.card_image = card;
    if (worker_only) {
        options.services = harness::services({"StorageSrv", "PowerSrv"});
    } else {
        auto table = harness::services({"StorageSrv", "PowerSrv", "BackDisplaySrv",
                                        "FrontDisplaySrv", "Gui", "UpdateExecutorSvc"});
        options.services = [table] {
            table();
            font_registry_startup(nullptr);
        };
        update_executor_set_observer(on_report);
    }
    options.expect_stop = true;
    options.until_ms = 3'600'000;
    uint64_t flash_busy = 0;
    double w0 = wall_s();
    harness::Result result = harness::run(
        [&] {
            mcu::flash_model().clear_counters();
            if (worker_only) {
                UpdateExecutorTask* task = update_executor_task_alloc();
                update_executor_task_set_progress_callback(
                    task,
                    [](const char* status, uint8_t stage, uint8_t percent, void*) {
                        on_report(status, stage, percent);
                    },
                    nullptr);
                update_executor_task_start(task);
            }
            for (;;) {
                quor_delay_ms(1000);
            }
        },
        options);
    double wall = wall_s() - w0;
    flash_busy = mcu::flash_model().counters().busy_ns;
    const board::Si917Stats& link = sim::coprocessor().stats();
    const auto& bauds = sim::coprocessor().transfer_bauds();

    if (result.stop != rtos_host::Stop::Reset || stages.empty() || stages.back().stage != 12) {
        std::fprintf(stderr, "the update did not complete: %s\n%s\n", last_status.c_str(),
                     result.report.c_str());
        return 1;
    }
    const uint64_t end_ns = result.end_ns;
    std::printf("%s\n", worker_only ? "The worker alone" : "The whole image, GUI on both displays");
    std::printf("Reference package: DfuSe %zu B, radio %zu B, application %zu B, tar %zu B\n", dfu,
                kRadioBytes, kAppBytes, tar);
    std::printf("Virtual duration by stage:\n");
    for (size_t i = 0; i < stages.size(); i++) {
        uint64_t until = i + 1 < stages.size() ? stages[i + 1].at_ns : end_ns;
        std::printf("  %2d %-22s %10.1f ms\n", stages[i].stage, kStageNames[stages[i].stage],
                    double(until - stages[i].at_ns) / 1e6);
    }
    std::printf("  whole update (boot to reset)  %10.1f ms\n", double(end_ns) / 1e6);

    // The lower bound: what the hardware cannot do faster.
    uint32_t baud = bauds.empty() ? 115200 : bauds.back();
    double kermit_ns = double(link.wire_bytes_in) * 10.0 / double(baud) * 1e9;  // 8N1
    double install_ns = 2 * double(board::Si917Config{}.install_ms) * 1e6;
    board::CardConfig card_config;
    // 4-bit bus at 50 MHz for eMMC in high-speed SDR: 25 MB/s.
    double card_bytes_ns = 1e9 / 25e6;
    double read_bytes = 3.0 * dfu + kRadioBytes + kAppBytes + tar;  // the DFU is read three times
    double written_bytes = double(kResourceFiles * kResourceFileBytes);
    double card_ns = read_bytes * card_bytes_ns + read_bytes / 512 * card_config.read_next_ns +
                     written_bytes * card_bytes_ns +
                     written_bytes / 512 * card_config.write_busy_ns;
    double bound = kermit_ns + install_ns + double(flash_busy) + card_ns;
    std::printf("Physical lower bound:\n");
    std::printf("  Kermit line: %llu bytes at %u baud   %10.1f ms\n",
                (unsigned long long)link.wire_bytes_in, baud, kermit_ns / 1e6);
    std::printf("  co-processor install (2 images)     %10.1f ms\n", install_ns / 1e6);
    std::printf("  flash erase and program            %10.1f ms\n", double(flash_busy) / 1e6);
    std::printf("  card transfers (%.0f B read, %.0f B written) %10.1f ms\n", read_bytes,
                written_bytes, card_ns / 1e6);
    std::printf("  sum                                 %10.1f ms\n", bound / 1e6);
    std::printf("Virtual duration / lower bound: %.2f\n", double(end_ns) / bound);
    std::printf("Peak heap: %zu bytes\n",
                xPortGetTotalHeapSize() - xPortGetMinimumEverFreeHeapSize());
    std::printf("Wall time %.2f s; %.1f virtual seconds per wall second\n", wall,
                double(end_ns) / 1e9 / wall);
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
