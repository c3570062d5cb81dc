// SDMMC1 register map and the command layer under the SD/MMC host: one
// function per card command with its response check, data-path set-up and
// the internal DMA. Every function answers an error word (SdmmcErr* bits,
// 0 = none); a command waits at most SDMMC_CMD_TIMEOUT_MS for its response.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SDMMC1_BASE 0x420C8000u
#define SDMMC_POWER (SDMMC1_BASE + 0x00u)
#define SDMMC_CLKCR (SDMMC1_BASE + 0x04u)
#define SDMMC_ARGR (SDMMC1_BASE + 0x08u)
#define SDMMC_CMDR (SDMMC1_BASE + 0x0Cu)
#define SDMMC_RESPCMDR (SDMMC1_BASE + 0x10u)
#define SDMMC_RESP1R (SDMMC1_BASE + 0x14u)
#define SDMMC_DTIMER (SDMMC1_BASE + 0x24u)
#define SDMMC_DLENR (SDMMC1_BASE + 0x28u)
#define SDMMC_DCTRL (SDMMC1_BASE + 0x2Cu)
#define SDMMC_STAR (SDMMC1_BASE + 0x34u)
#define SDMMC_ICR (SDMMC1_BASE + 0x38u)
#define SDMMC_MASKR (SDMMC1_BASE + 0x3Cu)
#define SDMMC_IDMACTRLR (SDMMC1_BASE + 0x50u)
#define SDMMC_IDMABASER (SDMMC1_BASE + 0x58u)
#define SDMMC_FIFOR (SDMMC1_BASE + 0x80u)

// POWER
#define SDMMC_POWER_ON 0x3u
// CLKCR
#define SDMMC_CLKCR_CLKDIV_MASK 0x3FFu
#define SDMMC_CLKCR_PWRSAV (1u << 12)
#define SDMMC_CLKCR_WIDBUS_MASK (3u << 14)
#define SDMMC_CLKCR_WIDBUS_1 (0u << 14)
#define SDMMC_CLKCR_WIDBUS_4 (1u << 14)
#define SDMMC_CLKCR_WIDBUS_8 (2u << 14)
#define SDMMC_CLKCR_NEGEDGE (1u << 16)
#define SDMMC_CLKCR_HWFC_EN (1u << 17)
#define SDMMC_CLKCR_DDR (1u << 18)
#define SDMMC_CLKCR_BUSSPEED (1u << 19)
// CMDR
#define SDMMC_CMDR_CMDTRANS (1u << 6)
#define SDMMC_CMDR_CMDSTOP (1u << 7)
#define SDMMC_CMDR_WAITRESP_NONE (0u << 8)
#define SDMMC_CMDR_WAITRESP_SHORT (1u << 8)
#define SDMMC_CMDR_WAITRESP_SHORT_NOCRC (2u << 8)
#define SDMMC_CMDR_WAITRESP_LONG (3u << 8)
#define SDMMC_CMDR_CPSMEN (1u << 12)
// DCTRL
#define SDMMC_DCTRL_DTDIR (1u << 1)
#define SDMMC_DCTRL_FIFORST (1u << 13)
// STAR / ICR / MASKR
#define SDMMC_FLAG_CCRCFAIL (1u << 0)
#define SDMMC_FLAG_DCRCFAIL (1u << 1)
#define SDMMC_FLAG_CTIMEOUT (1u << 2)
#define SDMMC_FLAG_DTIMEOUT (1u << 3)
#define SDMMC_FLAG_TXUNDERR (1u << 4)
#define SDMMC_FLAG_RXOVERR (1u << 5)
#define SDMMC_FLAG_CMDREND (1u << 6)
#define SDMMC_FLAG_CMDSENT (1u << 7)
#define SDMMC_FLAG_DATAEND (1u << 8)
#define SDMMC_FLAG_DHOLD (1u << 9)
#define SDMMC_FLAG_DBCKEND (1u << 10)
#define SDMMC_FLAG_DABORT (1u << 11)
#define SDMMC_FLAG_RXFIFOHF (1u << 15)
#define SDMMC_FLAG_RXFIFOE (1u << 19)
#define SDMMC_FLAG_BUSYD0END (1u << 21)
#define SDMMC_FLAG_IDMATE (1u << 27)
#define SDMMC_FLAG_IDMABTC (1u << 28)
#define SDMMC_STATIC_CMD_FLAGS                                                             \
    (SDMMC_FLAG_CCRCFAIL | SDMMC_FLAG_CTIMEOUT | SDMMC_FLAG_CMDREND | SDMMC_FLAG_CMDSENT | \
     SDMMC_FLAG_BUSYD0END)
#define SDMMC_STATIC_DATA_FLAGS                                                             \
    (SDMMC_FLAG_DCRCFAIL | SDMMC_FLAG_DTIMEOUT | SDMMC_FLAG_TXUNDERR | SDMMC_FLAG_RXOVERR | \
     SDMMC_FLAG_DATAEND | SDMMC_FLAG_DHOLD | SDMMC_FLAG_DBCKEND | SDMMC_FLAG_DABORT |       \
     SDMMC_FLAG_IDMATE | SDMMC_FLAG_IDMABTC)
#define SDMMC_STATIC_FLAGS (SDMMC_STATIC_CMD_FLAGS | SDMMC_STATIC_DATA_FLAGS)
// IDMACTRLR
#define SDMMC_IDMA_EN 1u

// Error word bits; the SD/MMC host translates them into its error codes.
enum {
    SdmmcErrNone = 0,
    SdmmcErrCmdCrcFail = 1u << 0,
    SdmmcErrDataCrcFail = 1u << 1,
    SdmmcErrCmdRspTimeout = 1u << 2,
    SdmmcErrDataTimeout = 1u << 3,
    SdmmcErrTxUnderrun = 1u << 4,
    SdmmcErrRxOverrun = 1u << 5,
    SdmmcErrAddrMisaligned = 1u << 6,
    SdmmcErrBlockLenErr = 1u << 7,
    SdmmcErrEraseSeqErr = 1u << 8,
    SdmmcErrBadEraseParam = 1u << 9,
    SdmmcErrWriteProtViolation = 1u << 10,
    SdmmcErrLockUnlockFailed = 1u << 11,
    SdmmcErrComCrcFailed = 1u << 12,
    SdmmcErrIllegalCmd = 1u << 13,
    SdmmcErrCardEccFailed = 1u << 14,
    SdmmcErrCcErr = 1u << 15,
    SdmmcErrGeneralUnknown = 1u << 16,
    SdmmcErrStreamReadUnderrun = 1u << 17,
    SdmmcErrStreamWriteOverrun = 1u << 18,
    SdmmcErrCidCsdOverwrite = 1u << 19,
    SdmmcErrWpEraseSkip = 1u << 20,
    SdmmcErrCardEccDisabled = 1u << 21,
    SdmmcErrEraseReset = 1u << 22,
    SdmmcErrAkeSeqErr = 1u << 23,
    SdmmcErrInvalidVoltRange = 1u << 24,
    SdmmcErrAddrOutOfRange = 1u << 25,
    SdmmcErrRequestNotApplicable = 1u << 26,
    SdmmcErrInvalidParameter = 1u << 27,
    SdmmcErrUnsupportedFeature = 1u << 28,
    SdmmcErrBusy = 1u << 29,
    SdmmcErrDma = 1u << 30,
    SdmmcErrTimeout = 1u << 31,
};

#define SDMMC_CMD_TIMEOUT_MS 5000u

// R1 card status fields used by the host.
#define SDMMC_R1_SWITCH_ERROR (1u << 7)
#define SDMMC_R1_READY_FOR_DATA (1u << 8)
#define SDMMC_R1_CARD_LOCKED (1u << 25)
#define SDMMC_R1_STATE(r1) (((r1) >> 9) & 0xFu)

// Data path: `block_size_pow` is log2 of the block size in bytes; the
// transfer starts with the next command sent with `with_data`.
void sdmmc_config_data(uint32_t timeout_clocks, uint32_t length, uint32_t block_size_pow,
                       bool to_host);
// Points the internal DMA at `buffer` (4-byte aligned) and enables it.
void sdmmc_idma_start(const void* buffer);
void sdmmc_clear_flags(uint32_t flags);
uint32_t sdmmc_get_response(unsigned index);  // 0..3: RESP1R..RESP4R

uint32_t sdmmc_cmd_go_idle(void);                                       // CMD0
uint32_t sdmmc_cmd_op_condition(uint32_t argument, uint32_t* ocr);      // CMD1, R3
uint32_t sdmmc_cmd_send_cid(void);                                      // CMD2, R2
uint32_t sdmmc_cmd_set_rel_addr_mmc(uint16_t rca);                      // CMD3, R1
uint32_t sdmmc_cmd_set_rel_addr(uint16_t* rca);                         // CMD3, R6
uint32_t sdmmc_cmd_switch(uint32_t argument);                           // CMD6, R1b
uint32_t sdmmc_cmd_sel_desel(uint32_t address);                         // CMD7, R1b
uint32_t sdmmc_cmd_send_ext_csd(uint32_t argument);                     // CMD8 + data, R1
uint32_t sdmmc_cmd_oper_cond(void);                                     // CMD8, R7
uint32_t sdmmc_cmd_send_csd(uint32_t argument);                         // CMD9, R2
uint32_t sdmmc_cmd_stop_transfer(bool abort);                           // CMD12, R1b
uint32_t sdmmc_cmd_send_status(uint32_t argument, uint32_t* r1);        // CMD13, R1
uint32_t sdmmc_cmd_block_length(uint32_t length);                       // CMD16, R1
uint32_t sdmmc_cmd_read_single_block(uint32_t address);                 // CMD17 + data
uint32_t sdmmc_cmd_read_multi_block(uint32_t address);                  // CMD18 + data
uint32_t sdmmc_cmd_write_single_block(uint32_t address);                // CMD24 + data
uint32_t sdmmc_cmd_write_multi_block(uint32_t address);                 // CMD25 + data
uint32_t sdmmc_cmd_app_cmd(uint32_t argument);                          // CMD55, R1
uint32_t sdmmc_cmd_bus_width(uint32_t width);                           // ACMD6, R1
uint32_t sdmmc_cmd_status_register(void);                               // ACMD13 + data
uint32_t sdmmc_cmd_app_oper_command(uint32_t argument, uint32_t* ocr);  // ACMD41, R3
uint32_t sdmmc_cmd_send_scr(void);                                      // ACMD51 + data

// The R1 error bits as an error word (0 when the status shows no error).
uint32_t sdmmc_r1_errors(uint32_t r1);

#ifdef __cplusplus
}
#endif
