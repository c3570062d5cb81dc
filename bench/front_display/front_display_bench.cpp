// The front display's timing in virtual time: frames per second reached
// under continuous drawing, the scan's line and cycle rates, and the share
// of virtual time spent in the display's interrupt handlers.
//   front_display_bench
#include <cstdio>
#include <vector>

#include "applications/services/front_display/front_display.h"
#include "applications/services/front_display/front_display_encode.h"
#include "core/kernel.h"
#include "core/record.h"
#include "devices/led_chain_model.h"
#include "harness/harness.h"
#include "mcu/gpdma_model.h"
#include "mcu/mcu.h"
#include "mcu/tim_model.h"
#include "sim/board.h"

extern "C" {
void TIM5_IRQHandler(void);
void GPDMA1_Channel0_IRQHandler(void);
void GPDMA1_Channel1_IRQHandler(void);
void GPDMA1_Channel2_IRQHandler(void);
void GPDMA1_Channel3_IRQHandler(void);
void GPDMA1_Channel4_IRQHandler(void);
void GPDMA1_Channel5_IRQHandler(void);
void GPDMA1_Channel6_IRQHandler(void);
void GPDMA1_Channel7_IRQHandler(void);
void GPDMA1_Channel8_IRQHandler(void);
void GPDMA1_Channel9_IRQHandler(void);
void GPDMA1_Channel10_IRQHandler(void);
void GPDMA1_Channel11_IRQHandler(void);
}

namespace {

// The draw loop tests this limit before each frame, so the measured window can run slightly over
// it. Rates therefore divide by the measured length, not by 2000 ms.
constexpr uint64_t kWindowMs = 2000;

struct IsrClock {
    uint64_t entries = 0;
    uint64_t ns = 0;
};
// isr_dma is indexed by GPDMA channel, 0 to 11. All thirteen clocks sit at namespace scope because
// the wrapped handlers keep pointers to them.
IsrClock isr_tim5, isr_dma[12];

// Wraps a vector so that its entries and the virtual time inside are counted.
void wrap(int irqn, void (*vector)(), IsrClock* clock) {
    // The lambda copies the function pointer and the clock pointer, so the clock must outlive the
    // installed handler.
    mcu::irq_set_handler(irqn, [vector, clock] {
        uint64_t t0 = mcu::now_ns();
        vector();
        clock->entries++;
        clock->ns += mcu::now_ns() - t0;
    });
}

struct Figures {
    double fps = 0, line_hz = 0, bursts_hz = 0, isr_share = 0, isr_per_s = 0;
    uint64_t frames = 0, window_ns = 0;
};

void measure(Figures* f) {
    auto* d = static_cast<FrontDisplaySrv*>(quor_record_open(RECORD_FRONT_DISPLAY));
    auto& chain = sim::led_chain();
    // Start-up stays out of the figures: nothing is wrapped or counted until the chain model shows
    // lit selector bytes.
    while (chain.selector_bytes_lit() == 0) {
        quor_delay_ms(1);
    }
    // The position in this table is the channel number. The loop below uses the same index for the
    // interrupt number, the vector and the clock, so the order must hold.
    void (*const dma[12])() = {
        GPDMA1_Channel0_IRQHandler, GPDMA1_Channel1_IRQHandler,  GPDMA1_Channel2_IRQHandler,
        GPDMA1_Channel3_IRQHandler, GPDMA1_Channel4_IRQHandler,  GPDMA1_Channel5_IRQHandler,
        GPDMA1_Channel6_IRQHandler, GPDMA1_Channel7_IRQHandler,  GPDMA1_Channel8_IRQHandler,
        GPDMA1_Channel9_IRQHandler, GPDMA1_Channel10_IRQHandler, GPDMA1_Channel11_IRQHandler,
    };
    // The clocks start from zero and have no baseline to subtract, so the wrapping has to stay
    // right before the window opens.
    wrap(mcu::TimModel::kTim5Irqn, TIM5_IRQHandler, &isr_tim5);
    for (unsigned c = 0; c < 12; ++c) {
        wrap(mcu::GpdmaModel::irqn(c), dma[c], &isr_dma[c]);
    }
    std::vector<uint8_t> frame(FRONT_DISPLAY_FRAME_SIZE);
    const uint64_t t0 = mcu::now_ns();
    // The models' counters are already running by now, so each starting value is kept and
    // subtracted after the loop.
    const uint64_t frames0 = chain.frames_loaded();
    const uint64_t lines0 = mcu::tim5_model().updates();
    const uint64_t bursts0 = chain.bursts();
    // A new frame every millisecond: one is always waiting for the wire.
    for (unsigned n = 0; mcu::now_ns() - t0 < kWindowMs * 1'000'000ull; ++n) {
        for (size_t i = 0; i < frame.size(); ++i) {
            // Adding n changes every byte from one frame to the next: byte 5 is 5 in frame 0 and 6
            // in frame 1, wrapping at 256.
            frame[i] = uint8_t(i + n);
        }
        front_display_draw(d, frame.data());
        // The delay moves virtual time on, which is what brings the loop to its end.
        quor_delay_ms(1);
    }
    f->window_ns = mcu::now_ns() - t0;
    const double s = double(f->window_ns) / 1e9;
    f->frames = chain.frames_loaded() - frames0;
    f->fps = double(f->frames) / s;
    f->line_hz = double(mcu::tim5_model().updates() - lines0) / s;
    f->bursts_hz = double(chain.bursts() - bursts0) / s;
    uint64_t entries = isr_tim5.entries, ns = isr_tim5.ns;
    for (const IsrClock& c : isr_dma) {
        entries += c.entries;
        ns += c.ns;
    }
    f->isr_per_s = double(entries) / s;
    // A fraction of the window, not a percentage; main multiplies it by 100, so 0.0005 prints as
    // 0.0500 %.
    f->isr_share = double(ns) / double(f->window_ns);
}

}  // namespace

int main() {
    Figures f;
    harness::Options o;
    o.services = harness::services({"StorageSrv", "PowerSrv", "FrontDisplaySrv"});
    o.log_level = 2;
    harness::run([&f] { measure(&f); }, o);
    std::printf("front display, virtual time, window %.3f s\n", double(f.window_ns) / 1e9);
    std::printf("  frames to the wire    %8.1f /s (%llu frames, 13824 bytes each)\n", f.fps,
                (unsigned long long)f.frames);
    // A full scan is taken as 24 lines, so 24000 lines per second would print as 24.0 kHz and 1000
    // full scans.
    std::printf("  scan lines            %8.0f /s (%.1f kHz), full scans %.0f /s\n", f.line_hz,
                f.line_hz / 1e3, f.line_hz / 24);
    std::printf("  grey-scale bursts     %8.0f /s\n", f.bursts_hz);
    std::printf("  display interrupts    %8.1f /s, %.4f %% of virtual time inside them\n",
                f.isr_per_s, f.isr_share * 100);
    return 0;
}
