// Types and constants shared by the whole core runtime and its users.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUOR_NORETURN __attribute__((noreturn))
#define QUOR_WEAK __attribute__((weak))
#define QUOR_PACKED __attribute__((packed))
#define QUOR_UNUSED(x) ((void)(x))
#define QUOR_COUNT_OF(a) (sizeof(a) / sizeof((a)[0]))

// Result of blocking runtime calls. Choose:
//  Ok        - the operation happened;
//  Timeout   - a wait with a non-zero time-out ran out;
//  Resource  - not possible right now and the caller asked not to wait
//              (time-out 0), or the object refuses (full, not held);
//  Parameter - the arguments are not allowed in this context;
//  ISR       - the call is not allowed from an interrupt.
typedef enum {
    QuorStatusOk = 0,
    QuorStatusError = -1,
    QuorStatusErrorTimeout = -2,
    QuorStatusErrorResource = -3,
    QuorStatusErrorParameter = -4,
    QuorStatusErrorNoMemory = -5,
    QuorStatusErrorISR = -6,
} QuorStatus;

// Time-outs count kernel ticks of one millisecond.
typedef enum {
    QuorWaitForever = 0xFFFFFFFFu,
} QuorWait;

// Options of thread-flag and event-flag waits (combinable).
typedef enum {
    QuorFlagWaitAny = 0x00000000u,
    QuorFlagWaitAll = 0x00000001u,
    QuorFlagNoClear = 0x00000002u,
} QuorFlag;

// Flag results with bit 31 set are errors, so bit 31 is never a flag.
#define QuorFlagError 0x80000000u
#define QuorFlagErrorUnknown 0xFFFFFFFFu
#define QuorFlagErrorTimeout 0xFFFFFFFEu
#define QuorFlagErrorResource 0xFFFFFFFDu
#define QuorFlagErrorParameter 0xFFFFFFFCu
#define QuorFlagErrorISR 0xFFFFFFFAu

#ifdef __cplusplus
}
#endif
