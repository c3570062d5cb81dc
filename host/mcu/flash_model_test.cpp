// The flash controller model's own rules, driven over the bus as a driver
// would, with virtual time stepped by hand.
#include "mcu/flash_model.h"

#include <gtest/gtest.h>

#include "mcu/processor.h"

namespace {

using mcu::FlashModel;

uint32_t sr() {
    return mcu::bus_read(FlashModel::kBase + FlashModel::NSSR, 4);
}
void cr(uint32_t value) {
    mcu::bus_write(FlashModel::kBase + FlashModel::NSCR, value, 4);
}
void mem(uint32_t offset, uint32_t value) {
    mcu::bus_write(FlashModel::kMemBase + offset, value, 4);
}
// Steps 10 ms, well past the longest operation, the option programming at 1.618 ms, so one call
// completes whatever is running.
void settle() {
    mcu::processor::advance_to(mcu::now_ns() + 10'000'000);
}

class FlashModelTest : public testing::Test {
  protected:
    // The model is shared by the whole process, so each test first erases what earlier ones left
    // and then unlocks the controller with its two keys. Tests also call this midway to start
    // over.
    void SetUp() override {
        model_.power_on_reset();
        mcu::bus_write(FlashModel::kBase + FlashModel::NSKEYR, 0x45670123u, 4);
        mcu::bus_write(FlashModel::kBase + FlashModel::NSKEYR, 0xCDEF89ABu, 4);
        ASSERT_FALSE(mcu::bus_read(FlashModel::kBase + FlashModel::NSCR, 4) & FlashModel::CR_LOCK);
    }
    void quad(uint32_t offset) {
        for (uint32_t i = 0; i < 16; i += 4) {
            // The words are 0x11111111, 0x55555555, 0x99999999 and 0xDDDDDDDD, so the first byte
            // of a programmed quad-word reads 0x11.
            mem(offset + i, 0x11111111u * (i + 1));
        }
    }
    FlashModel& model_ = mcu::flash_model();
};

TEST_F(FlashModelTest, AQuadWordIsProgrammedOnceUntilItsPageIsErased) {
    cr(FlashModel::CR_PG);
    quad(0x20);
    EXPECT_TRUE(sr() & FlashModel::SR_BSY);
    settle();
    EXPECT_EQ(sr() & (FlashModel::SR_BSY | FlashModel::SR_ERRORS), 0u);
    EXPECT_EQ(model_.array()[0x20], 0x11);

    quad(0x20);  // again, no erase in between
    settle();
    EXPECT_TRUE(sr() & FlashModel::SR_PROGERR);
    // Errors block the next programming until they are cleared.
    quad(0x40);
    EXPECT_TRUE(sr() & FlashModel::SR_PGSERR);
    EXPECT_EQ(model_.array()[0x40], 0xFF);

    mcu::bus_write(FlashModel::kBase + FlashModel::NSSR, FlashModel::SR_ERRORS, 4);
    cr(0);
    cr(FlashModel::CR_PER);
    // The page and bank fields are zero, which selects the first page of bank 1, the one holding
    // offset 0x20. PG is already off, as an erase is refused while it is set.
    cr(FlashModel::CR_PER | FlashModel::CR_STRT);
    settle();
    EXPECT_EQ(model_.array()[0x20], 0xFF);
    cr(FlashModel::CR_PG);
    quad(0x20);
    settle();
    EXPECT_EQ(sr() & FlashModel::SR_ERRORS, 0u);
}

TEST_F(FlashModelTest, MisplacedOrNarrowWritesAndWritesOutsideASequenceAreRefused) {
    struct Case {
        const char* name;
        uint32_t cr;
        uint32_t offset;
        unsigned size;
        uint32_t flag;
    };
    const Case cases[] = {
        {"no PG", 0, 0, 4, FlashModel::SR_PGSERR},
        {"quad-word not on 16 bytes", FlashModel::CR_PG, 8, 4, FlashModel::SR_PGAERR},
        {"burst not on 128 bytes", FlashModel::CR_PG | FlashModel::CR_BWR, 16, 4,
         FlashModel::SR_PGAERR},
        {"half-word", FlashModel::CR_PG, 0, 2, FlashModel::SR_SIZERR},
    };
    for (const Case& c : cases) {
        // Error flags and a half-gathered row would carry over into the next case without a fresh
        // start.
        SetUp();
        cr(c.cr);
        mcu::bus_write(FlashModel::kMemBase + c.offset, 0, c.size);
        EXPECT_TRUE(sr() & c.flag) << c.name;
        // A refused first word must not open a row.
        EXPECT_FALSE(sr() & FlashModel::SR_WDW) << c.name;
    }
    // Words out of order inside a row.
    SetUp();
    cr(FlashModel::CR_PG);
    mem(0, 0);
    EXPECT_TRUE(sr() & FlashModel::SR_WDW);
    // After the word at 0 the row expects offset 4, so 8 is misplaced.
    mem(8, 0);
    EXPECT_TRUE(sr() & FlashModel::SR_PGAERR);
}

TEST_F(FlashModelTest, WrongKeyKeepsTheControllerLockedUntilReset) {
    cr(FlashModel::CR_LOCK);
    mcu::bus_write(FlashModel::kBase + FlashModel::NSKEYR, 0x12345678u, 4);
    // The correct pair comes too late: the wrong key has blocked the register, and LOCK must still
    // read as set.
    mcu::bus_write(FlashModel::kBase + FlashModel::NSKEYR, 0x45670123u, 4);
    mcu::bus_write(FlashModel::kBase + FlashModel::NSKEYR, 0xCDEF89ABu, 4);
    EXPECT_TRUE(mcu::bus_read(FlashModel::kBase + FlashModel::NSCR, 4) & FlashModel::CR_LOCK);
    // Reset lifts the block; the assertion inside SetUp() then proves that the keys unlock again.
    model_.reset();
    SetUp();  // the right sequence works again after reset
}

}  // namespace
