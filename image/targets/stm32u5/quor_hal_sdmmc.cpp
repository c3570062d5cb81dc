#include "targets/hal/quor_hal_sdmmc.h"

#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/critical.h"
#include "core/event_flag.h"
#include "core/kernel.h"
#include "core/log.h"
#include "lib/toolbox/timers.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_clock.h"
#include "targets/hal/quor_hal_cortex.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/hal/quor_hal_rcc.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/quor_hal_sdmmc_cmd.h"
#include "targets/stm32u5/quor_hal_sdmmc_i.h"
#include "targets/stm32u5/reg.h"

namespace sdmmc_host {

SdMmc sdmmc1;
SdMmcDmaContext dma_ctx;
SdmmcHost host;

// ---- Helpers ---------------------------------------------------------------------

QuorHalSdError translate_sd_error(uint32_t error) {
    if (error == 0) {
        return QuorHalSdErrorNone;
    }
    if (error == SdmmcErrDataCrcFail) {
        return QuorHalSdErrorDataCrcFail;
    }
    for (unsigned k = 3; k < 32; ++k) {
        if (error == (1u << k)) {
            return (QuorHalSdError)(k - 1);
        }
    }
    return QuorHalSdErrorOther;
}

// Microsecond limits beyond what the cycle counter can measure are cut to it.
PreciseTimer timer_us(uint64_t us) {
    uint32_t per_us = quor_hal_cpu_get_cycles_per_us();
    uint64_t max = per_us ? (0xFFFFFFFFu / per_us) - 1u : 0xFFFFFFFEu;
    return precise_timer_create((uint32_t)(us < max ? us : max));
}

uint32_t csd_bits(unsigned hi, unsigned lo) {
    uint32_t v = 0;
    for (unsigned b = hi + 1; b-- > lo;) {
        v = (v << 1) | ((host.csd[3 - b / 32] >> (b % 32)) & 1u);
    }
    return v;
}

uint32_t cid_bits(unsigned hi, unsigned lo) {
    uint32_t v = 0;
    for (unsigned b = hi + 1; b-- > lo;) {
        v = (v << 1) | ((host.cid[3 - b / 32] >> (b % 32)) & 1u);
    }
    return v;
}

uint32_t rca_arg(void) {
    return sdmmc1.card_rca << 16;
}

void set_clock(uint32_t clkcr) {
    quor_reg_modify(SDMMC_CLKCR,
                    SDMMC_CLKCR_CLKDIV_MASK | SDMMC_CLKCR_PWRSAV | SDMMC_CLKCR_WIDBUS_MASK |
                        SDMMC_CLKCR_NEGEDGE | SDMMC_CLKCR_HWFC_EN | SDMMC_CLKCR_DDR |
                        SDMMC_CLKCR_BUSSPEED,
                    clkcr);
}

uint32_t widbus(unsigned width) {
    return width == 8   ? SDMMC_CLKCR_WIDBUS_8
           : width == 4 ? SDMMC_CLKCR_WIDBUS_4
                        : SDMMC_CLKCR_WIDBUS_1;
}

void low_speed_start(void) {
    // Whatever an earlier attempt left in the data path goes first.
    quor_reg_write32(SDMMC_MASKR, 0);
    quor_reg_write32(SDMMC_IDMACTRLR, 0);
    quor_reg_write32(SDMMC_DCTRL, SDMMC_DCTRL_FIFORST);
    sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
    set_clock(SDMMC_CLKCR_WIDBUS_1 | SDMMC_CLKCR_HWFC_EN | (host.clk / 800000u));
    host.bus_width = 1;
    host.high_speed = false;
    host.ddr = false;
    quor_reg_write32(SDMMC_POWER, SDMMC_POWER_ON);
    quor_delay_us(74000000u / 400000u);
}

// Reads `words` 32-bit words of a FIFO transfer started by the last command.
uint32_t read_fifo(uint32_t* out, size_t words, uint32_t limit_us, bool* timed_out) {
    PreciseTimer timer = timer_us(limit_us);
    size_t n = 0;
    const uint32_t done =
        SDMMC_FLAG_RXOVERR | SDMMC_FLAG_DCRCFAIL | SDMMC_FLAG_DTIMEOUT | SDMMC_FLAG_DATAEND;
    *timed_out = false;
    uint32_t star;
    while (!((star = quor_reg_read32(SDMMC_STAR)) & done)) {
        if ((star & SDMMC_FLAG_RXFIFOHF) && words - n >= 8) {
            for (int i = 0; i < 8; ++i) {
                out[n++] = quor_reg_read32(SDMMC_FIFOR);
            }
        } else if (!(star & SDMMC_FLAG_RXFIFOE) && n < words) {
            out[n++] = quor_reg_read32(SDMMC_FIFOR);
        }
        if (precise_timer_is_expired(timer)) {
            *timed_out = true;
            return SdmmcErrTimeout;
        }
    }
    // Words that reached the FIFO before the end flag.
    while (n < words && !(quor_reg_read32(SDMMC_STAR) & SDMMC_FLAG_RXFIFOE)) {
        out[n++] = quor_reg_read32(SDMMC_FIFOR);
    }
    uint32_t err = SdmmcErrNone;
    if (star & SDMMC_FLAG_DTIMEOUT) {
        err = SdmmcErrDataTimeout;
    } else if (star & SDMMC_FLAG_DCRCFAIL) {
        err = SdmmcErrDataCrcFail;
    } else if (star & SDMMC_FLAG_RXOVERR) {
        err = SdmmcErrRxOverrun;
    } else if (n < words) {
        err = SdmmcErrDataCrcFail;  // a short block is a damaged one
    }
    sdmmc_clear_flags(SDMMC_STATIC_DATA_FLAGS);
    return err;
}

void bytes_from_words(uint8_t* dst, const uint32_t* words, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
        dst[i] = (uint8_t)(words[i / 4] >> (8 * (i % 4)));
    }
}

uint32_t poll_ready_for_data(bool* switch_error) {
    *switch_error = false;
    for (uint32_t polls = 0;; ++polls) {
        if (polls == kMaxPolls) {
            return SdmmcErrTimeout;
        }
        uint32_t r1 = 0;
        uint32_t err = sdmmc_cmd_send_status(rca_arg(), &r1);
        if (err) {
            return err;
        }
        // The switch error is reported once, possibly while still busy.
        *switch_error |= (r1 & SDMMC_R1_SWITCH_ERROR) != 0;
        if (r1 & SDMMC_R1_READY_FOR_DATA) {
            return SdmmcErrNone;
        }
    }
}

uint32_t sdmmc_wait_for_transfer_state(uint64_t limit_us) {
    PreciseTimer timer = timer_us(limit_us);
    for (;;) {
        uint32_t r1 = 0;
        uint32_t err = sdmmc_cmd_send_status(rca_arg(), &r1);
        if (err) {
            QUOR_LOG_E(TAG, "SDMMC_CmdSendStatus failed with error 0x%08lx", (unsigned long)err);
            QUOR_LOG_E(TAG, "sdmmc_send_status failed with error 0x%08x", (unsigned)err);
            return err;
        }
        if (SDMMC_R1_STATE(r1) == SdCardStateTransfer) {
            return SdmmcErrNone;
        }
        if (precise_timer_is_expired(timer)) {
            QUOR_LOG_E(TAG, "sdmmc_get_card_state failed");
            return SdmmcErrTimeout;
        }
    }
}

// ---- Card registers --------------------------------------------------------------

void sdmmc_get_csd(void) {
    CardCSDInfo& c = sdmmc1.csd;
    memset(&c, 0, sizeof c);
    c.csd_struct = (uint8_t)csd_bits(127, 126);
    c.sys_spec_version = (uint8_t)csd_bits(125, 122);
    c.reserved1 = (uint8_t)csd_bits(121, 120);
    c.taac = (uint8_t)csd_bits(119, 112);
    c.nsac = (uint8_t)csd_bits(111, 104);
    c.max_bus_clk_frec = (uint8_t)csd_bits(103, 96);
    c.card_comd_classes = (uint16_t)csd_bits(95, 84);
    c.rd_block_len = (uint8_t)csd_bits(83, 80);
    c.part_block_read = (uint8_t)csd_bits(79, 79);
    c.wr_block_misalign = (uint8_t)csd_bits(78, 78);
    c.rd_block_misalign = (uint8_t)csd_bits(77, 77);
    c.dsr_impl = (uint8_t)csd_bits(76, 76);
    switch (sdmmc1.info.type) {
        case QuorHalSdTypeSC:
        case QuorHalSdTypeMMCLowCapacity:
        case QuorHalSdTypeMMCHighCapacity:
            c.reserved2 = (uint8_t)csd_bits(75, 74);
            c.device_size = csd_bits(73, 62);
            c.max_rd_current_vdd_min = (uint8_t)csd_bits(61, 59);
            c.max_rd_current_vdd_max = (uint8_t)csd_bits(58, 56);
            c.max_wr_current_vdd_min = (uint8_t)csd_bits(55, 53);
            c.max_wr_current_vdd_max = (uint8_t)csd_bits(52, 50);
            c.device_size_mul = (uint8_t)csd_bits(49, 47);
            break;
        case QuorHalSdTypeHCXC:
            c.reserved2 = (uint8_t)csd_bits(75, 70);
            c.device_size = csd_bits(69, 48);
            break;
        default:
            QUOR_LOG_E(TAG, "Unknown SD/MMC type: %d", (int)sdmmc1.info.type);
            break;
    }
    c.erase_gr_size = (uint8_t)csd_bits(46, 46);
    c.erase_gr_mul = (uint8_t)csd_bits(45, 39);
    c.wr_protect_gr_size = (uint8_t)csd_bits(38, 32);
    c.wr_protect_gr_enable = (uint8_t)csd_bits(31, 31);
    c.man_defl_ecc = (uint8_t)csd_bits(30, 29);
    c.wr_speed_fact = (uint8_t)csd_bits(28, 26);
    c.max_wr_block_len = (uint8_t)csd_bits(25, 22);
    c.write_block_pa_partial = (uint8_t)csd_bits(21, 21);
    c.reserved3 = (uint8_t)csd_bits(20, 17);
    c.content_protect_appli = (uint8_t)csd_bits(16, 16);
    c.file_format_group = (uint8_t)csd_bits(15, 15);
    c.copy_flag = (uint8_t)csd_bits(14, 14);
    c.perm_wr_protect = (uint8_t)csd_bits(13, 13);
    c.temp_wr_protect = (uint8_t)csd_bits(12, 12);
    c.file_format = (uint8_t)csd_bits(11, 10);
    c.ecc = (uint8_t)csd_bits(9, 8);
    c.csd_crc = (uint8_t)csd_bits(7, 1);
    c.reserved4 = 1;
}

void sdmmc_parse_info(void) {
    QuorHalSdInfo& info = sdmmc1.info;
    const CardCSDInfo& c = sdmmc1.csd;
    info.logical_block_size = kBlockSize;
    switch (info.type) {
        case QuorHalSdTypeSC:
        case QuorHalSdTypeMMCLowCapacity: {
            uint64_t bytes = (uint64_t)(c.device_size + 1u)
                             << (c.device_size_mul + 2u) << c.rd_block_len;
            info.logical_block_count = (uint32_t)(bytes / kBlockSize);
            break;
        }
        case QuorHalSdTypeHCXC:
            info.logical_block_count = (c.device_size + 1u) * 1024u;
            break;
        case QuorHalSdTypeMMCHighCapacity:
            info.logical_block_count = sdmmc1.ext_csd_reg.sec_count;
            break;
        default:
            quor_crash("Unknown SD/MMC type");
    }
    info.manufacturer_id = (uint8_t)cid_bits(127, 120);
    const bool mmc =
        info.type == QuorHalSdTypeMMCLowCapacity || info.type == QuorHalSdTypeMMCHighCapacity;
    // The eMMC CID places OEM id, revision, serial and date differently from
    // SD; read with the SD layout they would come out as other fields' bits.
    if (mmc) {
        info.oem_id[0] = (char)cid_bits(111, 104);
        info.oem_id[1] = '\0';
    } else {
        info.oem_id[0] = (char)cid_bits(119, 112);
        info.oem_id[1] = (char)cid_bits(111, 104);
    }
    info.oem_id[2] = '\0';
    for (unsigned i = 0; i < 5; ++i) {
        info.product_name[i] = (char)cid_bits(103 - 8 * i, 96 - 8 * i);
    }
    info.product_name[5] = '\0';
    if (mmc) {
        info.product_revision_major = (uint8_t)cid_bits(55, 52);
        info.product_revision_minor = (uint8_t)cid_bits(51, 48);
        info.product_serial_number = cid_bits(47, 16);
        info.manufacturing_month = (uint8_t)cid_bits(15, 12);
        // Year codes count from 2013 on devices of EXT_CSD revision 5 and up.
        uint16_t base = sdmmc1.ext_csd_reg.ext_csd_rev > 4 ? 2013u : 1997u;
        info.manufacturing_year = (uint16_t)(base + cid_bits(11, 8));
    } else {
        info.product_revision_major = (uint8_t)cid_bits(63, 60);
        info.product_revision_minor = (uint8_t)cid_bits(59, 56);
        info.product_serial_number = cid_bits(55, 24);
        info.manufacturing_month = (uint8_t)cid_bits(11, 8);
        info.manufacturing_year = (uint16_t)(2000u + cid_bits(19, 12));
    }
}

// Identification needs the bus powered. The raw CID and CSD words stay in
// `host` for decoding.
uint32_t read_cid(void) {
    if ((quor_reg_read32(SDMMC_POWER) & SDMMC_POWER_ON) == 0) {
        return SdmmcErrRequestNotApplicable;
    }
    uint32_t err = sdmmc_cmd_send_cid();
    if (err) {
        return err;
    }
    for (unsigned i = 0; i < 4; ++i)
        host.cid[i] = sdmmc_get_response(i);
    return SdmmcErrNone;
}

uint32_t read_csd(void) {
    uint32_t err = sdmmc_cmd_send_csd(rca_arg());
    if (err) {
        return err;
    }
    for (unsigned i = 0; i < 4; ++i)
        host.csd[i] = sdmmc_get_response(i);
    return SdmmcErrNone;
}

namespace {

// ---- Transfers -------------------------------------------------------------------

void raise_event(uint32_t bits) {
    if (dma_ctx.event) {
        quor_event_flag_set(dma_ctx.event, bits);
    } else {
        dma_ctx.event_flags = dma_ctx.event_flags | bits;
    }
}

void clear_events(void) {
    if (dma_ctx.event) {
        quor_event_flag_clear(dma_ctx.event, SdMmcDmaEventComplete | SdMmcDmaEventError);
    }
    dma_ctx.event_flags = 0;
    dma_ctx.hal_error = 0;
}

// Bits of `mask` that arrived, or kEventTimeout.
int32_t quor_hal_sdmmc_event_wait(uint32_t mask, uint32_t timeout) {
    if (dma_ctx.event) {
        uint32_t r = quor_event_flag_wait(dma_ctx.event, mask, QuorFlagWaitAny, timeout);
        return (r & QuorFlagError) ? kEventTimeout : (int32_t)(r & mask);
    }
    PreciseTimer timer = timer_us((uint64_t)timeout * 1000u);
    for (;;) {
        uint32_t found = dma_ctx.event_flags & mask;
        if (found) {
            QUOR_CRITICAL_ENTER();
            dma_ctx.event_flags = dma_ctx.event_flags & ~found;
            QUOR_CRITICAL_EXIT();
            return (int32_t)found;
        }
        if (precise_timer_is_expired(timer)) {
            return kEventTimeout;
        }
    }
}

void sdmmc_irq_handler(void* context) {
    SdMmcDmaContext* ctx = (SdMmcDmaContext*)context;
    uint32_t star = quor_reg_read32(SDMMC_STAR);
    if (star & SDMMC_FLAG_DATAEND) {
        sdmmc_clear_flags(SDMMC_FLAG_DATAEND);
        quor_reg_clear(SDMMC_MASKR, kDataIrqs);
        if (ctx->state & SdMmcDmaStateEnabled) {
            quor_reg_write32(SDMMC_DLENR, 0);
            quor_reg_write32(SDMMC_DCTRL, 0);
            quor_reg_write32(SDMMC_IDMACTRLR, 0);
            if (ctx->state & (SdMmcDmaStateRxMulti | SdMmcDmaStateTxMulti)) {
                uint32_t err = sdmmc_cmd_stop_transfer(false);
                if (err) {
                    ctx->hal_error = ctx->hal_error | err;
                    raise_event(SdMmcDmaEventError);
                }
            }
            ctx->state = 0;
        }
        sdmmc_clear_flags(SDMMC_STATIC_DATA_FLAGS);
        raise_event(SdMmcDmaEventComplete);
    } else if (star & (SDMMC_FLAG_DCRCFAIL | SDMMC_FLAG_DTIMEOUT | SDMMC_FLAG_RXOVERR |
                       SDMMC_FLAG_TXUNDERR)) {
        uint32_t err = 0;
        if (star & SDMMC_FLAG_DCRCFAIL)
            err |= SdmmcErrDataCrcFail;
        if (star & SDMMC_FLAG_DTIMEOUT)
            err |= SdmmcErrDataTimeout;
        if (star & SDMMC_FLAG_RXOVERR)
            err |= SdmmcErrRxOverrun;
        if (star & SDMMC_FLAG_TXUNDERR)
            err |= SdmmcErrTxUnderrun;
        ctx->hal_error = ctx->hal_error | err;
        sdmmc_clear_flags(SDMMC_STATIC_DATA_FLAGS);
        quor_reg_clear(SDMMC_MASKR, kDataIrqs);
        quor_reg_set(SDMMC_DCTRL, SDMMC_DCTRL_FIFORST);
        ctx->hal_error = ctx->hal_error | sdmmc_cmd_stop_transfer(true);
        sdmmc_clear_flags(SDMMC_FLAG_DABORT);
        if ((ctx->state & SdMmcDmaStateEnabled) && ctx->hal_error != 0) {
            quor_reg_write32(SDMMC_IDMACTRLR, 0);
            ctx->state = 0;
            raise_event(SdMmcDmaEventError);
        }
    }
}

uint32_t card_address(uint32_t block) {
    bool high_capacity =
        sdmmc1.info.type == QuorHalSdTypeHCXC || sdmmc1.info.type == QuorHalSdTypeMMCHighCapacity;
    return high_capacity ? block : block * kBlockSize;
}

// Reads and writes differ only in direction: buffer, state bits, command and
// the overrun/underrun interrupt.
uint32_t sdmmc_blocks_dma(bool read, const uint8_t* data, uint32_t block, uint32_t count) {
    if (((uintptr_t)data & 3u) != 0) {
        quor_crash(read ? "sdmmc_read_blocks_dma: data pointer is not aligned"
                        : "sdmmc_write_blocks_dma: data pointer is not aligned");
    }
    if (read) {
        dma_ctx.rx_buffer = (uint8_t*)data;
        dma_ctx.rx_size = count * kBlockSize;
    } else {
        dma_ctx.tx_buffer = data;
        dma_ctx.tx_size = count * kBlockSize;
    }
    sdmmc_config_data(kDataTimeoutClocks, count * kBlockSize, 9, read);
    sdmmc_idma_start(data);
    const uint32_t address = card_address(block);
    uint32_t err;
    if (read) {
        dma_ctx.state =
            SdMmcDmaStateEnabled | (count == 1 ? SdMmcDmaStateRxSingle : SdMmcDmaStateRxMulti);
        err =
            count == 1 ? sdmmc_cmd_read_single_block(address) : sdmmc_cmd_read_multi_block(address);
    } else {
        dma_ctx.state =
            SdMmcDmaStateEnabled | (count == 1 ? SdMmcDmaStateTxSingle : SdMmcDmaStateTxMulti);
        err = count == 1 ? sdmmc_cmd_write_single_block(address)
                         : sdmmc_cmd_write_multi_block(address);
    }
    if (err) {
        sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
        QUOR_LOG_E(TAG, "%s failed with error 0x%08lx",
                   read ? "SDMMC_CmdReadSingle/MultiBlock" : "sdmmc_write_blocks_dma",
                   (unsigned long)err);
        dma_ctx.state = 0;
        return err;
    }
    quor_reg_set(SDMMC_MASKR, SDMMC_FLAG_DCRCFAIL | SDMMC_FLAG_DTIMEOUT |
                                  (read ? SDMMC_FLAG_RXOVERR : SDMMC_FLAG_TXUNDERR) |
                                  SDMMC_FLAG_DATAEND);
    return SdmmcErrNone;
}

// A transfer that ended early must not leave the DMA running into a buffer
// the caller is about to reuse.
void stop_data_path(void) {
    quor_reg_clear(SDMMC_MASKR, kDataIrqs);
    if (quor_reg_read32(SDMMC_IDMACTRLR) & SDMMC_IDMA_EN) {
        quor_reg_write32(SDMMC_IDMACTRLR, 0);
    }
    quor_reg_write32(SDMMC_DLENR, 0);
    quor_reg_write32(SDMMC_DCTRL, SDMMC_DCTRL_FIFORST);
    sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
    dma_ctx.state = 0;
}

}  // namespace

QuorHalSdError transfer(bool read, uint8_t* rx, const uint8_t* tx, uint32_t address, uint32_t count,
                        size_t timeout_ms) {
    if (count == 0) {
        return QuorHalSdErrorNone;
    }
    // A card that failed a transfer is in an unknown state; it stays out of
    // use until it is brought up again.
    if (!sdmmc1.card_alive) {
        QUOR_LOG_E(TAG, "Card not alive");
        return QuorHalSdErrorCardAbsent;
    }
    if ((uint64_t)address + count > sdmmc1.info.logical_block_count) {
        QUOR_LOG_E(TAG, "Address out of range");
        return QuorHalSdErrorParam;
    }
    quor_reg_clear(SDMMC_MASKR, kDataIrqs);
    sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
    quor_hal_interrupt_set_isr(QuorHalInterruptIdSdMmc1, sdmmc_irq_handler, &dma_ctx);

    const uint32_t wait_ticks = timeout_ms > 0xFFFFFFFEu ? 0xFFFFFFFEu : (uint32_t)timeout_ms;
    QuorHalSdError result = QuorHalSdErrorNone;
    // The internal DMA moves words: a buffer at an odd address goes through a
    // bounce buffer, many blocks at a time so it keeps the multi-block rate.
    const bool aligned = (((uintptr_t)(read ? (const void*)rx : (const void*)tx)) & 3u) == 0;
    uint8_t* bounce = nullptr;
    if (!aligned) {
        bounce = (uint8_t*)malloc((count < kBounceBlocks ? count : kBounceBlocks) * kBlockSize);
    }
    while (count > 0) {
        const uint32_t blocks = aligned ? count : count < kBounceBlocks ? count : kBounceBlocks;
        if (!read && !aligned) {
            memcpy(bounce, tx, blocks * kBlockSize);
        }
        clear_events();
        uint32_t err = sdmmc_blocks_dma(read, aligned ? (read ? rx : tx) : bounce, address, blocks);
        if (err) {
            QUOR_LOG_E(TAG,
                       read ? "sdmmc_read_blocks_dma call failed for %lu blocks at 0x%08lx"
                            : "sdmmc_write_blocks_dma call failed for %lu blocks at 0x%08lx",
                       (unsigned long)blocks, (unsigned long)address);
            result = translate_sd_error(err);
            break;
        }
        int32_t ev =
            quor_hal_sdmmc_event_wait(SdMmcDmaEventComplete | SdMmcDmaEventError, wait_ticks);
        if (ev == kEventTimeout) {
            QUOR_LOG_E(TAG, "DMA operation timeout for %lu blocks at 0x%08lx",
                       (unsigned long)blocks, (unsigned long)address);
            result = QuorHalSdErrorTimeout;
            break;
        }
        if (ev & SdMmcDmaEventError) {
            uint32_t hal_error = dma_ctx.hal_error;
            QUOR_LOG_E(TAG, "DMA operation error 0x%08lx for %lu blocks at 0x%08lx",
                       (unsigned long)hal_error, (unsigned long)blocks, (unsigned long)address);
            result = translate_sd_error(hal_error);
            if (result == QuorHalSdErrorNone) {
                result = QuorHalSdErrorOther;
            }
            break;
        }
        if (read && !aligned) {
            memcpy(rx, bounce, blocks * kBlockSize);
        }
        // Counted in milliseconds, like the DMA wait: a card may program a
        // block for longer than the same number of microseconds.
        err = sdmmc_wait_for_transfer_state((uint64_t)timeout_ms * 1000u);
        if (err) {
            if (read) {
                QUOR_LOG_E(TAG,
                           "sdmmc_wait_for_transfer_state failed after DMA for %lu blocks at "
                           "0x%08lx: %u",
                           (unsigned long)blocks, (unsigned long)address, (unsigned)err);
            } else {
                QUOR_LOG_E(TAG,
                           "sdmmc_wait_for_transfer_state failed after DMA for %lu blocks at "
                           "0x%08lx",
                           (unsigned long)blocks, (unsigned long)address);
            }
        }
        address += blocks;
        if (read) {
            rx += blocks * kBlockSize;
        } else {
            tx += blocks * kBlockSize;
        }
        count -= blocks;
    }
    if (result != QuorHalSdErrorNone) {
        stop_data_path();
    }
    free(bounce);
    quor_hal_interrupt_set_isr(QuorHalInterruptIdSdMmc1, NULL, NULL);
    if (result != QuorHalSdErrorNone) {
        sdmmc1.card_alive = false;
    }
    return result;
}

}  // namespace sdmmc_host

using namespace sdmmc_host;

extern "C" {

void quor_hal_sdmmc_init(bool have_rtos) {
    memset(&sdmmc1, 0, sizeof sdmmc1);
    memset(&dma_ctx, 0, sizeof dma_ctx);
    if (have_rtos) {
        dma_ctx.event = quor_event_flag_alloc();
    }
    sdmmc1.card_alive = false;
    QUOR_LOG_I(TAG, "Init OK");
}

QuorHalSdError quor_hal_sdmmc_init_card(void) {
    sdmmc1.card_alive = false;
    static const GpioPin* const pins[] = {&gpio_sd_card_d0, &gpio_sd_card_d1, &gpio_sd_card_d2,
                                          &gpio_sd_card_d3, &gpio_sd_card_ck, &gpio_sd_card_cmd};
    for (const GpioPin* pin : pins) {
        quor_hal_gpio_init_ex(pin, GpioModeAltFunctionPushPull, GpioPullNo, GpioSpeedMedium,
                              GpioAltFn12SDMMC1);
    }
    quor_hal_rcc_sdmmc_select_pll1p();
    quor_hal_bus_enable(QuorHalBusSDMMC1);
    quor_delay_ms(135);
    host.clk = quor_hal_clock_get_freq(QuorHalClockHwSdMmc12);

    memset(&sdmmc1.info, 0, sizeof sdmmc1.info);
    memset(&sdmmc1.ext_csd_reg, 0, sizeof sdmmc1.ext_csd_reg);
    uint32_t err = sdmmc_init_mmc();
    if (err) {
        QUOR_LOG_I(TAG, "MMC init failed, trying SD card");
        memset(&sdmmc1.info, 0, sizeof sdmmc1.info);
        err = sdmmc_init_sdcard();
        if (err) {
            QUOR_LOG_E(TAG, "SD card init failed");
            // No card facts survive a failed bring-up: transfers are refused.
            memset(&sdmmc1.info, 0, sizeof sdmmc1.info);
            return translate_sd_error(err);
        }
    }
    sdmmc1.card_alive = true;
    return QuorHalSdErrorNone;
}

QuorHalSdError quor_hal_sdmmc_read_blocks(uint8_t* buffer, uint32_t address, uint32_t count,
                                          size_t timeout_ms) {
    return transfer(true, buffer, nullptr, address, count, timeout_ms);
}

QuorHalSdError quor_hal_sdmmc_write_blocks(const uint8_t* buffer, uint32_t address, uint32_t count,
                                           size_t timeout_ms) {
    return transfer(false, nullptr, buffer, address, count, timeout_ms);
}

QuorHalSdError quor_hal_sdmmc_get_card_info(QuorHalSdInfo* info) {
    quor_check(info);
    if (!sdmmc1.card_alive) {
        return QuorHalSdErrorCardAbsent;
    }
    *info = sdmmc1.info;
    return QuorHalSdErrorNone;
}

bool quor_hal_sd_alive(void) {
    return sdmmc1.card_alive;
}
}