// eMMC bring-up: identification, EXT_CSD, bus width, high speed and DDR.
#include <string.h>

#include "core/log.h"
#include "lib/toolbox/timers.h"
#include "targets/stm32u5/quor_hal_sdmmc_cmd.h"
#include "targets/stm32u5/quor_hal_sdmmc_i.h"
#include "targets/stm32u5/reg.h"

namespace sdmmc_host {

namespace {

// Takes an eMMC from idle to a 4-bit bus, with high speed and DDR where the card and the clock
// divider allow them. Each mode change goes through mmc_switch_mode, which sets the power class
// before the card's mode byte; the controller's clock register follows once the card has accepted.
// These choices rest on the cached sdmmc1.ext_csd_reg, so it must be read before the first switch.
// The cache is overwritten only after a complete 512-byte read, and a failed read leaves the old
// copy in place.
uint32_t sdmmc_mmc_read_ext_csd(void) {
    sdmmc_config_data(kDataTimeoutClocks, 512, 9, true);
    uint32_t err = sdmmc_cmd_send_ext_csd(rca_arg());
    if (err) {
        sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
        return err;
    }
    uint32_t words[128] = {};
    bool timed_out;
    err = read_fifo(words, 128, kFifoLimitUs, &timed_out);
    if (err) {
        return err;
    }
    bytes_from_words((uint8_t*)&sdmmc1.ext_csd_reg, words, 512);
    return SdmmcErrNone;
}

// Compares the class the card uses now with the one its table asks for in the coming mode, and
// sends a switch only if they differ. A 1-bit bus has no entry in these tables, so it succeeds
// without any command.
uint32_t sdmm_mmc_pwr_class_update(unsigned width, bool high_speed, bool ddr) {
    if (width != 4 && width != 8) {
        return SdmmcErrNone;
    }
    const CardExtendedCSDRegister& ext = sdmmc1.ext_csd_reg;
    uint8_t table = ddr ? ext.pwr_cl_ddr52_195 : high_speed ? ext.pwr_cl_52_195 : ext.pwr_cl_26_195;
    uint32_t power_class = width == 8 ? (table >> 4) & 0xFu : table & 0xFu;
    if ((ext.power_class & 0xFu) == power_class) {
        return SdmmcErrNone;
    }
    // Byte index 0xBB is 187, the power_class member, and the new value goes in bits 8 to 15:
    // class 2 gives 0x03BB0200.
    uint32_t err = sdmmc_cmd_switch(0x03BB0000u | (power_class << 8));
    if (!err) {
        bool switch_error;
        err = poll_ready_for_data(&switch_error);
    }
    // Read again even after a failed switch, so that the cached power_class follows the card and
    // the next comparison starts from its real value. The switch error takes precedence over a
    // read error.
    uint32_t read_err = sdmmc_mmc_read_ext_csd();
    return err ? err : read_err;
}

// A bus mode change: the power class for the new mode first, then the
// EXT_CSD switch; a switch the card refuses answers `refused`.
uint32_t mmc_switch_mode(unsigned width, bool high_speed, bool ddr, uint32_t arg,
                         uint32_t refused) {
    uint32_t err = sdmm_mmc_pwr_class_update(width, high_speed, ddr);
    if (err) {
        return err;
    }
    err = sdmmc_cmd_switch(arg);
    if (err) {
        return err;
    }
    bool switch_error;
    err = poll_ready_for_data(&switch_error);
    if (err) {
        return err;
    }
    // The command itself can succeed while the card rejects the new value, so this flag is checked
    // apart from the error word.
    if (switch_error) {
        return refused;
    }
    return SdmmcErrNone;
}

// Index 0xB7 is 183, the bus_width member; the value byte is 2 for 8 bits, 1 for 4 and 0 for 1.
uint32_t sdmmc_mmc_wide_bus_mode(unsigned width) {
    uint32_t arg;
    switch (width) {
        case 8:
            arg = 0x03B70200u;
            break;
        case 4:
            arg = 0x03B70100u;
            break;
        case 1:
            arg = 0x03B70000u;
            break;
        default:
            return SdmmcErrInvalidParameter;
    }
    uint32_t err = mmc_switch_mode(width, host.high_speed, host.ddr, arg, SdmmcErrGeneralUnknown);
    if (err) {
        return err;
    }
    // The controller changes width only after the card has; on any earlier return both sides keep
    // the old width and host.bus_width stays true.
    quor_reg_modify(SDMMC_CLKCR, SDMMC_CLKCR_WIDBUS_MASK, widbus(width));
    host.bus_width = width;
    return SdmmcErrNone;
}

uint32_t sdmmc_mmc_high_speed(void) {
    if (host.high_speed) {
        return SdmmcErrNone;
    }
    uint32_t err =
        mmc_switch_mode(host.bus_width, true, false, 0x03B90100u, SdmmcErrUnsupportedFeature);
    if (err) {
        return err;
    }
    // CLKDIV divides by twice its value and 0 passes the clock through. An 80 MHz kernel clock
    // gives 0 + 1 = 1, thus 40 MHz; 104 MHz gives 2, thus 26 MHz. The bus stays at or below 52
    // MHz.
    uint32_t div = host.clk > 52000000u ? host.clk / 104000000u + 1u : 0u;
    set_clock(SDMMC_CLKCR_PWRSAV | widbus(host.bus_width) | SDMMC_CLKCR_HWFC_EN | div);
    host.high_speed = true;
    return SdmmcErrNone;
}

uint32_t sdmmc_mmc_ddr_mode(void) {
    if (host.ddr) {
        return SdmmcErrNone;
    }
    uint32_t arg;
    switch (host.bus_width) {
        case 4:
            arg = 0x03B70500u;
            break;
        case 8:
            arg = 0x03B70600u;
            break;
        default:
            return SdmmcErrInvalidParameter;
    }
    // Bus widths 5 and 6 in the value byte are the DDR forms of 4 and 8 bits, which is why the
    // width must be settled before this call.
    uint32_t err = mmc_switch_mode(host.bus_width, true, true, arg, SdmmcErrUnsupportedFeature);
    if (err) {
        return err;
    }
    quor_reg_set(SDMMC_CLKCR, SDMMC_CLKCR_DDR);
    host.ddr = true;
    return SdmmcErrNone;
}

uint32_t sdmmc_mmc_config_speed_bus_mode(void) {
    uint8_t device_type = sdmmc1.ext_csd_reg.device_type;
    uint32_t err = SdmmcErrNone;
    // Bit 0x04 of the device type offers DDR and bit 0x02 plain high speed. A type of 0x03
    // therefore ends in high speed without DDR, as does a card with 0x04 when the kernel clock is
    // slow enough for a divider of 0.
    if ((host.bus_width == 4 || host.bus_width == 8) && (device_type & 0x04u)) {
        err = sdmmc_mmc_high_speed();
        // DDR needs a divided clock.
        if (!err && (quor_reg_read32(SDMMC_CLKCR) & SDMMC_CLKCR_CLKDIV_MASK) != 0) {
            err = sdmmc_mmc_ddr_mode();
        }
    } else if (device_type & 0x02u) {
        err = sdmmc_mmc_high_speed();
    }
    if (!err) {
        err = sdmmc_wait_for_transfer_state(kTransferStateLimitUs);
    }
    return err;
}

uint32_t sdmmc_mmc_power_on(void) {
    uint32_t err = sdmmc_cmd_go_idle();
    if (err) {
        return err;
    }
    uint32_t ocr = 0;
    for (uint32_t count = 0;; ++count) {
        if (count == kMaxPolls) {
            return SdmmcErrInvalidVoltRange;
        }
        err = sdmmc_cmd_op_condition(0xC0FF8000u, &ocr);
        if (err) {
            return err;
        }
        // Bit 31 stays clear while the card is still powering up, so the command repeats until it
        // is set.
        if (ocr & (1u << 31)) {
            break;
        }
    }
    // With bit 31 known to be set, 0xC0 means that bit 30 is set too and the card is addressed by
    // sector; 0x80 selects the low capacity type.
    if ((ocr >> 24) == 0xC0u) {
        QUOR_LOG_D(TAG, "Found high capacity MMC");
        sdmmc1.info.type = QuorHalSdTypeMMCHighCapacity;
    } else {
        QUOR_LOG_D(TAG, "Found low capacity MMC");
        sdmmc1.info.type = QuorHalSdTypeMMCLowCapacity;
    }
    return SdmmcErrNone;
}

uint32_t sdmmc_mmc_init_card(void) {
    uint32_t err = read_cid();
    if (err) {
        return err;
    }
    // Here the host assigns the address, unlike on an SD card, so the value sent and the one
    // stored in card_rca must agree.
    err = sdmmc_cmd_set_rel_addr_mmc(2);
    if (err) {
        return err;
    }
    sdmmc1.card_rca = 2;
    err = read_csd();
    if (err) {
        return err;
    }
    err = sdmmc_cmd_sel_desel(rca_arg());
    if (err) {
        return err;
    }
    uint32_t r1;
    err = sdmmc_cmd_send_status(rca_arg(), &r1);
    if (err) {
        return err;
    }
    err = sdmmc_mmc_read_ext_csd();
    if (err) {
        return err;
    }
    sdmmc_get_csd();
    sdmmc_parse_info();
    return sdmmc_cmd_send_status(rca_arg(), &r1);
}

}  // namespace

uint32_t sdmmc_init_mmc(void) {
    low_speed_start();
    uint32_t err = sdmmc_mmc_power_on();
    if (err) {
        QUOR_LOG_E(TAG, "sdmmc_mmc_power_on failed with error 0x%08x", (unsigned)err);
    } else if ((err = sdmmc_mmc_init_card()) != 0) {
        QUOR_LOG_E(TAG, "sdmmc_mmc_init_card failed with error 0x%08x", (unsigned)err);
    } else if ((err = sdmmc_cmd_block_length(kBlockSize)) != 0) {
        sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
        QUOR_LOG_E(TAG, "SDMMC_CmdBlockLength failed with error 0x%08x", (unsigned)err);
    }
    if (err) {
        QUOR_LOG_E(TAG, "sdmmc_init_mmc failed");
        return err;
    }
    // Runs after the EXT_CSD has been read, because the power class check inside needs the card's
    // tables.
    err = sdmmc_mmc_wide_bus_mode(4);
    if (err) {
        sdmmc_clear_flags(SDMMC_STATIC_FLAGS);
        QUOR_LOG_E(TAG, "sdmmc_mmc_wide_bus_mode failed");
        return err;
    }
    err = sdmmc_mmc_config_speed_bus_mode();
    if (err) {
        QUOR_LOG_E(TAG, "sdmmc_mmc_config_speed_bus_mode failed");
    }
    return err;
}

}  // namespace sdmmc_host
