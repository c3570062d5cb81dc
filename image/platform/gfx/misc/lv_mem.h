// Memory and text helpers. Every allocation goes through malloc/free, so
// the image's heap serves it.
#pragma once

#include "platform/gfx/misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

void* lv_malloc(size_t size);
void* lv_malloc_zeroed(size_t size);
void* lv_realloc(void* p, size_t size);
void lv_free(void* p);
char* lv_strdup(const char* s);

#ifdef __cplusplus
}
#endif
