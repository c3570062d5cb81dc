// Block driver seam of the file system. The driver registry (ff_gen_drv.h)
// implements these five functions by handing each call to the driver
// registered for the drive (on the device the SD/MMC driver; on the host an
// image file or a memory buffer). They are called only from the one thread
// that uses the file system, never from an interrupt.
//
// Units: sectors of 512 bytes, addressed from the start of the physical drive.
// A call may block until the transfer is done; it must not return before the
// data is in buff (read) or taken from buff (write).
#pragma once

#include "platform/fatfs/ff.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef BYTE DSTATUS;

// Status bits.
#define STA_NOINIT 0x01   // not initialised: every call of the file system fails
#define STA_NODISK 0x02   // no medium
#define STA_PROTECT 0x04  // write-protected: writes are refused up front

typedef enum {
    RES_OK = 0,  // done
    RES_ERROR,   // the transfer failed
    RES_WRPRT,   // write-protected
    RES_NOTRDY,  // not ready
    RES_PARERR   // unknown command or bad parameter
} DRESULT;

// disk_ioctl commands.
#define CTRL_SYNC 0         // finish pending writes; buff unused
#define GET_SECTOR_COUNT 1  // buff: LBA_t, number of sectors of the drive
#define GET_SECTOR_SIZE 2   // buff: WORD, must be 512
#define GET_BLOCK_SIZE 3    // buff: DWORD, erase block in sectors (1 if unknown)
#define CTRL_TRIM \
    4  // buff: LBA_t[2], first and last sector no longer used;
       // optional, RES_PARERR is fine

// Called before a volume is mounted or formatted; answers the status.
DSTATUS disk_initialize(BYTE pdrv);
// Answers the status; STA_NOINIT makes the file system remount or fail.
DSTATUS disk_status(BYTE pdrv);
DRESULT disk_read(BYTE pdrv, BYTE* buff, LBA_t sector, UINT count);
DRESULT disk_write(BYTE pdrv, const BYTE* buff, LBA_t sector, UINT count);
DRESULT disk_ioctl(BYTE pdrv, BYTE cmd, void* buff);

#ifdef __cplusplus
}
#endif
