// The GPDMA1 channel allocator, and channels programmed at register level
// against the GPDMA1 model: memory copies, linked lists, triggers, and each
// error a channel reports.
#include "targets/hal/quor_hal_dma.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/check.h"
#include "harness/crash_case_test.h"
#include "harness/harness.h"
#include "mcu/gpdma_model.h"
#include "mcu/mcu.h"
#include "targets/hal/quor_hal_interrupt.h"
#include "targets/stm32u5/quor_hal_dma_regs.h"
#include "targets/stm32u5/reg.h"

namespace {

// Channel 4's source address register, for example, is 0x40020050 + 4 * 0x80 + 0x4C = 0x4002029C.
uint32_t ch_reg(uint32_t channel, uint32_t offset) {
    return QUOR_GPDMA_CH(channel) + offset;
}

// Simulated time moves with register accesses, so the read in the loop is what lets it end.
void advance_us(uint64_t us) {
    const uint64_t until = mcu::now_ns() + us * 1000;
    while (mcu::now_ns() < until) {
        (void)quor_reg_read32(0xE0001004u);  // the cycle counter: time passes
    }
}

// Drains the allocator to show its order and its limit, then recycles one channel.
TEST(QuorHalDma, ChannelsComeFromElevenDownAndTheTwoDimensionalOnesNever) {
    harness::run([] {
        // Start-up's audio set-up holds the first channel handed out.
        EXPECT_TRUE(quor_hal_gpdma_channel[11].allocated);
        std::vector<uint32_t> got;
        // A number no channel has, so a call that returned true without storing a result would
        // show up.
        uint32_t ch = 99;
        while (quor_hal_dma_allocate_gpdma_channel(&ch)) {
            got.push_back(ch);
            EXPECT_EQ(quor_hal_dma_get_gpdma_interrupt_id(ch),
                      QuorHalInterruptIdGPDMA1Channel0 + ch);
        }
        // Eleven channels remain of the twelve linear ones, because start-up already holds number
        // 11.
        EXPECT_EQ(got, (std::vector<uint32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
        for (uint32_t c = 12; c < 16; c++) {
            EXPECT_FALSE(quor_hal_gpdma_channel[c].allocated);
        }
        // A freed number is handed out again, and comes back clean.
        quor_reg_write32(ch_reg(4, QUOR_GPDMA_CSAR), 0x1234);
        quor_hal_dma_free_gpdma_channel(4);
        ASSERT_TRUE(quor_hal_dma_allocate_gpdma_channel(&ch));
        // The other linear channels are still held, so the downward search can find only 4.
        EXPECT_EQ(ch, 4u);
        EXPECT_EQ(quor_reg_read32(ch_reg(4, QUOR_GPDMA_CSAR)), 0u);
    });
}

class QuorHalDmaMisuse : public testing::TestWithParam<harness::CrashCase> {};

// Each case passes when its body stops the system with the message given beside it.
TEST_P(QuorHalDmaMisuse, StopsTheSystem) {
    harness::expect_crash(GetParam());
}

// Stands for another driver's handler; its body is empty because it is never expected to run.
void keep_sdmmc_handler(void*) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuorHalDmaMisuse,
    testing::Values(harness::CrashCase{"InterruptIdOfChannel16", "Invalid GPDMA channel",
                                       [] { (void)quor_hal_dma_get_gpdma_interrupt_id(16); }},
                    harness::CrashCase{"InterruptIdOfAFreeChannel",
                                       "GPDMA channel is not allocated",
                                       [] { (void)quor_hal_dma_get_gpdma_interrupt_id(3); }},
                    harness::CrashCase{"FreeChannel16", "quor_check failed",
                                       [] { quor_hal_dma_free_gpdma_channel(16); }},
                    // Freeing a channel nobody holds must not unhook another driver.
                    harness::CrashCase{"FreeAChannelNeverAllocated", "quor_check failed",
                                       [] {
                                           // Nothing has allocated channel 0, so its stored
                                           // interrupt id is still the zero of static storage.
                                           // Without the allocated check, the free would clear the
                                           // handler of whatever interrupt has that id.
                                           quor_hal_interrupt_set_isr(QuorHalInterruptIdSdMmc1,
                                                                      keep_sdmmc_handler, nullptr);
                                           quor_hal_dma_free_gpdma_channel(0);
                                       }},
                    harness::CrashCase{"FreeTwice", "quor_check failed",
                                       [] {
                                           uint32_t ch;
                                           quor_check(quor_hal_dma_allocate_gpdma_channel(&ch));
                                           quor_hal_dma_free_gpdma_channel(ch);
                                           // The first call cleared the allocated flag, so this
                                           // one fails the check before it touches the channel.
                                           quor_hal_dma_free_gpdma_channel(ch);
                                       }}),
    harness::crash_case_name);

// A channel the test drives as a driver would, with its interrupt counted.
struct Channel {
    // Channel number, filled in by the allocator; the handler uses it to find its registers.
    uint32_t n = 0;
    int interrupts = 0;
    uint32_t flags = 0;  // flags seen by the handler, which clears them
    // Runs as the channel's interrupt handler, with the owning object as context.
    static void isr(void* context) {
        auto* c = static_cast<Channel*>(context);
        const uint32_t sr = quor_reg_read32(ch_reg(c->n, QUOR_GPDMA_CSR));
        // Accumulates over all interrupts. The idle flag is bit 0, outside the 0x7F00 mask, so it
        // never appears here.
        c->flags |= sr & QUOR_GPDMA_SR_ALL;
        // Clears exactly the flags that were read, so one raised in between stays pending and
        // brings another interrupt.
        quor_reg_write32(ch_reg(c->n, QUOR_GPDMA_CFCR), sr & QUOR_GPDMA_SR_ALL);
        c->interrupts++;
    }
    // The handler is set after allocation because allocating clears the slot. The registered
    // pointer is this object's address, so a Channel must not be copied or moved while in use.
    Channel() {
        quor_check(quor_hal_dma_allocate_gpdma_channel(&n));
        quor_hal_interrupt_set_isr((QuorHalInterruptId)quor_hal_dma_get_gpdma_interrupt_id(n), isr,
                                   this);
    }
    // Resets the channel and unhooks the handler, so no interrupt can reach a destroyed object.
    ~Channel() { quor_hal_dma_free_gpdma_channel(n); }
    void reg(uint32_t offset, uint32_t value) { quor_reg_write32(ch_reg(n, offset), value); }
    uint32_t reg(uint32_t offset) { return quor_reg_read32(ch_reg(n, offset)); }
    // Programs a memory-to-memory block without starting it, so a test can override single
    // registers before start. The width applies to both sides, and the length is in bytes whatever
    // the width.
    void copy(const void* from, void* to, uint32_t bytes, uint32_t width_log2) {
        reg(QUOR_GPDMA_CTR1, QUOR_GPDMA_TR1_SDW(width_log2) | QUOR_GPDMA_TR1_DDW(width_log2) |
                                 QUOR_GPDMA_TR1_SINC | QUOR_GPDMA_TR1_DINC);
        reg(QUOR_GPDMA_CTR2, QUOR_GPDMA_TR2_SWREQ);
        reg(QUOR_GPDMA_CBR1, bytes);
        reg(QUOR_GPDMA_CSAR, quor_hal_dma_address(from));
        reg(QUOR_GPDMA_CDAR, quor_hal_dma_address(to));
    }
    void start(uint32_t ie) {
        // The interrupt enables go in while the channel is still off. The second write replaces
        // the whole register, so it has to repeat them.
        reg(QUOR_GPDMA_CCR, ie);
        reg(QUOR_GPDMA_CCR, ie | QUOR_GPDMA_CR_EN);
    }
    bool idle() { return reg(QUOR_GPDMA_CSR) & QUOR_GPDMA_SR_IDLEF; }
};

// Runs the same copy at 1, 2 and 4 bytes per beat.
TEST(QuorHalDma, MemoryCopyMovesEveryByteAndInterruptsAtHalfAndEnd) {
    harness::run([] {
        // 1000 bytes divide evenly by all three widths; the 0xEE filling makes any byte not
        // written visible.
        std::vector<uint8_t> from(1000), to(1000, 0xEE);
        for (size_t i = 0; i < from.size(); i++) {
            from[i] = uint8_t(i * 13 + 1);
        }
        for (uint32_t width : {0u, 1u, 2u}) {
            std::fill(to.begin(), to.end(), 0xEE);
            // Built anew in each pass, so every width starts from a reset channel with zero flags
            // and counts.
            Channel c;
            c.copy(from.data(), to.data(), 1000, width);
            c.start(QUOR_GPDMA_CR_TCIE | QUOR_GPDMA_CR_HTIE);
            // Right after the start too little time has passed for 1000 bytes, which shows that
            // the copy is not instantaneous.
            EXPECT_FALSE(c.idle());
            advance_us(100);
            EXPECT_TRUE(c.idle());
            EXPECT_EQ(to, from) << "width " << (1u << width);
            EXPECT_EQ(c.flags, QUOR_GPDMA_SR_TCF | QUOR_GPDMA_SR_HTF);
            // One interrupt at the half and one at the end; a merged pair would give the same
            // flags but a count of 1.
            EXPECT_EQ(c.interrupts, 2);
            // SAR, DAR and the count are where the transfer left them.
            EXPECT_EQ(c.reg(QUOR_GPDMA_CBR1), 0u);
            EXPECT_EQ(c.reg(QUOR_GPDMA_CSAR), quor_hal_dma_address(from.data()) + 1000);
        }
    });
}

// A linked-list item in memory: the words the link register asks for, in
// the order the channel reads them.
struct Item {
    // The order must match the update bits in kAllUpdates: the channel reads one word for each bit
    // set, from CTR1 through to the link itself.
    uint32_t tr1, tr2, br1, sar, dar, llr;
};
constexpr uint32_t kAllUpdates = QUOR_GPDMA_LLR_UT1 | QUOR_GPDMA_LLR_UT2 | QUOR_GPDMA_LLR_UB1 |
                                 QUOR_GPDMA_LLR_USA | QUOR_GPDMA_LLR_UDA | QUOR_GPDMA_LLR_ULL;

// The link holds only the low 16 bits of the address, word aligned; the upper half comes from
// CLBAR, so the item must lie in the page named there.
uint32_t link_to(const Item* item) {
    return kAllUpdates | (quor_hal_dma_address(item) & QUOR_GPDMA_LLR_LA_MASK);
}

// The first block comes from the registers and the second from memory: 64 bytes of 0xA1 followed
// by 32 of 0xB2 fill the 96-byte output.
TEST(QuorHalDma, LinkedItemsRunInTurnAndTheListEndsWithAnEmptyLink) {
    harness::run([] {
        std::vector<uint8_t> a(64, 0xA1), b(32, 0xB2), out(96, 0);
        const uint32_t tr1 = QUOR_GPDMA_TR1_SINC | QUOR_GPDMA_TR1_DINC;
        static Item second;
        // The destination starts 64 bytes in, where the first block ends, and the zero link makes
        // this the last item.
        second = {tr1,
                  QUOR_GPDMA_TR2_SWREQ,
                  32,
                  quor_hal_dma_address(b.data()),
                  quor_hal_dma_address(out.data()) + 64,
                  0};
        Channel c;
        c.copy(a.data(), out.data(), 64, 0);
        c.reg(QUOR_GPDMA_CLBAR, quor_hal_dma_address(&second) & 0xFFFF0000u);
        c.reg(QUOR_GPDMA_CLLR, link_to(&second));
        // Replaces what copy wrote, adding the mode that signals completion only at the end of the
        // list.
        c.reg(QUOR_GPDMA_CTR2,
              QUOR_GPDMA_TR2_SWREQ | QUOR_GPDMA_TR2_TCEM(QUOR_GPDMA_TCEM_LAST_LLI));
        // Loading the item overwrites CTR2, so the completion mode has to be in the item as well
        // as in the register.
        second.tr2 = QUOR_GPDMA_TR2_SWREQ | QUOR_GPDMA_TR2_TCEM(QUOR_GPDMA_TCEM_LAST_LLI);
        c.start(QUOR_GPDMA_CR_TCIE);
        advance_us(100);
        EXPECT_TRUE(c.idle());
        std::vector<uint8_t> want(96, 0xB2);
        std::fill(want.begin(), want.begin() + 64, 0xA1);
        EXPECT_EQ(out, want);
        // Only the last item signals its end.
        EXPECT_EQ(c.interrupts, 1);
        // The channel loaded the item's own zero link over the one that led to it.
        EXPECT_EQ(c.reg(QUOR_GPDMA_CLLR), 0u);
    });
}

// Each case arms a faulty transfer and expects exactly one error flag, one interrupt and a stopped
// channel.
TEST(QuorHalDma, ErrorsStopTheChannelWithTheirFlag) {
    harness::run([] {
        // Static, so that the lambdas can use it without capturing; a capturing lambda would not
        // convert to the plain function pointer in Case.
        static uint8_t buf[16];
        static Item unreadable;
        struct Case {
            const char* name;
            void (*arm)(Channel&);
            uint32_t flag;
        };
        const Case cases[] = {
            {"an address nothing answers",
             [](Channel& c) {
                 // A valid copy first, then a single register is spoiled, so the error can come
                 // only from that change.
                 c.copy(buf, buf, 16, 0);
                 c.reg(QUOR_GPDMA_CDAR, 0x30000000u);
             },
             QUOR_GPDMA_SR_DTEF},
            {"a peripheral held in reset (SPI2 before its driver starts)",
             [](Channel& c) {
                 c.copy(buf, buf, 16, 0);
                 // The early bus set-up holds SPI2 in reset, so the write to this address gets an
                 // error instead of an answer.
                 c.reg(QUOR_GPDMA_CDAR, 0x40003800u + 0x20u);
             },
             QUOR_GPDMA_SR_DTEF},
            {"an empty block with no list", [](Channel& c) { c.copy(buf, buf, 0, 0); },
             QUOR_GPDMA_SR_USEF},
            {"a count that is not a whole number of words",
             [](Channel& c) { c.copy(buf, buf, 6, 2); }, QUOR_GPDMA_SR_USEF},
            {"a list item outside memory",
             [](Channel& c) {
                 // An empty block is no error when a link follows: the channel goes straight to
                 // fetching the item, at 0x30000000 + 0x100, and that read fails.
                 c.copy(buf, buf, 0, 0);
                 c.reg(QUOR_GPDMA_CLBAR, 0x30000000u);
                 c.reg(QUOR_GPDMA_CLLR, kAllUpdates | 0x100u);
                 (void)unreadable;
             },
             QUOR_GPDMA_SR_ULEF},
        };
        for (const Case& k : cases) {
            Channel c;
            k.arm(c);
            // Completion interrupts stay off, so the count of 1 below can come only from the
            // error.
            c.start(QUOR_GPDMA_CR_DTEIE | QUOR_GPDMA_CR_USEIE | QUOR_GPDMA_CR_ULEIE);
            advance_us(20);
            EXPECT_TRUE(c.idle()) << k.name;
            // Equality, not a bit test: a second flag, such as transfer complete, would fail the
            // case.
            EXPECT_EQ(c.flags, k.flag) << k.name;
            EXPECT_EQ(c.interrupts, 1) << k.name;
            EXPECT_FALSE(c.reg(QUOR_GPDMA_CCR) & QUOR_GPDMA_CR_EN) << k.name;
        }
    });
}

// Eight bytes at two per trigger need four served edges; the test counts bytes after each step.
TEST(QuorHalDma, TriggeredBurstsMoveOneBurstPerEdgeAndAnUnservedEdgeIsAnOverrun) {
    harness::run([] {
        std::vector<uint8_t> from(8), to(8, 0);
        for (size_t i = 0; i < from.size(); i++) {
            from[i] = uint8_t(0x10 + i);
        }
        Channel c;
        c.copy(from.data(), to.data(), 8, 0);
        // The field holds beats minus one, so 1 means two one-byte beats. Reading the register
        // back keeps the widths and increments that copy set.
        c.reg(QUOR_GPDMA_CTR1, c.reg(QUOR_GPDMA_CTR1) | QUOR_GPDMA_TR1_SBL(1));  // 2 beats
        // Each burst waits for a rising edge on input 46, even though the transfer itself is
        // software requested.
        c.reg(QUOR_GPDMA_CTR2, QUOR_GPDMA_TR2_SWREQ | QUOR_GPDMA_TR2_TRIGM(QUOR_GPDMA_TRIGM_BURST) |
                                   QUOR_GPDMA_TR2_TRIGSEL(46) | QUOR_GPDMA_TR2_TRIGPOL(1));
        c.start(QUOR_GPDMA_CR_TOIE);
        advance_us(10);
        EXPECT_EQ(mcu::gpdma_model().bytes_moved(c.n), 0u);  // nothing without an edge
        mcu::gpdma_model().trigger(46, false);               // the wrong edge
        mcu::gpdma_model().trigger(45);                      // another input
        advance_us(10);
        EXPECT_EQ(mcu::gpdma_model().bytes_moved(c.n), 0u);
        mcu::gpdma_model().trigger(46);
        advance_us(10);
        EXPECT_EQ(mcu::gpdma_model().bytes_moved(c.n), 2u);
        EXPECT_EQ(c.flags, 0u);
        // Three edges at once: one is served, one waits, the third is lost.
        for (int i = 0; i < 3; i++) {
            mcu::gpdma_model().trigger(46);
        }
        advance_us(10);
        EXPECT_EQ(c.flags, QUOR_GPDMA_SR_TOF);
        // Two bytes from the first edge and four from the burst of three: the served edge and the
        // waiting one count, the lost one moves nothing.
        EXPECT_EQ(mcu::gpdma_model().bytes_moved(c.n), 6u);
        EXPECT_EQ(to, (std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0, 0}));
        // The overrun did not stop the channel, so one more edge brings the last two bytes.
        mcu::gpdma_model().trigger(46);
        advance_us(10);
        EXPECT_TRUE(c.idle());
        EXPECT_EQ(to, from);
    });
}

// Suspends a long copy midway, checks that it stands still, and lets it finish.
TEST(QuorHalDma, SuspendHoldsARunningChannelAndResumeFinishesIt) {
    harness::run([] {
        // Long enough to be caught in progress after 2 us, yet within the 65535 bytes that the
        // block count can hold.
        std::vector<uint8_t> from(60000, 0x5A), to(60000, 0);
        Channel c;
        c.copy(from.data(), to.data(), 60000, 0);
        c.start(QUOR_GPDMA_CR_SUSPIE);
        advance_us(2);
        // Written back with the enable and interrupt bits intact, since a plain write of the
        // suspend bit would clear them.
        c.reg(QUOR_GPDMA_CCR, c.reg(QUOR_GPDMA_CCR) | QUOR_GPDMA_CR_SUSP);
        advance_us(2);
        EXPECT_EQ(c.flags, QUOR_GPDMA_SR_SUSPF);
        const uint64_t held = mcu::gpdma_model().bytes_moved(c.n);
        EXPECT_GT(held, 0u);
        EXPECT_LT(held, 60000u);
        advance_us(100);
        // Fifty times the earlier running time without a single byte more shows a real hold, not a
        // slow transfer.
        EXPECT_EQ(mcu::gpdma_model().bytes_moved(c.n), held);
        c.reg(QUOR_GPDMA_CCR, c.reg(QUOR_GPDMA_CCR) & ~QUOR_GPDMA_CR_SUSP);
        advance_us(2000);
        EXPECT_TRUE(c.idle());
        // The whole buffer matches, so no byte was lost or skipped at the point of suspension.
        EXPECT_EQ(to, from);
    });
}

}  // namespace
