// The storage service beside the power service: the shutdown event makes the
// storage safe before the publish returns.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "applications/services/power/power_service/power.h"
#include "core/pubsub.h"
#include "core/record.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"
#include "lib/storage/storage.h"

namespace {

using storage_test::mkcard;

TEST(StoragePowerTest, ShutdownEventSyncsOpenFilesBeforeThePublishReturns) {
    std::string image = storage_test::temp_file("storage_power.img");
    std::remove(image.c_str());
    mkcard("create " + image + " 1G");

    harness::Options options;
    options.card_image = image;
    options.services = harness::services({"StorageSrv", "PowerSrv"});
    options.expect_stop = true;
    // The power service ticks on; a request left unanswered shows as the limit.
    options.until_ms = 10'000;
    bool published = false;
    harness::Result result = harness::run(
        [&] {
            Power* power = (Power*)quor_record_open(RECORD_POWER);
            Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);

            File* file = storage_file_alloc(storage);
            ASSERT_TRUE(storage_file_open(file, "/ext/open.txt", FSAM_WRITE, FSOM_CREATE_ALWAYS));
            ASSERT_EQ(storage_file_write(file, "unsaved", 7), 7u);
            // Other power events leave the service serving.
            PowerEvent event = {PowerEventBatteryNormalStart};
            quor_pubsub_publish(power_get_pubsub(power), &event);
            EXPECT_EQ(storage_common_stat(storage, "/ext/open.txt", nullptr), FSE_OK);

            // The service's own power-off publishes the shutdown event.
            power_off(power);
            published = true;
            // Never answered: the run ends at its time limit.
            storage_common_stat(storage, "/ext/open.txt", nullptr);
            ADD_FAILURE() << "a request after the shutdown event was answered";
        },
        options);
    EXPECT_TRUE(published);
    EXPECT_EQ(result.stop, rtos_host::Stop::TimeLimit) << result.report;
    EXPECT_NE(result.log.find("Storage shutdown done"), std::string::npos) << result.log;
    EXPECT_EQ(result.log.find("No power service"), std::string::npos) << result.log;
    // Not closed, yet on the card.
    std::string listing = mkcard("ls " + image + " /ext");
    EXPECT_NE(listing.find("f 7 /ext/open.txt"), std::string::npos) << listing;
    std::remove(image.c_str());
}

}  // namespace
