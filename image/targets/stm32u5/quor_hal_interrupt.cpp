/*
 * Routes device interrupts to handlers registered at run time and turns processor faults into a
 * readable log followed by a crash. Registration stores a handler and its context in the slot of
 * an interrupt id and programs the matching NVIC line; the vectors at the end pass their fixed id
 * to dispatch, which calls what the slot holds. The id enum, the IRQ number table and the vector
 * list must therefore agree. Fault vectors bypass the slots: they decode the fault status
 * register, print it and stop. The TAMP and NMI vectors deal with failed clocks and uncorrectable
 * flash errors.
 */
#include "targets/hal/quor_hal_interrupt.h"

#include "core/check.h"
#include "core/kernel.h"
#include "core/log.h"
#include "targets/hal/quor_hal_os.h"
#include "targets/hal/quor_hal_power.h"
#include "targets/stm32u5/device_irqs.h"
#include "targets/stm32u5/reg.h"

#define TAG "QuorHalInterrupt"

namespace {

constexpr uint32_t kNvicIser = 0xE000E100u;
constexpr uint32_t kNvicIcer = 0xE000E180u;
constexpr uint32_t kNvicIcpr = 0xE000E280u;
constexpr uint32_t kNvicIpr = 0xE000E400u;
constexpr uint32_t kScbShpr3 = 0xE000ED20u;
constexpr uint32_t kScbShcsr = 0xE000ED24u;
// Enables the separate MemManage, BusFault and UsageFault exceptions. While they are off, such
// faults escalate to HardFault, whose handler prints no cause.
constexpr uint32_t kShcsrFaultsEnable = (1u << 16) | (1u << 17) | (1u << 18);

constexpr int16_t kTampIrqn = 4;
constexpr int16_t kFpuIrqn = 95;

constexpr uint32_t kScbCfsr = 0xE000ED28u;
constexpr uint32_t kScbMmfar = 0xE000ED34u;
constexpr uint32_t kScbBfar = 0xE000ED38u;
// Floating-point exception interrupt enables of the system configuration
// block: invalid operation, divide by zero, underflow, overflow, input
// denormal, inexact.
constexpr uint32_t kSyscfgFpuimr = 0x46000400u + 0x08u;
constexpr uint32_t kSyscfgFpuimrAll = 0x3Fu;

constexpr uint32_t kRccCr = 0x46020C00u;
constexpr uint32_t kRccCifr = kRccCr + 0x054u;
// Write-one-to-clear counterpart of the flag register above, with the same bit positions.
constexpr uint32_t kRccCicr = kRccCr + 0x058u;
constexpr uint32_t kRccCifrCssf = 1u << 10;
constexpr uint32_t kRccBdcr = kRccCr + 0x0F0u;
constexpr uint32_t kBdcrLseRdy = 1u << 1;
constexpr uint32_t kBdcrLseCssOn = 1u << 5;
constexpr uint32_t kBdcrLseCssD = 1u << 6;

constexpr uint32_t kFlashEccr = 0x40022000u + 0x030u;
// The address field is an offset within one bank; the bank bit says which bank it belongs to.
constexpr uint32_t kFlashEccrAddr = 0xFFFFFu;
constexpr uint32_t kFlashEccrBank2 = 1u << 21;
constexpr uint32_t kFlashEccrEccd = 1u << 31;
constexpr uint32_t kFlashBase = 0x08000000u;
constexpr uint32_t kFlashBankBytes = 0x200000u;

// One slot per interrupt id. A null isr marks a free slot, and static storage starts them all that
// way.
struct QuorHalInterrupt {
    QuorHalInterruptISRPair isr[QuorHalInterruptIdMax];
    uint32_t counter_time_in_isr_total;
};

QuorHalInterrupt quor_hal_interrupt;

// The priority registers hold one byte per interrupt, and the chip implements only the upper four
// bits, hence the shift: priority 5 is written as 0x50. A lower number is more urgent.
void nvic_set_priority(int16_t irqn, uint32_t priority) {
    quor_reg_write8(kNvicIpr + (uint32_t)irqn, (uint8_t)(priority << 4));
}
void nvic_enable(int16_t irqn) {
    // One bit per interrupt, 32 to a word: IRQ 78 is bit 14 of word 2. Writing a zero bit has no
    // effect in these registers, so no read-modify-write is needed and other lines stay as they
    // are.
    quor_reg_write32(kNvicIser + 4u * ((uint32_t)irqn / 32u), 1u << ((uint32_t)irqn % 32u));
}
void nvic_disable(int16_t irqn) {
    quor_reg_write32(kNvicIcer + 4u * ((uint32_t)irqn / 32u), 1u << ((uint32_t)irqn % 32u));
}
void nvic_clear_pending(int16_t irqn) {
    quor_reg_write32(kNvicIcpr + 4u * ((uint32_t)irqn / 32u), 1u << ((uint32_t)irqn % 32u));
}

// Runs in interrupt context and reads the slot without a lock. That relies on
// quor_hal_interrupt_set_isr_ex filling a slot before enabling its line and emptying it after
// disabling the line.
void dispatch(QuorHalInterruptId id) {
    const QuorHalInterruptISRPair& pair = quor_hal_interrupt.isr[id];
    // An interrupt nobody asked for is a programming error.
    quor_check(pair.isr);
    pair.isr(pair.context);
}

struct FaultText {
    uint32_t bit;
    const char* text;
};

constexpr const char* kLazyStacking = " - lazy stacking for exception entry\r\n";
constexpr const char* kStacking = " - stacking for exception entry\r\n";
constexpr const char* kUnstacking = " - unstacking for exception return\r\n";

// The masks are positions in the whole 32-bit CFSR, which the three fault kinds share: memory
// management in bits 0 to 7, bus in 8 to 15, usage from 16 up.
constexpr FaultText kMemFaultTexts[] = {
    {1u << 5, kLazyStacking},
    {1u << 4, kStacking},
    {1u << 3, kUnstacking},
    {1u << 1, " - data access violation\r\n"},
    {1u << 0, " - instruction access violation\r\n"},
};
// The fault address register means something only while this bit is set; the same goes for
// kBfarValid and the bus fault address.
constexpr uint32_t kMmarValid = 1u << 7;

constexpr FaultText kBusFaultTexts[] = {
    {1u << 13, kLazyStacking},
    {1u << 12, kStacking},
    {1u << 11, kUnstacking},
    {1u << 10, " - imprecise data access\r\n"},
    {1u << 9, " - precise data access\r\n"},
    {1u << 8, " - instruction\r\n"},
};
constexpr uint32_t kBfarValid = 1u << 15;

constexpr FaultText kUsageFaultTexts[] = {
    {1u << 25, " - division by zero\r\n"},
    {1u << 24, " - unaligned access\r\n"},
    {1u << 20, " - stack overflow\r\n"},
    {1u << 19, " - no coprocessor\r\n"},
    {1u << 18, " - invalid PC\r\n"},
    {1u << 17, " - invalid state\r\n"},
    {1u << 16, " - undefined instruction\r\n"},
};

// Several causes can be set at once, and each is printed, in table order. The length comes from
// the array type, so a table can grow without a change here.
template <size_t N>
void print_fault_bits(uint32_t cfsr, const FaultText (&texts)[N]) {
    for (const FaultText& t : texts) {
        if (cfsr & t.bit) {
            quor_log_puts(t.text);
        }
    }
}

void print_fault_address(uint32_t address) {
    quor_log_puts(" -- at 0x");
    quor_log_puthex32(address);
    quor_log_puts("\r\n");
}

// A memory-management or bus fault: its set status bits, then the fault
// address when valid, named a null pointer below null_below.
template <size_t N>
void report_fault(const char* title, const FaultText (&texts)[N], uint32_t address_valid,
                  uint32_t address_reg, uint32_t null_below, const char* otherwise) {
    // Read once, so that the printed causes and the address-valid test come from the same value.
    const uint32_t cfsr = quor_reg_read32(kScbCfsr);
    quor_log_puts(title);
    print_fault_bits(cfsr, texts);
    if (cfsr & address_valid) {
        const uint32_t address = quor_reg_read32(address_reg);
        print_fault_address(address);
        // The limit is exclusive. With 0x100000, an access to a member at offset 0x10 of a null
        // pointer still counts as null; with 1, only address 0 does.
        if (address < null_below) {
            quor_log_puts(" -- NULL pointer dereference");
        } else if (otherwise) {
            quor_log_puts(otherwise);
        }
    }
    // Ends the red text that the title switched on.
    quor_log_puts("\x1b[0m\r\n");
}

// Names of the exceptions below 16; null where the core has none.
constexpr const char* kSystemExceptionNames[16] = {
    nullptr, nullptr, "NMI",   "HardFault", "MemMgmt",  "BusFault", "UsageFault", "SecureFault",
    nullptr, nullptr, nullptr, "SVC",       "DebugMon", nullptr,    "PendSV",     "SysTick",
};

// The device list is expanded with one entry per vector. Reserved vectors become null instead of
// being dropped, which keeps the index equal to the IRQ number.
#define QUOR_IRQ_NAME(name) #name,
#define QUOR_RESERVED_NAME() nullptr,
constexpr const char* kDeviceIrqNames[] = {QUOR_DEVICE_IRQS(QUOR_IRQ_NAME, QUOR_RESERVED_NAME)};
#undef QUOR_IRQ_NAME
#undef QUOR_RESERVED_NAME

}  // namespace

extern "C" {

// Indexed by QuorHalInterruptId, so the order of the entries must follow the enum: one inserted or
// missing number would shift every later id to the wrong NVIC line.
const int16_t quor_hal_interrupt_irqn[QuorHalInterruptIdMax] = {
    78,                                  // SDMMC1
    29,  30,  31,  32,  33, 34, 35, 36,  // GPDMA1 channels 0-7
    80,  81,  82,  83,  84, 85, 86, 87,  // GPDMA1 channels 8-15
    114, 115, 116, 117,                  // LPDMA1 channels 0-3
    118,                                 // DMA2D
    0,   0,                              // GPU2D, GPU2D error: not on this chip
    61,  62,  63,  126, 64, 65,          // USART1-3, USART6, UART4, UART5
    9,                                   // RCC
    66,                                  // LPUART1
    67,  68,  98,  110,                  // LPTIM1-4
    106,                                 // UCPD1
    73,                                  // OTG_HS
};

void quor_hal_interrupt_init(void) {
    nvic_set_priority(kTampIrqn, 0);
    nvic_enable(kTampIrqn);
    // PendSV is byte 2 of SHPR3.
    quor_reg_modify(kScbShpr3, 0xFFu << 16, 0xF0u << 16);
    nvic_set_priority(kFpuIrqn, 15);
    nvic_enable(kFpuIrqn);
    // With these sources masked, floating-point exceptions such as an inexact result do not raise
    // the FPU interrupt, whose handler crashes.
    quor_reg_clear(kSyscfgFpuimr, kSyscfgFpuimrAll);
    quor_reg_set(kScbShcsr, kShcsrFaultsEnable);
    QUOR_LOG_I(TAG, "Init OK");
}

// Registers isr for an id, or removes the current handler when isr is null. A taken slot is not
// overwritten: the check fails, so a handler has to be removed before another one is set.
void quor_hal_interrupt_set_isr_ex(QuorHalInterruptId index, QuorHalInterruptPriority priority,
                                   QuorHalInterruptISR isr, void* context) {
    // The unsigned cast makes a negative index fail the same check.
    quor_check((unsigned)index < QuorHalInterruptIdMax);
    // KamiSama is accepted by name, apart from the ordinary range.
    quor_check((priority >= QuorHalInterruptPriorityLowest &&
                priority <= QuorHalInterruptPriorityHighest) ||
               priority == QuorHalInterruptPriorityKamiSama);
    const int16_t irqn = quor_hal_interrupt_irqn[index];
    QuorHalInterruptISRPair& slot = quor_hal_interrupt.isr[index];
    if (isr) {
        quor_check(slot.isr == nullptr);
        slot.isr = isr;
        slot.context = context;
        // The vector may fire the moment it is enabled: the slot first.
        __atomic_thread_fence(__ATOMIC_SEQ_CST);
        // Drops a request left pending from before, which would otherwise enter the new handler as
        // soon as the line is enabled.
        nvic_clear_pending(irqn);
        // A larger priority value means more urgent here, but the NVIC counts the other way: value
        // 0 becomes level 10, and each step up takes one off.
        nvic_set_priority(irqn, (uint32_t)(10 - (int)priority));
        nvic_enable(irqn);
    } else {
        // The reverse of registration: the line is silenced first, because a vector that found the
        // slot already empty would fail the check in dispatch.
        nvic_disable(irqn);
        nvic_clear_pending(irqn);
        __atomic_thread_fence(__ATOMIC_SEQ_CST);
        slot.isr = nullptr;
        slot.context = context;
    }
}

// The priority depends on when the call is made: handlers set before the kernel runs get KamiSama,
// later ones Normal. It plays no part in a removal.
void quor_hal_interrupt_set_isr(QuorHalInterruptId index, QuorHalInterruptISR isr, void* context) {
    quor_hal_interrupt_set_isr_ex(index,
                                  quor_kernel_is_running() ? QuorHalInterruptPriorityNormal
                                                           : QuorHalInterruptPriorityKamiSama,
                                  isr, context);
}

// Takes an exception number, which counts the 16 system exceptions first: IRQ 78 is exception 94.
// The result is null for reserved entries and for numbers past the end of the device list, so
// callers must be ready for that.
const char* quor_hal_interrupt_get_name(uint8_t exception_number) {
    if (exception_number < 16) {
        return kSystemExceptionNames[exception_number];
    }
    const unsigned device = exception_number - 16u;
    return device < sizeof kDeviceIrqNames / sizeof kDeviceIrqNames[0] ? kDeviceIrqNames[device]
                                                                       : nullptr;
}

// Valid addresses in the first MiB are reported as null dereferences, and higher ones as an MPU
// fault.
void MemManage_Handler(void) {
    report_fault("\r\n\x1b[0;31mMem fault:\r\n", kMemFaultTexts, kMmarValid, kScbMmfar, 0x100000u,
                 " -- MPU fault, possibly stack overflow");
    quor_crash("MemManage");
}

// Only address 0 itself is called a null pointer here; other addresses are printed without a guess
// at the cause.
void BusFault_Handler(void) {
    report_fault("\r\n\x1b[0;31mBus fault:\r\n", kBusFaultTexts, kBfarValid, kScbBfar, 1u, nullptr);
    quor_crash("BusFault");
}

// Usage faults have no address register, so this prints the causes directly instead of going
// through report_fault.
void UsageFault_Handler(void) {
    const uint32_t cfsr = quor_reg_read32(kScbCfsr);
    quor_log_puts("\r\n\x1b[0;31mUsage fault\r\n");
    print_fault_bits(cfsr, kUsageFaultTexts);
    quor_log_puts("\x1b[0m");
    quor_crash("UsageFault");
}

void HardFault_Handler(void) {
    quor_crash("HardFault");
}

void FPU_IRQHandler(void) {
    quor_crash("FpuFault");
}

// Returns at once, so a debug monitor exception does not stop the system.
void DebugMon_Handler(void) {}

void TAMP_IRQHandler(void) {
    // Without the LSE failure flag there is nothing to do for this interrupt.
    if (!(quor_reg_read32(kRccBdcr) & kBdcrLseCssD)) {
        return;
    }
    // Detection is switched off before the oscillator is examined. If LSE still reports ready, the
    // alarm is taken as false and detection is switched on again; otherwise the system resets.
    quor_reg_clear(kRccBdcr, kBdcrLseCssOn);
    if (quor_reg_read32(kRccBdcr) & kBdcrLseRdy) {
        QUOR_LOG_E(TAG, "LSE CSS fired: but LSE is alive");
        quor_reg_set(kRccBdcr, kBdcrLseCssOn);
        return;
    }
    QUOR_LOG_E(TAG, "LSE CSS fired: resetting system");
    quor_hal_power_reset();
}

// Two sources share this exception, and both flags are tested, the clock failure first. With
// neither set, the handler returns.
void NMI_Handler(void) {
    if (quor_reg_read32(kRccCifr) & kRccCifrCssf) {
        // The flag is cleared by writing its own bit; left set, it would keep requesting the NMI.
        quor_reg_write32(kRccCicr, kRccCifrCssf);
        QUOR_LOG_E(TAG, "HSE CSS fired: resetting system");
        quor_hal_power_reset();
    }
    // Returning would hand the corrupted data to whoever read it.
    const uint32_t eccr = quor_reg_read32(kFlashEccr);
    if (eccr & kFlashEccrEccd) {
        // Rebuilds the CPU address from bank and offset: offset 0x1000 with the bank bit set gives
        // 0x08000000 + 0x200000 + 0x1000 = 0x08201000.
        const uint32_t address = kFlashBase + ((eccr & kFlashEccrBank2) ? kFlashBankBytes : 0u) +
                                 (eccr & kFlashEccrAddr);
        quor_log_puts("\r\n\x1b[0;31mFlash double ECC error:\r\n");
        print_fault_address(address);
        quor_log_puts("\x1b[0m\r\n");
        quor_crash("NMI: flash double ECC error");
    }
}

void QuorSysTick_Handler(void) {
    quor_hal_os_tick();
}

// The vectors of the ids above; they replace the weak defaults of the table.
#define QUOR_ISR(vector, id) \
    void vector(void) {      \
        dispatch(id);        \
    }
// The function names must match the symbols in the vector table exactly, because a misspelt one
// would still compile and leave the weak default in place. A new interrupt id needs a line here as
// well as its number in quor_hal_interrupt_irqn.
QUOR_ISR(SDMMC1_IRQHandler, QuorHalInterruptIdSdMmc1)
QUOR_ISR(GPDMA1_Channel0_IRQHandler, QuorHalInterruptIdGPDMA1Channel0)
QUOR_ISR(GPDMA1_Channel1_IRQHandler, QuorHalInterruptIdGPDMA1Channel1)
QUOR_ISR(GPDMA1_Channel2_IRQHandler, QuorHalInterruptIdGPDMA1Channel2)
QUOR_ISR(GPDMA1_Channel3_IRQHandler, QuorHalInterruptIdGPDMA1Channel3)
QUOR_ISR(GPDMA1_Channel4_IRQHandler, QuorHalInterruptIdGPDMA1Channel4)
QUOR_ISR(GPDMA1_Channel5_IRQHandler, QuorHalInterruptIdGPDMA1Channel5)
QUOR_ISR(GPDMA1_Channel6_IRQHandler, QuorHalInterruptIdGPDMA1Channel6)
QUOR_ISR(GPDMA1_Channel7_IRQHandler, QuorHalInterruptIdGPDMA1Channel7)
QUOR_ISR(GPDMA1_Channel8_IRQHandler, QuorHalInterruptIdGPDMA1Channel8)
QUOR_ISR(GPDMA1_Channel9_IRQHandler, QuorHalInterruptIdGPDMA1Channel9)
QUOR_ISR(GPDMA1_Channel10_IRQHandler, QuorHalInterruptIdGPDMA1Channel10)
QUOR_ISR(GPDMA1_Channel11_IRQHandler, QuorHalInterruptIdGPDMA1Channel11)
QUOR_ISR(GPDMA1_Channel12_IRQHandler, QuorHalInterruptIdGPDMA1Channel12)
QUOR_ISR(GPDMA1_Channel13_IRQHandler, QuorHalInterruptIdGPDMA1Channel13)
QUOR_ISR(GPDMA1_Channel14_IRQHandler, QuorHalInterruptIdGPDMA1Channel14)
QUOR_ISR(GPDMA1_Channel15_IRQHandler, QuorHalInterruptIdGPDMA1Channel15)
QUOR_ISR(LPDMA1_Channel0_IRQHandler, QuorHalInterruptIdLPDMA1Channel0)
QUOR_ISR(LPDMA1_Channel1_IRQHandler, QuorHalInterruptIdLPDMA1Channel1)
QUOR_ISR(LPDMA1_Channel2_IRQHandler, QuorHalInterruptIdLPDMA1Channel2)
QUOR_ISR(LPDMA1_Channel3_IRQHandler, QuorHalInterruptIdLPDMA1Channel3)
QUOR_ISR(DMA2D_IRQHandler, QuorHalInterruptIdDMA2D)
QUOR_ISR(USART1_IRQHandler, QuorHalInterruptIdUsart1)
QUOR_ISR(USART2_IRQHandler, QuorHalInterruptIdUsart2)
QUOR_ISR(USART3_IRQHandler, QuorHalInterruptIdUsart3)
QUOR_ISR(USART6_IRQHandler, QuorHalInterruptIdUsart6)
QUOR_ISR(UART4_IRQHandler, QuorHalInterruptIdUart4)
QUOR_ISR(UART5_IRQHandler, QuorHalInterruptIdUart5)
QUOR_ISR(RCC_IRQHandler, QuorHalInterruptIdRcc)
QUOR_ISR(LPUART1_IRQHandler, QuorHalInterruptIdLPUART1)
QUOR_ISR(LPTIM1_IRQHandler, QuorHalInterruptIdLPTIM1)
QUOR_ISR(LPTIM2_IRQHandler, QuorHalInterruptIdLPTIM2)
QUOR_ISR(LPTIM3_IRQHandler, QuorHalInterruptIdLPTIM3)
QUOR_ISR(LPTIM4_IRQHandler, QuorHalInterruptIdLPTIM4)
QUOR_ISR(UCPD1_IRQHandler, QuorHalInterruptIdUCPD1)
QUOR_ISR(OTG_HS_IRQHandler, QuorHalInterruptIdUSBHS)
#undef QUOR_ISR
}
