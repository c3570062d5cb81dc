/*
 * Drives the registry through a fake block driver that notes in one global record which unit and
 * sector reached it. Each test links the fake, sends disk calls to a drive number and reads the
 * record to see which registration they went through. The registry is global state as well, so the
 * fixture resets the record before a test and drops the registrations after it.
 */
#include "platform/fatfs/ff_gen_drv.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A driver that records what reached it.
struct Calls {
    int init = 0;
    // Starts as a unit no test registers, so a recorded 0 proves that a call arrived.
    BYTE last_lun = 0xFF;
    LBA_t last_sector = 0;
    DSTATUS init_answer = 0;
};
Calls g_calls;

DSTATUS fake_init(BYTE lun) {
    g_calls.init++;
    g_calls.last_lun = lun;
    return g_calls.init_answer;
}
DSTATUS fake_status(BYTE lun) {
    g_calls.last_lun = lun;
    return 0;
}
DRESULT fake_read(BYTE lun, BYTE* buff, LBA_t sector, UINT count) {
    g_calls.last_lun = lun;
    g_calls.last_sector = sector;
    // Fills all count sectors, so a test that finds 0xA5 in the last byte knows the buffer and
    // count came through whole.
    memset(buff, 0xA5, count * 512);
    return RES_OK;
}
DRESULT fake_write(BYTE lun, const BYTE*, LBA_t sector, UINT) {
    g_calls.last_lun = lun;
    g_calls.last_sector = sector;
    return RES_OK;
}
DRESULT fake_ioctl(BYTE lun, BYTE cmd, void* buff) {
    g_calls.last_lun = lun;
    if (cmd == GET_SECTOR_COUNT) {
        *(LBA_t*)buff = 1234;
        return RES_OK;
    }
    return RES_PARERR;
}
const Diskio_drvTypeDef kFake = {fake_init, fake_status, fake_read, fake_write, fake_ioctl};

class DriverRegistry : public ::testing::Test {
  protected:
    void SetUp() override { g_calls = Calls(); }
    // Drops drive 1 before drive 0, because only the latest registration can go. Where a test made
    // fewer, the call answers 1 and that is ignored.
    void TearDown() override {
        char p1[4] = "1:/", p0[4] = "0:/";
        FATFS_UnLinkDriver(p1);
        FATFS_UnLinkDriver(p0);
    }
};

TEST_F(DriverRegistry, RegistrationsTakeDriveNumbersInOrderAndAThirdFails) {
    char p0[4] = "xxx", p1[4] = "xxx", p2[4] = "zzz";
    ASSERT_EQ(FATFS_LinkDriverEx(&kFake, p0, 0), 0);
    ASSERT_EQ(FATFS_LinkDriverEx(&kFake, p1, 1), 0);
    EXPECT_STREQ(p0, "0:/");
    EXPECT_STREQ(p1, "1:/");
    EXPECT_EQ(FATFS_LinkDriverEx(&kFake, p2, 0), 1);
    EXPECT_STREQ(p2, "zzz");  // no prefix written
    EXPECT_EQ(FATFS_GetAttachedDriversNbr(), 2);

    // Calls route by drive number and carry the registration's logical unit.
    LBA_t n = 0;
    EXPECT_EQ(disk_ioctl(1, GET_SECTOR_COUNT, &n), RES_OK);
    EXPECT_EQ(n, 1234u);
    EXPECT_EQ(g_calls.last_lun, 1);
    BYTE buf[512] = {};
    EXPECT_EQ(disk_read(0, buf, 77, 1), RES_OK);
    EXPECT_EQ(g_calls.last_lun, 0);
    EXPECT_EQ(g_calls.last_sector, 77u);
    EXPECT_EQ(buf[511], 0xA5);
    EXPECT_EQ(disk_write(1, buf, 9, 1), RES_OK);
    EXPECT_EQ(g_calls.last_lun, 1);
    EXPECT_EQ(g_calls.last_sector, 9u);
}

TEST_F(DriverRegistry, InitialiseReachesTheDriverOncePerRegistration) {
    char p0[4], p1[4];
    ASSERT_EQ(FATFS_LinkDriverEx(&kFake, p0, 0), 0);
    ASSERT_EQ(FATFS_LinkDriverEx(&kFake, p1, 1), 0);
    EXPECT_EQ(disk_initialize(0), 0);
    EXPECT_EQ(disk_initialize(0), 0);
    // The second call for drive 0 was answered without the driver, so the count stays at 1.
    EXPECT_EQ(g_calls.init, 1);
    EXPECT_EQ(disk_initialize(1), 0);
    EXPECT_EQ(g_calls.init, 2);
    EXPECT_EQ(g_calls.last_lun, 1);
}

TEST_F(DriverRegistry, FailedInitialiseIsRetriedAndUnknownDrivesAreNotReady) {
    char p0[4];
    ASSERT_EQ(FATFS_LinkDriver(&kFake, p0), 0);
    g_calls.init_answer = STA_NOINIT;
    EXPECT_EQ(disk_initialize(0), STA_NOINIT);
    g_calls.init_answer = 0;
    EXPECT_EQ(disk_initialize(0), 0);
    EXPECT_EQ(g_calls.init, 2);

    BYTE buf[512];
    // Masks the one bit that matters; other status bits may be set too.
    EXPECT_EQ(disk_status(1) & STA_NOINIT, STA_NOINIT);
    EXPECT_EQ(disk_initialize(1) & STA_NOINIT, STA_NOINIT);
    EXPECT_NE(disk_read(1, buf, 0, 1), RES_OK);
    // Drive 5 is beyond the two numbers the registry can hand out.
    EXPECT_NE(disk_ioctl(5, CTRL_SYNC, nullptr), RES_OK);
}

TEST_F(DriverRegistry, OnlyTheLastRegistrationCanBeDropped) {
    char p0[4], p1[4], p2[4];
    ASSERT_EQ(FATFS_LinkDriverEx(&kFake, p0, 0), 0);
    ASSERT_EQ(FATFS_LinkDriverEx(&kFake, p1, 1), 0);
    // The refusal must leave both registrations in place, or the next drop would fail.
    EXPECT_EQ(FATFS_UnLinkDriver(p0), 1);
    EXPECT_EQ(FATFS_UnLinkDriver(p1), 0);
    EXPECT_EQ(FATFS_GetAttachedDriversNbr(), 1);
    ASSERT_EQ(FATFS_LinkDriverEx(&kFake, p2, 1), 0);
    EXPECT_STREQ(p2, "1:/");
    EXPECT_EQ(disk_initialize(1), 0);  // a new registration initialises afresh
    EXPECT_EQ(g_calls.init, 1);
}

}  // namespace
