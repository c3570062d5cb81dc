// The registry of open files and directories of one storage.
#include <stdlib.h>

#include "applications/services/storage/storage_i.h"
#include "core/check.h"

namespace {

// Handles carry a 32-bit identity; host addresses do not fit, so entries
// are numbered instead. 0 is never used: it marks a handle never opened.
uint32_t next_file_id = 0;

// One counter serves both storages, so a lookup can search either registry by id alone. After
// 0xFFFFFFFF the increment wraps to 0, and the check moves it on to 1.
uint32_t new_file_id() {
    next_file_id++;
    if (next_file_id == 0) {
        next_file_id = 1;
    }
    return next_file_id;
}

}  // namespace

extern "C" {

const char* storage_data_status_text(StorageData* storage) {
    switch (storage->status) {
        case StorageStatusOK:
            return "ok";
        case StorageStatusNotReady:
            return "not ready";
        case StorageStatusNotMounted:
            return "not mounted";
        case StorageStatusNoFS:
            return "no filesystem";
        case StorageStatusNotAccessible:
            return "not accessible";
        case StorageStatusErrorInternal:
            return "internal";
        case StorageStatusDamaged:
            return "file system damaged";
    }
    // Reached for a value outside the enumeration, since the switch has no default. The results
    // are literals, so the caller must not free them.
    return "unknown";
}

void storage_file_list_init(StorageFileList* list) {
    list->head = nullptr;
}

// The entry gets a path string of its own, because the caller's path is the service's scratch
// string and is reset after each request. The File is only pointed to and stays the requester's.
StorageFile* storage_push_storage_file(File* file, QuorString* path, FS_AccessMode access_mode,
                                       StorageData* storage) {
    StorageFile* entry = (StorageFile*)calloc(1, sizeof(StorageFile));
    entry->file = file;
    entry->file_data = nullptr;
    entry->path = quor_string_alloc();
    quor_string_set(entry->path, path);
    entry->access_mode = access_mode;
    entry->id = new_file_id();
    entry->next = storage->files.head;
    storage->files.head = entry;
    // This number ties the handle to its entry: later lookups compare ids, not File addresses.
    file->file_id = entry->id;
    return entry;
}

// Returns null for id 0 and for an id whose entry has been popped.
StorageFile* storage_get_file(File* file, StorageData* storage) {
    for (StorageFile* entry = storage->files.head; entry; entry = entry->next) {
        if (file->file_id != 0 && entry->id == file->file_id) {
            return entry;
        }
    }
    return nullptr;
}

bool storage_has_file(File* file, StorageData* storage) {
    return storage_get_file(file, storage) != nullptr;
}

// link holds the address of the pointer that leads to the current entry, so removing the head
// needs no special case. With ids 3, 2, 1 in the list, popping 2 writes the address of 1 into the
// next field of 3.
bool storage_pop_storage_file(File* file, StorageData* storage) {
    StorageFile** link = &storage->files.head;
    while (*link) {
        StorageFile* entry = *link;
        if (file->file_id != 0 && entry->id == file->file_id) {
            *link = entry->next;
            // The path goes first, as its pointer lives in the entry. file_data is not freed here,
            // so whoever set it must release it before the pop.
            quor_string_free(entry->path);
            free(entry);
            return true;
        }
        link = &entry->next;
    }
    return false;
}

// The handle must already be registered, which is why requests push the entry before they call the
// backend's open.
void storage_set_storage_file_data(File* file, void* file_data, StorageData* storage) {
    StorageFile* entry = storage_get_file(file, storage);
    quor_check(entry);
    entry->file_data = file_data;
}

void* storage_get_storage_file_data(File* file, StorageData* storage) {
    StorageFile* entry = storage_get_file(file, storage);
    quor_check(entry);
    return entry->file_data;
}

bool storage_path_already_open(QuorString* path, FS_AccessMode access_mode, StorageData* storage) {
    for (StorageFile* entry = storage->files.head; entry; entry = entry->next) {
        // Two opens of one path may coexist only when both modes are exactly FSAM_READ. A read
        // beside a write clashes, and so does the mode 0 used for directories and for removal.
        if (quor_string_cmp(entry->path, path) == 0 &&
            !(entry->access_mode == FSAM_READ && access_mode == FSAM_READ)) {
            return true;
        }
    }
    return false;
}
}
