// Stand-ins for the timer service until its source is in the tree: no
// timer task, nothing to reset. Weak, so the real ones take over.
#include "platform/rtos/kernel_internal.h"

namespace rtos_impl {

__attribute__((weak)) void timers_reset() {}
__attribute__((weak)) void timers_create_task() {}

}  // namespace rtos_impl
