// Event groups: 24 bits that tasks wait on, for any or all of a set.
//
// Interrupts never walk the waiter list: their set and clear are pended to
// the timer service task, which does them as a task would. The top byte of
// EventBits_t stays reserved, so a value with it set is a caller's mistake.
#include "platform/rtos/kernel_internal.h"

namespace rtos_impl {
namespace {

constexpr uint32_t kEventGroupMagic = 0xE7E7B175u;
constexpr EventBits_t kUsableBits = 0x00FFFFFFu;

struct EventGroup {
    EventBits_t bits;
    uint32_t magic;
    List waiters;  // tasks in priority order; wait_detail: the bits wanted
};
static_assert(sizeof(EventGroup) <= sizeof(StaticEventGroup_t), "StaticEventGroup_t too small");
static_assert(alignof(EventGroup) <= alignof(StaticEventGroup_t),
              "StaticEventGroup_t under-aligned");

EventGroup* group_of(EventGroupHandle_t handle) {
    EventGroup* group = reinterpret_cast<EventGroup*>(handle);
    RTOS_ASSERT(group != nullptr && group->magic == kEventGroupMagic);
    return group;
}

bool met(EventBits_t bits, EventBits_t wanted, bool all) {
    return all ? (bits & wanted) == wanted : (bits & wanted) != 0;
}

// Sets bits and ends every wait they satisfy. Clear-on-exit bits go only
// after all waiters have seen the new value, so one set can release several
// tasks waiting on the same bit. Call inside a Critical.
bool set_locked(EventGroup* group, EventBits_t bits) {
    group->bits |= bits;
    EventBits_t clear = 0;
    bool switch_due = false;
    ListItem* item = group->waiters.head;
    while (item != nullptr) {
        ListItem* next = item->next;
        Tcb* task = static_cast<Tcb*>(item->owner);
        bool all = (task->wait_flags & kWaitAll) != 0;
        if (met(group->bits, task->wait_detail, all)) {
            if (task->wait_flags & kWaitClearOnExit) {
                clear |= task->wait_detail;
            }
            task->event_result = group->bits;
            task->wait_flags |= kEventWaitSatisfied;
            switch_due = wake_task(task) || switch_due;
        }
        item = next;
    }
    group->bits &= ~clear;
    return switch_due;
}

void set_pended(void* group, uint32_t bits) {
    (void)xEventGroupSetBits(static_cast<EventGroupHandle_t>(group), bits);
}

void clear_pended(void* group, uint32_t bits) {
    (void)xEventGroupClearBits(static_cast<EventGroupHandle_t>(group), bits);
}

// Blocks the caller until a set meets its condition or the time runs out.
// Call inside a Critical; wait_done() then reads the outcome.
void wait_block(EventGroup* group, Tcb* self, EventBits_t bits, bool clear, bool all,
                TickType_t ticks) {
    RTOS_ASSERT(scheduler_suspended == 0);
    self->wait_detail = bits;
    self->wait_flags = (clear ? kWaitClearOnExit : 0u) | (all ? kWaitAll : 0u);
    self->event_result = 0;
    block_current(&group->waiters, ticks, RtosWaitEventGroup, group);
}

// Back after a set that met the condition (it has cleared for us) or
// after the time-out; a set that came between the time-out and this
// task running again did not see it, so look at the bits once more.
EventBits_t wait_done(EventGroup* group, Tcb* self, EventBits_t bits, bool clear, bool all) {
    Critical critical;
    uint32_t flags = self->wait_flags;
    EventBits_t result = self->event_result;
    self->wait_flags = 0;
    self->wait_detail = 0;
    if (flags & kEventWaitSatisfied) {
        return result;
    }
    result = group->bits;
    if (met(result, bits, all) && clear) {
        group->bits &= ~bits;
    }
    return result;
}

}  // namespace
}  // namespace rtos_impl

using namespace rtos_impl;

extern "C" {

EventGroupHandle_t xEventGroupCreateStatic(StaticEventGroup_t* buffer) {
    RTOS_ENTRY();
    RTOS_ASSERT(buffer != nullptr);
    EventGroup* group = reinterpret_cast<EventGroup*>(buffer);
    group->bits = 0;
    list_init(&group->waiters);
    group->magic = kEventGroupMagic;
    return reinterpret_cast<EventGroupHandle_t>(group);
}

EventBits_t xEventGroupSetBits(EventGroupHandle_t handle, EventBits_t bits) {
    RTOS_ENTRY();
    EventGroup* group = group_of(handle);
    RTOS_ASSERT((bits & ~kUsableBits) == 0);
    bool switch_due;
    EventBits_t result;
    {
        Critical critical;
        switch_due = set_locked(group, bits);
        result = group->bits;
    }
    yield_if(switch_due);
    return result;
}

EventBits_t xEventGroupClearBits(EventGroupHandle_t handle, EventBits_t bits) {
    RTOS_ENTRY();
    EventGroup* group = group_of(handle);
    RTOS_ASSERT((bits & ~kUsableBits) == 0);
    Critical critical;
    EventBits_t before = group->bits;
    group->bits &= ~bits;
    return before;
}

BaseType_t xEventGroupSetBitsFromISR(EventGroupHandle_t handle, EventBits_t bits,
                                     BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    EventGroup* group = group_of(handle);
    RTOS_ASSERT((bits & ~kUsableBits) == 0);
    return xTimerPendFunctionCallFromISR(set_pended, group, bits, higher_priority_task_woken);
}

BaseType_t xEventGroupClearBitsFromISR(EventGroupHandle_t handle, EventBits_t bits) {
    RTOS_ENTRY();
    EventGroup* group = group_of(handle);
    RTOS_ASSERT((bits & ~kUsableBits) == 0);
    return xTimerPendFunctionCallFromISR(clear_pended, group, bits, nullptr);
}

EventBits_t xEventGroupWaitBits(EventGroupHandle_t handle, EventBits_t bits,
                                BaseType_t clear_on_exit, BaseType_t wait_for_all,
                                TickType_t ticks) {
    RTOS_ENTRY();
    EventGroup* group = group_of(handle);
    RTOS_ASSERT(bits != 0 && (bits & ~kUsableBits) == 0);
    RTOS_ASSERT(!in_isr());
    bool all = wait_for_all != pdFALSE;
    bool clear = clear_on_exit != pdFALSE;
    Tcb* self = current();
    {
        Critical critical;
        EventBits_t now = group->bits;
        if (met(now, bits, all)) {
            if (clear) {
                group->bits &= ~bits;
            }
            return now;
        }
        if (ticks == 0) {
            return now;
        }
        wait_block(group, self, bits, clear, all, ticks);
    }
    return wait_done(group, self, bits, clear, all);
}

// Sets `set`, then waits for all of `wait` (which usually includes `set`),
// clearing them on success: a rendezvous of several tasks.
EventBits_t xEventGroupSync(EventGroupHandle_t handle, EventBits_t set, EventBits_t wait,
                            TickType_t ticks) {
    RTOS_ENTRY();
    EventGroup* group = group_of(handle);
    RTOS_ASSERT(wait != 0 && ((set | wait) & ~kUsableBits) == 0);
    RTOS_ASSERT(!in_isr());
    Tcb* self = current();
    {
        Critical critical;
        EventBits_t before = group->bits;
        bool switch_due = set_locked(group, set);
        EventBits_t now = before | set;
        if ((now & wait) == wait) {
            // The last to arrive: the others were released by this set if
            // they waited for the same bits; clear them for the next round.
            group->bits &= ~wait;
            yield_if(switch_due);
            return now;
        }
        if (ticks == 0) {
            yield_if(switch_due);
            return group->bits;
        }
        wait_block(group, self, wait, true, true, ticks);
    }
    return wait_done(group, self, wait, true, true);
}

EventBits_t xEventGroupGetBits(EventGroupHandle_t handle) {
    RTOS_ENTRY();
    EventGroup* group = group_of(handle);
    Critical critical;
    return group->bits;
}

EventBits_t xEventGroupGetBitsFromISR(EventGroupHandle_t handle) {
    RTOS_ENTRY();
    EventGroup* group = group_of(handle);
    Critical critical;
    return group->bits;
}

// Waiters are released with no bits, which fails their condition.
void vEventGroupDelete(EventGroupHandle_t handle) {
    RTOS_ENTRY();
    EventGroup* group = group_of(handle);
    bool switch_due = false;
    {
        Critical critical;
        while (!list_empty(&group->waiters)) {
            Tcb* task = static_cast<Tcb*>(group->waiters.head->owner);
            task->event_result = 0;
            task->wait_flags |= kEventWaitSatisfied;
            switch_due = wake_task(task) || switch_due;
        }
        group->magic = 0;
    }
    yield_if(switch_due);
}

}  // extern "C"
