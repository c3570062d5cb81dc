// Run control of the host port (host.h): the run's fibers, the hand-over of
// the core, the end of a run and the task reports.
//
// Every decision about who runs is the kernel's; the fibers only carry it
// out, so a run's schedule does not depend on host timing. A run ends by
// switching from whoever holds the core back to run() for good: the
// remaining fibers are never resumed, nothing unwinds through image code,
// and their stacks are unmapped.
#include "platform/rtos/port_host/run_host.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/kernel_info.h"
#include "platform/rtos/port.h"

namespace rtos_host {
namespace detail {
namespace {

namespace processor = mcu::processor;

#if defined(QUOR_SANITIZE)
constexpr size_t kHostStackBytes = 16u << 20;
#else
constexpr size_t kHostStackBytes = 4u << 20;
#endif

// Constant-initialised and lock-free: on_core() is asked from inside the
// allocator, on any thread, where nothing may allocate or block.
std::atomic<bool> g_active{false};
std::atomic<pthread_t> g_core_thread{};
// Set once per run, by the run's own fiber or by a foreign thread that
// called the kernel.
std::atomic<bool> g_over{false};

// Who holds the core (null: run() itself); written only on the run's
// thread, read by a foreign one for its report.
std::atomic<Context*> g_current{nullptr};
fiber::Fiber g_main;  // run()'s own context

struct Run {
    std::mutex result_mu;  // a foreign thread may end the run too
    RunResult result;
    std::vector<Context*> contexts;
    std::vector<Context*> retired;
    void (*boot)(void*) = nullptr;
    void* boot_arg = nullptr;
};

Run& state() {
    static Run* r = new Run();
    return *r;
}

bool on_run_thread() {
    return pthread_equal(g_core_thread.load(std::memory_order_relaxed), pthread_self()) != 0;
}

// The caller runs on the fiber that holds the core: its frame lies on that
// fiber's stack, which no other thread ever runs on.
bool on_holder_stack() {
    Context* h = g_current.load(std::memory_order_relaxed);
    if (h == nullptr) {
        return false;
    }
    auto* frame = static_cast<const uint8_t*>(__builtin_frame_address(0));
    return frame >= h->fiber.map && frame < h->fiber.map + h->fiber.map_bytes;
}

// Records the outcome unless the run has one already; true when it did.
bool record(Stop why, const std::string& report) {
    // The copy is the host's, whoever stops the run (an interrupt, say).
    processor::HostScope host;
    Run& r = state();
    std::lock_guard<std::mutex> lock(r.result_mu);
    if (g_over.load()) {
        return false;
    }
    r.result = RunResult{why, report, mcu::now_ns()};
    g_over = true;
    return true;
}

void free_context(Context* c) {
    fiber::release(&c->fiber);
    delete c;
}

// Stacks of retired tasks, once nobody runs on them.
void reap() {
    Run& r = state();
    if (r.retired.empty()) {
        return;
    }
    processor::HostScope host;
    for (auto it = r.retired.begin(); it != r.retired.end();) {
        Context* c = *it;
        if (c == g_current) {
            ++it;
            continue;
        }
        for (auto at = r.contexts.begin(); at != r.contexts.end(); ++at) {
            if (*at == c) {
                r.contexts.erase(at);
                break;
            }
        }
        free_context(c);
        it = r.retired.erase(it);
    }
}

std::string escaped_text() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

void fiber_main(void* arg) {
    Context* me = static_cast<Context*>(arg);
    Run& r = state();
    reap();
    try {
        if (me->task == nullptr) {
            r.boot(r.boot_arg);
            stop(Stop::Finished, "");
        }
        // A switch that was asked for while the core was handed over.
        processor::take_interrupts();
        me->entry(me->parameter);
        rtos_kernel_task_returned();
        processor::HostScope host;
        stop(Stop::Error, me->label + " returned from its function");
    } catch (...) {
        // Host code of a test or model threw through the kernel.
        processor::HostScope host;
        stop(Stop::Error, "host exception escaped from " + me->label + ": " + escaped_text());
    }
}

Context* new_context(TaskHandle_t task, const char* name) {
    processor::HostScope host;
    auto* c = new Context();
    c->task = task;
    c->name = name;
    c->label = task != nullptr ? "task '" + c->name + "'" : c->name;
    if (!fiber::create(&c->fiber, kHostStackBytes, fiber_main, c, c->label.c_str())) {
        std::fprintf(stderr, "rtos host port: cannot map a host stack for %s\n", c->label.c_str());
        std::abort();
    }
    state().contexts.push_back(c);
    return c;
}

unsigned* host_scope_slot() {
    return processor::host_scope_depth();
}

std::string task_name(TaskHandle_t task) {
    if (task == nullptr) {
        return "?";
    }
    return rtos_kernel_task_name(task);
}

std::string describe(const RtosTaskInfo& t) {
    std::string s = "'" + std::string(t.name) + "' (priority " + std::to_string(t.priority);
    if (t.priority != t.base_priority) {
        s += ", base " + std::to_string(t.base_priority);
    }
    s += ") ";
    std::string object =
        t.object_name != nullptr ? " '" + std::string(t.object_name) + "'" : std::string();
    switch (t.wait) {
        case RtosWaitNone:
            s += t.state == eRunning ? "is running" : "is ready";
            break;
        case RtosWaitDelay:
            s += "sleeps";
            break;
        case RtosWaitSleepForever:
            s += "sleeps forever";
            break;
        case RtosWaitSuspended:
            s += "is suspended";
            break;
        case RtosWaitNotify:
            s += "waits on notification " + std::to_string(t.detail);
            break;
        case RtosWaitQueueReceive:
            s += "waits on queue" + object;
            break;
        case RtosWaitQueueSend:
            s += "waits for space in queue" + object;
            break;
        case RtosWaitSemaphore:
            s += "waits on semaphore" + object;
            break;
        case RtosWaitMutex:
            s += "waits on mutex" + object;
            if (t.holder != nullptr) {
                s += " held by '" + task_name(t.holder) + "'";
            }
            break;
        case RtosWaitEventGroup:
            s += "waits on event group for " + std::string(t.wait_all ? "all" : "any") +
                 " of bits " + processor::hex32(t.detail);
            break;
        case RtosWaitStreamReceive:
            s += "waits on stream buffer";
            break;
        case RtosWaitStreamSend:
            s += "waits for space in stream buffer";
            break;
    }
    if (t.timed && t.wait != RtosWaitDelay) {
        s += " with a time-out";
    }
    return s;
}

std::string describe_all(bool skip_idle) {
    processor::HostScope host;
    std::vector<RtosTaskInfo> infos(64);
    UBaseType_t n = rtos_kernel_task_info(infos.data(), infos.size());
    if (n > infos.size()) {
        infos.resize(n);
        n = rtos_kernel_task_info(infos.data(), infos.size());
    }
    std::string out;
    for (UBaseType_t i = 0; i < n && i < infos.size(); i++) {
        if (skip_idle && std::string(infos[i].name) == "(-_-)") {
            continue;
        }
        out += "  " + describe(infos[i]) + "\n";
    }
    return out;
}

}  // namespace

Context* self() {
    return g_current;
}

bool holder_stack_contains(const void* sp) {
    if (!g_active.load(std::memory_order_relaxed) || !on_run_thread()) {
        return false;
    }
    Context* h = g_current.load(std::memory_order_relaxed);
    auto* at = static_cast<const uint8_t*>(sp);
    return h != nullptr && at >= h->fiber.map && at < h->fiber.map + h->fiber.map_bytes;
}

Context* add_context(TaskHandle_t task, TaskFunction_t entry, void* parameter) {
    Context* c = new_context(task, rtos_kernel_task_name(task));
    c->entry = entry;
    c->parameter = parameter;
    return c;
}

void hand_to(Context* next) {
    Context* me = g_current;
    if (g_over.load()) {
        leave_run();
    }
    if (next == me) {
        return;
    }
    g_current.store(next, std::memory_order_relaxed);
    if (me->deleted) {
        fiber::switch_final(&me->fiber, &next->fiber);
    }
    fiber::switch_to(&me->fiber, &next->fiber);
    reap();
}

void retire(Context* c) {
    processor::HostScope host;
    c->deleted = true;
    state().retired.push_back(c);
    if (c != g_current) {
        reap();
    }
}

bool run_over() {
    return g_over.load();
}

void leave_run() {
    Context* me = g_current;
    g_current = nullptr;
    fiber::switch_final(&me->fiber, &g_main);
}

void check_caller(const char* what) {
    if (!g_active.load()) {
        return;  // plain host code between runs
    }
    if (on_holder_stack()) {
        if (g_over.load(std::memory_order_relaxed)) {
            leave_run();
        }
        return;
    }
    processor::HostScope host;
    std::string report = std::string(what) +
                         " from a host thread that is neither a task nor an interrupt of the run";
    if (on_run_thread()) {
        report = std::string(what) + " from run control while no fiber holds the core";
    } else {
        Context* h = g_current.load();
        if (h != nullptr) {
            report += " (" + h->label + " holds the core)";
        }
    }
    record(Stop::Error, report);
    throw std::logic_error(report);
}

void stop(Stop why, const std::string& report) {
    if (g_active.load() && on_holder_stack()) {
        record(why, report);
        leave_run();
    }
    processor::HostScope host;
    std::fprintf(stderr, "rtos host port: run stopped from outside the run: %s\n", report.c_str());
    throw std::logic_error(report);
}

std::string deadlock_report() {
    return "Deadlock: no task can run\n" + describe_all(true);
}

}  // namespace detail

// ---- host.h ----------------------------------------------------------------------------------

using namespace detail;

RunResult run(void (*boot)(void*), void* arg, const RunOptions& options) {
    Run& r = state();
    if (g_active.load()) {
        std::fprintf(stderr, "rtos_host::run: a run is already active\n");
        std::abort();
    }
    rtos_kernel_reset();
    port_reset();
    mcu::processor::Hooks hooks;
    hooks.check_caller = check_caller;
    hooks.pendsv = pendsv;
    hooks.default_systick = systick;
    hooks.stop = stop;
    hooks.who = who;
    mcu::processor::set_hooks(hooks);
    mcu::processor::begin_run(options.resume);
    const uint64_t start = mcu::now_ns();
    mcu::processor::set_time_limit(options.until_ns != 0 ? start + options.until_ns : 0);
    mcu::processor::set_pace(options.pace);
    mcu::processor::set_livelock_ns(options.livelock_ns);
    fiber::keep_local(host_scope_slot);
    fiber::catch_overflows();
    install_fault_path();

    // The sanitizer learns the bounds of this thread's stack afresh.
    g_main = fiber::Fiber{};
    r.result = RunResult{};
    r.boot = boot;
    r.boot_arg = arg;
    Context* boot_ctx = new_context(nullptr, "boot code");
    g_core_thread = pthread_self();
    g_over = false;
    g_current = boot_ctx;
    g_active = true;
    fiber::switch_to(&g_main, &boot_ctx->fiber);

    // Over: nobody is resumed again.
    std::vector<Context*> contexts;
    contexts.swap(r.contexts);
    r.retired.clear();
    for (Context* c : contexts) {
        fiber::abandon(&c->fiber);
        delete c;
    }
    mcu::processor::end_run();
    mcu::processor::set_time_limit(0);
    mcu::processor::set_pace(0);
    RunResult result;
    {
        std::lock_guard<std::mutex> lock(r.result_mu);
        result = r.result;
        g_active = false;
        g_current = nullptr;
        g_core_thread = pthread_t{};
    }
    return result;
}

void finish() {
    if (!g_active.load()) {
        std::fprintf(stderr, "rtos_host::finish outside a run\n");
        std::abort();
    }
    stop(Stop::Finished, "");
}

void halt(const std::string& report) {
    if (!g_active.load()) {
        std::fprintf(stderr, "rtos_host::halt outside a run: %s\n", report.c_str());
        std::abort();
    }
    stop(Stop::Halted, report);
}

bool on_core() {
    return g_active.load(std::memory_order_relaxed) && on_holder_stack();
}

void keep_per_fiber(unsigned* (*where)()) {
    fiber::keep_local(where);
}

std::string who() {
    Context* h = g_current;
    if (!g_active.load() || !on_holder_stack()) {
        return "host code";
    }
    mcu::processor::HostScope host;
    uint32_t ipsr = mcu::processor::ipsr();
    if (ipsr >= 16) {
        return "interrupt " + std::to_string(ipsr - 16);
    }
    if (ipsr != 0) {
        return "exception " + std::to_string(ipsr);
    }
    return h->label;
}

std::string describe_tasks() {
    return describe_all(false);
}

const char* stop_name(Stop stop) {
    switch (stop) {
        case Stop::Reset:
            return "device reset";
        case Stop::Halted:
            return "device halted";
        case Stop::Deadlock:
            return "deadlock";
        case Stop::Livelock:
            return "livelock";
        case Stop::TimeLimit:
            return "time limit";
        case Stop::Finished:
            return "finished";
        case Stop::Error:
            return "simulator error";
    }
    return "?";
}

}  // namespace rtos_host
