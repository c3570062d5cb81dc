#include "lib/toolbox/tar/tar_archive.h"

#include "core/check.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/memmgr.h"
#include "lib/toolbox/compress.h"
#include "lib/toolbox/path.h"
#include "platform/microtar/microtar.h"

#define TAG "TarArch"

namespace {

constexpr size_t kCopyBufferSize = 16384;
constexpr uint16_t kHeatshrinkInputBufferSize = 16384;
constexpr int kExtractAttempts = 10;
constexpr uint32_t kOpenRetryDelayMs = 25;
constexpr const uint8_t kHeatshrinkMagic[4] = {'H', 'S', 'D', 'S'};
constexpr const uint8_t kGzipMagic[3] = {0x1F, 0x8B, 0x08};
constexpr const uint8_t kUstarMagic[8] = {'u', 's', 't', 'a', 'r', 0, '0', '0'};
constexpr uint32_t kUstarMagicOffset = 257;

struct HeatshrinkStreamHeader {
    uint8_t magic[4];
    uint8_t version;
    uint8_t window_sz2;
    uint8_t lookahead_sz2;
};
static_assert(sizeof(HeatshrinkStreamHeader) == 7);

struct CompressStream {
    File* stream;
    CompressStreamDecoder* decoder;
    size_t header_skip;
};

// Plain files

int mtar_storage_file_read(void* stream, void* data, unsigned size) {
    return storage_file_read((File*)stream, data, size) == size ? (int)size : MTAR_EREADFAIL;
}

int mtar_storage_file_write(void* stream, const void* data, unsigned size) {
    return storage_file_write((File*)stream, data, size) == size ? (int)size : MTAR_EWRITEFAIL;
}

int mtar_storage_file_seek(void* stream, unsigned offset) {
    return storage_file_seek((File*)stream, offset, true) ? 0 : MTAR_ESEEKFAIL;
}

int mtar_storage_file_close(void* stream) {
    if (stream) {
        storage_file_close((File*)stream);
    }
    return 0;
}

const mtar_ops_t storage_file_ops = {
    mtar_storage_file_read,
    mtar_storage_file_write,
    mtar_storage_file_seek,
    mtar_storage_file_close,
};

// Compressed streams

int32_t compress_source_read(void* context, uint8_t* buffer, size_t size) {
    File* file = (File*)context;
    size_t n = storage_file_read(file, buffer, size);
    if (storage_file_get_error(file) != FSE_OK) {
        return -1;
    }
    return (int32_t)n;
}

int mtar_compress_file_read(void* stream, void* data, unsigned size) {
    CompressStream* cs = (CompressStream*)stream;
    int32_t n = compress_stream_decoder_read(cs->decoder, (uint8_t*)data, size);
    return n < 0 ? MTAR_EREADFAIL : (int)n;
}

int mtar_compress_file_seek(void* stream, unsigned offset) {
    CompressStream* cs = (CompressStream*)stream;
    bool ok;
    if (offset == 0) {
        ok = storage_file_seek(cs->stream, (uint32_t)cs->header_skip, true) &&
             compress_stream_decoder_reset(cs->decoder);
    } else {
        ok = compress_stream_decoder_seek(cs->decoder, offset);
    }
    return ok ? 0 : MTAR_ESEEKFAIL;
}

int mtar_compress_file_close(void* stream) {
    CompressStream* cs = (CompressStream*)stream;
    compress_stream_decoder_free(cs->decoder);
    storage_file_close(cs->stream);
    free(cs);
    return 0;
}

const mtar_ops_t compress_file_ops = {
    mtar_compress_file_read,
    nullptr,
    mtar_compress_file_seek,
    mtar_compress_file_close,
};

}  // namespace

struct TarArchive {
    Storage* storage;
    File* stream;
    mtar_t tar;
    tar_unpack_file_cb unpack_cb;
    void* unpack_cb_context;
};

namespace {

bool probe(File* file, uint32_t offset, const uint8_t* magic, size_t compare, size_t read) {
    uint8_t buffer[8];
    return storage_file_seek(file, offset, true) && storage_file_read(file, buffer, read) == read &&
           memcmp(buffer, magic, compare) == 0;
}

bool detect_archive_mode(Storage* storage, const char* path, TarOpenMode* out_mode) {
    File* file = storage_file_alloc(storage);
    if (!storage_file_open(file, path, FSAM_READ, FSOM_OPEN_EXISTING)) {
        QUOR_LOG_E(TAG, "Cannot open file: %s", path);
        storage_file_free(file);
        return false;
    }
    if (probe(file, 0, kHeatshrinkMagic, 4, 4)) {
        QUOR_LOG_D(TAG, "Heatshrink detected");
        *out_mode = TarOpenModeReadHeatshrink;
    } else if (probe(file, 0, kGzipMagic, 3, 4)) {
        QUOR_LOG_D(TAG, "Gzip detected");
        *out_mode = TarOpenModeReadGzip;
    } else if (probe(file, kUstarMagicOffset, kUstarMagic, 8, 8)) {
        QUOR_LOG_D(TAG, "Tarball detected");
        *out_mode = TarOpenModeRead;
    } else {
        QUOR_LOG_W(TAG, "File format cannot be recognized, assuming TAR");
        *out_mode = TarOpenModeRead;
    }
    storage_file_free(file);
    return true;
}

CompressStreamDecoder* open_heatshrink(File* file) {
    HeatshrinkStreamHeader header;
    if (storage_file_read(file, &header, sizeof header) != sizeof header ||
        memcmp(header.magic, kHeatshrinkMagic, sizeof kHeatshrinkMagic) != 0) {
        return nullptr;
    }
    CompressConfigHeatshrink config = {header.window_sz2, header.lookahead_sz2,
                                       kHeatshrinkInputBufferSize};
    return compress_stream_decoder_alloc(CompressTypeHeatshrink, &config, compress_source_read,
                                         file);
}

}  // namespace

TarArchive* tar_archive_alloc(Storage* storage) {
    quor_check(storage);
    TarArchive* archive = (TarArchive*)calloc(1, sizeof(TarArchive));
    archive->storage = storage;
    archive->stream = storage_file_alloc(storage);
    return archive;
}

bool tar_archive_open(TarArchive* archive, const char* path, TarOpenMode mode) {
    quor_check(archive);
    if (mtar_is_open(&archive->tar)) {
        mtar_close(&archive->tar);
    }
    if (mode == TarOpenModeReadAuto && !detect_archive_mode(archive->storage, path, &mode)) {
        return false;
    }
    FS_AccessMode access;
    FS_OpenMode open_mode;
    int mtar_access;
    switch (mode) {
        case TarOpenModeRead:
        case TarOpenModeReadGzip:
        case TarOpenModeReadHeatshrink:
            access = FSAM_READ;
            open_mode = FSOM_OPEN_EXISTING;
            mtar_access = MTAR_READ;
            break;
        case TarOpenModeWrite:
            access = FSAM_WRITE;
            open_mode = FSOM_CREATE_ALWAYS;
            mtar_access = MTAR_WRITE;
            break;
        default:
            return false;
    }
    if (!storage_file_open(archive->stream, path, access, open_mode)) {
        storage_file_close(archive->stream);
        return false;
    }
    if (mode == TarOpenModeReadGzip || mode == TarOpenModeReadHeatshrink) {
        bool gzip = mode == TarOpenModeReadGzip;
        CompressStreamDecoder* decoder =
            gzip ? compress_stream_decoder_alloc(CompressTypeGzip, nullptr, compress_source_read,
                                                 archive->stream)
                 : open_heatshrink(archive->stream);
        if (!decoder) {
            storage_file_close(archive->stream);
            return false;
        }
        CompressStream* cs = (CompressStream*)calloc(1, sizeof(CompressStream));
        cs->stream = archive->stream;
        cs->decoder = decoder;
        cs->header_skip = gzip ? 0 : sizeof(HeatshrinkStreamHeader);
        mtar_init(&archive->tar, MTAR_READ, &compress_file_ops, cs);
    } else {
        mtar_init(&archive->tar, mtar_access, &storage_file_ops, archive->stream);
    }
    return true;
}

void tar_archive_set_file_callback(TarArchive* archive, tar_unpack_file_cb callback,
                                   void* context) {
    quor_check(archive);
    archive->unpack_cb = callback;
    archive->unpack_cb_context = context;
}

bool tar_archive_get_read_progress(TarArchive* archive, int32_t* processed, int32_t* total) {
    quor_check(archive);
    if (mtar_access_mode(&archive->tar) != MTAR_READ) {
        return false;
    }
    if (processed) {
        *processed = (int32_t)storage_file_tell(archive->stream);
    }
    if (total) {
        *total = (int32_t)storage_file_size(archive->stream);
    }
    return true;
}

void tar_archive_free(TarArchive* archive) {
    quor_check(archive);
    if (mtar_is_open(&archive->tar)) {
        mtar_close(&archive->tar);
    }
    storage_file_free(archive->stream);
    free(archive);
}

namespace {

struct UnpackParams {
    TarArchive* archive;
    const char* destination;
    TarArchiveNameConverter converter;
};

// The entry's name relative to the destination, without empty and "."
// components (archives made of "." name every entry "./..."). False for a
// name that would reach outside the destination.
bool relative_entry_name(const char* name, QuorString* out) {
    quor_string_reset(out);
    if (path_has_parent_component(name)) {
        return false;
    }
    const char* part = name;
    for (const char* p = name;; p++) {
        if (*p != '/' && *p != '\\' && *p != 0) {
            continue;
        }
        size_t n = (size_t)(p - part);
        if (n > 0 && !(n == 1 && part[0] == '.')) {
            if (!quor_string_empty(out)) {
                quor_string_push_back(out, '/');
            }
            for (size_t i = 0; i < n; i++) {
                quor_string_push_back(out, part[i]);
            }
        }
        if (*p == 0) {
            return true;
        }
        part = p + 1;
    }
}

// Joins destination and the entry's name; false (logged) for a name that
// would leave the destination.
// A file entry must name something inside the destination: "./" as a
// file would be the destination folder itself.
bool entry_path(const char* destination, const char* name, bool is_file, QuorString* path) {
    QuorString* relative = quor_string_alloc();
    bool ok = relative_entry_name(name, relative);
    if (ok && is_file && quor_string_empty(relative)) {
        QUOR_LOG_E(TAG, "Refusing \"%s\": names no file in the destination", name);
        ok = false;
    } else if (ok) {
        path_concat(destination, quor_string_get_cstr(relative), path);
    } else {
        QUOR_LOG_E(TAG, "Refusing \"%s\": outside the destination", name);
    }
    quor_string_free(relative);
    return ok;
}

bool create_parent_path(Storage* storage, const char* path) {
    QuorString* dir = quor_string_alloc();
    path_extract_dirname(path, dir);
    bool ok = storage_simply_mkpath(storage, quor_string_get_cstr(dir));
    quor_string_free(dir);
    return ok;
}

bool archive_extract_current_file(TarArchive* archive, const char* dst_path) {
    File* out = storage_file_alloc(archive->storage);
    uint8_t* buffer = (uint8_t*)malloc(kCopyBufferSize);
    bool opened = false;
    for (int left = kExtractAttempts; left > 0 && !opened;) {
        left--;
        if (!create_parent_path(archive->storage, dst_path)) {
            QUOR_LOG_W(TAG, "Failed to create parent path '%s', retries: %d", dst_path, left);
            continue;
        }
        // Not the waiting open: a handle this thread holds (the archive
        // itself) would never close, and the retries below are the answer.
        opened = storage_file_open(out, dst_path, FSAM_WRITE,
                                   (FS_OpenMode)(FSOM_CREATE_ALWAYS | FSOM_NONBLOCKING));
        if (!opened) {
            QUOR_LOG_W(TAG, "Failed to open '%s', retries: %d", dst_path, left);
            storage_file_close(out);
            quor_delay_ms(kOpenRetryDelayMs);
        }
    }
    bool ok = opened;
    while (ok && !mtar_eof_data(&archive->tar)) {
        int n = mtar_read_data(&archive->tar, buffer, kCopyBufferSize);
        // A short write (a full card) would leave a truncated file behind.
        ok = n > 0 && storage_file_write(out, buffer, (size_t)n) == (size_t)n;
    }
    storage_file_free(out);
    free(buffer);
    return ok;
}

int archive_extract_foreach_cb(mtar_t* tar, const mtar_header_t* header, void* param) {
    UnpackParams* p = (UnpackParams*)param;
    TarArchive* archive = p->archive;
    bool is_directory = header->type == MTAR_TDIR;
    if (archive->unpack_cb &&
        !archive->unpack_cb(header->name, is_directory, archive->unpack_cb_context)) {
        QUOR_LOG_W(TAG, "filter: skipping entry \"%s\"", header->name);
        return 0;
    }
    if (is_directory) {
        if (strcmp(header->name, "/") == 0) {
            return 0;
        }
        QuorString* path = quor_string_alloc();
        bool ok = entry_path(p->destination, header->name, false, path) &&
                  storage_simply_mkpath(archive->storage, quor_string_get_cstr(path));
        quor_string_free(path);
        return ok ? 0 : MTAR_EFAILURE;
    }
    if (header->type != MTAR_TREG && header->type != 0) {
        QUOR_LOG_W(TAG, "not extracting unsupported type \"%s\"", header->name);
        return 0;
    }
    QUOR_LOG_D(TAG, "Extracting %u bytes to '%s'", (unsigned)header->size, header->name);
    QuorString* name = quor_string_alloc_set_str(header->name);
    if (p->converter) {
        p->converter(name);
    }
    QuorString* path = quor_string_alloc();
    bool ok = entry_path(p->destination, quor_string_get_cstr(name), true, path) &&
              archive_extract_current_file(archive, quor_string_get_cstr(path));
    quor_string_free(path);
    quor_string_free(name);
    return ok ? 0 : MTAR_EFAILURE;
}

}  // namespace

bool tar_archive_unpack_to(TarArchive* archive, const char* destination,
                           TarArchiveNameConverter converter) {
    quor_check(archive);
    QUOR_LOG_I(TAG, "Restoring '%s'", destination);
    if (!mtar_is_open(&archive->tar) || mtar_access_mode(&archive->tar) != MTAR_READ) {
        return false;
    }
    UnpackParams params = {archive, destination, converter};
    int result = mtar_foreach(&archive->tar, archive_extract_foreach_cb, &params);
    if (result != MTAR_ESUCCESS) {
        QUOR_LOG_E(TAG, "Unpack failed: %s", mtar_strerror(result));
    }
    return result == MTAR_ESUCCESS;
}
