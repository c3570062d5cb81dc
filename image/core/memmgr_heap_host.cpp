// The heap on the host: the image's tasks and interrupts share it with host
// threads that free image blocks, so a host lock excludes them all.
#include "core/memmgr_heap_side.h"
#include "core/memmgr_host.h"

extern "C" {

bool memmgr_heap_port_in_isr(void) {
    return memmgr_host_in_image_interrupt();
}

bool memmgr_heap_port_in_task(void) {
    return memmgr_host_in_image_task();
}

void memmgr_heap_port_enter(void) {
    memmgr_host_heap_lock();
}

void memmgr_heap_port_exit(void) {
    memmgr_host_heap_unlock();
}

// The static array itself, read directly so that no constructor order
// matters.
QuorHalMemoryRegion memmgr_heap_port_region(void) {
    return QuorHalMemoryRegion{__heap_start__, memmgr_host_heap_size};
}
}
