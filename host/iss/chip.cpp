/*
 * Runs a Cortex-M33 firmware image instruction by instruction in the Unicorn emulator, while the
 * board model supplies peripherals, interrupts and virtual time. `run` creates the state behind
 * `g`, lets `setup` load the ELF and install the hooks, then loops: enter ready exceptions,
 * emulate up to a deadline, bring time up to date, handle a fault or a sleep. The hooks count
 * instructions, forward bus accesses and ask for a stop where the loop must act. Executed cycles
 * drive virtual time, and virtual time fires the events that pend interrupts. Every ending goes
 * through `stop_run`, which jumps back into `run` for the closing statistics.
 */
#include "iss/chip.h"

#include <cxxabi.h>
#include <setjmp.h>
#include <unicorn/unicorn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "iss/elf_file.h"
#include "iss/gdb_server.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "mcu/rcc_model.h"
#include "targets/stm32u5/device_irqs.h"

namespace iss {
namespace {

namespace processor = mcu::processor;
using processor::Stop;

constexpr uint32_t kSramBase = 0x20000000u;
// The end of this range, 0x20270000, is also the initial main stack pointer.
constexpr uint32_t kSramSize = 0x270000u;
// The system memory's boot loader: executing there is leaving the image.
constexpr uint32_t kSysMemBase = 0x0BF90000u;
constexpr uint32_t kSysMemSize = 0x10000u;
constexpr uint32_t kStackPaint = 0xA5A5A5A5u;  // the kernel's own fill word

// The basic frame is 8 words, 32 bytes. The extended one adds s0 to s15 (64 bytes), FPSCR and a
// reserved word: 104 bytes, or 0x68.
constexpr uint32_t kFpFrameBytes = 0x68;
constexpr uint32_t kBasicFrameBytes = 0x20;

// Floating-point context control (FPCCR, FPCAR, FPDSCR, MVFR0-2): only the
// chip's own code touches it.
class FpContextModel : public mcu::Peripheral {
  public:
    // Offsets count from 0xE000EF30, where the model is attached, so offset 0x4 is FPCCR at
    // 0xE000EF34.
    uint32_t read(uint32_t off, unsigned) override {
        switch (off) {
            case 0x4:
                return fpccr;
            case 0x8:
                return fpcar;
            case 0xC:
                return fpdscr;
            case 0x10:
                return 0x10110021u;  // MVFR0: single precision, 16 registers
            case 0x14:
                return 0x11000011u;
            case 0x18:
                return 0x00000040u;
        }
        mcu::bus_unimplemented("FP context control", 0xE000EF30u + off, false);
    }
    void write(uint32_t off, uint32_t v, unsigned) override {
        switch (off) {
            case 0x4:
                // A write changes bits 31, 30 and 0; bits 1 to 9 keep their value and the rest
                // read as zero.
                fpccr = (fpccr & 0x3FFu & ~0x1u) | (v & 0xC0000000u) | (v & 1u);
                return;
            case 0x8:
                // Exception frames are aligned to 8 bytes, so the low three address bits are
                // dropped.
                fpcar = v & ~7u;
                return;
            case 0xC:
                // Keeps bits 22 to 26, the default rounding, flush-to-zero and NaN settings.
                fpdscr = v & 0x07C00000u;
                return;
        }
        mcu::bus_unimplemented("FP context control", 0xE000EF30u + off, true);
    }
    void reset() override {
        fpccr = 0xC0000000u;  // ASPEN, LSPEN
        fpcar = fpdscr = 0;
    }
    uint32_t fpccr = 0xC0000000u;
    uint32_t fpcar = 0;
    uint32_t fpdscr = 0;
};

// The record of one task stack; `bottom` is its lowest address. It stays in the list after the
// task is deleted, so the closing statistics still cover it.
struct Task {
    std::string name;
    uint32_t bottom = 0;
    uint32_t words = 0;
    bool deleted = false;
    uint32_t peak = 0;  // measured when the task was deleted
};

// Carries a bad memory access from `on_invalid`, which runs inside the emulator, to the loop in
// `run`, which enters the exception once the emulator has stopped.
struct PendingFault {
    bool set = false;
    mcu::Fault kind = mcu::Fault::BusFault;
    uint32_t status = 0;
    uint32_t address = 0;
};

// All state of one run, reached by the hooks through `g`. `run` rebuilds it at the same address
// each time, because the bus keeps a pointer to `fp`.
struct Chip {
    ChipOptions options;
    ElfFile elf;
    uc_engine* uc = nullptr;
    uint8_t* sram = nullptr;
    jmp_buf stop_jump;
    rtos_host::RunResult result;
    bool over = false;

    uint64_t instructions = 0;
    uint64_t cycles = 0;    // executed
    uint64_t slept = 0;     // cycles the core spent in WFI
    uint64_t deadline = 0;  // stop the emulation once cycles pass it
    // Virtual time is anchor_ns plus the cycles since anchor_cycles at `hz`. Moving the anchor at
    // a clock change leaves the time already passed untouched.
    uint64_t anchor_cycles = 0;
    uint64_t anchor_ns = 0;
    uint32_t hz = 4'000'000u;
    bool look = false;  // an exception may have become ready
    bool in_wfi = false;
    PendingFault fault;
    bool secure = false;  // the security state the image's EXC_RETURN values name

    // Code addresses found in the ELF; 0 means the symbol is absent and no hook is set for it.
    uint32_t progress_fn = 0, create_fn = 0, init_task_fn = 0, deleted_fn = 0;
    uint32_t current_task_var = 0;
    uint32_t bad_pointer_fn = 0;
    std::map<uint32_t, std::string> profiled;                       // entry -> name
    std::map<std::pair<uint32_t, uint32_t>, CallProfile> profiles;  // (entry, key)
    // All ones means that no call is being timed. The value is odd, so it cannot equal an
    // instruction address.
    uint32_t profile_return = 0xFFFFFFFFu;  // the timed call's return address
    std::pair<uint32_t, uint32_t> profile_at;
    uint64_t profile_since = 0;
    std::string last_fault;           // the closing report's line on the last fault taken
    std::vector<Task> tasks;          // in creation order
    std::map<uint32_t, size_t> live;  // handle -> tasks index
    // Name and stack address noted when the image calls xTaskCreateStatic. The later port call
    // receives the stack but not the name, so the two are matched by stack address.
    std::string pending_name;
    uint32_t pending_stack = 0;
    uint32_t main_bottom = 0, main_top = 0;

    // CPU load: cycles per owner ("task 'X'", "handler N", "idle (WFI)").
    std::map<std::string, uint64_t> load;
    std::string owner = "boot code";
    uint64_t owner_since = 0;

    FpContextModel fp;
    std::unique_ptr<GdbServer> gdb;
};

Chip* g = nullptr;

uint32_t reg(int id) {
    uint32_t v = 0;
    uc_reg_read(g->uc, id, &v);
    return v;
}
void set_reg(int id, uint32_t v) {
    uc_reg_write(g->uc, id, &v);
}

// The 64-bit sum keeps a large `len` from wrapping. Address 0x2026FFFE with length 4 gives
// 0x270002, past the size, and is refused.
bool in_sram(uint32_t address, uint32_t len) {
    return address >= kSramBase && uint64_t(address - kSramBase) + len <= kSramSize;
}
// Reads the host's copy directly and does no range check: the address must lie in SRAM.
uint32_t sram32(uint32_t address) {
    uint32_t v;
    std::memcpy(&v, g->sram + (address - kSramBase), 4);
    return v;
}
void set_sram32(uint32_t address, uint32_t v) {
    std::memcpy(g->sram + (address - kSramBase), &v, 4);
}

// Splits "name+offset" at the plus sign, demangles the name and puts the offset back. A name that
// is not a mangled C++ one stays as it was.
std::string demangled(const std::string& where) {
    size_t plus = where.find('+');
    std::string name = where.substr(0, plus);
    int status = 0;
    char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status == 0 && d != nullptr) {
        name = d;
    }
    std::free(d);
    return plus == std::string::npos ? name : name + where.substr(plus);
}

std::string place(uint32_t pc) {
    std::string f = g->elf.function_at(pc);
    return processor::hex32(pc) + (f.empty() ? "" : " (" + demangled(f) + ")");
}

// Keeps the first reason and ignores later ones, then jumps to the setjmp point in `run`. It does
// not return, so callers need no fallback after it.
[[noreturn]] void stop_run(Stop why, const std::string& report) {
    if (!g->over) {
        g->over = true;
        g->result = rtos_host::RunResult{why, report, mcu::now_ns()};
    }
    longjmp(g->stop_jump, 1);
}

// ---- Time ----------------------------------------------------------------------------

uint64_t time_at(uint64_t cycles) {
    // The product needs 128 bits: cycles times 1,000,000,000 would pass 64 bits after about 18
    // billion cycles. At 4 MHz, 8000 cycles are 2,000,000 ns.
    return g->anchor_ns +
           static_cast<uint64_t>(static_cast<unsigned __int128>(cycles - g->anchor_cycles) *
                                 1'000'000'000u / g->hz);
}

// Call it when virtual time already covers the executed cycles; any not yet converted would be
// lost from the clock. A rate of 0 becomes 1, as `time_at` divides by it.
void anchor() {
    g->anchor_cycles = g->cycles;
    g->anchor_ns = mcu::now_ns();
    uint32_t hz = mcu::rcc_model().hclk_hz();
    g->hz = hz != 0 ? hz : 1;
}

// Brings virtual time up to the instructions run so far, running the events
// due meanwhile.
void sync_time() {
    // Time may already be ahead of the cycle count, and then it is left alone: it does not move
    // backwards.
    const uint64_t t = time_at(g->cycles);
    if (t > mcu::now_ns()) {
        processor::advance_to(t);
    }
    anchor();
}

// The next stop for the emulation: the next event, at most a millisecond on.
void set_deadline() {
    uint64_t at = 0;
    bool background = false;
    uint64_t now = mcu::now_ns();
    // The one-millisecond cap makes the loop in `run` come round regularly even with no event
    // near.
    uint64_t until = now + 1'000'000u;
    if (processor::next_event(&at, &background) && at < until) {
        until = at > now ? at : now;
    }
    // The extra cycle guarantees progress: for an event due now the deadline still lies one cycle
    // ahead, so one instruction can run. A full millisecond at 4 MHz gives 4001.
    g->deadline = g->cycles + (until - now) * g->hz / 1'000'000'000u + 1;
}

// ---- Owners for the CPU load ------------------------------------------------------------

const Task* live_task(uint32_t handle) {
    // The pointer goes into the `tasks` vector and is invalid once another task is added.
    auto it = g->live.find(handle);
    return it != g->live.end() ? &g->tasks[it->second] : nullptr;
}

std::string task_label(uint32_t handle) {
    const Task* t = live_task(handle);
    return t != nullptr ? "task '" + t->name + "'" : "boot code";
}

std::string exception_label(uint32_t n) {
    switch (n) {
        case 2:
            return "NMI";
        case 3:
            return "HardFault";
        case 4:
            return "MemManage";
        case 5:
            return "BusFault";
        case 6:
            return "UsageFault";
        case 11:
            return "SVCall";
        case 14:
            return "PendSV";
        case 15:
            return "SysTick";
    }
#define QUOR_IRQ_NAME(name) #name,
#define QUOR_RESERVED_NAME() nullptr,
    // Indexed by interrupt number, which is the exception number minus 16: exception 16 is IRQ 0.
    // Reserved slots are null and fall through to the plain number.
    static constexpr const char* kDeviceIrqs[] = {
        QUOR_DEVICE_IRQS(QUOR_IRQ_NAME, QUOR_RESERVED_NAME)};
#undef QUOR_IRQ_NAME
#undef QUOR_RESERVED_NAME
    if (n >= 16 && n - 16 < sizeof kDeviceIrqs / sizeof kDeviceIrqs[0] &&
        kDeviceIrqs[n - 16] != nullptr) {
        return std::string(kDeviceIrqs[n - 16]) + " (IRQ " + std::to_string(n - 16) + ")";
    }
    return n >= 16 ? "IRQ " + std::to_string(n - 16) : "exception " + std::to_string(n);
}

std::string current_owner() {
    // Sleep is tested first, because IPSR and the current task still describe the code that went
    // to sleep.
    if (g->in_wfi) {
        return "idle (WFI)";
    }
    uint32_t ipsr = reg(UC_ARM_REG_IPSR) & 0x1FFu;
    if (ipsr != 0) {
        return "handler " + exception_label(ipsr);
    }
    return task_label(g->current_task_var ? sram32(g->current_task_var) : 0);
}

// Charges the cycles since the last switch to the old owner, then looks up the new one. Call it
// after the registers or `in_wfi` have changed, or the old owner is found again.
void switch_owner() {
    const uint64_t total = g->cycles + g->slept;
    g->load[g->owner] += total - g->owner_since;
    g->owner_since = total;
    g->owner = current_owner();
}

std::string who() {
    uint32_t ipsr = processor::ipsr();
    if (ipsr >= 16) {
        return "interrupt " + std::to_string(ipsr - 16);
    }
    if (ipsr != 0) {
        return "exception " + std::to_string(ipsr);
    }
    return task_label(g->current_task_var ? sram32(g->current_task_var) : 0);
}

// ---- Exceptions -------------------------------------------------------------------------

uint32_t vector_of(int n) {
    // The table holds one word per exception, so SysTick, number 15, is read at VTOR + 0x3C.
    uint32_t at = processor::vtor() + 4u * static_cast<uint32_t>(n);
    uint32_t v = 0;
    if (uc_mem_read(g->uc, at, &v, 4) != UC_ERR_OK) {
        processor::HostScope host;
        stop_run(Stop::Error, "vector of exception " + std::to_string(n) + " at " +
                                  processor::hex32(at) + " cannot be read");
    }
    return v;
}

// The image changes PRIMASK and BASEPRI with instructions that do not touch the bus, so the board
// model learns of them here. Call it before asking the model which exception may run.
void load_masks() {
    processor::load_masks(reg(UC_ARM_REG_PRIMASK), reg(UC_ARM_REG_BASEPRI));
}

void write_frame_word(uint32_t at, uint32_t v) {
    if (in_sram(at, 4)) {
        set_sram32(at, v);
    } else if (uc_mem_write(g->uc, at, &v, 4) != UC_ERR_OK) {
        processor::HostScope host;
        stop_run(Stop::Error,
                 "exception entry cannot stack at " + processor::hex32(at) + ", in " + who());
    }
}

uint32_t read_frame_word(uint32_t at) {
    if (in_sram(at, 4)) {
        return sram32(at);
    }
    uint32_t v = 0;
    if (uc_mem_read(g->uc, at, &v, 4) != UC_ERR_OK) {
        processor::HostScope host;
        stop_run(Stop::Error,
                 "exception return cannot unstack at " + processor::hex32(at) + ", in " + who());
    }
    return v;
}

// The simulator's own stack check: a task's frame below its stack's bottom.
void check_task_stack(uint32_t frame) {
    uint32_t handle = g->current_task_var ? sram32(g->current_task_var) : 0;
    const Task* t = live_task(handle);
    // The stack grows down, so a frame below `bottom` has left the stack. The check comes before
    // the frame is written, while the memory beneath is still intact.
    if (t != nullptr && frame < t->bottom) {
        processor::HostScope host;
        stop_run(Stop::Error, "stack overflow: task '" + t->name + "' ran " +
                                  std::to_string(t->bottom - frame) + " bytes past its stack of " +
                                  std::to_string(t->words * 4u) + " bytes (PC " +
                                  place(reg(UC_ARM_REG_PC)) + ")");
    }
}

// Handler mode for exception n, its vector in PC and exc_return in LR.
void start_handler(int n, uint32_t exc_return, uint64_t cycles) {
    // The exception number goes into IPSR and 0x01000000 is the Thumb bit, without which the core
    // could not execute. `switch_owner` comes last because it reads this IPSR.
    set_reg(UC_ARM_REG_XPSR, 0x01000000u | static_cast<uint32_t>(n));
    set_reg(UC_ARM_REG_LR, exc_return);
    set_reg(UC_ARM_REG_PC, vector_of(n) | 1u);
    processor::exception_enter(n);
    g->cycles += cycles;
    switch_owner();
}

// Exception entry: the frame on the stack in use, EXC_RETURN in LR, the
// handler's address from the vector table. return_pc is the instruction
// the handler returns to.
void enter_exception(int n, uint32_t return_pc, bool check_stack = true) {
    // The registers are sampled before anything is changed, as the frame and EXC_RETURN must
    // describe the interrupted code.
    const uint32_t xpsr = reg(UC_ARM_REG_XPSR);
    const uint32_t control = reg(UC_ARM_REG_CONTROL);
    const bool thread = (xpsr & 0x1FFu) == 0;
    const bool psp = thread && (control & 2u);
    const bool fp = (control & 4u) != 0;
    const uint32_t sp = reg(psp ? UC_ARM_REG_PSP : UC_ARM_REG_MSP);
    const uint32_t size = fp ? kFpFrameBytes : kBasicFrameBytes;
    // Frames are aligned down to 8 bytes. From SP 0x20001004 the 32-byte frame starts at
    // 0x20000FE0, and bit 9 of the saved xPSR records the 4 bytes of padding for the return.
    const uint32_t frame = (sp - size) & ~7u;
    if (psp && check_stack) {
        check_task_stack(frame);
    }
    // The order of the frame is fixed by the architecture: r0 to r3, r12, lr, then the return
    // address and xPSR. `exception_return` reads it back by the same positions.
    const int regs[6] = {UC_ARM_REG_R0, UC_ARM_REG_R1,  UC_ARM_REG_R2,
                         UC_ARM_REG_R3, UC_ARM_REG_R12, UC_ARM_REG_LR};
    for (int i = 0; i < 6; i++) {
        write_frame_word(frame + 4u * i, reg(regs[i]));
    }
    write_frame_word(frame + 24, return_pc & ~1u);
    write_frame_word(frame + 28, (xpsr & ~(1u << 9)) | ((sp & 4u) ? 1u << 9 : 0u));
    if (fp) {
        // Lazy stacking keeps this space for s0-s15 and FPSCR; filling it at
        // once gives the handler and the return the same state.
        for (int i = 0; i < 16; i++) {
            write_frame_word(frame + 32 + 4u * i, reg(UC_ARM_REG_S0 + i));
        }
        write_frame_word(frame + 96, reg(UC_ARM_REG_FPSCR));
        write_frame_word(frame + 100, 0);
    }
    set_reg(psp ? UC_ARM_REG_PSP : UC_ARM_REG_MSP, frame);
    // Records how to undo this entry. Thread mode on the process stack without floating-point
    // state gives 0xFFFFFFBC, or 0xFFFFFFFD when `secure` is set.
    const uint32_t exc_return = 0xFFFFFF80u | (g->secure ? 0x41u : 0u) | 0x20u | (fp ? 0u : 0x10u) |
                                (thread ? 0x8u : 0u) | (psp ? 0x4u : 0u);
    // SPSEL and FPCA change while still in thread mode, so that the core
    // switches to the main stack as the hardware does.
    set_reg(UC_ARM_REG_CONTROL, control & ~(thread ? 6u : 4u));
    start_handler(n, exc_return, kEntryCycles);
}

// The exception that would run now, under the masks the registers hold.
int ready_exception() {
    // `on_code` can come here for every instruction, so the register reads in `load_masks` are
    // skipped when nothing is pending.
    if (!processor::exceptions_pending()) {
        return 0;
    }
    load_masks();
    return processor::pending_exception(false);
}

void exception_return(uint32_t exc_return) {
    const int n = static_cast<int>(reg(UC_ARM_REG_IPSR) & 0x1FFu);
    // The model must drop the finished exception first; while active it would still hold back
    // others of its own or lower priority.
    processor::exception_return(n);
    // Tail-chaining: a pending exception that may run now takes the frame
    // as it stands.
    if (int next = ready_exception()) {
        // The same EXC_RETURN is passed on, so the last handler of the chain unstacks the frame of
        // the code first interrupted.
        start_handler(next, exc_return, kTailChainCycles);
        return;
    }
    // Taken from the value the image itself used, so that later entries build EXC_RETURN in the
    // same form.
    g->secure = (exc_return & 0x40u) != 0;
    const bool thread = exc_return & 0x8u;
    const bool psp = exc_return & 0x4u;
    const bool fp = !(exc_return & 0x10u);
    const uint32_t frame = reg(psp ? UC_ARM_REG_PSP : UC_ARM_REG_MSP);
    const int regs[6] = {UC_ARM_REG_R0, UC_ARM_REG_R1,  UC_ARM_REG_R2,
                         UC_ARM_REG_R3, UC_ARM_REG_R12, UC_ARM_REG_LR};
    uint32_t words[8];
    for (int i = 0; i < 8; i++) {
        // The words are read before any register is written, so a failing read stops the run with
        // the registers still describing the handler.
        words[i] = read_frame_word(frame + 4u * i);
    }
    uint32_t size = kBasicFrameBytes;
    if (fp) {
        for (int i = 0; i < 16; i++) {
            set_reg(UC_ARM_REG_S0 + i, read_frame_word(frame + 32 + 4u * i));
        }
        set_reg(UC_ARM_REG_FPSCR, read_frame_word(frame + 96));
        size = kFpFrameBytes;
    }
    const uint32_t xpsr = words[7];
    uint32_t ipsr = xpsr & 0x1FFu;
    if (thread != (ipsr == 0)) {
        ipsr = thread ? 0 : ipsr;  // the frame's IPSR cannot contradict EXC_RETURN
    }
    // Clears the old exception number and bit 9, the padding flag, which belongs to the frame and
    // not to the running code. This comes before CONTROL because the stack selection takes effect
    // in thread mode.
    set_reg(UC_ARM_REG_XPSR, (xpsr & ~0x3FFu) | ipsr);
    const uint32_t control = reg(UC_ARM_REG_CONTROL);
    set_reg(UC_ARM_REG_CONTROL, (control & ~6u) | (thread && psp ? 2u : 0u) | (fp ? 4u : 0u));
    // Releases the frame and the 4 bytes of padding, if any: 0x20000FE0 + 0x20 + 4 gives back
    // 0x20001004.
    set_reg(psp ? UC_ARM_REG_PSP : UC_ARM_REG_MSP, frame + size + ((xpsr & (1u << 9)) ? 4u : 0u));
    for (int i = 0; i < 6; i++) {
        set_reg(regs[i], words[i]);
    }
    set_reg(UC_ARM_REG_PC, words[6] | 1u);
    g->cycles += kReturnCycles;
    switch_owner();
}

void take_fault(mcu::Fault kind, uint32_t status, uint32_t address, uint32_t pc) {
    // The masks come first, since they help decide whether the fault runs as its own exception or
    // escalates to HardFault, number 3.
    load_masks();
    int n = processor::fault_exception(static_cast<int>(kind), status, address);
    static const char* const kNames[] = {"MemManage", "BusFault", "UsageFault", "HardFault"};
    const bool overflow = (status & mcu::fault_status::kStkOf) != 0;
    // Written before the exception is entered, while the current context is still the code that
    // failed.
    g->last_fault = std::string(kNames[static_cast<int>(kind)]) + " fault at PC " + place(pc) +
                    (n == 3 && kind != mcu::Fault::HardFault ? ", escalated to HardFault" : "") +
                    ", in " + who() + (overflow ? ", which ran past its stack limit" : "");
    // The image's own stack-limit check caught it: its handler reports.
    enter_exception(n, pc, !overflow);
}

// ---- Hooks ---------------------------------------------------------------------------

// Every instruction: counted, and the point where the emulation stops
// precisely (before the instruction) for an event or an exception.
void end_profiled_call() {
    CallProfile& p = g->profiles[g->profile_at];
    // Sleep counts too, and so do interrupts and other tasks that ran before the call returned:
    // this is elapsed time, not the function's own work.
    const uint64_t spent = g->cycles + g->slept - g->profile_since;
    p.calls++;
    p.cycles += spent;
    p.max_cycles = spent > p.max_cycles ? spent : p.max_cycles;
    g->profile_return = 0xFFFFFFFFu;
}

void on_code(uc_engine* uc, uint64_t address, uint32_t, void*) {
    if (static_cast<uint32_t>(address) == g->profile_return) {
        end_profiled_call();
    }
    // Both stops come before the counting below, so an instruction held back here is counted once,
    // when it is fetched again.
    if (g->cycles >= g->deadline) {
        uc_emu_stop(uc);
        return;
    }
    if (g->look || processor::exceptions_pending()) {
        g->look = false;
        if (ready_exception() != 0) {
            uc_emu_stop(uc);
            return;
        }
    }
    g->instructions++;
    g->cycles++;
}

uint64_t on_read(uc_engine*, uint64_t offset, unsigned size, void* base) {
    // Events due by now must run before the access, or the image would read a timer or a status
    // flag from the past.
    sync_time();
    g->cycles += kBusCycles;
    // `base` is the region's start address disguised as a pointer: base 0x40000000 with offset
    // 0x13800 gives 0x40013800.
    const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base) + offset);
    return mcu::bus_read(address, size);
}

void on_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* base) {
    sync_time();
    g->cycles += kBusCycles;
    const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base) + offset);
    mcu::bus_write(address, static_cast<uint32_t>(value), size);
    // A write may pend an exception (PendSV, an interrupt line) or move the clock.
    if (ready_exception() != 0) {
        // The exception cannot be entered in the middle of a store, so the flag makes `on_code`
        // stop at the next instruction.
        g->look = true;
    }
    // A changed clock rate applies from here on; `sync_time` above has already converted the
    // earlier cycles at the old rate.
    if (mcu::rcc_model().hclk_hz() != g->hz) {
        anchor();
    }
}

bool on_invalid(uc_engine* uc, uc_mem_type type, uint64_t address, int, int64_t, void*) {
    namespace fs = mcu::fault_status;
    const uint32_t a = static_cast<uint32_t>(address);
    const bool fetch = type == UC_MEM_FETCH_UNMAPPED || type == UC_MEM_FETCH_PROT;
    // The MPU's null region covers the first MiB: a memory-management fault.
    if (a < 0x100000u) {
        g->fault = {true, mcu::Fault::MemManage,
                    fetch ? fs::kIaccViol : (fs::kDaccViol | fs::kMmarValid), a};
    } else {
        // The other unmapped addresses give a bus fault, with the address stored for data accesses
        // and not for fetches.
        g->fault = {true, mcu::Fault::BusFault,
                    fetch ? fs::kIBusErr : (fs::kPreciseErr | fs::kBfarValid), a};
    }
    uc_emu_stop(uc);
    // False tells the emulator that the access was not repaired, so it ends with an error. `run`
    // tests `fault.set` before that error and handles it as a fault of the image.
    return false;
}

// The core's own exception numbers for the usage faults it detects.
struct CoreUsageFault {
    uint32_t number;
    uint32_t status;
};
constexpr CoreUsageFault kCoreUsageFaults[] = {
    {1, mcu::fault_status::kUndefInstr}, {17, mcu::fault_status::kNoCp},
    {18, mcu::fault_status::kInvState},  {19, mcu::fault_status::kStkOf},
    {22, mcu::fault_status::kUnaligned},
};

void on_interrupt(uc_engine* uc, uint32_t number, void*) {
    namespace fs = mcu::fault_status;
    const uint32_t pc = reg(UC_ARM_REG_PC);
    for (const CoreUsageFault& f : kCoreUsageFaults) {
        if (f.number == number) {
            take_fault(mcu::Fault::UsageFault, f.status, 0, pc);
            return;
        }
    }
    switch (number) {
        case 8:  // exception return
            // For an exception return the PC holds the EXC_RETURN value the handler branched to,
            // not a code address.
            exception_return(pc);
            return;
        case 2: {  // svc, the PC past it
            // Interrupt -5 is exception 11, SVCall. It has to be taken at this instruction; when
            // masks or priority forbid that, the request is withdrawn and a forced HardFault
            // follows.
            mcu::irq_raise(-5);
            load_masks();
            if (processor::pending_exception(false) == 11) {
                enter_exception(11, pc);
            } else {
                mcu::irq_clear(-5);
                take_fault(mcu::Fault::HardFault, fs::kHardForced, 0, pc);
            }
            return;
        }
        case 7:  // bkpt
            if (g->gdb && g->gdb->attached()) {
                // With a debugger attached the breakpoint is reported to it as signal 5, a trap.
                // Otherwise the image takes a HardFault.
                g->gdb->on_stop(uc, 5);
                return;
            }
            take_fault(mcu::Fault::HardFault, 1u << 31, 0, pc);  // DEBUGEVT
            return;
    }
    processor::HostScope host;
    stop_run(Stop::Error, "the core raised exception " + std::to_string(number) + " at " +
                              place(pc) + ", which the board does not model");
}

// The boot loader is entered through its vector table at the start of the
// system memory, as the image's switch does: the run ends there.
void on_sysmem(uc_engine*, uint64_t, uint32_t, void*) {
    char reason[80];
    std::snprintf(reason, sizeof reason, "left the image: jump to 0x%08X", kSysMemBase);
    processor::HostScope host;
    stop_run(Stop::Halted, reason);
}

std::string sram_string(uint32_t address, size_t max) {
    std::string s;
    // Ends at the zero byte, at `max` characters or at the end of SRAM. An address outside SRAM
    // gives an empty string.
    while (in_sram(address, 1) && s.size() < max) {
        char c = static_cast<char>(g->sram[address - kSramBase]);
        if (c == 0) {
            break;
        }
        s += c;
        address++;
    }
    return s;
}

uint32_t peak_of(uint32_t bottom, uint32_t bytes) {
    // Counts the fill words still intact from the lowest address up and takes them off the size. A
    // 1024-byte stack with 600 bytes of paint left has used 424.
    uint32_t used = bytes;
    for (uint32_t at = bottom; at + 4 <= bottom + bytes && in_sram(at, 4); at += 4) {
        if (sram32(at) != kStackPaint) {
            break;
        }
        used -= 4;
    }
    return used;
}

void on_watched(uc_engine*, uint64_t address, uint32_t, void*) {
    // Runs before the function's first instruction, so r0 to r3 hold the first arguments, SP
    // points at the rest and LR holds the return address.
    const uint32_t a = static_cast<uint32_t>(address);
    if (a == g->progress_fn && g->options.on_progress) {
        sync_time();
        std::string status = sram_string(reg(UC_ARM_REG_R0), 127);
        g->options.on_progress(status.c_str(), static_cast<uint8_t>(reg(UC_ARM_REG_R1)),
                               static_cast<uint8_t>(reg(UC_ARM_REG_R2)));
    } else if (a == g->create_fn) {
        g->pending_name = sram_string(reg(UC_ARM_REG_R1), 31);
        // Only ever smaller: the stack stays inside the buffer the image gave.
        if (!g->options.shrink_stack_of.empty() && g->pending_name == g->options.shrink_stack_of &&
            g->options.shrink_stack_bytes / 4u < reg(UC_ARM_REG_R2)) {
            set_reg(UC_ARM_REG_R2, g->options.shrink_stack_bytes / 4u);
        }
        const uint32_t sp = reg(UC_ARM_REG_SP);
        // The fifth and sixth arguments lie at SP and SP + 4; the sixth is the stack buffer.
        g->pending_stack = in_sram(sp + 4, 4) ? sram32(sp + 4) : 0;
    } else if (a == g->init_task_fn) {
        // The stack is painted before the task's first frame goes on it.
        const uint32_t bottom = reg(UC_ARM_REG_R1);
        const uint32_t words = reg(UC_ARM_REG_R2);
        if (in_sram(bottom, words * 4u)) {
            for (uint32_t i = 0; i < words; i++) {
                set_sram32(bottom + 4u * i, kStackPaint);
            }
        }
        Task t;
        // A stack that did not come through the noted create call gets "?" rather than another
        // task's name.
        t.name = bottom == g->pending_stack ? g->pending_name : "?";
        t.bottom = bottom;
        t.words = words;
        g->live[reg(UC_ARM_REG_R0)] = g->tasks.size();
        g->tasks.push_back(t);
    } else if (g->profiled.count(a) != 0 && g->profile_return == 0xFFFFFFFFu) {
        const uint32_t arg = reg(UC_ARM_REG_R0);
        // Calls are grouped by the word the first argument points to, or by the argument itself
        // when it is no SRAM address. One call is timed at a time, so calls starting meanwhile are
        // not counted.
        const uint32_t key = in_sram(arg, 4) ? sram32(arg) : arg;
        g->profile_at = {a, key};
        CallProfile& p = g->profiles[g->profile_at];
        p.function = g->profiled[a];
        p.key = key;
        // Bit 0 of LR marks Thumb code and is cleared, because `on_code` sees even addresses.
        g->profile_return = reg(UC_ARM_REG_LR) & ~1u;
        g->profile_since = g->cycles + g->slept;
    } else if (a == g->bad_pointer_fn) {
        // Replaces the first argument of the chosen function with an address in the unmapped first
        // MiB, so using it as a pointer ends in a MemManage fault.
        set_reg(UC_ARM_REG_R0, 0x10u);
    } else if (a == g->deleted_fn) {
        // Its stack goes back to the heap: measure it before it is reused.
        auto it = g->live.find(reg(UC_ARM_REG_R0));
        if (it != g->live.end()) {
            Task& t = g->tasks[it->second];
            t.deleted = true;
            t.peak = peak_of(t.bottom, t.words * 4u);
            g->live.erase(it);
        }
    }
}

// ---- The run's hooks into the core ---------------------------------------------------

void hook_check_caller(const char*) {}
void hook_deliver() {
    // May be called from within a board model, so it just leaves a note for `on_code`.
    g->look = true;
}
[[noreturn]] void hook_stop(Stop why, const std::string& report) {
    stop_run(why, report);
}
std::string hook_who() {
    return who();
}

void collect(ChipStats* stats) {
    stats->instructions = g->instructions;
    stats->cycles = g->cycles + g->slept;
    stats->stacks.clear();
    stats->stacks.push_back({"main stack", g->main_top - g->main_bottom,
                             peak_of(g->main_bottom, g->main_top - g->main_bottom)});
    for (const Task& t : g->tasks) {
        // A deleted task uses the peak saved at deletion, because its stack memory may hold other
        // data by now.
        stats->stacks.push_back(
            {t.name, t.words * 4u, t.deleted ? t.peak : peak_of(t.bottom, t.words * 4u)});
    }
    // The current owner's last stretch has not been charged yet, as that happens at a switch.
    g->load[g->owner] += g->cycles + g->slept - g->owner_since;
    g->owner_since = g->cycles + g->slept;
    stats->calls.clear();
    for (const auto& [at, p] : g->profiles) {
        if (p.calls != 0) {
            stats->calls.push_back(p);
        }
    }
    stats->load.clear();
    for (const auto& [who, cycles] : g->load) {
        if (cycles != 0) {
            stats->load.push_back({who, cycles});
        }
    }
    uint32_t heap = 0, taken = 0;
    if (g->elf.find("_ZL4heap", &heap) && g->elf.find("_ZL10heap_taken", &taken) &&
        in_sram(heap, 28) && in_sram(taken, 1)) {
        // MemmgrHeapRegion on the chip: sentinel block (8 bytes), end, region,
        // region_size at 16, free_bytes at 20, min_ever_free_bytes at 24.
        stats->heap_known = true;
        // The peak is the region's size minus the smallest free amount ever seen. While the
        // `taken` byte is 0 the peak is given as 0.
        stats->peak_heap =
            g->sram[taken - kSramBase] != 0 ? sram32(heap + 16) - sram32(heap + 24) : 0;
    }
}

bool map_mmio(uint32_t base, uint32_t size) {
    // Passes the region's start as user data, from which the two callbacks rebuild the full
    // address.
    return uc_mmio_map(g->uc, base, size, on_read, reinterpret_cast<void*>(uintptr_t(base)),
                       on_write, reinterpret_cast<void*>(uintptr_t(base))) == UC_ERR_OK;
}

bool setup(std::string* error) {
    if (!g->elf.load(g->options.elf, error)) {
        return false;
    }
    if (uc_open(UC_ARCH_ARM, static_cast<uc_mode>(UC_MODE_THUMB | UC_MODE_MCLASS), &g->uc) !=
        UC_ERR_OK) {
        *error = "the instruction-set simulator does not start";
        return false;
    }
    uc_ctl_set_cpu_model(g->uc, UC_CPU_ARM_CORTEX_M33);
    // One buffer serves all runs in the process and is cleared each time. The emulator requires
    // page alignment for memory it shares with the host.
    static uint8_t* sram = static_cast<uint8_t*>(std::aligned_alloc(4096, kSramSize));
    g->sram = sram;
    std::memset(g->sram, 0, kSramSize);
    for (const ElfSegment& s : g->elf.segments()) {
        // `memory_size` includes zero-initialised data with no bytes in the file; the clearing
        // above has already set that to zero.
        if (!in_sram(s.address, s.memory_size)) {
            *error = g->options.elf + ": a segment at " + processor::hex32(s.address) +
                     " lies outside SRAM";
            return false;
        }
        std::memcpy(g->sram + (s.address - kSramBase), s.bytes.data(), s.bytes.size());
    }
    // The emulator works on this very buffer, so `sram32` and the board see the image's writes
    // without copying.
    bool ok = uc_mem_map_ptr(g->uc, kSramBase, kSramSize, UC_PROT_ALL, g->sram) == UC_ERR_OK;
    ok = ok && uc_mem_map(g->uc, kSysMemBase, kSysMemSize, UC_PROT_ALL) == UC_ERR_OK;
    // The boot loader's vector table: its stack and entry inside system memory.
    const uint32_t table[2] = {kSramBase + kSramSize, kSysMemBase + 0x201u};
    ok = ok && uc_mem_write(g->uc, kSysMemBase, table, sizeof table) == UC_ERR_OK;
    // Flash is mapped as a device, so its reads and writes reach the board model through the bus.
    ok = ok && map_mmio(0x08000000u, 0x400000u);  // flash
    ok = ok && map_mmio(0x0BFA0000u, 0x1000u);    // OTP, unique id, flash size
    ok = ok && map_mmio(0x40000000u, 0x20000000u);
    ok = ok && map_mmio(0xE0000000u, 0x100000u);
    uc_hook h;
    // A start of 1 with an end of 0 is the emulator's form for every address.
    ok = ok && uc_hook_add(g->uc, &h, UC_HOOK_CODE, reinterpret_cast<void*>(on_code), nullptr, 1,
                           0) == UC_ERR_OK;
    ok = ok && uc_hook_add(g->uc, &h, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), nullptr,
                           1, 0) == UC_ERR_OK;
    ok = ok && uc_hook_add(g->uc, &h, UC_HOOK_MEM_INVALID, reinterpret_cast<void*>(on_invalid),
                           nullptr, 1, 0) == UC_ERR_OK;
    ok = ok && uc_hook_add(g->uc, &h, UC_HOOK_CODE, reinterpret_cast<void*>(on_sysmem), nullptr,
                           kSysMemBase, kSysMemBase + kSysMemSize - 1) == UC_ERR_OK;
    // A missing symbol is accepted here and merely switches off its feature. Functions named in
    // the options must exist, or setup fails.
    g->elf.find("update_executor_task_on_progress", &g->progress_fn);
    g->elf.find("xTaskCreateStatic", &g->create_fn);
    g->elf.find("rtos_port_init_task", &g->init_task_fn);
    g->elf.find("rtos_port_task_deleted", &g->deleted_fn);
    g->elf.find("rtos_current_task", &g->current_task_var);
    if (!g->options.bad_pointer_in.empty() &&
        !g->elf.find_function(g->options.bad_pointer_in, &g->bad_pointer_fn)) {
        *error = g->options.elf + " has no function " + g->options.bad_pointer_in;
        return false;
    }
    for (const std::string& name : g->options.profile) {
        uint32_t fn = 0;
        if (!g->elf.find_function(name, &fn)) {
            *error = g->options.elf + " has no function " + name;
            return false;
        }
        g->profiled[fn] = name;
    }
    std::vector<uint32_t> watched = {g->progress_fn, g->create_fn, g->init_task_fn, g->deleted_fn,
                                     g->bad_pointer_fn};
    for (const auto& [fn, name] : g->profiled) {
        watched.push_back(fn);
    }
    for (uint32_t fn : watched) {
        if (fn != 0) {
            ok = ok && uc_hook_add(g->uc, &h, UC_HOOK_CODE, reinterpret_cast<void*>(on_watched),
                                   nullptr, fn, fn) == UC_ERR_OK;
        }
    }
    if (!ok) {
        *error = "cannot map the chip's memory in the instruction-set simulator";
        return false;
    }
    // The main stack: from the heap's end to the top of RAM, painted.
    uint32_t heap_end = 0;
    g->main_top = kSramBase + kSramSize;
    // Without the linker symbol the last 1024 bytes are taken as the main stack.
    g->main_bottom = g->elf.find("__heap_end__", &heap_end) ? heap_end : g->main_top - 1024;
    for (uint32_t at = g->main_bottom; at < g->main_top; at += 4) {
        set_sram32(at, kStackPaint);
    }
    uint32_t clock = 0;
    if (g->elf.find("SystemCoreClock", &clock) && in_sram(clock, 4)) {
        // The board gets a pointer into the emulated memory, so it sees each new value the image
        // stores in this variable.
        mcu::bind_core_clock(
            reinterpret_cast<const volatile uint32_t*>(g->sram + (clock - kSramBase)));
    }
    mcu::set_chip_memory(kSramBase, g->sram, kSramSize);
    static bool fp_attached = false;
    if (!fp_attached) {
        mcu::bus_attach(0xE000EF30u, 0x20u, &g->fp, "FP context control");
        fp_attached = true;
    }
    // Needed on every run, including those that find the model already attached.
    g->fp.reset();
    // As the loader leaves the core: privileged thread mode on the main stack.
    set_reg(UC_ARM_REG_MSP, kSramBase + kSramSize);
    set_reg(UC_ARM_REG_PC, g->elf.entry() | 1u);
    return true;
}

}  // namespace

std::string default_elf() {
    return QUOR_CHIP_ELF;
}

rtos_host::RunResult run(const ChipOptions& options, ChipStats* stats) {
    static Chip* chip = nullptr;
    // The FP model stays attached to the bus for the process: keep it alive.
    if (chip == nullptr) {
        chip = new Chip();
    } else {
        chip->~Chip();
        new (chip) Chip();
    }
    g = chip;
    g->options = options;

    // Must come before the time limit is set: a resumed run starts at a later virtual time, and
    // `until_ns` counts from there.
    processor::begin_run(options.run.resume);
    processor::Hooks hooks;
    hooks.check_caller = hook_check_caller;
    hooks.stop = hook_stop;
    hooks.who = hook_who;
    hooks.deliver = hook_deliver;
    processor::set_hooks(hooks);
    processor::set_time_limit(options.run.until_ns ? mcu::now_ns() + options.run.until_ns : 0);
    processor::set_pace(options.run.pace);
    processor::set_livelock_ns(options.run.livelock_ns);

    // The first pass returns 0 and enters the loop, which has no exit of its own. `stop_run` comes
    // back here with 1 and continues at the clean-up below.
    if (setjmp(g->stop_jump) == 0) {
        std::string error;
        if (!setup(&error)) {
            stop_run(Stop::Error, error);
        }
        anchor();
        if (options.on_start) {
            options.on_start();
        }
        if (options.gdb_port >= 0) {
            g->gdb = std::make_unique<GdbServer>();
            if (!g->gdb->listen(options.gdb_port, &error)) {
                stop_run(Stop::Error, error);
            }
            g->gdb->wait_attach(g->uc, &g->elf);
        }
        for (;;) {
            // At an instruction boundary: every exception the masks allow.
            while (int n = ready_exception()) {
                // A higher-priority exception may preempt the one just entered before its first
                // instruction runs, so nested frames can build up here.
                enter_exception(n, reg(UC_ARM_REG_PC));
            }
            set_deadline();
            const uint32_t pc = reg(UC_ARM_REG_PC);
            // The emulator gets no limit of its own; `on_code` stops it at the deadline. The
            // debugger takes the remaining cycles as its budget instead.
            uc_err err = g->gdb ? g->gdb->run(g->uc, pc, g->deadline - g->cycles)
                                : uc_emu_start(g->uc, pc | 1u, 0xFFFFFFFFu, 0, 0);
            sync_time();
            if (g->fault.set) {
                g->fault.set = false;
                take_fault(g->fault.kind, g->fault.status, g->fault.address, reg(UC_ARM_REG_PC));
                continue;
            }
            if (err != UC_ERR_OK) {
                processor::HostScope host;
                stop_run(Stop::Error, std::string("instruction-set simulator: ") +
                                          uc_strerror(err) + " at " + place(reg(UC_ARM_REG_PC)) +
                                          ", in " + who());
            }
            // Ended by a wait for interrupt or event?
            const uint32_t now_pc = reg(UC_ARM_REG_PC);
            uint16_t insn = 0;
            // A sleep instruction stops the emulator with the PC just past it, so the halfword
            // before tells: 0xBF30 is WFI, 0xBF20 is WFE. Stops at the deadline are excluded.
            if (g->cycles < g->deadline && in_sram(now_pc - 2, 2)) {
                std::memcpy(&insn, g->sram + (now_pc - 2 - kSramBase), 2);
            }
            if (insn != 0xBF30u && insn != 0xBF20u) {
                continue;
            }
            load_masks();
            if ((reg(UC_ARM_REG_PRIMASK) & 1u) && insn == 0xBF30u) {
                // Interrupts off and waiting for one: the image's halt.
                processor::HostScope host;
                stop_run(Stop::Halted,
                         "the device halted: interrupts disabled, waiting at " + place(now_pc));
            }
            // Asleep until an exception could run: time jumps event to event.
            g->in_wfi = true;
            switch_owner();
            while (processor::pending_exception(true) == 0) {
                uint64_t at = 0;
                bool background = false;
                if (!processor::next_event(&at, &background)) {
                    processor::HostScope host;
                    stop_run(Stop::Deadlock,
                             "wait-for-interrupt with no event scheduled and no interrupt "
                             "pending, in " +
                                 who());
                }
                const uint64_t before = mcu::now_ns();
                // An overdue event is run at the present time, so the clock does not step back.
                processor::advance_to(at < before ? before : at);
                // Sleep is kept in cycles too, so that the load shares add up: 1 ms at 4 MHz is
                // 4000.
                g->slept += (mcu::now_ns() - before) * g->hz / 1'000'000'000u;
                // Time moved on without executed cycles. Without a new anchor, the next
                // instructions would cost no time until the count caught up.
                anchor();
                load_masks();
            }
            g->in_wfi = false;
            switch_owner();
        }
    }
    // Reached on every ending, so the next run starts without this run's limit, pace, memory and
    // clock pointer.
    processor::end_run();
    processor::set_time_limit(0);
    processor::set_pace(0);
    mcu::set_chip_memory(0, nullptr, 0);
    mcu::bind_core_clock(nullptr);
    if (stats != nullptr) {
        // Works after the memory has been detached from the board, because it reads the emulator's
        // buffer, which stays allocated.
        collect(stats);
    }
    if (!g->last_fault.empty()) {
        // The last fault goes on its own line under the report, even if the image handled it and
        // ran on.
        g->result.report += (g->result.report.empty() ? "" : "\n") + ("chip: " + g->last_fault);
    }
    if (g->gdb) {
        g->gdb->finish(g->result);
    }
    return g->result;
}

}  // namespace iss
