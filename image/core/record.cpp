#include "core/record.h"

#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/event_flag.h"
#include "core/kernel.h"
#include "core/mutex.h"
#include "core/thread.h"

typedef struct {
    QuorThreadId owner;
    QuorEventFlag* flags;
    void* data;
    uint16_t holders_count;
    uint16_t pending_count;
    uint16_t waiting_count;
} QuorRecordData;

// Entries are heap nodes that are never removed, so a pointer to one stays
// valid after the registry lock is released.
typedef struct QuorRecordEntry {
    struct QuorRecordEntry* next;
    char* name;
    QuorRecordData data;
} QuorRecordEntry;

#define QUOR_RECORD_BUCKETS 16u

typedef struct {
    QuorRecordEntry* buckets[QUOR_RECORD_BUCKETS];
} QuorRecordDict;

typedef struct {
    QuorMutex* mutex;
    QuorRecordDict records;
} QuorRecord;

static QuorRecord* quor_record = NULL;

static void record_lock(void) {
    quor_check(quor_mutex_acquire(quor_record->mutex, QuorWaitForever) == QuorStatusOk);
}

static void record_unlock(void) {
    quor_check(quor_mutex_release(quor_record->mutex) == QuorStatusOk);
}

static QuorRecordEntry** record_bucket(const char* name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char* p = name; *p; p++) {
        hash = (hash ^ (uint8_t)*p) * 16777619u;
    }
    return &quor_record->records.buckets[hash % QUOR_RECORD_BUCKETS];
}

static QuorRecordData* record_find(const char* name) {
    for (QuorRecordEntry* entry = *record_bucket(name); entry; entry = entry->next) {
        if (strcmp(entry->name, name) == 0) {
            return &entry->data;
        }
    }
    return NULL;
}

// Under the registry lock.
static QuorRecordData* record_get_or_create(const char* name) {
    QuorRecordData* data = record_find(name);
    if (data) {
        return data;
    }
    QuorRecordEntry* entry = (QuorRecordEntry*)calloc(1, sizeof(QuorRecordEntry));
    const size_t size = strlen(name) + 1;
    entry->name = (char*)malloc(size);
    memcpy(entry->name, name, size);
    entry->data.owner = NULL;
    entry->data.data = NULL;
    entry->data.flags = quor_event_flag_alloc();

    QuorRecordEntry** bucket = record_bucket(name);
    entry->next = *bucket;
    *bucket = entry;
    return &entry->data;
}

void quor_record_init(void) {
    quor_record = (QuorRecord*)calloc(1, sizeof(QuorRecord));
    quor_record->mutex = quor_mutex_alloc(QuorMutexTypeNormal);
}

void quor_record_create(const char* name, void* data) {
    quor_check(quor_record);
    quor_check(name);
    quor_check(data);

    record_lock();
    QuorRecordData* record = record_get_or_create(name);
    quor_check(record->owner == NULL && record->data == NULL && record->pending_count == 0);
    record->owner = quor_thread_get_current_id();
    record->data = data;
    quor_event_flag_set(record->flags, QuorRecordFlagReady);
    record_unlock();
}

void* quor_record_open(const char* name) {
    return quor_record_open_ex(name, QuorWaitForever);
}

void* quor_record_open_ex(const char* name, uint32_t timeout) {
    quor_check(quor_record);
    quor_check(name);

    const uint32_t start = quor_get_tick();

    record_lock();
    QuorRecordData* record = record_get_or_create(name);
    quor_check(record->waiting_count != UINT16_MAX);
    record->waiting_count++;
    record_unlock();

    void* result = NULL;
    for (;;) {
        uint32_t remaining = QuorWaitForever;
        if (timeout != QuorWaitForever) {
            const uint32_t elapsed = quor_get_tick() - start;
            remaining = elapsed >= timeout ? 0 : timeout - elapsed;
        }

        // The Ready bit is never cleared, so every opener sees it.
        const uint32_t flags =
            quor_event_flag_wait(record->flags, QuorRecordFlagReady, QuorFlagNoClear, remaining);
        if (flags & QuorFlagError) {
            if (timeout == QuorWaitForever) {
                quor_crash();
            }
            quor_check(flags == (remaining == 0 ? QuorFlagErrorResource : QuorFlagErrorTimeout));
            break;
        }

        record_lock();
        if (record->data) {
            quor_check(record->holders_count != UINT16_MAX);
            record->holders_count++;
            result = record->data;
        }
        record_unlock();
        if (result) {
            break;
        }
    }

    record_lock();
    if (record->waiting_count == 0) {
        quor_crash("Waiting count mismatch");
    }
    record->waiting_count--;
    record_unlock();

    return result;
}

void quor_record_close(const char* name) {
    quor_check(quor_record);
    quor_check(name);

    record_lock();
    QuorRecordData* record = record_find(name);
    quor_check(record);
    if (record->pending_count != 0) {
        record->pending_count--;
        if (record->pending_count == 0) {
            quor_event_flag_set(record->flags, QuorRecordFlagReleased);
        }
    } else if (record->holders_count != 0) {
        record->holders_count--;
    } else {
        quor_crash("Closed more times than opened");
    }
    record_unlock();
}
