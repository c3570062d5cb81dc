// Kernel speed on the host port, in wall time.
//   kernel_bench [virtual_seconds] [messages]
// (a) 100 tasks each sleeping 10 ms in a loop: virtual seconds per wall second.
// (b) messages ping-ponged between two tasks through two queues: messages per
//     wall second (each hop counts as one message).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/rtos/port_host/host.h"
#include "platform/rtos/rtos.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSleepers = 100;
constexpr uint32_t kWords = 256;

// Tasks are created statically, so the kernel uses this memory in place. It has to outlive the
// run, which is why the array below sits at namespace scope.
struct TaskMemory {
    StaticTask_t tcb;
    StackType_t stack[kWords];
};

// Entries 0 to 99 belong to the sleepers, 100 to the pinger and 101 to the ponger.
TaskMemory task_memory[kSleepers + 2];
StaticTask_t idle_tcb;
StackType_t idle_stack[configMINIMAL_STACK_SIZE];
StaticTask_t timer_tcb;
StackType_t timer_stack[256];

// ---- (a) sleepers ----------------------------------------------------------------------

uint64_t wakeups;

// Each pass is one wake-up. With 100 tasks at 10 ms, 60 virtual seconds come to about 600,000
// wake-ups. The loop never ends, so the time limit in main has to stop the run.
void sleeper(void*) {
    for (;;) {
        vTaskDelay(pdMS_TO_TICKS(10));
        wakeups++;
    }
}

void boot_sleepers(void*) {
    static char names[kSleepers][8];
    for (int i = 0; i < kSleepers; i++) {
        snprintf(names[i], sizeof(names[i]), "S%02d", i);
        xTaskCreateStatic(sleeper, names[i], kWords, nullptr, 16, task_memory[i].stack,
                          &task_memory[i].tcb);
    }
    vTaskStartScheduler();
}

// ---- (b) ping-pong ------------------------------------------------------------------------

uint64_t messages_wanted;
// Counts both hops of a round trip. It is written by the pinger alone and read by main once the
// run has ended.
uint64_t messages_done;
Clock::time_point pong_start;
Clock::time_point pong_end;
StaticQueue_t ping_queue;
StaticQueue_t pong_queue;
uint8_t ping_storage[sizeof(uint32_t)];
uint8_t pong_storage[sizeof(uint32_t)];
QueueHandle_t ping;
QueueHandle_t pong;

void pinger(void*) {
    // Stamped inside the task, so creating the queues and starting the scheduler stay out of the
    // rate.
    pong_start = Clock::now();
    // A round trip adds two messages, so an odd request is rounded up: 5 wanted gives 6 done.
    for (uint32_t n = 0; messages_done < messages_wanted; n++) {
        xQueueSend(ping, &n, portMAX_DELAY);
        uint32_t back = 0;
        xQueueReceive(pong, &back, portMAX_DELAY);
        messages_done += 2;
        // With one message in flight, the echo must equal the number just sent; anything else
        // means a lost or stale message, and the figure would be worthless.
        if (back != n) {
            fprintf(stderr, "ping-pong: sent %u, got %u back\n", n, back);
            exit(1);
        }
    }
    // The end time is taken before the run is told to finish, which keeps the shutdown out of the
    // measurement. finish() is also what gives main the Finished result it checks for.
    pong_end = Clock::now();
    rtos_host::finish();
}

void ponger(void*) {
    for (;;) {
        uint32_t n = 0;
        xQueueReceive(ping, &n, portMAX_DELAY);
        xQueueSend(pong, &n, portMAX_DELAY);
    }
}

void boot_ping_pong(void*) {
    // Both queues hold a single item, matching the 4-byte storage arrays. They must exist before
    // the scheduler starts, since the tasks use the handles straight away.
    ping = xQueueCreateStatic(1, sizeof(uint32_t), ping_storage, &ping_queue);
    pong = xQueueCreateStatic(1, sizeof(uint32_t), pong_storage, &pong_queue);
    xTaskCreateStatic(pinger, "Ping", kWords, nullptr, 16, task_memory[kSleepers].stack,
                      &task_memory[kSleepers].tcb);
    xTaskCreateStatic(ponger, "Pong", kWords, nullptr, 16, task_memory[kSleepers + 1].stack,
                      &task_memory[kSleepers + 1].tcb);
    vTaskStartScheduler();
}

}  // namespace

extern "C" {

// FreeRTOS calls this for the idle task's memory when static allocation is enabled. The size is
// given in stack words, not bytes.
void vApplicationGetIdleTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words) {
    *tcb = &idle_tcb;
    *stack = idle_stack;
    *words = configMINIMAL_STACK_SIZE;
}

void vApplicationGetTimerTaskMemory(StaticTask_t** tcb, StackType_t** stack, uint32_t* words) {
    *tcb = &timer_tcb;
    *stack = timer_stack;
    *words = sizeof(timer_stack) / sizeof(timer_stack[0]);
}

// Stops the host run with the failing file and line as its text; a longer message is cut to fit
// the buffer.
void vApplicationAssertFailed(const char* file, int line) {
    char text[256];
    snprintf(text, sizeof(text), "FreeRTOS Assert %s:%d", file, line);
    rtos_host::halt(text);
}

void vApplicationTaskSwitchedIn(TaskHandle_t, StackType_t*) {}

}  // extern "C"

int main(int argc, char** argv) {
    const double virtual_seconds = argc > 1 ? atof(argv[1]) : 60.0;
    messages_wanted = argc > 2 ? strtoull(argv[2], nullptr, 10) : 1'000'000ull;

    rtos_host::RunOptions options;
    // The limit is in nanoseconds: the default 60 seconds becomes 60,000,000,000.
    options.until_ns = static_cast<uint64_t>(virtual_seconds * 1e9);
    Clock::time_point start = Clock::now();
    rtos_host::RunResult sleepers = rtos_host::run(boot_sleepers, nullptr, options);
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // The sleepers never finish by themselves, so reaching the time limit is the one good outcome
    // here.
    if (sleepers.stop != rtos_host::Stop::TimeLimit) {
        fprintf(stderr, "sleepers: run ended with %s\n%s\n", rtos_host::stop_name(sleepers.stop),
                sleepers.report.c_str());
        return 1;
    }
    // The rate uses the virtual time the run really reached rather than the time asked for.
    double reached = sleepers.end_ns / 1e9;
    printf(
        "sleepers: %d tasks x 10 ms sleeps, %.1f virtual s in %.3f wall s: %.1f virtual s per "
        "wall s (%llu wake-ups, %.0f per wall s)\n",
        kSleepers, reached, wall, reached / wall, (unsigned long long)wakeups, wakeups / wall);

    // No time limit is passed this time; the run ends when the pinger has its messages.
    rtos_host::RunResult pings = rtos_host::run(boot_ping_pong, nullptr);
    if (pings.stop != rtos_host::Stop::Finished) {
        fprintf(stderr, "ping-pong: run ended with %s\n%s\n", rtos_host::stop_name(pings.stop),
                pings.report.c_str());
        return 1;
    }
    // Uses the pinger's own stamps, unlike the sleeper figure, which times the whole run from
    // outside.
    double pong_wall = std::chrono::duration<double>(pong_end - pong_start).count();
    printf("ping-pong: %llu queue messages in %.3f wall s: %.0f messages per wall s\n",
           (unsigned long long)messages_done, pong_wall, messages_done / pong_wall);
    return 0;
}
