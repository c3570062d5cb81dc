// The non-volatile record in the backup SRAM, shared with the boot chain.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUOR_HAL_NVM_MAGIC 0xB00B0005u
#define QUOR_HAL_NVM_VERSION 2u

typedef enum {
    QuorHalNvmFlagDebug = 0,
    QuorHalNvmFlagDetailedFilename = 1,
    QuorHalNvmFlagStorageFormatInternal = 2,
    QuorHalNvmFlagRebootIntoShippingMode = 3,
    QuorHalNvmFlagCount = 4,
} QuorHalNvmFlag;

typedef enum {
    QuorHalNvmBootModeNormal = 0,
    QuorHalNvmBootModeUpdate = 1,
} QuorHalNvmBootMode;

typedef struct {
    uint32_t magic;
    uint32_t version;
} NvmHeader;

// 28 bytes, little-endian, at the start of the backup SRAM.
typedef struct {
    NvmHeader header;
    uint32_t flags;
    uint8_t boot_mode;
    uint8_t padding[3];
    uint32_t fault_data;
    uint32_t switch_pos;
    uint32_t version;
} NvmData;

typedef struct {
    void (*migrate_callback)(volatile NvmData* data, const void* context);
    const void* context;
} NvmMigration;

void quor_hal_nvm_init_early(void);
void quor_hal_nvm_init(void);
bool quor_hal_nvm_is_valid(void);
void quor_hal_nvm_reset(void);
void quor_hal_nvm_migrate(uint32_t source_version);
void quor_hal_nvm_migrate_to_v2(volatile NvmData* data, const void* context);
bool quor_hal_nvm_is_flag_set(QuorHalNvmFlag flag);
QuorHalNvmBootMode quor_hal_nvm_get_boot_mode(void);
void quor_hal_nvm_set_fault_data(uint32_t value);

#ifdef __cplusplus
}
#endif
