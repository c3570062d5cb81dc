// FAT12/FAT16/FAT32 and exFAT file system with a FatFs-style API.
//
// Strings are UTF-8; names are up to 255 UTF-16 units on disk, short names on
// FAT use code page 437. Two logical volumes live on physical drive 0:
// "0:" is partition 1 and "1:" is partition 2 of its MBR. A path without a
// drive prefix names volume 0. The components "." and ".." are refused with
// FR_INVALID_NAME. Every time stamp written is 2024-02-23 00:00:00.
//
// There is no locking: exactly one thread may call into this module at a
// time. Block I/O goes through the driver seam in diskio.h.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned int UINT;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint64_t QWORD;
typedef uint16_t WCHAR;
typedef char TCHAR;
typedef uint32_t LBA_t;
typedef uint64_t FSIZE_t;

#define FF_VOLUMES 2
#define FF_MAX_SS 512
#define FF_LFN_BUF 255
// A name of FF_LFN_BUF UTF-16 units takes up to three bytes a unit in UTF-8.
#define FF_LFN_UTF8 (FF_LFN_BUF * 3)
#define FF_SFN_BUF 12
// Runs of the up-case table an exFAT volume may bring (the usual table has
// about 120).
#define FF_UPCASE_RUNS 256

// Results, numbered as every FatFs user expects them.
typedef enum {
    FR_OK = 0,               // succeeded
    FR_DISK_ERR,             // the block driver failed
    FR_INT_ERR,              // on-disk structures are inconsistent
    FR_NOT_READY,            // the drive does not work
    FR_NO_FILE,              // the file does not exist
    FR_NO_PATH,              // a directory of the path does not exist
    FR_INVALID_NAME,         // the path is malformed (or names a volume root)
    FR_DENIED,               // refused: read-only, directory not empty, disk full
    FR_EXIST,                // the object already exists
    FR_INVALID_OBJECT,       // the file or directory object is not valid
    FR_WRITE_PROTECTED,      // the drive is write-protected
    FR_INVALID_DRIVE,        // the drive prefix is not a volume
    FR_NOT_ENABLED,          // no volume object is registered
    FR_NO_FILESYSTEM,        // no valid FAT or exFAT volume found
    FR_MKFS_ABORTED,         // f_mkfs could not lay out the volume
    FR_TIMEOUT,              // not used: there is no locking
    FR_LOCKED,               // not used: there is no sharing control
    FR_NOT_ENOUGH_CORE,      // work buffer too small
    FR_TOO_MANY_OPEN_FILES,  // not used
    FR_INVALID_PARAMETER     // a parameter is invalid
} FRESULT;

// Volume types (FATFS::fs_type).
#define FS_FAT12 1
#define FS_FAT16 2
#define FS_FAT32 3
#define FS_EXFAT 4

// f_open modes.
#define FA_READ 0x01
#define FA_WRITE 0x02
#define FA_OPEN_EXISTING 0x00
#define FA_CREATE_NEW 0x04
#define FA_CREATE_ALWAYS 0x08
#define FA_OPEN_ALWAYS 0x10
#define FA_OPEN_APPEND 0x30

// f_mkfs formats.
#define FM_FAT 0x01
#define FM_FAT32 0x02
#define FM_EXFAT 0x04
#define FM_ANY 0x07
#define FM_SFD 0x08

// Attributes.
#define AM_RDO 0x01
#define AM_HID 0x02
#define AM_SYS 0x04
#define AM_DIR 0x10
#define AM_ARC 0x20

// Characters first, first + step, ... up to last fold to themselves + delta.
typedef struct {
    WORD first;
    WORD last;
    WORD delta;  // modulo 0x10000
    WORD step;   // 1 or 2
} FF_UPRUN;

// Volume object. Registered with f_mount; all fields are read-only for users.
typedef struct {
    BYTE fs_type;     // 0 (not mounted) or FS_FAT12 .. FS_EXFAT
    BYTE pdrv;        // physical drive
    BYTE vol;         // logical volume number
    BYTE n_fats;      // number of FATs
    BYTE wflag;       // win[] holds unwritten data
    BYTE fsi_flag;    // FAT32 FSInfo needs writing
    BYTE fsi_exact;   // FAT32: the FSInfo on the card holds an exact free count
    BYTE free_exact;  // free_clst was counted, not taken from FSInfo
    WORD id;          // mount generation, invalidates objects of an older mount
    WORD csize;       // sectors per cluster
    WORD n_rootdir;   // FAT12/16 root directory entries
    DWORD last_clst;  // last allocated cluster (allocation hint)
    // Where the last look-ups matched (one slot per folder, for the last few
    // folders: a path's look-up passes through its parents) and where the
    // last entries were allocated: folder (its first cluster), offset, and
    // the mount generation they belong to.
    WORD find_id, alloc_id;
    BYTE find_next;
    DWORD find_dir[4], find_ofs[4], alloc_dir, alloc_ofs;
    DWORD free_clst;  // free clusters, 0xFFFFFFFF when not yet counted
    DWORD n_fatent;   // clusters + 2
    DWORD fsize;      // sectors per FAT
    LBA_t volbase;    // first sector of the volume
    LBA_t volsize;    // sectors of the volume
    LBA_t fatbase;    // first FAT sector
    LBA_t dirbase;    // FAT12/16: root sector; FAT32/exFAT: root cluster
    LBA_t database;   // first sector of cluster 2
    LBA_t bitbase;    // exFAT: first sector of the allocation bitmap
    LBA_t fsi_sect;   // FAT32: FSInfo sector
    LBA_t winsect;    // sector held in win[]
    BYTE up_own;      // exFAT: the volume's own up-case table is loaded
    WORD n_upruns;    // its runs
    FF_UPRUN upruns[FF_UPCASE_RUNS];
    WCHAR lfnbuf[FF_LFN_BUF + 1];   // name being looked up or created
    WCHAR namebuf[FF_LFN_BUF + 1];  // name of the entry last read
    BYTE dirbuf[19 * 32];           // exFAT entry set being worked on
    BYTE win[FF_MAX_SS];            // the one sector cache of the volume
} FATFS;

// Identity of a file or directory; exFAT objects also know where their entry
// set is, so size changes can be written back.
typedef struct {
    FATFS* fs;
    WORD id;
    BYTE attr;
    BYTE stat;        // exFAT: 2 = contiguous without FAT chain, 0 = chained
    DWORD sclust;     // first cluster (0: none; FAT12/16 root dir also 0)
    FSIZE_t objsize;  // size in bytes (exFAT directories too; 0 = root)
    DWORD c_scl;      // exFAT: containing directory's first cluster
    DWORD c_size;     // exFAT: containing directory's size
    BYTE c_stat;      // exFAT: containing directory's stat
    DWORD c_ofs;      // exFAT: offset of the entry set in the container
} FFOBJID;

typedef struct {
    FFOBJID obj;
    BYTE flag;       // open mode and status flags
    BYTE err;        // sticky error
    FSIZE_t fptr;    // read/write position
    DWORD clust;     // cluster of fptr (the previous one on a boundary)
    LBA_t dir_sect;  // FAT: sector of the directory entry
    UINT dir_ofs;    // FAT: offset of the entry in that sector
    // The chain an overwrite replaces: the entry keeps naming it until the
    // new content is synced, then it is freed (old_sclust 0: none).
    DWORD old_sclust;
    FSIZE_t old_size;
    BYTE old_stat;
} FIL;

typedef struct {
    FFOBJID obj;
    DWORD dptr;     // current entry offset
    DWORD clust;    // current cluster
    LBA_t sect;     // current sector (0: end)
    UINT wofs;      // offset of the current entry in its sector
    DWORD blk_ofs;  // first entry of the current entry block, 0xFFFFFFFF none
    BYTE grew;      // the directory got a new cluster
    BYTE fn[12];    // short name being looked up, plus name status
    // exFAT look-up: the name's hash and length (0: any entry set), so sets
    // of other names are passed over without being loaded.
    WORD want_hash;
    BYTE want_len;
} FF_DIR;

#ifndef FF_NO_DIR_ALIAS
typedef FF_DIR DIR;
#endif

typedef struct {
    FSIZE_t fsize;                  // file size
    WORD fdate;                     // modification date
    WORD ftime;                     // modification time
    BYTE fattrib;                   // attributes
    TCHAR altname[FF_SFN_BUF + 1];  // short name (FAT only)
    TCHAR fname[FF_LFN_UTF8 + 1];   // name; "" at the end of a directory
    DWORD fclust;                   // first cluster (0: none), tells walkers a loop
} FILINFO;

// f_mkfs parameters; a null pointer means FM_ANY with defaults.
typedef struct {
    BYTE fmt;       // FM_FAT / FM_FAT32 / FM_EXFAT, OR-ed; FM_SFD is refused
    BYTE n_fat;     // FATs on FAT volumes (1 or 2; 0: 2)
    UINT align;     // data area alignment in sectors (0: ask the driver)
    UINT n_root;    // FAT12/16 root entries (0: 512)
    DWORD au_size;  // cluster size in bytes (0: chosen by volume size)
} MKFS_PARM;

// Registers (fs non-null) or unregisters (fs null) the volume of path.
// opt 1 mounts at once and returns the mount result.
FRESULT f_mount(FATFS* fs, const TCHAR* path, BYTE opt);
// A new or emptied file is written out by f_sync/f_close even without data;
// a file whose cluster chain loops is FR_INT_ERR.
FRESULT f_open(FIL* fp, const TCHAR* path, BYTE mode);
FRESULT f_close(FIL* fp);
FRESULT f_read(FIL* fp, void* buff, UINT btr, UINT* br);
// A full volume ends the write early with FR_OK and *bw < btw.
FRESULT f_write(FIL* fp, const void* buff, UINT btw, UINT* bw);
// Beyond the end in write mode the file grows; the gap reads as zeros.
FRESULT f_lseek(FIL* fp, FSIZE_t ofs);
// Cuts the file at the current position.
FRESULT f_truncate(FIL* fp);
FRESULT f_sync(FIL* fp);
FRESULT f_opendir(FF_DIR* dp, const TCHAR* path);
FRESULT f_closedir(FF_DIR* dp);
// A null fno rewinds; at the end fno->fname is "". Entries whose name could
// leave the directory (".", "..", separators, control characters) are
// skipped. A directory whose cluster chain loops is FR_INT_ERR at open.
FRESULT f_readdir(FF_DIR* dp, FILINFO* fno);
// A volume root cannot be stat-ed: FR_INVALID_NAME.
FRESULT f_stat(const TCHAR* path, FILINFO* fno);
// Removes a file or an empty directory.
FRESULT f_unlink(const TCHAR* path);
FRESULT f_mkdir(const TCHAR* path);
FRESULT f_getfree(const TCHAR* path, DWORD* nclst, FATFS** fatfs);
// label receives up to 34 bytes; both outputs may be null.
FRESULT f_getlabel(const TCHAR* path, TCHAR* label, DWORD* vsn);
// "N:label" or "label" (volume 0); an empty label removes it.
FRESULT f_setlabel(const TCHAR* label);
// Formats the volume's partition (it must exist in the MBR). FM_ANY picks
// exFAT from 32 GiB, FAT32 from 128 MiB, else FAT16 or FAT12 by cluster
// count; the data area is aligned to the driver's erase block. work must
// hold at least one sector; more speeds up the writes.
FRESULT f_mkfs(const TCHAR* path, const MKFS_PARM* opt, void* work, UINT len);
// Writes a new MBR. ptbl: up to four partition sizes in sectors, 0 ends the
// list. Partition 1 starts at sector 2048, each next one right after the
// previous; a size beyond the drive is clipped to its end.
FRESULT f_fdisk(BYTE pdrv, const LBA_t ptbl[], void* work);

static inline FSIZE_t f_tell(const FIL* fp) {
    return fp->fptr;
}
static inline FSIZE_t f_size(const FIL* fp) {
    return fp->obj.objsize;
}
static inline int f_eof(const FIL* fp) {
    return fp->fptr == fp->obj.objsize;
}
static inline BYTE f_error(const FIL* fp) {
    return fp->err;
}
static inline FRESULT f_rewinddir(FF_DIR* dp) {
    return f_readdir(dp, 0);
}

#ifdef __cplusplus
}
#endif
