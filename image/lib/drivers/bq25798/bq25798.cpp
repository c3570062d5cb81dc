#include "lib/drivers/bq25798/bq25798.h"

#include "core/check.h"
#include "core/log.h"

#define TAG "bq25798"

namespace {

constexpr uint8_t kReg01ChargeVoltageLimit = 0x01;
constexpr uint8_t kReg03ChargeCurrentLimit = 0x03;
constexpr uint8_t kReg06InputCurrentLimit = 0x06;
constexpr uint8_t kReg09TerminationControl = 0x09;
constexpr uint8_t kReg0FChargerControl0 = 0x0F;
constexpr uint8_t kReg10ChargerControl1 = 0x10;
constexpr uint8_t kReg11ChargerControl2 = 0x11;
constexpr uint8_t kReg12ChargerControl3 = 0x12;
constexpr uint8_t kReg14ChargerControl5 = 0x14;
constexpr uint8_t kReg17NtcControl0 = 0x17;
constexpr uint8_t kReg18NtcControl1 = 0x18;
constexpr uint8_t kReg1BChargerStatus0 = 0x1B;
constexpr uint8_t kReg20FaultStatus0 = 0x20;
constexpr uint8_t kReg22ChargerFlag0 = 0x22;
constexpr uint8_t kReg28ChargerMask0 = 0x28;
constexpr uint8_t kReg2EAdcControl = 0x2E;
constexpr uint8_t kReg31IbusAdc = 0x31;
constexpr uint8_t kReg3BVbatAdc = 0x3B;
constexpr uint8_t kReg48PartInformation = 0x48;
constexpr uint8_t kPartNumber = 3;

uint16_t be16(const uint8_t* p) {
    return (uint16_t)((p[0] << 8) | p[1]);
}

// Read-modify-write of one register. A failed read writes nothing: writing
// back a guessed byte would clear the register's other settings.
template <typename Reg, typename Modify>
bool modify(QuorHalI2cBusHandle* handle, uint8_t address, Modify change) {
    Reg reg;
    reg.value = 0;
    if (!bq25798_read_reg_8(handle, address, &reg.value)) {
        QUOR_LOG_E(TAG, "Read of REG%02X failed, left unchanged", address);
        return false;
    }
    change(reg);
    return bq25798_write_reg_8(handle, address, reg.value);
}

}  // namespace

extern "C" {

bool bq25798_read_mem(QuorHalI2cBusHandle* handle, uint8_t reg, uint8_t* data, size_t len) {
    quor_check(handle);
    return quor_hal_i2c_read_mem(handle, BQ25798_ADDRESS, reg, data, len, BQ25798_TIMEOUT_MS);
}

bool bq25798_read_reg_8(QuorHalI2cBusHandle* handle, uint8_t reg, uint8_t* data) {
    quor_check(handle);
    return quor_hal_i2c_read_reg_8(handle, BQ25798_ADDRESS, reg, data, BQ25798_TIMEOUT_MS);
}

bool bq25798_write_reg_8(QuorHalI2cBusHandle* handle, uint8_t reg, uint8_t data) {
    quor_check(handle);
    return quor_hal_i2c_write_reg_8(handle, BQ25798_ADDRESS, reg, data, BQ25798_TIMEOUT_MS);
}

bool bq25798_write_reg_16(QuorHalI2cBusHandle* handle, uint8_t reg, uint16_t data) {
    quor_check(handle);
    return quor_hal_i2c_write_reg_16(handle, BQ25798_ADDRESS, reg, data, BQ25798_TIMEOUT_MS);
}

bool bq25798_init(QuorHalI2cBusHandle* handle) {
    quor_check(handle);
    Bq25798Reg48PartInformation info;
    info.value = 0;
    bool ret = bq25798_read_reg_8(handle, kReg48PartInformation, &info.value);
    QUOR_LOG_I(TAG, "ret: %u pn: %u rev: %u", (unsigned)ret, (unsigned)info.PN,
               (unsigned)info.DEV_REV);
    return ret && info.PN == kPartNumber;
}

bool bq25798_reset(QuorHalI2cBusHandle* handle) {
    Bq25798Reg09TerminationControl reg;
    reg.value = 0;
    reg.REG_RST = 1;
    return bq25798_write_reg_8(handle, kReg09TerminationControl, reg.value);
}

bool bq25798_set_cfg(QuorHalI2cBusHandle* handle) {
    quor_check(handle);
    modify<Bq25798Reg10ChargerControl1>(handle, kReg10ChargerControl1,
                                        [](Bq25798Reg10ChargerControl1& r) {
                                            r.WD_RST = 1;
                                            r.WATCHDOG = 0;
                                        });
    // Only the VBUS-present interrupt stays unmasked.
    bq25798_write_reg_8(handle, kReg28ChargerMask0, 0xFE);
    bq25798_write_reg_8(handle, kReg28ChargerMask0 + 1, 0xFF);
    bq25798_write_reg_8(handle, kReg28ChargerMask0 + 2, 0xFF);
    bq25798_write_reg_8(handle, kReg28ChargerMask0 + 3, 0xFF);
    bq25798_write_reg_8(handle, kReg2EAdcControl, 0x80);
    bq25798_write_reg_8(handle, kReg11ChargerControl2, 0x00);
    modify<Bq25798Reg12ChargerControl3>(handle, kReg12ChargerControl3,
                                        [](Bq25798Reg12ChargerControl3& r) { r.PFM_FWD_DIS = 1; });
    modify<Bq25798Reg14ChargerControl5>(handle, kReg14ChargerControl5,
                                        [](Bq25798Reg14ChargerControl5& r) {
                                            r.EN_EXTILIM = 0;
                                            r.EN_IBAT = 1;
                                            r.SFET_PRESENT = 1;
                                        });
    Bq25798Reg17NtcControl0 ntc0;
    ntc0.value = 0;
    ntc0.JEITA_VSET = 3;
    ntc0.JEITA_ISETH = 2;
    ntc0.JEITA_ISETC = 1;
    bq25798_write_reg_8(handle, kReg17NtcControl0, ntc0.value);
    Bq25798Reg18NtcControl1 ntc1;
    ntc1.value = 0;
    ntc1.TS_COOL = TsCool_5;
    ntc1.TS_WARM = TsWarm_55;
    ntc1.BHOT = BHot_60;
    ntc1.BCOLD = BCold_n10;
    bq25798_write_reg_8(handle, kReg18NtcControl1, ntc1.value);
    bq25798_set_input_current_limit(handle, 500);
    return true;
}

bool bq25798_adc_enable(QuorHalI2cBusHandle* handle, bool enabled) {
    return bq25798_write_reg_8(handle, kReg2EAdcControl, enabled ? 0x80 : 0x00);
}

bool bq25798_get_charger_status(QuorHalI2cBusHandle* handle, Bq25798ChargerStatus* status) {
    quor_check(status);
    return bq25798_read_mem(handle, kReg1BChargerStatus0, status->data, sizeof status->data);
}

bool bq25798_get_charger_fault(QuorHalI2cBusHandle* handle, Bq25798ChargerFault* fault) {
    quor_check(fault);
    return bq25798_read_mem(handle, kReg20FaultStatus0, fault->data, sizeof fault->data);
}

bool bq25798_get_charger_irq_flags(QuorHalI2cBusHandle* handle, uint32_t* flags) {
    quor_check(flags);
    uint8_t data[4];
    if (!bq25798_read_mem(handle, kReg22ChargerFlag0, data, sizeof data)) {
        return false;
    }
    *flags = (uint32_t)data[0] | ((uint32_t)data[1] << 8) | ((uint32_t)data[2] << 16) |
             ((uint32_t)data[3] << 24);
    return true;
}

bool bq25798_get_adc_values(QuorHalI2cBusHandle* handle, Bq25798AdcValues* values) {
    quor_check(values);
    uint8_t data[8];
    if (!bq25798_read_mem(handle, kReg31IbusAdc, data, 6)) {
        return false;
    }
    values->usb_i = be16(&data[0]);
    values->bat_i = (int16_t)be16(&data[2]);
    values->usb_v = be16(&data[4]);
    if (!bq25798_read_mem(handle, kReg3BVbatAdc, data, 8)) {
        return false;
    }
    values->bat_v = be16(&data[0]);
    values->sys_v = be16(&data[2]);
    values->temp_bat_pct = (float)be16(&data[4]) * 0.0976563f;
    values->temp_charger = (float)(int16_t)be16(&data[6]) * 0.5f;
    return true;
}

bool bq25798_set_input_current_limit(QuorHalI2cBusHandle* handle, uint32_t current_ma) {
    quor_check(current_ma <= 3300);
    bq25798_write_reg_16(handle, kReg06InputCurrentLimit, (uint16_t)(current_ma / 10));
    return true;
}

bool bq25798_set_charge_current_limit(QuorHalI2cBusHandle* handle, uint32_t current_ma) {
    quor_check(current_ma <= 5000);
    return bq25798_write_reg_16(handle, kReg03ChargeCurrentLimit,
                                (uint16_t)((current_ma / 10) & 0x1FF));
}

bool bq25798_set_charge_voltage_limit(QuorHalI2cBusHandle* handle, uint32_t voltage_mv) {
    quor_check(voltage_mv <= 4200);
    return bq25798_write_reg_16(handle, kReg01ChargeVoltageLimit,
                                (uint16_t)((voltage_mv / 10) & 0x7FF));
}

bool bq25798_charge_enable(QuorHalI2cBusHandle* handle, bool enabled) {
    quor_check(handle);
    return modify<Bq25798Reg0FChargerControl0>(
        handle, kReg0FChargerControl0,
        [enabled](Bq25798Reg0FChargerControl0& r) { r.EN_CHG = enabled ? 1 : 0; });
}

bool bq25798_read_charge_enabled(QuorHalI2cBusHandle* handle, bool* enabled) {
    quor_check(enabled);
    Bq25798Reg0FChargerControl0 reg;
    reg.value = 0;
    if (!bq25798_read_reg_8(handle, kReg0FChargerControl0, &reg.value)) {
        return false;
    }
    *enabled = reg.EN_CHG;
    return true;
}

bool bq25798_is_charge_enabled(QuorHalI2cBusHandle* handle) {
    bool enabled = false;
    return bq25798_read_charge_enabled(handle, &enabled) && enabled;
}

void bq25798_power_switch(QuorHalI2cBusHandle* handle, Bq25798PowerSwitch mode) {
    quor_check((unsigned)mode <= 3);
    modify<Bq25798Reg11ChargerControl2>(handle, kReg11ChargerControl2,
                                        [mode](Bq25798Reg11ChargerControl2& r) {
                                            r.SDRV_DLY = 1;
                                            r.SDRV_CTRL = (uint8_t)mode;
                                        });
}
}
