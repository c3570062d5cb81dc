// Kermit throughput to the SiWx917 bootloader model at 921600 baud, in
// virtual time (deterministic): two 1.8 MB images (random bytes; 40 % in
// zero runs) and two peer turnarounds (none; 1 ms). For each: payload bytes
// per second against the line's cap for that byte mix (every wire byte the
// sender puts on the line, prefixing and framing included, at 10 bits), and
// the share of the transfer time the line stood idle.
//   kermit_bench [image-dir]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "applications/system/updater/sl_updater/sl_updater.h"
#include "devices/siwx917_model.h"
#include "harness/harness.h"
#include "sim/board.h"

namespace {

constexpr size_t kImageBytes = 1'800'000;
constexpr double kLineBaud = 921600.0;
// What the MCU's divider gives for 921600 from 160 MHz (160e6 / 174).
constexpr double kSenderBaud = 160e6 / 174;

std::vector<uint8_t> make_image(bool zero_runs) {
    std::vector<uint8_t> image(kImageBytes);
    uint32_t x = 12345;
    for (size_t i = 0; i < image.size(); i++) {
        x = x * 1664525u + 1013904223u;
        // 400 zero bytes in every 1000: 40 % of the image in runs.
        image[i] = (zero_runs && (i % 1000) < 400) ? 0 : uint8_t(x >> 24);
    }
    return image;
}

bool shell(const std::string& command) {
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

struct Run {
    const char* image;
    const char* path;
    uint64_t turnaround_ns;
    bool ok = false;
    board::Si917Stats stats;
    size_t received = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "/tmp";
    std::string card = dir + "/kermit_bench_" + std::to_string(getpid()) + ".img";
    std::string mkcard = QUOR_MKCARD_PATH;
    const std::pair<const char*, bool> images[] = {{"random", false}, {"zero-runs", true}};
    if (!shell(mkcard + " create " + card + " 1G >/dev/null")) {
        std::fprintf(stderr, "kermit_bench: cannot make the card\n");
        return 1;
    }
    for (auto [name, zeros] : images) {
        std::string host = dir + "/kermit_bench_" + name + ".rps";
        std::vector<uint8_t> image = make_image(zeros);
        std::ofstream(host, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), image.size());
        bool put = shell(mkcard + " put " + card + " " + host + " /ext/" + name + ".rps");
        std::remove(host.c_str());
        if (!put) {
            std::fprintf(stderr, "kermit_bench: cannot put %s\n", name);
            return 1;
        }
    }

    std::vector<Run> runs = {
        {"random", "/ext/random.rps", 0, false, {}, 0},
        {"random", "/ext/random.rps", 1'000'000, false, {}, 0},
        {"zero-runs", "/ext/zero-runs.rps", 0, false, {}, 0},
        {"zero-runs", "/ext/zero-runs.rps", 1'000'000, false, {}, 0},
    };
    harness::Options options;
    options.card_image = card;
    options.services = harness::services({"StorageSrv", "PowerSrv"});
    options.until_ms = 3'600'000;
    auto wall0 = std::chrono::steady_clock::now();
    harness::run(
        [&] {
            SlUpdater* updater = sl_updater_alloc();
            for (Run& r : runs) {
                board::Si917Config config;
                config.turnaround_ns = r.turnaround_ns;
                config.install_ms = 100;
                sim::coprocessor().configure(config);
                r.ok = sl_updater_run(updater, r.path, true, 30, 0) == SlUpdaterStatusOk;
                r.stats = sim::coprocessor().stats();
                auto it = sim::coprocessor().images().find("NWP0");
                r.received = it == sim::coprocessor().images().end() ? 0 : it->second.data.size();
            }
            sl_updater_free(updater);
        },
        options);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::remove(card.c_str());

    std::printf("Kermit to the bootloader model, 921600 baud, %zu-byte images (virtual time)\n",
                kImageBytes);
    std::printf("%-10s %11s %9s %12s %12s %7s %9s\n", "image", "turnaround", "time s",
                "payload B/s", "cap B/s", "of cap", "idle");
    int status = 0;
    for (const Run& r : runs) {
        if (!r.ok || r.received != kImageBytes) {
            std::printf("%-10s %9.1fms  transfer FAILED\n", r.image, r.turnaround_ns / 1e6);
            status = 1;
            continue;
        }
        double seconds = (r.stats.break_ns - r.stats.first_packet_ns) / 1e9;
        double rate = kImageBytes / seconds;
        // Payload over wire bytes: the mix's efficiency; the cap is the line's
        // byte rate scaled by it.
        double cap = kLineBaud / 10.0 * kImageBytes / double(r.stats.wire_bytes_in);
        double busy = r.stats.wire_bytes_in * 10.0 / kSenderBaud;
        std::printf("%-10s %9.1fms %9.2f %12.0f %12.0f %6.1f%% %8.1f%%\n", r.image,
                    r.turnaround_ns / 1e6, seconds, rate, cap, 100.0 * rate / cap,
                    100.0 * (1.0 - busy / seconds));
    }
    std::printf(
        "(idle: time the sender's line carried nothing, mostly waiting for answers;\n"
        " the MCU's divider gives %.0f baud for 921600, a 0.22 %% shortfall counted in\n"
        " \"of cap\".) Host wall time for all runs: %.1f s\n",
        kSenderBaud, wall);
    return status;
}
