#include "targets/hal/quor_hal_i2c.h"

#include "core/check.h"
#include "core/critical.h"
#include "core/log.h"
#include "core/mutex.h"
#include "lib/toolbox/timers.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/reg.h"

#define TAG "QuorHalI2c"

namespace {

constexpr uint32_t kI2c1Base = 0x40005400u;
constexpr uint32_t kCr1 = 0x00u, kCr2 = 0x04u, kOar1 = 0x08u, kOar2 = 0x0Cu, kTimingr = 0x10u,
                   kIsr = 0x18u, kIcr = 0x1Cu, kRxdr = 0x24u, kTxdr = 0x28u;

constexpr uint32_t kCr1Pe = 1u << 0;
constexpr uint32_t kCr1DnfMask = 0xFu << 8;
constexpr uint32_t kCr1Anfoff = 1u << 12;
constexpr uint32_t kCr1NoStretch = 1u << 17;
constexpr uint32_t kCr1Gcen = 1u << 19;
constexpr uint32_t kCr1SmbMask = (1u << 20) | (1u << 21);
constexpr uint32_t kOarEn = 1u << 15;
constexpr uint32_t kCr2SaddMask = 0x3FFu;
constexpr uint32_t kCr2RdWrn = 1u << 10;
constexpr uint32_t kCr2Add10 = 1u << 11;
constexpr uint32_t kCr2Head10r = 1u << 12;
constexpr uint32_t kCr2Start = 1u << 13;
constexpr uint32_t kCr2Nack = 1u << 15;
constexpr uint32_t kCr2NbytesShift = 16;
constexpr uint32_t kCr2NbytesMask = 0xFFu << kCr2NbytesShift;
constexpr uint32_t kCr2Reload = 1u << 24;
constexpr uint32_t kCr2Autoend = 1u << 25;
constexpr uint32_t kCr2Programmed =
    kCr2SaddMask | kCr2Add10 | kCr2Head10r | kCr2Start | kCr2NbytesMask | kCr2Reload | kCr2Autoend;

constexpr uint32_t kIsrTxe = 1u << 0, kIsrTxis = 1u << 1, kIsrRxne = 1u << 2, kIsrNackf = 1u << 4,
                   kIsrStopf = 1u << 5, kIsrTc = 1u << 6, kIsrTcr = 1u << 7, kIsrBerr = 1u << 8,
                   kIsrArlo = 1u << 9, kIsrBusy = 1u << 15;
constexpr uint32_t kIsrErrors = kIsrNackf | kIsrBerr | kIsrArlo;
constexpr uint32_t kIcrStopcf = 1u << 5;

constexpr uint32_t kTiming = 0x10F02A89u;

// RCC: I2C1's kernel-clock selection.
constexpr uint32_t kRccCcipr1 = 0x46020C00u + 0x0E0u;
constexpr uint32_t kRccCcipr1I2c1SelMask = 3u << 10;

QuorMutex* quor_hal_i2c_bus_1_mutex = nullptr;

uint32_t reg(const QuorHalI2cBus* bus, uint32_t offset) {
    return bus->i2c + offset;
}

void bus_1_event(QuorHalI2cBus* bus, QuorHalI2cBusEvent event) {
    switch (event) {
        case QuorHalI2cBusEventInit:
            quor_hal_i2c_bus_1_mutex = quor_mutex_alloc(QuorMutexTypeNormal);
            bus->current_handle = nullptr;
            break;
        case QuorHalI2cBusEventDeinit:
            quor_mutex_free(quor_hal_i2c_bus_1_mutex);
            quor_hal_i2c_bus_1_mutex = nullptr;
            break;
        case QuorHalI2cBusEventLock:
            quor_check(quor_mutex_acquire(quor_hal_i2c_bus_1_mutex, QuorWaitForever) ==
                       QuorStatusOk);
            break;
        case QuorHalI2cBusEventUnlock:
            quor_check(quor_mutex_release(quor_hal_i2c_bus_1_mutex) == QuorStatusOk);
            break;
        case QuorHalI2cBusEventActivate: {
            QUOR_CRITICAL_ENTER();
            quor_hal_bus_enable(QuorHalBusI2C1);
            quor_reg_clear(kRccCcipr1, kRccCcipr1I2c1SelMask);
            QUOR_CRITICAL_EXIT();
            break;
        }
        case QuorHalI2cBusEventDeactivate:
            quor_hal_bus_disable(QuorHalBusI2C1);
            break;
    }
}

void handle_1_event(QuorHalI2cBusHandle* handle, QuorHalI2cBusHandleEvent event) {
    const uint32_t i2c = handle->bus->i2c;
    if (event == QuorHalI2cBusHandleEventActivate) {
        quor_hal_gpio_init_ex(&gpio_i2c_sda, GpioModeAltFunctionOpenDrain, GpioPullNo, GpioSpeedLow,
                              GpioAltFn4I2C1);
        quor_hal_gpio_init_ex(&gpio_i2c_scl, GpioModeAltFunctionOpenDrain, GpioPullNo, GpioSpeedLow,
                              GpioAltFn4I2C1);
        quor_reg_clear(i2c + kCr1, kCr1Pe);
        quor_reg_clear(i2c + kCr1, kCr1Anfoff | kCr1DnfMask);
        quor_reg_write32(i2c + kTimingr, kTiming);
        quor_reg_set(i2c + kCr1, kCr1Pe);
        quor_reg_write32(i2c + kOar1, 0);
        quor_reg_clear(i2c + kCr1, kCr1SmbMask);
        quor_reg_clear(i2c + kCr2, kCr2Nack);
        quor_reg_set(i2c + kCr2, kCr2Autoend);
        quor_reg_write32(i2c + kOar2, quor_reg_read32(i2c + kOar2) & ~(kOarEn | 0xFFu));
        quor_reg_clear(i2c + kCr1, kCr1Gcen | kCr1NoStretch);
    } else {
        quor_reg_clear(i2c + kCr1, kCr1Pe);
        quor_hal_gpio_write(&gpio_i2c_sda, true);
        quor_hal_gpio_write(&gpio_i2c_scl, true);
        quor_hal_gpio_init_simple(&gpio_i2c_sda, GpioModeAnalog);
        quor_hal_gpio_init_simple(&gpio_i2c_scl, GpioModeAnalog);
    }
}

bool wait_for_idle(const QuorHalI2cBus* bus, QuorHalI2cBegin begin, const PreciseTimer& timer) {
    while (!precise_timer_is_expired(timer)) {
        if (begin != QuorHalI2cBeginStart || !(quor_reg_read32(reg(bus, kIsr)) & kIsrBusy)) {
            return true;
        }
    }
    return false;
}

// A NACK, a bus error or lost arbitration ends the transfer as a failure.
// Their flags are cleared and a byte still waiting in TXDR is dropped, so
// the next write does not send it first.
void clear_errors(const QuorHalI2cBus* bus, uint32_t isr) {
    quor_reg_write32(reg(bus, kIcr), isr & kIsrErrors);
    quor_reg_write32(reg(bus, kIsr), kIsrTxe);
}

bool transfer_chunk(const QuorHalI2cBus* bus, uint8_t* data, size_t size, QuorHalI2cEnd end,
                    bool read, const PreciseTimer& timer) {
    bool ok = true;
    uint32_t isr = 0;
    while (size > 0) {
        isr = quor_reg_read32(reg(bus, kIsr));
        bool aborted = (isr & kIsrErrors) || ((isr & kIsrStopf) && !(isr & (kIsrTc | kIsrTcr)));
        bool give_up = precise_timer_is_expired(timer) || aborted;
        if (read && (isr & kIsrRxne)) {
            *data++ = (uint8_t)quor_reg_read32(reg(bus, kRxdr));
            size--;
        } else if (!read && (isr & kIsrTxis)) {
            quor_reg_write32(reg(bus, kTxdr), *data++);
            size--;
        }
        if (give_up) {
            ok = size == 0 && !(isr & kIsrErrors);
            break;
        }
    }
    if (ok) {
        uint32_t flag = end == QuorHalI2cEndStop ? kIsrStopf : (kIsrTc | kIsrTcr);
        ok = false;
        while (!precise_timer_is_expired(timer)) {
            isr = quor_reg_read32(reg(bus, kIsr));
            if (isr & kIsrErrors) {
                break;
            }
            if (isr & flag) {
                ok = true;
                break;
            }
        }
    }
    isr = quor_reg_read32(reg(bus, kIsr));
    // After a NACK the peripheral sends STOP itself; its flag must not be
    // left for the next transfer to find.
    while ((isr & kIsrNackf) && !(isr & kIsrStopf) && !precise_timer_is_expired(timer)) {
        isr = quor_reg_read32(reg(bus, kIsr));
    }
    if (isr & kIsrErrors) {
        ok = false;
        clear_errors(bus, isr);
    }
    quor_reg_write32(reg(bus, kIcr), kIcrStopcf);
    return ok;
}

bool quor_hal_i2c_transaction(const QuorHalI2cBus* bus, uint16_t address, bool ten_bit,
                              uint8_t* data, size_t size, QuorHalI2cBegin begin, QuorHalI2cEnd end,
                              bool read, const PreciseTimer& timer) {
    uint32_t start = 0;
    if (begin != QuorHalI2cBeginResume) {
        start = kCr2Start;
        if (read) {
            start |= kCr2RdWrn;
            if (begin == QuorHalI2cBeginRestart && ten_bit) {
                start |= kCr2Head10r;
            }
        }
    }
    if (!wait_for_idle(bus, begin, timer)) {
        return false;
    }
    bool ok = true;
    do {
        size_t chunk = size;
        QuorHalI2cEnd chunk_end = end;
        if (size > 255) {
            chunk = 255;
            chunk_end = QuorHalI2cEndPause;
        }
        uint32_t bits = (address & kCr2SaddMask) | (ten_bit ? kCr2Add10 : 0u) |
                        ((uint32_t)chunk << kCr2NbytesShift) |
                        (chunk_end == QuorHalI2cEndStop    ? kCr2Autoend
                         : chunk_end == QuorHalI2cEndPause ? kCr2Reload
                                                           : 0u) |
                        start;
        uint32_t keep = ~kCr2Programmed;
        if (!start) {
            keep |= kCr2RdWrn;
        } else {
            keep &= ~kCr2RdWrn;
        }
        quor_reg_write32(reg(bus, kCr2), (quor_reg_read32(reg(bus, kCr2)) & keep) | bits);
        ok = transfer_chunk(bus, data, chunk, chunk_end, read, timer);
        data += chunk;
        size -= chunk;
        start = 0;
    } while (ok && size > 0);
    return ok;
}

bool run_ext(QuorHalI2cBusHandle* handle, uint16_t address, bool ten_bit, uint8_t* data,
             size_t size, QuorHalI2cBegin begin, QuorHalI2cEnd end, bool read, uint32_t timeout) {
    quor_check(handle);
    quor_check(handle->bus->current_handle == handle);
    quor_check(timeout < 0xFFFFFFFFu / 1000u);
    PreciseTimer timer = precise_timer_create(timeout * 1000u);
    return quor_hal_i2c_transaction(handle->bus, address, ten_bit, data, size, begin, end, read,
                                    timer);
}

}  // namespace

extern "C" {

QuorHalI2cBus quor_hal_i2c_bus_1 = {kI2c1Base, nullptr, bus_1_event};
QuorHalI2cBusHandle quor_hal_i2c_handle_1 = {&quor_hal_i2c_bus_1, handle_1_event};

void quor_hal_i2c_init_early(void) {
    quor_hal_i2c_bus_1.callback(&quor_hal_i2c_bus_1, QuorHalI2cBusEventInit);
}

void quor_hal_i2c_deinit_early(void) {
    quor_hal_i2c_bus_1.callback(&quor_hal_i2c_bus_1, QuorHalI2cBusEventDeinit);
}

void quor_hal_i2c_init(void) {
    QUOR_LOG_I(TAG, "Init OK");
}

void quor_hal_i2c_acquire(QuorHalI2cBusHandle* handle) {
    quor_check(handle);
    QuorHalI2cBus* bus = handle->bus;
    bus->callback(bus, QuorHalI2cBusEventLock);
    quor_check(bus->current_handle == nullptr);
    bus->current_handle = handle;
    bus->callback(bus, QuorHalI2cBusEventActivate);
    handle->callback(handle, QuorHalI2cBusHandleEventActivate);
}

void quor_hal_i2c_release(QuorHalI2cBusHandle* handle) {
    quor_check(handle);
    QuorHalI2cBus* bus = handle->bus;
    quor_check(bus->current_handle == handle);
    handle->callback(handle, QuorHalI2cBusHandleEventDeactivate);
    bus->callback(bus, QuorHalI2cBusEventDeactivate);
    bus->current_handle = nullptr;
    bus->callback(bus, QuorHalI2cBusEventUnlock);
}

bool quor_hal_i2c_tx_ext(QuorHalI2cBusHandle* handle, uint16_t address, bool ten_bit,
                         const uint8_t* data, size_t size, QuorHalI2cBegin begin, QuorHalI2cEnd end,
                         uint32_t timeout) {
    // Only read through on a write; the cast keeps one transaction body.
    return run_ext(handle, address, ten_bit, const_cast<uint8_t*>(data), size, begin, end, false,
                   timeout);
}

bool quor_hal_i2c_rx_ext(QuorHalI2cBusHandle* handle, uint16_t address, bool ten_bit, uint8_t* data,
                         size_t size, QuorHalI2cBegin begin, QuorHalI2cEnd end, uint32_t timeout) {
    return run_ext(handle, address, ten_bit, data, size, begin, end, true, timeout);
}

bool quor_hal_i2c_tx(QuorHalI2cBusHandle* handle, uint8_t address, const uint8_t* data, size_t size,
                     uint32_t timeout) {
    quor_check(timeout > 0);
    return quor_hal_i2c_tx_ext(handle, address, false, data, size, QuorHalI2cBeginStart,
                               QuorHalI2cEndStop, timeout);
}

bool quor_hal_i2c_trx(QuorHalI2cBusHandle* handle, uint8_t address, const uint8_t* tx_data,
                      size_t tx_size, uint8_t* rx_data, size_t rx_size, uint32_t timeout) {
    return quor_hal_i2c_tx_ext(handle, address, false, tx_data, tx_size, QuorHalI2cBeginStart,
                               QuorHalI2cEndStop, timeout) &&
           quor_hal_i2c_rx_ext(handle, address, false, rx_data, rx_size, QuorHalI2cBeginStart,
                               QuorHalI2cEndStop, timeout);
}

bool quor_hal_i2c_read_reg_8(QuorHalI2cBusHandle* handle, uint8_t i2c_addr, uint8_t reg_addr,
                             uint8_t* data, uint32_t timeout) {
    quor_check(handle);
    return quor_hal_i2c_trx(handle, i2c_addr, &reg_addr, 1, data, 1, timeout);
}

bool quor_hal_i2c_read_mem(QuorHalI2cBusHandle* handle, uint8_t i2c_addr, uint8_t mem_addr,
                           uint8_t* data, size_t len, uint32_t timeout) {
    quor_check(handle);
    return quor_hal_i2c_trx(handle, i2c_addr, &mem_addr, 1, data, len, timeout);
}

bool quor_hal_i2c_write_reg_8(QuorHalI2cBusHandle* handle, uint8_t i2c_addr, uint8_t reg_addr,
                              uint8_t data, uint32_t timeout) {
    quor_check(handle);
    const uint8_t tx[2] = {reg_addr, data};
    return quor_hal_i2c_tx(handle, i2c_addr, tx, sizeof tx, timeout);
}

bool quor_hal_i2c_write_reg_16(QuorHalI2cBusHandle* handle, uint8_t i2c_addr, uint8_t reg_addr,
                               uint16_t data, uint32_t timeout) {
    quor_check(handle);
    const uint8_t tx[3] = {reg_addr, (uint8_t)(data >> 8), (uint8_t)data};
    return quor_hal_i2c_tx(handle, i2c_addr, tx, sizeof tx, timeout);
}
}
