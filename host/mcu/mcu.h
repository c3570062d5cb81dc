// The virtual STM32U5 core as device models and the host see it.
//
// Host only. Image code never includes this: it reaches registers through
// targets/stm32u5/reg.h and the core through targets/hal/quor_hal_cpu.h,
// whose host halves live here (reg_host.cpp, cpu_host.cpp, dma_host.cpp).
//
// Time is virtual, in nanoseconds since power-on. Device-model callbacks
// (scheduled events, register handlers) run on the simulated core while it is
// held by whoever advances time; they must not call the kernel. They change
// model state, schedule further events and raise interrupt lines.
//
// Built in (attached at start-up, no call needed): the interrupt controller
// (NVIC), SCB, SysTick, DWT cycle counter, debug control (DHCSR/DEMCR), the
// backup SRAM and USART6 (the log port).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mcu {

// ---- Register bus -------------------------------------------------------------

// The bus clock gate a peripheral sits behind: its bit in an RCC enable
// register and, for peripherals that have one, the same bit in a reset
// register (offsets inside the RCC). While the clock is off or the reset is
// held, the bus refuses every access with a loud error naming the peripheral.
struct ClockGate {
    uint32_t enr = 0;   // 0: not gated (core blocks, always-on logic)
    uint32_t rstr = 0;  // 0: no reset bit
    uint32_t bit = 0;
    const char* name = nullptr;  // nullptr: the window's name
};

// A peripheral model claims an address window. Offsets are relative to the
// window's base; size is 1, 2 or 4 bytes.
class Peripheral {
  public:
    virtual ~Peripheral() = default;
    virtual uint32_t read(uint32_t offset, unsigned size) = 0;
    virtual void write(uint32_t offset, uint32_t value, unsigned size) = 0;
    // System reset: back to the reset values.
    virtual void reset() {}
    // A register whose reads are a wait on time passing (a free-running
    // counter): each read moves virtual time a little instead of counting as
    // a poll that could be a livelock.
    virtual bool read_waits(uint32_t offset) const { return false; }
    // The gate an access at offset needs; by default the one declared for the
    // whole window. A model spanning several gated blocks (the GPIO ports)
    // answers per offset.
    virtual ClockGate clock_gate(uint32_t offset) const { return gate_; }
    void declare_clock_gate(const ClockGate& gate) { gate_ = gate; }

  private:
    ClockGate gate_;
};

// Whether the gate lets an access through now (the RCC model's registers).
enum class GateState { Open, ClockOff, InReset };
GateState gate_state(const ClockGate& gate);

// Windows may not overlap, except that a window lying wholly inside another
// one takes precedence over it (the MPU inside the SCB block, for example).
// The model must outlive its attachment; attachments survive runs and resets.
void bus_attach(uint32_t base, uint32_t size, Peripheral* model, const char* name);
void bus_detach(Peripheral* model);
uint32_t bus_read(uint32_t address, unsigned size);
void bus_write(uint32_t address, uint32_t value, unsigned size);
// A register the model does not implement: a loud error naming the address.
// During a run it ends the run (outcome Error) with a report; outside a run
// it prints the report and aborts the process.
[[noreturn]] void bus_unimplemented(const char* model, uint32_t address, bool write);
// A bus master's access from a device model (a DMA engine moving data): goes
// straight to the model, with no interrupt taken and no poll counted. An
// address no model claims returns false.
bool bus_master_read(uint32_t address, unsigned size, uint32_t* value);
bool bus_master_write(uint32_t address, uint32_t value, unsigned size);
// The image broke one of the chip's rules (a clock switched without the flash
// latency it needs, a protected register written): a loud error as above.
[[noreturn]] void model_error(const std::string& what);
// A bus master's access from a device model (a DMA engine moving data): goes
// straight to the model, with no interrupt taken and no poll counted. An
// address no model claims, or a peripheral with its clock off or in reset,
// returns false.
bool bus_master_read(uint32_t address, unsigned size, uint32_t* value);
bool bus_master_write(uint32_t address, uint32_t value, unsigned size);

// Every access the bus serves, in order, for tests of register sequences.
struct BusAccess {
    uint32_t address;
    uint32_t value;  // written, or read back
    bool write;
};
void bus_trace_start();  // clears an earlier trace
std::vector<BusAccess> bus_trace_stop();

// ---- DMA addresses ------------------------------------------------------------------

// The 32-bit address a DMA engine is given for a host buffer
// (quor_hal_dma_address): each buffer gets a window of its own, reused
// round-robin, so an address stays valid for the few most recent buffers.
uint32_t dma_address(const void* buffer);
// The host bytes behind a DMA address, valid for len bytes; nullptr when the
// address was never given out or the span leaves its window. This is the
// board's one memory interface for the models that move memory (GPDMA,
// SDMMC's internal DMA, OCTOSPI): in chip mode the chip's own SRAM answers.
uint8_t* dma_pointer(uint32_t address, size_t len);
// Chip mode: the simulated chip's SRAM, where its DMA addresses point (the
// image hands its engines plain addresses). bytes nullptr: none (host build).
void set_chip_memory(uint32_t base, uint8_t* bytes, size_t size);

// ---- Virtual time -----------------------------------------------------------------

using EventId = uint64_t;
uint64_t now_ns();
// Runs fn when virtual time reaches at_ns (events at the same time run in the
// order they were scheduled). A time in the past runs at the next advance.
EventId schedule_at(uint64_t at_ns, std::function<void()> fn);
EventId schedule_in(uint64_t delay_ns, std::function<void()> fn);
// A background event (a free-running clock's period, say) does not keep the
// device alive: when every task waits forever and only background events are
// left, the run ends as a deadlock.
EventId schedule_background_at(uint64_t at_ns, std::function<void()> fn);
void cancel(EventId id);  // unknown or already run: no effect

// An event a model owns and re-arms in place (a timer's update, a shift
// register's next byte): arming, re-arming and cancelling allocate nothing
// and look nothing up. Arming an armed event moves it, as a cancel and a
// fresh schedule would (it runs after events already scheduled for the same
// time). The callback is set once; it runs with the event already disarmed,
// so it may re-arm it.
class ModelEvent {
  public:
    ModelEvent() = default;
    explicit ModelEvent(std::function<void()> fn, bool background = false)
        : fn_(std::move(fn)), background_(background) {}
    ~ModelEvent();
    ModelEvent(const ModelEvent&) = delete;
    ModelEvent& operator=(const ModelEvent&) = delete;

    void set(std::function<void()> fn, bool background = false);
    void arm_at(uint64_t at_ns);
    void arm_in(uint64_t delay_ns);
    void cancel();
    bool armed() const { return pos_ != kNotArmed; }
    uint64_t at() const { return at_; }

  private:
    friend struct EventEngine;
    static constexpr uint32_t kNotArmed = UINT32_MAX;
    std::function<void()> fn_;
    uint64_t at_ = 0;
    uint64_t seq_ = 0;
    uint32_t pos_ = kNotArmed;
    uint32_t pool_index_ = kNotArmed;  // behind an EventId: the pool's slot
    bool background_ = false;
};

// ---- Interrupts (NVIC lines, IRQn as on the STM32U5; negative = system) -----

// Lines 0..159 and the system exceptions -1 (SysTick), -2 (PendSV), -14 (NMI).
// A raised line stays pending until taken or cleared; it is taken at the next
// kernel call, device access or cycle-counter read once enabled in the NVIC
// and not masked by PRIMASK, BASEPRI or a running handler of equal or higher
// urgency.
void irq_raise(int irqn);  // set pending
void irq_clear(int irqn);
bool irq_is_pending(int irqn);
bool irq_is_enabled(int irqn);
bool irq_is_active(int irqn);
uint8_t irq_priority(int irqn);  // 8-bit form, as in NVIC_IPR / SHPR

// The image's vector table. The image's host start-up registers the host
// address of its table for the VTOR value it writes (0x20000000), before it
// writes VTOR. Entry n is exception number n (16 + IRQn for device lines).
// Entries for SVC and PendSV are never used on the host: the kernel's host
// port owns those exceptions.
using Vector = void (*)();
void register_vector_table(uint32_t vtor, const Vector* table, size_t entries);
// The image's SysTick handler does the kernel's tick and nothing else, so
// idle may count quiet ticks in one step instead of taking each one. Without
// this, a SysTick entry in the vector table is taken on every tick.
void declare_kernel_tick_vector(Vector handler);
// A host handler for one exception (by IRQn), taking precedence over the
// vector table; for tests that run without an image. nullptr removes it.
// With neither, SysTick goes straight to the kernel's tick handler and any
// other exception is a loud error.
void irq_set_handler(int irqn, std::function<void()> handler);

// ---- Processor faults ----------------------------------------------------------------

// Status bits as the fault status registers hold them: CFSR for the
// configurable faults, HFSR for the hard fault.
namespace fault_status {
constexpr uint32_t kIaccViol = 1u << 0;
constexpr uint32_t kDaccViol = 1u << 1;
constexpr uint32_t kMUnstkErr = 1u << 3;
constexpr uint32_t kMStkErr = 1u << 4;
constexpr uint32_t kMLspErr = 1u << 5;
constexpr uint32_t kMmarValid = 1u << 7;
constexpr uint32_t kIBusErr = 1u << 8;
constexpr uint32_t kPreciseErr = 1u << 9;
constexpr uint32_t kImpreciseErr = 1u << 10;
constexpr uint32_t kUnstkErr = 1u << 11;
constexpr uint32_t kStkErr = 1u << 12;
constexpr uint32_t kLspErr = 1u << 13;
constexpr uint32_t kBfarValid = 1u << 15;
constexpr uint32_t kUndefInstr = 1u << 16;
constexpr uint32_t kInvState = 1u << 17;
constexpr uint32_t kInvPc = 1u << 18;
constexpr uint32_t kNoCp = 1u << 19;
constexpr uint32_t kStkOf = 1u << 20;
constexpr uint32_t kUnaligned = 1u << 24;
constexpr uint32_t kDivByZero = 1u << 25;
constexpr uint32_t kHardVectTbl = 1u << 1;
constexpr uint32_t kHardForced = 1u << 30;
}  // namespace fault_status

enum class Fault { MemManage, BusFault, UsageFault, HardFault };

// The instruction running now faults: the status bits are recorded (with
// the address in MMFAR or BFAR when the status says it is valid) and the
// exception is taken at once. A configurable fault that is disabled in
// SHCSR or cannot pre-empt what runs escalates to HardFault (HFSR FORCED);
// a hard fault that cannot run either is a lockup, which ends the run.
// Returns only if the handler returns.
void raise_fault(Fault kind, uint32_t status, uint32_t address);

// ---- System ------------------------------------------------------------------------

uint32_t core_clock_hz();  // SystemCoreClock as configured; 160 MHz by default
// Set by the clock model, or follow the image's SystemCoreClock variable
// (bind_core_clock(&SystemCoreClock); nullptr unbinds). The cycle counter and
// SysTick pick up a change from the moment it is seen.
void set_core_clock_hz(uint32_t hz);
void bind_core_clock(const volatile uint32_t* system_core_clock);

// A system reset (AIRCR SYSRESETREQ or the crash policy): the run ends with
// the reset outcome; models keep what survives a reset (backup SRAM, card).
// Every attached model's reset() is called.
[[noreturn]] void system_reset();
// Why the image is about to reset (a crash and its place, say): the next
// reset's report names it.
void set_reset_cause(const std::string& cause);

// ---- Built-in memories and the log port --------------------------------------------

constexpr uint32_t kBkpSramBase = 0x40036400u;
constexpr uint32_t kBkpSramSize = 0x800u;
// The backup SRAM's bytes; kept across system resets and runs in one process.
uint8_t* bkpsram();
// Battery loss: the backup SRAM all zero, and the rest of the backup domain
// (LSE and the RTC clock selection, the SRAM's retention) at its reset.
void bkpsram_clear();
// Models of the rest of the backup domain (the RTC, say) forget it there too.
void on_backup_domain_loss(std::function<void()> fn);
// A power-down with the battery keeping the backup domain: the backup SRAM
// keeps its content only if its retention is on (PWR BDCR1.BREN); without,
// it is lost (all zero). The RTC and its registers live on either way.
void bkpsram_power_down();

// USART6, the log port. Every byte the image writes to TDR goes to the sink;
// the default sink writes to stdout. A capture keeps the bytes as well.
void usart6_set_sink(std::function<void(uint8_t)> sink);  // nullptr: console
void usart6_capture_start();                              // clears earlier capture
// The console's last byte ended no line (a cut or a stop mid-line).
bool usart6_console_line_open();
std::string usart6_captured();

}  // namespace mcu
