// Shared internals of the file system; not for users.
#pragma once

#include <string.h>

#include "platform/fatfs/diskio.h"
#include "platform/fatfs/ff.h"

namespace ff {

constexpr UINT kSS = 512;
constexpr UINT kEntry = 32;
constexpr DWORD kMaxDirFat = 0x200000;      // 65536 entries, the FAT limit
constexpr DWORD kMaxDirExfat = 0x10000000;  // 256 MiB, the exFAT limit
constexpr DWORD kNone = 0xFFFFFFFF;

// Name status, in FF_DIR::fn[11].
constexpr BYTE NS_LOSS = 0x01;    // the short name is a lossy conversion
constexpr BYTE NS_LFN = 0x02;     // a long name entry is needed
constexpr BYTE NS_LAST = 0x04;    // last component of the path
constexpr BYTE NS_BODY = 0x08;    // short name body is lower case
constexpr BYTE NS_EXT = 0x10;     // short name extension is lower case
constexpr BYTE NS_NONAME = 0x80;  // the path names the root
constexpr UINT NSFLAG = 11;

constexpr BYTE AM_VOL = 0x08;
constexpr BYTE AM_LFN = 0x0F;
constexpr BYTE AM_MASK = 0x3F;
constexpr BYTE FA_MODIFIED = 0x40;

// The fixed time stamp: 2024-02-23 00:00:00.
constexpr WORD kDate = ((2024 - 1980) << 9) | (2 << 5) | 23;
constexpr WORD kTime = 0;

// exFAT entry types.
constexpr BYTE ET_BITMAP = 0x81;
constexpr BYTE ET_UPCASE = 0x82;
constexpr BYTE ET_LABEL = 0x83;
constexpr BYTE ET_FILE = 0x85;
constexpr BYTE ET_STREAM = 0xC0;
constexpr BYTE ET_NAME = 0xC1;

inline WORD ld16(const BYTE* p) {
    return (WORD)(p[0] | (p[1] << 8));
}
inline DWORD ld32(const BYTE* p) {
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}
inline QWORD ld64(const BYTE* p) {
    return (QWORD)ld32(p) | ((QWORD)ld32(p + 4) << 32);
}
inline void st16(BYTE* p, WORD v) {
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}
inline void st32(BYTE* p, DWORD v) {
    st16(p, (WORD)v);
    st16(p + 2, (WORD)(v >> 16));
}
inline void st64(BYTE* p, QWORD v) {
    st32(p, (DWORD)v);
    st32(p + 4, (DWORD)(v >> 32));
}

// Unicode and code page helpers (ff_unicode.cpp).
WCHAR wtoupper(WCHAR c);
WCHAR oem_to_uni(BYTE c);  // code page 437 to UTF-16
// The code page 437 byte of w in upper case; 0 if the page has none.
BYTE uni_to_oem_upper(WCHAR w);
// Decodes one UTF-8 sequence; returns bytes used, 0 if malformed. Code points
// above the BMP come back as a surrogate pair in out[0..1] with *n = 2.
UINT utf8_decode(const char* s, WCHAR out[2], UINT* n);
// Encodes UTF-16 (NUL-terminated) into UTF-8; false if it does not fit.
bool utf16_to_utf8(const WCHAR* w, char* out, UINT size);
// Case folding for names on fs: an exFAT volume's own up-case table when it
// brought one, else the built-in one.
WCHAR vol_toupper(const FATFS* fs, WCHAR c);
WORD exfat_name_hash(const FATFS* fs, const WCHAR* name, UINT len);
// Packs an up-case table, fed one mapping at a time for c = 0, 1, ..., into
// fs->upruns; false when it needs more runs than there is room for.
bool uprun_add(FATFS* fs, WCHAR c, WCHAR upper);
// The compressed up-case table: writes its bytes [from, from + size) into buf
// (nothing if buf is null) and answers its whole length.
UINT upcase_table(BYTE* buf, UINT from, UINT size);

// Volume layer (ff_volume.cpp) and cluster layer (ff_chain.cpp).
FRESULT sync_window(FATFS* fs);
FRESULT move_window(FATFS* fs, LBA_t sect);
FRESULT sync_fs(FATFS* fs);
// Marks FAT32's FSInfo count unknown on the card before the FAT changes, so
// a cut before the next sync_fs cannot leave a wrong count there.
FRESULT fsinfo_unknown(FATFS* fs);
LBA_t clst2sect(const FATFS* fs, DWORD clst);  // 0 for an invalid cluster
inline DWORD cluster_bytes(const FATFS* fs) {
    return (DWORD)fs->csize * kSS;
}
inline bool valid_clust(const FATFS* fs, DWORD c) {
    return c >= 2 && c < fs->n_fatent;
}
FRESULT fat_get(FATFS* fs, DWORD clst, DWORD* val);
FRESULT fat_put(FATFS* fs, DWORD clst, DWORD val);
bool fat_is_eoc(const FATFS* fs, DWORD val);
// Next cluster of the object's chain; *next = 0 at the end.
FRESULT chain_next(FFOBJID* obj, DWORD clst, DWORD* next);
// The cluster after clst (the existing one, or a new one linked on); clst 0
// starts a new chain. FR_DENIED when the volume is full.
FRESULT chain_stretch(FFOBJID* obj, DWORD clst, DWORD* out);
// Walks the object's whole chain: one that loops or leaves the volume is
// FR_INT_ERR, so later walks along it end.
FRESULT chain_check(FFOBJID* obj);
// Frees clst and everything after it; pclst (if not 0) becomes the end.
FRESULT chain_remove(FFOBJID* obj, DWORD clst, DWORD pclst);
// Clusters allocated to a contiguous exFAT object.
DWORD contig_clusters(const FFOBJID* obj);
// Resolves the drive prefix, mounts if needed. *path is moved past it.
FRESULT find_volume(const TCHAR** path, FATFS** rfs, BYTE mode);
int path_volume(const TCHAR** path);
FRESULT validate(FFOBJID* obj, FATFS** rfs);
// Forces every volume on the drive to be mounted afresh.
void invalidate_drive(BYTE pdrv);
FATFS* volume_object(int vol);
BYTE volume_drive(int vol);
BYTE volume_partition(int vol);

// Directory layer (ff_dir.cpp).
FRESULT dir_sdi(FF_DIR* dp, DWORD ofs);
FRESULT dir_next(FF_DIR* dp, bool stretch);
FRESULT dir_read(FF_DIR* dp, bool label);
FRESULT dir_find(FF_DIR* dp);
FRESULT dir_register(FF_DIR* dp);
FRESULT dir_remove(FF_DIR* dp);
FRESULT dir_alloc(FF_DIR* dp, UINT n);
FRESULT dir_clear(FATFS* fs, DWORD clst);
FRESULT follow_path(FF_DIR* dp, const TCHAR* path);
// Names that must not leave a directory listing: empty, ".", "..", separators.
bool name_is_safe(const char* name);
// A character a path may carry in a name (the one rule for paths and listings).
bool name_char_ok(WCHAR w);
FRESULT load_xdir(FF_DIR* dp);
FRESULT store_xdir(FF_DIR* dp);
// Stores a new entry set built by dir_register so that a torn write cannot
// leave half of it.
FRESULT store_xdir_new(FF_DIR* dp);
FRESULT load_obj_xdir(FF_DIR* dj, const FFOBJID* obj);
void root_obj(FATFS* fs, FFOBJID* obj);
DWORD ld_clust(const FATFS* fs, const BYTE* e);
void st_clust(const FATFS* fs, BYTE* e, DWORD c);
BYTE sum_sfn(const BYTE* sfn);
WORD xdir_sum(const BYTE* set);
// Fills an object from the entry dp points at (after dir_find/dir_read).
FRESULT obj_from_entry(FF_DIR* dp, FFOBJID* obj);
void get_fileinfo(FF_DIR* dp, FILINFO* fno);
// Writes the exFAT stream fields of obj into fs->dirbuf.
void xdir_set_alloc(FATFS* fs, const FFOBJID* obj);

}  // namespace ff
