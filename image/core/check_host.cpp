// The host's end of a crash: the simulated device stops for good (or
// resets), and the run's report says where the crash came from.
#include <string>

#include "core/check.h"
#include "core/check_side.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "platform/rtos/port_host/host.h"
#include "targets/hal/quor_hal_memory.h"
#include "targets/hal/quor_hal_power.h"

namespace {

// The first crash's place; a crash while reporting keeps it.
const char* place_file = nullptr;
int place_line = 0;
const char* place_condition = nullptr;

void forget() {
    check_forget();
    place_file = nullptr;
    place_line = 0;
    place_condition = nullptr;
}

// The message and where it came from. Host code: the report must not come
// from the image heap (the crash may be in an interrupt or in the heap itself).
std::string report_of(const char* message) {
    std::string report = message ? message : "";
    if (place_file != nullptr) {
        report += " at " + std::string(place_file) + ":" + std::to_string(place_line);
        if (place_condition != nullptr) {
            report += ": " + std::string(place_condition);
        }
    }
    return report;
}

}  // namespace

extern "C" {

void __quor_crash_implementation(const char* message, const char* file, int line,
                                 const char* condition) {
    quor_cpu_disable_irq();
    __quor_check_message = message;
    if (place_file == nullptr) {
        place_file = file;
        place_line = line;
        place_condition = condition;
    }
    // The host has no r0-r11; the return address at least locates the caller,
    // as a device address so that the report is the same from run to run.
    for (uint32_t n = 0; n < 12; n++) {
        __quor_check_registers[n] = 0;
    }
    __quor_check_registers[12] = quor_hal_memory_device_address(__builtin_return_address(0));
    __quor_crash_continue();
}

void check_port_halt(const char* message, bool debugger) {
    (void)debugger;
    // Kept in a static: halt ends this host thread without unwinding it.
    static std::string report;
    {
        mcu::processor::HostScope host;
        report = report_of(message);
    }
    forget();
    rtos_host::halt(report);
}

void check_port_reboot(void) {
    {
        mcu::processor::HostScope host;
        mcu::set_reset_cause(report_of(__quor_check_message));
    }
    forget();
    quor_hal_power_reset();
}
}
