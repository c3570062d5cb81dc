#include "applications/services/front_display/front_display_driver.h"
#include "applications/services/front_display/front_display_encode.h"

#include <string.h>

#include "core/check.h"
#include "core/kernel.h"
#include "core/log.h"
#include "targets/hal/quor_hal_cortex.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/hal/quor_hal_octospi.h"
#include "targets/hal/quor_hal_scan.h"

#define TAG "FrontDisplayDrv"

namespace {

constexpr unsigned kTransfers = FRONT_DISPLAY_WIDTH * FRONT_DISPLAY_HEIGHT;
constexpr unsigned kRegWriteSize = FRONT_DISPLAY_REG_WRITE_SIZE;
constexpr uint8_t kVsyncByte = 0xA8;  // LE high for three clocks
constexpr uint8_t kStartupFrames = 10;
constexpr uint8_t kRefreshRunning = 11;
// A frame takes under 4 ms on the wire, a register write microseconds.
constexpr uint32_t kTransferTimeoutMs = 50;
constexpr uint32_t kRegTimeoutUs = 10000;

struct FrontDisplayDriver {
    uint8_t spi_buf[FRONT_DISPLAY_STREAM_SIZE];
    uint16_t gamma_lut[256];
    uint16_t index_lut[kTransfers];
    uint32_t dma_channel;
    volatile uint8_t refresh_count;
    volatile uint8_t vsync_count;
    FrontDisplayCallback load_done_callback;
    void* callback_context;
    bool channel_allocated;
};
FrontDisplayDriver driver;

bool wait_channel_idle(uint32_t timeout_us) {
    const uint32_t per_us = quor_hal_cpu_get_cycles_per_us();
    const uint32_t start = quor_hal_cpu_get_cycle_count();
    while (!quor_hal_octospi_dma_is_idle(driver.dma_channel)) {
        if ((quor_hal_cpu_get_cycle_count() - start) / per_us > timeout_us) {
            return false;
        }
    }
    return true;
}

// Sends bytes of spi_buf at once (not in step with the scan).
bool send_now(uint32_t size, uint32_t timeout_us) {
    quor_hal_octospi_dma_arm(driver.dma_channel, driver.spi_buf, size);
    quor_hal_octospi_dma_start(driver.dma_channel);
    return wait_channel_idle(timeout_us);
}

bool led_driver_write_reg(LedDriverCommand cmd, const uint16_t data[3]) {
    led_driver_encode_reg(driver.spi_buf, cmd, data);
    return send_now(kRegWriteSize, kRegTimeoutUs);
}

bool front_display_driver_send_init(void) {
    const uint16_t cfg1[3] = {0x1730, 0x1730, 0x1730};
    const uint16_t cfg2[3] = {0x7FFF, 0x73FF, 0x5FFF};
    const uint16_t cfg3[3] = {0x41F7, 0x41F7, 0x41F7};
    const uint16_t cfg4[3] = {0x4001, 0x4001, 0x4001};
    const uint16_t zero[3] = {0, 0, 0};
    return led_driver_write_reg(LedDriverCmdWriteCfg1, cfg1) &&
           led_driver_write_reg(LedDriverCmdWriteCfg2, cfg2) &&
           led_driver_write_reg(LedDriverCmdWriteCfg3, cfg3) &&
           led_driver_write_reg(LedDriverCmdWriteCfg4, cfg4) &&
           led_driver_write_reg(LedDriverCmdEnOp, zero);
}

// Arms the encoded frame; the scan starts it (steps 2 and 3).
void arm_frame(void) {
    quor_hal_octospi_dma_tc_clear(driver.dma_channel);
    quor_hal_octospi_dma_tc_irq(driver.dma_channel, true);
    quor_hal_octospi_dma_arm(driver.dma_channel, driver.spi_buf, FRONT_DISPLAY_STREAM_SIZE);
    front_display_scan_data_sync_enable();
}

// The first compare after a full scan pass: VSYNC during start-up, then data.
void scan_sync_irq(void*) {
    if (driver.vsync_count < kStartupFrames) {
        quor_hal_octospi_write_byte(kVsyncByte);
        driver.vsync_count = (uint8_t)(driver.vsync_count + 1);
    }
    quor_hal_octospi_dma_start(driver.dma_channel);
    quor_hal_scan_timer_cc1_irq(false);
}

void octospi_dma_tc_irq(void*) {
    if (!quor_hal_octospi_dma_tc_irq_enabled(driver.dma_channel) ||
        !quor_hal_octospi_dma_tc_flag(driver.dma_channel)) {
        return;
    }
    quor_hal_octospi_dma_tc_irq(driver.dma_channel, false);
    quor_hal_octospi_dma_tc_clear(driver.dma_channel);
    if (driver.refresh_count < kStartupFrames) {
        driver.refresh_count = (uint8_t)(driver.refresh_count + 1);
    } else if (driver.refresh_count == kStartupFrames) {
        front_display_scan_output_enable(true);
        driver.refresh_count = kRefreshRunning;
    } else if (driver.load_done_callback) {
        driver.load_done_callback(driver.callback_context);
    }
}

// A transfer is over once its interrupt has run (it disables itself).
bool wait_transfer_done(void) {
    for (uint32_t ms = 0; quor_hal_octospi_dma_tc_irq_enabled(driver.dma_channel); ++ms) {
        if (ms >= kTransferTimeoutMs) {
            return false;
        }
        quor_delay_ms(1);
    }
    return true;
}

}  // namespace

extern "C" {

bool front_display_driver_init(uint8_t initial_brightness) {
    memset(&driver, 0, sizeof(driver));
    front_display_index_lut_generate(driver.index_lut);
    front_display_gamma_lut_generate(driver.gamma_lut, initial_brightness);
    quor_hal_octospi_init(7);  // 160 MHz / 8: 20 MHz data clock
    quor_check(quor_hal_dma_allocate_gpdma_channel(&driver.dma_channel));
    driver.channel_allocated = true;
    quor_hal_octospi_dma_init(driver.dma_channel);
    quor_hal_interrupt_set_isr_ex(
        (QuorHalInterruptId)quor_hal_dma_get_gpdma_interrupt_id(driver.dma_channel),
        QuorHalInterruptPriorityHighest, octospi_dma_tc_irq, nullptr);
    front_display_scan_set_sync_callback(scan_sync_irq, nullptr);
    if (!front_display_driver_send_init()) {
        QUOR_LOG_E(TAG, "Register write did not complete");
        return false;
    }
    led_driver_encode_empty_buffer(driver.spi_buf);
    if (!send_now(FRONT_DISPLAY_STREAM_SIZE, kTransferTimeoutMs * 1000u)) {
        QUOR_LOG_E(TAG, "Black frame did not complete");
        return false;
    }
    return true;
}

void front_display_driver_deinit(void) {
    if (driver.channel_allocated) {
        quor_hal_octospi_dma_tc_irq(driver.dma_channel, false);
        quor_hal_octospi_dma_deinit(driver.dma_channel);
        quor_hal_dma_free_gpdma_channel(driver.dma_channel);
        driver.channel_allocated = false;
    }
    front_display_scan_set_sync_callback(nullptr, nullptr);
    quor_hal_octospi_deinit();
}

bool front_display_driver_start(void) {
    led_driver_encode_empty_buffer(driver.spi_buf);
    while (driver.refresh_count <= 9) {
        quor_delay_ms(5);
        // Re-arming a transfer that is still running would cut it short.
        if (!wait_transfer_done()) {
            QUOR_LOG_E(TAG, "Start-up transfers do not complete");
            return false;
        }
        arm_frame();
    }
    if (!wait_transfer_done()) {
        QUOR_LOG_E(TAG, "Start-up transfers do not complete");
        return false;
    }
    return true;
}

void front_display_driver_send_frame(const uint8_t* frame_buf) {
    quor_check(frame_buf);
    led_driver_encode_buffer(driver.spi_buf, frame_buf, driver.gamma_lut, driver.index_lut);
    arm_frame();
}

void front_display_driver_set_brightness(uint8_t brightness) {
    front_display_gamma_lut_generate(driver.gamma_lut, brightness);
}

void front_display_driver_set_update_callback(FrontDisplayCallback cb, void* context) {
    driver.load_done_callback = cb;
    driver.callback_context = context;
}

}  // extern "C"
