// The firmware path's figures: the CRC of a 4 MiB file through the whole
// storage stack, and the write and compare passes of a 1 MiB DfuSe image
// into the flash model against the model's own erase and program times for
// those pages (the physical lower bound). Device figures are virtual time
// (deterministic); wall figures depend on the machine.
//   flash_bench [image-dir]
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/record.h"
#include "harness/dfu_test_support.h"
#include "harness/harness.h"
#include "lib/storage/storage.h"
#include "lib/toolbox/crc32_calc.h"
#include "lib/toolbox/update_lib/dfu_file.h"
#include "mcu/flash_model.h"
#include "mcu/mcu.h"

namespace {

constexpr size_t kCrcFileBytes = 4u << 20;
constexpr size_t kDfuBytes = 1u << 20;
// Files are written in pieces of 65,536 bytes, so the 4 MiB file takes 64 writes.
constexpr size_t kChunk = 64u << 10;

// The steady clock has no meaningful zero, so these values are good for differences only.
double wall_s() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Timed {
    uint64_t ns = 0;
    double wall = 0;
};

template <typename F>
Timed timed(F&& f) {
    // Both clocks are read around the same call: ns is the device's virtual time and wall the
    // host's. The callable's result is dropped, so callers pass results out through captured
    // variables.
    uint64_t t0 = mcu::now_ns();
    double w0 = wall_s();
    f();
    return {mcu::now_ns() - t0, wall_s() - w0};
}

// A write that stores fewer bytes than asked counts as failure and ends the loop. The file object
// is freed on success and failure alike.
bool write_file(Storage* storage, const char* path, const std::string& content) {
    File* file = storage_file_alloc(storage);
    bool ok = storage_file_open(file, path, FSAM_WRITE, FSOM_CREATE_ALWAYS);
    for (size_t at = 0; ok && at < content.size(); at += kChunk) {
        // The last piece may be short: 100,000 bytes go out as 65,536 and then 34,464.
        size_t n = std::min(kChunk, content.size() - at);
        ok = storage_file_write(file, content.data() + at, n) == n;
    }
    storage_file_free(file);
    return ok;
}

struct Figures {
    // Null means every step worked. Otherwise it names the step that failed, and main prints it
    // instead of the figures.
    const char* failure = nullptr;
    Timed crc, dfu_crc, write, compare;
    uint32_t crc_value = 0, crc_expected = 0;
    mcu::FlashModel::Counters counters;
};

// Runs inside the harness, where the storage service is available. The order matters: the files
// must exist before they are read, the DfuSe file must validate before it is programmed, and the
// compare pass needs the flash the write pass has filled.
void measure(Storage* storage, const std::string& crc_file, const std::string& dfu, Figures* f) {
    if (!write_file(storage, "/ext/crc.bin", crc_file) ||
        !write_file(storage, "/ext/firmware.dfu", dfu)) {
        f->failure = "writing the files";
        return;
    }
    File* file = storage_file_alloc(storage);
    if (!storage_file_open(file, "/ext/crc.bin", FSAM_READ, FSOM_OPEN_EXISTING)) {
        f->failure = "opening the CRC file";
        storage_file_free(file);
        return;
    }
    f->crc = timed([&] { f->crc_value = crc32_calc_file(file, nullptr, nullptr); });
    // Closed but not freed, because the same file object opens the DfuSe file next.
    storage_file_close(file);

    const DfuValidationParams device = {0x0483, 0xDF11, 0xFFFF};
    bool ok = storage_file_open(file, "/ext/firmware.dfu", FSAM_READ, FSOM_OPEN_EXISTING);
    uint8_t targets = 0;
    f->dfu_crc = timed([&] {
        // The chain stops at the first failure, so headers are checked only after the CRC holds. A
        // failed open also ends up here. Zero targets counts as failure, and a valid count is what
        // both passes below work through.
        ok = ok && dfu_file_validate_crc(file, nullptr, nullptr) &&
             (targets = dfu_file_validate_headers(file, &device)) != 0;
    });
    if (!ok) {
        f->failure = "validating the DfuSe file";
        storage_file_free(file);
        return;
    }
    // Cleared here and read right after the write pass, so the counters describe that pass alone
    // and not the compare pass.
    mcu::flash_model().clear_counters();
    DfuUpdateTask write = dfu_test::program_task();
    f->write = timed([&] { ok = dfu_file_process_targets(&write, file, targets); });
    f->counters = mcu::flash_model().counters();
    DfuUpdateTask compare = dfu_test::compare_task();
    // Skipped when the write pass failed; the time would then be near zero, but f->failure keeps
    // main from printing it.
    f->compare = timed([&] { ok = ok && dfu_file_process_targets(&compare, file, targets); });
    storage_file_free(file);
    if (!ok) {
        f->failure = "programming or comparing the flash";
    }
}

// Uses decimal megabytes: 4,194,304 bytes in 0.5 s give 8.39 MB/s. A time of zero yields 0 instead
// of a division by zero.
double mb_s(double bytes, double s) {
    return s > 0 ? bytes / s / 1e6 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "/tmp";
    // The process id in the name keeps runs that share a directory from overwriting each other's
    // card image.
    std::string image = dir + "/flash_bench_" + std::to_string(getpid()) + ".img";
    std::string command = std::string(QUOR_MKCARD_PATH) + " create " + image + " 1G > /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "mkcard failed\n");
        return 1;
    }
    const std::string crc_file = dfu_test::pattern(kCrcFileBytes, 1);
    const std::string dfu =
        dfu_test::build({{{mcu::FlashModel::kMemBase, dfu_test::pattern(kDfuBytes, 2)}}});
    Figures f;
    // Computed by zlib from the bytes in memory, so it depends on neither the storage stack nor
    // crc32_calc_file, the two things it is checked against.
    f.crc_expected = uint32_t(crc32(0, (const Bytef*)crc_file.data(), uInt(crc_file.size())));
    mcu::flash_model().power_on_reset();

    harness::Options options;
    options.card_image = image;
    options.services = harness::services({"StorageSrv", "PowerSrv"});
    // One hour of virtual time as an upper limit; a run that reaches it is reported as failed.
    options.until_ms = 3'600'000;
    harness::Result result = harness::run(
        [&] {
            Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
            measure(storage, crc_file, dfu, &f);
            quor_record_close(RECORD_STORAGE);
        },
        options);
    // Removed before the results are checked, so the failure exits below leave no card image
    // behind.
    std::remove(image.c_str());
    // Both tests are needed: a run can stop early without measure() setting a failure, and
    // measure() can fail in a run that finishes normally.
    if (result.stop != rtos_host::Stop::Finished || f.failure != nullptr) {
        std::fprintf(stderr, "failed: %s\n%s\n", f.failure ? f.failure : "run",
                     result.report.c_str());
        return 1;
    }
    // Speed figures for a wrong CRC would mean nothing, so a mismatch ends the program before
    // anything is printed.
    if (f.crc_value != f.crc_expected) {
        std::fprintf(stderr, "CRC %08X differs from zlib's %08X\n", f.crc_value, f.crc_expected);
        return 1;
    }
    std::printf("MB = 10^6 bytes; eMMC card; device figures in virtual time\n");
    std::printf("CRC of a 4 MiB file through the storage stack:\n");
    std::printf("  device %8.1f ms  %7.2f MB/s    wall %8.1f ms  %7.2f MB/s\n", f.crc.ns / 1e6,
                mb_s(kCrcFileBytes, f.crc.ns / 1e9), f.crc.wall * 1e3,
                mb_s(kCrcFileBytes, f.crc.wall));

    const uint64_t pages = kDfuBytes / mcu::FlashModel::kPageSize;
    // One erase plus 64 burst programs for each page, from the model's own timings. Reading the
    // file from the card is not part of it.
    const uint64_t bound_ns =
        pages * (mcu::FlashModel::kPageEraseNs + 64 * mcu::FlashModel::kBurstNs);
    std::printf("DfuSe image of 1 MiB (%llu pages, one element):\n", (unsigned long long)pages);
    std::printf("  CRC and header check   device %8.1f ms    wall %8.1f ms\n", f.dfu_crc.ns / 1e6,
                f.dfu_crc.wall * 1e3);
    std::printf("  write pass             device %8.1f ms    wall %8.1f ms\n", f.write.ns / 1e6,
                f.write.wall * 1e3);
    std::printf("  compare pass           device %8.1f ms    wall %8.1f ms\n", f.compare.ns / 1e6,
                f.compare.wall * 1e3);
    std::printf(
        "  flash model: %llu erases x %.1f ms + %llu bursts x %.0f us + %llu quad-words"
        " = %.1f ms busy\n",
        (unsigned long long)f.counters.page_erases, mcu::FlashModel::kPageEraseNs / 1e6,
        (unsigned long long)f.counters.bursts, mcu::FlashModel::kBurstNs / 1e3,
        (unsigned long long)f.counters.quad_words, f.counters.busy_ns / 1e6);
    // A ratio of 1.000 would mean the write pass took no longer than the erases and programs
    // themselves. The second ratio adds the compare time but divides by the same write-only bound.
    std::printf(
        "  lower bound (erase + program of %llu pages) %.1f ms; write pass %.3f x, "
        "write + compare %.3f x of it\n",
        (unsigned long long)pages, bound_ns / 1e6, double(f.write.ns) / double(bound_ns),
        double(f.write.ns + f.compare.ns) / double(bound_ns));
    return 0;
}
