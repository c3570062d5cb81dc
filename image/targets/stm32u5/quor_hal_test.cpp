// The hardware layer's start-up held to the chip's rules on the virtual
// board: the order of both phases' register writes, an oscillator that never
// starts, a peripheral touched before its clock, bus gating, the clock query,
// memory protection and the jump out of the image.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/critical.h"
#include "harness/harness.h"
#include "mcu/gpio_model.h"
#include "mcu/mcu.h"
#include "mcu/mpu_model.h"
#include "mcu/rcc_model.h"
#include "mcu/usb_otg_model.h"
#include "targets/hal/quor_hal.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_clock.h"
#include "targets/hal/quor_hal_cortex.h"
#include "targets/hal/quor_hal_memory.h"
#include "targets/hal/quor_hal_mpu.h"
#include "targets/hal/quor_hal_nvm.h"
#include "targets/hal/quor_hal_rcc.h"
#include "targets/stm32u5/quor_hal_rcc.h"
#include "targets/stm32u5/reg.h"

namespace {

// Register blocks of the clock and power controllers. Later addresses are offsets from these, such
// as kRcc + 0x9C for the APB1 clock enables.
constexpr uint32_t kRcc = 0x46020C00u;
constexpr uint32_t kPwr = 0x46020800u;

// One register write the start-up must make: the bits under mask equal value.
struct Step {
    // Printed when the step is not found, so it should tell the steps apart.
    const char* what;
    uint32_t address;
    // Bits outside the mask may have any value, because many of these registers are changed by
    // read-modify-write and carry unrelated settings along.
    uint32_t mask;
    uint32_t value;
};

// The chip's bring-up as the reference manual orders it; each step must
// follow the one before it in the bus's trace.
const Step kStartUp[] = {
    // Early phase: core, memory protection, tick, buses, pins, backup domain.
    {"trace and debug monitor on", 0xE000EDFCu, (1u << 24) | (1u << 16), (1u << 24) | (1u << 16)},
    {"cycle counter from 0", 0xE0001004u, 0xFFFFFFFFu, 0},
    {"cycle counter running", 0xE0001000u, 1u, 1u},
    {"flash prefetch", 0x40022000u, 1u << 8, 1u << 8},
    {"instruction cache one way", 0x40030400u, 1u << 2, 0},
    {"instruction cache on", 0x40030400u, 0x5u, 0x1u},
    {"null guard base, privileged read-only, never executed", 0xE000ED9Cu, 0xFFFFFFFFu, 0x5u},
    {"null guard limit 1 MiB, device memory", 0xE000EDA0u, 0xFFFFFFFFu, 0x000FFFE1u},
    {"backup SRAM base, read/write, never executed", 0xE000ED9Cu, 0xFFFFFFFFu, 0x40036403u},
    {"backup SRAM limit, normal memory", 0xE000EDA0u, 0xFFFFFFFFu, 0x40036BE5u},
    {"MPU on with the default map", 0xE000ED94u, 0x7u, 0x5u},
    {"tick reload for 1 ms at 4 MHz", 0xE000E014u, 0xFFFFFFu, 3999},
    {"tick counting from the core clock, no interrupt", 0xE000E010u, 0x7u, 0x5u},
    {"APB1 peripherals into reset", kRcc + 0x74, 0xFFFFFFFFu, 0x037E403Fu},
    {"APB1 clocks off", kRcc + 0x9C, 0xFFFFFFFFu, 0},
    {"APB2 peripherals into reset", kRcc + 0x7C, 0xFFFFFFFFu, 0x0C777800u},
    {"APB3 peripherals into reset", kRcc + 0x80, 0xFFFFFFFFu, 0x0010F8E2u},
    {"GPIO ports A to J clocked", kRcc + 0x8C, 0x3FFu, 0x3FFu},
    {"power controller clocked", kRcc + 0x94, 1u << 2, 1u << 2},
    {"backup SRAM retained", kPwr + 0x20, 1u, 1u},
    {"backup domain writable", kPwr + 0x28, 1u, 1u},
    {"record points at this image", 0x40036418u, 0xF0000000u, 0x20000000u},
    {"debug off in low-power modes", 0xE0044004u, 0x6u, 0},
    // Main phase: the clock tree from MSI to 160 MHz.
    {"tick interrupt off", 0xE000E010u, 0x2u, 0},
    {"SYSCFG clocked", kRcc + 0xA8, 1u << 1, 1u << 1},
    {"VDDIO2 declared valid", kPwr + 0x10, 1u << 29, 1u << 29},
    {"flash latency 4", 0x40022000u, 0xFu, 4},
    {"voltage range 1", kPwr + 0x0C, 3u << 16, 3u << 16},
    {"HSE on", kRcc + 0x00, 1u << 16, 1u << 16},
    {"LSE low drive, for peripherals too", kRcc + 0xF0, (3u << 3) | (1u << 7), 1u << 7},
    {"LSE on", kRcc + 0xF0, 1u, 1u},
    {"PLL1 from HSE, 8-16 MHz, M 1, boost 1, P and R on", kRcc + 0x28, 0x5FF0Fu, 0x5000Fu},
    {"PLL1 N 10, P 1, Q 2, R 1", kRcc + 0x34, 0x7F7FFFFFu, 0x00010009u},
    {"PLL1 on", kRcc + 0x00, 1u << 24, 1u << 24},
    {"AHB at half speed", kRcc + 0x20, 0xFu, 0x8u},
    {"system clock from PLL1 R", kRcc + 0x1C, 0x3u, 0x3u},
    {"AHB, APB1 and APB2 undivided", kRcc + 0x20, 0x77Fu, 0},
    {"APB3 undivided", kRcc + 0x24, 0x70u, 0},
    {"tick reload for 1 ms at 160 MHz", 0xE000E014u, 0xFFFFFFu, 159999},
    {"tick interrupt on", 0xE000E010u, 0x7u, 0x7u},
    {"HSI16 on", kRcc + 0x00, 1u << 8, 1u << 8},
    {"HSI48 on", kRcc + 0x00, 1u << 12, 1u << 12},
    {"MSIK range 15 from ICSCR1", kRcc + 0x08, 0x1F800000u, 0x0F800000u},
    {"MSIK on", kRcc + 0x00, 1u << 4, 1u << 4},
    // Then the log port, and at the end USB brought up disconnected.
    {"USART6 clocked", kRcc + 0x9C, 1u << 25, 1u << 25},
    {"USB PHY clocked", kRcc + 0x8C, 1u << 15, 1u << 15},
    {"OTG_HS clocked", kRcc + 0x8C, 1u << 14, 1u << 14},
    {"PHY on with a 16 MHz reference", 0x46000474u, 0x3Du, 0x0Du},
    {"VDDUSB declared valid", kPwr + 0x10, 1u << 28, 1u << 28},
    {"EPOD booster on", kPwr + 0x0C, 1u << 18, 1u << 18},
    {"USB supply and booster on", kPwr + 0x0C, 3u << 19, 3u << 19},
    {"core soft reset", 0x42040010u, 1u, 1u},
    {"VBUS sensing off", 0x42040038u, 1u << 21, 0},
    {"B-session valid forced", 0x42040000u, 3u << 6, 3u << 6},
    {"soft-disconnected", 0x42040804u, 1u << 1, 1u << 1},
};

TEST(StartUp, BothPhasesProgramTheChipInTheReferenceOrder) {
    uint32_t cycles_per_us = 0;
    // Tracing starts before the run because start-up itself happens inside harness::run; the body
    // only asks for the clock figure.
    mcu::bus_trace_start();
    harness::Result r = harness::run([&] { cycles_per_us = quor_hal_cpu_get_cycles_per_us(); });
    std::vector<mcu::BusAccess> trace = mcu::bus_trace_stop();
    // At 160 MHz there are 160 cycles in a microsecond, so this also confirms which clock the main
    // phase ended on.
    EXPECT_EQ(cycles_per_us, 160u);

    // Matches the steps as a subsequence of the trace. Reads and other writes may come between
    // them, but each step is searched for only after the previous match, so a swapped pair fails
    // on its second step.
    size_t at = 0;
    for (const Step& step : kStartUp) {
        size_t found = at;
        while (found < trace.size() &&
               !(trace[found].write && trace[found].address == step.address &&
                 (trace[found].value & step.mask) == step.value)) {
            found++;
        }
        // Stops the test at the first missing step, since there is then no position from which to
        // look for the rest.
        ASSERT_LT(found, trace.size()) << "'" << step.what << "' missing or out of order";
        // Moving past the match means that one write cannot serve two steps. HSI16 and HSI48, for
        // instance, are bits of the same register, yet each needs a write of its own.
        at = found + 1;
    }

    // The main phase's modules report in their order once the log port runs.
    const char* lines[] = {"[QuorHalNvm] \x1b[0mInit OK", "[QuorHalSDMMC] \x1b[0mInit OK",
                           "[QuorHalInterrupt] \x1b[0mInit OK", "[QuorHalI2c] \x1b[0mInit OK"};
    // The log is checked the same way. The lines carry the colour reset that the logger puts
    // between tag and text, so a change of log format breaks this test too.
    size_t log_at = 0;
    for (const char* line : lines) {
        size_t found = r.log.find(line, log_at);
        ASSERT_NE(found, std::string::npos) << line << " missing or out of order in\n" << r.log;
        log_at = found;
    }
}

// ---- A clock that never becomes ready ----------------------------------------------------

struct DeadClock {
    // Also becomes the suffix of the generated test name, so it has to be unique and limited to
    // letters, digits and underscores.
    const char* name;
    mcu::RccModel::Part part;
    // Compared as text with the report, hence lower-case hex with its prefix. Three of the clocks
    // share the control register at 0x46020c00; LSE is polled at offset 0xF0.
    const char* reg;
};

class StartUpDeadClock : public testing::TestWithParam<DeadClock> {};

TEST_P(StartUpDeadClock, EndsInALivelockNamingTheRegisterItPolls) {
    // Set before the run, because the oscillators are started during start-up and the body would
    // be too late.
    mcu::rcc_model().set_dead(GetParam().part, true);
    harness::Options options;
    options.expect_stop = true;
    // The body is empty on purpose: start-up should hang in its polling loop and never reach it.
    harness::Result r = harness::run([] {}, options);
    // The model outlives this run, so the clock is revived before anything is checked; later tests
    // need a working start-up.
    mcu::rcc_model().set_dead(GetParam().part, false);
    // The start-up code waits for these clocks without a timeout. The harness recognises the
    // endless polling and ends the run, and the report has to name the register being polled.
    EXPECT_EQ(r.stop, rtos_host::Stop::Livelock) << r.report;
    EXPECT_NE(r.report.find(std::string("polls register ") + GetParam().reg), std::string::npos)
        << r.report;
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, StartUpDeadClock,
    testing::Values(DeadClock{"Hse", mcu::RccModel::Part::Hse, "0x46020c00"},
                    DeadClock{"Lse", mcu::RccModel::Part::Lse, "0x46020cf0"},
                    DeadClock{"Pll1", mcu::RccModel::Part::Pll1, "0x46020c00"},
                    DeadClock{"Hsi48", mcu::RccModel::Part::Hsi48, "0x46020c00"}),
    [](const testing::TestParamInfo<DeadClock>& i) { return std::string(i.param.name); });

// ---- A peripheral touched before its clock is on ---------------------------------------

struct EarlyTouch {
    const char* name;
    // Runs after start-up and brings the peripheral into the state under test; it is empty where
    // start-up already leaves it so.
    std::function<void()> prepare;
    uint32_t address;
    const char* report;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const EarlyTouch& c, std::ostream* os) {
    *os << c.name;
}

class Gating : public testing::TestWithParam<EarlyTouch> {};

TEST_P(Gating, AnAccessWithoutTheClockIsALoudErrorNamingThePeripheral) {
    const EarlyTouch& c = GetParam();
    harness::Options options;
    options.expect_stop = true;
    // Set only after the write, so if it is still false the run stopped at the access itself
    // rather than later.
    bool returned = false;
    harness::Result r = harness::run(
        [&] {
            // Must succeed without an error of its own; the report check would otherwise see a
            // message from the preparation.
            c.prepare();
            quor_reg_write32(c.address, 0);
            returned = true;
        },
        options);
    EXPECT_FALSE(returned);
    EXPECT_EQ(r.stop, rtos_host::Stop::Error) << r.report;
    EXPECT_NE(r.report.find(c.report), std::string::npos) << r.report;
}

// A stopped clock and an asserted reset are separate errors with separate messages. For USART2 the
// second case sets the clock bit directly, because quor_hal_bus_enable would release the reset as
// well.
INSTANTIATE_TEST_SUITE_P(
    Peripherals, Gating,
    testing::Values(
        // The early phase leaves every APB peripheral held in reset.
        EarlyTouch{"Usart2ClockOff", [] {}, 0x40004400u, "USART2 accessed with its bus clock off"},
        EarlyTouch{"Usart2HeldInReset", [] { quor_reg_set(kRcc + 0x9C, 1u << 17); }, 0x40004400u,
                   "USART2 accessed while held in reset"},
        EarlyTouch{"GpioeDisabled", [] { quor_hal_bus_disable(QuorHalBusGPIOE); }, 0x42021000u,
                   "GPIOE accessed with its bus clock off"},
        EarlyTouch{"Sdmmc1InReset",
                   [] {
                       // Enabled in the regular way first, then put back into reset with its clock
                       // still running. The report must therefore speak of the reset and not of
                       // the clock.
                       quor_hal_bus_enable(QuorHalBusSDMMC1);
                       quor_reg_set(kRcc + 0x64, 1u << 27);
                   },
                   0x420C8000u, "SDMMC1 accessed while held in reset"},
        EarlyTouch{"PwrClockOff", [] { quor_reg_clear(kRcc + 0x94, 1u << 2); }, kPwr + 0x28,
                   "PWR accessed with its bus clock off"}),
    [](const testing::TestParamInfo<EarlyTouch>& i) { return std::string(i.param.name); });

// ---- The chip's clock rules, as the models hold them -------------------------------------

struct Rule {
    const char* name;
    // Starts from the finished 160 MHz set-up and breaks one rule, so the order in which start-up
    // programs the clocks is not in question here.
    std::function<void()> body;
    const char* report;
};

void PrintTo(const Rule& c, std::ostream* os) {
    *os << c.name;
}

class ChipRules : public testing::TestWithParam<Rule> {};

// The models stop the run with an error as soon as a rule is broken, so a wrong order in the clock
// code fails loudly instead of leaving a chip that merely misbehaves.
TEST_P(ChipRules, BreakingOneAfterStartUpIsALoudError) {
    harness::Options options;
    options.expect_stop = true;
    harness::Result r = harness::run(GetParam().body, options);
    EXPECT_EQ(r.stop, rtos_host::Stop::Error) << r.report;
    EXPECT_NE(r.report.find(GetParam().report), std::string::npos) << r.report;
}

// The limits in the reports belong to the broken state: latency 0 allows 32 MHz in range 1.
// Clearing the two-bit voltage field selects range 4, since range 1 is coded as 3, and there
// latency 4 allows only 25 MHz.
INSTANTIATE_TEST_SUITE_P(
    Clocks, ChipRules,
    testing::Values(
        Rule{"FlashLatencyTooLowFor160MHz", [] { quor_reg_clear(0x40022000u, 0xFu); },
             "core clock 160.0 MHz with flash latency 0 in voltage range 1 (at most 32.0 MHz)"},
        Rule{"VoltageRangeTooLowFor160MHz", [] { quor_reg_clear(kPwr + 0x0C, 3u << 16); },
             "core clock 160.0 MHz with flash latency 4 in voltage range 4 (at most 25.0 MHz)"},
        Rule{"PllReconfiguredWhileOn", [] { quor_reg_write32(kRcc + 0x28, 0); },
             "PLL1 configured while it is on"},
        Rule{"PllStoppedUnderTheSystemClock", [] { quor_reg_clear(kRcc, 1u << 24); },
             "PLL1 switched off while it drives the system clock"},
        Rule{"BackupDomainWrittenWhileProtected",
             [] {
                 // Start-up leaves the backup domain writable, so the protection has to be put
                 // back before the write can be refused.
                 quor_reg_clear(kPwr + 0x28, 1u);
                 quor_reg_write32(kRcc + 0xF0, 0);
             },
             "BDCR written while the backup domain is write-protected"}),
    [](const testing::TestParamInfo<Rule>& i) { return std::string(i.param.name); });

// ---- Bus gating ------------------------------------------------------------------------

struct BusCase {
    const char* name;
    std::function<void()> body;
    bool fails;  // a failed check
    // Read after the body has returned. Cases that expect a failed check crash before that point,
    // so they leave register, mask and value at 0.
    uint32_t reg;
    uint32_t mask;
    uint32_t value;  // reg & mask afterwards
};

void PrintTo(const BusCase& c, std::ostream* os) {
    *os << c.name;
}

class Bus : public testing::TestWithParam<BusCase> {};

TEST_P(Bus, EnableDisableAndResetKeepTheChipsState) {
    const BusCase& c = GetParam();
    harness::Options options;
    // A case that must not fail also must not stop, so the harness is told which of the two to
    // expect.
    options.expect_stop = c.fails;
    options.nvm_debug = true;  // a crash halts with its report
    uint32_t after = 0;
    harness::Result r = harness::run(
        [&] {
            c.body();
            after = quor_reg_read32(c.reg) & c.mask;
        },
        options);
    // A crash ends the run inside the body, which leaves the value at its initial 0; only the
    // report means anything then.
    if (c.fails) {
        EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed")) << r.report;
    } else {
        EXPECT_EQ(after, c.value);
    }
}

// Enabling an APB peripheral checks that it is still held in reset, then releases it and starts
// its clock. Most cases here follow from that: a repeated enable or a disable without an enable
// fails, while blocks with no reset bit skip the check.
INSTANTIATE_TEST_SUITE_P(
    Ids, Bus,
    testing::Values(
        BusCase{"UnusedApbStaysDisabledInReset", [] {}, false, kRcc + 0x74, 1u << 0, 1u << 0},
        BusCase{"ApbTwiceFails",
                [] {
                    // The first call releases the reset; the second finds it released and fails.
                    quor_hal_bus_enable(QuorHalBusUSART2);
                    quor_hal_bus_enable(QuorHalBusUSART2);
                },
                true, 0, 0, 0},
        BusCase{"AhbTwiceIsHarmless",
                [] {
                    // AHB blocks have no such check, so the second call just sets the same bit
                    // again.
                    quor_hal_bus_enable(QuorHalBusCRC);
                    quor_hal_bus_enable(QuorHalBusCRC);
                },
                false, kRcc + 0x88, 1u << 12, 1u << 12},
        BusCase{"ZeroMaskDoesNothing", [] { quor_hal_bus_enable(QuorHalBusPKA); }, false,
                kRcc + 0x8C, 1u << 19, 0},
        BusCase{"IdOutOfRangeFails", [] { quor_hal_bus_enable(static_cast<QuorHalBus>(100)); },
                true, 0, 0, 0},
        // Peripherals without a reset bit pass the enable check.
        BusCase{"WatchdogHasNoResetBit", [] { quor_hal_bus_enable(QuorHalBusWWDG); }, false,
                kRcc + 0x9C, 1u << 11, 1u << 11},
        BusCase{"DataCacheHasNoResetBit", [] { quor_hal_bus_enable(QuorHalBusDCACHE1); }, false,
                kRcc + 0x88, 1u << 30, 1u << 30},
        BusCase{"WholeRegisterActsOnItsRealBits", [] { quor_hal_bus_enable(QuorHalBusAPB1_GRP2); },
                false, kRcc + 0xA0, 0xFFFFFFFFu, 0x008002E2u},
        BusCase{"DisableOfADisabledApbFails", [] { quor_hal_bus_disable(QuorHalBusTIM2); }, true, 0,
                0, 0},
        BusCase{"ResetPulseKeepsTheClock",
                [] {
                    // The pulse must touch only the reset bit. The case after this one looks at
                    // that bit and expects it released.
                    quor_hal_bus_enable(QuorHalBusTIM6);
                    quor_hal_bus_reset(QuorHalBusTIM6);
                },
                false, kRcc + 0x9C, 1u << 4, 1u << 4},
        BusCase{"ResetPulseEndsReleased",
                [] {
                    quor_hal_bus_enable(QuorHalBusTIM6);
                    quor_hal_bus_reset(QuorHalBusTIM6);
                },
                false, kRcc + 0x74, 1u << 4, 0},
        BusCase{"DisableAssertsResetAndStopsTheClock",
                [] {
                    quor_hal_bus_enable(QuorHalBusTIM6);
                    quor_hal_bus_disable(QuorHalBusTIM6);
                    // The clock bit alone would look the same if disable had done nothing. This
                    // third call proves that the reset was asserted, as it would crash otherwise.
                    quor_hal_bus_enable(QuorHalBusTIM6);  // passes its check again
                },
                false, kRcc + 0x9C, 1u << 4, 1u << 4}),
    [](const testing::TestParamInfo<BusCase>& i) { return std::string(i.param.name); });

// ---- Kernel clock query ------------------------------------------------------------------

TEST(Clock, SdmmcKernelClockIsPll1P) {
    uint32_t hz = 0;
    harness::run([&] {
        // The query follows the selected source, so PLL1 P is chosen first. A 16 MHz HSE times N
        // 10, divided by P 1, gives the 160 MHz expected below.
        quor_hal_rcc_sdmmc_select_pll1p();
        hz = quor_hal_clock_get_freq(QuorHalClockHwSdMmc12);
    });
    EXPECT_EQ(hz, 160000000u);
}

TEST(Clock, Sai1QueryBeforeItsKernelClockIsSelectedStops) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;
    harness::Result r = harness::run(
        [] {
            // Audio start-up selects PLL1 P; take the selection back first.
            quor_reg_modify(QUOR_RCC_CCIPR2, QUOR_RCC_CCIPR2_SAI1SEL_MASK, 0);
            // With the selection taken back, the query has to fail its check rather than return a
            // frequency for a clock the peripheral is not using.
            quor_hal_clock_get_freq(QuorHalClockHwSAI1);
        },
        options);
    EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed")) << r.report;
}

// ---- Memory protection -------------------------------------------------------------------

TEST(Mpu, StackGuardIsTheFirstWholeGranuleOfTheStack) {
    // 256 bytes, which leaves room for the search below, the largest offset and a complete guard
    // granule after it.
    static uint32_t stack[64];
    harness::run([&] {
        // A granule boundary as the device sees it.
        uint32_t* granule = stack;
        // The host aligns the array as it likes, so the boundary is searched for in device
        // addresses. The MPU works in 32-byte granules, so at most seven words are skipped.
        while (quor_hal_memory_device_address(granule) % 32 != 0) {
            granule++;
        }
        uint32_t base = quor_hal_memory_device_address(granule);
        for (uint32_t offset : {0u, 4u, 28u}) {
            // Keeps a thread switch from coming between setting the region and reading it back.
            QUOR_CRITICAL_ENTER();
            quor_hal_mpu_set_stack_protection(granule + offset / 4);
            const mcu::MpuModel::Region& guard = mcu::mpu_model().region(QuorHalMpuRegionStack);
            // Only an aligned start keeps its own granule. Offsets 4 and 28 round up to base + 32,
            // because rounding down would protect memory that lies below the stack.
            uint32_t expected = offset == 0 ? base : base + 32;
            EXPECT_EQ(guard.base(), expected) << offset;
            // The limit is the last byte covered, so a single granule ends at base + 31.
            EXPECT_EQ(guard.limit(), expected + 31) << offset;
            EXPECT_EQ(guard.access(), 3u);  // read-only for everyone
            QUOR_CRITICAL_EXIT();
        }
    });
}

TEST(Mpu, GuardsAndArgumentChecks) {
    struct Case {
        const char* name;
        std::function<void()> body;
        const char* report;
    };
    // The first case is a real write caught by the null guard region that start-up installs. The
    // other two never reach the MPU: an address 16 bytes off a 32-byte boundary and a size of zero
    // are refused by assertions.
    const Case cases[] = {
        {"WriteToTheNullGuard", [] { quor_reg_write32(0x00000100u, 1); },
         "MemManage fault: write of 0x00000001 to 0x00000100: MPU region 0 is read-only"},
        {"UnalignedAddress",
         [] { quor_hal_mpu_protect_read_only(QuorHalMpuRegionStack, 0x20000010u, 32); },
         "quor_assert failed"},
        {"ZeroSize", [] { quor_hal_mpu_protect_read_only(QuorHalMpuRegionStack, 0x20000000u, 0); },
         "quor_assert failed"},
    };
    for (const Case& c : cases) {
        harness::Options options;
        options.expect_stop = true;
        // Each case gets a run of its own, because the first stop ends the run it happens in.
        harness::Result r = harness::run(c.body, options);
        EXPECT_NE(r.report.find(c.report), std::string::npos) << c.name << ": " << r.report;
    }
}

// ---- Non-volatile record ----------------------------------------------------------------

TEST(Nvm, ACrashNeverWritesIntoARecordOfANewerLayout) {
    constexpr uint32_t kVersion = 0x40036404u, kFaultData = 0x40036410u;
    uint32_t newer = 0, ours = 0;
    harness::run([&] {
        // Start-up or an earlier crash may have left a value here. Clearing it makes a refused
        // write visible as 0.
        quor_reg_write32(kFaultData, 0);
        // One version above the current one stands for a record written by newer firmware, whose
        // fields may lie elsewhere.
        quor_reg_write32(kVersion, QUOR_HAL_NVM_VERSION + 1);
        quor_hal_nvm_set_fault_data(0x20001234u);
        newer = quor_reg_read32(kFaultData);
        // The same call under the matching version must store the value. This shows that the first
        // one was held back by the version, and it leaves the record in the layout this code
        // expects.
        quor_reg_write32(kVersion, QUOR_HAL_NVM_VERSION);
        quor_hal_nvm_set_fault_data(0x20001234u);
        ours = quor_reg_read32(kFaultData);
    });
    EXPECT_EQ(newer, 0u);
    EXPECT_EQ(ours, 0x20001234u);
}

// ---- USB ------------------------------------------------------------------------------

TEST(Usb, ComesUpInvisibleOnTheBus) {
    harness::Result r = harness::run([] {});
    // The peripheral is fully started but keeps its pull-up off, so a host sees no device until
    // something connects it on purpose.
    EXPECT_TRUE(mcu::usb_otg_model().soft_disconnected());
    EXPECT_NE(r.log.find("[QuorHalUsb] \x1b[0mInit OK"), std::string::npos) << r.log;
    // Pins 11 and 12 of port A carry the USB data lines, and alternate mode hands them to the USB
    // peripheral.
    for (unsigned pin : {11u, 12u}) {
        EXPECT_EQ(mcu::gpio_model().pin(0, pin).mode, mcu::GpioModel::Alternate) << pin;
    }
}

TEST(Usb, AStepThatTimesOutIsLoggedAndTheSystemRunsOn) {
    // Start-up's core soft reset will now never report completion. Unlike the dead clocks above,
    // this wait has a time limit.
    mcu::usb_otg_model().set_stuck_reset(true);
    bool ran = false;
    harness::Result r = harness::run([&] { ran = true; });
    mcu::usb_otg_model().set_stuck_reset(false);
    // The body runs only after start-up, so reaching it shows that the USB failure did not hold up
    // the system.
    EXPECT_TRUE(ran);
    EXPECT_NE(r.log.find("[E][QuorHalUsb] \x1b[0mFailed to reset USB core"), std::string::npos)
        << r.log;
    // A failed step must also keep the module from logging success.
    EXPECT_EQ(r.log.find("[QuorHalUsb] \x1b[0mInit OK"), std::string::npos) << r.log;
}

// ---- Leaving the image -------------------------------------------------------------------

TEST(Cortex, TheJumpLeavesTheCoreAsTheBootLoaderExpectsIt) {
    harness::Options options;
    options.expect_stop = true;
    harness::Result r = harness::run(
        [] {
            // Deinit comes before the jump, so the next program does not inherit peripherals held
            // in reset by the early phase. The jump does not return, and the harness reports it as
            // a halt.
            quor_hal_deinit_early();
            quor_hal_cortex_jump(QuorHalCortexJumpDFU);
        },
        options);
    EXPECT_EQ(r.stop, rtos_host::Stop::Halted);
    EXPECT_NE(r.report.find("jump to 0x0BF90000"), std::string::npos) << r.report;
    // The run is over, so the model's registers are read directly over its bus. The vector table
    // must already point at the boot loader, or its first interrupt would land in this image.
    EXPECT_EQ(mcu::bus_read(0xE000ED08u, 4), 0x0BF90000u);  // VTOR
    EXPECT_EQ(mcu::bus_read(0xE000E010u, 4) & 1u, 0u);      // tick stopped
    EXPECT_EQ(mcu::bus_read(0x40030400u, 4) & 1u, 0u);      // instruction cache off
    EXPECT_EQ(mcu::bus_read(kPwr + 0x2C, 4) & 1u, 0u);      // dead-battery pull-downs back
    // An interrupt left enabled could fire in the boot loader before it has a handler for it.
    EXPECT_FALSE(mcu::irq_is_enabled(11));                  // EXTI0, enabled at start-up
    // The early phase's APB reset is undone.
    EXPECT_EQ(mcu::bus_read(kRcc + 0x74, 4), 0u);
}

TEST(Cortex, JumpTargetsAreTheImagesVectorTables) {
    harness::run([] {
        // Each target is the address of a vector table, from which the core takes its initial
        // stack pointer and reset handler.
        EXPECT_EQ(quor_hal_cortex_resolve_jump_address(QuorHalCortexJumpDFU), 0x0BF90000u);
        EXPECT_EQ(quor_hal_cortex_resolve_jump_address(QuorHalCortexJumpSRAM), 0x20000000u);
        EXPECT_EQ(quor_hal_cortex_resolve_jump_address(QuorHalCortexJumpFlash), 0x08000000u);
    });
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;
    harness::Result r = harness::run(
        [] { quor_hal_cortex_resolve_jump_address(static_cast<QuorHalCortexJumpType>(3)); },
        options);
    EXPECT_TRUE(harness::is_crash_report(r.report, "Invalid parameter")) << r.report;
}

}  // namespace
