// The card backend: both storages as FAT/exFAT volumes on the card's two
// partitions, and the block driver that joins the file system to the
// SD/MMC host.
#pragma once

#include <stddef.h>

#include "applications/services/storage/storage_i.h"
#include "lib/storage/sd_info.h"
#include "platform/fatfs/ff.h"
#include "platform/fatfs/ff_gen_drv.h"

#ifdef __cplusplus
extern "C" {
#endif

#define STORAGE_BKP_PARTITION_SECTORS 524288u
// A backup partition above this (513 MiB less a byte) is an older layout.
#define STORAGE_BKP_MAX_BYTES 537919487ull
#define STORAGE_SD_TIMEOUT_MS 10000u
#define STORAGE_SD_LABEL "Orvinex SD"

typedef struct {
    FATFS* fs;
    char* path;
} SDData;

extern const Diskio_drvTypeDef sd_fatfs_driver;

void storage_ext_init(StorageData* storage, size_t logical_unit_number);
FS_Error storage_ext_init_bsp(void);
FS_Error storage_ext_mount(StorageData* storage);
FS_Error storage_ext_unmount(StorageData* storage);
FS_Error storage_ext_mk_partititons(void);
FS_Error storage_ext_parse_error(FRESULT result);

#ifdef __cplusplus
}
#endif
