// Texts for the kernel's task reports.
#include "platform/rtos/kernel_info.h"

// Turns a wait kind into a short constant text through a switch; the results are string literals,
// so the caller neither frees nor changes them.
extern "C" const char* rtos_wait_kind_name(RtosWaitKind kind) {
    switch (kind) {
        case RtosWaitNone:
            return "nothing";
        case RtosWaitDelay:
            return "delay";
        case RtosWaitSleepForever:
            return "sleep";
        case RtosWaitSuspended:
            return "suspended";
        case RtosWaitNotify:
            return "notification";
        case RtosWaitQueueReceive:
            return "queue";
        case RtosWaitQueueSend:
            return "queue space";
        case RtosWaitSemaphore:
            return "semaphore";
        case RtosWaitMutex:
            return "mutex";
        case RtosWaitEventGroup:
            return "event group";
        case RtosWaitStreamReceive:
            return "stream buffer";
        case RtosWaitStreamSend:
            return "stream buffer space";
    }
    // Reached only by a value outside the enumerators, such as 12, since each named kind returns
    // above; the result is therefore never null.
    return "unknown";
}
