// The C library's names on the chip, all served by the heap; on the host
// core/memmgr_host.cpp routes them by context instead.
#include "core/memmgr.h"
#include "core/memmgr_i.h"

extern "C" {
void* malloc(size_t size) {
    return pvPortMalloc(size);
}

void free(void* ptr) {
    vPortFree(ptr);
}

void* calloc(size_t count, size_t size) {
    return memmgr_heap_calloc(count, size);
}

void* realloc(void* ptr, size_t size) {
    return memmgr_heap_realloc(ptr, size);
}

char* strdup(const char* s) {
    return memmgr_heap_strdup(s);
}

void* __wrap__malloc_r(struct _reent* r, size_t size) {
    (void)r;
    return pvPortMalloc(size);
}

void __wrap__free_r(struct _reent* r, void* ptr) {
    (void)r;
    vPortFree(ptr);
}

void* __wrap__calloc_r(struct _reent* r, size_t count, size_t size) {
    (void)r;
    return memmgr_heap_calloc(count, size);
}

void* __wrap__realloc_r(struct _reent* r, void* ptr, size_t size) {
    (void)r;
    return memmgr_heap_realloc(ptr, size);
}
}  // extern "C"
