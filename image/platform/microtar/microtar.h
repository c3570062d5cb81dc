// Tar reader over caller-supplied read, write, seek and close operations.
//
// Headers are POSIX ustar (the prefix field extends the name) or GNU tar
// (a "././@LongLink" entry of type 'L' carries the next entry's long name).
// A block whose checksum field starts with a zero byte ends the archive.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    MTAR_ESUCCESS = 0,
    MTAR_EFAILURE = -1,
    MTAR_EOPENFAIL = -2,
    MTAR_EREADFAIL = -3,
    MTAR_EWRITEFAIL = -4,
    MTAR_ESEEKFAIL = -5,
    MTAR_EBADCHKSUM = -6,
    MTAR_ENULLRECORD = -7,
    MTAR_ENOTFOUND = -8,
    MTAR_EBADNUMBER = -9,  // a number field that is not octal
    MTAR_ENAMETOOLONG = -10,
};

enum {
    MTAR_READ = 0,
    MTAR_WRITE = 1,
};

enum {
    MTAR_TREG = '0',
    MTAR_TLNK = '1',
    MTAR_TSYM = '2',
    MTAR_TCHR = '3',
    MTAR_TBLK = '4',
    MTAR_TDIR = '5',
    MTAR_TFIFO = '6',
    MTAR_TGNU_LONGNAME = 'L',
    MTAR_TGNU_LONGLINK = 'K',
};

// Longest entry name kept, terminator included; longer names are refused.
#define MTAR_NAME_MAX 512

typedef struct {
    uint32_t mode;
    uint32_t size;
    char type;  // as stored: a NUL type is an old-style regular file
    char name[MTAR_NAME_MAX];
} mtar_header_t;

typedef struct mtar_t mtar_t;

// Each returns a count (read, write) or 0 (seek, close) on success, or a
// negative MTAR_E* code. Read must deliver the whole size or fail.
typedef struct {
    int (*read)(void* stream, void* data, unsigned size);
    int (*write)(void* stream, const void* data, unsigned size);
    int (*seek)(void* stream, unsigned offset);  // absolute
    int (*close)(void* stream);
} mtar_ops_t;

struct mtar_t {
    const mtar_ops_t* ops;
    void* stream;
    int access;
    int is_open;
    uint64_t pos;             // where the operations left the stream
    uint64_t header_pos;      // the current entry's header block
    uint64_t data_pos;        // the current entry's first data byte
    uint32_t remaining_data;  // unread data of the current entry
    mtar_header_t header;
};

typedef int (*mtar_foreach_cb)(mtar_t* tar, const mtar_header_t* header, void* param);

void mtar_init(mtar_t* tar, int access, const mtar_ops_t* ops, void* stream);
// Rewinds, then calls cb for every entry. 0 when the archive ended well;
// a read, seek, checksum or number error, or cb's non-zero result, ends it.
int mtar_foreach(mtar_t* tar, mtar_foreach_cb cb, void* param);
// Up to size bytes of the current entry's data (fewer at its end).
int mtar_read_data(mtar_t* tar, void* data, unsigned size);
// True when the current entry's data is used up.
int mtar_eof_data(mtar_t* tar);
int mtar_close(mtar_t* tar);
int mtar_is_open(const mtar_t* tar);
int mtar_access_mode(const mtar_t* tar);
const char* mtar_strerror(int err);

#ifdef __cplusplus
}
#endif
