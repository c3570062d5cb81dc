// Tasks and the scheduler: ready lists by priority, delays, suspension,
// notifications, thread-local pointers and the tick. Portable: the core is
// reached only through the port.
#include <string.h>

#include "platform/rtos/kernel_internal.h"

extern "C" {
// Changed by switch_to and cleared by the reset. It is volatile because a switch can change it
// between two reads in the same function, so each read must fetch it again.
TaskHandle_t volatile rtos_current_task = nullptr;
}

namespace rtos_impl {

// Wide enough that the kernel compares ticks without wrap handling. The API casts it to
// TickType_t, so callers can see their count wrap.
uint64_t tick_count = 0;
// Nesting depth: vTaskSuspendAll adds one and xTaskResumeAll takes one off. Switches and ticks are
// held back until it is 0 again.
UBaseType_t scheduler_suspended = 0;
BaseType_t scheduler_running = pdFALSE;

namespace {

// Written over the whole stack at creation; uxTaskGetStackHighWaterMark counts the words that
// still hold it.
constexpr StackType_t kStackFill = 0xA5A5A5A5u;

// Kept per task and index. NotifyWaiting is set even by a poll with 0 ticks, which does not block,
// so it does not prove that the task sleeps.
enum NotifyState : uint8_t { NotifyIdle = 0, NotifyWaiting, NotifyReceived };

// The running task stays linked here while it runs. Outside a Critical, a live task's state_item
// sits in one of ready, delayed, waiting_forever or suspended, and that list is what defines its
// state.
List ready[configMAX_PRIORITIES];
// Timed waits, ordered by the tick they end at.
List delayed;
// Waits without a time-out.
List waiting_forever;
List suspended;

// Live tasks in order of creation, linked through next_task.
Tcb* first_task = nullptr;
Tcb* last_task = nullptr;
UBaseType_t task_count = 0;
Tcb* idle_task = nullptr;
// A switch was asked for while the scheduler was suspended.
bool yield_pending = false;
// Ticks that came while the scheduler was suspended.
uint64_t pended_ticks = 0;
// Top of the stack of open Critical objects, linked through outer; block_current checks its depth.
Critical* innermost = nullptr;

// A null handle stands for the running task. Deletion zeroes magic, so the handle of a deleted
// task fails the assertion.
Tcb* checked(TaskHandle_t task) {
    Tcb* t = task != nullptr ? tcb_of(task) : current();
    RTOS_ASSERT(t != nullptr && t->magic == kTaskMagic);
    return t;
}

// Gives -1 when no task is ready; pick_next relies on the idle task to keep that from happening.
int top_ready_priority() {
    for (int p = configMAX_PRIORITIES - 1; p >= 0; p--) {
        if (!list_empty(&ready[p])) {
            return p;
        }
    }
    return -1;
}

// Looks in the list of the task's present priority, so the priority and the list must change
// together.
bool is_ready(const Tcb* t) {
    return t->state_item.container == &ready[t->priority];
}

// The item may be in another list, or in none for a new task, so list_remove has to accept an
// unlinked item. The task joins behind its equals.
void make_ready(Tcb* t) {
    list_remove(&t->state_item);
    list_push_back(&ready[t->priority], &t->state_item);
}

void set_effective_priority(Tcb* t, UBaseType_t priority) {
    // Must be asked before the priority changes, because is_ready uses the priority to find the
    // list.
    if (is_ready(t)) {
        list_remove(&t->state_item);
        t->priority = priority;
        list_push_back(&ready[priority], &t->state_item);
    } else {
        t->priority = priority;
    }
    // Event lists are sorted by priority. Without taking the waiter out and sorting it in again,
    // wake_first could wake a lower task ahead of it.
    if (t->event_item.container != nullptr) {
        List* list = t->event_item.container;
        list_remove(&t->event_item);
        t->event_item.value = configMAX_PRIORITIES - priority;
        list_insert_sorted(list, &t->event_item);
    }
}

// One tick: wakes what is due; true when a switch is due.
bool tick_increment() {
    tick_count++;
    bool switch_due = false;
    // The list is sorted by end tick, so the loop stops at the first task not yet due. wake_task
    // unlinks the head, which moves the loop on when several tasks end at the same tick.
    while (!list_empty(&delayed) && delayed.head->value <= tick_count) {
        Tcb* t = owner_tcb(delayed.head);
        t->timed_out = 1;
        switch_due |= wake_task(t);
    }
    Tcb* cur = current();
    // Time slicing: with a ready equal in the list, asking for a switch makes pick_next rotate it.
    if (configUSE_TIME_SLICING && cur != nullptr && is_ready(cur) &&
        ready[cur->priority].count > 1) {
        switch_due = true;
    }
    return switch_due;
}

void link_task(Tcb* t) {
    t->next_task = nullptr;
    if (last_task != nullptr) {
        last_task->next_task = t;
    } else {
        first_task = t;
    }
    last_task = t;
    task_count++;
}

// Walks from the front to find the predecessor, since the links go one way. A task that is not in
// the list changes nothing.
void unlink_task(Tcb* t) {
    Tcb* prev = nullptr;
    for (Tcb* it = first_task; it != nullptr; prev = it, it = it->next_task) {
        if (it == t) {
            if (prev != nullptr) {
                prev->next_task = t->next_task;
            } else {
                first_task = t->next_task;
            }
            if (last_task == t) {
                last_task = prev;
            }
            task_count--;
            return;
        }
    }
}

// Must neither block nor return, because pick_next asserts that some task is ready.
void idle_entry(void*) {
    for (;;) {
        RTOS_ENTRY();
        // Idle shares priority 0: let the others have their turn first.
        if (ready[0].count > 1) {
            vPortYield();
        } else {
            rtos_port_idle();
        }
    }
}

// With prev at the head of A, B, C, the list becomes B, C, A and B runs. A task preempted by a
// higher one is not moved, so it keeps its place at the head.
Tcb* pick_next(Tcb* prev) {
    int top = top_ready_priority();
    RTOS_ASSERT(top >= 0);
    List* list = &ready[top];
    Tcb* next = owner_tcb(list->head);
    // The task that switches out goes behind its equals: round robin.
    if (next == prev && list->count > 1) {
        list_remove(&prev->state_item);
        list_push_back(list, &prev->state_item);
        next = owner_tcb(list->head);
    }
    return next;
}

void switch_to(Tcb* next) {
    Tcb* prev = current();
    // Set before the hook is called, so the hook already finds the new task as the current one.
    rtos_current_task = handle_of(next);
    if (next != prev) {
        vApplicationTaskSwitchedIn(handle_of(next), next->stack);
    }
}

// Takes a task out of the wait it is in, for good (suspension, deletion):
// a mutex holder no longer gets its priority.
void abandon_wait(Tcb* t) {
    // Read first, because wait_object is cleared below and the mutex is still needed to reach its
    // holder.
    const Queue* m =
        t->wait_kind == RtosWaitMutex ? static_cast<const Queue*>(t->wait_object) : nullptr;
    list_remove(&t->event_item);
    t->wait_object = nullptr;
    // The waiter has left the mutex's list by now, so the holder's priority comes out without it:
    // a holder with base 5, raised to 12 by this waiter alone, falls back to 5.
    if (m != nullptr && m->holder != nullptr) {
        update_priority(m->holder);
    }
}

bool notify_index_ok(UBaseType_t index) {
    return index < configTASK_NOTIFICATION_ARRAY_ENTRIES;
}

// Shared by the task and interrupt forms; true when the target outranks the
// running task.
bool notify(Tcb* t, UBaseType_t index, uint32_t value, eNotifyAction action,
            uint32_t* previous_value, BaseType_t* result) {
    // Copied before the action changes it, so the caller gets the old value even when the action
    // fails.
    if (previous_value != nullptr) {
        *previous_value = t->notify_value[index];
    }
    uint8_t before = t->notify_state[index];
    t->notify_state[index] = NotifyReceived;
    *result = pdPASS;
    switch (action) {
        case eSetBits:
            t->notify_value[index] |= value;
            break;
        case eIncrement:
            t->notify_value[index]++;
            break;
        case eSetValueWithOverwrite:
            t->notify_value[index] = value;
            break;
        case eSetValueWithoutOverwrite:
            // A pending value is not replaced: with 5 pending, sending 9 gives pdFAIL and 5 stays.
            if (before != NotifyReceived) {
                t->notify_value[index] = value;
            } else {
                *result = pdFAIL;
            }
            break;
        case eNoAction:
            break;
        default:
            RTOS_ASSERT(false);
    }
    // The state alone is not enough: a poll sets NotifyWaiting without blocking, and a task asleep
    // on one index must not be woken through another.
    if (before == NotifyWaiting && t->wait_kind == RtosWaitNotify && t->wait_detail == index) {
        return wake_task(t);
    }
    return false;
}

}  // namespace

// ---- Shared with the other kernel sources ---------------------------------------------

bool preemption_due() {
    Tcb* cur = current();
    if (scheduler_running == pdFALSE || cur == nullptr) {
        return false;
    }
    int top = top_ready_priority();
    // Equals do not count; they get their turn at a tick or a yield. A current task that has left
    // its ready list must give way whatever its priority.
    return top > static_cast<int>(cur->priority) || !is_ready(cur);
}

Tcb* current() {
    return tcb_of(rtos_current_task);
}

bool in_isr() {
    return xPortIsInsideInterrupt() != pdFALSE;
}

// Keeps the mask it found, so the end of an inner Critical does not unmask what an outer one still
// needs masked.
Critical::Critical() : mask(ulPortSetInterruptMaskFromISR()), isr(in_isr()), outer(innermost) {
    innermost = this;
}

Critical::~Critical() {
    // Must come before the unmasking: a pending switch can happen there, and the next task would
    // find a Critical on the stack that is not its own, which block_current asserts against.
    innermost = outer;
    vPortClearInterruptMaskFromISR(mask);
}

void assert_failed(const char* file, int line) {
    vApplicationAssertFailed(file, line);
    // Stops execution even if the application's hook returns.
    __builtin_trap();
}

// Moves the running task into a wait, but the switch happens only when the caller's Critical
// closes. Callers must close it before they look at how the wait ended.
void block_current(List* event_list, TickType_t ticks, RtosWaitKind kind, const void* object) {
    Tcb* t = current();
    // The switch must be able to happen when the caller's Critical ends.
    RTOS_ASSERT(t != nullptr && scheduler_running != pdFALSE);
    RTOS_ASSERT(!in_isr() && scheduler_suspended == 0 && xPortInterruptsMasked() == pdFALSE);
    // Exactly one Critical may be open, entered with nothing masked. Under an outer one the switch
    // would be held up and the task would run on although it is in no ready list.
    RTOS_ASSERT(innermost != nullptr && innermost->outer == nullptr && innermost->mask == 0);
    list_remove(&t->state_item);
    if (event_list != nullptr) {
        // Lower values sort first, so the subtraction puts the highest priority at the head: 12
        // comes before 8.
        t->event_item.value = configMAX_PRIORITIES - t->priority;
        list_insert_sorted(event_list, &t->event_item);
    }
    t->wait_kind = static_cast<uint8_t>(kind);
    t->wait_object = object;
    t->timed_out = 0;
    // Endless waits stay out of delayed, so they get no due tick and do not limit
    // rtos_kernel_quiet_ticks.
    if (ticks == portMAX_DELAY) {
        list_push_back(&waiting_forever, &t->state_item);
    } else {
        // A wait of 5 begun at tick 100 is due at 105 and ends in the tick_increment that brings
        // the count to 105.
        t->state_item.value = tick_count + ticks;
        list_insert_sorted(&delayed, &t->state_item);
    }
    request_yield(false);
}

// The head is the highest waiter. False can mean that the list was empty or that the woken task
// does not outrank the running one.
bool wake_first(List* event_list) {
    if (list_empty(event_list)) {
        return false;
    }
    return wake_task(owner_tcb(event_list->head));
}

// Ends any kind of wait, and also starts new tasks and resumes suspended ones. It only moves list
// items: the caller has to act on a true result.
bool wake_task(Tcb* t) {
    list_remove(&t->event_item);
    t->wait_kind = RtosWaitNone;
    t->wait_object = nullptr;
    make_ready(t);
    Tcb* cur = current();
    return scheduler_running != pdFALSE && cur != nullptr && t->priority > cur->priority;
}

void request_yield(bool from_isr) {
    if (scheduler_running == pdFALSE) {
        return;
    }
    if (from_isr) {
        vPortYieldFromISR(pdTRUE);
    } else {
        vPortYield();
    }
}

void yield_if(bool needed) {
    if (needed) {
        request_yield(in_isr());
    }
}

TickType_t remaining(uint64_t deadline) {
    // UINT64_MAX is the mark deadline_after gives for an endless wait. Otherwise, a deadline made
    // at tick 100 for 20 ticks is 120, and at tick 105 there are 15 left.
    if (deadline == UINT64_MAX) {
        return portMAX_DELAY;
    }
    if (deadline <= tick_count) {
        return 0;
    }
    uint64_t left = deadline - tick_count;
    // Capped one below portMAX_DELAY, since that value would turn a long but finite wait into an
    // endless one.
    return left >= portMAX_DELAY ? portMAX_DELAY - 1 : static_cast<TickType_t>(left);
}

uint64_t deadline_after(TickType_t ticks) {
    return ticks == portMAX_DELAY ? UINT64_MAX : tick_count + ticks;
}

// Works the priority out afresh from the base and the first waiter of each held mutex, so it
// serves for raising and lowering alike. Base 5 with top waiters 8 and 12 on two mutexes gives 12;
// once the 12 has gone, it gives 8.
void update_priority(Tcb* task) {
    UBaseType_t p = task->base_priority;
    for (Queue* m = task->held_mutexes; m != nullptr; m = m->next_held) {
        if (!list_empty(&m->waiting_to_receive)) {
            UBaseType_t waiter = owner_tcb(m->waiting_to_receive.head)->priority;
            if (waiter > p) {
                p = waiter;
            }
        }
    }
    // Also ends the walk along a chain of holders as soon as one of them is unaffected.
    if (p == task->priority) {
        return;
    }
    set_effective_priority(task, p);
    // A holder that itself waits on a mutex passes the change along.
    if (task->wait_kind == RtosWaitMutex && task->wait_object != nullptr) {
        const Queue* m = static_cast<const Queue*>(task->wait_object);
        if (m->holder != nullptr && m->holder != task) {
            update_priority(m->holder);
        }
    }
}

}  // namespace rtos_impl

using namespace rtos_impl;

extern "C" {

// ---- Creation and removal ----------------------------------------------------------------

TaskHandle_t xTaskCreateStatic(TaskFunction_t entry, const char* name, uint32_t stack_depth,
                               void* parameter, UBaseType_t priority, StackType_t* stack,
                               StaticTask_t* tcb) {
    static_assert(sizeof(Tcb) <= sizeof(StaticTask_t), "StaticTask_t too small");
    RTOS_ENTRY();
    if (entry == nullptr || stack == nullptr || tcb == nullptr || stack_depth == 0) {
        return nullptr;
    }
    RTOS_ASSERT(priority < configMAX_PRIORITIES);
    Tcb* t = reinterpret_cast<Tcb*>(tcb);
    // The notification fields, thread-local slots and held_mutexes get their starting values from
    // this alone.
    memset(t, 0, sizeof(Tcb));
    for (uint32_t i = 0; i < stack_depth; i++) {
        stack[i] = kStackFill;
    }
    list_item_init(&t->state_item, t);
    list_item_init(&t->event_item, t);
    t->stack = stack;
    t->stack_words = stack_depth;
    t->priority = priority;
    t->base_priority = priority;
    t->magic = kTaskMagic;
    if (name != nullptr) {
        strncpy(t->name, name, configMAX_TASK_NAME_LEN - 1);
    }
    TaskHandle_t handle = handle_of(t);
    // Comes after the fill, which would wipe out anything the port puts on the stack.
    t->port_context = rtos_port_init_task(handle, stack, stack_depth, entry, parameter);
    bool preempt;
    {
        Critical cs;
        link_task(t);
        // Makes the task ready, so its control block and port context must be complete by now.
        // Before the scheduler runs, this gives false and no yield follows.
        preempt = wake_task(t);
    }
    yield_if(preempt);
    return handle;
}

void vTaskDelete(TaskHandle_t task) {
    RTOS_ENTRY();
    Tcb* t = checked(task);
    bool self = t == current() && scheduler_running != pdFALSE;
    RTOS_ASSERT(t != idle_task);
    {
        Critical cs;
        list_remove(&t->state_item);
        abandon_wait(t);
        unlink_task(t);
        // What it still holds stays taken, but names no owner that is gone.
        for (Queue* m = t->held_mutexes; m != nullptr; m = m->next_held) {
            m->holder = nullptr;
        }
        t->held_mutexes = nullptr;
        // eTaskGetState still reads this after the deletion, so the control block's memory must
        // stay in place while the handle may be queried.
        t->deleted = 1;
        t->magic = 0;
        t->wait_kind = RtosWaitNone;
        // Before the switch away: a task that deletes itself never gets further.
        rtos_port_task_deleted(handle_of(t));
        if (self) {
            // With the scheduler suspended the switch would be put off and the deleted task would
            // run on.
            RTOS_ASSERT(scheduler_suspended == 0);
            request_yield(false);
        }
    }
    // A task that deleted itself never comes back here.
    RTOS_ASSERT(!self);
}

// ---- Delays --------------------------------------------------------------------------------

void vTaskDelay(TickType_t ticks) {
    RTOS_ENTRY();
    // Handled apart because block_current with 0 ticks would sleep until the next tick instead of
    // just giving equals a turn.
    if (ticks == 0) {
        RTOS_ASSERT(scheduler_suspended == 0);
        vPortYield();
        return;
    }
    Critical cs;
    block_current(nullptr, ticks, ticks == portMAX_DELAY ? RtosWaitSleepForever : RtosWaitDelay,
                  nullptr);
}

BaseType_t xTaskDelayUntil(TickType_t* previous_wake, TickType_t increment) {
    RTOS_ENTRY();
    RTOS_ASSERT(previous_wake != nullptr && increment > 0);
    Critical cs;
    const TickType_t now = static_cast<TickType_t>(tick_count);
    // Counted from the previous wake rather than from now, so time spent on work does not shift
    // the period. The sum may wrap.
    const TickType_t wake = *previous_wake + increment;
    bool should_delay;
    // With a previous wake 4 below the type's maximum and an increment of 10, wake wraps to 5. If
    // now is 2, both conditions hold and the task sleeps 3 ticks.
    if (now < *previous_wake) {
        // The tick count wrapped since the previous wake.
        should_delay = wake < *previous_wake && wake > now;
    } else {
        // The count has not wrapped here, so a wake that did wrap lies ahead.
        should_delay = wake < *previous_wake || wake > now;
    }
    *previous_wake = wake;
    if (should_delay) {
        block_current(nullptr, wake - now, RtosWaitDelay, nullptr);
        return pdTRUE;
    }
    return pdFALSE;
}

// ---- Suspension ----------------------------------------------------------------------------

void vTaskSuspend(TaskHandle_t task) {
    RTOS_ENTRY();
    Tcb* t = checked(task);
    Critical cs;
    list_remove(&t->state_item);
    abandon_wait(t);
    list_push_back(&suspended, &t->state_item);
    t->wait_kind = RtosWaitSuspended;
    // After a resume, the wait that was broken off reads as timed out.
    t->timed_out = 1;
    // Only the waiting mark is dropped; a notification already received can still be collected
    // after the resume.
    for (auto& state : t->notify_state) {
        if (state == NotifyWaiting) {
            state = NotifyIdle;
        }
    }
    if (t == current() && scheduler_running != pdFALSE) {
        RTOS_ASSERT(scheduler_suspended == 0 && !in_isr());
        request_yield(false);
    }
}

void vTaskResume(TaskHandle_t task) {
    RTOS_ENTRY();
    Tcb* t = checked(task);
    bool preempt = false;
    {
        Critical cs;
        // Tasks that are ready or blocked are left alone, even those in an endless wait.
        if (t->state_item.container == &suspended) {
            preempt = wake_task(t);
        }
    }
    yield_if(preempt);
}

// ---- Priorities ----------------------------------------------------------------------------

void vTaskPrioritySet(TaskHandle_t task, UBaseType_t priority) {
    RTOS_ENTRY();
    RTOS_ASSERT(priority < configMAX_PRIORITIES);
    Tcb* t = checked(task);
    Critical cs;
    // Only the base is set directly. A holder set to 3 while a task of priority 12 waits for its
    // mutex keeps running at 12.
    t->base_priority = priority;
    update_priority(t);
    // Covers both another task raised above the running one and the running task lowered below
    // another.
    yield_if(preemption_due());
}

UBaseType_t uxTaskPriorityGet(TaskHandle_t task) {
    RTOS_ENTRY();
    return checked(task)->priority;
}

// ---- Queries -------------------------------------------------------------------------------

TaskHandle_t xTaskGetCurrentTaskHandle(void) {
    RTOS_ENTRY();
    return rtos_current_task;
}

TaskHandle_t xTaskGetIdleTaskHandle(void) {
    RTOS_ENTRY();
    return handle_of(idle_task);
}

const char* pcTaskGetName(TaskHandle_t task) {
    RTOS_ENTRY();
    return checked(task)->name;
}

eTaskState eTaskGetState(TaskHandle_t task) {
    RTOS_ENTRY();
    // Unlike in the calls that use checked, null does not mean the running task here.
    Tcb* t = tcb_of(task);
    if (t == nullptr) {
        return eInvalid;
    }
    // Tested before magic, which deletion clears as well; the other order would report eInvalid.
    if (t->deleted) {
        return eDeleted;
    }
    if (t->magic != kTaskMagic) {
        return eInvalid;
    }
    Critical cs;
    if (t == current()) {
        return eRunning;
    }
    if (is_ready(t)) {
        return eReady;
    }
    if (t->state_item.container == &suspended) {
        return eSuspended;
    }
    return eBlocked;
}

UBaseType_t uxTaskGetStackHighWaterMark(TaskHandle_t task) {
    RTOS_ENTRY();
    Tcb* t = checked(task);
    UBaseType_t free_words = 0;
    // Counts from the low end, which a stack that grows down reaches last, and stops at the first
    // changed word.
    while (free_words < t->stack_words && t->stack[free_words] == kStackFill) {
        free_words++;
    }
    return free_words;
}

void vTaskSetThreadLocalStoragePointer(TaskHandle_t task, BaseType_t index, void* value) {
    RTOS_ENTRY();
    RTOS_ASSERT(index >= 0 && index < configNUM_THREAD_LOCAL_STORAGE_POINTERS);
    checked(task)->tls[index] = value;
}

void* pvTaskGetThreadLocalStoragePointer(TaskHandle_t task, BaseType_t index) {
    RTOS_ENTRY();
    RTOS_ASSERT(index >= 0 && index < configNUM_THREAD_LOCAL_STORAGE_POINTERS);
    return checked(task)->tls[index];
}

UBaseType_t uxTaskGetNumberOfTasks(void) {
    RTOS_ENTRY();
    return task_count;
}

TickType_t xTaskGetTickCount(void) {
    RTOS_ENTRY();
    return static_cast<TickType_t>(tick_count);
}

TickType_t xTaskGetTickCountFromISR(void) {
    RTOS_ENTRY();
    return static_cast<TickType_t>(tick_count);
}

// ---- Scheduler -----------------------------------------------------------------------------

void vTaskStartScheduler(void) {
    RTOS_ENTRY();
    RTOS_ASSERT(scheduler_running == pdFALSE);
    StaticTask_t* idle_tcb = nullptr;
    StackType_t* idle_stack = nullptr;
    uint32_t idle_words = 0;
    vApplicationGetIdleTaskMemory(&idle_tcb, &idle_stack, &idle_words);
    // Created while scheduler_running is still pdFALSE, so neither this task nor the timer task
    // causes a switch. It gives pick_next a task to find when nothing else is ready.
    TaskHandle_t idle =
        xTaskCreateStatic(idle_entry, "(-_-)", idle_words, nullptr, 0, idle_stack, idle_tcb);
    RTOS_ASSERT(idle != nullptr);
    idle_task = tcb_of(idle);
    timers_create_task();
    {
        Critical cs;
        scheduler_running = pdTRUE;
        // The first task becomes current before the port starts; with no previous task there is
        // nothing to rotate.
        switch_to(pick_next(nullptr));
    }
    rtos_port_start_scheduler();
    scheduler_running = pdFALSE;
}

void vTaskSuspendAll(void) {
    RTOS_ENTRY();
    Critical cs;
    scheduler_suspended++;
}

BaseType_t xTaskResumeAll(void) {
    RTOS_ENTRY();
    Critical cs;
    RTOS_ASSERT(scheduler_suspended > 0);
    if (--scheduler_suspended != 0) {
        return pdFALSE;
    }
    bool switch_due = yield_pending;
    // Replayed one at a time, so tick_count catches up and tasks wake in the order of their due
    // ticks.
    while (pended_ticks > 0) {
        pended_ticks--;
        switch_due |= tick_increment();
    }
    // Also catches tasks that were made ready while switches were held back.
    switch_due |= preemption_due();
    if (switch_due && scheduler_running != pdFALSE) {
        yield_pending = false;
        request_yield(false);
        return pdTRUE;
    }
    return pdFALSE;
}

BaseType_t xTaskGetSchedulerState(void) {
    RTOS_ENTRY();
    if (scheduler_running == pdFALSE) {
        return taskSCHEDULER_NOT_STARTED;
    }
    return scheduler_suspended != 0 ? taskSCHEDULER_SUSPENDED : taskSCHEDULER_RUNNING;
}

// ---- Notifications -------------------------------------------------------------------------

BaseType_t xTaskGenericNotify(TaskHandle_t task, UBaseType_t index, uint32_t value,
                              eNotifyAction action, uint32_t* previous_value) {
    RTOS_ENTRY();
    RTOS_ASSERT(notify_index_ok(index));
    Tcb* t = checked(task);
    Critical cs;
    BaseType_t result;
    // Asked for inside the Critical, so a higher task that was woken runs as it closes, before the
    // caller gets its result.
    yield_if(notify(t, index, value, action, previous_value, &result));
    return result;
}

BaseType_t xTaskGenericNotifyFromISR(TaskHandle_t task, UBaseType_t index, uint32_t value,
                                     eNotifyAction action, uint32_t* previous_value,
                                     BaseType_t* higher_priority_task_woken) {
    RTOS_ENTRY();
    RTOS_ASSERT(notify_index_ok(index));
    Tcb* t = checked(task);
    Critical cs;
    BaseType_t result;
    if (notify(t, index, value, action, previous_value, &result)) {
        // The flag is only ever set here, so the caller must start it at pdFALSE. Without a flag
        // the switch is requested directly.
        if (higher_priority_task_woken != nullptr) {
            *higher_priority_task_woken = pdTRUE;
        } else {
            request_yield(true);
        }
    }
    return result;
}

void vTaskGenericNotifyGiveFromISR(TaskHandle_t task, UBaseType_t index,
                                   BaseType_t* higher_priority_task_woken) {
    xTaskGenericNotifyFromISR(task, index, 0, eIncrement, nullptr, higher_priority_task_woken);
}

BaseType_t xTaskGenericNotifyWait(UBaseType_t index, uint32_t clear_on_entry,
                                  uint32_t clear_on_exit, uint32_t* value, TickType_t ticks) {
    RTOS_ENTRY();
    RTOS_ASSERT(notify_index_ok(index));
    Tcb* t = current();
    RTOS_ASSERT(t != nullptr && !in_isr());
    {
        Critical cs;
        // A pending notification skips both the sleep and clear_on_entry, so its bits are not
        // lost.
        if (t->notify_state[index] != NotifyReceived) {
            t->notify_value[index] &= ~clear_on_entry;
            t->notify_state[index] = NotifyWaiting;
            if (ticks > 0) {
                t->wait_detail = index;
                block_current(nullptr, ticks, RtosWaitNotify, nullptr);
            }
        }
    }
    // The first Critical had to close for the task to sleep; it arrives here once it has been
    // notified, timed out or resumed.
    Critical cs;
    if (value != nullptr) {
        *value = t->notify_value[index];
    }
    BaseType_t result = pdFALSE;
    // The state decides, not timed_out, so a notification that arrives after the time-out but
    // before the task runs again still counts.
    if (t->notify_state[index] == NotifyReceived) {
        t->notify_value[index] &= ~clear_on_exit;
        result = pdTRUE;
    }
    t->notify_state[index] = NotifyIdle;
    return result;
}

uint32_t ulTaskGenericNotifyTake(UBaseType_t index, BaseType_t clear_on_exit, TickType_t ticks) {
    RTOS_ENTRY();
    RTOS_ASSERT(notify_index_ok(index));
    Tcb* t = current();
    RTOS_ASSERT(t != nullptr && !in_isr());
    {
        Critical cs;
        // Goes by the value, not the state: a pending notification whose value is 0 does not keep
        // the task from waiting.
        if (t->notify_value[index] == 0) {
            t->notify_state[index] = NotifyWaiting;
            if (ticks > 0) {
                t->wait_detail = index;
                block_current(nullptr, ticks, RtosWaitNotify, nullptr);
            }
        }
    }
    Critical cs;
    uint32_t value = t->notify_value[index];
    // Can still be 0 after a time-out, and also after a wake by eNoAction, which leaves the value
    // alone.
    if (value != 0) {
        t->notify_value[index] = clear_on_exit != pdFALSE ? 0 : value - 1;
    }
    t->notify_state[index] = NotifyIdle;
    return value;
}

BaseType_t xTaskGenericNotifyStateClear(TaskHandle_t task, UBaseType_t index) {
    RTOS_ENTRY();
    RTOS_ASSERT(notify_index_ok(index));
    Tcb* t = checked(task);
    Critical cs;
    // A waiting mark is left as it is, so a blocked task can still be woken.
    if (t->notify_state[index] == NotifyReceived) {
        t->notify_state[index] = NotifyIdle;
        return pdPASS;
    }
    return pdFAIL;
}

uint32_t ulTaskGenericNotifyValueClear(TaskHandle_t task, UBaseType_t index, uint32_t bits) {
    RTOS_ENTRY();
    RTOS_ASSERT(notify_index_ok(index));
    Tcb* t = checked(task);
    Critical cs;
    uint32_t before = t->notify_value[index];
    // With bits 0 nothing changes and the call is a plain read.
    t->notify_value[index] &= ~bits;
    return before;
}

// ---- The port's side -----------------------------------------------------------------------

void rtos_kernel_switch_context(void) {
    // The request is only noted here; xTaskResumeAll acts on it.
    if (scheduler_suspended != 0) {
        yield_pending = true;
        return;
    }
    yield_pending = false;
    switch_to(pick_next(current()));
}

void rtos_port_tick_from_isr(void) {
    RTOS_ENTRY();
    Critical cs;
    if (scheduler_running == pdFALSE) {
        return;
    }
    if (scheduler_suspended != 0) {
        // tick_count stands still meanwhile, and so does the count that callers read.
        pended_ticks++;
        return;
    }
    if (tick_increment()) {
        request_yield(true);
    }
}

void rtos_kernel_task_returned(void) {
    RTOS_ASSERT(false);
    vTaskDelete(nullptr);
}

// ---- Reports and reset ---------------------------------------------------------------------

UBaseType_t rtos_kernel_task_info(RtosTaskInfo* out, UBaseType_t max) {
    Critical cs;
    UBaseType_t n = 0;
    // Keeps counting past max, so the result is the number of all tasks; a null out asks for that
    // number alone.
    for (Tcb* t = first_task; t != nullptr; t = t->next_task, n++) {
        if (n >= max || out == nullptr) {
            continue;
        }
        RtosTaskInfo& info = out[n];
        info = RtosTaskInfo{};
        info.task = handle_of(t);
        info.name = t->name;
        info.priority = t->priority;
        info.base_priority = t->base_priority;
        // Asked first, because the running task is in a ready list too.
        if (t == current()) {
            info.state = eRunning;
        } else if (is_ready(t)) {
            info.state = eReady;
        } else if (t->state_item.container == &suspended) {
            info.state = eSuspended;
        } else {
            info.state = eBlocked;
        }
        info.wait = static_cast<RtosWaitKind>(t->wait_kind);
        info.object = t->wait_object;
        info.detail = t->wait_detail;
        info.timed = t->state_item.container == &delayed ? pdTRUE : pdFALSE;
        info.wait_all = (t->wait_flags & kWaitAll) != 0 ? pdTRUE : pdFALSE;
        // For these kinds wait_object is read as a Queue; for others it must not be.
        switch (info.wait) {
            case RtosWaitQueueReceive:
            case RtosWaitQueueSend:
            case RtosWaitSemaphore:
            case RtosWaitMutex: {
                const Queue* q = static_cast<const Queue*>(t->wait_object);
                if (q != nullptr) {
                    info.object_name = q->name;
                    info.holder = handle_of(q->holder);
                }
                break;
            }
            default:
                break;
        }
    }
    return n;
}

BaseType_t rtos_kernel_scheduler_running(void) {
    return scheduler_running;
}

const char* rtos_kernel_task_name(TaskHandle_t task) {
    return tcb_of(task)->name;
}

uint64_t rtos_kernel_quiet_ticks(void) {
    Critical cs;
    // Quiet means that idle runs alone at priority 0 with nothing held back, so a tick would
    // change only the count.
    if (scheduler_running == pdFALSE || scheduler_suspended != 0 || pended_ticks != 0 ||
        current() != idle_task || top_ready_priority() != 0 || ready[0].count != 1) {
        return 0;
    }
    if (list_empty(&delayed)) {
        return UINT64_MAX;
    }
    uint64_t wake = delayed.head->value;
    // The tick that wakes a task must go through tick_increment, so it is left out: at tick 100
    // with a wake at 110, 9 ticks can be skipped.
    return wake > tick_count + 1 ? wake - tick_count - 1 : 0;
}

void rtos_kernel_skip_ticks(uint64_t ticks) {
    Critical cs;
    // Without timed waiters the limit is UINT64_MAX, so any number passes and the caller has to
    // choose a sensible one.
    RTOS_ASSERT(ticks <= rtos_kernel_quiet_ticks());
    tick_count += ticks;
}

BaseType_t rtos_kernel_has_timed_waiters(void) {
    Critical cs;
    return list_empty(&delayed) ? pdFALSE : pdTRUE;
}

void rtos_kernel_reset(void) {
    // The lists are emptied without unlinking their items, so control blocks from before must go
    // through xTaskCreateStatic again before they are used.
    for (auto& list : ready) {
        list_init(&list);
    }
    list_init(&delayed);
    list_init(&waiting_forever);
    list_init(&suspended);
    first_task = nullptr;
    last_task = nullptr;
    task_count = 0;
    idle_task = nullptr;
    yield_pending = false;
    pended_ticks = 0;
    innermost = nullptr;
    tick_count = 0;
    scheduler_suspended = 0;
    scheduler_running = pdFALSE;
    rtos_current_task = nullptr;
    timers_reset();
}

}  // extern "C"
