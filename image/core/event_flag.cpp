/*
 * Wraps a kernel event group and connects it to an event loop. Setting or clearing bits changes
 * the group and queues the subscribed loop item within one critical section; a wait that succeeds
 * notifies the loop afterwards. From an interrupt the kernel merely queues the change for its
 * timer task, so the result cannot show the finished change. An object may be freed only when no
 * loop is subscribed to it.
 */
#include "core/event_flag.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/critical.h"
#include "core/event_loop.h"
#include "core/kernel.h"
#include "platform/rtos/rtos.h"

// The kernel keeps the top eight bits of its 32-bit event value for itself.
#define EVENT_FLAG_MAX_BITS 24u
// (1 << 24) - 1 is 0x00FFFFFF, so the refused bits are 0xFF000000.
#define EVENT_FLAG_INVALID_BITS (~((1u << EVENT_FLAG_MAX_BITS) - 1u))

struct QuorEventFlag {
    StaticEventGroup_t container;  // first: the kernel handle is the object's address
    QuorEventLoopLink event_loop_link;
};

static EventGroupHandle_t event_flag_handle(QuorEventFlag* instance) {
    return (EventGroupHandle_t)instance;
}

QuorEventFlag* quor_event_flag_alloc(void) {
    quor_check(!quor_kernel_is_irq_or_masked());

    // Zeroed memory also leaves both loop links empty.
    QuorEventFlag* instance = (QuorEventFlag*)calloc(1, sizeof(QuorEventFlag));
    quor_check(xEventGroupCreateStatic(&instance->container) == event_flag_handle(instance));
    return instance;
}

void quor_event_flag_free(QuorEventFlag* instance) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(instance);
    // A subscribed item would keep pointing at freed memory.
    quor_check(instance->event_loop_link.item_in == NULL);
    quor_check(instance->event_loop_link.item_out == NULL);

    vEventGroupDelete(event_flag_handle(instance));
    free(instance);
}

uint32_t quor_event_flag_set(QuorEventFlag* instance, uint32_t flags) {
    quor_check(instance);
    quor_check((flags & EVENT_FLAG_INVALID_BITS) == 0);

    uint32_t rflags;
    // Decided before the critical section, which masks interrupts itself.
    const bool from_isr = quor_kernel_is_irq_or_masked();
    // The notification must describe the bits this call produced.
    QUOR_CRITICAL_ENTER();
    if (from_isr) {
        BaseType_t yield = pdFALSE;
        if (xEventGroupSetBitsFromISR(event_flag_handle(instance), flags, &yield) == pdFAIL) {
            rflags = QuorFlagErrorResource;
        } else {
            rflags = flags;
            portYIELD_FROM_ISR(yield);
        }
    } else {
        rflags = xEventGroupSetBits(event_flag_handle(instance), flags);
    }
    // An error has bit 31 set and notifies nobody. Bits that a waiting thread consumed during the
    // call are missing from the result and do not count either.
    if (!(rflags & QuorFlagError) && (rflags & flags)) {
        quor_event_loop_link_notify(&instance->event_loop_link, QuorEventLoopEventIn);
    }
    QUOR_CRITICAL_EXIT();
    return rflags;
}

uint32_t quor_event_flag_clear(QuorEventFlag* instance, uint32_t flags) {
    quor_check(instance);
    quor_check((flags & EVENT_FLAG_INVALID_BITS) == 0);

    uint32_t rflags;
    const bool from_isr = quor_kernel_is_irq_or_masked();
    QUOR_CRITICAL_ENTER();
    if (from_isr) {
        // Read first, because the deferred clear reports only whether it was queued.
        rflags = xEventGroupGetBitsFromISR(event_flag_handle(instance));
        if (xEventGroupClearBitsFromISR(event_flag_handle(instance), flags) == pdFAIL) {
            rflags = QuorFlagErrorResource;
        } else {
            // The clear call does not tell whether it woke a task, so the switch is always
            // requested.
            portYIELD_FROM_ISR(pdTRUE);
        }
    } else {
        rflags = xEventGroupClearBits(event_flag_handle(instance), flags);
    }
    // Clearing 0, which serves as a plain read, notifies nobody.
    if (!(rflags & QuorFlagError) && (rflags & flags)) {
        quor_event_loop_link_notify(&instance->event_loop_link, QuorEventLoopEventOut);
    }
    QUOR_CRITICAL_EXIT();
    return rflags;
}

uint32_t quor_event_flag_wait(QuorEventFlag* instance, uint32_t flags, uint32_t options,
                              uint32_t timeout) {
    quor_check(!quor_kernel_is_irq_or_masked());
    quor_check(instance);
    quor_check((flags & EVENT_FLAG_INVALID_BITS) == 0);

    const BaseType_t wait_all = (options & QuorFlagWaitAll) ? pdTRUE : pdFALSE;
    const BaseType_t clear_on_exit = (options & QuorFlagNoClear) ? pdFALSE : pdTRUE;

    uint32_t rflags =
        xEventGroupWaitBits(event_flag_handle(instance), flags, clear_on_exit, wait_all, timeout);

    // The kernel returns the bits on a time-out too, so the condition is tested again: with 0x1
    // set and 0x3 wanted, any is met and all is not.
    const bool met = wait_all ? ((flags & rflags) == flags) : ((flags & rflags) != 0);
    if (!met) {
        return timeout ? QuorFlagErrorTimeout : QuorFlagErrorResource;
    }

    quor_event_loop_link_notify(&instance->event_loop_link, QuorEventLoopEventOut);
    return rflags;
}
