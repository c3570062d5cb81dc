// Inside the host port: the fibers of a run and the passing of the core
// between them. The boot code and every task are fibers on the host thread
// that called run(); exactly one of them holds the core at any time, and it
// hands the core on only at a context switch.
#pragma once

#include <string>

#include "platform/rtos/port_host/fiber.h"
#include "platform/rtos/port_host/host.h"
#include "platform/rtos/rtos.h"

namespace rtos_host::detail {

struct Context {
    TaskHandle_t task = nullptr;  // null: the boot code
    std::string name;             // the task's name, or "boot code"
    std::string label;            // "task 'Init'", for reports
    TaskFunction_t entry = nullptr;
    void* parameter = nullptr;
    fiber::Fiber fiber;
    bool deleted = false;  // its task is gone; its stack goes at the next switch
};

// A new context for a task (rtos_port_init_task).
Context* add_context(TaskHandle_t task, TaskFunction_t entry, void* parameter);
inline Context* context_of(TaskHandle_t task) {
    return static_cast<Context*>(*reinterpret_cast<void**>(task));
}
Context* self();

// Gives the core to next and returns when the caller has it again.
void hand_to(Context* next);
// The task of `c` is gone for good.
void retire(Context* c);

// The caller must hold the core; a foreign thread ends the run loudly. Once
// the run is over the calling fiber is left for good.
void check_caller(const char* what);
bool run_over();
// Leaves the calling fiber for good once the run is over.
[[noreturn]] void leave_run();

[[noreturn]] void stop(Stop why, const std::string& report);

// Port state that starts afresh with every run.
void port_reset();
// Core hooks of the port.
void pendsv();
void systick();

std::string deadlock_report();

// True when the run is active on the calling thread and sp lies on the
// stack of the fiber that holds the core (safe in a signal handler).
bool holder_stack_contains(const void* sp);

// The processor's fault path for image code (fault_host.cpp): a memory
// fault, an undefined instruction or a division by zero in a task or
// interrupt becomes the fault exception the chip would take.
void install_fault_path();

}  // namespace rtos_host::detail
