#include "targets/stm32u5/quor_hal_sdmmc_cmd.h"

#include "lib/toolbox/timers.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr uint32_t kRespFlags = SDMMC_FLAG_CCRCFAIL | SDMMC_FLAG_CMDREND | SDMMC_FLAG_CTIMEOUT;
// The R1 bits that report an error (type E in the card status).
constexpr uint32_t kR1ErrorMask = 0xFDFFE008u;

void send(uint8_t index, uint32_t argument, uint32_t flags) {
    quor_reg_write32(SDMMC_ARGR, argument);
    quor_reg_write32(SDMMC_CMDR, index | flags | SDMMC_CMDR_CPSMEN);
}

// Polls the status until one of `flags` is set; the command time-out covers a
// controller that never finishes (no kernel clock, stalled state machine).
uint32_t wait_flags(uint32_t flags, uint32_t* star) {
    PreciseTimer timer = precise_timer_create(SDMMC_CMD_TIMEOUT_MS * 1000u);
    for (;;) {
        uint32_t s = quor_reg_read32(SDMMC_STAR);
        if (s & flags) {
            *star = s;
            return SdmmcErrNone;
        }
        if (precise_timer_is_expired(timer)) {
            return SdmmcErrTimeout;
        }
    }
}

// Common part of every response check: time-out and CRC flags.
uint32_t wait_response(uint32_t* star, bool crc_checked) {
    uint32_t err = wait_flags(kRespFlags, star);
    if (err) {
        return err;
    }
    if (*star & SDMMC_FLAG_CTIMEOUT) {
        sdmmc_clear_flags(SDMMC_FLAG_CTIMEOUT);
        return SdmmcErrCmdRspTimeout;
    }
    if ((*star & SDMMC_FLAG_CCRCFAIL) && crc_checked) {
        sdmmc_clear_flags(SDMMC_FLAG_CCRCFAIL);
        return SdmmcErrCmdCrcFail;
    }
    sdmmc_clear_flags(SDMMC_STATIC_CMD_FLAGS);
    return SdmmcErrNone;
}

uint32_t resp_r1(uint8_t index, uint32_t* r1) {
    uint32_t star;
    uint32_t err = wait_response(&star, true);
    if (err) {
        return err;
    }
    // An answer to another command is as good as a corrupted one.
    if ((quor_reg_read32(SDMMC_RESPCMDR) & 0x3Fu) != index) {
        return SdmmcErrCmdCrcFail;
    }
    uint32_t status = quor_reg_read32(SDMMC_RESP1R);
    if (r1) {
        *r1 = status;
    }
    return sdmmc_r1_errors(status);
}

uint32_t resp_r2(void) {
    uint32_t star;
    return wait_response(&star, true);
}

uint32_t resp_r3(uint32_t* ocr) {
    uint32_t star;
    uint32_t err = wait_response(&star, false);  // R3 carries no CRC
    if (err) {
        return err;
    }
    *ocr = quor_reg_read32(SDMMC_RESP1R);
    return SdmmcErrNone;
}

uint32_t cmd_r1(uint8_t index, uint32_t argument, uint32_t flags, uint32_t* r1) {
    send(index, argument, SDMMC_CMDR_WAITRESP_SHORT | flags);
    return resp_r1(index, r1);
}

}  // namespace

extern "C" {

uint32_t sdmmc_r1_errors(uint32_t r1) {
    if ((r1 & kR1ErrorMask) == 0) {
        return SdmmcErrNone;
    }
    static const struct {
        uint32_t r1_bit;
        uint32_t error;
    } kMap[] = {
        {1u << 31, SdmmcErrAddrOutOfRange},
        {1u << 30, SdmmcErrAddrMisaligned},
        {1u << 29, SdmmcErrBlockLenErr},
        {1u << 28, SdmmcErrEraseSeqErr},
        {1u << 27, SdmmcErrBadEraseParam},
        {1u << 26, SdmmcErrWriteProtViolation},
        {1u << 24, SdmmcErrLockUnlockFailed},
        {1u << 23, SdmmcErrComCrcFailed},
        {1u << 22, SdmmcErrIllegalCmd},
        {1u << 21, SdmmcErrCardEccFailed},
        {1u << 20, SdmmcErrCcErr},
        {1u << 19, SdmmcErrGeneralUnknown},
        {1u << 18, SdmmcErrStreamReadUnderrun},
        {1u << 17, SdmmcErrStreamWriteOverrun},
        {1u << 16, SdmmcErrCidCsdOverwrite},
        {1u << 15, SdmmcErrWpEraseSkip},
        {1u << 14, SdmmcErrCardEccDisabled},
        {1u << 13, SdmmcErrEraseReset},
        {1u << 3, SdmmcErrAkeSeqErr},
    };
    uint32_t err = 0;
    for (const auto& m : kMap) {
        if (r1 & m.r1_bit) {
            err |= m.error;
        }
    }
    return err;
}

void sdmmc_config_data(uint32_t timeout_clocks, uint32_t length, uint32_t block_size_pow,
                       bool to_host) {
    quor_reg_write32(SDMMC_DTIMER, timeout_clocks);
    quor_reg_write32(SDMMC_DLENR, length);
    quor_reg_write32(SDMMC_DCTRL, (block_size_pow << 4) | (to_host ? SDMMC_DCTRL_DTDIR : 0u));
}

void sdmmc_idma_start(const void* buffer) {
    quor_reg_write32(SDMMC_IDMABASER, quor_hal_dma_address(buffer));
    quor_reg_write32(SDMMC_IDMACTRLR, SDMMC_IDMA_EN);
}

void sdmmc_clear_flags(uint32_t flags) {
    quor_reg_write32(SDMMC_ICR, flags);
}

uint32_t sdmmc_get_response(unsigned index) {
    return quor_reg_read32(SDMMC_RESP1R + 4u * (index & 3u));
}

uint32_t sdmmc_cmd_go_idle(void) {
    send(0, 0, SDMMC_CMDR_WAITRESP_NONE);
    uint32_t star;
    uint32_t err = wait_flags(SDMMC_FLAG_CMDSENT, &star);
    sdmmc_clear_flags(SDMMC_STATIC_CMD_FLAGS);
    return err;
}

uint32_t sdmmc_cmd_op_condition(uint32_t argument, uint32_t* ocr) {
    send(1, argument, SDMMC_CMDR_WAITRESP_SHORT_NOCRC);
    return resp_r3(ocr);
}

uint32_t sdmmc_cmd_send_cid(void) {
    send(2, 0, SDMMC_CMDR_WAITRESP_LONG);
    return resp_r2();
}

uint32_t sdmmc_cmd_set_rel_addr_mmc(uint16_t rca) {
    return cmd_r1(3, (uint32_t)rca << 16, 0, nullptr);
}

uint32_t sdmmc_cmd_set_rel_addr(uint16_t* rca) {
    send(3, 0, SDMMC_CMDR_WAITRESP_SHORT);
    uint32_t star;
    uint32_t err = wait_response(&star, true);
    if (err) {
        return err;
    }
    if ((quor_reg_read32(SDMMC_RESPCMDR) & 0x3Fu) != 3u) {
        return SdmmcErrCmdCrcFail;
    }
    // R6: new address and the error bits 23, 22, 19 of the status in 15:13.
    uint32_t r6 = quor_reg_read32(SDMMC_RESP1R);
    if (r6 & 0x8000u)
        return SdmmcErrComCrcFailed;
    if (r6 & 0x4000u)
        return SdmmcErrIllegalCmd;
    if (r6 & 0x2000u)
        return SdmmcErrGeneralUnknown;
    *rca = (uint16_t)(r6 >> 16);
    return SdmmcErrNone;
}

uint32_t sdmmc_cmd_switch(uint32_t argument) {
    return cmd_r1(6, argument, 0, nullptr);
}

uint32_t sdmmc_cmd_sel_desel(uint32_t address) {
    return cmd_r1(7, address, 0, nullptr);
}

uint32_t sdmmc_cmd_send_ext_csd(uint32_t argument) {
    return cmd_r1(8, argument, SDMMC_CMDR_CMDTRANS, nullptr);
}

uint32_t sdmmc_cmd_oper_cond(void) {
    send(8, 0x1AAu, SDMMC_CMDR_WAITRESP_SHORT);
    uint32_t star;
    uint32_t err = wait_response(&star, true);
    if (err) {
        return err;
    }
    // The card must echo the check pattern and accept 2.7-3.6 V.
    if ((quor_reg_read32(SDMMC_RESP1R) & 0xFFFu) != 0x1AAu) {
        return SdmmcErrGeneralUnknown;
    }
    return SdmmcErrNone;
}

uint32_t sdmmc_cmd_send_csd(uint32_t argument) {
    send(9, argument, SDMMC_CMDR_WAITRESP_LONG);
    return resp_r2();
}

uint32_t sdmmc_cmd_stop_transfer(bool abort) {
    return cmd_r1(12, 0, abort ? SDMMC_CMDR_CMDSTOP : 0u, nullptr);
}

uint32_t sdmmc_cmd_send_status(uint32_t argument, uint32_t* r1) {
    return cmd_r1(13, argument, 0, r1);
}

uint32_t sdmmc_cmd_block_length(uint32_t length) {
    return cmd_r1(16, length, 0, nullptr);
}

uint32_t sdmmc_cmd_read_single_block(uint32_t address) {
    return cmd_r1(17, address, SDMMC_CMDR_CMDTRANS, nullptr);
}

uint32_t sdmmc_cmd_read_multi_block(uint32_t address) {
    return cmd_r1(18, address, SDMMC_CMDR_CMDTRANS, nullptr);
}

uint32_t sdmmc_cmd_write_single_block(uint32_t address) {
    return cmd_r1(24, address, SDMMC_CMDR_CMDTRANS, nullptr);
}

uint32_t sdmmc_cmd_write_multi_block(uint32_t address) {
    return cmd_r1(25, address, SDMMC_CMDR_CMDTRANS, nullptr);
}

uint32_t sdmmc_cmd_app_cmd(uint32_t argument) {
    return cmd_r1(55, argument, 0, nullptr);
}

uint32_t sdmmc_cmd_bus_width(uint32_t width) {
    return cmd_r1(6, width, 0, nullptr);
}

uint32_t sdmmc_cmd_status_register(void) {
    return cmd_r1(13, 0, SDMMC_CMDR_CMDTRANS, nullptr);
}

uint32_t sdmmc_cmd_app_oper_command(uint32_t argument, uint32_t* ocr) {
    send(41, argument, SDMMC_CMDR_WAITRESP_SHORT_NOCRC);
    return resp_r3(ocr);
}

uint32_t sdmmc_cmd_send_scr(void) {
    return cmd_r1(51, 0, SDMMC_CMDR_CMDTRANS, nullptr);
}
}
