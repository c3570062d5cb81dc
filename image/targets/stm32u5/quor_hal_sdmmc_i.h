// State and helpers the SD/MMC host shares between its common part, the eMMC
// bring-up and the SD bring-up. Private to the driver.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "core/event_flag.h"
#include "lib/toolbox/timers.h"
#include "targets/hal/quor_hal_sdmmc.h"
#include "targets/stm32u5/quor_hal_sdmmc_cmd.h"
#include "targets/stm32u5/reg.h"

// Gathers the state and helpers that card bring-up and block transfers have in common. Both
// bring-up paths store what they learn about the card in the one sdmmc1 object and record the bus
// settings in host, so later steps read these instead of asking the card again. Card data arrives
// from the FIFO as 32-bit words and is turned into bytes before it is decoded. Bring-up steps
// answer SdmmcErr* words, which translate_sd_error turns into the public error type.
#define TAG "QuorHalSDMMC"

namespace sdmmc_host {

// ---- Card state ------------------------------------------------------------------

typedef struct {
    uint8_t csd_struct;
    uint8_t sys_spec_version;
    uint8_t reserved1;
    uint8_t taac;
    uint8_t nsac;
    uint8_t max_bus_clk_frec;
    uint16_t card_comd_classes;
    uint8_t rd_block_len;
    uint8_t part_block_read;
    uint8_t wr_block_misalign;
    uint8_t rd_block_misalign;
    uint8_t dsr_impl;
    uint8_t reserved2;
    uint32_t device_size;
    uint8_t max_rd_current_vdd_min;
    uint8_t max_rd_current_vdd_max;
    uint8_t max_wr_current_vdd_min;
    uint8_t max_wr_current_vdd_max;
    uint8_t device_size_mul;
    uint8_t erase_gr_size;
    uint8_t erase_gr_mul;
    uint8_t wr_protect_gr_size;
    uint8_t wr_protect_gr_enable;
    uint8_t man_defl_ecc;
    uint8_t wr_speed_fact;
    uint8_t max_wr_block_len;
    uint8_t write_block_pa_partial;
    uint8_t reserved3;
    uint8_t content_protect_appli;
    uint8_t file_format_group;
    uint8_t copy_flag;
    uint8_t perm_wr_protect;
    uint8_t temp_wr_protect;
    uint8_t file_format;
    uint8_t ecc;
    uint8_t csd_crc;
    uint8_t reserved4;
} CardCSDInfo;

typedef struct {
    uint8_t data_bus_width;
    uint8_t secured_mode;
    uint16_t card_type;
    uint32_t protected_area_size;
    uint8_t speed_class;
    uint8_t performance_move;
    uint8_t allocation_unit_size;
    uint16_t erase_size;
    uint8_t erase_timeout;
    uint8_t erase_offset;
    uint8_t uhs_speed_grade;
    uint8_t uhs_allocation_unit_size;
    uint8_t video_speed_class;
} CardStatus;

// The eMMC EXT_CSD image; members sit at their byte index.
typedef struct QUOR_PACKED {
    // The filler arrays are part of the layout: sdmmc_mmc_read_ext_csd copies 512 raw bytes
    // straight over this struct. Resizing one member without adjusting the filler beside it would
    // shift everything behind it; 183 filler bytes are what puts bus_width at index 183.
    uint8_t reserved0[183];
    uint8_t bus_width;  // 183
    uint8_t reserved184;
    uint8_t hs_timing;  // 185
    uint8_t reserved186;
    uint8_t power_class;  // 187
    uint8_t reserved188[4];
    uint8_t ext_csd_rev;  // 192
    uint8_t reserved193[3];
    uint8_t device_type;  // 196
    uint8_t reserved197[3];
    // In the pwr_cl_* bytes the high nibble is the class for an 8-bit bus and the low nibble the
    // one for 4 bits, so 0x42 reads as class 4 and class 2.
    uint8_t pwr_cl_52_195;  // 200
    uint8_t pwr_cl_26_195;  // 201
    uint8_t reserved202[10];
    uint32_t sec_count;  // 212, little endian
    uint8_t reserved216[22];
    uint8_t pwr_cl_ddr52_195;  // 238
    uint8_t reserved239[273];
} CardExtendedCSDRegister;
static_assert(sizeof(CardExtendedCSDRegister) == 512, "EXT_CSD is 512 bytes");
static_assert(offsetof(CardExtendedCSDRegister, sec_count) == 212, "SEC_COUNT at 212");
static_assert(offsetof(CardExtendedCSDRegister, pwr_cl_ddr52_195) == 238, "at 238");
static_assert(offsetof(CardExtendedCSDRegister, device_type) == 196, "DEVICE_TYPE at 196");
static_assert(offsetof(CardExtendedCSDRegister, ext_csd_rev) == 192, "EXT_CSD_REV at 192");

typedef struct {
    CardCSDInfo csd;
    CardStatus status;
    QuorHalSdInfo info;
    uint32_t card_rca;
    bool card_alive;
    CardExtendedCSDRegister ext_csd_reg;
} SdMmc;

// Each value is a bit of its own, so a direction can be combined with Enabled in one word: 1 | 2 =
// 3.
typedef enum {
    SdMmcDmaStateEnabled = 1,
    SdMmcDmaStateRxMulti = 2,
    SdMmcDmaStateRxSingle = 4,
    SdMmcDmaStateTxMulti = 8,
    SdMmcDmaStateTxSingle = 16,
} SdMmcDmaState;

typedef enum {
    SdMmcDmaEventComplete = 1,
    SdMmcDmaEventError = 2,
} SdMmcDmaEvent;

typedef struct {
    uint8_t* rx_buffer;
    uint32_t rx_size;
    const uint8_t* tx_buffer;
    uint32_t tx_size;
    volatile uint32_t state;
    volatile uint32_t hal_error;
    QuorEventFlag* event;
    volatile uint32_t event_flags;
} SdMmcDmaContext;

// Values 1 to 8 match what SDMMC_R1_STATE extracts: an R1 of 0x900 gives (0x900 >> 9) & 0xF = 4,
// the transfer state. 255 lies outside that 4-bit field and cannot collide with a real state.
typedef enum {
    SdCardStateReady = 1,
    SdCardStateIdentification = 2,
    SdCardStateStandby = 3,
    SdCardStateTransfer = 4,
    SdCardStateSending = 5,
    SdCardStateReceiving = 6,
    SdCardStateProgramming = 7,
    SdCardStateDisconnected = 8,
    SdCardStateError = 255,
} SdCardState;

// Controller state the card facts do not hold.
typedef struct {
    uint32_t clk;  // kernel clock, Hz
    uint32_t cid[4];
    uint32_t csd[4];
    unsigned bus_width;  // 1, 4 or 8
    bool high_speed;
    bool ddr;
} SdmmcHost;

extern SdMmc sdmmc1;
extern SdMmcDmaContext dma_ctx;
extern SdmmcHost host;

constexpr uint32_t kBlockSize = 512;
constexpr uint32_t kBounceBlocks = 64;  // 32 KiB, for buffers at odd addresses
// Counted in bus clocks, so the time depends on the speed: 125 ms at 40 MHz, 250 ms at 20 MHz.
constexpr uint32_t kDataTimeoutClocks = 5000000u;
constexpr uint32_t kTransferStateLimitUs = 5000000u;
constexpr uint32_t kFifoLimitUs = 5000000u;
// Counts polls, not time; both power-on loops give up with SdmmcErrInvalidVoltRange after this
// many unfinished answers.
constexpr uint32_t kMaxPolls = 65535;
constexpr uint32_t kDataIrqs = SDMMC_FLAG_DCRCFAIL | SDMMC_FLAG_DTIMEOUT | SDMMC_FLAG_TXUNDERR |
                               SDMMC_FLAG_RXOVERR | SDMMC_FLAG_DATAEND;
constexpr int32_t kEventTimeout = -2;

// ---- Helpers (quor_hal_sdmmc.cpp) ------------------------------------------------

QuorHalSdError translate_sd_error(uint32_t error);
PreciseTimer timer_us(uint64_t us);
uint32_t csd_bits(unsigned hi, unsigned lo);
uint32_t cid_bits(unsigned hi, unsigned lo);
uint32_t rca_arg(void);
void set_clock(uint32_t clkcr);
// The result is combined with other CLKCR bits, so it must stay within SDMMC_CLKCR_WIDBUS_MASK.
uint32_t widbus(unsigned width);
void low_speed_start(void);
// Must write *timed_out on every return: sdmmc_find_scr passes it uninitialised and reads it
// whatever the error word says.
uint32_t read_fifo(uint32_t* out, size_t words, uint32_t limit_us, bool* timed_out);
void bytes_from_words(uint8_t* dst, const uint32_t* words, size_t bytes);
// mmc_switch_mode reads *switch_error only after a 0 return, so it has to be written at least
// then.
uint32_t poll_ready_for_data(bool* switch_error);
uint32_t sdmmc_wait_for_transfer_state(uint64_t limit_us);
void sdmmc_get_csd(void);
void sdmmc_parse_info(void);
uint32_t read_cid(void);
uint32_t read_csd(void);
QuorHalSdError transfer(bool read, uint8_t* rx, const uint8_t* tx, uint32_t address, uint32_t count,
                        size_t timeout_ms);

// ---- Bring-up (quor_hal_sdmmc_mmc.cpp, quor_hal_sdmmc_sd.cpp) ---------------------

uint32_t sdmmc_init_mmc(void);
uint32_t sdmmc_init_sdcard(void);

}  // namespace sdmmc_host
