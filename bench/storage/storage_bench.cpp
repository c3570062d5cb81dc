// Sequential write, then read, of one 16 MiB file through the whole stack:
// the file API, the storage service, the file system, the SD/MMC host and the
// card model. Device figures are in virtual time (deterministic); host
// figures are wall time and depend on the machine.
//   storage_bench [image-dir]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/record.h"
#include "harness/harness.h"
#include "lib/storage/storage.h"
#include "mcu/mcu.h"
#include "mcu/sdmmc_model.h"

namespace {

constexpr size_t kFileBytes = 16u << 20;
constexpr size_t kChunkBytes = 1u << 20;  // per API call; the API splits it further
// 4 data lines at 40 MHz, one bit per line and clock.
constexpr double kReferenceBusMBps = 4 * 40e6 / 8 / 1e6;

// Outside the image heap: a chunk is half its size.
uint8_t chunk[kChunkBytes];

struct Figures {
    bool ok = false;
    const char* failure = "";
    mcu::SdBusCard::Bus bus = {};
    uint64_t write_ns = 0, read_ns = 0;
    double write_wall_s = 0, read_wall_s = 0;
};

uint8_t pattern(size_t at) {
    return uint8_t(at * 7 + (at >> 16));
}

double now_wall_s() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Times only the storage calls; filling and checking the pattern is left out
// of the wall figures (it costs no virtual time anyway).
struct Stopwatch {
    uint64_t* device_ns;
    double* wall_s;
    uint64_t t0 = mcu::now_ns();
    double w0 = now_wall_s();
    ~Stopwatch() {
        *device_ns += mcu::now_ns() - t0;
        *wall_s += now_wall_s() - w0;
    }
};

void measure(Storage* storage, Figures* f) {
    File* file = storage_file_alloc(storage);
    bool ok;
    {
        Stopwatch watch{&f->write_ns, &f->write_wall_s};
        ok = storage_file_open(file, "/ext/bench.bin", FSAM_WRITE, FSOM_CREATE_ALWAYS);
    }
    for (size_t done = 0; ok && done < kFileBytes; done += kChunkBytes) {
        for (size_t i = 0; i < kChunkBytes; i++)
            chunk[i] = pattern(done + i);
        Stopwatch watch{&f->write_ns, &f->write_wall_s};
        ok = storage_file_write(file, chunk, kChunkBytes) == kChunkBytes;
    }
    if (ok) {
        // The close flushes what the file system still holds.
        Stopwatch watch{&f->write_ns, &f->write_wall_s};
        ok = storage_file_close(file);
    }
    if (!ok) {
        f->failure = "write";
        storage_file_free(file);
        return;
    }

    {
        Stopwatch watch{&f->read_ns, &f->read_wall_s};
        ok = storage_file_open(file, "/ext/bench.bin", FSAM_READ, FSOM_OPEN_EXISTING) &&
             storage_file_size(file) == kFileBytes;
    }
    for (size_t done = 0; ok && done < kFileBytes; done += kChunkBytes) {
        {
            Stopwatch watch{&f->read_ns, &f->read_wall_s};
            ok = storage_file_read(file, chunk, kChunkBytes) == kChunkBytes;
        }
        for (size_t i = 0; ok && i < kChunkBytes; i++)
            ok = chunk[i] == pattern(done + i);
    }
    if (ok) {
        Stopwatch watch{&f->read_ns, &f->read_wall_s};
        ok = storage_file_close(file);
    }
    storage_file_free(file);
    if (!ok) {
        f->failure = "read back";
        return;
    }
    f->bus = mcu::sdmmc1_model().bus();
    f->ok = true;
}

double mb_per_s(double bytes, double seconds) {
    return seconds > 0 ? bytes / seconds / 1e6 : 0;
}

int run_kind(const std::string& image, bool emmc) {
    std::string command = std::string(QUOR_MKCARD_PATH) + " create " + image + " 1G > /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "mkcard failed\n");
        return 1;
    }
    Figures f;
    harness::Options options;
    options.card_image = image;
    options.card_is_emmc = emmc;
    options.services = harness::services({"StorageSrv", "PowerSrv"});
    options.until_ms = 3'600'000;
    harness::Result result = harness::run(
        [&] {
            Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
            measure(storage, &f);
            quor_record_close(RECORD_STORAGE);
        },
        options);
    std::remove(image.c_str());
    const char* name = emmc ? "eMMC" : "SD";
    if (result.stop != rtos_host::Stop::Finished || !f.ok) {
        std::fprintf(stderr, "%s: failed (%s)\n%s\n", name, f.failure, result.report.c_str());
        return 1;
    }
    double bus_mbps = f.bus.width * double(f.bus.hz) * (f.bus.ddr ? 2 : 1) / 8 / 1e6;
    double write_dev = mb_per_s(kFileBytes, f.write_ns / 1e9);
    double read_dev = mb_per_s(kFileBytes, f.read_ns / 1e9);
    std::printf("%s card, bus %u-bit%s at %.1f MHz (raw %.1f MB/s); 16 MiB in 1 MiB calls\n", name,
                f.bus.width, f.bus.ddr ? " DDR" : "", f.bus.hz / 1e6, bus_mbps);
    auto row = [&](const char* what, double device, uint64_t ns, double wall_s) {
        std::printf(
            "  %-5s  device %6.2f MB/s (%4.0f ms; %5.1f%% of 20 MB/s, %5.1f%% of this bus)"
            "   wall %7.2f MB/s\n",
            what, device, ns / 1e6, 100 * device / kReferenceBusMBps, 100 * device / bus_mbps,
            mb_per_s(kFileBytes, wall_s));
    };
    row("write", write_dev, f.write_ns, f.write_wall_s);
    row("read", read_dev, f.read_ns, f.read_wall_s);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "/tmp";
    std::printf("MB = 10^6 bytes; reference: a 4-bit bus at 40 MHz moves at most %.0f MB/s\n",
                kReferenceBusMBps);
    std::fflush(stdout);
    int failures = 0;
    // One boot per process: the image's static state does not survive a reboot.
    for (bool emmc : {true, false}) {
        pid_t child = fork();
        if (child == 0) {
            std::string image = dir + "/storage_bench_" + std::to_string(getpid()) + ".img";
            _exit(run_kind(image, emmc));
        }
        int status = 0;
        waitpid(child, &status, 0);
        failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return failures ? 1 : 0;
}
