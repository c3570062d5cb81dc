// The heap on the host. The image's allocations (the malloc family,
// operator new, pvPortMalloc) made by its tasks and interrupts come from the
// heap over __heap_start__, a static array standing for the board's RAM
// region; every other host thread keeps the host allocator. Frees go by
// address: a block inside the region returns to the heap whoever frees it.
// In the sanitizer build the malloc family stays with the host allocator so
// that the sanitizer sees every block; pvPortMalloc still uses the heap.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

extern uint8_t __heap_start__[];
// What the linker script's __heap_size__ is on the chip (a position-
// independent host program cannot hold it as an absolute symbol).
extern const size_t memmgr_host_heap_size;

// Host code that runs on a task's host thread (kernel port, device models,
// test bodies that must not disturb the heap's figures) brackets itself with
// these; they nest, and cost a thread-local increment.
void memmgr_host_allocator_enter(void);
void memmgr_host_allocator_exit(void);

// What routing decides for the calling host thread: an image task (resp. a
// simulated interrupt) that is not inside a host allocator section.
bool memmgr_host_in_image_task(void);
bool memmgr_host_in_image_interrupt(void);

// A power-on of the simulated device: as the chip's zeroed data would, the
// heap forgets its blocks and takes the region afresh on the next
// allocation. Pointers into the old heap are dead from here on; host code
// must not free them afterwards. Call with no run active.
void memmgr_host_heap_power_on(void);

// The heap's lock on the host (see core/memmgr_heap.cpp).
void memmgr_host_heap_lock(void);
void memmgr_host_heap_unlock(void);

#ifdef __cplusplus
}

// Host allocator for the rest of the scope.
class MemmgrHostAllocatorScope {
  public:
    MemmgrHostAllocatorScope() { memmgr_host_allocator_enter(); }
    ~MemmgrHostAllocatorScope() { memmgr_host_allocator_exit(); }
    MemmgrHostAllocatorScope(const MemmgrHostAllocatorScope&) = delete;
    MemmgrHostAllocatorScope& operator=(const MemmgrHostAllocatorScope&) = delete;
};
#endif
