// Driver registry: binds block drivers to the file system's drive numbers.
//
// Up to FF_VOLUMES registrations. Each takes the next drive number n and
// writes the volume prefix "n:/" into the caller's 4-byte buffer. The diskio
// calls of drive n go to the driver of registration n, with its logical unit;
// the driver's initialise entry runs once per registration.
#pragma once

#include "platform/fatfs/diskio.h"

#ifdef __cplusplus
extern "C" {
#endif

// A block driver; every entry gets the logical unit given at registration.
typedef struct {
    DSTATUS (*disk_initialize)(BYTE lun);
    DSTATUS (*disk_status)(BYTE lun);
    DRESULT (*disk_read)(BYTE lun, BYTE* buff, LBA_t sector, UINT count);
    DRESULT (*disk_write)(BYTE lun, const BYTE* buff, LBA_t sector, UINT count);
    DRESULT (*disk_ioctl)(BYTE lun, BYTE cmd, void* buff);
} Diskio_drvTypeDef;

typedef struct {
    uint8_t is_initialized[FF_VOLUMES];
    const Diskio_drvTypeDef* drv[FF_VOLUMES];
    uint8_t lun[FF_VOLUMES];
    uint8_t nbr;  // registrations made
} Disk_drvTypeDef;

// Answers 0 and writes "n:/" into path, or 1 (path untouched) when full.
uint8_t FATFS_LinkDriverEx(const Diskio_drvTypeDef* drv, char* path, uint8_t lun);
// The same with logical unit 0.
uint8_t FATFS_LinkDriver(const Diskio_drvTypeDef* drv, char* path);
// Drops the registration whose prefix is path; 0 on success, 1 if none.
// Only the most recent registration can be dropped, so numbers stay dense.
uint8_t FATFS_UnLinkDriver(char* path);
uint8_t FATFS_GetAttachedDriversNbr(void);

#ifdef __cplusplus
}
#endif
