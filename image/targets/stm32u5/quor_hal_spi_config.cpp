/*
 * Supplies the SPI1 bus and the back display's handle on it, with the callbacks that turn
 * bus-layer events into work on the mutex, the clock, the pins and the SPI registers. Early init
 * must run before the first acquire, since it allocates the mutex that the lock event takes. From
 * then on each acquire clocks the bus, applies the preset, enables the SPI and selects the
 * display, and release undoes this.
 */
#include "targets/hal/quor_hal_spi_config.h"
#include "targets/hal/quor_hal_bus.h"

#include "core/check.h"
#include "core/critical.h"
#include "core/log.h"
#include "core/mutex.h"
#include "targets/board/quor_hal_resources.h"
#include "targets/stm32u5/quor_hal_gpio.h"
#include "targets/stm32u5/quor_hal_spi_regs.h"
#include "targets/stm32u5/reg.h"

#define TAG "QuorHalSpiConfig"

namespace {

constexpr uint32_t kRccApb2Enr = 0x46020C00u + 0x0A4u;
constexpr uint32_t kRccApb2EnrSpi1 = 1u << 12;

QuorMutex* quor_hal_spi_bus_1_mutex = nullptr;

void bus_1_event_callback(QuorHalSpiBus* bus, QuorHalSpiBusEvent event) {
    switch (event) {
        case QuorHalSpiBusEventInit:
            quor_hal_spi_bus_1_mutex = quor_mutex_alloc(QuorMutexTypeNormal);
            bus->current_handle = nullptr;
            break;
        case QuorHalSpiBusEventDeinit:
            quor_mutex_free(quor_hal_spi_bus_1_mutex);
            quor_hal_spi_bus_1_mutex = nullptr;
            break;
        case QuorHalSpiBusEventLock:
            // Waits without limit, so acquire has no timeout of its own; the one given to a
            // transmit covers only the transfer.
            quor_check(quor_mutex_acquire(quor_hal_spi_bus_1_mutex, QuorWaitForever) ==
                       QuorStatusOk);
            break;
        case QuorHalSpiBusEventUnlock:
            quor_check(quor_mutex_release(quor_hal_spi_bus_1_mutex) == QuorStatusOk);
            break;
        case QuorHalSpiBusEventActivate: {
            // Enabling an APB peripheral that is already enabled fails a check, so this has to
            // pair with the disable in the deactivate event.
            quor_hal_bus_enable(QuorHalBusSPI1);
            break;
        }
        case QuorHalSpiBusEventDeactivate: {
            // Disabling also puts the peripheral into reset, which loses its settings. That is why
            // handle activation writes the preset each time.
            quor_hal_bus_disable(QuorHalBusSPI1);
            break;
        }
    }
}

void handle_event(QuorHalSpiBusHandle* handle, QuorHalSpiBusHandleEvent event,
                  const QuorHalSpiBusCfg* preset) {
    const uint32_t spi = handle->bus->spi;
    switch (event) {
        case QuorHalSpiBusHandleEventInit:
            // The level is set before the pin becomes an output, so the display sees no false
            // select.
            quor_hal_gpio_write(handle->cs, true);
            quor_hal_gpio_init(handle->cs, GpioModeOutputPushPull, GpioPullUp, GpioSpeedMedium);
            quor_hal_gpio_init_ex(handle->mosi, GpioModeAltFunctionPushPull, GpioPullNo,
                                  GpioSpeedMedium, GpioAltFn5SPI1);
            quor_hal_gpio_init_ex(handle->sck, GpioModeAltFunctionPushPull, GpioPullNo,
                                  GpioSpeedMedium, GpioAltFn5SPI1);
            break;
        case QuorHalSpiBusHandleEventDeinit:
            quor_hal_gpio_write(handle->cs, true);
            quor_hal_gpio_init(handle->cs, GpioModeAnalog, GpioPullUp, GpioSpeedLow);
            break;
        case QuorHalSpiBusHandleEventActivate:
            // The preset must go in before SPE, as set_config ignores an enabled peripheral.
            // CSTART needs SPE set, and select falls last, when the clock line already rests at
            // its idle level.
            quor_hal_spi_bus_set_config(spi, preset);
            quor_reg_set(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SPE);
            if (preset->mode) {
                quor_reg_set(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_CSTART);
            }
            quor_hal_gpio_write(handle->cs, false);
            break;
        case QuorHalSpiBusHandleEventDeactivate:
            // Deselecting first means that whatever the clock line does when the SPI stops is
            // ignored by the display.
            quor_hal_gpio_write(handle->cs, true);
            quor_reg_clear(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SPE);
            break;
    }
}

// Ties the shared event code to one preset. Another device on this bus would need a callback like
// this one with its own settings.
void back_display_event_callback(QuorHalSpiBusHandle* handle, QuorHalSpiBusHandleEvent event) {
    handle_event(handle, event, &quor_hal_spi_preset_back_display);
}

}  // namespace

extern "C" {

QuorHalSpiBus quor_hal_spi_bus_1 = {QUOR_SPI1_BASE, bus_1_event_callback, nullptr};

// Initialised by position, so the order must follow the struct. The event code configures only
// mosi, sck and cs, which is why one pin entry can stay null.
QuorHalSpiBusHandle quor_hal_spi_bus_handle_back_display = {
    &quor_hal_spi_bus_1,         back_display_event_callback, nullptr,
    &gpio_back_display_spi_sdin, &gpio_back_display_spi_sclk, &gpio_back_display_cs,
};

// SPI mode 3, 8-bit frames, MSB first, at half the APB2 clock (80 MHz).
const QuorHalSpiBusCfg quor_hal_spi_preset_back_display = {
    .mode = 1,
    .transfer_dir = 1,
    .data_width = 7,
    .clk_polarity = 1,
    .clk_phase = 1,
    .nss_mode = 1,
    .baud_prescaller = 0,
    .bit_order = 0,
    .crc_mode = 0,
    .crc_poly = 7,
};

void quor_hal_spi_config_init_early(void) {
    quor_hal_spi_bus_init(&quor_hal_spi_bus_1);
    quor_hal_spi_bus_handle_init(&quor_hal_spi_bus_handle_back_display);
}

void quor_hal_spi_config_init(void) {
    QUOR_LOG_I(TAG, "Init OK");
}
}
