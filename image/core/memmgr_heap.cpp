#include "core/memmgr_heap.h"

#include <string.h>

#include "core/check.h"
#include "core/memmgr_heap_region.h"
#include "core/memmgr_i.h"
#include "platform/rtos/rtos.h"

#include "core/memmgr_heap_side.h"

// Open addressing with linear probing; keys are never null. Used for both
// levels of the accounting: thread id -> record, block address -> size.
typedef struct {
    const void* key;
    uintptr_t value;
} MemmgrHeapDictEntry;

typedef struct {
    MemmgrHeapDictEntry* entries;
    size_t capacity;  // 0 or a power of two
    size_t count;
} MemmgrHeapDict;

typedef MemmgrHeapDict MemmgrHeapThreadDict;  // QuorThreadId -> MemmgrHeapAllocDict*
typedef MemmgrHeapDict MemmgrHeapAllocDict;   // block address -> requested size

static MemmgrHeapRegion heap;
static bool heap_taken = false;
static MemmgrHeapThreadDict memmgr_heap_thread_dict;
// Raised while the accounting works, so that it never records itself.
static uint32_t memmgr_heap_thread_trace_depth = 0;

// ---- Context and exclusion ---------------------------------------------------
// The side's answers come from memmgr_heap_side.h (memmgr_heap_chip.cpp,
// memmgr_heap_host.cpp).

// The calling task, or null from interrupts, before the scheduler and (on the
// host) from threads that are not the image's.
static QuorThreadId heap_current_thread(void) {
    if (!memmgr_heap_port_in_task()) {
        return NULL;
    }
    if (xTaskGetSchedulerState() == taskSCHEDULER_NOT_STARTED) {
        return NULL;
    }
    return (QuorThreadId)xTaskGetCurrentTaskHandle();
}

// Asked before the heap is locked: a kernel call is a point where the host
// kernel delivers interrupts, which must not land inside the heap.
static QuorThreadId heap_tracing_thread(void) {
    return memmgr_heap_thread_dict.count != 0 ? heap_current_thread() : NULL;
}

static void heap_take_region(void) {
    if (heap_taken) {
        return;
    }
    const QuorHalMemoryRegion region = memmgr_heap_port_region();
    memmgr_heap_region_init(&heap, region.start, region.size_bytes);
    memset(&memmgr_heap_thread_dict, 0, sizeof(memmgr_heap_thread_dict));
    heap_taken = true;
}

// Back to the state before the first allocation (a power-on of the simulated
// device; see memmgr_host.h).
extern "C" void memmgr_heap_forget(void) {
    heap_taken = false;
    memset(&memmgr_heap_thread_dict, 0, sizeof(memmgr_heap_thread_dict));
    memmgr_heap_thread_trace_depth = 0;
}

// ---- Accounting dictionaries ----------------------------------------------------
// Their storage comes from the region directly: the lock is already held.

static size_t dict_slot(const MemmgrHeapDict* dict, const void* key) {
    uintptr_t h = (uintptr_t)key;
    h ^= h >> 17;
    h *= (uintptr_t)0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return (size_t)h & (dict->capacity - 1);
}

static MemmgrHeapDictEntry* dict_find(const MemmgrHeapDict* dict, const void* key) {
    if (dict->capacity == 0) {
        return NULL;
    }
    for (size_t i = dict_slot(dict, key);; i = (i + 1) & (dict->capacity - 1)) {
        MemmgrHeapDictEntry* entry = &dict->entries[i];
        if (entry->key == key) {
            return entry;
        }
        if (entry->key == NULL) {
            return NULL;
        }
    }
}

static void dict_place(MemmgrHeapDict* dict, const void* key, uintptr_t value) {
    size_t i = dict_slot(dict, key);
    while (dict->entries[i].key != NULL && dict->entries[i].key != key) {
        i = (i + 1) & (dict->capacity - 1);
    }
    if (dict->entries[i].key == NULL) {
        dict->count++;
    }
    dict->entries[i].key = key;
    dict->entries[i].value = value;
}

// False when the heap cannot hold the grown table.
static bool dict_set(MemmgrHeapDict* dict, const void* key, uintptr_t value) {
    MemmgrHeapDictEntry* entry = dict_find(dict, key);
    if (entry != NULL) {
        entry->value = value;
        return true;
    }
    if ((dict->count + 1) * 4 > dict->capacity * 3) {
        MemmgrHeapDict grown = {NULL, dict->capacity ? dict->capacity * 2 : 8, 0};
        MemmgrHeapStatus status;
        grown.entries = (MemmgrHeapDictEntry*)memmgr_heap_region_alloc(
            &heap, grown.capacity * sizeof(MemmgrHeapDictEntry), &status);
        if (grown.entries == NULL) {
            return false;
        }
        for (size_t i = 0; i < dict->capacity; i++) {
            if (dict->entries[i].key != NULL) {
                dict_place(&grown, dict->entries[i].key, dict->entries[i].value);
            }
        }
        (void)memmgr_heap_region_free(&heap, dict->entries);
        *dict = grown;
    }
    dict_place(dict, key, value);
    return true;
}

static void dict_erase(MemmgrHeapDict* dict, const void* key) {
    MemmgrHeapDictEntry* entry = dict_find(dict, key);
    if (entry == NULL) {
        return;
    }
    // Backward shift keeps every remaining key reachable from its slot.
    size_t hole = (size_t)(entry - dict->entries);
    size_t mask = dict->capacity - 1;
    for (size_t i = (hole + 1) & mask; dict->entries[i].key != NULL; i = (i + 1) & mask) {
        size_t home = dict_slot(dict, dict->entries[i].key);
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            dict->entries[hole] = dict->entries[i];
            hole = i;
        }
    }
    dict->entries[hole].key = NULL;
    dict->entries[hole].value = 0;
    dict->count--;
}

static void dict_release(MemmgrHeapDict* dict) {
    (void)memmgr_heap_region_free(&heap, dict->entries);
    dict->entries = NULL;
    dict->capacity = 0;
    dict->count = 0;
}

static MemmgrHeapAllocDict* heap_thread_record(QuorThreadId thread_id) {
    MemmgrHeapDictEntry* entry = dict_find(&memmgr_heap_thread_dict, thread_id);
    return entry ? (MemmgrHeapAllocDict*)entry->value : NULL;
}

// False when the record could not grow.
static bool heap_record_alloc(QuorThreadId thread_id, void* ptr, size_t size) {
    if (memmgr_heap_thread_dict.count == 0 || memmgr_heap_thread_trace_depth != 0) {
        return true;
    }
    MemmgrHeapAllocDict* record = thread_id ? heap_thread_record(thread_id) : NULL;
    if (record == NULL) {
        return true;
    }
    memmgr_heap_thread_trace_depth++;
    bool recorded = dict_set(record, ptr, size);
    memmgr_heap_thread_trace_depth--;
    return recorded;
}

static void heap_record_free(QuorThreadId thread_id, void* ptr) {
    if (memmgr_heap_thread_dict.count == 0 || memmgr_heap_thread_trace_depth != 0) {
        return;
    }
    MemmgrHeapAllocDict* record = thread_id ? heap_thread_record(thread_id) : NULL;
    if (record != NULL) {
        memmgr_heap_thread_trace_depth++;
        dict_erase(record, ptr);
        memmgr_heap_thread_trace_depth--;
    }
}

// ---- Failures ---------------------------------------------------------------------

// Called with the lock released, so that a reset simulated on the host finds
// the heap usable.
QUOR_NORETURN static void heap_fail(MemmgrHeapStatus status) {
    switch (status) {
        case MemmgrHeapStatusZeroSize:
            quor_crash("malloc(0)");
        case MemmgrHeapStatusNotAllocated:
            configASSERT(false);
            break;
        case MemmgrHeapStatusCorrupt:
            quor_assert(false);
            break;
        default:
            break;
    }
    quor_crash("out of memory");
}

// ---- Interface ---------------------------------------------------------------------

extern "C" {

void* pvPortMalloc(size_t xWantedSize) {
    if (memmgr_heap_port_in_isr()) {
        quor_crash("memmgt in ISR");
    }
    const QuorThreadId thread_id = heap_tracing_thread();
    memmgr_heap_port_enter();
    heap_take_region();
    MemmgrHeapStatus status;
    void* ptr = memmgr_heap_region_alloc(&heap, xWantedSize, &status);
    if (ptr != NULL && !heap_record_alloc(thread_id, ptr, xWantedSize)) {
        status = MemmgrHeapStatusOutOfMemory;
        ptr = NULL;
    }
    memmgr_heap_port_exit();
    if (ptr == NULL) {
        heap_fail(status);
    }
    return ptr;
}

void vPortFree(void* pv) {
    if (memmgr_heap_port_in_isr()) {
        quor_crash("memmgt in ISR");
    }
    if (pv == NULL) {
        return;
    }
    const QuorThreadId thread_id = heap_tracing_thread();
    memmgr_heap_port_enter();
    heap_take_region();
    MemmgrHeapStatus status = memmgr_heap_region_free(&heap, pv);
    if (status == MemmgrHeapStatusOk) {
        heap_record_free(thread_id, pv);
    }
    memmgr_heap_port_exit();
    if (status != MemmgrHeapStatusOk) {
        heap_fail(status);
    }
}

void* memmgr_heap_realloc(void* ptr, size_t size) {
    if (memmgr_heap_port_in_isr()) {
        quor_crash("memmgt in ISR");
    }
    const QuorThreadId thread_id = heap_tracing_thread();
    memmgr_heap_port_enter();
    heap_take_region();
    MemmgrHeapStatus status;
    void* moved = memmgr_heap_region_realloc(&heap, ptr, size, &status);
    if (status == MemmgrHeapStatusOk) {
        if (ptr != NULL) {
            heap_record_free(thread_id, ptr);
        }
        if (moved != NULL && !heap_record_alloc(thread_id, moved, size)) {
            status = MemmgrHeapStatusOutOfMemory;
        }
    }
    memmgr_heap_port_exit();
    if (status != MemmgrHeapStatusOk) {
        heap_fail(status);
    }
    return moved;
}

void* memmgr_heap_calloc(size_t count, size_t size) {
    // A wrapped product would hand out a block smaller than the caller uses.
    if (size != 0 && count > (size_t)-1 / size) {
        quor_crash("out of memory");
    }
    return pvPortMalloc(count * size);
}

char* memmgr_heap_strdup(const char* s) {
    quor_check(s);
    size_t size = strlen(s) + 1;
    char* copy = (char*)pvPortMalloc(size);
    memcpy(copy, s, size);
    return copy;
}

size_t memmgr_heap_usable_size(const void* ptr) {
    return memmgr_heap_region_usable_size(ptr);
}

size_t xPortGetTotalHeapSize(void) {
    // Not asserted: the crash report reads it, also before the first allocation.
    return memmgr_heap_port_region().size_bytes;
}

size_t xPortGetFreeHeapSize(void) {
    return heap_taken ? heap.free_bytes : 0;
}

size_t xPortGetMinimumEverFreeHeapSize(void) {
    return heap_taken ? heap.min_ever_free_bytes : 0;
}

void memmgr_heap_enable_thread_trace(QuorThreadId thread_id) {
    memmgr_heap_port_enter();
    heap_take_region();
    memmgr_heap_thread_trace_depth++;
    bool traced = heap_thread_record(thread_id) != NULL;
    MemmgrHeapAllocDict* record = NULL;
    bool stored = false;
    if (!traced) {
        MemmgrHeapStatus status;
        record = (MemmgrHeapAllocDict*)memmgr_heap_region_alloc(&heap, sizeof(*record), &status);
        stored = record != NULL && dict_set(&memmgr_heap_thread_dict, thread_id, (uintptr_t)record);
        if (record != NULL && !stored) {
            (void)memmgr_heap_region_free(&heap, record);
        }
    }
    memmgr_heap_thread_trace_depth--;
    memmgr_heap_port_exit();
    quor_check(!traced);
    if (!stored) {
        quor_crash("out of memory");
    }
}

void memmgr_heap_disable_thread_trace(QuorThreadId thread_id) {
    memmgr_heap_port_enter();
    heap_take_region();
    memmgr_heap_thread_trace_depth++;
    MemmgrHeapAllocDict* record = heap_thread_record(thread_id);
    if (record != NULL) {
        dict_release(record);
        (void)memmgr_heap_region_free(&heap, record);
        dict_erase(&memmgr_heap_thread_dict, thread_id);
        if (memmgr_heap_thread_dict.count == 0) {
            dict_release(&memmgr_heap_thread_dict);
        }
    }
    memmgr_heap_thread_trace_depth--;
    memmgr_heap_port_exit();
    quor_check(record != NULL);
}

size_t memmgr_heap_get_thread_memory(QuorThreadId thread_id) {
    memmgr_heap_port_enter();
    heap_take_region();
    memmgr_heap_thread_trace_depth++;
    size_t total = (size_t)-1;
    MemmgrHeapAllocDict* record = heap_thread_record(thread_id);
    if (record != NULL) {
        total = 0;
        for (size_t i = 0; i < record->capacity; i++) {
            const MemmgrHeapDictEntry* entry = &record->entries[i];
            // Blocks another thread freed stay listed; their headers tell.
            if (entry->key != NULL && memmgr_heap_region_is_allocated(entry->key)) {
                total += entry->value;
            }
        }
    }
    memmgr_heap_thread_trace_depth--;
    memmgr_heap_port_exit();
    return total;
}

}  // extern "C"
