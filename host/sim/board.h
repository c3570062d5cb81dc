// The virtual board as the simulator and the tests wire it: the MCU's system
// blocks, clocks and pins, the device models wired from the board's table
// (sim/wiring.h), and the card in its slot.
#pragma once

#include <cstdint>
#include <string>

#include "devices/battery_model.h"
#include "devices/bq25798_model.h"
#include "devices/card_model.h"
#include "devices/card_slot.h"
#include "devices/led_chain_model.h"
#include "devices/siwx917_model.h"
#include "devices/ssd1320_model.h"
#include "devices/usbc_source_model.h"

namespace sim {

struct BoardConfig {
    // Card image behind SDMMC1; empty leaves the slot empty.
    std::string card_image;
    board::CardKind card_kind = board::CardKind::Emmc;
    // Non-volatile record as the boot chain leaves it in the backup SRAM.
    bool nvm_debug = false;
    int boot_mode = -1;  // -1: leave the record as it is
    // The cell behind the charger: its open-circuit voltage, 0 for none.
    uint32_t battery_mv = 3800;
    // VBUS at the USB-C port, mV (0: nothing plugged), from a supply that
    // shows no Type-C pull-up; used when usb_source is empty.
    uint32_t usb_vbus_mv = 0;
    // The USB-C source plugged in at start: a capability set of
    // usbc_source_preset ("5v", "pd-9v", "pps", "5a"), or empty for none,
    // and how it misbehaves (usbc_fault_from_name; empty: not at all).
    std::string usb_source;
    std::string usb_fault;
    bool charger_absent = false;
    // OTP1 record programmed with this hardware target; -1: the OTP area is blank.
    int otp1_hw_target = -1;
};

// The rear display, the front matrix and the co-processor (on the register
// bus from the first of these calls or board_setup on).
board::Ssd1320Model& ssd1320();
board::LedChainModel& led_chain();
board::Si917Model& coprocessor();
// The card slot behind SDMMC1 (board_setup puts the configured card in it).
board::CardSlot& card_slot();

// The board's charger and cell (created by board_setup).
board::Bq25798Model& charger();
board::BatteryModel& battery();
// The USB-C source at the port (its VBUS feeds the charger).
board::UsbcSourceModel& usbc_source();

// Puts every model on the register bus (once per process) and the card in
// the slot. False, with *error, when the card image cannot be used.
bool board_setup(const BoardConfig& config, std::string* error);

// Writes the boot chain's view of the record: a valid header, the debug flag
// and the boot mode, keeping the other fields.
void board_set_nvm(bool debug, int boot_mode);

// Blanks the OTP area, then, for a target of 0..255, programs a valid OTP1
// record that carries it.
void board_set_otp1(int hw_target);

}  // namespace sim
