// SD card bring-up: identification, SCR, wide bus.
#include <string.h>

#include "core/log.h"
#include "lib/toolbox/timers.h"
#include "targets/stm32u5/quor_hal_sdmmc_cmd.h"
#include "targets/stm32u5/quor_hal_sdmmc_i.h"
#include "targets/stm32u5/reg.h"

namespace sdmmc_host {

namespace {

// Takes an SD card from idle to a 4-bit bus in default speed. sdmmc_init_sdcard runs the steps in
// order: power-on finds the version and capacity type, sdmmc_init_card obtains the address and
// selects the card, then the status block, the SCR and the bus width follow. Application commands
// need a CMD55 directly before them, so no other command may be put between the two. The status
// and SCR reads change the card's block length, and it is set back to 512 before bring-up ends
// successfully.
uint32_t sdmmc_power_on(void) {
    uint32_t err = sdmmc_cmd_go_idle();
    if (err) {
        return err;
    }
    err = sdmmc_cmd_oper_cond();
    // Only silence marks a version 1 card; other errors end the attempt. CMD0 is then sent again,
    // so the card starts afresh after the command it did not know.
    if (err == SdmmcErrCmdRspTimeout) {
        QUOR_LOG_D(TAG, "No response to CMD8, assume SD card v1.x");
        sdmmc1.info.version = QuorHalSdVersion1;
        err = sdmmc_cmd_go_idle();
        if (err) {
            return err;
        }
    } else if (err) {
        QUOR_LOG_E(TAG, "Error sending CMD8");
        return err;
    } else {
        QUOR_LOG_D(TAG, "Response to CMD8, assume SD card v2.x");
        sdmmc1.info.version = QuorHalSdVersion2;
        if (sdmmc_cmd_app_cmd(0) != SdmmcErrNone) {
            return SdmmcErrUnsupportedFeature;
        }
    }
    uint32_t ocr = 0;
    for (uint32_t count = 0;; ++count) {
        // Up to 65535 rounds of CMD55 and ACMD41 are made, since a card reports bit 31 only when
        // its power-up has finished.
        if (count == kMaxPolls) {
            return SdmmcErrInvalidVoltRange;
        }
        err = sdmmc_cmd_app_cmd(0);
        if (err) {
            return err;
        }
        if (sdmmc_cmd_app_oper_command(0xC1100000u, &ocr) != SdmmcErrNone) {
            return SdmmcErrUnsupportedFeature;
        }
        if (ocr & (1u << 31)) {
            break;
        }
    }
    // Bit 30 is meaningful only once bit 31 is set, so it is read from the answer that ended the
    // loop.
    sdmmc1.info.type = (ocr & (1u << 30)) ? QuorHalSdTypeHCXC : QuorHalSdTypeSC;
    return SdmmcErrNone;
}

uint32_t sdmmc_init_card(void) {
    uint32_t err = read_cid();
    if (err) {
        return err;
    }
    PreciseTimer timer = timer_us(5000000u);
    uint16_t rca = 0;
    // The card chooses its own address. 0 is no usable address, since selecting 0 deselects every
    // card, so the card is asked for another until the five seconds are over.
    while (rca == 0) {
        err = sdmmc_cmd_set_rel_addr(&rca);
        if (err) {
            return err;
        }
        if (rca == 0 && precise_timer_is_expired(timer)) {
            return SdmmcErrTimeout;
        }
    }
    // Stored before the commands that follow address the card through rca_arg.
    sdmmc1.card_rca = rca;
    err = read_csd();
    if (err) {
        return err;
    }
    sdmmc_get_csd();
    sdmmc_parse_info();
    return sdmmc_cmd_sel_desel(rca_arg());
}

// Reads the 64-byte SD status and unpacks it into sdmmc1.status, then restores 512-byte blocks. On
// a failed read the previous status stays as it was.
uint32_t sd_mmc_get_card_status(void) {
    uint32_t err = sdmmc_cmd_block_length(64);
    if (err) {
        QUOR_LOG_E(TAG, "SDMMC_CmdBlockLength failed with error 0x%08lx", (unsigned long)err);
        return err;
    }
    err = sdmmc_cmd_app_cmd(rca_arg());
    if (!err) {
        // The data path is set up after CMD55 but before ACMD13, because the transfer starts with
        // that command. 64 bytes are one block of 2^6.
        sdmmc_config_data(kDataTimeoutClocks, 64, 6, true);
        err = sdmmc_cmd_status_register();
    }
    uint32_t words[16] = {};
    if (!err) {
        bool timed_out;
        err = read_fifo(words, 16, kFifoLimitUs, &timed_out);
    }
    if (err) {
        sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
        QUOR_LOG_E(TAG, "sdmmc_send_status_command failed with error 0x%08x", (unsigned)err);
        return err;
    }
    uint8_t s[64];
    bytes_from_words(s, words, 64);
    CardStatus& st = sdmmc1.status;
    // Multi-byte fields arrive with the high byte first, so they are assembled byte by byte: s[2]
    // = 0x01 and s[3] = 0x02 give 0x0102.
    st.data_bus_width = (uint8_t)(s[0] >> 6);
    st.secured_mode = (uint8_t)((s[0] >> 5) & 1u);
    st.card_type = (uint16_t)(s[2] << 8 | s[3]);
    st.protected_area_size =
        (uint32_t)s[4] << 24 | (uint32_t)s[5] << 16 | (uint32_t)s[6] << 8 | s[7];
    st.speed_class = s[8];
    st.performance_move = s[9];
    st.allocation_unit_size = (uint8_t)(s[10] >> 4);
    st.erase_size = (uint16_t)(s[11] << 8 | s[12]);
    st.erase_timeout = (uint8_t)(s[13] >> 2);
    st.erase_offset = (uint8_t)(s[13] & 3u);
    st.uhs_speed_grade = (uint8_t)(s[14] >> 4);
    st.uhs_allocation_unit_size = (uint8_t)(s[14] & 0xFu);
    st.video_speed_class = s[15];
    err = sdmmc_cmd_block_length(kBlockSize);
    if (err) {
        QUOR_LOG_E(TAG, "SDMMC_CmdBlockLength failed with error 0x%08lx", (unsigned long)err);
    }
    return err;
}

// Leaves the card at 8-byte blocks on success and failure alike; sdmmc_config_wide_bus_operation
// sets 512 again afterwards.
uint32_t sdmmc_find_scr(uint32_t scr[2]) {
    uint32_t err = sdmmc_cmd_block_length(8);
    if (err) {
        return err;
    }
    err = sdmmc_cmd_app_cmd(rca_arg());
    if (err) {
        return err;
    }
    sdmmc_config_data(kDataTimeoutClocks, 8, 3, true);
    err = sdmmc_cmd_send_scr();
    if (err) {
        sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
        return err;
    }
    bool timed_out;
    err = read_fifo(scr, 2, kFifoLimitUs, &timed_out);
    // The branches only choose the log line. The error word from the FIFO read is what the caller
    // receives.
    if (timed_out) {
        QUOR_LOG_E(TAG, "SDMMC_ReadFIFO failed with timeout");
    } else if (err == SdmmcErrDataTimeout) {
        QUOR_LOG_E(TAG, "SDTIMEOUT");
    } else if (err == SdmmcErrDataCrcFail) {
        QUOR_LOG_E(TAG, "SDCRCFAIL");
    } else if (err == SdmmcErrRxOverrun) {
        QUOR_LOG_E(TAG, "SDRXOVERR");
    }
    return err;
}

uint32_t sdmmc_wide_bus_enable(void) {
    uint32_t scr[2] = {};
    uint32_t err = sdmmc_find_scr(scr);
    if (err) {
        return err;
    }
    // SD_BUS_WIDTHS sits in the second byte on the wire.
    uint8_t bus_widths = (uint8_t)((scr[0] >> 8) & 0xFu);
    // The first wire byte is the lowest byte of scr[0], so the second is bits 8 to 15. A width
    // nibble of 0x5 has bit 0x4 and offers 4 bits; 0x1 offers one bit only and is refused.
    if (!(bus_widths & 0x4u)) {
        return SdmmcErrRequestNotApplicable;
    }
    err = sdmmc_cmd_app_cmd(rca_arg());
    if (err) {
        return err;
    }
    return sdmmc_cmd_bus_width(2);
}

uint32_t sdmmc_config_wide_bus_operation(void) {
    // Uses the response still held from the last command, the block length command at the end of
    // sd_mmc_get_card_status. A command with another kind of response in between would make this
    // bit mean something else.
    if (quor_reg_read32(SDMMC_RESP1R) & SDMMC_R1_CARD_LOCKED) {
        QUOR_LOG_E(TAG, "SD Card unlock failed");
        return SdmmcErrLockUnlockFailed;
    }
    uint32_t result = sdmmc_wide_bus_enable();
    if (result) {
        QUOR_LOG_E(TAG, "sdmmc_wide_bus_enable failed with error 0x%08x", (unsigned)result);
    }
    // No bus-speed switch is made, so every SD card stays in default speed
    // and gets at most 25 MHz.
    uint32_t div = host.clk <= 25000000u ? 0u : (host.clk + 49999999u) / 50000000u;
    // The divider rounds up so that the clock never exceeds the limit: 80 MHz gives (80000000 +
    // 49999999) / 50000000 = 2, which divides by 4 to 20 MHz. Rounding down would give 1 and 40
    // MHz.
    set_clock(SDMMC_CLKCR_PWRSAV | SDMMC_CLKCR_WIDBUS_4 | SDMMC_CLKCR_HWFC_EN | div);
    host.bus_width = 4;
    uint32_t err = sdmmc_cmd_block_length(kBlockSize);
    // An error from the width change outranks one from the block length.
    return result ? result : err;
}

}  // namespace

uint32_t sdmmc_init_sdcard(void) {
    low_speed_start();
    uint32_t err = sdmmc_power_on();
    if (err) {
        QUOR_LOG_E(TAG, "sdmmc_power_on failed with error 0x%08x", (unsigned)err);
    } else if ((err = sdmmc_init_card()) != 0) {
        QUOR_LOG_E(TAG, "sdmmc_init_card failed with error 0x%08x", (unsigned)err);
    } else if ((err = sdmmc_cmd_block_length(kBlockSize)) != 0) {
        sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
        QUOR_LOG_E(TAG, "SDMMC_CmdBlockLength failed with error 0x%08lx", (unsigned long)err);
    }
    if (err) {
        QUOR_LOG_E(TAG, "sdmmc_init_card failed");
        return err;
    }
    err = sd_mmc_get_card_status();
    if (err) {
        QUOR_LOG_E(TAG, "sd_mmc_get_card_status failed");
        return err;
    }
    // The speed class comes from the status block, so this has to follow sd_mmc_get_card_status.
    // Either UHS field being non-zero is enough for ultra high.
    if (sdmmc1.info.type == QuorHalSdTypeHCXC) {
        sdmmc1.info.speed =
            (sdmmc1.status.uhs_speed_grade || sdmmc1.status.uhs_allocation_unit_size)
                ? QuorHalSdSpeedUltraHigh
                : QuorHalSdSpeedHigh;
    } else {
        sdmmc1.info.speed = QuorHalSdSpeedNormal;
    }
    err = sdmmc_config_wide_bus_operation();
    if (err) {
        QUOR_LOG_E(TAG, "sdmmc_config_wide_bus_operation failed");
        return err;
    }
    err = sdmmc_wait_for_transfer_state(kTransferStateLimitUs);
    if (err) {
        QUOR_LOG_E(TAG, "sdmmc_wait_for_transfer_state failed");
    }
    return err;
}

}  // namespace sdmmc_host
