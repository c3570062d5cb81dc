// Frames per second in virtual time under continuous drawing. Deterministic:
// the figures are those of the models' bus and panel timing, not the host's.
//   displays_bench [seconds]
// Rear display: a drawing thread hands BackDisplaySrv a new frame every
// millisecond; reported are the panel's own frame rate, the frames written
// to the controller and shown, torn frames, and the SPI1 time per frame.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "applications/services/back_display/back_display.h"
#include "core/kernel.h"
#include "core/record.h"
#include "devices/ssd1320_model.h"
#include "harness/harness.h"
#include "mcu/mcu.h"
#include "mcu/spi_model.h"
#include "sim/board.h"

namespace {

void back_display(unsigned seconds) {
    harness::Options options;
    options.until_ms = (seconds + 5) * 1000ull;
    options.services = harness::services({"BackDisplaySrv"});
    harness::run(
        [seconds] {
            auto* display = static_cast<BackDisplaySrv*>(quor_record_open(RECORD_BACK_DISPLAY));
            board::Ssd1320Model& panel = sim::ssd1320();
            std::vector<uint8_t> frame(back_display_get_width() * back_display_get_height());
            const uint64_t t0 = mcu::now_ns();
            const uint64_t frames0 = panel.frames(), shown0 = panel.change_count();
            const uint64_t bytes0 = panel.data_bytes(), torn0 = panel.torn_frames();
            const uint64_t spi0 = mcu::spi1_model().frames_sent();
            for (unsigned step = 0; mcu::now_ns() - t0 < seconds * 1'000'000'000ull; step++) {
                for (size_t i = 0; i < frame.size(); i++) {
                    frame[i] = uint8_t(i % 160 + step);
                }
                back_display_draw(display, frame.data());
                quor_delay_ms(1);
            }
            const double s = double(mcu::now_ns() - t0) / 1e9;
            const uint64_t written = (panel.data_bytes() - bytes0) / 6400;
            const double spi_ms = double(mcu::spi1_model().frames_sent() - spi0) *
                                  double(mcu::spi1_model().frame_ns()) / 1e6 /
                                  double(written ? written : 1);
            std::printf(
                "back display: panel %.2f Hz (period %.3f ms), %.2f frames/s written, "
                "%.2f frames/s shown, %llu torn, SPI1 %.3f ms per frame at %.0f Mbit/s\n",
                double(panel.frames() - frames0) / s, panel.frame_period_ns() / 1e6,
                double(written) / s, double(panel.change_count() - shown0) / s,
                (unsigned long long)(panel.torn_frames() - torn0), spi_ms,
                8e3 / double(mcu::spi1_model().frame_ns()));
        },
        options);
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned seconds = argc > 1 ? unsigned(std::atoi(argv[1])) : 10;
    back_display(seconds ? seconds : 10);
    return 0;
}
