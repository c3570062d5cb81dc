/*
 * Routes cJSON's allocations through wrappers around malloc and free; a static flag makes calls
 * after the first do nothing.
 */
#include "lib/toolbox/json_helper.h"

#include <cjson/cJSON.h>

#include "core/memmgr.h"

static void* json_helper_malloc(size_t size) {
    return malloc(size);
}

static void json_helper_free(void* ptr) {
    free(ptr);
}

void json_helper_init(void) {
    static bool hooked = false;
    if (!hooked) {
        cJSON_Hooks hooks = {json_helper_malloc, json_helper_free};
        cJSON_InitHooks(&hooks);
        hooked = true;
    }
}
