/*
 * Resets the simulated co-processor without and then with the boot loader request, and checks the
 * time taken, the model's reset counts and the final pin modes.
 */
#include <gtest/gtest.h>

#include "core/kernel.h"
#include "devices/siwx917_model.h"
#include "harness/harness.h"
#include "mcu/gpio_model.h"
#include "sim/board.h"
#include "targets/hal/quor_hal_power.h"

namespace {

TEST(CoprocessorReset, BootSelectDecidesBootloaderOrApplication) {
    board::Si917Model& model = sim::coprocessor();
    model.configure({});
    harness::run([&] {
        uint32_t start = quor_get_tick();
        quor_hal_power_reset_917(false);
        EXPECT_NEAR(quor_get_tick() - start, 20, 2);
        EXPECT_EQ(model.resets_to_application(), 1u);
        EXPECT_EQ(model.resets_to_bootloader(), 0u);

        start = quor_get_tick();
        quor_hal_power_reset_917(true);
        // The 20 ms reset pulse plus the 150 ms boot-select hold make 170 ms.
        EXPECT_NEAR(quor_get_tick() - start, 170, 3);
        EXPECT_EQ(model.resets_to_bootloader(), 1u);
        // Both lines are released afterwards.
        for (auto [port, pin] : {std::pair{0u, 4u}, std::pair{2u, 7u}}) {
            // Ports count from A as 0: {0, 4} is PA4, the reset line, and {2, 7} is PC7, boot
            // select.
            EXPECT_EQ(mcu::gpio_model().pin(port, pin).mode, mcu::GpioModel::Analog);
        }
    });
}

}  // namespace
