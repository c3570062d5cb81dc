// The audio block as start-up leaves it, and its DMA channel's interrupt.
#include "targets/hal/quor_hal_sai.h"

#include <gtest/gtest.h>

#include <vector>

#include "harness/harness.h"
#include "mcu/gpdma_model.h"
#include "mcu/gpio_model.h"
#include "mcu/sai_model.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/stm32u5/quor_hal_dma_regs.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr unsigned kPortA = 0, kPortH = 7;

// Nothing here calls the init function: the checks read what the harness start-up has left behind.
TEST(QuorHalSai, StartUpConfiguresTheBlockAndLeavesItAndTheAmplifierOff) {
    harness::Result result = harness::run([] {
        const auto amp = mcu::gpio_model().pin(kPortH, 3);
        EXPECT_EQ(amp.mode, mcu::GpioModel::Output);
        EXPECT_FALSE(amp.output);
        for (unsigned pin : {8u, 9u, 10u}) {
            EXPECT_TRUE(mcu::gpio_model().routed(kPortA, pin, 13)) << pin;
        }
        EXPECT_FALSE(mcu::sai1_model().running());
        // 160 MHz / (14 * 256), truncated.
        EXPECT_EQ(mcu::sai1_model().frame_hz(), 44642u);
        EXPECT_TRUE(quor_hal_gpdma_channel[quor_hal_sai.dma_channel].allocated);
        const uint32_t cr =
            quor_reg_read32(QUOR_GPDMA_CH(quor_hal_sai.dma_channel) + QUOR_GPDMA_CCR);
        EXPECT_EQ(cr & 0x7F00u, 0x5F00u);  // every interrupt but suspend
    });
    EXPECT_NE(result.log.find("mckdiv: 14, real_freq: 44642"), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("error: 1.23%"), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("quor_hal_sai_init done"), std::string::npos) << result.log;
}

// Interrupt context: no allocation.
QuorHalSaiEvent events[8];
// Not reset between tests, so the exact count expected below relies on a single test recording
// events.
int event_count = 0;
void record(QuorHalSaiEvent event, void*) {
    if (event_count < 8) {
        events[event_count++] = event;
    }
}

// Programs one pass of halfwords from an incrementing source to the fixed data register of block
// A, paced by the block's requests. The length is in bytes, and the enable bit comes last, once
// the other registers are in place. Interrupt enables are kept from start-up, because the control
// register is only added to.
void arm(uint32_t source, uint32_t bytes) {
    const uint32_t ch = QUOR_GPDMA_CH(quor_hal_sai.dma_channel);
    quor_reg_write32(ch + QUOR_GPDMA_CTR1,
                     QUOR_GPDMA_TR1_SDW(1) | QUOR_GPDMA_TR1_DDW(1) | QUOR_GPDMA_TR1_SINC);
    quor_reg_write32(ch + QUOR_GPDMA_CTR2,
                     QUOR_GPDMA_TR2_REQSEL(QUOR_GPDMA_REQ_SAI1_A) | QUOR_GPDMA_TR2_DREQ);
    quor_reg_write32(ch + QUOR_GPDMA_CBR1, bytes);
    quor_reg_write32(ch + QUOR_GPDMA_CSAR, source);
    quor_reg_write32(ch + QUOR_GPDMA_CDAR, 0x40015400u + 0x20u);
    quor_reg_set(ch + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_EN);
}

TEST(QuorHalSai, TheStreamMovesAtTheFrameRateAndCallsBackAtHalfAndEnd) {
    harness::run([] {
        static std::vector<uint16_t> samples(64);
        // Distinct values, 1000 to 1063, so a lost, repeated or swapped sample shows in the
        // comparison.
        for (size_t i = 0; i < samples.size(); i++) {
            samples[i] = uint16_t(1000 + i);
        }
        quor_hal_sai.callback = record;
        // 64 samples of two bytes each, so the half-transfer event falls after 32 samples.
        arm(quor_hal_dma_address(samples.data()), 128);
        const uint64_t t0 = mcu::now_ns();
        quor_reg_set(0x40015400u + 0x04u, 1u << 16);  // block A on
        // Waits for the samples to leave the block, not for the callback, so the time measured
        // covers the whole stream.
        while (mcu::sai1_model().sent().size() < 64) {
            (void)quor_reg_read32(0xE0001004u);
        }
        const uint64_t took_us = (mcu::now_ns() - t0) / 1000;
        EXPECT_EQ(mcu::sai1_model().sent(), samples);
        // 64 frames at 44642 Hz take about 1434 us; the tolerance is a little over one frame of
        // 22.4 us.
        EXPECT_NEAR(double(took_us), 64e6 / 44642.0, 30.0);
        ASSERT_EQ(event_count, 2);
        EXPECT_EQ(events[0], QuorHalSaiEventHalfTransfer);
        EXPECT_EQ(events[1], QuorHalSaiEventTransferComplete);
        EXPECT_TRUE(quor_hal_sai_disable());
    });
}

TEST(QuorHalSai, ADataErrorOnTheAudioChannelStopsTheSystem) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;
    harness::Result result = harness::run(
        [] {
            // Block A is not switched on here; the bad source address alone has to raise the
            // error.
            arm(0x30000000u, 16);  // no memory there
            // Gives the error time to surface before the body returns.
            for (int i = 0; i < 1000; i++) {
                (void)quor_reg_read32(0xE0001004u);
            }
        },
        options);
    EXPECT_TRUE(harness::is_crash_report(result.report, "SAI DMA data transfer error"))
        << result.report;
}

}  // namespace
