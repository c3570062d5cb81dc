// Shared inner workings of the portable kernel: lists, control blocks, the
// blocking protocol. Only the kernel's own sources include this.
#pragma once

#include "platform/rtos/kernel_info.h"
#include "platform/rtos/port.h"
#include "platform/rtos/rtos.h"

namespace rtos_impl {

struct List;

// A node in one kernel list. value orders sorted lists (ascending, FIFO
// among equals): wake tick for delays, inverted priority for waiters.
struct ListItem {
    ListItem* next;
    ListItem* prev;
    uint64_t value;
    void* owner;
    List* container;
};

struct List {
    ListItem* head;
    ListItem* tail;
    uint32_t count;
};

void list_init(List* list);
void list_item_init(ListItem* item, void* owner);
void list_push_back(List* list, ListItem* item);
void list_insert_sorted(List* list, ListItem* item);
void list_remove(ListItem* item);
inline bool list_empty(const List* list) {
    return list->count == 0;
}

struct Queue;

struct Tcb {
    void* port_context;   // first: the port's word (rtos_port_context_of)
    ListItem state_item;  // ready, delayed, blocked-forever or suspended list
    ListItem event_item;  // the wait list of the object it blocks on
    StackType_t* stack;
    uint32_t stack_words;
    UBaseType_t priority;  // effective, may be inherited
    UBaseType_t base_priority;
    Queue* held_mutexes;  // chained through Queue::next_held
    Tcb* next_task;       // all tasks in creation order
    void* tls[configNUM_THREAD_LOCAL_STORAGE_POINTERS];
    uint32_t notify_value[configTASK_NOTIFICATION_ARRAY_ENTRIES];
    uint8_t notify_state[configTASK_NOTIFICATION_ARRAY_ENTRIES];
    uint8_t wait_kind;
    uint8_t timed_out;
    uint8_t deleted;
    const void* wait_object;
    uint32_t wait_detail;   // notify index, event bits
    uint32_t wait_flags;    // event groups: kWaitClearOnExit, kWaitAll
    uint32_t event_result;  // event groups: bits when the wait ended
    uint32_t magic;
    char name[configMAX_TASK_NAME_LEN];
};

enum QueueType : uint8_t {
    QueueTypeQueue = 0,
    QueueTypeBinary,
    QueueTypeCounting,
    QueueTypeMutex,
    QueueTypeRecursiveMutex,
};

struct Queue {
    uint8_t* storage;
    UBaseType_t length;
    UBaseType_t item_size;
    UBaseType_t count;
    UBaseType_t read_index;  // next item to receive
    List waiting_to_send;
    List waiting_to_receive;
    Tcb* holder;  // mutexes
    UBaseType_t recursion;
    Queue* next_held;
    const char* name;
    uint32_t magic;
    QueueType type;
};

// Kernel state shared by the sources.
extern uint64_t tick_count;
extern UBaseType_t scheduler_suspended;
extern BaseType_t scheduler_running;

Tcb* current();
bool in_isr();

// Critical sections that work from tasks, interrupts and before the start.
// Raises the kernel's interrupt mask and restores the previous one, so they
// nest and never unmask what an outer caller masked. A switch requested
// inside takes effect when the outermost one is left.
struct Critical {
    Critical();
    ~Critical();
    Critical(const Critical&) = delete;
    Critical& operator=(const Critical&) = delete;
    UBaseType_t mask;
    bool isr;
    Critical* outer;
};

// Puts the running task on `event_list` (priority order; may be null) and on
// the delayed list for `ticks` (portMAX_DELAY: no time-out), and requests a
// switch. Call inside a Critical; the switch happens when it is left.
void block_current(List* event_list, TickType_t ticks, RtosWaitKind kind, const void* object);
// Takes the highest-priority waiter off `event_list` and makes it ready.
// Returns true when it outranks the running task (a switch is due).
bool wake_first(List* event_list);
// Makes a blocked task ready (its wait ended), true when a switch is due.
bool wake_task(Tcb* task);
// A switch request from wherever the kernel is.
void request_yield(bool from_isr);
void yield_if(bool needed);
// True when a ready task outranks the running one.
bool preemption_due();

// Remaining ticks until `deadline`, 0 when it has passed; portMAX_DELAY for
// a deadline of UINT64_MAX.
TickType_t remaining(uint64_t deadline);
uint64_t deadline_after(TickType_t ticks);

// Mutex priority inheritance.
void update_priority(Tcb* task);

// Timer service and pended calls (timers.cpp).
void timers_reset();
void timers_create_task();

void assert_failed(const char* file, int line);

constexpr uint32_t kWaitClearOnExit = 1u;
constexpr uint32_t kWaitAll = 2u;

inline Tcb* tcb_of(TaskHandle_t task) {
    return reinterpret_cast<Tcb*>(task);
}
inline TaskHandle_t handle_of(Tcb* task) {
    return reinterpret_cast<TaskHandle_t>(task);
}
inline Tcb* owner_tcb(const ListItem* item) {
    return static_cast<Tcb*>(item->owner);
}

constexpr uint32_t kTaskMagic = 0x7A5C0B1Eu;
constexpr uint32_t kQueueMagic = 0x0E0E0E01u;

}  // namespace rtos_impl

#define RTOS_ASSERT(x)                                    \
    do {                                                  \
        if (!(x))                                         \
            rtos_impl::assert_failed(__FILE__, __LINE__); \
    } while (0)

#define RTOS_ENTRY() rtos_port_kernel_entry()

// Used by timers/event groups/stream buffers
namespace rtos_impl {

// Tcb::wait_flags beside kWaitClearOnExit and kWaitAll: set by whoever ended
// an event-group wait because its condition was met; event_result then
// holds the bits it saw.
constexpr uint32_t kEventWaitSatisfied = 1u << 2;

}  // namespace rtos_impl
