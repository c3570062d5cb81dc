// The storage service with a real-time clock in the build: each storage's
// timestamp is the clock's time at start-up and after every change.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "core/kernel.h"
#include "core/record.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"
#include "lib/storage/storage.h"
#include "targets/stm32u5/quor_hal_rtc.h"
#include "targets/stm32u5/reg.h"

namespace {

// Earlier than any date the clock can show after its first start.
constexpr uint32_t kEpoch = 1700000000u;

uint32_t timestamp_of(Storage* storage, const char* path) {
    uint32_t timestamp = 0;
    EXPECT_EQ(storage_common_timestamp(storage, path, &timestamp), FSE_OK) << path;
    return timestamp;
}

TEST(StorageClockTest, TimestampMovesOnChangesOnly) {
    std::string image = storage_test::temp_file("storage_rtc.img");
    std::remove(image.c_str());
    std::string command = std::string(QUOR_MKCARD_PATH) + " create " + image + " 1G 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    harness::Options options;
    options.card_image = image;
    // The service stamps with the real-time clock's time, which follows
    // virtual time.
    options.services = [services = harness::services({"StorageSrv", "PowerSrv"})] {
        // Unless the start-up has set the clock up (its bus clock is on).
        if (!(quor_reg_read32(0x46020C00u + 0x0A8u) & (1u << 21))) {
            quor_hal_rtc_init_early();
        }
        quor_hal_rtc_init();
        services();
    };
    harness::run(
        [&] {
            Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
            uint32_t bkp = timestamp_of(storage, "/bkp");
            uint32_t ext = timestamp_of(storage, "/ext");
            EXPECT_GE(ext, kEpoch);
            EXPECT_GE(bkp, kEpoch);
            uint32_t ignored = 0;
            EXPECT_EQ(storage_common_timestamp(storage, "/other", &ignored), FSE_INVALID_NAME);

            quor_delay_ms(3000);
            // Looking changes nothing.
            File* file = storage_file_alloc(storage);
            ASSERT_TRUE(storage_dir_open(file, "/ext"));
            storage_dir_read(file, nullptr, nullptr, 0);
            storage_dir_close(file);
            EXPECT_EQ(storage_common_stat(storage, "/ext/none", nullptr), FSE_NOT_EXIST);
            EXPECT_EQ(timestamp_of(storage, "/ext"), ext);

            // Writing moves the data storage's timestamp, not the backup's.
            ASSERT_TRUE(storage_file_open(file, "/ext/t.txt", FSAM_WRITE, FSOM_CREATE_ALWAYS));
            EXPECT_EQ(storage_file_write(file, "t", 1), 1u);
            storage_file_close(file);
            EXPECT_GE(timestamp_of(storage, "/ext"), ext + 3);
            EXPECT_EQ(timestamp_of(storage, "/bkp"), bkp);
            storage_file_free(file);
            quor_record_close(RECORD_STORAGE);
        },
        options);
    std::remove(image.c_str());
}

}  // namespace
