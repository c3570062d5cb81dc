// Inside the host port: the host threads of a run and the passing of the
// core between them. One host thread per task (and one for the boot code);
// exactly one of them holds the core at any time, and it hands the core on
// only at a context switch.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <string>

#include "platform/rtos/host.h"
#include "platform/rtos/rtos.h"

namespace rtos_host::detail {

struct Context {
    TaskHandle_t task = nullptr;  // null: the boot code
    std::string name;
    TaskFunction_t entry = nullptr;
    void* parameter = nullptr;
    std::condition_variable cv;  // waits for its turn on the core
    pthread_t thread{};
    bool started = false;
    bool exited = false;
    bool abandoned = false;  // parked for good, never joined
    bool deleted = false;    // its task is gone; it waits for the run's end
};

// Unwinds a run thread once the run is over.
struct RunOver {};

// A new context for a task (rtos_port_init_task).
Context* add_context(TaskHandle_t task, TaskFunction_t entry, void* parameter);
inline Context* context_of(TaskHandle_t task) {
    return static_cast<Context*>(*reinterpret_cast<void**>(task));
}
Context* self();

// Gives the core to next and returns when the caller has it again.
void hand_to(Context* next);

// The caller must hold the core; a foreign thread ends the run loudly.
// Once the run is over it unwinds the calling run thread.
void check_caller(const char* what);
bool run_over();

[[noreturn]] void stop(Stop why, const std::string& report);

// Port state that starts afresh with every run.
void port_reset();
// Core hooks of the port.
void pendsv();
void systick();

std::string deadlock_report();

}  // namespace rtos_host::detail
