// File-system driver over the Storage API. Files are opened existing only;
// the driver never creates one.
#include "lib/lvgl_addons/lv_storage_fs.h"

#include "core/record.h"
#include "lib/storage/storage.h"

namespace {

// The Storage API's success flag carries no cause, so each failure passed through here becomes
// LV_FS_RES_HW_ERR.
lv_fs_res_t lv_storage_fs_convert_res(bool ok) {
    return ok ? LV_FS_RES_OK : LV_FS_RES_HW_ERR;
}

// Valid only after lv_storage_driver_init has put the storage record into user_data.
Storage* storage_of(lv_fs_drv_t* drv) {
    return static_cast<Storage*>(drv->user_data);
}

void* lv_storage_fs_open(lv_fs_drv_t* drv, const char* path, lv_fs_mode_t mode) {
    File* file = storage_file_alloc(storage_of(drv));
    // Every mode other than plain reading, write-only included, opens the file for both reading
    // and writing.
    FS_AccessMode access = mode == LV_FS_MODE_RD ? FSAM_READ : FSAM_READ_WRITE;
    if (!storage_file_open(file, path, access, FSOM_OPEN_EXISTING)) {
        // The handle is allocated before the open, so a failed open has to give it back here; LVGL
        // takes the null as failure and will not call close.
        storage_file_free(file);
        return nullptr;
    }
    return file;
}

lv_fs_res_t lv_storage_fs_close(lv_fs_drv_t*, void* file_p) {
    File* file = static_cast<File*>(file_p);
    bool ok = storage_file_close(file);
    // Freed even when closing failed, since LVGL does not use the handle again. The result is
    // therefore taken before the free.
    storage_file_free(file);
    return lv_storage_fs_convert_res(ok);
}

lv_fs_res_t lv_storage_fs_read(lv_fs_drv_t*, void* file_p, void* buf, uint32_t btr, uint32_t* br) {
    File* file = static_cast<File*>(file_p);
    *br = static_cast<uint32_t>(storage_file_read(file, buf, btr));
    // A short count at the end of the file is fine; a failed read is not.
    return storage_file_get_error(file) == FSE_OK ? LV_FS_RES_OK : LV_FS_RES_HW_ERR;
}

lv_fs_res_t lv_storage_fs_write(lv_fs_drv_t*, void* file_p, const void* buf, uint32_t btw,
                                uint32_t* bw) {
    *bw = static_cast<uint32_t>(storage_file_write(static_cast<File*>(file_p), buf, btw));
    return LV_FS_RES_OK;
}

lv_fs_res_t lv_storage_fs_seek(lv_fs_drv_t*, void* file_p, uint32_t pos, lv_fs_whence_t whence) {
    File* file = static_cast<File*>(file_p);
    uint64_t current = storage_file_tell(file);
    uint64_t size = storage_file_size(file);
    // Each case is turned into a position from the start of the file. The sum is made in 64 bits,
    // so current + pos does not wrap.
    uint64_t target;
    switch (whence) {
        case LV_FS_SEEK_SET:
            target = pos;
            break;
        case LV_FS_SEEK_CUR:
            target = current + pos;
            break;
        case LV_FS_SEEK_END:
            // Counts pos back from the end: in a file of 100 bytes, 10 gives 90. A pos larger than
            // the file gives 0 instead of wrapping below zero.
            target = pos <= size ? size - pos : 0;
            break;
        default:
            target = 0;
            break;
    }
    return lv_storage_fs_convert_res(storage_file_seek(file, static_cast<uint32_t>(target), true));
}

lv_fs_res_t lv_storage_fs_tell(lv_fs_drv_t*, void* file_p, uint32_t* pos_p) {
    *pos_p = static_cast<uint32_t>(storage_file_tell(static_cast<File*>(file_p)));
    return LV_FS_RES_OK;
}

void* lv_storage_fs_dir_open(lv_fs_drv_t* drv, const char* path) {
    // Directories use the same File handle type as files, with the same ownership: freed here on
    // failure, otherwise by lv_storage_fs_dir_close.
    File* dir = storage_file_alloc(storage_of(drv));
    if (!storage_dir_open(dir, path)) {
        storage_file_free(dir);
        return nullptr;
    }
    return dir;
}

lv_fs_res_t lv_storage_fs_dir_read(lv_fs_drv_t*, void* rddir_p, char* fn, uint32_t fn_len) {
    // Just the entry's name is wanted, so the pointer for its file information is null.
    return lv_storage_fs_convert_res(
        storage_dir_read(static_cast<File*>(rddir_p), nullptr, fn, static_cast<uint16_t>(fn_len)));
}

lv_fs_res_t lv_storage_fs_dir_close(lv_fs_drv_t*, void* rddir_p) {
    File* dir = static_cast<File*>(rddir_p);
    bool ok = storage_dir_close(dir);
    storage_file_free(dir);
    return lv_storage_fs_convert_res(ok);
}

}  // namespace

extern "C" {

// The values are positional and must follow the field order of lv_fs_drv_t. 'C' is the drive
// letter that sends a path such as "C:/x" to this driver, and 5120 is the size of LVGL's read
// cache in bytes. The last null is user_data, filled in by lv_storage_driver_init. LVGL keeps a
// pointer to the driver, so it must have static lifetime.
lv_fs_drv_t lv_storage_fs_driver = {
    'C',
    5120,
    nullptr,
    lv_storage_fs_open,
    lv_storage_fs_close,
    lv_storage_fs_read,
    lv_storage_fs_write,
    lv_storage_fs_seek,
    lv_storage_fs_tell,
    lv_storage_fs_dir_open,
    lv_storage_fs_dir_read,
    lv_storage_fs_dir_close,
    nullptr,
};

void lv_storage_driver_init(void) {
    // Set before registering, so that the driver is never reachable without its storage. Call this
    // after lv_init and before the first "C:" path is opened.
    lv_storage_fs_driver.user_data = quor_record_open(RECORD_STORAGE);
    lv_fs_drv_register(&lv_storage_fs_driver);
}

}  // extern "C"
