/*
 * Serves a storage from a FatFs volume on the SD card, at two levels. Above, the functions
 * gathered in fs_api call FatFs with the object kept in the File's slot and turn its FRESULT into
 * an FS_Error. Below, sd_fatfs_driver passes the sector requests of FatFs to the SD/MMC HAL.
 * storage_ext_init joins the two by linking the driver and obtaining the drive prefix, so it has
 * to run before mounting, formatting or partitioning. Only mounting, unmounting and formatting
 * write the storage's status.
 */
#include "applications/services/storage/storages/storage_ext.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "core/check.h"
#include "core/log.h"
#include "platform/fatfs/diskio.h"
#include "targets/hal/quor_hal_sdmmc.h"

#define TAG "StorageExt"

namespace {

// ctx is the StorageData itself, and its data field holds the SDData that storage_ext_init
// allocated, so nothing that comes through here may run before that call.
SDData* sd_data(void* ctx) {
    return (SDData*)((StorageData*)ctx)->data;
}

// Records one FatFs result twice, raw in internal_error_id and mapped in error_id, and returns
// whether it mapped to success. FR_NO_FILE leaves its own number in the first, FSE_NOT_EXIST in
// the second, and gives false.
bool file_result(File* file, FRESULT result) {
    file->internal_error_id = (int32_t)result;
    file->error_id = storage_ext_parse_error(result);
    return file->error_id == FSE_OK;
}

// A null fileinfo is allowed and means the caller wants no details. AM_DIR is the one attribute
// carried over.
void fill_info(FileInfo* fileinfo, const FILINFO* fno) {
    if (fileinfo) {
        fileinfo->size = fno->fsize;
        fileinfo->flags = (fno->fattrib & AM_DIR) ? FSF_DIRECTORY : 0;
    }
}

// ---- Files ------------------------------------------------------------------------

BYTE open_flags(FS_AccessMode access_mode, FS_OpenMode open_mode) {
    // Both modes are tested bit by bit and combined, so FSAM_READ with FSOM_OPEN_ALWAYS gives
    // FA_READ | FA_OPEN_ALWAYS. FA_OPEN_EXISTING is zero in FatFs: it is what f_open does when no
    // other open bit is set.
    BYTE mode = 0;
    if (access_mode & FSAM_READ)
        mode |= FA_READ;
    if (access_mode & FSAM_WRITE)
        mode |= FA_WRITE;
    if (open_mode & FSOM_OPEN_EXISTING)
        mode |= FA_OPEN_EXISTING;
    if (open_mode & FSOM_OPEN_ALWAYS)
        mode |= FA_OPEN_ALWAYS;
    if (open_mode & FSOM_OPEN_APPEND)
        mode |= FA_OPEN_APPEND;
    if (open_mode & FSOM_CREATE_NEW)
        mode |= FA_CREATE_NEW;
    if (open_mode & FSOM_CREATE_ALWAYS)
        mode |= FA_CREATE_ALWAYS;
    return mode;
}

// The slot holds a FIL between open and close. Directory handles keep an FF_DIR in the same slot,
// so a handle must go only to the functions of its own kind.
FIL* file_object(void* ctx, File* file) {
    return (FIL*)storage_get_storage_file_data(file, (StorageData*)ctx);
}

bool storage_ext_file_open(void* ctx, File* file, const char* path, FS_AccessMode access_mode,
                           FS_OpenMode open_mode) {
    // FatFs keeps working on this same object until f_close, so it must outlive this call and not
    // move.
    FIL* fil = (FIL*)calloc(1, sizeof(FIL));
    // Stored before the open: a failed open is released by the client's close.
    storage_set_storage_file_data(file, fil, (StorageData*)ctx);
    return file_result(file, f_open(fil, path, open_flags(access_mode, open_mode)));
}

// The FIL is freed and the slot cleared even when f_close fails, so a handle is finished after one
// close and the failure survives only in the return value and the error fields.
bool storage_ext_file_close(void* ctx, File* file) {
    FIL* fil = file_object(ctx, file);
    bool result = file_result(file, f_close(fil));
    free(fil);
    storage_set_storage_file_data(file, nullptr, (StorageData*)ctx);
    return result;
}

// A short count with FSE_OK means the end of the file was reached; after a failure error_id
// differs from FSE_OK, and done is still 0 if nothing was read.
uint32_t storage_ext_file_read(void* ctx, File* file, void* buff, uint32_t bytes_to_read) {
    UINT done = 0;
    file_result(file, f_read(file_object(ctx, file), buff, bytes_to_read, &done));
    return done;
}

// FatFs reports a full volume as FR_OK with a short count, so callers have to compare the returned
// number with bytes_to_write as well as look at error_id.
uint32_t storage_ext_file_write(void* ctx, File* file, const void* buff, uint32_t bytes_to_write) {
    UINT done = 0;
    file_result(file, f_write(file_object(ctx, file), buff, bytes_to_write, &done));
    return done;
}

// A relative seek adds the unsigned offset to the current pointer: from 100, an offset of 20
// targets 120. Past the end, f_lseek extends a file opened for writing but stops at the end of a
// read-only one, with FR_OK in both cases.
bool storage_ext_file_seek(void* ctx, File* file, uint32_t offset, bool from_start) {
    FIL* fil = file_object(ctx, file);
    FSIZE_t target = from_start ? (FSIZE_t)offset : fil->fptr + (FSIZE_t)offset;
    return file_result(file, f_lseek(fil, target));
}

// Reads the pointer straight from the FIL, so there is no FRESULT to record. The handle must be
// open, since the slot is null after a close.
uint64_t storage_ext_file_tell(void* ctx, File* file) {
    file->error_id = FSE_OK;
    return file_object(ctx, file)->fptr;
}

// The cut is made at the current file pointer, so a caller seeks to the wanted length first.
bool storage_ext_file_truncate(void* ctx, File* file) {
    return file_result(file, f_truncate(file_object(ctx, file)));
}

uint64_t storage_ext_file_size(void* ctx, File* file) {
    file->error_id = FSE_OK;
    return file_object(ctx, file)->obj.objsize;
}

// Writes out cached data and the directory entry but keeps the file open. Without this or a close,
// recent writes can be lost when the card goes away.
bool storage_ext_file_sync(void* ctx, File* file) {
    return file_result(file, f_sync(file_object(ctx, file)));
}

// Compares position with size without a FatFs call, so it clears both error fields itself. An
// empty file, with both at 0, is at its end at once.
bool storage_ext_file_eof(void* ctx, File* file) {
    FIL* fil = file_object(ctx, file);
    file->error_id = FSE_OK;
    file->internal_error_id = 0;
    return fil->fptr == fil->obj.objsize;
}

// ---- Directories ---------------------------------------------------------------------

FF_DIR* dir_object(void* ctx, File* file) {
    return (FF_DIR*)storage_get_storage_file_data(file, (StorageData*)ctx);
}

bool storage_ext_dir_open(void* ctx, File* file, const char* path) {
    FF_DIR* dir = (FF_DIR*)calloc(1, sizeof(FF_DIR));
    // As with files, the object is stored before the open, so storage_ext_dir_close can free it
    // even if f_opendir fails.
    storage_set_storage_file_data(file, dir, (StorageData*)ctx);
    return file_result(file, f_opendir(dir, path));
}

bool storage_ext_dir_close(void* ctx, File* file) {
    FF_DIR* dir = dir_object(ctx, file);
    bool result = file_result(file, f_closedir(dir));
    free(dir);
    storage_set_storage_file_data(file, nullptr, (StorageData*)ctx);
    return result;
}

// Returns one entry per call, with the position kept in the FF_DIR. FatFs signals the end as FR_OK
// with an empty name; that becomes false with FSE_NOT_EXIST, while internal_error_id stays FR_OK
// and so tells it from a real failure.
bool storage_ext_dir_read(void* ctx, File* file, FileInfo* fileinfo, char* name,
                          uint16_t name_length) {
    FILINFO* fno = (FILINFO*)calloc(1, sizeof(FILINFO));
    bool result = file_result(file, f_readdir(dir_object(ctx, file), fno));
    if (result) {
        fill_info(fileinfo, fno);
        if (name && name_length > 0) {
            size_t length = strlen(fno->fname);
            // name_length includes the terminator. For the 6-byte UTF-8 name "abcdé" and
            // name_length 6, length starts at 5; byte 5 is a continuation byte, so it steps back
            // to 4 and name becomes "abcd".
            if (length > (size_t)name_length - 1) {
                length = (size_t)name_length - 1;
                // Cut before a character, never inside one.
                while (length && ((unsigned char)fno->fname[length] & 0xC0) == 0x80) {
                    length--;
                }
            }
            memcpy(name, fno->fname, length);
            name[length] = '\0';
        }
        if (fno->fname[0] == '\0') {
            file->error_id = FSE_NOT_EXIST;
            result = false;
        }
    }
    free(fno);
    return result;
}

bool storage_ext_dir_rewind(void* ctx, File* file) {
    // A null FILINFO is how FatFs is asked to rewind, so the next read starts from the first
    // entry.
    return file_result(file, f_readdir(dir_object(ctx, file), nullptr));
}

// ---- Common ------------------------------------------------------------------------------

FS_Error storage_ext_common_stat(void* ctx, const char* path, FileInfo* fileinfo) {
    FILINFO* fno = (FILINFO*)calloc(1, sizeof(FILINFO));
    FRESULT result = f_stat(path, fno);
    // On failure fileinfo is left as the caller passed it.
    if (result == FR_OK) {
        fill_info(fileinfo, fno);
    }
    free(fno);
    return storage_ext_parse_error(result);
}

FS_Error storage_ext_common_remove(void* ctx, const char* path) {
    return storage_ext_parse_error(f_unlink(path));
}

FS_Error storage_ext_common_mkdir(void* ctx, const char* path) {
    return storage_ext_parse_error(f_mkdir(path));
}

FS_Error storage_ext_common_fs_info(void* ctx, const char* fs_path, uint64_t* total_space,
                                    uint64_t* free_space) {
    // The volume's own prefix: the path names the storage, nothing more.
    DWORD free_clusters = 0;
    FATFS* fs = nullptr;
    // FatFs may have to scan the whole allocation table when it has no valid free count, so this
    // call can be slow on a large card. fs is meaningful only after FR_OK.
    FRESULT result = f_getfree(sd_data(ctx)->path, &free_clusters, &fs);
    if (result == FR_OK) {
        // The first two FAT entries stand for no cluster, hence n_fatent - 2. With 1002 entries
        // and 64 sectors per cluster this is 1000 * 64 * 512 = 32768000 bytes. The cast comes
        // before the products because 32 bits would overflow at 4 GiB.
        if (total_space) {
            *total_space = (uint64_t)(fs->n_fatent - 2) * fs->csize * 512u;
        }
        if (free_space) {
            *free_space = (uint64_t)free_clusters * fs->csize * 512u;
        }
    }
    return storage_ext_parse_error(result);
}

// FAT and exFAT names ignore case, so two spellings can mean one file.
bool storage_ext_common_equivalent_path(const char* path1, const char* path2) {
    return strcasecmp(path1, path2) == 0;
}

// ---- Storage ----------------------------------------------------------------------------------

FS_Error storage_ext_mount_proxy(void* ctx) {
    return storage_ext_mount((StorageData*)ctx);
}

FS_Error storage_ext_unmount_proxy(void* ctx) {
    return storage_ext_unmount((StorageData*)ctx);
}

// The status tells which step of a format failed.
FS_Error storage_ext_format(void* ctx) {
    StorageData* storage = (StorageData*)ctx;
    SDData* sd = sd_data(ctx);
    // f_mkfs needs a work area of at least one sector, and FF_MAX_SS is the largest sector size
    // FatFs is configured for.
    void* work = malloc(FF_MAX_SS);
    MKFS_PARM options = {FM_ANY, 0, 0, 0, 0};
    FRESULT result = f_mkfs(sd->path, &options, work, FF_MAX_SS);
    free(work);
    // The status climbs one step per success: a failed f_mkfs leaves StorageStatusNotAccessible, a
    // failed label StorageStatusNoFS, a failed mount StorageStatusNotMounted. Setting it later
    // would lose the step that failed.
    storage->status = StorageStatusNotAccessible;
    if (result == FR_OK) {
        storage->status = StorageStatusNoFS;
        // The label call names no volume: it lands on volume 0.
        result = f_setlabel(STORAGE_SD_LABEL);
        if (result == FR_OK) {
            storage->status = StorageStatusNotMounted;
            result = f_mount(sd->fs, sd->path, 1);
            if (result == FR_OK) {
                storage->status = StorageStatusOK;
            }
        }
    }
    return storage_ext_parse_error(result);
}

// Card data are read even after a volume failure, and fields that were not reached keep the zeros
// from memset. The returned error reflects the volume calls alone; a failed card query just leaves
// its fields at zero.
FS_Error storage_ext_info(void* ctx, SDInfo* info) {
    SDData* sd = sd_data(ctx);
    memset(info, 0, sizeof(SDInfo));
    DWORD serial = 0;
    FRESULT result = f_getlabel(sd->path, info->label, &serial);
    if (result == FR_OK) {
        DWORD free_clusters = 0;
        FATFS* fs = nullptr;
        result = f_getfree(sd->path, &free_clusters, &fs);
        if (result == FR_OK) {
            // The cast keeps the number, so SDFsType has to number its file systems as FatFs does
            // from FS_FAT12 to FS_EXFAT.
            info->fs_type = (fs->fs_type >= FS_FAT12 && fs->fs_type <= FS_EXFAT)
                                ? (SDFsType)fs->fs_type
                                : FST_UNKNOWN;
            // Sectors of 512 bytes become KiB, rounded down to a multiple of 512 because the
            // division comes first: 1000000 sectors give 976 * 512 = 499712.
            info->kb_total = (uint32_t)(((uint64_t)(fs->n_fatent - 2) * fs->csize / 1024u) * 512u);
            info->kb_free = (uint32_t)(((uint64_t)free_clusters * fs->csize / 1024u) * 512u);
            info->cluster_size = fs->csize;
            info->sector_size = 512;
        }
    }
    QuorHalSdInfo card;
    if (quor_hal_sdmmc_get_card_info(&card) == QuorHalSdErrorNone) {
        info->manufacturer_id = card.manufacturer_id;
        memcpy(info->oem_id, card.oem_id, sizeof(info->oem_id));
        memcpy(info->product_name, card.product_name, sizeof(info->product_name));
        info->product_revision_major = card.product_revision_major;
        info->product_revision_minor = card.product_revision_minor;
        info->product_serial_number = card.product_serial_number;
        info->manufacturing_month = card.manufacturing_month;
        info->manufacturing_year = card.manufacturing_year;
    }
    return storage_ext_parse_error(result);
}

// The pointer is the buffer owned by SDData, not a copy, so callers must neither free nor change
// it.
const char* storage_ext_prefix(void* ctx) {
    return sd_data(ctx)->path;
}

// stat, remove and mkdir make no use of ctx: their paths must already carry the drive prefix,
// which is what selects the volume.
const FS_Api fs_api = {
    .file =
        {
            .open = storage_ext_file_open,
            .close = storage_ext_file_close,
            .read = storage_ext_file_read,
            .write = storage_ext_file_write,
            .seek = storage_ext_file_seek,
            .tell = storage_ext_file_tell,
            .truncate = storage_ext_file_truncate,
            .size = storage_ext_file_size,
            .sync = storage_ext_file_sync,
            .eof = storage_ext_file_eof,
        },
    .dir =
        {
            .open = storage_ext_dir_open,
            .close = storage_ext_dir_close,
            .read = storage_ext_dir_read,
            .rewind = storage_ext_dir_rewind,
        },
    .common =
        {
            .stat = storage_ext_common_stat,
            .remove = storage_ext_common_remove,
            .mkdir = storage_ext_common_mkdir,
            .fs_info = storage_ext_common_fs_info,
            .equivalent_path = storage_ext_common_equivalent_path,
        },
    .storage =
        {
            .mount = storage_ext_mount_proxy,
            .unmount = storage_ext_unmount_proxy,
            .format = storage_ext_format,
            .info = storage_ext_info,
            .prefix = storage_ext_prefix,
        },
};

// ---- Block driver -------------------------------------------------------------------------
// One card: drive number and logical unit do not matter.

DSTATUS driver_initialize(BYTE lun) {
    // Zero means no status flag is set. The card itself is brought up by storage_ext_init_bsp, not
    // when FatFs first touches the drive.
    return 0;
}

DSTATUS driver_status(BYTE lun) {
    return quor_hal_sd_alive() ? 0 : STA_NOINIT;
}

// sector and count reach the HAL unchanged. Every HAL error becomes RES_ERROR, which FatFs hands
// up as FR_DISK_ERR and storage_ext_parse_error turns into FSE_INTERNAL.
DRESULT driver_read(BYTE lun, BYTE* buff, LBA_t sector, UINT count) {
    return quor_hal_sdmmc_read_blocks(buff, sector, count, STORAGE_SD_TIMEOUT_MS) ==
                   QuorHalSdErrorNone
               ? RES_OK
               : RES_ERROR;
}

DRESULT driver_write(BYTE lun, const BYTE* buff, LBA_t sector, UINT count) {
    return quor_hal_sdmmc_write_blocks(buff, sector, count, STORAGE_SD_TIMEOUT_MS) ==
                   QuorHalSdErrorNone
               ? RES_OK
               : RES_ERROR;
}

DRESULT driver_ioctl(BYTE lun, BYTE cmd, void* buff) {
    if (driver_status(lun) & STA_NOINIT) {
        return RES_NOTRDY;
    }
    QuorHalSdInfo card;
    // card is filled only for the three queries in this range, whose codes are consecutive in
    // FatFs. For other commands it stays uninitialised, so a new case that reads it must widen the
    // range too.
    if (cmd >= GET_SECTOR_COUNT && cmd <= GET_BLOCK_SIZE &&
        quor_hal_sdmmc_get_card_info(&card) != QuorHalSdErrorNone) {
        return RES_NOTRDY;
    }
    switch (cmd) {
        case CTRL_SYNC:
            return RES_OK;
        // The command fixes the type behind buff, LBA_t here and WORD for the sector size; another
        // width would overrun the caller's variable or fill only part of it.
        case GET_SECTOR_COUNT:
            *(LBA_t*)buff = card.logical_block_count;
            return RES_OK;
        case GET_SECTOR_SIZE:
            *(WORD*)buff = (WORD)card.logical_block_size;
            return RES_OK;
        case GET_BLOCK_SIZE:
            *(DWORD*)buff = card.logical_block_size;
            return RES_OK;
        default:
            return RES_PARERR;
    }
}

// FM_EXFAT alone forces exFAT, whereas storage_ext_format passes FM_ANY and lets FatFs choose.
// work must hold FF_MAX_SS bytes and stays the caller's to free.
FS_Error make_volume(const char* path, void* work) {
    MKFS_PARM options = {FM_EXFAT, 0, 0, 0, 0};
    FRESULT result = f_mkfs(path, &options, work, FF_MAX_SS);
    if (result != FR_OK) {
        QUOR_LOG_E(TAG, "f_mkfs \"%s\" failed: %d", path, (int)result);
    }
    return storage_ext_parse_error(result);
}

}  // namespace

extern "C" {

// The members are filled by position, so their order must follow Diskio_drvTypeDef.
const Diskio_drvTypeDef sd_fatfs_driver = {
    driver_initialize, driver_status, driver_read, driver_write, driver_ioctl,
};

// Several causes share one answer, and results without a case, such as FR_DISK_ERR and FR_INT_ERR,
// become FSE_INTERNAL. Code that needs the exact cause has to test the FRESULT first, as
// storage_ext_mount does.
FS_Error storage_ext_parse_error(FRESULT result) {
    switch (result) {
        case FR_OK:
            return FSE_OK;
        case FR_NOT_READY:
            return FSE_NOT_READY;
        case FR_NO_FILE:
        case FR_NO_PATH:
        case FR_NO_FILESYSTEM:
            return FSE_NOT_EXIST;
        case FR_INVALID_NAME:
            return FSE_INVALID_NAME;
        case FR_DENIED:
            return FSE_DENIED;
        case FR_EXIST:
            return FSE_EXIST;
        case FR_INVALID_OBJECT:
        case FR_INVALID_PARAMETER:
            return FSE_INVALID_PARAMETER;
        default:
            return FSE_INTERNAL;
    }
}

void storage_ext_init(StorageData* storage, size_t logical_unit_number) {
    SDData* sd = (SDData*)calloc(1, sizeof(SDData));
    sd->fs = (FATFS*)calloc(1, sizeof(FATFS));
    // Four bytes hold a prefix such as "0:/" with its terminator, which FATFS_LinkDriverEx writes.
    // Drive numbers are given out in link order, so the order in which storages are initialised
    // decides which one is drive 0.
    sd->path = (char*)calloc(1, 4);
    storage->data = sd;
    storage->fs_api = &fs_api;
    // Without a prefix every path would land on the default volume.
    quor_check(FATFS_LinkDriverEx(&sd_fatfs_driver, sd->path, (uint8_t)logical_unit_number) == 0);
}

FS_Error storage_ext_init_bsp(void) {
    return quor_hal_sdmmc_init_card() == QuorHalSdErrorNone ? FSE_OK : FSE_NOT_READY;
}

FS_Error storage_ext_mount(StorageData* storage) {
    SDData* sd = (SDData*)storage->data;
    // Option 1 mounts at once, so a missing file system shows up here and not at the first file
    // access. FatFs keeps using sd->fs while it is mounted, so it must not be freed.
    FRESULT fr = f_mount(sd->fs, sd->path, 1);
    if (fr == FR_OK) {
        storage->status = StorageStatusOK;
    } else if (fr == FR_INT_ERR) {
        storage->status = StorageStatusDamaged;
    }
    return storage_ext_parse_error(fr);
}

FS_Error storage_ext_unmount(StorageData* storage) {
    SDData* sd = (SDData*)storage->data;
    // A null FATFS unregisters the drive. Objects still open on it become invalid, so files are to
    // be closed first; sd->fs and the prefix remain for another mount.
    FS_Error result = storage_ext_parse_error(f_mount(nullptr, sd->path, 0));
    if (result == FSE_OK) {
        storage->status = StorageStatusNotReady;
    }
    return result;
}

// Rewrites the partition table and formats both volumes, which destroys the card's contents.
// Drives 0 and 1 must already be linked. It stops at the first failure, and steps already done are
// not undone.
FS_Error storage_ext_mk_partititons(void) {
    LBA_t sectors = 0;
    DRESULT ioctl_result = disk_ioctl(0, GET_SECTOR_COUNT, &sectors);
    if (ioctl_result != RES_OK) {
        QUOR_LOG_E(TAG, "disk_ioctl failed: %d", (int)ioctl_result);
        return FSE_INTERNAL;
    }
    if (sectors <= STORAGE_BKP_PARTITION_SECTORS) {
        // Too small for the layout: f_fdisk would be handed a negative size.
        QUOR_LOG_E(TAG, "f_fdisk failed: %d", (int)FR_INVALID_PARAMETER);
        return FSE_INVALID_PARAMETER;
    }
    // Sizes are in sectors, and the zeros leave the last two entries unused. On a card of 62333952
    // sectors the first partition takes 524288, 256 MiB at 512 bytes each, and the second the
    // other 61809664.
    const LBA_t sizes[4] = {STORAGE_BKP_PARTITION_SECTORS, sectors - STORAGE_BKP_PARTITION_SECTORS,
                            0, 0};
    void* work = malloc(FF_MAX_SS);
    FRESULT result = f_fdisk(0, sizes, work);
    free(work);
    if (result != FR_OK) {
        QUOR_LOG_E(TAG, "f_fdisk failed: %d", (int)result);
        return storage_ext_parse_error(result);
    }
    work = malloc(FF_MAX_SS);
    FS_Error error = make_volume("0:/", work);
    free(work);
    if (error != FSE_OK) {
        return error;
    }
    work = malloc(FF_MAX_SS);
    error = make_volume("1:/", work);
    free(work);
    return error;
}
}
