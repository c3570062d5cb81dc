// The service directory: a service publishes its object under a short name;
// any thread opens the name, blocking until it is published. Records are
// never destroyed; they count their open holders.
#pragma once

#include <stdint.h>

#include "core/core_defines.h"

#ifdef __cplusplus
extern "C" {
#endif

// Bits of a record's event flag.
typedef enum {
    QuorRecordFlagReady = 0x1u,
    QuorRecordFlagReleased = 0x2u,
} QuorRecordFlag;

// Once, before the scheduler starts.
void quor_record_init(void);
// Publishes `data` (not null). Creating a name twice stops the system.
void quor_record_create(const char* name, void* data);
// Waits forever for the record.
void* quor_record_open(const char* name);
// Null when the record was not created within `timeout` ticks.
void* quor_record_open_ex(const char* name, uint32_t timeout);
// Gives back one successful open.
void quor_record_close(const char* name);

#ifdef __cplusplus
}
#endif
