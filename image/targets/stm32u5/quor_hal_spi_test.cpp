// The SPI bus layer on SPI1 against the SPI model, and SPI2 fed by a
// triggered, circular GPDMA1 list as a scan driver runs it.
#include "targets/hal/quor_hal_spi.h"
#include "targets/hal/quor_hal_bus.h"

#include <gtest/gtest.h>

#include <vector>

#include "harness/crash_case_test.h"
#include "harness/harness.h"
#include "mcu/gpdma_model.h"
#include "mcu/gpio_model.h"
#include "mcu/rcc_model.h"
#include "mcu/spi_model.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/hal/quor_hal_spi_config.h"
#include "targets/stm32u5/quor_hal_dma_regs.h"
#include "targets/stm32u5/quor_hal_spi_regs.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr unsigned kPortA = 0, kCsPin = 6;

// Keeps each frame with the time it ended and the chip-select level then.
struct Capture : mcu::SpiDevice {
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> at_ns;
    // Only a frame can turn this false, so it stays true if nothing was sent; the test compares
    // the bytes as well.
    bool cs_low_throughout = true;
    // Outside the SPI modes 0 to 3, so a mode check cannot pass unless a frame has arrived.
    unsigned mode = 99;
    mcu::SpiModel* bus;
    // Attaches for the object's lifetime. The destructor detaches, or the model would keep a
    // pointer to a dead stack object.
    explicit Capture(mcu::SpiModel& m) : bus(&m) { m.attach(this); }
    ~Capture() override { bus->attach(nullptr); }
    uint32_t frame(uint32_t mosi, unsigned bits) override {
        EXPECT_EQ(bits, 8u);
        bytes.push_back(uint8_t(mosi));
        at_ns.push_back(mcu::now_ns());
        mode = bus->clock_mode();
        // Chip select is judged for SPI1 only, since the SPI2 tests do not drive this pin. A high
        // output while a frame ends means the display was not selected.
        if (bus == &mcu::spi1_model() && mcu::gpio_model().pin(kPortA, kCsPin).output) {
            cs_low_throughout = false;
        }
        return 0;
    }
};

bool spi1_clocked() {
    // Bit 12 of APB2ENR is SPI1's clock enable.
    return mcu::rcc_model().reg(mcu::RccModel::APB2ENR) & (1u << 12);
}

QuorHalSpiBusHandle* const display = &quor_hal_spi_bus_handle_back_display;

TEST(QuorHalSpi, ATransferSendsEveryByteInOrderAtTheBusRateUnderChipSelect) {
    harness::run([] {
        Capture wire(mcu::spi1_model());
        EXPECT_TRUE(mcu::gpio_model().pin(kPortA, kCsPin).output);
        EXPECT_TRUE(mcu::gpio_model().routed(kPortA, 5, 5));  // SCK
        EXPECT_TRUE(mcu::gpio_model().routed(kPortA, 7, 5));  // MOSI
        std::vector<uint8_t> data(6400);
        for (size_t i = 0; i < data.size(); i++) {
            // The second term keeps the pattern from repeating every 256 bytes: index 0 gives 0
            // and index 256 gives 1. A block sent twice or skipped would therefore show.
            data[i] = uint8_t(i * 31 + (i >> 8));
        }
        quor_hal_spi_acquire(display);
        EXPECT_FALSE(mcu::gpio_model().pin(kPortA, kCsPin).output);
        const uint64_t t0 = mcu::now_ns();
        EXPECT_TRUE(quor_hal_spi_bus_tx(display, data.data(), data.size(), 100));
        const uint64_t took = mcu::now_ns() - t0;
        // Everything is on the wire when the call returns.
        EXPECT_EQ(wire.bytes, data);
        quor_hal_spi_release(display);

        EXPECT_TRUE(wire.cs_low_throughout);
        EXPECT_EQ(wire.mode, 3u);
        // 80 MHz: 100 ns a byte, back to back while the FIFO is kept full.
        EXPECT_GE(took, 6400u * 100u);
        // 6400 bytes at 100 ns take 640,000 ns, and the bound allows 10 % more. A sender that let
        // the FIFO run dry between bytes would go over it.
        EXPECT_LT(took, 6400u * 100u * 11 / 10);
        EXPECT_EQ(wire.at_ns[1] - wire.at_ns[0], 100u);
        // Idle bus: select high, clock off.
        EXPECT_TRUE(mcu::gpio_model().pin(kPortA, kCsPin).output);
        // The clock is on only between acquire and release.
        EXPECT_FALSE(spi1_clocked());

        // The next transaction starts from scratch and works the same.
        wire.bytes.clear();
        const uint8_t one = 0xA5;
        // Release has put the peripheral back into reset, so this acquire must write the whole
        // preset again for the byte to come out right.
        quor_hal_spi_acquire(display);
        EXPECT_TRUE(quor_hal_spi_bus_tx(display, &one, 1, 100));
        quor_hal_spi_release(display);
        EXPECT_EQ(wire.bytes, std::vector<uint8_t>{0xA5});
    });
}

TEST(QuorHalSpi, AWireThatStopsTimesOutAndReportsFailure) {
    harness::run([] {
        std::vector<uint8_t> data(64, 0x55);
        quor_hal_spi_acquire(display);
        // Stalled only after the acquire, so the failure falls inside the transmit and not in the
        // set-up.
        mcu::spi1_model().set_stalled(true);
        const uint64_t t0 = mcu::now_ns();
        EXPECT_FALSE(quor_hal_spi_bus_tx(display, data.data(), data.size(), 100));
        const uint64_t waited_ms = (mcu::now_ns() - t0) / 1'000'000;
        EXPECT_GE(waited_ms, 100u);
        // Once a wait for FIFO room has failed, the wait for TXC is skipped. The call therefore
        // ends soon after its single 100 ms deadline instead of running a second one.
        EXPECT_LT(waited_ms, 110u);
        mcu::spi1_model().set_stalled(false);
        // A failed transmit leaves the caller owning the bus, so release is still due and must
        // still stop the clock.
        quor_hal_spi_release(display);
        EXPECT_FALSE(spi1_clocked());
    });
}

class QuorHalSpiMisuse : public testing::TestWithParam<harness::CrashCase> {};

TEST_P(QuorHalSpiMisuse, IsAFailedCheck) {
    harness::expect_crash(GetParam());
}

// A valid address for the cases where the buffer is not what should fail.
const uint8_t byte = 0;
// Shares the bus but never owns it. Its callback is null, so the ownership check in release has to
// fire before the callback is used.
QuorHalSpiBusHandle other = {&quor_hal_spi_bus_1, nullptr, nullptr, nullptr, nullptr, nullptr};

INSTANTIATE_TEST_SUITE_P(
    Cases, QuorHalSpiMisuse,
    testing::Values(harness::CrashCase{"EmptyTransfer", "quor_check failed",
                                       [] {
                                           // The failed checks all report the same text, so each
                                           // case keeps its other arguments valid. Without this
                                           // acquire the ownership check would fire and hide the
                                           // one on size.
                                           quor_hal_spi_acquire(display);
                                           (void)quor_hal_spi_bus_tx(display, &byte, 0, 100);
                                       }},
                    harness::CrashCase{"NullBuffer", "quor_check failed",
                                       [] {
                                           quor_hal_spi_acquire(display);
                                           (void)quor_hal_spi_bus_tx(display, nullptr, 1, 100);
                                       }},
                    harness::CrashCase{"TransferWithoutTheBus", "quor_check failed",
                                       [] { (void)quor_hal_spi_bus_tx(display, &byte, 1, 100); }},
                    harness::CrashCase{"ReleaseByAnotherHandle", "quor_check failed",
                                       [] {
                                           quor_hal_spi_acquire(display);
                                           quor_hal_spi_release(&other);
                                       }},
                    harness::CrashCase{"NullHandle", "quor_check failed",
                                       [] { quor_hal_spi_acquire(nullptr); }}),
    harness::crash_case_name);

// One list item: the channel reloads all of its transfer registers from it.
struct Item {
    // The controller reads these words in this order, so fields must not be moved or inserted. The
    // link word chooses which registers are loaded; here it selects all six.
    uint32_t tr1, tr2, br1, sar, dar, llr;
};

int scan_passes = 0;
uint32_t scan_channel = 0;
void scan_isr(void*) {
    const uint32_t ch = QUOR_GPDMA_CH(scan_channel);
    // Writes back just the flags that were read as set. A flag left standing would raise the
    // interrupt again at once.
    quor_reg_write32(ch + QUOR_GPDMA_CFCR,
                     quor_reg_read32(ch + QUOR_GPDMA_CSR) & QUOR_GPDMA_SR_ALL);
    scan_passes++;
}

TEST(QuorHalSpi, Spi2SendsOneTableBytePerTriggerFromACircularList) {
    harness::run([] {
        Capture wire(mcu::spi2_model());
        // SPI2 from the system clock ÷ 8 (20 MHz), transmit-only master fed by DMA.
        quor_hal_bus_enable(QuorHalBusSPI2);
        quor_reg_modify(0x46020C00u + 0x0E0u, 3u << 16, 1u << 16);
        const uint32_t spi = QUOR_SPI2_BASE;
        // The 7 means 8-bit frames, and MBR 2 divides 160 MHz by 8.
        quor_reg_write32(spi + QUOR_SPI_CFG1,
                         7u | QUOR_SPI_CFG1_TXDMAEN | (2u << QUOR_SPI_CFG1_MBR_SHIFT));
        quor_reg_write32(spi + QUOR_SPI_CFG2, QUOR_SPI_CFG2_MASTER | QUOR_SPI_CFG2_SSM |
                                                  (1u << QUOR_SPI_CFG2_COMM_SHIFT));
        // SSI goes high before SPE, since a master that sees its active-low select as low faults
        // on enable.
        quor_reg_write32(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SSI);
        quor_reg_set(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SPE);
        quor_reg_set(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_CSTART);
        // 8 bits at 20 MHz take 400 ns.
        EXPECT_EQ(mcu::spi2_model().frame_ns(), 400u);

        static uint8_t table[24];
        for (int i = 0; i < 24; i++) {
            table[i] = uint8_t(0x40 + i);
        }
        static Item node;
        // Each update bit reloads one register from the item. Reloading count and source is what
        // restarts the table after every pass, and reloading the link keeps the list circular.
        const uint32_t link = QUOR_GPDMA_LLR_UT1 | QUOR_GPDMA_LLR_UT2 | QUOR_GPDMA_LLR_UB1 |
                              QUOR_GPDMA_LLR_USA | QUOR_GPDMA_LLR_UDA | QUOR_GPDMA_LLR_ULL |
                              (quor_hal_dma_address(&node) & QUOR_GPDMA_LLR_LA_MASK);
        // Only the source address increments, so the channel walks the table while each byte goes
        // to the same data register. In burst trigger mode each trigger releases one single-byte
        // burst.
        node = {QUOR_GPDMA_TR1_SINC,
                QUOR_GPDMA_TR2_REQSEL(QUOR_GPDMA_REQ_SPI2_TX) |
                    QUOR_GPDMA_TR2_TRIGM(QUOR_GPDMA_TRIGM_BURST) | QUOR_GPDMA_TR2_TRIGSEL(46) |
                    QUOR_GPDMA_TR2_TRIGPOL(1) | QUOR_GPDMA_TR2_TCEM(QUOR_GPDMA_TCEM_LAST_LLI),
                24,
                quor_hal_dma_address(table),
                spi + QUOR_SPI_TXDR,
                link};
        ASSERT_TRUE(quor_hal_dma_allocate_gpdma_channel(&scan_channel));
        quor_hal_interrupt_set_isr(
            (QuorHalInterruptId)quor_hal_dma_get_gpdma_interrupt_id(scan_channel), scan_isr,
            nullptr);
        const uint32_t ch = QUOR_GPDMA_CH(scan_channel);
        // An empty block: the channel starts by loading the item, which links to itself.
        quor_reg_write32(ch + QUOR_GPDMA_CLBAR, quor_hal_dma_address(&node) & 0xFFFF0000u);
        // The byte count is left at zero, so the first thing the channel does after EN is follow
        // this link. EN comes last, when base and link are in place.
        quor_reg_write32(ch + QUOR_GPDMA_CLLR, link);
        quor_reg_write32(ch + QUOR_GPDMA_CCR, QUOR_GPDMA_CR_TCIE | QUOR_GPDMA_CR_EN);

        const uint64_t t0 = mcu::now_ns();
        std::vector<uint64_t> edges;
        for (int line = 0; line < 60; line++) {
            while (mcu::now_ns() < t0 + uint64_t(line) * 18000) {
                (void)quor_reg_read32(0xE0001004u);
            }
            edges.push_back(mcu::now_ns());
            mcu::gpdma_model().trigger(46);
        }
        // Gives the last trigger a full line period to get its byte out.
        while (mcu::now_ns() < t0 + 61 * 18000) {
            (void)quor_reg_read32(0xE0001004u);
        }
        ASSERT_EQ(wire.bytes.size(), 60u);
        for (size_t i = 0; i < wire.bytes.size(); i++) {
            // The table wraps after 24 bytes: byte 24 is 0x40 again, and the last one, byte 59, is
            // 0x4B.
            EXPECT_EQ(wire.bytes[i], 0x40 + i % 24) << i;
            // A beat, then one frame on the wire.
            EXPECT_GE(wire.at_ns[i] - edges[i], 400u) << i;
            EXPECT_LT(wire.at_ns[i] - edges[i], 500u) << i;
        }
        // 60 triggers make two full passes of 24 and leave 12 bytes of a third, which raises no
        // interrupt.
        EXPECT_EQ(scan_passes, 2);
        // No trigger arrived while an earlier one was still waiting to be served.
        EXPECT_EQ(quor_reg_read32(ch + QUOR_GPDMA_CSR) & QUOR_GPDMA_SR_TOF, 0u);
        quor_hal_dma_free_gpdma_channel(scan_channel);
    });
}

TEST(QuorHalSpi, AMasterThatSeesItsOwnSelectActiveFaultsOnEnable) {
    harness::run([] {
        quor_hal_bus_enable(QuorHalBusSPI2);
        const uint32_t spi = QUOR_SPI2_BASE;
        QuorHalSpiBusCfg cfg = quor_hal_spi_preset_back_display;
        quor_hal_spi_bus_set_config(spi, &cfg);
        // Software select left active (SSI low with an active-low select).
        quor_reg_clear(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SSI);
        quor_reg_set(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SPE);
        // The mode fault makes the hardware drop both SPE and MASTER, so enabling again is not
        // enough: the settings have to be rewritten.
        EXPECT_FALSE(quor_reg_read32(spi + QUOR_SPI_CR1) & QUOR_SPI_CR1_SPE);
        EXPECT_TRUE(quor_reg_read32(spi + QUOR_SPI_SR) & QUOR_SPI_SR_MODF);
        EXPECT_FALSE(quor_reg_read32(spi + QUOR_SPI_CFG2) & QUOR_SPI_CFG2_MASTER);

        // The settings record sets the level itself, and leaves an enabled peripheral alone.
        quor_reg_write32(spi + QUOR_SPI_IFCR, QUOR_SPI_IFCR_MODFC);
        // Works because the fault has cleared SPE; otherwise the call would return early. It puts
        // back both SSI and MASTER, and the enable below then holds.
        quor_hal_spi_bus_set_config(spi, &cfg);
        quor_reg_set(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SPE);
        EXPECT_TRUE(quor_reg_read32(spi + QUOR_SPI_CR1) & QUOR_SPI_CR1_SPE);
        const uint32_t cfg1 = quor_reg_read32(spi + QUOR_SPI_CFG1);
        // Asks for 16-bit frames, a change that would show in CFG1 if the call touched an enabled
        // peripheral.
        cfg.data_width = 15;
        quor_hal_spi_bus_set_config(spi, &cfg);
        EXPECT_EQ(quor_reg_read32(spi + QUOR_SPI_CFG1), cfg1);
        quor_reg_clear(spi + QUOR_SPI_CR1, QUOR_SPI_CR1_SPE);
        quor_hal_bus_disable(QuorHalBusSPI2);
    });
}

}  // namespace
