// Chip mode on the demo update: how fast the instruction-set simulator runs
// (virtual seconds and simulated instructions per wall second), and what one
// GUI frame of each display costs on the chip (cycles of the renderer's
// render_areas per call, the rear 160-pixel-wide OLED and the front
// 72-pixel-wide matrix told apart by the display's width), with the share of
// the core rendering takes over the run.
//   chip_bench [ELF]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>

int main(int argc, char** argv) {
    const std::string elf = argc > 1 ? argv[1] : QUOR_CHIP_ELF;
    const std::string card = "/tmp/chip-bench-" + std::to_string(getpid()) + ".img";
    const std::string command = std::string(QUOR_SIM_PATH) + " --quiet --chip '" + elf +
                                "' --card-out '" + card +
                                "' --chip-profile render_areas 2>/dev/null";
    const auto start = std::chrono::steady_clock::now();
    FILE* sim = popen(command.c_str(), "r");
    if (sim == nullptr) {
        std::perror("quor-sim");
        return 1;
    }
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, sim)) > 0) {
        out.append(buf, n);
    }
    const int status = pclose(sim);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(card.c_str());
    std::smatch m;
    if (status != 0 || !std::regex_search(out, m, std::regex("\"virtual_ms\":(\\d+)"))) {
        std::fprintf(stderr, "chip_bench: the demo update did not complete (status %d)\n", status);
        return 1;
    }
    const double virtual_s = std::stod(m[1]) / 1000.0;
    std::regex_search(out, m, std::regex("\"instructions\":(\\d+),\"cycles\":(\\d+)"));
    const double instructions = std::stod(m[1]);
    const double cycles = std::stod(m[2]);
    std::printf(
        "demo update in chip mode: %.3f virtual s in %.2f wall s: %.2f virtual s per "
        "wall s, %.1f M instructions per wall s (%.0f M instructions, %.0f M cycles)\n",
        virtual_s, wall, virtual_s / wall, instructions / wall / 1e6, instructions / 1e6,
        cycles / 1e6);
    std::regex call(
        "\\{\"function\":\"render_areas\",\"key\":(\\d+),\"calls\":(\\d+),\"cycles\":(\\d+),"
        "\"max_cycles\":(\\d+)\\}");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), call); it != std::sregex_iterator();
         ++it) {
        const long width = std::stol((*it)[1]);
        const double calls = std::stod((*it)[2]);
        const double total = std::stod((*it)[3]);
        const double most = std::stod((*it)[4]);
        std::printf(
            "%s display (%ld px wide): %.0f frames rendered, %.0f cycles per frame on "
            "average, %.0f at most (%.2f ms at 160 MHz); rendering took %.2f %% of the "
            "core over the update\n",
            width == 160  ? "rear"
            : width == 72 ? "front"
                          : "a",
            width, calls, total / calls, most, most / 160e3, 100.0 * total / cycles);
    }
    return 0;
}
