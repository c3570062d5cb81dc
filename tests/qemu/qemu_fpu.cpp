// Floating-point context across switches: tasks keep values live in s0-s31
// and FPSCR while the tick, a higher task and an interrupt handler that
// use the FPU themselves take the core from them. Every round lasts until
// its task has been switched out and back, so no round escapes preemption.
#include "platform/rtos/rtos.h"
#include "tests/qemu/qemu_test.h"

extern "C" const uint32_t qt_deadline_ticks = 20000;

namespace {

constexpr unsigned kIrq = 85;
constexpr unsigned kFpTasks = 3;
constexpr unsigned kRounds = 20;

struct Worker {
    StaticTask_t tcb;
    StackType_t stack[256];
};
Worker fp_workers[kFpTasks];
Worker clobber_worker;
StaticTask_t control_tcb;
StackType_t control_stack[512];

struct FpResult {
    volatile uint32_t rounds;
    volatile uint32_t mismatches;
};
FpResult results[kFpTasks];
volatile uint32_t clobber_runs;
volatile uint32_t isr_clobbers;
volatile bool clobbering = true;

// Loads s0-s31 and FPSCR, waits on integer registers only until this task
// has been switched out and back in (the switch counter moved by two), and
// stores them back.
void hold_fp_registers(const uint32_t* in, uint32_t fpscr_in, uint32_t* out, uint32_t* fpscr_out) {
    uint32_t fpscr;
    uint32_t start;
    uint32_t now;
    asm volatile(
        "vmsr fpscr, %[fin]\n"
        "vldmia %[in], {s0-s31}\n"
        "ldr %[start], [%[count]]\n"
        "1: ldr %[now], [%[count]]\n"
        "sub %[now], %[now], %[start]\n"
        "cmp %[now], #2\n"
        "blo 1b\n"
        "vstmia %[out], {s0-s31}\n"
        "vmrs %[fout], fpscr\n"
        : [fout] "=r"(fpscr), [start] "=&r"(start), [now] "=&r"(now)
        : [in] "r"(in), [out] "r"(out), [fin] "r"(fpscr_in), [count] "r"(&qt_switch_count)
        : "memory", "cc", "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11",
          "s12", "s13", "s14", "s15", "s16", "s17", "s18", "s19", "s20", "s21", "s22", "s23", "s24",
          "s25", "s26", "s27", "s28", "s29", "s30", "s31");
    *fpscr_out = fpscr;
}

void fp_task(void* parameter) {
    const uint32_t id = (uint32_t)(uintptr_t)parameter;
    uint32_t in[32];
    uint32_t out[32];
    for (uint32_t i = 0; i < 32; i++) {
        in[i] = 0x3F800000u + (id << 16) + i;  // distinct per task and register
    }
    // Rounding mode and flush-to-zero differ per task.
    const uint32_t fpscr = (id << 22) | ((id & 1u) << 24);
    for (uint32_t round = 0; round < kRounds; round++) {
        uint32_t fpscr_back = 0;
        hold_fp_registers(in, fpscr, out, &fpscr_back);
        for (uint32_t i = 0; i < 32; i++) {
            if (out[i] != in[i]) {
                results[id].mismatches = results[id].mismatches + 1;
            }
        }
        if ((fpscr_back & 0x07C00000u) != fpscr) {
            results[id].mismatches = results[id].mismatches + 1;
        }
        results[id].rounds = round + 1;
        taskYIELD();  // the other FPU tasks' state comes in between, too
    }
    vTaskSuspend(NULL);
}

// Wakes every tick and overwrites every FPU register.
void clobber_task(void* parameter) {
    (void)parameter;
    const uint32_t junk[32] = {0xFFFFFFFFu, 0x7FC00000u, 0, 0xDEADBEEFu};
    while (clobbering) {
        vTaskDelay(1);
        asm volatile(
            "vmsr fpscr, %[f]\n"
            "vldmia %[j], {s0-s31}\n"
            "vadd.f32 s0, s1, s2\n"
            :
            : [j] "r"(junk), [f] "r"(0x03C00000u)
            : "memory", "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11",
              "s12", "s13", "s14", "s15", "s16", "s17", "s18", "s19", "s20", "s21", "s22", "s23",
              "s24", "s25", "s26", "s27", "s28", "s29", "s30", "s31");
        clobber_runs = clobber_runs + 1;
    }
    vTaskSuspend(NULL);
}

// Uses the caller-saved half of the FPU, which the hardware stacks lazily
// for the interrupted task.
void clobber_isr() {
    const uint32_t junk[16] = {0x11111111u, 0x22222222u};
    asm volatile(
        "vmsr fpscr, %[f]\n"
        "vldmia %[j], {s0-s15}\n"
        "vmul.f32 s0, s0, s1\n"
        :
        : [j] "r"(junk), [f] "r"(0x00C00000u)
        : "memory", "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12",
          "s13", "s14", "s15");
    isr_clobbers = isr_clobbers + 1;
}

void pend_clobber_isr() {
    qt_irq_set_pending(kIrq);
}

void control(void* parameter) {
    (void)parameter;
    qt_irq_install(kIrq, 0xA0, clobber_isr);
    qt_tick_hook = pend_clobber_isr;
    for (uint32_t id = 0; id < kFpTasks; id++) {
        xTaskCreateStatic(fp_task, "fp", 256, (void*)(uintptr_t)id, 3, fp_workers[id].stack,
                          &fp_workers[id].tcb);
    }
    xTaskCreateStatic(clobber_task, "clobber", 256, nullptr, 6, clobber_worker.stack,
                      &clobber_worker.tcb);
    bool done = false;
    while (!done) {
        vTaskDelay(10);
        done = true;
        for (uint32_t id = 0; id < kFpTasks; id++) {
            done = done && results[id].rounds == kRounds;
        }
    }
    clobbering = false;
    qt_tick_hook = nullptr;

    uint32_t mismatches = 0;
    for (uint32_t id = 0; id < kFpTasks; id++) {
        mismatches += results[id].mismatches;
    }
    QT_CHECK_EQ("s0-s31 and FPSCR survive every switch and interrupt", mismatches, 0);
    QT_CHECK("the higher task used the FPU in between", clobber_runs > kRounds);
    QT_CHECK("the interrupt handler used the FPU in between", isr_clobbers > kRounds);
    qt_finish();
}

}  // namespace

extern "C" void qt_main(void) {
    xTaskCreateStatic(control, "control", 512, nullptr, 10, control_stack, &control_tcb);
}
