/*
 * Drives the STM32U5 serial ports through direct register access, from pin and clock setup to
 * polled transmit and interrupt-driven receive. Initialising a port allocates a state record and
 * stores it in the shared serial table; most other calls find that record through port(), which
 * crashes if the slot is empty, so init must come first. Fixed wiring such as base address, pins
 * and interrupt comes from serial_resources, indexed by the same id. Received bytes are either
 * polled by the caller or announced by the interrupt handler to a registered callback, which then
 * fetches them itself.
 */
#include "targets/hal/quor_hal_serial.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/critical.h"
#include "core/event_flag.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/message_queue.h"
#include "core/thread.h"
#include "lib/toolbox/timers.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_clock.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/hal/quor_hal_rcc.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/reg.h"

namespace {

// USART registers.
constexpr uint32_t kCr1 = 0x00u;
constexpr uint32_t kCr2 = 0x04u;
constexpr uint32_t kCr3 = 0x08u;
constexpr uint32_t kBrr = 0x0Cu;
constexpr uint32_t kRqr = 0x18u;
constexpr uint32_t kIsr = 0x1Cu;
constexpr uint32_t kIcr = 0x20u;
constexpr uint32_t kRdr = 0x24u;
constexpr uint32_t kTdr = 0x28u;
constexpr uint32_t kPresc = 0x2Cu;

constexpr uint32_t kCr1Ue = 1u << 0;
constexpr uint32_t kCr1Re = 1u << 2;
constexpr uint32_t kCr1Te = 1u << 3;
constexpr uint32_t kCr1Rxneie = 1u << 5;
constexpr uint32_t kCr1Peie = 1u << 8;
constexpr uint32_t kCr1Ps = 1u << 9;
constexpr uint32_t kCr1Pce = 1u << 10;
constexpr uint32_t kCr1M0 = 1u << 12;
constexpr uint32_t kCr1Over8 = 1u << 15;
constexpr uint32_t kCr1M1 = 1u << 28;
constexpr uint32_t kCr1Fifoen = 1u << 29;
constexpr uint32_t kCr2StopShift = 12;
constexpr uint32_t kCr2StopMask = 3u << kCr2StopShift;
constexpr uint32_t kCr2Abren = 1u << 20;
constexpr uint32_t kCr2AbrmodShift = 21;
constexpr uint32_t kCr2AbrmodMask = 3u << kCr2AbrmodShift;
constexpr uint32_t kCr3Eie = 1u << 0;
constexpr uint32_t kCr3Rtse = 1u << 8;
constexpr uint32_t kCr3Ctse = 1u << 9;
constexpr uint32_t kCr3RxftcfgMask = 7u << 25;
constexpr uint32_t kCr3TxftcfgMask = 7u << 29;
constexpr uint32_t kRqrAbrrq = 1u << 0;
constexpr uint32_t kRqrRxfrq = 1u << 3;
constexpr uint32_t kRqrTxfrq = 1u << 4;
constexpr uint32_t kIsrPe = 1u << 0;
constexpr uint32_t kIsrFe = 1u << 1;
constexpr uint32_t kIsrNe = 1u << 2;
constexpr uint32_t kIsrOre = 1u << 3;
// With the FIFO enabled by init, this flag means that the receive FIFO holds at least one entry,
// so it stays set until the last one is read.
constexpr uint32_t kIsrRxne = 1u << 5;
constexpr uint32_t kIsrTc = 1u << 6;
// With the FIFO enabled, this means there is room for another byte, not that the transmitter is
// empty; kIsrTxfe and kIsrTc cover the later stages.
constexpr uint32_t kIsrTxe = 1u << 7;
constexpr uint32_t kIsrAbre = 1u << 14;
constexpr uint32_t kIsrAbrf = 1u << 15;
constexpr uint32_t kIsrTeack = 1u << 21;
constexpr uint32_t kIsrReack = 1u << 22;
constexpr uint32_t kIsrTxfe = 1u << 23;

// RCC: kernel clock selection.
constexpr uint32_t kRccCcipr1 = QUOR_RCC_BASE + 0x0E0u;
constexpr uint32_t kRccCcipr2 = QUOR_RCC_BASE + 0x0E4u;
constexpr uint32_t kKernelClockSysclk = 1u;

// Divider for each value of the PRESC register. The baud rate setter writes the index and the
// getter looks it up again, so the order must match the hardware encoding.
constexpr uint32_t kPrescDiv[12] = {1, 2, 4, 6, 8, 10, 12, 16, 32, 64, 128, 256};

// Fixed description of one port. A null pin means that the board does not route that signal; the
// pin helpers skip it.
struct QuorHalSerialResources {
    uint32_t periph;
    uint8_t alt_fn;
    const GpioPin* tx;
    const GpioPin* rx;
    const GpioPin* rts;
    const GpioPin* cts;
    QuorHalInterruptId interrupt;
    uint8_t dma_tx_request;
    uint8_t dma_rx_request;
    // Clock gate and kernel clock selection.
    QuorHalBus bus;
    // Address of the clock selection register, with sel_shift giving the position of this port's
    // two-bit field in it.
    uint32_t ccipr;
    uint32_t sel_shift;
};

// DMA request numbers are part of the board's description; nothing here uses them.
const QuorHalSerialResources serial_resources[QuorHalSerialIdMax] = {
    {0x40013800u, 7, &gpio_usart1_tx, &gpio_usart1_rx, &gpio_usart1_rts, &gpio_usart1_cts,
     QuorHalInterruptIdUsart1, 25, 24, QuorHalBusUSART1, kRccCcipr1, 0},
    {0x40004400u, 7, &gpio_usart2_tx, &gpio_usart2_rx, nullptr, nullptr, QuorHalInterruptIdUsart2,
     27, 26, QuorHalBusUSART2, kRccCcipr1, 2},
    {0x40004800u, 7, nullptr, nullptr, nullptr, nullptr, QuorHalInterruptIdUsart3, 29, 28,
     QuorHalBusUSART3, kRccCcipr1, 4},
    {0x40004C00u, 8, nullptr, nullptr, nullptr, nullptr, QuorHalInterruptIdUart4, 31, 30,
     QuorHalBusUART4, kRccCcipr1, 6},
    {0x40005000u, 8, nullptr, nullptr, nullptr, nullptr, QuorHalInterruptIdUart5, 33, 32,
     QuorHalBusUART5, kRccCcipr1, 8},
    {0x40006400u, 7, &gpio_log_usart_tx, &gpio_log_usart_rx, nullptr, nullptr,
     QuorHalInterruptIdUsart6, 35, 34, QuorHalBusUSART6, kRccCcipr2, 16},
};

// Run-time state of one initialised port. It is allocated zeroed by init, owned by the serial
// table and freed by deinit.
struct QuorHalSerial {
    QuorHalSerialHandle* handle;
    uint32_t periph_ptr;
    // Null means nobody listens; the interrupt handler then empties the receiver itself.
    QuorHalSerialRxCallback rx_callback;
    void* tx_callback;
    void* tx_callback_context;
    void* rx_callback_context;
    void* dma_rx_channel;
    void* dma_tx_channel;
};

// Indexed by port id. A null slot marks a port that is not initialised, which init requires and
// port() rejects.
QuorHalSerial* serial[QuorHalSerialIdMax];

void check_handle(const QuorHalSerialHandle* handle) {
    if (!handle) {
        quor_crash("Serial: handle is NULL");
    }
}

// Turns a handle into its state record. The id is range-checked before it indexes the table, and
// use before init or after deinit ends in a crash instead of a null access.
QuorHalSerial* port(const QuorHalSerialHandle* handle) {
    check_handle(handle);
    if (handle->id >= QuorHalSerialIdMax || !serial[handle->id]) {
        quor_crash("Serial: handle is not initialized");
    }
    return serial[handle->id];
}

const QuorHalSerialResources& resources(QuorHalSerialId id) {
    if (id >= QuorHalSerialIdMax) {
        quor_crash("Invalid serial id");
    }
    return serial_resources[id];
}

uint32_t reg(const QuorHalSerial* s, uint32_t offset) {
    return s->periph_ptr + offset;
}

// Spins without a time limit until the flags reach the wanted state. With set true, all the given
// bits must be up; with set false, the wait ends as soon as one of them is down, so waiting for
// several to clear takes one call per bit. An empty mask with set true returns at once.
void wait_isr(const QuorHalSerial* s, uint32_t bits, bool set) {
    while (((quor_reg_read32(reg(s, kIsr)) & bits) == bits) != set) {
    }
}

void pin_analog(const GpioPin* pin) {
    if (pin) {
        quor_hal_gpio_init_simple(pin, GpioModeAnalog);
    }
}

void pin_alt(const GpioPin* pin, GpioPull pull, GpioSpeed speed, uint8_t alt_fn) {
    if (pin) {
        quor_hal_gpio_init_ex(pin, GpioModeAltFunctionPushPull, pull, speed,
                              static_cast<GpioAltFn>(alt_fn));
    }
}

// Selects SYSCLK as the kernel clock before opening the clock gate. For USART2 the shift is 2, so
// the mask is 0b1100 and the value written is 0b0100, leaving the neighbouring ports' fields
// alone. The baud rate arithmetic relies on this choice.
void bus_enable(QuorHalSerialId id) {
    const QuorHalSerialResources& r = resources(id);
    quor_reg_modify(r.ccipr, 3u << r.sel_shift, kKernelClockSysclk << r.sel_shift);
    quor_hal_bus_enable(r.bus);
}

void bus_disable(QuorHalSerialId id) {
    const QuorHalSerialResources& r = resources(id);
    quor_hal_bus_disable(r.bus);
}

// Runs fn with the peripheral disabled when it was enabled.
template <typename Fn>
void suspended(QuorHalSerialHandle* handle, Fn fn) {
    bool was_enabled = quor_hal_serial_is_enabled(handle);
    if (was_enabled) {
        quor_hal_serial_suspend(handle);
    }
    fn();
    if (was_enabled) {
        quor_hal_serial_resume(handle);
    }
}

// Runs in interrupt context. It takes one snapshot of the status, acknowledges the errors found
// there, filters the events and hands them to the callback. The callback has to read the data
// register until no data is left, because the receive flag keeps the interrupt pending. The event
// value can be zero when the errors found were filtered out.
void quor_hal_serial_irq_callback(void* context) {
    QuorHalSerialHandle* handle = static_cast<QuorHalSerialHandle*>(context);
    QuorHalSerial* s = port(handle);
    uint32_t isr = quor_reg_read32(reg(s, kIsr));
    uint32_t event = 0;
    uint32_t clear = 0;
    if (isr & kIsrRxne) {
        event |= QuorHalSerialRxEventData;
    }
    if (isr & kIsrFe) {
        event |= QuorHalSerialRxEventFrameError;
        clear |= kIsrFe;
    }
    if (isr & kIsrNe) {
        event |= QuorHalSerialRxEventNoiseError;
        clear |= kIsrNe;
    }
    if (isr & kIsrPe) {
        event |= QuorHalSerialRxEventParityError;
        clear |= kIsrPe;
    }
    if (isr & kIsrOre) {
        event |= QuorHalSerialRxEventOverrunError;
        clear |= kIsrOre;
    }
    if (clear) {
        // The error bits sit at the same positions in ICR as in ISR, so the status masks serve as
        // clear masks. Errors are cleared even if they will not be reported, since a pending
        // overrun would raise the interrupt again.
        quor_reg_write32(reg(s, kIcr), clear);
    }
    // Line errors reach the owner only when it asked for them.
    uint32_t cr3 = quor_reg_read32(reg(s, kCr3));
    uint32_t cr1 = quor_reg_read32(reg(s, kCr1));
    if (!(cr3 & kCr3Eie)) {
        event &= ~(QuorHalSerialRxEventFrameError | QuorHalSerialRxEventNoiseError |
                   QuorHalSerialRxEventOverrunError);
    }
    // Parity reporting follows the parity setting made in set_config, not the report_errors
    // argument of async_rx_start.
    if (!(cr1 & kCr1Peie)) {
        event &= ~QuorHalSerialRxEventParityError;
    }
    if (s->rx_callback) {
        s->rx_callback(handle, static_cast<QuorHalSerialRxEvent>(event), s->rx_callback_context);
    } else {
        // A silenced port drops what arrives, or its interrupt would never end.
        while (quor_reg_read32(reg(s, kIsr)) & kIsrRxne) {
            (void)quor_reg_read32(reg(s, kRdr));
        }
    }
}

}  // namespace

extern "C" {

void quor_hal_serial_init_early(void) {
    for (QuorHalSerial*& slot : serial) {
        slot = nullptr;
    }
    quor_hal_serial_control_reset_early();
}

// Brings a port up as 8N1, both directions, without flow control. The port must be unused, or the
// check on its slot fails.
void quor_hal_serial_init(QuorHalSerialHandle* handle, uint32_t baud_rate) {
    check_handle(handle);
    const QuorHalSerialResources& r = resources(handle->id);
    quor_check(serial[handle->id] == nullptr);
    QuorHalSerial* s = static_cast<QuorHalSerial*>(calloc(1, sizeof(QuorHalSerial)));
    s->handle = handle;
    s->periph_ptr = r.periph;
    // The setters called below look the record up through port(), so it has to be in the table
    // before them.
    serial[handle->id] = s;

    // Registers accept writes only while the peripheral is clocked, so this comes before the first
    // register access.
    bus_enable(handle->id);
    quor_reg_write32(reg(s, kCr1), 0);
    quor_hal_serial_set_transfer_direction(handle, QuorHalSerialDirectionTxRx);
    quor_hal_serial_set_config(handle, QuorHalSerialConfigDataBits8, QuorHalSerialConfigParityNone,
                               QuorHalSerialConfigStopBits_1);
    quor_hal_serial_set_baud_rate(handle, baud_rate);
    quor_hal_serial_set_hw_flow_control(handle, QuorHalSerialHwFlowControlNone);
    quor_reg_clear(reg(s, kCr3), kCr3RxftcfgMask | kCr3TxftcfgMask);
    // FIFO mode can only be changed while the peripheral is disabled, so it is set before resume.
    quor_reg_set(reg(s, kCr1), kCr1Fifoen);
    quor_hal_serial_resume(handle);
    quor_hal_serial_clear(handle, QuorHalSerialDirectionTxRx);
}

// Unlike most calls, this tolerates a port that was never initialised and simply returns. The
// peripheral is stopped before its pins are released and its clock is gated, as the register write
// needs that clock.
void quor_hal_serial_deinit(QuorHalSerialHandle* handle) {
    check_handle(handle);
    if (handle->id >= QuorHalSerialIdMax || !serial[handle->id]) {
        return;
    }
    QuorHalSerial* s = serial[handle->id];
    const QuorHalSerialResources& r = resources(handle->id);
    quor_reg_clear(reg(s, kCr1), kCr1Ue);
    pin_analog(r.tx);
    pin_analog(r.rx);
    bus_disable(handle->id);
    // The slot is emptied before the memory goes, so a later lookup crashes in port() instead of
    // reaching a freed record.
    serial[handle->id] = nullptr;
    free(s);
}

void quor_hal_serial_set_config(QuorHalSerialHandle* handle, QuorHalSerialConfigDataBits data_bits,
                                QuorHalSerialConfigParity parity,
                                QuorHalSerialConfigStopBits stop_bits) {
    QuorHalSerial* s = port(handle);
    // Word length is coded across two separate bits, M1 and M0: 00 is 8 bits, 01 is 9 and 10 is 7.
    uint32_t word;
    switch (data_bits) {
        case QuorHalSerialConfigDataBits7:
            word = kCr1M1;
            break;
        case QuorHalSerialConfigDataBits8:
            word = 0;
            break;
        case QuorHalSerialConfigDataBits9:
            word = kCr1M0;
            break;
        default:
            quor_crash("Serial: Invalid data bits");
    }
    uint32_t par;
    switch (parity) {
        case QuorHalSerialConfigParityNone:
            par = 0;
            break;
        case QuorHalSerialConfigParityEven:
            // The parity error interrupt is enabled together with parity, which is what lets the
            // handler report such errors.
            par = kCr1Pce | kCr1Peie;
            break;
        case QuorHalSerialConfigParityOdd:
            par = kCr1Pce | kCr1Ps | kCr1Peie;
            break;
        default:
            quor_crash("Serial: Invalid parity");
    }
    if (stop_bits > QuorHalSerialConfigStopBits_2) {
        quor_crash("Serial: Invalid stop bits");
    }
    // Register values: 1 stop bit 0b00, 0.5 0b01, 2 0b10, 1.5 0b11.
    static const uint8_t stop_field[4] = {1, 0, 3, 2};
    // The hardware accepts changes to word length, parity and stop bits only while the peripheral
    // is disabled.
    suspended(handle, [&] {
        quor_reg_modify(reg(s, kCr1), kCr1M0 | kCr1M1 | kCr1Pce | kCr1Ps | kCr1Peie, word | par);
        quor_reg_modify(reg(s, kCr2), kCr2StopMask,
                        static_cast<uint32_t>(stop_field[stop_bits]) << kCr2StopShift);
    });
}

// Routes the pins in use to the peripheral, parks the others as analog, then switches transmitter
// and receiver. It does not wait for the hardware to acknowledge; resume does that for the
// directions set here.
void quor_hal_serial_set_transfer_direction(QuorHalSerialHandle* handle,
                                            QuorHalSerialDirection direction) {
    QuorHalSerial* s = port(handle);
    const QuorHalSerialResources& r = resources(handle->id);
    uint32_t bits;
    switch (direction) {
        case QuorHalSerialDirectionNone:
            pin_analog(r.tx);
            pin_analog(r.rx);
            bits = 0;
            break;
        case QuorHalSerialDirectionTx:
            pin_alt(r.tx, GpioPullNo, GpioSpeedHigh, r.alt_fn);
            pin_analog(r.rx);
            bits = kCr1Te;
            break;
        case QuorHalSerialDirectionRx:
            pin_analog(r.tx);
            // An idle serial line is high, so the pull-up keeps an unconnected input from looking
            // like a start bit.
            pin_alt(r.rx, GpioPullUp, GpioSpeedHigh, r.alt_fn);
            bits = kCr1Re;
            break;
        case QuorHalSerialDirectionTxRx:
            pin_alt(r.tx, GpioPullNo, GpioSpeedHigh, r.alt_fn);
            pin_alt(r.rx, GpioPullUp, GpioSpeedHigh, r.alt_fn);
            bits = kCr1Te | kCr1Re;
            break;
        default:
            quor_crash("Serial: Invalid transfer direction");
    }
    // CR1 also carries the receive interrupt enable, so this read-modify-write must not interleave
    // with another one.
    QUOR_CRITICAL_ENTER();
    quor_reg_modify(reg(s, kCr1), kCr1Te | kCr1Re, bits);
    QUOR_CRITICAL_EXIT();
}

void quor_hal_serial_set_hw_flow_control(QuorHalSerialHandle* handle,
                                         QuorHalSerialHwFlowControl mode) {
    QuorHalSerial* s = port(handle);
    const QuorHalSerialResources& r = resources(handle->id);
    if (mode > QuorHalSerialHwFlowControlRtsCts) {
        quor_crash("Serial: Invalid flow control");
    }
    // A port lacking either pin ignores the request silently, though an invalid mode still crashes
    // above.
    if (!r.rts || !r.cts) {
        return;
    }
    bool rts = mode & QuorHalSerialHwFlowControlRts;
    bool cts = mode & QuorHalSerialHwFlowControlCts;
    suspended(handle, [&] {
        if (rts) {
            pin_alt(r.rts, GpioPullNo, GpioSpeedLow, r.alt_fn);
        } else {
            pin_analog(r.rts);
        }
        if (cts) {
            // CTS is active low, so with the pull-up an unconnected line holds the transmitter
            // back.
            pin_alt(r.cts, GpioPullUp, GpioSpeedLow, r.alt_fn);
        } else {
            pin_analog(r.cts);
        }
        quor_reg_modify(reg(s, kCr3), kCr3Rtse | kCr3Ctse,
                        (rts ? kCr3Rtse : 0u) | (cts ? kCr3Ctse : 0u));
    });
}

// Checks the fixed range of 10 to 20,000,000 baud, both ends included. It needs a handle but not
// an initialised port.
bool quor_hal_serial_is_baud_rate_supported(QuorHalSerialHandle* handle, uint32_t baud_rate) {
    check_handle(handle);
    return baud_rate >= 10u && baud_rate <= 20000000u;
}

// Picks the smallest prescaler that brings the divisor into the 16-bit BRR, then rounds to nearest
// by adding half the baud rate. At 160 MHz and 115200 baud no prescaling is needed and BRR becomes
// 1389. At 1200 baud the quotient is 133333, so q is 2, the divider is 4 and BRR becomes 33333.
void quor_hal_serial_set_baud_rate(QuorHalSerialHandle* handle, uint32_t baud_rate) {
    quor_check(quor_hal_serial_is_baud_rate_supported(handle, baud_rate));
    QuorHalSerial* s = port(handle);
    uint32_t clk = SystemCoreClock;
    uint32_t q = clk / baud_rate;
    // Sampling 16 times per bit needs a clock of at least 16 times the baud rate; above 10 Mbaud
    // the code samples 8 times instead.
    bool over8 = baud_rate > 10000000u;
    // q now tells how far the divisor exceeds 16 bits. With 8 samples the divisor counts twice the
    // clock, so it overflows one bit earlier.
    q = over8 ? q >> 15 : q >> 16;
    uint32_t index;
    if (q == 0) {
        index = 0;
    } else if (q < 2) {
        index = 1;
    } else if (q < 4) {
        index = 2;
    } else if (q < 6) {
        index = 3;
    } else if (q < 8) {
        index = 4;
    } else if (q < 10) {
        index = 5;
    } else if (q < 12) {
        index = 6;
    } else if (q < 16) {
        index = 7;
    } else if (q < 32) {
        index = 8;
    } else if (q < 64) {
        index = 9;
    } else if (q < 128) {
        index = 10;
    } else {
        index = 11;
    }
    uint32_t divisor = kPrescDiv[index];
    quor_reg_modify(reg(s, kCr1), kCr1Over8, over8 ? kCr1Over8 : 0u);
    quor_reg_write32(reg(s, kPresc), index);
    uint32_t brr;
    if (over8) {
        uint32_t d = (2u * (clk / divisor) + baud_rate / 2u) / baud_rate;
        // With 8 samples the low four bits are stored shifted right by one and bit 3 stays clear.
        // At 160 MHz and 16 Mbaud d is 20, or 0x14, which is stored as 0x12.
        brr = (d & 0xFFF0u) | ((d & 0xFu) >> 1);
    } else {
        brr = (clk / divisor + baud_rate / 2u) / baud_rate;
    }
    quor_reg_write32(reg(s, kBrr), brr & 0xFFFFu);
}

// Recomputes the rate from the registers, so it returns what the divider really yields: at 160 MHz
// a request for 115200 reads back as 115190. A zero divisor gives 0 rather than a division by
// zero.
uint32_t quor_hal_serial_get_baud_rate(QuorHalSerialHandle* handle) {
    QuorHalSerial* s = port(handle);
    uint32_t brr = quor_reg_read32(reg(s, kBrr)) & 0xFFFFu;
    uint32_t index = quor_reg_read32(reg(s, kPresc)) & 0xFu;
    uint32_t clk = SystemCoreClock / kPrescDiv[index < 12 ? index : 11];
    if (quor_reg_read32(reg(s, kCr1)) & kCr1Over8) {
        // Undoes the shift made by the setter: 0x12 becomes 0x14 again, and the doubled clock
        // matches it.
        brr = (brr & 0xFFF0u) | ((brr & 0x7u) << 1);
        clk *= 2u;
    }
    return brr ? clk / brr : 0u;
}

bool quor_hal_serial_set_auto_baud_rate(QuorHalSerialHandle* handle,
                                        QuorHalSerialAutoBaudRateMode mode, uint32_t timeout_ms) {
    QuorHalSerial* s = port(handle);
    PreciseTimer timer = precise_timer_create(timeout_ms * 1000u);
    // Without a suspend: what the transmitter still sends must go out.
    quor_reg_modify(reg(s, kCr2), kCr2AbrmodMask | kCr2Abren,
                    (static_cast<uint32_t>(mode) << kCr2AbrmodShift) | kCr2Abren);
    // The request also resets the flags of an earlier measurement, so the loop below waits for the
    // new one.
    quor_reg_write32(reg(s, kRqr), kRqrAbrrq);
    // A tick's sleep between polls, not a bare yield: lower priorities run
    // too, and a peer that never sends is a long wait, not a spin.
    while ((quor_reg_read32(reg(s, kIsr)) & kIsrAbrf) == 0 && !precise_timer_is_expired(timer)) {
        quor_delay_tick(1);
    }
    return (quor_reg_read32(reg(s, kIsr)) & kIsrAbre) == 0;
}

// Busy-waits for FIFO room before each byte and returns how many bytes were queued, which is less
// than size after a timeout. The last bytes may still be in the FIFO on return;
// quor_hal_serial_wait_tx_complete waits until they have left. A timeout of 0xFFFFFFFF means no
// limit. An empty buffer fails the check.
size_t quor_hal_serial_tx(QuorHalSerialHandle* handle, const uint8_t* buffer, size_t size,
                          uint32_t timeout_ms) {
    QuorHalSerial* s = port(handle);
    quor_check(buffer);
    quor_check(size > 0);
    bool limited = timeout_ms != 0xFFFFFFFFu;
    PreciseTimer timer = {};
    if (limited) {
        timer = precise_timer_create(timeout_ms * 1000u);
    }
    size_t written = 0;
    for (; written < size; written++) {
        while ((quor_reg_read32(reg(s, kIsr)) & kIsrTxe) == 0) {
            if (limited && precise_timer_is_expired(timer)) {
                return written;
            }
        }
        // The deadline is tested again here because the wait loop is skipped whenever there is
        // room already.
        if (limited && precise_timer_is_expired(timer)) {
            return written;
        }
        quor_reg_write32(reg(s, kTdr), buffer[written]);
    }
    return written;
}

void quor_hal_serial_wait_tx_complete(QuorHalSerialHandle* handle) {
    QuorHalSerial* s = port(handle);
    wait_isr(s, kIsrTc, true);
}

bool quor_hal_serial_rx_available(QuorHalSerialHandle* handle) {
    QuorHalSerial* s = port(handle);
    return (quor_reg_read32(reg(s, kIsr)) & kIsrRxne) != 0;
}

// Takes one entry from the receive FIFO without waiting, so check quor_hal_serial_rx_available
// first.
uint8_t quor_hal_serial_rx(QuorHalSerialHandle* handle) {
    QuorHalSerial* s = port(handle);
    return static_cast<uint8_t>(quor_reg_read32(reg(s, kRdr)));
}

void quor_hal_serial_set_rx_callback(QuorHalSerialHandle* handle, QuorHalSerialRxCallback callback,
                                     void* context) {
    QuorHalSerial* s = port(handle);
    // The interrupt handler reads both fields, and must not see a new callback paired with the old
    // context.
    QUOR_CRITICAL_ENTER();
    s->rx_callback = callback;
    s->rx_callback_context = context;
    QUOR_CRITICAL_EXIT();
}

void quor_hal_serial_async_rx_start(QuorHalSerialHandle* handle, bool report_errors) {
    QuorHalSerial* s = port(handle);
    QUOR_CRITICAL_ENTER();
    // The handler is installed before its interrupt source is enabled, so an arriving byte finds
    // it in place; stopping goes in the reverse order.
    quor_hal_interrupt_set_isr(resources(handle->id).interrupt, quor_hal_serial_irq_callback,
                               handle);
    quor_reg_set(reg(s, kCr1), kCr1Rxneie);
    if (report_errors) {
        quor_reg_set(reg(s, kCr3), kCr3Eie);
    }
    QUOR_CRITICAL_EXIT();
}

void quor_hal_serial_async_rx_stop(QuorHalSerialHandle* handle) {
    QuorHalSerial* s = port(handle);
    QUOR_CRITICAL_ENTER();
    quor_reg_clear(reg(s, kCr1), kCr1Rxneie);
    quor_reg_clear(reg(s, kCr3), kCr3Eie);
    quor_hal_interrupt_set_isr(resources(handle->id).interrupt, nullptr, nullptr);
    QUOR_CRITICAL_EXIT();
}

// Discards queued data by direction, which is tested as a bit mask, and waits until the flags
// confirm that each FIFO is empty.
void quor_hal_serial_clear(QuorHalSerialHandle* handle, QuorHalSerialDirection direction) {
    QuorHalSerial* s = port(handle);
    if (direction & QuorHalSerialDirectionTx) {
        quor_reg_write32(reg(s, kRqr), kRqrTxfrq);
        wait_isr(s, kIsrTxfe, true);
    }
    if (direction & QuorHalSerialDirectionRx) {
        quor_reg_write32(reg(s, kRqr), kRqrRxfrq);
        wait_isr(s, kIsrRxne, false);
    }
}

void quor_hal_serial_suspend(QuorHalSerialHandle* handle) {
    QuorHalSerial* s = port(handle);
    quor_reg_clear(reg(s, kCr1), kCr1Ue);
    // Two waits, since one call with both bits would return when the first of them dropped.
    wait_isr(s, kIsrTeack, false);
    wait_isr(s, kIsrReack, false);
}

void quor_hal_serial_resume(QuorHalSerialHandle* handle) {
    QuorHalSerial* s = port(handle);
    quor_reg_set(reg(s, kCr1), kCr1Ue);
    uint32_t cr1 = quor_reg_read32(reg(s, kCr1));
    // Only an enabled direction raises its acknowledge flag, so waiting for the other would hang.
    // With neither enabled the mask is zero and the wait ends immediately.
    uint32_t acks = ((cr1 & kCr1Te) ? kIsrTeack : 0u) | ((cr1 & kCr1Re) ? kIsrReack : 0u);
    wait_isr(s, acks, true);
}

bool quor_hal_serial_is_enabled(QuorHalSerialHandle* handle) {
    QuorHalSerial* s = port(handle);
    return (quor_reg_read32(reg(s, kCr1)) & kCr1Ue) != 0;
}
}
