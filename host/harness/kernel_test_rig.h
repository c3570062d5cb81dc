// What the kernel's own tests share: a fresh kernel per run with a "Main"
// task, helper tasks with std::function bodies, a trace of what happened at
// which tick, and interrupts raised from the test or from a model event.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/port_host/host.h"
#include "platform/rtos/rtos.h"

namespace rig {

struct Task {
    StaticTask_t tcb;
    StackType_t stack[256];
    std::function<void()> body;
};

inline Task tasks[8];
inline size_t tasks_used = 0;
inline std::function<void()> main_body;
inline UBaseType_t main_priority = 10;
inline std::vector<std::string> trace;

inline void task_entry(void* arg) {
    static_cast<Task*>(arg)->body();
    vTaskDelete(nullptr);
}

inline TaskHandle_t spawn(const char* name, UBaseType_t priority, std::function<void()> body) {
    Task& task = tasks[tasks_used++];
    task.body = std::move(body);
    return xTaskCreateStatic(task_entry, name, 256, &task, priority, task.stack, &task.tcb);
}

inline void boot(void*) {
    spawn("Main", main_priority, [] {
        main_body();
        rtos_host::finish();
    });
    vTaskStartScheduler();
}

// Runs body in task "Main" on a fresh kernel; the run ends when it returns.
inline rtos_host::RunResult run(std::function<void()> body,
                                const rtos_host::RunOptions& options = {}) {
    tasks_used = 0;
    trace.clear();
    main_body = std::move(body);
    return rtos_host::run(boot, nullptr, options);
}

inline void expect_finished(const rtos_host::RunResult& result) {
    EXPECT_EQ(result.stop, rtos_host::Stop::Finished) << "report: " << result.report;
}

// "what@tick" into the trace.
inline void note(const std::string& what) {
    trace.push_back(what + "@" + std::to_string(xTaskGetTickCount()));
}

constexpr int kIrq = 100;

// Installs fn as the handler of kIrq, below the kernel's mask level, enabled.
inline void set_irq_handler(std::function<void()> fn) {
    mcu::irq_set_handler(kIrq, std::move(fn));
    mcu::bus_write(0xE000E400u + kIrq, 0x80u, 1);
    mcu::bus_write(0xE000E100u + 4u * (kIrq / 32), 1u << (kIrq % 32), 4);
}

// Runs fn as an interrupt handler at once (taken at the next kernel call).
inline void in_interrupt(std::function<void()> fn) {
    set_irq_handler(std::move(fn));
    mcu::irq_raise(kIrq);
    taskYIELD();
}

inline void enable_cycle_counter() {
    mcu::bus_write(0xE000EDFCu, 1u << 24, 4);  // DEMCR.TRCENA
    mcu::bus_write(0xE0001000u, 1u, 4);        // DWT_CTRL.CYCCNTENA
}

// Stays ready until `done` holds: cycle-counter reads move virtual time.
inline void spin_until(const std::function<bool()>& done) {
    enable_cycle_counter();
    while (!done()) {
        (void)mcu::bus_read(0xE0001004u, 4);
    }
}

}  // namespace rig
