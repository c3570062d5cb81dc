// The chip's fault path for image code on the host. A null or wild pointer,
// an undefined instruction or a division by zero in a task or an interrupt
// arrives here as a host signal; the handler turns it into the fault the
// chip would take (its status bits and fault address) and leaves the signal
// into a new frame on the faulting fiber's own stack, which raises the fault
// exception there. The image's fault handler then reports and crashes in
// the task that faulted, as on the chip. The faulting code is never resumed.
//
// Host code (models, the port, a test's host side) is not image code: its
// faults go on to the handler installed before, the sanitizer's or the
// default one.
#include <signal.h>
#include <ucontext.h>

#include <cstdint>

#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/port_host/run_host.h"

namespace rtos_host::detail {
namespace {

namespace fs = mcu::fault_status;

// The MPU's no-access region over the first MiB: null pointers land there.
constexpr uint64_t kNullRegionEnd = 0x100000u;

struct PendingFault {
    mcu::Fault kind = mcu::Fault::HardFault;
    uint32_t status = 0;
    uint32_t address = 0;
};

// One at a time: the run ends in the fault's crash.
PendingFault pending;
volatile sig_atomic_t pending_taken = 0;

#if defined(QUOR_SANITIZE)
// The address sanitizer checks an access's shadow byte first; for a wild
// address that byte may lie in the unmapped gap, and the check faults
// there. The access it guarded is the one to report (to 8 bytes).
constexpr uint64_t kShadowOffset = 0x7fff8000u;
constexpr uint64_t kShadowEnd = 0x10007fff8000u;
uint64_t guarded_address(uint64_t at) {
    return at >= kShadowOffset && at < kShadowEnd ? (at - kShadowOffset) << 3 : at;
}
#else
uint64_t guarded_address(uint64_t at) {
    return at;
}
#endif

PendingFault decode(int sig, const siginfo_t* info, uint64_t pc) {
    switch (sig) {
        case SIGILL:
            return {mcu::Fault::UsageFault, fs::kUndefInstr, 0};
        case SIGFPE:
            return {mcu::Fault::UsageFault, fs::kDivByZero, 0};
        default:
            break;
    }
    const auto raw = reinterpret_cast<uint64_t>(info->si_addr);
    const bool fetch = raw == pc;
    const uint64_t at = fetch ? raw : guarded_address(raw);
    // A general-protection fault (non-canonical address) tells no address.
    if (sig == SIGSEGV && info->si_code == SI_KERNEL) {
        return {mcu::Fault::BusFault, fetch ? fs::kIBusErr : fs::kPreciseErr, 0};
    }
    if (at < kNullRegionEnd) {
        if (fetch) {
            return {mcu::Fault::MemManage, fs::kIaccViol, 0};
        }
        return {mcu::Fault::MemManage, fs::kDaccViol | fs::kMmarValid, static_cast<uint32_t>(at)};
    }
    if (fetch) {
        return {mcu::Fault::BusFault, fs::kIBusErr, 0};
    }
    if (at <= UINT32_MAX) {
        return {mcu::Fault::BusFault, fs::kPreciseErr | fs::kBfarValid, static_cast<uint32_t>(at)};
    }
    // A host address beyond the device's 32 bits: precise, but with no BFAR.
    return {mcu::Fault::BusFault, fs::kPreciseErr, 0};
}

[[noreturn]] void take_pending_fault() {
    mcu::raise_fault(pending.kind, pending.status, pending.address);
    mcu::processor::HostScope host;
    stop(Stop::Error, "a fault handler returned to the code that faulted, in " + rtos_host::who());
}

bool on_fault(int sig, siginfo_t* info, void* ucontext) {
    auto* uc = static_cast<ucontext_t*>(ucontext);
    greg_t* regs = uc->uc_mcontext.gregs;
    const auto sp = static_cast<uint64_t>(regs[REG_RSP]);
    const auto pc = static_cast<uint64_t>(regs[REG_RIP]);
    if (pending_taken || !holder_stack_contains(reinterpret_cast<const void*>(sp)) ||
        mcu::processor::in_host_scope() || mcu::processor::in_model_callback()) {
        return false;
    }
    pending_taken = 1;
    pending = decode(sig, info, pc);
    // A frame below the faulting one (past its red zone), entered as if
    // called from the faulting instruction, so that a debugger's backtrace
    // leads there.
    uint64_t frame = ((sp - 256u) & ~uint64_t{15}) - 8u;
    *reinterpret_cast<uint64_t*>(frame) = pc;
    regs[REG_RSP] = static_cast<greg_t>(frame);
    regs[REG_RIP] = reinterpret_cast<greg_t>(&take_pending_fault);
    return true;
}

}  // namespace

void install_fault_path() {
    pending_taken = 0;
    fiber::set_fault_hook(on_fault);
}

}  // namespace rtos_host::detail
