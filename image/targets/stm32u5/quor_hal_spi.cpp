/*
 * Moves bytes out of an SPI peripheral by polling, and turns ownership of a shared bus into a
 * fixed series of callback events. Acquire locks and activates the bus, records the handle as
 * owner, then activates the handle; release walks the same steps backwards. A transmit is accepted
 * only from the handle recorded as owner, and takes its register base from that handle's bus. The
 * settings routine works on a bare register base instead, so code that drives an SPI without a
 * handle can use it too.
 */
#include "targets/hal/quor_hal_spi.h"

#include "core/check.h"
#include "core/log.h"
#include "lib/toolbox/timers.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/quor_hal_spi_regs.h"
#include "targets/stm32u5/reg.h"

#define TAG "QuorHalSpi"

namespace {

// The cycle-counter timer's limit (about 26 s at 160 MHz).
constexpr uint32_t kMaxTimeoutMs = 20000;

// Succeeds as soon as a bit of flag is set. On expiry the status is read once more, so a flag that
// rose while this code was held up between the read and the timer test still counts as success.
bool wait_flag(uint32_t spi, uint32_t flag, const PreciseTimer& timer) {
    while (!(quor_reg_read32(spi + QUOR_SPI_SR) & flag)) {
        if (precise_timer_is_expired(timer)) {
            return (quor_reg_read32(spi + QUOR_SPI_SR) & flag) != 0;
        }
    }
    return true;
}

}  // namespace

extern "C" {

void quor_hal_spi_bus_init(QuorHalSpiBus* bus) {
    quor_check(bus);
    bus->callback(bus, QuorHalSpiBusEventInit);
}

void quor_hal_spi_bus_handle_init(QuorHalSpiBusHandle* handle) {
    quor_check(handle);
    handle->callback(handle, QuorHalSpiBusHandleEventInit);
}

void quor_hal_spi_acquire(QuorHalSpiBusHandle* handle) {
    quor_check(handle);
    QuorHalSpiBus* bus = handle->bus;
    // Locking comes first, so a competing caller waits here and finds the owner already cleared
    // when it gets through. The bus must be active before the handle's event, because that event
    // may write SPI registers.
    bus->callback(bus, QuorHalSpiBusEventLock);
    bus->callback(bus, QuorHalSpiBusEventActivate);
    quor_check(bus->current_handle == nullptr);
    bus->current_handle = handle;
    handle->callback(handle, QuorHalSpiBusHandleEventActivate);
}

void quor_hal_spi_release(QuorHalSpiBusHandle* handle) {
    quor_check(handle);
    QuorHalSpiBus* bus = handle->bus;
    quor_check(bus->current_handle == handle);
    // The handle goes first, while the peripheral still has its clock. The owner is cleared before
    // the unlock, or the next acquirer could fail its null check.
    handle->callback(handle, QuorHalSpiBusHandleEventDeactivate);
    bus->current_handle = nullptr;
    bus->callback(bus, QuorHalSpiBusEventDeactivate);
    bus->callback(bus, QuorHalSpiBusEventUnlock);
}

bool quor_hal_spi_bus_tx(QuorHalSpiBusHandle* handle, const uint8_t* buffer, size_t size,
                         uint32_t timeout) {
    quor_check(handle);
    quor_check(handle->bus->current_handle == handle);
    quor_check(buffer);
    quor_check(size > 0);
    const uint32_t spi = handle->bus->spi;
    // One deadline covers the whole transfer, not each byte. Clamping before the multiplication
    // keeps the product in 32 bits: a request of 30000 ms becomes 20000, so 20,000,000 us.
    const PreciseTimer timer =
        precise_timer_create((timeout < kMaxTimeoutMs ? timeout : kMaxTimeoutMs) * 1000u);
    bool ok = true;
    for (size_t i = 0; i < size && ok; i++) {
        ok = wait_flag(spi, QUOR_SPI_SR_TXP, timer);
        if (ok) {
            // The access width matters: a byte write queues one 8-bit frame, while a word write
            // would queue four.
            quor_reg_write8(spi + QUOR_SPI_TXDR, buffer[i]);
        }
    }
    // Room in the FIFO says nothing about the last bytes, which may still be shifting out.
    // Returning before TXC would let release raise chip select in the middle of a frame.
    ok = ok && wait_flag(spi, QUOR_SPI_SR_TXC, timer);
    // Transmit-only: whatever came back is of no interest.
    quor_reg_write32(spi + QUOR_SPI_IFCR, QUOR_SPI_IFCR_OVRC);
    if (!ok) {
        QUOR_LOG_E(TAG, "tx timed out after %lu ms", (unsigned long)timeout);
    }
    return ok;
}

void quor_hal_spi_bus_set_config(uint32_t spi, const QuorHalSpiBusCfg* cfg) {
    quor_check(cfg);
    // The configuration registers are locked while SPE is set, so an enabled peripheral keeps its
    // settings and the call returns without a word.
    if (quor_reg_read32(spi + QUOR_SPI_CR1) & QUOR_SPI_CR1_SPE) {
        return;
    }
    // With baud_prescaller 0 and data_width 7 this gives a divider of 2 and 8-bit frames.
    quor_reg_modify(spi + QUOR_SPI_CFG1,
                    QUOR_SPI_CFG1_MBR_MASK | QUOR_SPI_CFG1_CRCEN | QUOR_SPI_CFG1_DSIZE_MASK,
                    (cfg->baud_prescaller << QUOR_SPI_CFG1_MBR_SHIFT) |
                        (cfg->crc_mode ? QUOR_SPI_CFG1_CRCEN : 0u) |
                        (cfg->data_width & QUOR_SPI_CFG1_DSIZE_MASK));
    const uint32_t cfg2 = quor_reg_read32(spi + QUOR_SPI_CFG2);
    if (cfg->nss_mode) {
        // The master must see its own select inactive, or it faults on enable.
        const bool active_high = cfg2 & QUOR_SPI_CFG2_SSIOP;
        if (active_high) {
            quor_reg_clear(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SSI);
        } else {
            quor_reg_set(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SSI);
        }
    }
    quor_reg_modify(spi + QUOR_SPI_CFG2,
                    QUOR_SPI_CFG2_SSM | QUOR_SPI_CFG2_CPOL | QUOR_SPI_CFG2_CPHA |
                        QUOR_SPI_CFG2_LSBFRST | QUOR_SPI_CFG2_MASTER | QUOR_SPI_CFG2_COMM_MASK,
                    (cfg->nss_mode ? QUOR_SPI_CFG2_SSM : 0u) |
                        (cfg->clk_polarity ? QUOR_SPI_CFG2_CPOL : 0u) |
                        (cfg->clk_phase ? QUOR_SPI_CFG2_CPHA : 0u) |
                        (cfg->bit_order ? QUOR_SPI_CFG2_LSBFRST : 0u) |
                        (cfg->mode ? QUOR_SPI_CFG2_MASTER : 0u) |
                        ((cfg->transfer_dir & 3u) << QUOR_SPI_CFG2_COMM_SHIFT));
    // Bit 2 of the direction is the half-duplex one.
    quor_reg_modify(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_HDDIR,
                    (cfg->transfer_dir & 4u) ? QUOR_SPI_CR1_HDDIR : 0u);
    if (cfg->crc_mode) {
        quor_reg_write32(spi + QUOR_SPI_CRCPOLY, cfg->crc_poly);
    }
}
}
