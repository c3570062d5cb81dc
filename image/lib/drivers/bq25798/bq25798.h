// Driver of the BQ25798 battery charger on I2C. Stateless: the caller holds
// the bus (quor_hal_i2c_acquire) around every batch of calls.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "targets/hal/quor_hal_i2c.h"

#ifdef __cplusplus
extern "C" {
#endif

// The 7-bit address 0x6B shifted left by one (0x6B × 2 = 0xD6), which leaves bit 0 free for the
// read/write flag. Code that takes 7-bit addresses needs 0x6B instead.
#define BQ25798_ADDRESS 0xD6u
#define BQ25798_TIMEOUT_MS 50u

// bq25798_get_adc_values fills this from two separate register reads: first usb_i, bat_i and
// usb_v, then bat_v, sys_v and the two temperatures. If the second read fails, the first three
// fields are already new while the others keep their old contents, so use the values only after a
// true result.
typedef struct {
    uint16_t bat_v;  // mV
    int16_t bat_i;   // mA, positive while charging
    uint16_t usb_v;  // mV
    uint16_t usb_i;  // mA
    uint16_t sys_v;  // mV
    // A percentage, not a temperature: one count is 0.0976563 %, so 1024 counts give 100 %.
    float temp_bat_pct;
    // Signed, half a degree per count: 0xFFF6 is -10 counts, hence -5.0.
    float temp_charger;  // degrees C
} Bq25798AdcValues;

// Codes of the 4-bit vbus_stat field. The field can also hold 9, 10 and 13 to 15, which have no
// name here, so a switch over it needs a default.
typedef enum {
    Bq25798ChargerStatusVbusStatNoInput = 0,
    Bq25798ChargerStatusVbusStatSdp = 1,
    Bq25798ChargerStatusVbusStatCdp = 2,
    Bq25798ChargerStatusVbusStatDcp = 3,
    Bq25798ChargerStatusVbusStatHVDCP = 4,
    Bq25798ChargerStatusVbusStatUnknown = 5,
    Bq25798ChargerStatusVbusStatNonStandard = 6,
    Bq25798ChargerStatusVbusStatOtg = 7,
    Bq25798ChargerStatusVbusStatNotQualified = 8,
    Bq25798ChargerStatusVbusStatVbus = 11,
    Bq25798ChargerStatusVbusStatBackup = 12,
} Bq25798ChargerStatusVbusStat;

// Codes of the 3-bit chg_stat field; 5 has no name. Termination is nonzero too, so comparing with
// Not does not tell whether charge is still flowing.
typedef enum {
    Bq25798ChargerStatusChargeStatNot = 0,
    Bq25798ChargerStatusChargeStatTrickle = 1,
    Bq25798ChargerStatusChargeStatPre = 2,
    Bq25798ChargerStatusChargeStatFast = 3,
    Bq25798ChargerStatusChargeStatTaper = 4,
    Bq25798ChargerStatusChargeStatTopOff = 6,
    Bq25798ChargerStatusChargeStatTermination = 7,
} Bq25798ChargerStatusChargeStat;

typedef enum {
    Bq25798ChargerStatusIcoDisabled = 0,
    Bq25798ChargerStatusIcoOptimization = 1,
    Bq25798ChargerStatusIcoMaximum = 2,
} Bq25798ChargerStatusIco;

// Five consecutive registers as raw bytes and as named bits. This relies on the compiler placing
// the first field in bit 0, and the widths within one register must add up to 8, or later fields
// move. For example, 0x6B in REG1C reads as bc1_2_done_stat 1, vbus_stat 5 and chg_stat 3.
typedef union {
    uint8_t data[5];
    struct {
        // REG1B
        uint8_t vbus_present : 1;
        uint8_t ac1_present : 1;
        uint8_t ac2_present : 1;
        uint8_t power_good : 1;
        uint8_t reserved0 : 1;
        uint8_t wd : 1;
        uint8_t vindpm_votg : 1;
        uint8_t iindpm_iotg : 1;
        // REG1C
        uint8_t bc1_2_done_stat : 1;
        uint8_t vbus_stat : 4;
        uint8_t chg_stat : 3;
        // REG1D
        uint8_t vbat_present_stat : 1;
        uint8_t dpdm_stat : 1;
        uint8_t treg_stat : 1;
        uint8_t reserved1 : 3;
        uint8_t ico_stat : 2;
        // REG1E
        uint8_t reserved2 : 1;
        uint8_t prechg_timer_stat : 1;
        uint8_t trichg_timer_stat : 1;
        uint8_t chg_timer_stat : 1;
        uint8_t vsys_stat : 1;
        uint8_t adc_done_stat : 1;
        uint8_t acrb1_stat : 1;
        uint8_t acrb2_stat : 1;
        // REG1F
        uint8_t ts_hot_stat : 1;
        uint8_t ts_warm_stat : 1;
        uint8_t ts_cool_stat : 1;
        uint8_t ts_cold_stat : 1;
        uint8_t vbat_otg_low_stat : 1;
        uint8_t reserved3 : 3;
    };
} Bq25798ChargerStatus;

// The first eight fields lie in data[0] and the rest in data[1], so therm_shut is bit 2 of data[1]
// and vsys_short its bit 7. The reserved fields hold those positions in place and cannot be
// dropped.
typedef union {
    uint8_t data[2];
    struct {
        uint8_t vac1_ovp : 1;
        uint8_t vac2_ovp : 1;
        uint8_t conv_ocp : 1;
        uint8_t ibat_ocp : 1;
        uint8_t ibus_ocp : 1;
        uint8_t vbat_ovp : 1;
        uint8_t vbus_ovp : 1;
        uint8_t ibat_reg : 1;
        uint8_t reserved0 : 2;
        uint8_t therm_shut : 1;
        uint8_t reserved1 : 1;
        uint8_t otg_uvp : 1;
        uint8_t otg_ovp : 1;
        uint8_t vsys_ovp : 1;
        uint8_t vsys_short : 1;
    };
} Bq25798ChargerFault;

// Masks for the word from bq25798_get_charger_irq_flags, in which registers 0x22 to 0x25 are bytes
// 0 to 3, lowest first. A flag's number is 8 × byte + bit: bit 7 of the second register is 15, the
// charge status. The positions differ from those in Bq25798ChargerStatus, so these masks do not
// fit its bytes.
#define Bq25798ChargerFlagVbusPresent (1ul << 0)
#define Bq25798ChargerFlagAC1Present (1ul << 1)
#define Bq25798ChargerFlagAC2Present (1ul << 2)
#define Bq25798ChargerFlagPowerGood (1ul << 3)
#define Bq25798ChargerFlagPoorSrc (1ul << 4)
#define Bq25798ChargerFlagWd (1ul << 5)
#define Bq25798ChargerFlagVindpmVotg (1ul << 6)
#define Bq25798ChargerFlagIindpmIotg (1ul << 7)
#define Bq25798ChargerFlagBC12Done (1ul << 8)
#define Bq25798ChargerFlagVbatPresent (1ul << 9)
#define Bq25798ChargerFlagThermReg (1ul << 10)
#define Bq25798ChargerFlagVbusStatus (1ul << 12)
#define Bq25798ChargerFlagICOStatus (1ul << 14)
#define Bq25798ChargerFlagChargeStatus (1ul << 15)
#define Bq25798ChargerFlagTopOffTmr (1ul << 16)
#define Bq25798ChargerFlagPreChgTmr (1ul << 17)
#define Bq25798ChargerFlagTrickleChgTmr (1ul << 18)
#define Bq25798ChargerFlagFastChgTmr (1ul << 19)
#define Bq25798ChargerFlagVsysMinReg (1ul << 20)
#define Bq25798ChargerFlagAdcDone (1ul << 21)
#define Bq25798ChargerFlagDpDmDone (1ul << 22)
#define Bq25798ChargerFlagTsHot (1ul << 24)
#define Bq25798ChargerFlagTsWarm (1ul << 25)
#define Bq25798ChargerFlagTsCool (1ul << 26)
#define Bq25798ChargerFlagTsCold (1ul << 27)
#define Bq25798ChargerFlagVbatOtgLow (1ul << 28)

// Codes for SDRV_CTRL, bits 1 and 2 of register 0x11. bq25798_power_switch sets SDRV_DLY in bit 0
// as well, so Off appears there as 2 × 2 + 1 = 5 and Reset as 7.
typedef enum {
    Bq25798PowerIdle = 0,
    Bq25798PowerShutdown = 1,
    Bq25798PowerOff = 2,
    Bq25798PowerReset = 3,
} Bq25798PowerSwitch;

// This and the following register unions pair the whole byte with its named bits, lowest first, so
// that one field can be changed and the byte written back with its other bits intact.
typedef union {
    uint8_t value;
    struct {
        uint8_t ITERM : 5;
        uint8_t STOP_WD_CHG : 1;
        uint8_t REG_RST : 1;
        uint8_t reserved : 1;
    };
} Bq25798Reg09TerminationControl;

typedef union {
    uint8_t value;
    struct {
        uint8_t EN_BACKUP : 1;
        uint8_t EN_TERM : 1;
        uint8_t EN_HIZ : 1;
        uint8_t FORCE_ICO : 1;
        uint8_t EN_ICO : 1;
        uint8_t EN_CHG : 1;
        uint8_t FORCE_IBATDIS : 1;
        uint8_t EN_AUTO_IBATDIS : 1;
    };
} Bq25798Reg0FChargerControl0;

typedef union {
    uint8_t value;
    struct {
        uint8_t WATCHDOG : 3;
        uint8_t WD_RST : 1;
        uint8_t VAC_OVP : 2;
        uint8_t VBUS_BACKUP : 2;
    };
} Bq25798Reg10ChargerControl1;

// bq25798_set_cfg writes this register whole as 0, while bq25798_power_switch changes just the low
// three bits. A later bq25798_set_cfg therefore wipes what a power switch left here.
typedef union {
    uint8_t value;
    struct {
        uint8_t SDRV_DLY : 1;
        uint8_t SDRV_CTRL : 2;
        uint8_t HVDCP_EN : 1;
        uint8_t EN_9V : 1;
        uint8_t EN_12V : 1;
        uint8_t AUTO_INDET_EN : 1;
        uint8_t FORCE_INDET : 1;
    };
} Bq25798Reg11ChargerControl2;

typedef union {
    uint8_t value;
    struct {
        uint8_t DIS_FWD_OOA : 1;
        uint8_t DIS_OTG_OOA : 1;
        uint8_t DIS_LDO : 1;
        uint8_t WKUP_DLY : 1;
        uint8_t PFM_FWD_DIS : 1;
        uint8_t PFM_OTG_DIS : 1;
        uint8_t EN_OTG : 1;
        uint8_t DIS_ACDRV : 1;
    };
} Bq25798Reg12ChargerControl3;

typedef union {
    uint8_t value;
    struct {
        uint8_t EN_BATOC : 1;
        uint8_t EN_EXTILIM : 1;
        uint8_t EN_IINDPM : 1;
        uint8_t IBAT_REG : 2;
        uint8_t EN_IBAT : 1;
        uint8_t reserved : 1;
        uint8_t SFET_PRESENT : 1;
    };
} Bq25798Reg14ChargerControl5;

typedef union {
    uint8_t value;
    struct {
        uint8_t reserved : 1;
        uint8_t JEITA_ISETC : 2;
        uint8_t JEITA_ISETH : 2;
        uint8_t JEITA_VSET : 3;
    };
} Bq25798Reg17NtcControl0;

// The number in a name is not its value: TsCool_10 is 1. The fields these go into are two bits
// wide, so a plain 10 would be cut to 10 & 3 = 2.
typedef enum { TsCool_5 = 0, TsCool_10 = 1, TsCool_15 = 2, TsCool_20 = 3 } Bq25798TsCool;
typedef enum { TsWarm_40 = 0, TsWarm_45 = 1, TsWarm_50 = 2, TsWarm_55 = 3 } Bq25798TsWarm;
typedef enum { BHot_55 = 0, BHot_60 = 1, BHot_65 = 2, BHot_Disable = 3 } Bq25798BHot;
typedef enum { BCold_n10 = 0, BCold_n20 = 1 } Bq25798BCold;

typedef union {
    uint8_t value;
    struct {
        uint8_t TS_IGNORE : 1;
        uint8_t BCOLD : 1;
        uint8_t BHOT : 2;
        uint8_t TS_WARM : 2;
        uint8_t TS_COOL : 2;
    };
} Bq25798Reg18NtcControl1;

typedef union {
    uint8_t value;
    struct {
        uint8_t reserved : 2;
        uint8_t ADC_AVG_INIT : 1;
        uint8_t ADC_AVG : 1;
        uint8_t ADC_SAMPLE : 2;
        uint8_t ADC_RATE : 1;
        uint8_t ADC_EN : 1;
    };
} Bq25798Reg2EADCControl;

// 0x19 splits into PN 3 and DEV_REV 1, which bq25798_init accepts; it refuses 0x0A, which is PN 1
// and DEV_REV 2.
typedef union {
    uint8_t value;
    struct {
        uint8_t DEV_REV : 3;
        uint8_t PN : 3;
        uint8_t reserved : 2;
    };
} Bq25798Reg48PartInformation;

bool bq25798_read_mem(QuorHalI2cBusHandle* handle, uint8_t reg, uint8_t* data, size_t len);
bool bq25798_read_reg_8(QuorHalI2cBusHandle* handle, uint8_t reg, uint8_t* data);
bool bq25798_write_reg_8(QuorHalI2cBusHandle* handle, uint8_t reg, uint8_t data);
bool bq25798_write_reg_16(QuorHalI2cBusHandle* handle, uint8_t reg, uint16_t data);

bool bq25798_init(QuorHalI2cBusHandle* handle);
bool bq25798_reset(QuorHalI2cBusHandle* handle);
bool bq25798_set_cfg(QuorHalI2cBusHandle* handle);
bool bq25798_adc_enable(QuorHalI2cBusHandle* handle, bool enabled);
bool bq25798_get_charger_status(QuorHalI2cBusHandle* handle, Bq25798ChargerStatus* status);
bool bq25798_get_charger_fault(QuorHalI2cBusHandle* handle, Bq25798ChargerFault* fault);
bool bq25798_get_charger_irq_flags(QuorHalI2cBusHandle* handle, uint32_t* flags);
bool bq25798_get_adc_values(QuorHalI2cBusHandle* handle, Bq25798AdcValues* values);
// Stored in 10 mA steps, high byte first, from register 0x06: 3300 becomes 330. A larger value
// stops the system instead of returning false, so limit it beforehand.
bool bq25798_set_input_current_limit(QuorHalI2cBusHandle* handle, uint32_t current_ma);
// Also in 10 mA steps, with the remainder dropped: 1505 is stored as 150, which means 1500 mA.
bool bq25798_set_charge_current_limit(QuorHalI2cBusHandle* handle, uint32_t current_ma);
bool bq25798_set_charge_voltage_limit(QuorHalI2cBusHandle* handle, uint32_t voltage_mv);
// Changes one bit by read-modify-write; when the read fails it returns false and writes nothing,
// so the other control bits are never overwritten with made-up values.
bool bq25798_charge_enable(QuorHalI2cBusHandle* handle, bool enabled);
bool bq25798_is_charge_enabled(QuorHalI2cBusHandle* handle);
// As bq25798_is_charge_enabled, telling a failed read apart (false).
bool bq25798_read_charge_enabled(QuorHalI2cBusHandle* handle, bool* enabled);
// Returns nothing, so a failed read, which leaves register 0x11 unwritten, goes unreported to the
// caller.
void bq25798_power_switch(QuorHalI2cBusHandle* handle, Bq25798PowerSwitch mode);

#ifdef __cplusplus
}
#endif
