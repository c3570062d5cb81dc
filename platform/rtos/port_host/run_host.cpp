// Run control of the host port (host.h): the run's host threads, the hand-
// over of the core, the end of a run and the task reports.
//
// Every decision about who runs is the kernel's; the host threads only carry
// it out, so a run's schedule does not depend on host timing. A run ends by
// unwinding its threads one after another, each while it holds the core, so
// that host code on their stacks never runs concurrently.
#include "platform/rtos/port_host/run_host.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/mcu/core.h"
#include "platform/mcu/mcu.h"
#include "platform/rtos/kernel_internal.h"

namespace rtos_host {
namespace detail {
namespace {

namespace core = mcu::core;

#if defined(QUOR_SANITIZE)
// Sanitizer builds use larger stack frames, so their threads get 16 MiB instead of 4 MiB.
constexpr size_t kHostStackBytes = 16u << 20;
#else
constexpr size_t kHostStackBytes = 4u << 20;
#endif

// Constant-initialised and lock-free: on_core() is asked from inside the
// allocator, where nothing may allocate or block.
std::atomic<bool> g_active{false};
// Names the context whose thread may run. It changes only under Run::mu, and each waiting thread
// compares it with its own context, so a spurious wake-up cannot let two threads run.
std::atomic<Context*> g_holder{nullptr};
// Written under Run::mu; read without it on every kernel call and access.
std::atomic<bool> g_over{false};

// Shared state of the current run, reused by the next one. The mutex guards the context list, the
// result and the hand-over of the core.
struct Run {
    std::mutex mu;
    std::condition_variable done_cv;
    bool done = false;
    std::vector<Context*> contexts;
    RunResult result;
    void (*boot)(void*) = nullptr;
    void* boot_arg = nullptr;
};

Run& state() {
    // Never destroyed, because a thread parked in leave_run() may still wait on the mutex when the
    // process exits.
    static Run* r = new Run();
    return *r;
}

// Stays null in threads that spawn_locked() did not create, which is how foreign callers are told
// apart.
thread_local Context* tl_self = nullptr;

void* thread_main(void* arg);

// The caller holds Run::mu. The new thread blocks on that mutex first, so it cannot look at
// g_holder or the context before the caller has finished its changes.
void spawn_locked(Context* c) {
    core::HostScope host;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // The stack size is the reason for using pthreads directly, since std::thread offers no way to
    // set it.
    pthread_attr_setstacksize(&attr, kHostStackBytes);
    int rc = pthread_create(&c->thread, &attr, thread_main, c);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        std::fprintf(stderr, "rtos host port: cannot create a host thread for %s (error %d)\n",
                     c->name.c_str(), rc);
        // The core has already been assigned to this context, so going on without its thread would
        // leave the run waiting for ever.
        std::abort();
    }
    c->started = true;
}

// Once the run is over: the next thread that still has to unwind gets the
// core; when none is left, run() may return.
void pass_on_locked(Run& r) {
    for (Context* c : r.contexts) {
        // Contexts that never received the core have no thread and nothing to unwind. The others
        // follow in the order they were added, with the boot code first.
        if (c->started && !c->exited) {
            g_holder = c;
            c->cv.notify_one();
            return;
        }
    }
    g_holder = nullptr;
    r.done = true;
    r.done_cv.notify_all();
}

// Unwinding is impossible while an exception is already in flight (a
// destructor that ends the run): that thread gives up the core and stays
// parked for good.
[[noreturn]] void leave_run() {
    core::HostScope host;  // the exception object is the host's
    if (std::uncaught_exceptions() == 0) {
        // The throw unwinds this thread's stack up to thread_main(), which catches RunOver and
        // passes the core on.
        throw RunOver{};
    }
    Run& r = state();
    Context* me = tl_self;
    std::unique_lock<std::mutex> lock(r.mu);
    // Marking the thread as exited keeps pass_on_locked() from choosing it again. Marking it
    // abandoned stops run() from joining it or deleting its context.
    me->exited = true;
    me->abandoned = true;
    pthread_detach(me->thread);
    pass_on_locked(r);
    std::condition_variable never;
    for (;;) {
        // Waiting releases Run::mu for the remaining threads. Nothing notifies this variable, and
        // the loop absorbs spurious wake-ups.
        never.wait(lock);
    }
}

bool belongs(const Run& r, const Context* c) {
    if (c == nullptr) {
        return false;
    }
    for (const Context* it : r.contexts) {
        if (it == c) {
            return true;
        }
    }
    return false;
}

// Runs one context from its first hand-over to the end of the run. It waits for the core, executes
// the boot function or the task, and lets stop() unwind it. A thread that first gets the core when
// the run is already over skips its body and only passes the core on.
void* thread_main(void* arg) {
    Context* me = static_cast<Context*>(arg);
    tl_self = me;
    Run& r = state();
    bool over;
    {
        std::unique_lock<std::mutex> lock(r.mu);
        me->cv.wait(lock, [&] { return g_holder.load() == me; });
        over = g_over.load();
    }
    if (!over) {
        std::string escaped;
        try {
            // A context without a task is the boot code. If its function returns, the run counts
            // as finished.
            if (me->task == nullptr) {
                r.boot(r.boot_arg);
                stop(Stop::Finished, "");
            }
            // A switch that was asked for while the core was handed over.
            core::take_interrupts();
            me->entry(me->parameter);
            rtos_kernel_task_returned();
            core::HostScope host;
            // A task function must not return, so reaching this point ends the run as an error.
            stop(Stop::Error, "task '" + me->name + "' returned from its function");
        } catch (const RunOver&) {
        } catch (const std::exception& e) {
            core::HostScope host;
            // The text is copied because the exception object ends with its handler, while the
            // report is built after it.
            escaped = e.what();
        } catch (...) {
            escaped = "an exception of unknown type";
        }
        if (!escaped.empty()) {
            // Host code of a test or model threw through the kernel.
            core::HostScope host;
            try {
                stop(Stop::Error, "host exception escaped from " +
                                      (me->task != nullptr ? "task '" + me->name + "'" : me->name) +
                                      ": " + escaped);
            } catch (const RunOver&) {
            }
        }
    }
    std::lock_guard<std::mutex> lock(r.mu);
    // Only now may the next thread unwind. The last one to pass here finds no successor and wakes
    // run().
    me->exited = true;
    pass_on_locked(r);
    return nullptr;
}

std::string task_name(TaskHandle_t task) {
    if (task == nullptr) {
        return "?";
    }
    return rtos_impl::tcb_of(task)->name;
}

std::string describe(const RtosTaskInfo& t) {
    std::string s = "'" + std::string(t.name) + "' (priority " + std::to_string(t.priority);
    // The base is printed only when it differs from the current priority, for example "(priority
    // 16, base 5)" for a task raised by inheritance.
    if (t.priority != t.base_priority) {
        s += ", base " + std::to_string(t.base_priority);
    }
    s += ") ";
    // Stays empty for an object without a name, so the line ends after its kind. The leading space
    // belongs to the name for the same reason.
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
                 " of bits " + core::hex32(t.detail);
            break;
        case RtosWaitStreamReceive:
            s += "waits on stream buffer";
            break;
        case RtosWaitStreamSend:
            s += "waits for space in stream buffer";
            break;
    }
    // A plain delay always has an end, so the time-out is mentioned only for the other waits.
    if (t.timed && t.wait != RtosWaitDelay) {
        s += " with a time-out";
    }
    return s;
}

std::string describe_all(bool skip_idle) {
    core::HostScope host;
    std::vector<RtosTaskInfo> infos(64);
    UBaseType_t n = rtos_kernel_task_info(infos.data(), infos.size());
    // A count above the capacity means that the list did not fit. The vector grows to that count
    // and the query is repeated.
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
    return tl_self;
}

// Registers a task without starting a thread; hand_to() creates that on the first switch to it.
// The context belongs to the run and is deleted by run() after its thread has been joined.
Context* add_context(TaskHandle_t task, TaskFunction_t entry, void* parameter) {
    core::HostScope host;
    auto* c = new Context();
    c->task = task;
    // Copied into the context, so reports can still name it without going back to the control
    // block.
    c->name = rtos_impl::tcb_of(task)->name;
    c->entry = entry;
    c->parameter = parameter;
    Run& r = state();
    std::lock_guard<std::mutex> lock(r.mu);
    r.contexts.push_back(c);
    return c;
}

// Gives the core to another context and returns when the caller gets it back. The caller must be a
// thread of the run that holds the core. If the run ends in the meantime, the call unwinds instead
// of returning.
void hand_to(Context* next) {
    Run& r = state();
    Context* me = tl_self;
    {
        std::unique_lock<std::mutex> lock(r.mu);
        if (!g_over.load()) {
            // Holder and wake-up change under the same lock that the wait below releases, so no
            // notification is lost. Handing the core to oneself returns at once, because the
            // condition is already true.
            g_holder = next;
            if (!next->started) {
                spawn_locked(next);
            } else {
                next->cv.notify_one();
            }
            me->cv.wait(lock, [&] { return g_holder.load() == me; });
        }
        if (!g_over.load()) {
            return;
        }
    }
    // Reached either because the run was over on entry or because pass_on_locked() woke this
    // thread to unwind it. The lock is released first, since leave_run() may take it again.
    leave_run();
}

bool run_over() {
    return g_over.load();
}

void check_caller(const char* what) {
    if (!g_active.load()) {
        return;  // plain host code between runs
    }
    Run& r = state();
    Context* me = tl_self;
    if (me != nullptr && g_holder.load() == me) {
        // Destructors may reach the kernel or the bus while the stack unwinds. They are let
        // through, since throwing a second exception there would terminate the process.
        if (std::uncaught_exceptions() == 0 && run_over()) {
            leave_run();
        }
        return;
    }
    core::HostScope host;
    std::string report;
    {
        Context* h = g_holder.load();
        report = std::string(what) +
                 " from a host thread that is neither a task nor an interrupt of the run";
        if (h != nullptr) {
            report += " (" + (h->task != nullptr ? "task '" + h->name + "'" : h->name) +
                      " holds the core)";
        }
    }
    {
        std::lock_guard<std::mutex> lock(r.mu);
        // The first cause of a run's end is kept; later ones do not overwrite its report or time.
        if (!g_over.load()) {
            g_over = true;
            r.result = RunResult{Stop::Error, report, mcu::now_ns()};
        }
    }
    if (me != nullptr && belongs(r, me)) {
        leave_run();  // a run thread that lost the core: never goes on
    }
    // A foreign thread gets an exception of its own, as it has no thread_main() to catch RunOver.
    // The holder of the core notices the end at its next checked call.
    throw std::logic_error(report);
}

// Records the outcome and does not return. A thread of the run is unwound through leave_run(), any
// other caller gets a logic_error. If the run was already over, the earlier result stands.
void stop(Stop why, const std::string& report) {
    core::HostScope host;
    Run& r = state();
    {
        std::lock_guard<std::mutex> lock(r.mu);
        if (!g_over.load()) {
            g_over = true;
            r.result = RunResult{why, report, mcu::now_ns()};
        }
    }
    if (g_active.load() && belongs(r, tl_self)) {
        leave_run();
    }
    std::fprintf(stderr, "rtos host port: run stopped from outside the run: %s\n", report.c_str());
    throw std::logic_error(report);
}

std::string deadlock_report() {
    return "Deadlock: no task can run\n" + describe_all(true);
}

}  // namespace detail

// ---- host.h ----------------------------------------------------------------------------------

using namespace detail;

// Carries out one whole run and blocks the calling thread until the last run thread has unwound.
// Runs cannot be nested or overlap, because kernel, port and core state are shared.
RunResult run(void (*boot)(void*), void* arg, const RunOptions& options) {
    Run& r = state();
    if (g_active.load()) {
        std::fprintf(stderr, "rtos_host::run: a run is already active\n");
        std::abort();
    }
    rtos_kernel_reset();
    port_reset();
    mcu::core::Hooks hooks;
    hooks.check_caller = check_caller;
    hooks.pendsv = pendsv;
    hooks.default_systick = systick;
    hooks.stop = stop;
    hooks.who = who;
    mcu::core::set_hooks(hooks);
    mcu::core::begin_run(options.resume);
    // Read after begin_run(), which decides whether the clock restarts or continues. The limit is
    // relative to this start: a run resumed at 5 ms with a limit of 50 ms ends at 55 ms.
    const uint64_t start = mcu::now_ns();
    mcu::core::set_time_limit(options.until_ns != 0 ? start + options.until_ns : 0);
    mcu::core::set_pace(options.pace);
    mcu::core::set_livelock_ns(options.livelock_ns);

    auto* boot_ctx = new Context();
    boot_ctx->name = "boot code";
    {
        // The whole start state is set under the lock, so the boot thread sees it complete when it
        // gets the mutex.
        std::lock_guard<std::mutex> lock(r.mu);
        g_active = true;
        g_over = false;
        r.done = false;
        r.result = RunResult{};
        r.boot = boot;
        r.boot_arg = arg;
        r.contexts.push_back(boot_ctx);
        g_holder = boot_ctx;
        spawn_locked(boot_ctx);
    }
    std::vector<Context*> contexts;
    {
        std::unique_lock<std::mutex> lock(r.mu);
        r.done_cv.wait(lock, [&] { return r.done; });
        // Takes the contexts out of the shared state, which also leaves the list empty for the
        // next run.
        contexts.swap(r.contexts);
    }
    for (Context* c : contexts) {
        if (c->started && !c->abandoned) {
            // Joined without holding the mutex, since a thread may still be leaving its last
            // locked section in thread_main().
            pthread_join(c->thread, nullptr);
        }
    }
    mcu::core::end_run();
    mcu::core::set_time_limit(0);
    mcu::core::set_pace(0);
    RunResult result;
    {
        std::lock_guard<std::mutex> lock(r.mu);
        result = r.result;
        // Cleared only after the joins, so calls made while threads unwind still count as part of
        // the run.
        g_active = false;
        g_holder = nullptr;
    }
    for (Context* c : contexts) {
        // An abandoned context is leaked on purpose, because its parked thread still exists.
        if (!c->abandoned) {
            delete c;
        }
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
    // Compares pointers only, without locking or allocating, so the allocator can ask from any
    // thread.
    return g_active.load() && tl_self != nullptr && g_holder.load() == tl_self;
}

std::string who() {
    Context* h = g_holder.load();
    if (!g_active.load() || h == nullptr) {
        return "host code";
    }
    mcu::core::HostScope host;
    uint32_t ipsr = mcu::core::ipsr();
    // Exception numbers from 16 up are interrupt lines: 20 is reported as "interrupt 4", while 15
    // is "exception 15". In thread mode the number is 0 and the holder's name is used.
    if (ipsr >= 16) {
        return "interrupt " + std::to_string(ipsr - 16);
    }
    if (ipsr != 0) {
        return "exception " + std::to_string(ipsr);
    }
    return h->task != nullptr ? "task '" + h->name + "'" : h->name;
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
