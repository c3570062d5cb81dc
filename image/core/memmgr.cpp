#include "core/memmgr.h"

#include "core/memmgr_i.h"
#include "targets/hal/quor_hal_memory.h"

extern "C" {

void* memmgr_alloc_from_pool(size_t size) {
    void* ptr = quor_hal_memory_alloc(size);
    return ptr != NULL ? ptr : pvPortMalloc(size);
}

}  // extern "C"
