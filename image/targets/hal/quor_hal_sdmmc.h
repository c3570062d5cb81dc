// SD/MMC host on SDMMC1: brings up the card behind it (eMMC, else SD) and
// moves 512-byte blocks by the controller's internal DMA. Called only from
// the storage service thread.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    QuorHalSdVersion1 = 0,
    QuorHalSdVersion2 = 1,
} QuorHalSdVersion;

typedef enum {
    QuorHalSdTypeSC = 0,    // standard-capacity SD
    QuorHalSdTypeHCXC = 1,  // high/extended-capacity SD
    QuorHalSdTypeMMCLowCapacity = 2,
    QuorHalSdTypeMMCHighCapacity = 3,
} QuorHalSdType;

typedef enum {
    QuorHalSdSpeedNormal = 0,
    QuorHalSdSpeedHigh = 1,
    QuorHalSdSpeedUltraHigh = 2,
} QuorHalSdSpeed;

typedef struct {
    uint32_t logical_block_count;  // 512-byte blocks
    uint32_t logical_block_size;   // always 512
    QuorHalSdVersion version;
    QuorHalSdType type;
    QuorHalSdSpeed speed;
    uint8_t manufacturer_id;
    char oem_id[3];
    char product_name[6];
    uint8_t product_revision_major;
    uint8_t product_revision_minor;
    uint32_t product_serial_number;
    uint8_t manufacturing_month;
    uint16_t manufacturing_year;
} QuorHalSdInfo;

typedef enum {
    QuorHalSdErrorNone = 0,
    QuorHalSdErrorDataCrcFail = 1,
    QuorHalSdErrorDataTimeout = 2,
    QuorHalSdErrorTxUnderrun = 3,
    QuorHalSdErrorRxOverrun = 4,
    QuorHalSdErrorAddrMisaligned = 5,
    QuorHalSdErrorBlockLenErr = 6,
    QuorHalSdErrorEraseSeqErr = 7,
    QuorHalSdErrorBadEraseParam = 8,
    QuorHalSdErrorWriteProtViolation = 9,
    QuorHalSdErrorLockUnlockFailed = 10,
    QuorHalSdErrorComCrcFailed = 11,
    QuorHalSdErrorIllegalCmd = 12,
    QuorHalSdErrorCardEccFailed = 13,
    QuorHalSdErrorCcErr = 14,
    QuorHalSdErrorGeneralUnknownErr = 15,
    QuorHalSdErrorStreamReadUnderrun = 16,
    QuorHalSdErrorStreamWriteOverrun = 17,
    QuorHalSdErrorCidCsdOverwrite = 18,
    QuorHalSdErrorWpEraseSkip = 19,
    QuorHalSdErrorCardEccDisabled = 20,
    QuorHalSdErrorEraseReset = 21,
    QuorHalSdErrorAkeSeqErr = 22,
    QuorHalSdErrorInvalidVoltRange = 23,
    QuorHalSdErrorAddrOutOfRange = 24,
    QuorHalSdErrorRequestNotApplicable = 25,
    QuorHalSdErrorParam = 26,
    QuorHalSdErrorUnsupportedFeature = 27,
    QuorHalSdErrorBusy = 28,
    QuorHalSdErrorDma = 29,
    QuorHalSdErrorTimeout = 30,
    QuorHalSdErrorCardAbsent = 31,
    QuorHalSdErrorOther = 32,
} QuorHalSdError;

// Once, during hardware start-up. have_rtos: completion through a kernel
// event flag (true) or a polled flags word (false). The card is not alive.
void quor_hal_sdmmc_init(bool have_rtos);

// Identifies the card and sets bus width and speed; alive on success.
QuorHalSdError quor_hal_sdmmc_init_card(void);

// Move `count` blocks from block `address`. Any buffer alignment; aligned
// buffers go in one DMA operation, others block by block. `timeout_ms`
// bounds the wait for each operation. All blocks or an error: a failure
// leaves the card not alive, and requests answer CardAbsent until the next
// successful init_card.
QuorHalSdError quor_hal_sdmmc_read_blocks(uint8_t* buffer, uint32_t address, uint32_t count,
                                          size_t timeout_ms);
QuorHalSdError quor_hal_sdmmc_write_blocks(const uint8_t* buffer, uint32_t address, uint32_t count,
                                           size_t timeout_ms);

// CardAbsent while the card is not alive; info must not be null.
QuorHalSdError quor_hal_sdmmc_get_card_info(QuorHalSdInfo* info);

bool quor_hal_sd_alive(void);

#ifdef __cplusplus
}
#endif
