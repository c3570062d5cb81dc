/*
 * Keeps the row scan running and tells the frame sender when a new pass begins. A timer paces the
 * lines while a DMA channel feeds selector bytes from a table in the shared scan state. To sync a
 * frame, the DMA end-of-pass interrupt is armed; its handler enables the timer's compare
 * interrupt, which runs the registered callback. Init must come before start, and the table stays
 * dark until output is enabled.
 */
#include <string.h>

#include "applications/services/front_display/front_display_driver.h"
#include "core/check.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/hal/quor_hal_scan.h"

namespace {

// Selector byte for a dark line; it does not occur in display_scan_table.
constexpr uint8_t kNoLine = 0x20;

const uint8_t display_scan_table[FRONT_DISPLAY_SCAN_LINES] = {
    0x11, 0x09, 0x19, 0x05, 0x15, 0x0D, 0x1D, 0x02, 0x12, 0x0A, 0x1A, 0x06,
    0x16, 0x0E, 0x1E, 0x40, 0x50, 0x48, 0x58, 0x44, 0x54, 0x4C, 0x5C, 0x01,
};

struct FrontDisplayScan {
    uint32_t dma_channel;
    uint8_t scan_order_table[FRONT_DISPLAY_SCAN_LINES];
    FrontDisplayCallback sync_cb;
    void* sync_ctx;
};
FrontDisplayScan scan;

void scan_timer_irq(void*) {
    if (scan.sync_cb) {
        scan.sync_cb(scan.sync_ctx);
    }
}

// End of a pass over the table: the next channel-1 compare falls in the
// first scan line of the next pass.
void scan_dma_tc_irq(void*) {
    quor_hal_scan_feed_tc_clear(scan.dma_channel);
    // Disarms itself, so each request for data sync is answered by one pass end only.
    quor_hal_scan_feed_tc_irq(scan.dma_channel, false);
    quor_hal_scan_timer_cc1_irq(true);
}

}  // namespace

extern "C" {

void front_display_scan_set_sync_callback(FrontDisplayCallback cb, void* context) {
    scan.sync_cb = cb;
    scan.sync_ctx = context;
}

void front_display_scan_init(void) {
    // The callback is kept across the clearing, so it may be registered before init.
    FrontDisplayCallback cb = scan.sync_cb;
    void* ctx = scan.sync_ctx;
    memset(&scan, 0, sizeof(scan));
    scan.sync_cb = cb;
    scan.sync_ctx = ctx;
    memset(scan.scan_order_table, kNoLine, sizeof(scan.scan_order_table));
    // 10 MHz count, 180 counts a line; data starts at 170, the latch rises at 176.
    quor_hal_scan_timer_init(15, 179, 170, 176, scan_timer_irq, nullptr);
    // 138 grey-scale clocks of 8 MHz per line.
    quor_hal_gclk_timer_init(9, 1, 137, 1);
    quor_check(quor_hal_dma_allocate_gpdma_channel(&scan.dma_channel));
    quor_hal_scan_feed_init(scan.dma_channel, scan.scan_order_table, sizeof(scan.scan_order_table),
                            kNoLine);
    quor_hal_interrupt_set_isr_ex(
        (QuorHalInterruptId)quor_hal_dma_get_gpdma_interrupt_id(scan.dma_channel),
        QuorHalInterruptPriorityKamiSama, scan_dma_tc_irq, nullptr);
}

void front_display_scan_deinit(void) {
    // The interrupt goes off first, so its handler cannot touch the channel once it is released.
    quor_hal_scan_feed_tc_irq(scan.dma_channel, false);
    quor_hal_scan_feed_deinit(scan.dma_channel);
    quor_hal_dma_free_gpdma_channel(scan.dma_channel);
    quor_hal_gclk_timer_deinit();
    quor_hal_scan_timer_deinit();
}

void front_display_scan_start(void) {
    quor_hal_scan_timer_start();
}

void front_display_scan_output_enable(bool enable) {
    if (enable) {
        // Rewrites the table in place, so the timers and the DMA channel need no restart.
        memcpy(scan.scan_order_table, display_scan_table, sizeof(scan.scan_order_table));
    } else {
        memset(scan.scan_order_table, kNoLine, sizeof(scan.scan_order_table));
    }
}

void front_display_scan_data_sync_enable(void) {
    // Earlier passes may have left the flag set; without this clear the interrupt would fire at
    // once, in the middle of a pass.
    quor_hal_scan_feed_tc_clear(scan.dma_channel);
    quor_hal_scan_feed_tc_irq(scan.dma_channel, true);
}

}  // extern "C"
