/*
 * Builds the virtual board from the wiring table and puts it into the state a run is configured
 * for. The accessors create their model on first use and hand out the same object afterwards, so
 * the models live on from one run to the next. board_setup therefore resets the clock and power
 * models first, checks the USB source names, and then sets card, cell, charger and source anew.
 * The last steps write the records that firmware finds in the OTP area and the backup SRAM.
 */
#include "sim/board.h"

#include <cstring>

#include <cstdio>
#include <cstdlib>

#include "mcu/exti_model.h"
#include "mcu/flash_model.h"
#include "mcu/gpdma_model.h"
#include "mcu/gpio_model.h"
#include "mcu/i2c_model.h"
#include "mcu/mcu.h"
#include "mcu/mpu_model.h"
#include "mcu/octospi_model.h"
#include "mcu/pwr_model.h"
#include "mcu/rcc_model.h"
#include "mcu/rng_model.h"
#include "mcu/rtc_model.h"
#include "mcu/sai_model.h"
#include "mcu/spi_model.h"
#include "mcu/system_models.h"
#include "mcu/tim_model.h"
#include "mcu/ucpd_model.h"
#include "mcu/usart_model.h"
#include "mcu/usb_otg_model.h"
#include "sim/wiring.h"
#include "targets/hal/quor_hal_clock.h"
#include "targets/hal/quor_hal_nvm.h"
#include "targets/hal/quor_hal_version.h"

namespace sim {

namespace {

// The peripheral models by the register block the wiring table names.
[[noreturn]] void no_model(const char* kind, uint32_t base) {
    // Ends the process, so the lookups below need no return value for an address they do not know.
    std::fprintf(stderr, "board: the wiring names %s at 0x%08X, which has no model\n", kind,
                 unsigned(base));
    std::abort();
}

mcu::SpiModel& spi_at(uint32_t base) {
    switch (base) {
        case 0x40013000u:
            return mcu::spi1_model();
        case 0x40003800u:
            return mcu::spi2_model();
    }
    no_model("an SPI bus", base);
}

mcu::TimModel& timer_at(uint32_t base) {
    switch (base) {
        case 0x40000C00u:
            return mcu::tim5_model();
        case 0x40013400u:
            return mcu::tim8_model();
    }
    no_model("a timer", base);
}

mcu::UsartModel& usart_at(uint32_t base) {
    // The position in this table is the index handed to usart_model, so the order matters:
    // 0x40004400 is port 1.
    static const uint32_t bases[mcu::UsartModel::kPorts] = {0x40013800u, 0x40004400u, 0x40004800u,
                                                            0x40004C00u, 0x40005000u, 0x40006400u};
    for (unsigned i = 0; i < mcu::UsartModel::kPorts; ++i) {
        if (bases[i] == base) {
            return mcu::usart_model(i);
        }
    }
    no_model("a USART", base);
}

// A peripheral this board has one of.
template <class Model>
Model& the_one_at(uint32_t base, Model& model, const char* kind) {
    // The model argument is evaluated by the caller, so the model already exists when a wrong base
    // is found here.
    if (base != Model::kBase) {
        no_model(kind, base);
    }
    return model;
}

mcu::I2cModel& i2c_at(uint32_t base) {
    return the_one_at(base, mcu::i2c1_model(), "an I2C bus");
}

mcu::OctospiModel& octospi_at(uint32_t base) {
    return the_one_at(base, mcu::octospi1_model(), "an OCTOSPI");
}

mcu::UcpdModel& ucpd_at(uint32_t base) {
    return the_one_at(base, mcu::ucpd1_model(), "a UCPD");
}

mcu::SdmmcModel& sdmmc_at(uint32_t base) {
    return the_one_at(base, mcu::sdmmc1_model(), "an SD/MMC host");
}

// Null until attach_system_blocks has run, which is why the accessors call it before they
// dereference these.
board::Ssd1320Model* rear_display_model = nullptr;
board::LedChainModel* front_display_model = nullptr;
board::Si917Model* coprocessor_model = nullptr;

void attach_system_blocks() {
    static bool attached = false;
    if (attached) {
        return;
    }
    // Set before the models are built, so a nested call returns at once instead of building them
    // twice. Such a call would still find the display and co-processor pointers null.
    attached = true;
    // This block has no accessor that attaches it, so it is put on the bus by hand. The accessor
    // calls around it are made for their side effect: the first call to usb_otg_model(), for one,
    // builds the model and attaches it.
    static mcu::DbgmcuModel dbgmcu;
    mcu::pwr_model();
    mcu::bus_attach(mcu::DbgmcuModel::kBase, mcu::DbgmcuModel::kSize, &dbgmcu, "DBGMCU");
    mcu::mpu_model();
    mcu::syscfg_model();
    mcu::usb_otg_model();
    mcu::rcc_model();
    mcu::gpio_model();
    mcu::exti_model();
    mcu::i2c1_model();
    mcu::ucpd1_model();
    mcu::flash_model();
    mcu::icache_model();
    mcu::rtc_model();
    mcu::rng_model();
    mcu::gpdma_model();
    mcu::spi1_model();
    mcu::spi2_model();
    mcu::sai1_model();
    const Wiring& w = wiring();
    const auto& rear = w.rear_display;
    // The device models are created with new and not deleted, so references handed out stay valid
    // until the process ends.
    rear_display_model = new board::Ssd1320Model(
        spi_at(rear.spi), {.cs = rear.cs, .dc = rear.dc, .vcc = rear.vcc_en, .fr = rear.fr});
    const auto& front = w.front_display;
    front_display_model = new board::LedChainModel({.octospi = octospi_at(front.octospi),
                                                    .octospim = mcu::octospim_model(),
                                                    .gclk_timer = timer_at(front.gclk_timer),
                                                    .latch_timer = timer_at(front.latch_timer),
                                                    .scan_spi = spi_at(front.scan_spi),
                                                    .dclk = front.dclk,
                                                    .sdi = front.sdi,
                                                    .le = front.le,
                                                    .gclk = front.gclk,
                                                    .scan_clk = front.scan_clk,
                                                    .scan_sdi = front.scan_sdi,
                                                    .scan_latch = front.scan_latch,
                                                    .power = front.power_en});
    const auto& coproc = w.coprocessor;
    coprocessor_model = new board::Si917Model(
        usart_at(coproc.usart), {.reset = coproc.reset, .boot_select = coproc.boot_select});
    // The core runs at whatever rate the image has set the clock tree to.
    mcu::bind_core_clock(&SystemCoreClock);
}

}  // namespace

board::Ssd1320Model& ssd1320() {
    attach_system_blocks();
    return *rear_display_model;
}

board::LedChainModel& led_chain() {
    attach_system_blocks();
    return *front_display_model;
}

board::Si917Model& coprocessor() {
    attach_system_blocks();
    return *coprocessor_model;
}

board::CardSlot& card_slot() {
    // Built on its own first use, without attach_system_blocks, from the SD/MMC host that the
    // wiring names.
    static board::CardSlot* slot = new board::CardSlot(sdmmc_at(wiring().card.sdmmc));
    return *slot;
}

board::BatteryModel& battery() {
    static board::BatteryModel cell;
    return cell;
}

board::Bq25798Model& charger() {
    static board::Bq25798Model* model =
        new board::Bq25798Model(&battery(), i2c_at(wiring().charger.i2c), wiring().charger.irq);
    return *model;
}

board::UsbcSourceModel& usbc_source() {
    // The callback looks the charger up when VBUS changes, so the charger need not exist before
    // the source does.
    static board::UsbcSourceModel* model = new board::UsbcSourceModel(
        ucpd_at(wiring().usb_c.ucpd), [](uint32_t mv, uint32_t ma) { charger().set_vbus(mv, ma); });
    return *model;
}

// A failure leaves the board partly set up: the system models are already reset, but an unknown
// source or fault name is found before the card, cell and charger are touched. Settings are
// written for the empty case too, or a second run in the process would inherit those of the first.
bool board_setup(const BoardConfig& config, std::string* error) {
    attach_system_blocks();
    // A run starts from power-on: clocks and regulator at their reset, no
    // start-up of an earlier run still pending.
    mcu::rcc_model().reset();
    mcu::pwr_model().reset();
    mcu::syscfg_model().reset();
    mcu::usb_otg_model().reset();
    mcu::ucpd1_model().reset();
    board::UsbcSourceConfig source;
    board::UsbcFault fault = board::UsbcFault::None;
    if (!config.usb_source.empty() && !board::usbc_source_preset(config.usb_source, &source)) {
        *error = "unknown USB-C source '" + config.usb_source + "'";
        return false;
    }
    if (!config.usb_fault.empty() && !board::usbc_fault_from_name(config.usb_fault, &fault)) {
        *error = "unknown USB-C source fault '" + config.usb_fault + "'";
        return false;
    }
    // Goes in after the preset has filled the struct, so the preset cannot overwrite it.
    source.fault = fault;
    if (config.card_image.empty()) {
        card_slot().detach();
    } else {
        board::CardConfig card;
        card.kind = config.card_kind;
        if (!card_slot().attach(config.card_image, card, error)) {
            return false;
        }
    }
    if (config.battery_mv) {
        battery().insert(config.battery_mv);
    } else {
        battery().remove();
    }
    charger().power_on_reset();
    ssd1320().power_on_reset();
    charger().set_absent(config.charger_absent);
    charger().set_nack_address(false);
    charger().set_nack_data(false);
    charger().set_stretch_ns(0);
    charger().clear_faults();
    // The source of an earlier run goes first. The VBUS set below then replaces any level that the
    // unplugging passes on to the charger at once.
    usbc_source().unplug();
    if (config.usb_source.empty()) {
        charger().set_vbus(config.usb_vbus_mv);
    } else {
        usbc_source().plug(source);
    }
    // Called for -1 as well, which blanks the area and so removes the record of an earlier run.
    board_set_otp1(config.otp1_hw_target);
    // With neither setting given, the backup SRAM is not written, and a record loaded from a file
    // before this call stays as it was.
    if (config.nvm_debug || config.boot_mode >= 0) {
        board_set_nvm(config.nvm_debug, config.boot_mode);
    }
    return true;
}

void board_set_nvm(bool debug, int boot_mode) {
    NvmData record;
    // The record is copied out, changed and copied back, so the raw SRAM bytes need no particular
    // alignment for NvmData.
    std::memcpy(&record, mcu::bkpsram(), sizeof(record));
    // Without the magic, or with version 0, the contents count as no record and start from zeros.
    // A record with another nonzero version keeps its version and fields.
    if (record.header.magic != QUOR_HAL_NVM_MAGIC || record.header.version == 0) {
        std::memset(&record, 0, sizeof(record));
        record.header.magic = QUOR_HAL_NVM_MAGIC;
        record.header.version = QUOR_HAL_NVM_VERSION;
    }
    // The flag is only ever set here: debug false leaves one that the record already carries.
    if (debug) {
        record.flags |= 1u << QuorHalNvmFlagDebug;
    }
    if (boot_mode >= 0) {
        record.boot_mode = static_cast<uint8_t>(boot_mode);
    }
    std::memcpy(mcu::bkpsram(), &record, sizeof(record));
}

void board_set_otp1(int hw_target) {
    uint8_t* otp = mcu::flash_model().otp();
    // Blank means all ones, as in erased flash. A target that does not fit the record's one-byte
    // field, such as -1 or 256, stops at this state.
    std::memset(otp, 0xFF, mcu::FlashModel::kOtpSize);
    if (hw_target < 0 || hw_target > 255) {
        return;
    }
    Otp1Data record;
    // Fields not set below, and any padding, become 0 instead of whatever the stack held.
    std::memset(&record, 0, sizeof record);
    record.header.magic = QUOR_HAL_VERSION_OTP_MAGIC;
    record.header.index = 1;
    record.header.version = 1;
    record.hw_timestamp = 1766534400u;
    const uint8_t mac[6] = {0x0C, 0xFA, 0x22, 0x51, 0x00, 0x13};
    std::memcpy(record.u5_usb_mac, mac, sizeof mac);
    // The length is that of the field, not of the text. The literal has 8 characters and a
    // terminator, so the field may be at most 9 bytes or the copy would read past it.
    std::memcpy(record.hw_model, "QSIM-U5 ", sizeof record.hw_model);
    record.hw_version = 1;
    record.hw_target = static_cast<uint8_t>(hw_target);
    std::memcpy(otp, &record, sizeof record);
}

}  // namespace sim
