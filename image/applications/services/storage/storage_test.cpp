// The storage service on the virtual board: a card image behind SDMMC1, the
// service thread started as the image starts it, the API from test tasks.
#include "lib/storage/storage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/kernel.h"
#include "core/record.h"
#include "core/thread.h"
#include "devices/card_slot.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"
#include "lib/storage/storage_message.h"
#include "sim/board.h"

namespace {

using storage_test::mkcard;
using storage_test::shell;

// Drives the storage API end to end on a simulated board: a test prepares a card image on the
// host, runs a body against the started services, and may then inspect the image or the log. Each
// test has its own image file, which lasts until tear-down so that host tools can read what the
// service wrote. The run copies the image path and card kind into its options, so a test must set
// them first. Later tests build cards with independent tools, and two derived fixtures repeat one
// body over a table of cases.
class StorageTest : public testing::Test {
  protected:
    void SetUp() override {
        // Parameterised cases are named "Case/N".
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // A slash would name a directory, so "InfoAndTransfers/Emmc" gives
        // "storage_InfoAndTransfers_Emmc.img".
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        image_ = storage_test::temp_file("storage_" + name + ".img");
        // An image left by an aborted run must not pass for this test's card.
        std::remove(image_.c_str());
    }
    void TearDown() override { std::remove(image_.c_str()); }

    void make_card(const char* size = "1G") { mkcard("create " + image_ + " " + size); }

    // Set expect_stop when the run ends in a stop report and the body does not return, as after a
    // shutdown.
    harness::Result run(std::function<void(Storage*)> body, bool expect_stop = false) {
        harness::Options options;
        options.card_image = image_;
        options.services = harness::services({"StorageSrv", "PowerSrv"});
        options.expect_stop = expect_stop;
        options.card_is_emmc = emmc_;
        return harness::run(
            [&] {
                Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
                // A failed ASSERT returns from the body alone, so the record is still closed
                // afterwards.
                body(storage);
                quor_record_close(RECORD_STORAGE);
            },
            options);
    }

    // Path of the card image. A test that clears it gets a board with an empty slot.
    std::string image_;
    // Card kind for the next run: eMMC by default, SD when false.
    bool emmc_ = true;
};

bool write_file(Storage* storage, const char* path, const std::string& content) {
    File* file = storage_file_alloc(storage);
    // The open comes first and short-circuits, so nothing is written through a handle that failed
    // to open. A short write also counts as failure.
    bool ok = storage_file_open(file, path, FSAM_WRITE, FSOM_CREATE_ALWAYS) &&
              storage_file_write(file, content.data(), content.size()) == content.size();
    storage_file_free(file);
    return ok;
}

// Returns an empty string when the open fails, so a caller can't tell a missing file from an empty
// one.
std::string read_file(Storage* storage, const char* path) {
    File* file = storage_file_alloc(storage);
    std::string content;
    if (storage_file_open(file, path, FSAM_READ, FSOM_OPEN_EXISTING)) {
        content.resize(storage_file_size(file));
        // Cuts the string to the bytes that arrived, so a short read shows up as shorter content
        // and not as padding.
        content.resize(storage_file_read(file, content.data(), content.size()));
    }
    storage_file_free(file);
    return content;
}

TEST_F(StorageTest, FilesRoundTripAndReadsAreChunked) {
    make_card();
    // 70000 bytes is more than a 16-bit length can express, so a transfer whose length was cut to
    // 16 bits would show.
    std::string big(70000, '\0');
    // The factor 7 alone repeats every 256 bytes. The slow i / 251 term shifts the pattern, so a
    // chunk in the wrong place is noticed: byte 0 is 0, but byte 256 is 1792 + 1, which is 1 in a
    // char.
    for (size_t i = 0; i < big.size(); i++)
        big[i] = char(i * 7 + i / 251);
    run([&](Storage* storage) {
        ASSERT_TRUE(write_file(storage, "/ext/big.bin", big));
        File* file = storage_file_alloc(storage);
        ASSERT_TRUE(storage_file_open(file, "/ext/big.bin", FSAM_READ, FSOM_OPEN_EXISTING));
        std::vector<char> buffer(100000);
        // A read of zero bytes must not move the position, as the next read still gets the whole
        // file.
        EXPECT_EQ(storage_file_read(file, buffer.data(), 0), 0u);
        // Asks for 100000 bytes and gets the 70000 that exist; reaching the end is a short count,
        // not an error.
        EXPECT_EQ(storage_file_read(file, buffer.data(), buffer.size()), 70000u);
        EXPECT_EQ(std::string(buffer.data(), 70000), big);
        EXPECT_TRUE(storage_file_eof(file));
        EXPECT_TRUE(storage_file_seek(file, 100, true));
        // The last argument chooses the origin, true for the file's start and false for the
        // current position, so 100 and then 50 more gives 150.
        EXPECT_TRUE(storage_file_seek(file, 50, false));
        EXPECT_EQ(storage_file_tell(file), 150u);
        storage_file_free(file);
    });
    // What the service wrote is on the card for any other reader.
    std::string host = storage_test::temp_file("storage_big_copy.bin");
    mkcard("get " + image_ + " /ext/big.bin " + host);
    std::ifstream in(host, std::ios::binary);
    std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copy, big);
    std::remove(host.c_str());
}

TEST_F(StorageTest, PathsNameTheirStorage) {
    make_card();
    run([](Storage* storage) {
        struct Case {
            const char* path;
            FS_Error stat;
        };
        // The bare storage name, with or without a slash, names no file and is refused. The name
        // must match as a whole component and in case, so "/extra/x" is not "/ext" plus a rest. A
        // ".." component is an invalid name, not a step up.
        const Case cases[] = {
            {"/ext", FSE_INVALID_NAME},
            {"/ext/", FSE_INVALID_NAME},
            {"/extra/x", FSE_INVALID_NAME},
            {"/EXT/x", FSE_INVALID_NAME},
            {"/other", FSE_INVALID_NAME},
            {"/ext/missing", FSE_NOT_EXIST},
            {"/bkp/missing", FSE_NOT_EXIST},
            {"/ext/../bkp", FSE_INVALID_NAME},
            // A volume id further in must not reach the other volume.
            {"/ext/0:/cal.txt", FSE_INVALID_NAME},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(storage_common_stat(storage, c.path, nullptr), c.stat) << c.path;
        }
        // The storage root already exists: the plain call reports that as an error, while the
        // simple one counts it as success.
        EXPECT_EQ(storage_common_mkdir(storage, "/ext"), FSE_EXIST);
        EXPECT_TRUE(storage_simply_mkdir(storage, "/ext"));
        // With the last argument true, a path below the first one also matches, but only at a
        // component boundary: "/ext/a/b/" lies under "/ext/a", "/ext/ab" does not.
        EXPECT_TRUE(storage_common_equivalent_path(storage, "/ext/a", "/ext/a/b/", true));
        EXPECT_FALSE(storage_common_equivalent_path(storage, "/ext/a", "/ext/ab", true));
        // The storage prefix is compared with case and the rest without, and a trailing slash does
        // not matter. "/EXT" therefore fails here, while "Dir/" against "dir" passes below.
        EXPECT_TRUE(storage_common_equivalent_path(storage, "/ext/Dir/", "/EXT/dir", false) ==
                    false);
        EXPECT_TRUE(storage_common_equivalent_path(storage, "/ext/Dir/", "/ext/dir", false));
    });
}

TEST_F(StorageTest, BackupIsReadOnlyAfterStart) {
    make_card();
    std::string host = storage_test::temp_file("storage_cal.txt");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the next command reads it.
    std::ofstream(host) << "calibration";
    // The file has to be put there from the host, because the service refuses writes to /bkp once
    // it has started.
    mkcard("put " + image_ + " " + host + " /bkp/cal.txt");
    std::remove(host.c_str());
    run([](Storage* storage) {
        File* file = storage_file_alloc(storage);
        EXPECT_FALSE(storage_file_open(file, "/bkp/new.txt", FSAM_WRITE, FSOM_CREATE_ALWAYS));
        EXPECT_EQ(storage_file_get_error(file), FSE_DENIED);
        storage_file_free(file);
        EXPECT_EQ(read_file(storage, "/bkp/cal.txt"), "calibration");
        EXPECT_EQ(storage_common_mkdir(storage, "/bkp/dir"), FSE_DENIED);
        EXPECT_EQ(storage_common_remove(storage, "/bkp/cal.txt"), FSE_DENIED);
        uint64_t total = 0, free_space = 0;
        EXPECT_EQ(storage_common_fs_info(storage, "/bkp", &total, &free_space), FSE_OK);
        // The partition is 256 MiB; the volume reports somewhat less, since the file system's own
        // structures take space.
        EXPECT_GT(total, 200ull << 20);
        EXPECT_LE(total, 256ull << 20);
    });
}

// Thread body for the sharing test. It opens the record for itself, holds the file open for
// reading for 500 ms, and lets go by freeing the handle without an explicit close.
int32_t hold_for_reading(void* context) {
    Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
    File* file = storage_file_alloc(storage);
    EXPECT_TRUE(storage_file_open(file, "/ext/shared.txt", FSAM_READ, FSOM_OPEN_EXISTING));
    quor_delay_ms(500);
    storage_file_free(file);
    quor_record_close(RECORD_STORAGE);
    return 0;
}

TEST_F(StorageTest, SharingRuleAndWaitingForAClose) {
    make_card();
    run([](Storage* storage) {
        ASSERT_TRUE(write_file(storage, "/ext/shared.txt", "shared"));
        QuorThread* reader = quor_thread_alloc_ex("Reader", 2048, hold_for_reading, nullptr);
        // The higher priority lets the reader open the file before the test's next lines run. If
        // it came later, the conflict checks would find the file free.
        quor_thread_set_priority(reader, QuorThreadPriorityHigh);
        quor_thread_start(reader);

        // Two readers share; a writer conflicts.
        File* second = storage_file_alloc(storage);
        EXPECT_TRUE(storage_file_open(second, "/ext/shared.txt", FSAM_READ, FSOM_OPEN_EXISTING));
        storage_file_free(second);
        File* writer = storage_file_alloc(storage);
        // Without FSOM_NONBLOCKING this open would wait for the reader and then succeed, as the
        // blocking open further down does.
        EXPECT_FALSE(storage_file_open(writer, "/ext/shared.txt", FSAM_WRITE,
                                       (FS_OpenMode)(FSOM_OPEN_EXISTING | FSOM_NONBLOCKING)));
        EXPECT_EQ(storage_file_get_error(writer), FSE_ALREADY_OPEN);
        // Refused before it was registered: there is nothing to close.
        EXPECT_FALSE(storage_file_close(writer));
        EXPECT_EQ(storage_file_get_error(writer), FSE_INVALID_PARAMETER);
        // Removal follows the sharing rule too: a file that anyone holds open stays.
        EXPECT_EQ(storage_common_remove(storage, "/ext/shared.txt"), FSE_ALREADY_OPEN);

        // The blocking open returns once the reader lets go, 500 ms later.
        uint64_t start = harness::now_ms();
        EXPECT_TRUE(storage_file_open(writer, "/ext/shared.txt", FSAM_WRITE, FSOM_OPEN_EXISTING));
        // The limit is 400 and not 500 because the reader's delay began before the checks above,
        // and their time is already gone from it.
        EXPECT_GE(harness::now_ms() - start, 400u);
        storage_file_free(writer);
        quor_thread_join(reader);
        quor_thread_free(reader);
        // Both handles are released by now, so the removal that was refused earlier succeeds.
        EXPECT_EQ(storage_common_remove(storage, "/ext/shared.txt"), FSE_OK);
    });
}

// Counts every message without looking at its type, so the test relies on nothing but closes being
// published while it is subscribed.
void count_closes(const void* message, void* context) {
    ++*(int*)context;
}

TEST_F(StorageTest, ClosingTwiceIsAnErrorAndPublishesNothing) {
    make_card();
    run([](Storage* storage) {
        int closes = 0;
        QuorPubSubSubscription* subscription =
            quor_pubsub_subscribe(storage_get_pubsub(storage), count_closes, &closes);
        File* file = storage_file_alloc(storage);
        ASSERT_TRUE(storage_file_open(file, "/ext/once.txt", FSAM_WRITE, FSOM_CREATE_ALWAYS));
        EXPECT_TRUE(storage_file_close(file));
        // Checked straight after the close, so the message has to be delivered by the time the
        // call returns.
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(storage_file_close(file));
        EXPECT_EQ(storage_file_get_error(file), FSE_INVALID_PARAMETER);
        // The count stays at 1: a refused close must not tell subscribers that a file was closed.
        EXPECT_EQ(closes, 1);
        storage_file_free(file);
        // The counter lives on this body's stack, so the subscription has to end before the body
        // returns.
        quor_pubsub_unsubscribe(storage_get_pubsub(storage), subscription);
    });
}

TEST_F(StorageTest, OpenModesAndDirectories) {
    make_card();
    run([](Storage* storage) {
        File* file = storage_file_alloc(storage);
        EXPECT_FALSE(storage_file_open(file, "/ext/none.txt", FSAM_READ, FSOM_OPEN_EXISTING));
        EXPECT_EQ(storage_file_get_error(file), FSE_NOT_EXIST);
        // A failed open still holds its registry entry until closed.
        EXPECT_TRUE(storage_file_is_open(file));
        // Releases the entry of the failed open, so the same handle can be used again below.
        storage_file_close(file);
        EXPECT_FALSE(storage_file_is_open(file));
        // The ".." component makes the path invalid, so the write is expected to fail.
        ASSERT_TRUE(write_file(storage, "/ext/d/../x", "") == false);

        // Creates the missing parents as well; "/ext/a" and "/ext/a/b" do not exist before this
        // call.
        ASSERT_TRUE(storage_simply_mkpath(storage, "/ext/a/b/c"));
        ASSERT_TRUE(write_file(storage, "/ext/a/b/c/log.txt", "1"));
        ASSERT_TRUE(write_file(storage, "/ext/a/b/c/log1.txt", "22"));
        ASSERT_EQ(storage_common_mkdir(storage, "/ext/a/b/c/sub"), FSE_OK);
        // Starts with values that are wrong for both fields, so a stat that fills in only one of
        // them is caught.
        FileInfo stat_info = {0xFF, 99};
        EXPECT_EQ(storage_common_stat(storage, "/ext/a/b/c/log1.txt", &stat_info), FSE_OK);
        EXPECT_EQ(stat_info.flags, 0u);
        EXPECT_EQ(stat_info.size, 2u);
        EXPECT_EQ(storage_common_stat(storage, "/ext/a/b/c/sub", &stat_info), FSE_OK);
        EXPECT_EQ(stat_info.flags, FSF_DIRECTORY);
        // FSOM_CREATE_NEW insists on a new file. The existing log.txt makes it fail with
        // FSE_EXIST, and the handle must be closed again before its next use.
        EXPECT_FALSE(storage_file_open(file, "/ext/a/b/c/log.txt", FSAM_WRITE, FSOM_CREATE_NEW));
        EXPECT_EQ(storage_file_get_error(file), FSE_EXIST);
        storage_file_close(file);
        // The path exists but is a directory, which this call does not count as a file.
        EXPECT_FALSE(storage_file_exists(storage, "/ext/a/b"));
        EXPECT_TRUE(storage_file_exists(storage, "/ext/a/b/c/log1.txt"));

        QuorString* next = quor_string_alloc();
        // The first candidate is the plain name, then numbers are added. With log.txt and log1.txt
        // taken the answer is "log2", without the extension; in a folder with neither it is "log".
        storage_get_next_filename(storage, "/ext/a/b/c", "log", ".txt", next, 8);
        EXPECT_STREQ(quor_string_get_cstr(next), "log2");
        storage_get_next_filename(storage, "/ext/a/b", "log", ".txt", next, 8);
        EXPECT_STREQ(quor_string_get_cstr(next), "log");
        quor_string_free(next);

        ASSERT_TRUE(storage_dir_open(file, "/ext/a/b/c"));
        std::vector<std::string> names;
        char name[256];
        FileInfo info;
        // A false return means either the end or an error. The error code read after the loop
        // tells them apart: FSE_NOT_EXIST, with an empty name, marks the end.
        while (storage_dir_read(file, &info, name, sizeof name)) {
            names.push_back(std::string(name) + ":" +
                            (file_info_is_dir(&info) ? "dir" : std::to_string(info.size)));
        }
        EXPECT_EQ(storage_file_get_error(file), FSE_NOT_EXIST);
        EXPECT_STREQ(name, "");
        // The comparison is ordered, so entries must come back in the order they were created
        // above.
        EXPECT_EQ(names, (std::vector<std::string>{"log.txt:1", "log1.txt:2", "sub:dir"}));
        // A short buffer gets a truncated, terminated name.
        EXPECT_TRUE(storage_dir_rewind(file));
        // Four bytes hold three characters and the terminator, so "log.txt" comes back as "log".
        char shortname[4];
        EXPECT_TRUE(storage_dir_read(file, nullptr, shortname, sizeof shortname));
        EXPECT_STREQ(shortname, "log");
        EXPECT_TRUE(storage_dir_close(file));
        storage_file_free(file);

        // The folder still has entries, and a directory that isn't empty can't be removed.
        EXPECT_EQ(storage_common_remove(storage, "/ext/a/b/c"), FSE_DENIED);
    });
}

// A path as an application gives it, and what it must become for the application id "updater".
struct AliasCase {
    const char* path;
    const char* resolved;
};

// The prefix test is plain: "/database" is "/data" followed by "base".
const AliasCase kAliasCases[] = {
    {"/data/x", "/ext/apps_data/updater/x"},
    {"/assets/y", "/ext/apps_assets/updater/y"},
    {"/database", "/ext/apps_data/updaterbase"},
    {"/ext/z", "/ext/z"},
};

// Carries results out of the application's thread. It lives on the test's stack, which works
// because the test joins the thread before it reads the results or returns.
struct AppRun {
    bool written = false;
    char resolved[std::size(kAliasCases)][64] = {};
};

// Has to run in a thread with an application id, because the aliases resolve to the calling
// application's folder. It only records what it got; the test does the comparing after the join.
int32_t write_app_data(void* context) {
    AppRun* run = (AppRun*)context;
    Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
    // No one has made the application's folder yet, so this write succeeds only if using "/data"
    // creates it first.
    run->written = write_file(storage, "/data/cfg.json", "{}");
    QuorString* path = quor_string_alloc();
    for (size_t i = 0; i < std::size(kAliasCases); i++) {
        quor_string_set_str(path, kAliasCases[i].path);
        // Rewrites the string in place, so it is set afresh for each case.
        storage_common_resolve_path_and_ensure_app_directory(storage, path);
        snprintf(run->resolved[i], sizeof run->resolved[i], "%s", quor_string_get_cstr(path));
    }
    quor_string_free(path);
    quor_record_close(RECORD_STORAGE);
    return 0;
}

TEST_F(StorageTest, DataAliasResolvesToTheApplicationsFolder) {
    make_card();
    run([](Storage* storage) {
        AppRun app_run;
        QuorThread* app = quor_thread_alloc_ex("Updater", 2048, write_app_data, &app_run);
        // Set before the start, so that the thread's first request already has it. The folder name
        // comes from this id and not from the thread name "Updater".
        quor_thread_set_appid(app, "updater");
        quor_thread_start(app);
        quor_thread_join(app);
        quor_thread_free(app);
        EXPECT_TRUE(app_run.written);
        for (size_t i = 0; i < std::size(kAliasCases); i++) {
            EXPECT_STREQ(app_run.resolved[i], kAliasCases[i].resolved) << kAliasCases[i].path;
        }
        FileInfo info;
        EXPECT_EQ(storage_common_stat(storage, "/ext/apps_data/updater", &info), FSE_OK);
        EXPECT_TRUE(file_info_is_dir(&info));
        EXPECT_EQ(read_file(storage, "/ext/apps_data/updater/cfg.json"), "{}");
        // Only "/data" gets its folders made.
        EXPECT_EQ(storage_common_stat(storage, "/ext/apps_assets", nullptr), FSE_NOT_EXIST);
    });
}

TEST_F(StorageTest, ShutdownSyncsOpenFilesAndThenServesNothing) {
    make_card();
    harness::Result result = run(
        [](Storage* storage) {
            File* file = storage_file_alloc(storage);
            ASSERT_TRUE(storage_file_open(file, "/ext/open.txt", FSAM_WRITE, FSOM_CREATE_ALWAYS));
            // The file is neither closed nor freed after this, so only the shutdown can bring
            // these 7 bytes and the directory entry onto the card.
            ASSERT_EQ(storage_file_write(file, "unsaved", 7), 7u);
            // Created and never written: it must be on the card as well.
            File* empty = storage_file_alloc(storage);
            ASSERT_TRUE(storage_file_open(empty, "/ext/empty.txt", FSAM_WRITE, FSOM_CREATE_ALWAYS));
            storage_common_shutdown(storage);
            // Blocks for ever: the run ends in a deadlock report.
            storage_common_stat(storage, "/ext/open.txt", nullptr);
            ADD_FAILURE() << "a request after shutdown was answered";
        },
        true);
    // The deadlock is the expected result: the test task waits for an answer while the service no
    // longer takes messages. Any other stop would mean that the request had been served.
    EXPECT_EQ(result.stop, rtos_host::Stop::Deadlock) << result.report;
    EXPECT_NE(result.log.find("Storage shutdown done"), std::string::npos) << result.log;
    // Read by the host tool from the image, independently of the service. "f 7" is a file of 7
    // bytes, the length of "unsaved".
    std::string listing = mkcard("ls " + image_ + " /ext");
    EXPECT_NE(listing.find("f 7 /ext/open.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find("f 0 /ext/empty.txt"), std::string::npos) << listing;
}

// A name longer than the caller's buffer is cut before a character, never
// inside one; a buffer large enough gets all 255 characters.
TEST_F(StorageTest, DirectoryReadCutsLongNamesBetweenCharacters) {
    make_card();
    std::string euro;
    // Each character takes 3 bytes in UTF-8, so the full name is 255 * 3 = 765 bytes and needs a
    // buffer of 766 with its terminator.
    for (int i = 0; i < 255; i++) {
        euro += "\xe2\x82\xac";
    }
    run([&](Storage* storage) {
        ASSERT_EQ(storage_common_mkdir(storage, "/ext/d"), FSE_OK);
        ASSERT_TRUE(write_file(storage, ("/ext/d/" + euro).c_str(), "x"));
        // The sizes surround the edges: 3 has no room for a whole character and 4 has room for
        // one; 765 is one byte short of the full name and 766 just fits it.
        for (uint16_t size : {1, 2, 3, 4, 5, 10, 256, 765, 766, 1000}) {
            // A new handle for each size starts at the first entry again, so every round reads the
            // same name.
            File* dir = storage_file_alloc(storage);
            ASSERT_TRUE(storage_dir_open(dir, "/ext/d"));
            // Filled with a visible character, so a missing terminator leaves '#' in the result.
            std::vector<char> name(size, '#');
            ASSERT_TRUE(storage_dir_read(dir, nullptr, name.data(), size));
            // One byte goes to the terminator and the rest is rounded down to whole characters.
            // Size 5 gives 4 / 3 * 3 = 3 bytes, size 765 gives 762, and size 1000 is capped at the
            // name's 765.
            size_t want = std::min<size_t>((size - 1) / 3 * 3, euro.size());
            EXPECT_EQ(std::string(name.data()), euro.substr(0, want)) << size;
            storage_file_free(dir);
        }
    });
}

TEST_F(StorageTest, BlankCardIsNotMountedAndCanBePartitioned) {
    // 7634944 sectors, all zero: no partition table.
    { std::ofstream(image_, std::ios::binary).seekp(7634944ll * 512 - 1).put('\0'); }
    run([](Storage* storage) {
        // /ext is not ready either: the start-up gives up after the backup mount fails and does
        // not try the second partition.
        EXPECT_EQ(storage_common_stat(storage, "/ext/x", nullptr), FSE_NOT_READY);
        EXPECT_EQ(storage_common_stat(storage, "/bkp/x", nullptr), FSE_NOT_READY);
        EXPECT_EQ(storage_sd_status(storage, "/ext"), FSE_NOT_READY);
        // Allowed because nothing is mounted; on a working card the same call is denied.
        EXPECT_EQ(storage_sd_make_partitions(storage), FSE_OK);
    });
    std::ifstream in(image_, std::ios::binary);
    unsigned char mbr[512];
    in.read((char*)mbr, sizeof mbr);
    // Reads a 32-bit little-endian field. The casts come before the shifts, because a plain byte
    // would be shifted as a signed int and a high top byte would reach the sign bit.
    auto le32 = [&](int at) {
        return uint32_t(mbr[at]) | uint32_t(mbr[at + 1]) << 8 | uint32_t(mbr[at + 2]) << 16 |
               uint32_t(mbr[at + 3]) << 24;
    };
    EXPECT_EQ(mbr[510], 0x55);
    EXPECT_EQ(mbr[511], 0xAA);
    // The backup partition has its fixed size; the data partition follows it
    // and runs to the last sector.
    EXPECT_EQ(le32(446 + 12), 524288u);
    // Partition entries are 16 bytes each from offset 446, so the second is at 462; the first
    // sector is at +8 and the count at +12. The comparison allows an alignment gap between the
    // partitions.
    EXPECT_GE(le32(462 + 8), le32(446 + 8) + 524288u);
    EXPECT_EQ(le32(462 + 8) + le32(462 + 12), 7634944u);
    // And the new layout is a working card.
    EXPECT_EQ(mkcard("ls " + image_ + " /ext"), "");
}

TEST_F(StorageTest, BlankCardLogsTheBackupMountFailure) {
    { std::ofstream(image_, std::ios::binary).seekp((1ll << 30) - 1).put('\0'); }
    // The body can be empty: the mounts are tried before the record is published, so their log
    // lines are written by the time the body runs.
    harness::Result result = run([](Storage*) {});
    EXPECT_NE(result.log.find("Backup mount failed: not ready"), std::string::npos) << result.log;
}

TEST_F(StorageTest, EmptySlotLogsTheBringUpFailure) {
    // With no image path the slot holds no card, which fails one step earlier than a blank card
    // does.
    image_.clear();
    harness::Result result = run([](Storage* storage) {
        EXPECT_EQ(storage_common_stat(storage, "/bkp/x", nullptr), FSE_NOT_READY);
        EXPECT_EQ(storage_common_stat(storage, "/ext/x", nullptr), FSE_NOT_READY);
    });
    EXPECT_NE(result.log.find("Storage bsp init failed: 1"), std::string::npos) << result.log;
    // The bring-up failure returns before any mount is tried, so a mount message here would mean
    // the start-up had carried on without a card.
    EXPECT_EQ(result.log.find("Backup mount failed"), std::string::npos) << result.log;
}

TEST_F(StorageTest, CardThatStopsAnsweringFailsCleanly) {
    make_card();
    harness::Result result = run([](Storage* storage) {
        // Proves that the card worked before the fault, so the failures below come from the fault
        // alone.
        ASSERT_TRUE(write_file(storage, "/ext/before.txt", "ok"));
        board::CardFaultTrigger fault;
        fault.kind = board::CardFault::Silent;
        // Set in the middle of the run, when the volume is already mounted, so the error has to
        // surface through ordinary requests.
        sim::card_slot().card()->set_fault(fault);
        File* file = storage_file_alloc(storage);
        std::string data(200000, 'x');
        bool opened = storage_file_open(file, "/ext/during.bin", FSAM_WRITE, FSOM_CREATE_ALWAYS);
        // The open may fail already, as creating a file needs the card. Either way, fewer bytes
        // than asked must be reported as written.
        size_t written = opened ? storage_file_write(file, data.data(), data.size()) : 0;
        EXPECT_LT(written, data.size());
        EXPECT_NE(storage_file_get_error(file), FSE_OK);
        storage_file_free(file);
        // Later requests answer errors at once.
        EXPECT_NE(storage_common_stat(storage, "/ext/before.txt", nullptr), FSE_OK);
        // The helper returns an empty string for a failed open or a read that delivers nothing, so
        // both outcomes pass.
        EXPECT_TRUE(read_file(storage, "/ext/before.txt").empty());
        // A format that cannot write leaves the storage out of service.
        EXPECT_NE(storage_sd_format(storage, "/ext"), FSE_OK);
        EXPECT_EQ(storage_sd_status(storage, "/ext"), FSE_NOT_READY);
        EXPECT_EQ(storage_common_stat(storage, "/ext/before.txt", nullptr), FSE_NOT_READY);
    });
    // Every request came back with an error. Had one waited for ever on the silent card, the run
    // would not have finished.
    EXPECT_EQ(result.stop, rtos_host::Stop::Finished);
}

TEST_F(StorageTest, MakingPartitionsOnACardTooSmallForTheLayoutIsRefused) {
    // Exactly the backup partition's size: nothing would be left for /ext.
    { std::ofstream(image_, std::ios::binary).seekp(524288ll * 512 - 1).put('\0'); }
    run([](Storage* storage) {
        // 524288 sectors are 256 MiB, all of which the backup partition would take.
        EXPECT_EQ(storage_sd_make_partitions(storage), FSE_INVALID_PARAMETER);
    });
    std::ifstream in(image_, std::ios::binary);
    std::vector<char> mbr(512);
    in.read(mbr.data(), mbr.size());
    // The first sector is where a partition table would go, so zeros there show that the refusal
    // came before the table was written.
    EXPECT_EQ(mbr, std::vector<char>(512, 0)) << "the card was written";
}

// "command -v" exits with 0 only if the shell finds the tool, so the output is not needed. Tests
// use this to skip themselves on a host without it.
bool have_tool(const char* name) {
    int status = 0;
    shell(std::string("command -v ") + name, &status);
    return status == 0;
}

// Run on the host; fails the test on a non-zero exit.
std::string host(const std::string& command) {
    int status = 0;
    std::string out = shell(command, &status);
    EXPECT_EQ(status, 0) << command << ": " << out;
    return out;
}

// Takes the number after the label in the tool's dump. The label is 14 characters long and
// strtoull skips the blanks behind it. Without the label the result is 0, which the caller takes
// as a reason to stop.
uint64_t exfat_cluster_count(const std::string& volume) {
    std::string dump = host("dump.exfat " + volume);
    size_t at = dump.find("Cluster Count:");
    return at == std::string::npos ? 0 : std::strtoull(dump.c_str() + at + 14, nullptr, 10);
}

constexpr uint64_t kToolSector = 512;
constexpr uint64_t kToolCluster = 4096;

// An exFAT volume of exactly `clusters` 4 KiB clusters, made by mkfs.exfat in
// its own file (it has no offset option); its size in sectors.
uint64_t make_exfat_volume(const std::string& path, uint64_t clusters) {
    // A first guess: 4096 sectors for the volume's own structures plus 8 sectors for each 4 KiB
    // cluster. For 131327 clusters that is 4096 + 1050616 = 1054712 sectors.
    uint64_t sectors = 4096 + clusters * (kToolCluster / kToolSector);
    for (int attempt = 0; attempt < 4; attempt++) {
        // Starts from a new file each time, so nothing of the previous attempt's volume remains.
        std::remove(path.c_str());
        host("truncate -s " + std::to_string(sectors * kToolSector) + " " + path);
        host("mkfs.exfat -c 4K " + path);
        uint64_t got = exfat_cluster_count(path);
        if (got == clusters || got == 0) {
            break;
        }
        // Corrects the size by the clusters missing, 8 sectors each. If there were too many, the
        // unsigned difference wraps and the addition wraps back: 2 clusters over takes 16 sectors
        // off.
        sectors += (clusters - got) * (kToolCluster / kToolSector);
    }
    // Needed because the loop can also end after four attempts, or with no count at all.
    EXPECT_EQ(exfat_cluster_count(path), clusters) << "mkfs.exfat would not give the size";
    return sectors;
}

// A card laid out by independent tools: sfdisk's MBR, partition 1 of
// `bkp_clusters` exFAT clusters, partition 2 of 64 MiB (exFAT or left blank).
void make_tool_card(const std::string& image, uint64_t bkp_clusters, bool format_ext) {
    std::string bkp = image + ".p1", ext = image + ".p2";
    uint64_t bkp_start = 2048;
    uint64_t bkp_sectors = make_exfat_volume(bkp, bkp_clusters);
    // Rounds up to the next multiple of 2048 sectors, or 1 MiB. If the backup volume has 1054712
    // sectors it ends at 1056760, and the second partition starts at 1056768.
    uint64_t ext_start = (bkp_start + bkp_sectors + 2047) / 2048 * 2048;
    uint64_t ext_sectors = 131072;
    host("truncate -s " + std::to_string((ext_start + ext_sectors) * kToolSector) + " " + image);
    // The doubled backslashes leave \n for the shell's printf, which turns it into the line breaks
    // of the sfdisk script. Type 7 is the partition type used for exFAT.
    host("printf 'label: dos\\nunit: sectors\\nstart=" + std::to_string(bkp_start) +
         ", size=" + std::to_string(bkp_sectors) + ", type=7\\nstart=" + std::to_string(ext_start) +
         ", size=" + std::to_string(ext_sectors) +
         ", type=7\\n' | sfdisk --no-reread --no-tell-kernel " + image);
    // Copies a volume into the image at a sector offset. notrunc keeps whatever lies behind the
    // written part, and seek_bytes lets the offset be in bytes despite the 1 MiB block size.
    // sparse skips blocks of zeros, which is right only because the image was just extended with
    // zeros.
    auto place = [&](const std::string& volume, uint64_t start) {
        host("dd if=" + volume + " of=" + image + " bs=1M oflag=seek_bytes seek=" +
             std::to_string(start * kToolSector) + " conv=notrunc,sparse status=none");
    };
    place(bkp, bkp_start);
    if (format_ext) {
        host("truncate -s " + std::to_string(ext_sectors * kToolSector) + " " + ext);
        host("mkfs.exfat " + ext);
        place(ext, ext_start);
    }
    std::remove(bkp.c_str());
    std::remove(ext.c_str());
}

// Flips one byte of the up-case table of the exFAT volume of partition 2.
void damage_ext_upcase(const std::string& image) {
    // Opened for both reading and writing, which keeps the existing content; opening for output
    // alone would empty the image.
    std::fstream io(image, std::ios::binary | std::ios::in | std::ios::out);
    // Reads an n-byte little-endian number, starting from its highest byte.
    auto le = [](const unsigned char* p, int n) {
        uint64_t v = 0;
        for (int i = n; i-- > 0;) {
            v = v << 8 | p[i];
        }
        return v;
    };
    unsigned char b[512];
    io.seekg(0);
    io.read((char*)b, 512);
    // The second partition entry is at 446 + 16, with its first sector 8 bytes in; times 512 that
    // is the volume's byte offset in the image.
    const uint64_t base = le(b + 446 + 16 + 8, 4) * 512;
    io.seekg((std::streamoff)base);
    io.read((char*)b, 512);
    // From the exFAT boot sector: the cluster heap's offset in sectors at 88, the root directory's
    // first cluster at 96, and at 109 the sectors per cluster as a power of two. A shift of 3
    // gives 512 << 3 = 4096 bytes.
    const uint64_t heap = base + le(b + 88, 4) * 512, cluster = (512ull << b[109]);
    const uint64_t root = le(b + 96, 4);
    // Cluster numbers start at 2, so cluster 2 is the first one in the heap.
    io.seekg((std::streamoff)(heap + (root - 2) * cluster));
    io.read((char*)b, 512);
    for (int i = 0; i < 512; i += 32) {
        // 0x82 is the directory entry type of the up-case table, and its first cluster is at
        // offset 20. Only the root's first 16 entries are searched.
        if (b[i] == 0x82) {
            // Ten bytes into the table. Flipping one bit there means that the table no longer
            // matches the checksum in its directory entry.
            uint64_t at = heap + (le(b + i + 20, 4) - 2) * cluster + 10;
            char c;
            io.seekg((std::streamoff)at);
            io.get(c);
            // Seeking again is required: the read moved the position on by one, and a file stream
            // needs a seek between reading and writing.
            io.seekp((std::streamoff)at);
            io.put((char)(c ^ 0x20));
            return;
        }
    }
    ADD_FAILURE() << "no up-case table on " << image;
}

// One card layout and what it must lead to. The last two results are what requests on /bkp and
// /ext must answer after the start-up.
struct MountCase {
    const char* name;
    uint64_t bkp_clusters;
    bool format_ext;
    const char* log_line;  // the one error line expected, or null
    FS_Error bkp;
    FS_Error ext;
    bool damage_upcase = false;  // of /ext, after mkfs.exfat
};

// Lets the test framework print a case by its name instead of dumping the structure's bytes.
void PrintTo(const MountCase& c, std::ostream* os) {
    *os << c.name;
}

class StorageMountTest : public StorageTest, public testing::WithParamInterface<MountCase> {};

// 131327 clusters of 4 KiB are 537915392 bytes, the largest backup volume
// under the limit of 537919487; one cluster more is 513 MiB exactly.
const MountCase kMountCases[] = {
    {"LargestBackupIsAccepted", 131327, true, nullptr, FSE_OK, FSE_OK},
    {"OneClusterMoreIsAnOldLayout", 131328, true,
     "Backup partition is too big, probably old partition table, size: 513MiB", FSE_NOT_READY,
     FSE_NOT_READY},
    {"BlankDataPartition", 131327, false, "External mount failed: not ready", FSE_OK,
     FSE_NOT_READY},
    {"DamagedUpCaseTable", 131327, true, "External mount failed: file system damaged", FSE_OK,
     FSE_NOT_READY, true},
};

// Builds the card with outside tools, so the limit is checked against volumes that the service's
// own formatter did not make.
TEST_P(StorageMountTest, BackupSizeDecidesWhetherTheCardIsUsed) {
    for (const char* tool : {"sfdisk", "mkfs.exfat", "dump.exfat"}) {
        if (!have_tool(tool)) {
            GTEST_SKIP() << tool << " is not installed";
        }
    }
    const MountCase& c = GetParam();
    make_tool_card(image_, c.bkp_clusters, c.format_ext);
    if (c.damage_upcase) {
        damage_ext_upcase(image_);
    }
    harness::Result result = run([&](Storage* storage) {
        uint64_t total = 0;
        EXPECT_EQ(storage_common_fs_info(storage, "/bkp", &total, nullptr), c.bkp);
        if (c.bkp == FSE_OK) {
            // The reported total covers all clusters, used or free, so it must equal the cluster
            // count times 4096 exactly.
            EXPECT_EQ(total, c.bkp_clusters * kToolCluster);
            File* file = storage_file_alloc(storage);
            EXPECT_FALSE(storage_file_open(file, "/bkp/x", FSAM_WRITE, FSOM_CREATE_ALWAYS));
            EXPECT_EQ(storage_file_get_error(file), FSE_DENIED);
            storage_file_free(file);
        }
        EXPECT_EQ(storage_common_fs_info(storage, "/ext", nullptr, nullptr), c.ext);
        // A mounted volume is searched and the file is missing from it; an unmounted one answers
        // with its own error before any search.
        EXPECT_EQ(storage_common_stat(storage, "/ext/x", nullptr),
                  c.ext == FSE_OK ? FSE_NOT_EXIST : c.ext);
    });
    for (const char* line : {"Backup partition is too big", "mount failed", "check failed"}) {
        // A fragment is expected only if the case's own log line contains it. So a good card must
        // log none of the three, and a failing card only its own: "mount failed" for the blank
        // data partition, but not "check failed".
        bool expected = c.log_line && std::string(c.log_line).find(line) != std::string::npos;
        EXPECT_EQ(result.log.find(line) != std::string::npos, expected) << line << "\n"
                                                                        << result.log;
    }
    if (c.log_line) {
        EXPECT_NE(result.log.find(c.log_line), std::string::npos) << result.log;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, StorageMountTest, testing::ValuesIn(kMountCases),
                         [](const testing::TestParamInfo<MountCase>& info) {
                             // Becomes the end of the test's name, and through it part of the
                             // image's file name.
                             return std::string(info.param.name);
                         });

// The MBR's partition entry `index` (0-based): first sector and sector count.
std::pair<uint64_t, uint64_t> mbr_partition(const std::string& image, int index) {
    std::ifstream in(image, std::ios::binary);
    // Zeroed first, so an unreadable image yields a partition of 0 sectors at 0 and not stack
    // content.
    unsigned char mbr[512] = {};
    in.read((char*)mbr, sizeof mbr);
    auto le32 = [&](int at) {
        return uint64_t(mbr[at]) | uint64_t(mbr[at + 1]) << 8 | uint64_t(mbr[at + 2]) << 16 |
               uint64_t(mbr[at + 3]) << 24;
    };
    // Index 1 gives 462, so the first sector is read at 470 and the count at 474.
    int entry = 446 + 16 * index;
    return {le32(entry + 8), le32(entry + 12)};
}

TEST_F(StorageTest, FormatGivesAnEmptyWorkingVolumeAndLabelsVolumeZero) {
    for (const char* tool : {"fsck.exfat", "fsck.vfat"}) {
        if (!have_tool(tool)) {
            GTEST_SKIP() << tool << " is not installed";
        }
    }
    make_card();
    // Carried out of the run, because the host check after it needs the file system type that the
    // format chose.
    SDFsType ext_type = FST_UNKNOWN;
    run([&](Storage* storage) {
        ASSERT_TRUE(write_file(storage, "/ext/old.txt", "old"));
        // The backup is read-only after the start, so it can't be formatted, and repartitioning,
        // which would destroy it, is refused as well.
        EXPECT_EQ(storage_sd_format(storage, "/bkp"), FSE_DENIED);
        EXPECT_EQ(storage_sd_make_partitions(storage), FSE_DENIED);

        ASSERT_EQ(storage_sd_format(storage, "/ext"), FSE_OK);
        // The format mounts the new volume itself; the next requests work without any other call.
        EXPECT_EQ(storage_sd_status(storage, "/ext"), FSE_OK);
        EXPECT_EQ(storage_common_stat(storage, "/ext/old.txt", nullptr), FSE_NOT_EXIST);
        EXPECT_TRUE(write_file(storage, "/ext/new.txt", "new"));
        EXPECT_EQ(read_file(storage, "/ext/new.txt"), "new");

        SDInfo bkp = {}, ext = {};
        ASSERT_EQ(storage_sd_info(storage, "/bkp", &bkp), FSE_OK);
        ASSERT_EQ(storage_sd_info(storage, "/ext", &ext), FSE_OK);
        // The label call names no volume: it lands on volume 0, the backup.
        EXPECT_STREQ(bkp.label, "Orvinex SD");
        EXPECT_STREQ(ext.label, "");
        EXPECT_EQ(bkp.fs_type, FST_EXFAT);
        ext_type = ext.fs_type;
    });
    // An independent checker accepts both volumes.
    for (int index : {0, 1}) {
        auto [start, sectors] = mbr_partition(image_, index);
        std::string volume = image_ + ".vol";
        std::remove(volume.c_str());
        // The checkers get a file that holds just the one volume, so it is cut out of the image
        // first. The two flags make skip and count byte values.
        host("dd if=" + image_ + " of=" + volume +
             " bs=1M iflag=skip_bytes,count_bytes skip=" + std::to_string(start * 512) +
             " count=" + std::to_string(sectors * 512) + " conv=sparse status=none");
        // The backup came as exFAT, while the type of the formatted volume is taken from the
        // service and decides which checker runs.
        SDFsType type = index == 0 ? FST_EXFAT : ext_type;
        // Also stops here if the body above ended early and left the type unset.
        ASSERT_NE(type, FST_UNKNOWN);
        std::string checker = type == FST_EXFAT ? "fsck.exfat -n " : "fsck.vfat -n ";
        host(checker + volume);
        std::remove(volume.c_str());
    }
}

// The same card model in its two kinds, with the OEM text that each must report.
struct CardKindCase {
    const char* name;
    bool emmc;
    const char* oem_id;  // the eMMC CID has one OEM byte
};

void PrintTo(const CardKindCase& c, std::ostream* os) {
    *os << c.name;
}

class StorageCardKindTest : public StorageTest, public testing::WithParamInterface<CardKindCase> {};

TEST_P(StorageCardKindTest, InfoAndTransfers) {
    const CardKindCase& c = GetParam();
    // Must come before the run, which copies the flag into the board's options.
    emmc_ = c.emmc;
    make_card();
    std::string data(1 << 20, '\0');
    // The factor 131 alone repeats every 256 bytes, so equal blocks could be swapped unnoticed.
    // The i >> 12 term adds the number of the 4096-byte block; 1 MiB has 256 of them, so each
    // starts with a different value.
    for (size_t i = 0; i < data.size(); i++)
        data[i] = char(i * 131 + (i >> 12));
    run([&](Storage* storage) {
        SDInfo info = {};
        ASSERT_EQ(storage_sd_info(storage, "/bkp", &info), FSE_OK);
        uint64_t total = 0, free_space = 0;
        ASSERT_EQ(storage_common_fs_info(storage, "/bkp", &total, &free_space), FSE_OK);
        EXPECT_EQ(info.fs_type, FST_EXFAT);
        EXPECT_EQ(info.sector_size, 512u);
        ASSERT_GT(info.cluster_size, 0u);
        // The cluster size is given in sectors, hence the factor 512. The total must be a whole
        // number of clusters.
        EXPECT_EQ(total % (info.cluster_size * 512ull), 0u);
        // The order of the integer divisions matters: sizes are rounded down to whole 512 KiB
        // steps. A total of 1300000 bytes would be 2539 sectors, 2 groups of 1024, and so 1024
        // KiB, not 1269.
        EXPECT_EQ(info.kb_total, total / 512 / 1024 * 512);
        EXPECT_EQ(info.kb_free, free_space / 512 / 1024 * 512);
        // The card model's CID.
        EXPECT_EQ(info.manufacturer_id, 0x9B);
        EXPECT_STREQ(info.oem_id, c.oem_id);
        EXPECT_STREQ(info.product_name, "QCARD");
        EXPECT_EQ(info.product_revision_major, 1);
        EXPECT_EQ(info.product_revision_minor, 2);
        EXPECT_EQ(info.product_serial_number, 0x0BADCAFEu);
        EXPECT_EQ(info.manufacturing_month, 6);
        EXPECT_EQ(info.manufacturing_year, 2025);

        // Goes to the data volume, while the card information above was asked through the backup.
        ASSERT_TRUE(write_file(storage, "/ext/mib.bin", data));
        EXPECT_EQ(read_file(storage, "/ext/mib.bin"), data);
    });
}

INSTANTIATE_TEST_SUITE_P(Cards, StorageCardKindTest,
                         testing::Values(CardKindCase{"Emmc", true, "Q"},
                                         CardKindCase{"Sd", false, "QR"}),
                         [](const testing::TestParamInfo<CardKindCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
