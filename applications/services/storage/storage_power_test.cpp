// The storage service with a power service in the build: its shutdown event
// makes the storage safe before the publish returns. A stand-in publishes the
// "power" record, so the service's subscription path runs for real.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "applications/services/storage/storage.h"
#include "applications/services/storage/storage_test_support.h"
#include "core/pubsub.h"
#include "core/record.h"
#include "tests/harness/harness.h"

typedef struct Power {
    QuorPubSub* pubsub;
} Power;

// Resolves the service's weak reference: this build has a power service.
extern "C" QuorPubSub* power_get_pubsub(Power* power) {
    return power->pubsub;
}

namespace {

using storage_test::mkcard;

constexpr uint8_t kPowerEventShutdown = 11;
constexpr uint8_t kPowerEventBatteryLevel = 0;

TEST(StoragePowerTest, ShutdownEventSyncsOpenFilesBeforeThePublishReturns) {
    std::string image = storage_test::temp_file("storage_power.img");
    std::remove(image.c_str());
    mkcard("create " + image + " 1G");

    harness::Options options;
    options.card_image = image;
    options.services = harness::services({"StorageSrv"});
    options.expect_stop = true;
    bool published = false;
    harness::Result result = harness::run(
        [&] {
            // The storage service waits for this record before it mounts.
            Power* power = (Power*)calloc(1, sizeof(Power));
            power->pubsub = quor_pubsub_alloc();
            quor_record_create("power", power);
            Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);

            File* file = storage_file_alloc(storage);
            ASSERT_TRUE(storage_file_open(file, "/ext/open.txt", FSAM_WRITE, FSOM_CREATE_ALWAYS));
            ASSERT_EQ(storage_file_write(file, "unsaved", 7), 7u);
            // Other power events leave the service serving.
            uint8_t event = kPowerEventBatteryLevel;
            quor_pubsub_publish(power->pubsub, &event);
            EXPECT_EQ(storage_common_stat(storage, "/ext/open.txt", nullptr), FSE_OK);

            event = kPowerEventShutdown;
            quor_pubsub_publish(power->pubsub, &event);
            published = true;
            // Blocks for ever: the run ends in a deadlock report.
            storage_common_stat(storage, "/ext/open.txt", nullptr);
            ADD_FAILURE() << "a request after the shutdown event was answered";
        },
        options);
    EXPECT_TRUE(published);
    EXPECT_EQ(result.stop, rtos_host::Stop::Deadlock) << result.report;
    EXPECT_NE(result.log.find("Storage shutdown done"), std::string::npos) << result.log;
    // Not closed, yet on the card.
    std::string listing = mkcard("ls " + image + " /ext");
    EXPECT_NE(listing.find("f 7 /ext/open.txt"), std::string::npos) << listing;
    std::remove(image.c_str());
}

}  // namespace
