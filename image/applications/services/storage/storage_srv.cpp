// The storage service: creation, the start-up mount of the card's two
// partitions, the power-shutdown hook and the request loop.
#include <stdlib.h>

#include "applications/services/power/power_service/power.h"
#include "applications/services/storage/storage_i.h"
#include "applications/services/storage/storages/storage_ext.h"
#include "core/check.h"
#include "core/log.h"
#include "core/record.h"

// Brings the storage service up in its own thread and then answers requests one at a time. The
// thread builds the service object, tries to mount the backup and data partitions, and only then
// publishes the record, so a client that gets the record finds both mounts already decided. A
// failed mount is logged and leaves the service running. Before it takes each message the loop
// waits on a gate flag, which is how a shutdown stops it from serving.
#define TAG "Storage"

namespace {

// The POSIX-style adapter's descriptor table: descriptor numbers in
// ascending order, each with its handle.
struct StoragePosixEntry {
    uint16_t fd;
    File* file;
};

struct StoragePosixApi {
    Storage* storage;
    StoragePosixEntry* entries;
    size_t count;
};

StoragePosixApi* posix_api = nullptr;

void storage_power_callback(const void* message, void* context) {
    quor_check(message);
    quor_check(context);
    const PowerEvent* event = (const PowerEvent*)message;
    if (event->type == PowerEventShutdown) {
        storage_common_shutdown((Storage*)context);
    }
}

void storage_subscribe_power(Storage* app) {
    Power* power = (Power*)quor_record_open(RECORD_POWER);
    quor_pubsub_subscribe(power_get_pubsub(power), storage_power_callback, app);
    // The record is needed only to reach the pubsub. The subscription is kept for good, so its
    // handle is dropped.
    quor_record_close(RECORD_POWER);
}

void storage_mount(Storage* app) {
    StorageData* bkp = &app->storage[ST_BKP];
    StorageData* ext = &app->storage[ST_EXT];

    FS_Error error = storage_ext_init_bsp();
    if (error != FSE_OK) {
        QUOR_LOG_E(TAG, "Storage bsp init failed: %d", (int)error);
        return;
    }
    if (storage_ext_mount(bkp) != FSE_OK) {
        QUOR_LOG_E(TAG, "Backup mount failed: %s", storage_data_status_text(bkp));
        return;
    }
    uint64_t total = 0;
    bool read_only = false;
    // Called directly, not through the queue: this runs before the request loop starts, so a
    // queued request would get no answer.
    error = storage_process_common_fs_info(app, STORAGE_INT_PATH_PREFIX, &total, nullptr,
                                           &read_only, nullptr);
    // Comes before the error test, so the shared path strings are left empty on the failure paths
    // too.
    quor_string_reset(app->path_aliased);
    quor_string_reset(app->path_storage);
    if (error != FSE_OK) {
        QUOR_LOG_E(TAG, "Backup check failed: %s", storage_data_status_text(bkp));
        storage_ext_unmount(bkp);
        return;
    }
    // A failure up to here also leaves /ext unmounted, because each one returns before the second
    // mount.
    if (total > STORAGE_BKP_MAX_BYTES) {
        QUOR_LOG_E(TAG, "Backup partition is too big, probably old partition table, size: %lluMiB",
                   (unsigned long long)(total >> 20));
        storage_ext_unmount(bkp);
        return;
    }
    // Set only now, so the mount and the check above run with the flag still false. A failed /ext
    // mount below does not undo it.
    bkp->read_only = true;
    if (storage_ext_mount(ext) != FSE_OK) {
        QUOR_LOG_E(TAG, "External mount failed: %s", storage_data_status_text(ext));
    }
}

}  // namespace

extern "C" {

void storage_posix_api_init(Storage* storage) {
    quor_check(posix_api == nullptr);
    // Starts empty; nothing in this image opens a descriptor.
    posix_api = (StoragePosixApi*)calloc(1, sizeof(StoragePosixApi));
    posix_api->storage = storage;
}

Storage* storage_app_alloc(void) {
    Storage* app = (Storage*)calloc(1, sizeof(Storage));
    app->endpoint.message_queue =
        quor_message_queue_alloc(STORAGE_QUEUE_SIZE, sizeof(StorageMessage));
    app->shutdown_gate = quor_event_flag_alloc();
    // The gate starts open, or the loop would block before its first message.
    quor_event_flag_set(app->shutdown_gate, STORAGE_SHUTDOWN_GATE);
    app->endpoint.pubsub = quor_pubsub_alloc();
    app->path_aliased = quor_string_alloc();
    app->path_storage = quor_string_alloc();

    storage_subscribe_power(app);

    quor_string_reserve(app->path_aliased, STORAGE_PATH_RESERVE);
    quor_string_reserve(app->path_storage, STORAGE_PATH_RESERVE);

    for (int type = ST_BKP; type < ST_MAX; type++) {
        StorageData* storage = &app->storage[type];
        storage->status = StorageStatusNotReady;
        storage->data = nullptr;
        storage_file_list_init(&storage->files);
        storage_data_timestamp_refresh(storage);
    }
    storage_ext_init(&app->storage[ST_BKP], 0);
    storage_ext_init(&app->storage[ST_EXT], 1);
    app->storage[ST_BKP].read_only = false;
    app->storage[ST_EXT].read_only = false;

    // Must follow the loop and the path strings above: mounting uses both storage entries, and the
    // check resets both strings.
    storage_mount(app);
    storage_posix_api_init(app);
    return app;
}

int32_t storage_srv(void* p) {
    (void)p;
    Storage* app = storage_app_alloc();
    quor_record_create(RECORD_STORAGE, app);
    for (;;) {
        // QuorFlagNoClear leaves the gate open for the next round. Once the flag is cleared, the
        // thread stays here and queued requests wait.
        quor_event_flag_wait(app->shutdown_gate, STORAGE_SHUTDOWN_GATE,
                             QuorFlagWaitAll | QuorFlagNoClear, QuorWaitForever);
        StorageMessage message;
        if (quor_message_queue_get(app->endpoint.message_queue, &message, QuorWaitForever) ==
            QuorStatusOk) {
            storage_process_message(app, &message);
        }
    }
}
}
