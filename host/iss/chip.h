// Chip mode: the ARM build of the image runs instruction by instruction
// (Unicorn, Cortex-M33) on the same board models as the host build. The
// simulator owns what Unicorn leaves to the board: exception entry and
// return (frames, EXC_RETURN, stacks, masks, priorities from the NVIC
// model), wait-for-interrupt idle, and virtual time under a cycle model.
//
// Cycle model: one cycle per instruction, kBusCycles more per access to a
// peripheral, the private peripheral bus or flash through the register
// bus, kEntryCycles per exception entry and kReturnCycles per return
// (kTailChainCycles when a pending exception follows directly). The core
// clock is the RCC model's HCLK (MSI 4 MHz at reset). Host only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtos/port_host/host.h"

namespace iss {

constexpr uint64_t kBusCycles = 2;
constexpr uint64_t kEntryCycles = 12;
constexpr uint64_t kReturnCycles = 10;
constexpr uint64_t kTailChainCycles = 6;

struct ChipOptions {
    std::string elf;
    rtos_host::RunOptions run;
    // Called once the run's virtual time has begun, before the first
    // instruction (to schedule the simulator's own events); nullptr: none.
    void (*on_start)() = nullptr;
    // Each report the image's update executor receives (as its observer
    // gets them in the host build); nullptr: none.
    void (*on_progress)(const char* status, uint8_t stage, uint8_t percent) = nullptr;
    // Test only: the named function is entered with a null-based pointer
    // (0x10) as its first argument, so ARM code faults as a wild pointer
    // would make it; empty: never.
    std::string bad_pointer_in;
    // Test only: the task of this name gets a stack of shrink_stack_bytes
    // (inside the buffer the image allocated), so that it runs past it.
    std::string shrink_stack_of;
    uint32_t shrink_stack_bytes = 0;
    // Functions whose calls are timed (cycles from entry to return,
    // interrupts that preempt them included), grouped by the first word the
    // first argument points to (a display's width for the renderer's
    // render_areas, say).
    std::vector<std::string> profile;
    // Serve the GDB remote protocol on 127.0.0.1:gdb_port (0: a free port,
    // -1: no debugger); the run says where and waits for the debugger to
    // attach before the first instruction.
    int gdb_port = -1;
};

struct StackUse {
    std::string name;  // the task's, or "main stack"
    uint32_t size_bytes = 0;
    uint32_t peak_bytes = 0;  // deepest use seen (painted words overwritten)
};

struct CpuShare {
    std::string who;  // "task 'X'", "handler SysTick", "idle (WFI)"
    uint64_t cycles = 0;
};

struct CallProfile {
    std::string function;
    uint32_t key = 0;  // the first word behind the first argument
    uint64_t calls = 0;
    uint64_t cycles = 0;  // over all calls
    uint64_t max_cycles = 0;
};

struct ChipStats {
    uint64_t instructions = 0;
    uint64_t cycles = 0;  // executed and slept
    std::vector<StackUse> stacks;
    std::vector<CpuShare> load;
    std::vector<CallProfile> calls;
    bool heap_known = false;
    uint32_t peak_heap = 0;
};

// Loads the ELF into the chip's SRAM and runs it from its entry point until
// the run ends, as rtos_host::run does for the host build (same stops, same
// reports). An ELF that cannot be used ends with Stop::Error and the reason.
rtos_host::RunResult run(const ChipOptions& options, ChipStats* stats);

// The ELF the ARM build made next to this build (the default of --chip).
std::string default_elf();

}  // namespace iss
