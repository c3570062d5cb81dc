// Short time-outs on the processor cycle counter: valid in any thread and in
// interrupt context, no locks; for waits of microseconds to milliseconds.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    TimerDataIdxStart = 0,  // cycle counter at creation
    TimerDataIdxValue = 1,  // time-out in cycles
} TimerDataIdx;

typedef struct {
    uint32_t data[2];
} PreciseTimer;

typedef bool (*TimerConditionCallback)(void* context);

// timeout_us < 0xFFFFFFFF / cycles per microsecond (about 26.8 s at 160 MHz).
PreciseTimer precise_timer_create(uint32_t timeout_us);

// Correct across one wrap of the counter.
bool precise_timer_is_expired(const PreciseTimer timer);

// Spins (no yield) calling condition_cb, then testing expiry. True only when
// the condition held at a poll where the timer had not expired yet.
bool precise_timer_wait_for(const PreciseTimer timer, TimerConditionCallback condition_cb,
                            void* context);

#ifdef __cplusplus
}
#endif
