#include "targets/hal/quor_hal_log_port.h"

#include "core/log.h"
#include "targets/hal/quor_hal_clock.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr uint32_t kUsart6 = 0x40006400u;
constexpr uint32_t kCr1 = kUsart6 + 0x00u;
constexpr uint32_t kBrr = kUsart6 + 0x0Cu;
constexpr uint32_t kIsr = kUsart6 + 0x1Cu;
constexpr uint32_t kTdr = kUsart6 + 0x28u;
constexpr uint32_t kCr1Ue = 1u << 0;
constexpr uint32_t kCr1Te = 1u << 3;
constexpr uint32_t kIsrTxe = 1u << 7;
constexpr uint32_t kIsrTc = 1u << 6;
constexpr uint32_t kBaud = 230400u;

void log_port_tx(const uint8_t* data, size_t size, void* context) {
    (void)context;
    for (size_t i = 0; i < size; i++) {
        while ((quor_reg_read32(kIsr) & kIsrTxe) == 0) {
        }
        quor_reg_write32(kTdr, data[i]);
    }
    // Whole lines leave the port before the caller goes on, so a crash report
    // is out before the device halts or resets.
    while ((quor_reg_read32(kIsr) & kIsrTc) == 0) {
    }
}

}  // namespace

extern "C" {

void quor_hal_log_port_init(void) {
    quor_reg_write32(kCr1, 0);
    quor_reg_write32(kBrr, (SystemCoreClock + kBaud / 2) / kBaud);
    quor_reg_write32(kCr1, kCr1Te | kCr1Ue);
    QuorLogHandler handler = {log_port_tx, nullptr};
    quor_log_add_handler(handler);
}
}
