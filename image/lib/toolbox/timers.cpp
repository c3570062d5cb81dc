#include "lib/toolbox/timers.h"

#include "core/check.h"
#include "targets/hal/quor_hal_cortex.h"

extern "C" {

PreciseTimer precise_timer_create(uint32_t timeout_us) {
    uint32_t cycles_per_us = quor_hal_cpu_get_cycles_per_us();
    quor_check(cycles_per_us != 0);
    quor_check(timeout_us < 0xFFFFFFFFu / cycles_per_us);
    PreciseTimer timer;
    timer.data[TimerDataIdxStart] = quor_hal_cpu_get_cycle_count();
    timer.data[TimerDataIdxValue] = timeout_us * cycles_per_us;
    return timer;
}

bool precise_timer_is_expired(const PreciseTimer timer) {
    uint32_t elapsed = quor_hal_cpu_get_cycle_count() - timer.data[TimerDataIdxStart];
    return elapsed >= timer.data[TimerDataIdxValue];
}

bool precise_timer_wait_for(const PreciseTimer timer, TimerConditionCallback condition_cb,
                            void* context) {
    quor_check(condition_cb);
    for (;;) {
        bool met = condition_cb(context);
        if (precise_timer_is_expired(timer))
            return false;
        if (met)
            return true;
    }
}

}  // extern "C"
