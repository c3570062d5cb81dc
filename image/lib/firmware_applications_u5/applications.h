// The service table and the start-up hook table of this image.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "core/thread.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    OrvinexInternalApplicationFlagDefault = 0,
    OrvinexInternalApplicationFlagInsomniaSafe = 1,
} OrvinexInternalApplicationFlag;

typedef struct {
    // Null while the service is not part of this build: the row is not started.
    QuorThreadCallback app;
    const char* name;
    const char* appid;
    size_t stack_size;
    OrvinexInternalApplicationFlag flags;
} OrvinexInternalApplication;

typedef void (*OrvinexInternalOnStartHookCallback)(void);

typedef struct {
    // Null while the hook is not part of this build: the row is skipped.
    OrvinexInternalOnStartHookCallback callback;
    size_t stack_size;
} OrvinexInternalOnStartHook;

extern const OrvinexInternalApplication ORVINEX_SERVICES[];
extern const size_t ORVINEX_SERVICES_COUNT;

extern const OrvinexInternalOnStartHook ORVINEX_ON_SYSTEM_START[];
extern const size_t ORVINEX_ON_SYSTEM_START_COUNT;

#ifdef __cplusplus
}
#endif
