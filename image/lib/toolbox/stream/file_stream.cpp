#include "lib/toolbox/stream/file_stream.h"

#include "core/check.h"
#include "core/memmgr.h"
#include "lib/toolbox/stream/stream_i.h"

namespace {

struct FileStream {
    Stream stream_base;
    Storage* storage;
    File* file;
};

void fs_free(Stream* stream);
bool fs_eof(Stream* stream);
void fs_clean(Stream* stream);
bool fs_seek(Stream* stream, int32_t offset, StreamOffset offset_type);
size_t fs_tell(Stream* stream);
size_t fs_size(Stream* stream);
size_t fs_write(Stream* stream, const uint8_t* data, size_t size);
size_t fs_read(Stream* stream, uint8_t* data, size_t size);
bool fs_delete_and_insert(Stream* stream, size_t delete_size, StreamWriteCB write_callback,
                          const void* ctx);

const StreamVTable file_stream_vtable = {
    fs_free, fs_eof, fs_clean, fs_seek, fs_tell, fs_size, fs_write, fs_read, fs_delete_and_insert,
};

FileStream* as_file_stream(Stream* stream) {
    quor_check(stream && stream->vtable == &file_stream_vtable);
    return (FileStream*)stream;
}

void fs_free(Stream* stream) {
    FileStream* fs = as_file_stream(stream);
    storage_file_free(fs->file);
    free(fs);
}

bool fs_eof(Stream* stream) {
    return storage_file_eof(as_file_stream(stream)->file);
}

void fs_clean(Stream* stream) {
    FileStream* fs = as_file_stream(stream);
    storage_file_seek(fs->file, 0, true);
    storage_file_truncate(fs->file);
}

bool fs_seek(Stream* stream, int32_t offset, StreamOffset offset_type) {
    FileStream* fs = as_file_stream(stream);
    int64_t size = (int64_t)storage_file_size(fs->file);
    int64_t target;
    switch (offset_type) {
        case StreamOffsetFromStart:
            target = offset;
            break;
        case StreamOffsetFromEnd:
            target = size + offset;
            break;
        case StreamOffsetFromCurrent:
            target = (int64_t)storage_file_tell(fs->file) + offset;
            break;
        default:
            storage_file_seek(fs->file, 0, true);
            return false;
    }
    if (target < 0) {
        storage_file_seek(fs->file, 0, true);
        return false;
    }
    if (target > size) {
        storage_file_seek(fs->file, (uint32_t)size, true);
        return false;
    }
    return storage_file_seek(fs->file, (uint32_t)target, true);
}

size_t fs_tell(Stream* stream) {
    return (size_t)storage_file_tell(as_file_stream(stream)->file);
}

size_t fs_size(Stream* stream) {
    return (size_t)storage_file_size(as_file_stream(stream)->file);
}

size_t fs_write(Stream* stream, const uint8_t* data, size_t size) {
    return storage_file_write(as_file_stream(stream)->file, data, size);
}

size_t fs_read(Stream* stream, uint8_t* data, size_t size) {
    return storage_file_read(as_file_stream(stream)->file, data, size);
}

// Rebuilt through a scratch file: head, inserted bytes, tail, then copied
// back over the source.
bool fs_delete_and_insert(Stream* stream, size_t delete_size, StreamWriteCB write_callback,
                          const void* ctx) {
    FileStream* fs = as_file_stream(stream);
    QuorString* name = quor_string_alloc();
    storage_get_next_filename(fs->storage, "/ext", ".scratch", ".pad", name, 255);
    QuorString* path = quor_string_alloc_printf("/ext/%s.pad", quor_string_get_cstr(name));
    Stream* scratch = file_stream_alloc(fs->storage);
    bool ok =
        file_stream_open(scratch, quor_string_get_cstr(path), FSAM_READ_WRITE, FSOM_CREATE_NEW);
    if (ok) {
        size_t position = stream_tell(stream);
        size_t rest = stream_size(stream) - position;
        size_t deleted = delete_size < rest ? delete_size : rest;
        stream_rewind(stream);
        ok = stream_copy(stream, scratch, position) == position;
        if (ok && write_callback) {
            ok = write_callback(scratch, ctx);
        }
        size_t new_position = stream_tell(scratch);
        if (ok) {
            size_t tail = rest - deleted;
            ok = stream_seek(stream, (int32_t)deleted, StreamOffsetFromCurrent) &&
                 stream_copy(stream, scratch, tail) == tail;
        }
        if (ok) {
            stream_rewind(stream);
            stream_rewind(scratch);
            size_t total = stream_size(scratch);
            ok = stream_copy(scratch, stream, total) == total && storage_file_truncate(fs->file) &&
                 stream_seek(stream, (int32_t)new_position, StreamOffsetFromStart);
        }
    }
    stream_free(scratch);
    storage_common_remove(fs->storage, quor_string_get_cstr(path));
    quor_string_free(path);
    quor_string_free(name);
    return ok;
}

}  // namespace

Stream* file_stream_alloc(Storage* storage) {
    quor_check(storage);
    FileStream* fs = (FileStream*)calloc(1, sizeof(FileStream));
    fs->stream_base.vtable = &file_stream_vtable;
    fs->storage = storage;
    fs->file = storage_file_alloc(storage);
    return &fs->stream_base;
}

bool file_stream_open(Stream* stream, const char* path, FS_AccessMode access_mode,
                      FS_OpenMode open_mode) {
    return storage_file_open(as_file_stream(stream)->file, path, access_mode, open_mode);
}

bool file_stream_close(Stream* stream) {
    return storage_file_close(as_file_stream(stream)->file);
}
