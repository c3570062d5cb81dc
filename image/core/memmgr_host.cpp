#include "core/memmgr_host.h"

#include <malloc.h>
#include <pthread.h>
#include <string.h>

#include "core/memmgr_heap.h"
#include "core/memmgr_i.h"
#include "mcu/processor.h"
#include "platform/rtos/port_host/host.h"

// The board's RAM region between the zero-initialised data and the stack.
alignas(16) uint8_t __heap_start__[0x1F8638];
const size_t memmgr_host_heap_size = sizeof(__heap_start__);

namespace {

pthread_mutex_t heap_mutex = PTHREAD_MUTEX_INITIALIZER;

// initial-exec: reaching it must never allocate (we are inside malloc).
__attribute__((tls_model("initial-exec"))) thread_local unsigned host_allocator_depth = 0;

// Tasks share one host thread: each keeps its own depth across switches.
unsigned* host_allocator_depth_slot() {
    return &host_allocator_depth;
}
[[maybe_unused]] const bool depth_per_task =
    (rtos_host::keep_per_fiber(host_allocator_depth_slot), true);

enum class Context { Host, Task, Interrupt };

// The image runs only on the thread that holds the simulated core, and only
// outside the host scopes its models and port open there. None of the three
// questions may allocate: we are inside malloc.
Context image_context() {
    if (host_allocator_depth != 0 || !rtos_host::on_core() || mcu::processor::in_host_scope()) {
        return Context::Host;
    }
    return mcu::processor::ipsr() != 0 ? Context::Interrupt : Context::Task;
}

}  // namespace

extern "C" {

void memmgr_host_allocator_enter(void) {
    host_allocator_depth++;
}

void memmgr_host_allocator_exit(void) {
    host_allocator_depth--;
}

bool memmgr_host_in_image_task(void) {
    return image_context() == Context::Task;
}

bool memmgr_host_in_image_interrupt(void) {
    return image_context() == Context::Interrupt;
}

void memmgr_host_heap_power_on(void) {
    pthread_mutex_lock(&heap_mutex);
    memmgr_heap_forget();
    pthread_mutex_unlock(&heap_mutex);
}

void memmgr_host_heap_lock(void) {
    pthread_mutex_lock(&heap_mutex);
}

void memmgr_host_heap_unlock(void) {
    pthread_mutex_unlock(&heap_mutex);
}

}  // extern "C"

#if !defined(QUOR_SANITIZE)

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* ptr);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* ptr, size_t size);
}

namespace {

bool in_region(const void* ptr) {
    return (const uint8_t*)ptr >= __heap_start__ &&
           (const uint8_t*)ptr < __heap_start__ + sizeof(__heap_start__);
}

// Interrupts reach the heap too, which refuses them.
bool to_heap() {
    return image_context() != Context::Host;
}

}  // namespace

// Interposed for the whole program: glibc and the C++ runtime call these too.
extern "C" {

void* malloc(size_t size) {
    return to_heap() ? pvPortMalloc(size) : __libc_malloc(size);
}

void free(void* ptr) {
    if (in_region(ptr)) {
        vPortFree(ptr);
    } else {
        __libc_free(ptr);
    }
}

void* calloc(size_t count, size_t size) {
    return to_heap() ? memmgr_heap_calloc(count, size) : __libc_calloc(count, size);
}

void* realloc(void* ptr, size_t size) {
    const bool heap_block = in_region(ptr);
    if (to_heap()) {
        if (ptr == NULL || heap_block) {
            return memmgr_heap_realloc(ptr, size);
        }
    } else if (!heap_block) {
        return __libc_realloc(ptr, size);
    }
    // The block changes sides: the caller's allocator serves the new one.
    if (size == 0) {
        free(ptr);
        return NULL;
    }
    void* moved = malloc(size);
    if (moved == NULL) {
        return NULL;
    }
    size_t old_size = heap_block ? memmgr_heap_usable_size(ptr) : malloc_usable_size(ptr);
    memcpy(moved, ptr, old_size < size ? old_size : size);
    free(ptr);
    return moved;
}

char* strdup(const char* s) {
    if (to_heap()) {
        return memmgr_heap_strdup(s);
    }
    size_t size = strlen(s) + 1;
    char* copy = (char*)__libc_malloc(size);
    if (copy != NULL) {
        memcpy(copy, s, size);
    }
    return copy;
}

}  // extern "C"

#endif
