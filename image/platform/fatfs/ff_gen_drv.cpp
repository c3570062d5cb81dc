// Driver registry and the diskio entry points that route through it.
#include "platform/fatfs/ff_gen_drv.h"

namespace {

Disk_drvTypeDef g_disk;

// Slots are filled from 0 without gaps, so a number below nbr has a driver. For others the null
// result makes the callers answer not ready.
const Diskio_drvTypeDef* driver_of(BYTE pdrv) {
    return pdrv < g_disk.nbr ? g_disk.drv[pdrv] : 0;
}

}  // namespace

// Takes the next free slot and writes its root path, such as "0:/", to path, which needs room for
// 4 characters. Returns 0 on success and 1 on failure.
uint8_t FATFS_LinkDriverEx(const Diskio_drvTypeDef* drv, char* path, uint8_t lun) {
    if (!drv || !path || g_disk.nbr >= FF_VOLUMES) {
        return 1;
    }
    uint8_t n = g_disk.nbr++;
    g_disk.is_initialized[n] = 0;
    g_disk.drv[n] = drv;
    g_disk.lun[n] = lun;
    path[0] = (char)('0' + n);
    path[1] = ':';
    path[2] = '/';
    path[3] = 0;
    return 0;
}

uint8_t FATFS_LinkDriver(const Diskio_drvTypeDef* drv, char* path) {
    return FATFS_LinkDriverEx(drv, path, 0);
}

// Drivers are unlinked in reverse order, which keeps the slots free of gaps: with two linked,
// "1:/" is accepted and "0:/" returns 1.
uint8_t FATFS_UnLinkDriver(char* path) {
    if (!path || g_disk.nbr == 0 || path[0] != (char)('0' + g_disk.nbr - 1)) {
        return 1;
    }
    uint8_t n = --g_disk.nbr;
    g_disk.drv[n] = 0;
    g_disk.is_initialized[n] = 0;
    g_disk.lun[n] = 0;
    return 0;
}

uint8_t FATFS_GetAttachedDriversNbr(void) {
    return g_disk.nbr;
}

DSTATUS disk_initialize(BYTE pdrv) {
    const Diskio_drvTypeDef* d = driver_of(pdrv);
    if (!d) {
        return STA_NOINIT;
    }
    if (g_disk.is_initialized[pdrv]) {
        // A drive that died since keeps answering not ready, not read errors.
        return d->disk_status(g_disk.lun[pdrv]);
    }
    DSTATUS st = d->disk_initialize(g_disk.lun[pdrv]);
    // A drive is marked once it reports ready, so a failed start is tried again on the next call.
    if (!(st & STA_NOINIT)) {
        g_disk.is_initialized[pdrv] = 1;
    }
    return st;
}

DSTATUS disk_status(BYTE pdrv) {
    const Diskio_drvTypeDef* d = driver_of(pdrv);
    return d ? d->disk_status(g_disk.lun[pdrv]) : (DSTATUS)STA_NOINIT;
}

DRESULT disk_read(BYTE pdrv, BYTE* buff, LBA_t sector, UINT count) {
    const Diskio_drvTypeDef* d = driver_of(pdrv);
    return d ? d->disk_read(g_disk.lun[pdrv], buff, sector, count) : RES_NOTRDY;
}

DRESULT disk_write(BYTE pdrv, const BYTE* buff, LBA_t sector, UINT count) {
    const Diskio_drvTypeDef* d = driver_of(pdrv);
    return d ? d->disk_write(g_disk.lun[pdrv], buff, sector, count) : RES_NOTRDY;
}

DRESULT disk_ioctl(BYTE pdrv, BYTE cmd, void* buff) {
    const Diskio_drvTypeDef* d = driver_of(pdrv);
    return d ? d->disk_ioctl(g_disk.lun[pdrv], cmd, buff) : RES_NOTRDY;
}
