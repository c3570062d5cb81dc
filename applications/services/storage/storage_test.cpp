// The storage service on the virtual board: a card image behind SDMMC1, the
// service thread started as the image starts it, the API from test tasks.
#include "applications/services/storage/storage.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "applications/services/storage/storage_message.h"
#include "core/kernel.h"
#include "core/record.h"
#include "core/thread.h"
#include "platform/board/card_slot.h"
#include "tests/harness/harness.h"

namespace {

// Runs a command through popen and returns what it printed, with stderr merged in so that a
// failing tool's message reaches the test output. The optional status receives the exit code, or
// -1 when the command did not exit normally.
std::string shell(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    size_t n;
    // Reads until fread gives 0, so the output is drained before pclose waits for the child; a
    // child still blocked on a full pipe would never finish.
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    int rc = pipe ? pclose(pipe) : -1;
    // A pipe that could not be opened leaves rc at -1, which WIFEXITED does not take for a normal
    // exit, so the caller sees -1 here too.
    if (status) {
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    return out;
}

// A non-zero exit marks the test as failed but does not end it, and the output is still returned.
// Since stderr is part of that output, a caller comparing it with an exact text also checks that
// the tool gave no warnings.
std::string mkcard(const std::string& args) {
    int status = 0;
    std::string out = shell(std::string(QUOR_MKCARD_PATH) + " " + args, &status);
    EXPECT_EQ(status, 0) << "mkcard " << args << ": " << out;
    return out;
}

// Gives each test a card image of its own and a way to run code against the service. SetUp makes
// no card: a test calls make_card for a formatted one or writes a blank image itself, and must do
// so before run.
class StorageTest : public testing::Test {
  protected:
    void SetUp() override {
        image_ = testing::TempDir() + "storage_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".img";
        // TearDown does not happen when the process dies, so an image of the same name may be left
        // from an earlier run.
        std::remove(image_.c_str());
    }
    void TearDown() override { std::remove(image_.c_str()); }

    void make_card(const char* size = "1G") { mkcard("create " + image_ + " " + size); }

    // Starts only the storage service on the image and calls body on the test task with the opened
    // record. An ASSERT that fails inside body returns from body alone, so the record is still
    // closed. The image outlives the run, which lets tests inspect it afterwards with mkcard. Pass
    // expect_stop when body is meant to block for good.
    harness::Result run(std::function<void(Storage*)> body, bool expect_stop = false) {
        harness::Options options;
        options.card_image = image_;
        options.services = {"StorageSrv"};
        options.expect_stop = expect_stop;
        return harness::run(
            [&] {
                Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
                body(storage);
                quor_record_close(RECORD_STORAGE);
            },
            options);
    }

    std::string image_;
};

// Creates or replaces the file and succeeds only if every byte was accepted; a short write counts
// as failure. There is no explicit close, because freeing the handle also ends the open.
bool write_file(Storage* storage, const char* path, const std::string& content) {
    File* file = storage_file_alloc(storage);
    bool ok = storage_file_open(file, path, FSAM_WRITE, FSOM_CREATE_ALWAYS) &&
              storage_file_write(file, content.data(), content.size()) == content.size();
    storage_file_free(file);
    return ok;
}

// Returns an empty string for an empty file and for one that cannot be opened, so callers that
// must tell these apart need another check.
std::string read_file(Storage* storage, const char* path) {
    File* file = storage_file_alloc(storage);
    std::string content;
    if (storage_file_open(file, path, FSAM_READ, FSOM_OPEN_EXISTING)) {
        content.resize(storage_file_size(file));
        // The string is first sized to the whole file, then cut to the bytes really read, so a
        // short read leaves no zero padding at the end.
        content.resize(storage_file_read(file, content.data(), content.size()));
    }
    storage_file_free(file);
    return content;
}

TEST_F(StorageTest, FilesRoundTripAndReadsAreChunked) {
    make_card();
    // 70000 is more than 16 bits can count, so a transfer that kept its length in 16 bits would
    // come back short.
    std::string big(70000, '\0');
    // The first term alone repeats every 256 bytes; the second shifts the pattern so that swapped
    // blocks show. Byte 0 is 0, byte 256 is 1793 mod 256 = 1, and byte 65536 is 261 mod 256 = 5.
    for (size_t i = 0; i < big.size(); i++)
        big[i] = char(i * 7 + i / 251);
    run([&](Storage* storage) {
        ASSERT_TRUE(write_file(storage, "/ext/big.bin", big));
        File* file = storage_file_alloc(storage);
        ASSERT_TRUE(storage_file_open(file, "/ext/big.bin", FSAM_READ, FSOM_OPEN_EXISTING));
        std::vector<char> buffer(100000);
        // A read of nothing must not move the position either: the next read still delivers the
        // file from its first byte.
        EXPECT_EQ(storage_file_read(file, buffer.data(), 0), 0u);
        // The buffer is larger than the file, so the count returned is what the file holds, not
        // what was asked for.
        EXPECT_EQ(storage_file_read(file, buffer.data(), buffer.size()), 70000u);
        EXPECT_EQ(std::string(buffer.data(), 70000), big);
        EXPECT_TRUE(storage_file_eof(file));
        // The last argument selects the origin: true counts from the start of the file, false from
        // the current position. So 100 and then 50 more ends at 150.
        EXPECT_TRUE(storage_file_seek(file, 100, true));
        EXPECT_TRUE(storage_file_seek(file, 50, false));
        EXPECT_EQ(storage_file_tell(file), 150u);
        storage_file_free(file);
    });
    // What the service wrote is on the card for any other reader.
    std::string host = testing::TempDir() + "storage_big_copy.bin";
    // An error shared by the service's write and read would cancel out inside the run; a copy
    // taken through mkcard would still show it.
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
        // FSE_NOT_EXIST means the storage was recognised and only the file is absent;
        // FSE_INVALID_NAME means the path was refused as such. The prefix must match as a whole
        // component and in case, so "/extra/x" and "/EXT/x" fail, a bare root cannot be queried,
        // and ".." is refused, not resolved.
        const Case cases[] = {
            {"/ext", FSE_INVALID_NAME},      {"/ext/", FSE_INVALID_NAME},
            {"/extra/x", FSE_INVALID_NAME},  {"/EXT/x", FSE_INVALID_NAME},
            {"/other", FSE_INVALID_NAME},    {"/ext/missing", FSE_NOT_EXIST},
            {"/bkp/missing", FSE_NOT_EXIST}, {"/ext/../bkp", FSE_INVALID_NAME},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(storage_common_stat(storage, c.path, nullptr), c.stat) << c.path;
        }
        // The root always counts as existing: the plain call reports that as FSE_EXIST, while the
        // simple variant treats an existing directory as success.
        EXPECT_EQ(storage_common_mkdir(storage, "/ext"), FSE_EXIST);
        EXPECT_TRUE(storage_simply_mkdir(storage, "/ext"));
        // With true as the last argument a path below the first one matches as well. The
        // comparison respects component borders, so "/ext/ab" is not below "/ext/a" although it
        // begins with the same letters.
        EXPECT_TRUE(storage_common_equivalent_path(storage, "/ext/a", "/ext/a/b/", true));
        EXPECT_FALSE(storage_common_equivalent_path(storage, "/ext/a", "/ext/ab", true));
        // Case matters in the storage name but not after it: "/EXT/dir" differs from "/ext/Dir/",
        // while "/ext/dir" equals it, with or without the trailing slash.
        EXPECT_TRUE(storage_common_equivalent_path(storage, "/ext/Dir/", "/EXT/dir", false) ==
                    false);
        EXPECT_TRUE(storage_common_equivalent_path(storage, "/ext/Dir/", "/ext/dir", false));
    });
}

TEST_F(StorageTest, BackupIsReadOnlyAfterStart) {
    make_card();
    std::string host = testing::TempDir() + "storage_cal.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before mkcard reads it.
    std::ofstream(host) << "calibration";
    // The file has to be placed from the host, since the running service refuses every change to
    // /bkp tried below.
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
        // The upper bound, 256 MiB, is 524288 sectors of 512 bytes, the backup partition size
        // checked in the blank card test. A range is used because the file system's own structures
        // reduce the reported total.
        EXPECT_GT(total, 200ull << 20);
        EXPECT_LE(total, 256ull << 20);
    });
}

// Thread body that keeps the shared file open for reading for 500 ms. It opens the storage record
// for itself, and freeing the handle is what lets a waiting writer in.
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
        // The reader's open has to reach the service before the writer's below, or the writer
        // would find the file free.
        quor_thread_set_priority(reader, QuorThreadPriorityHigh);
        quor_thread_start(reader);

        // Two readers share; a writer conflicts.
        File* second = storage_file_alloc(storage);
        EXPECT_TRUE(storage_file_open(second, "/ext/shared.txt", FSAM_READ, FSOM_OPEN_EXISTING));
        storage_file_free(second);
        File* writer = storage_file_alloc(storage);
        // With FSOM_NONBLOCKING a sharing conflict fails at once; without it the same open waits,
        // as shown further down. The cast is needed because combining the enumerators gives an
        // int.
        EXPECT_FALSE(storage_file_open(writer, "/ext/shared.txt", FSAM_WRITE,
                                       (FS_OpenMode)(FSOM_OPEN_EXISTING | FSOM_NONBLOCKING)));
        EXPECT_EQ(storage_file_get_error(writer), FSE_ALREADY_OPEN);
        // Refused before it was registered: there is nothing to close.
        EXPECT_FALSE(storage_file_close(writer));
        EXPECT_EQ(storage_file_get_error(writer), FSE_INVALID_PARAMETER);
        EXPECT_EQ(storage_common_remove(storage, "/ext/shared.txt"), FSE_ALREADY_OPEN);

        // The blocking open returns once the reader lets go, 500 ms later.
        uint64_t start = harness::now_ms();
        EXPECT_TRUE(storage_file_open(writer, "/ext/shared.txt", FSAM_WRITE, FSOM_OPEN_EXISTING));
        // The reader's 500 ms began before start was taken, so the wait measured here may be
        // somewhat shorter; 400 leaves room for the steps in between.
        EXPECT_GE(harness::now_ms() - start, 400u);
        // The writer must go before the removal below, which is refused while the file is open.
        storage_file_free(writer);
        quor_thread_join(reader);
        quor_thread_free(reader);
        EXPECT_EQ(storage_common_remove(storage, "/ext/shared.txt"), FSE_OK);
    });
}

// Counts each message without looking at its content. One open followed by one close gives exactly
// 1, so the open itself publishes nothing here.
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
        // Checked without any delay, so the message must have been delivered before the close
        // returned.
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(storage_file_close(file));
        EXPECT_EQ(storage_file_get_error(file), FSE_INVALID_PARAMETER);
        EXPECT_EQ(closes, 1);
        storage_file_free(file);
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
        storage_file_close(file);
        EXPECT_FALSE(storage_file_is_open(file));
        // With empty content the byte counts agree trivially at 0, so a false result here has to
        // come from the open.
        ASSERT_TRUE(write_file(storage, "/ext/d/../x", "") == false);

        ASSERT_TRUE(storage_simply_mkpath(storage, "/ext/a/b/c"));
        ASSERT_TRUE(write_file(storage, "/ext/a/b/c/log.txt", "1"));
        ASSERT_TRUE(write_file(storage, "/ext/a/b/c/log1.txt", "22"));
        EXPECT_FALSE(storage_file_open(file, "/ext/a/b/c/log.txt", FSAM_WRITE, FSOM_CREATE_NEW));
        EXPECT_EQ(storage_file_get_error(file), FSE_EXIST);
        storage_file_close(file);
        // Only files count as existing for this call: the path is a directory that was just
        // created, and the answer is still false.
        EXPECT_FALSE(storage_file_exists(storage, "/ext/a/b"));
        EXPECT_TRUE(storage_file_exists(storage, "/ext/a/b/c/log1.txt"));

        QuorString* next = quor_string_alloc();
        // log.txt and log1.txt are taken, so the next free name is log2, returned without the
        // extension. In /ext/a/b neither exists and the plain name comes back.
        storage_get_next_filename(storage, "/ext/a/b/c", "log", ".txt", next, 8);
        EXPECT_STREQ(quor_string_get_cstr(next), "log2");
        storage_get_next_filename(storage, "/ext/a/b", "log", ".txt", next, 8);
        EXPECT_STREQ(quor_string_get_cstr(next), "log");
        quor_string_free(next);

        ASSERT_TRUE(storage_dir_open(file, "/ext/a/b/c"));
        std::vector<std::string> names;
        char name[256];
        FileInfo info;
        while (storage_dir_read(file, &info, name, sizeof name)) {
            names.push_back(std::string(name) + ":" + std::to_string(info.size));
        }
        // The end of a directory is reported as a failed read with this error and an emptied name,
        // so a loop that must notice real failures has to look at the error afterwards.
        EXPECT_EQ(storage_file_get_error(file), FSE_NOT_EXIST);
        EXPECT_STREQ(name, "");
        EXPECT_EQ(names, (std::vector<std::string>{"log.txt:1", "log1.txt:2"}));
        // A short buffer gets a truncated, terminated name.
        EXPECT_TRUE(storage_dir_rewind(file));
        // Four bytes hold three characters and the terminator, so "log.txt" is cut to "log". The
        // null info shows that a caller may ask for the name alone.
        char shortname[4];
        EXPECT_TRUE(storage_dir_read(file, nullptr, shortname, sizeof shortname));
        EXPECT_STREQ(shortname, "log");
        EXPECT_TRUE(storage_dir_close(file));
        storage_file_free(file);

        // The directory still holds two files, and it is refused for that reason: the handle that
        // listed it was closed above.
        EXPECT_EQ(storage_common_remove(storage, "/ext/a/b/c"), FSE_DENIED);
    });
}

// Writes through /data, which is resolved by the application id of the calling thread, so it has
// to run on a thread that has one.
int32_t write_app_data(void* context) {
    Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
    *(bool*)context = write_file(storage, "/data/cfg.json", "{}");
    quor_record_close(RECORD_STORAGE);
    return 0;
}

TEST_F(StorageTest, DataAliasResolvesToTheApplicationsFolder) {
    make_card();
    run([](Storage* storage) {
        bool written = false;
        QuorThread* app = quor_thread_alloc_ex("Updater", 2048, write_app_data, &written);
        // Set before the start, so that the id is in place when the thread first uses a path.
        quor_thread_set_appid(app, "updater");
        quor_thread_start(app);
        quor_thread_join(app);
        quor_thread_free(app);
        EXPECT_TRUE(written);
        FileInfo info;
        EXPECT_EQ(storage_common_stat(storage, "/ext/apps_data/updater", &info), FSE_OK);
        EXPECT_TRUE(file_info_is_dir(&info));
        EXPECT_EQ(read_file(storage, "/ext/apps_data/updater/cfg.json"), "{}");
    });
}

TEST_F(StorageTest, ShutdownSyncsOpenFilesAndThenServesNothing) {
    make_card();
    harness::Result result = run(
        [](Storage* storage) {
            File* file = storage_file_alloc(storage);
            ASSERT_TRUE(storage_file_open(file, "/ext/open.txt", FSAM_WRITE, FSOM_CREATE_ALWAYS));
            // The file is never closed, so these bytes are on the card afterwards only if the
            // shutdown wrote them out.
            ASSERT_EQ(storage_file_write(file, "unsaved", 7), 7u);
            storage_common_shutdown(storage);
            // Blocks for ever: the run ends in a deadlock report.
            storage_common_stat(storage, "/ext/open.txt", nullptr);
            ADD_FAILURE() << "a request after shutdown was answered";
        },
        true);
    EXPECT_EQ(result.stop, rtos_host::Stop::Deadlock) << result.report;
    EXPECT_NE(result.log.find("Storage shutdown done"), std::string::npos) << result.log;
    // The 7 in the listing is the length of "unsaved": the directory entry was brought up to date
    // too, not just the data.
    EXPECT_NE(mkcard("ls " + image_ + " /ext").find("f 7 /ext/open.txt"), std::string::npos);
}

TEST_F(StorageTest, BlankCardIsNotMountedAndCanBePartitioned) {
    // 7634944 sectors, all zero: no partition table.
    { std::ofstream(image_, std::ios::binary).seekp(7634944ll * 512 - 1).put('\0'); }
    run([](Storage* storage) {
        EXPECT_EQ(storage_common_stat(storage, "/ext/x", nullptr), FSE_NOT_READY);
        EXPECT_EQ(storage_common_stat(storage, "/bkp/x", nullptr), FSE_NOT_READY);
        EXPECT_EQ(storage_sd_status(storage, "/ext"), FSE_NOT_READY);
        EXPECT_EQ(storage_sd_make_partitions(storage), FSE_OK);
    });
    std::ifstream in(image_, std::ios::binary);
    unsigned char mbr[512];
    in.read((char*)mbr, sizeof mbr);
    // Reads a little-endian 32-bit field. Partition entries start at byte 446 and take 16 bytes
    // each, with the first sector at offset 8 and the sector count at offset 12; the second entry
    // is therefore at 462.
    auto le32 = [&](int at) {
        return uint32_t(mbr[at]) | uint32_t(mbr[at + 1]) << 8 | uint32_t(mbr[at + 2]) << 16 |
               uint32_t(mbr[at + 3]) << 24;
    };
    EXPECT_EQ(mbr[510], 0x55);
    EXPECT_EQ(mbr[511], 0xAA);
    // The backup partition has its fixed size; the data partition follows it
    // and runs to the last sector.
    EXPECT_EQ(le32(446 + 12), 524288u);
    // At least, not equal, so a gap between the two partitions is allowed.
    EXPECT_GE(le32(462 + 8), le32(446 + 8) + 524288u);
    // First sector plus count equals the number of sectors on the card, so the last one used is
    // 7634943.
    EXPECT_EQ(le32(462 + 8) + le32(462 + 12), 7634944u);
    // And the new layout is a working card.
    EXPECT_EQ(mkcard("ls " + image_ + " /ext"), "");
}

TEST_F(StorageTest, BlankCardLogsTheBackupMountFailure) {
    { std::ofstream(image_, std::ios::binary).seekp((1ll << 30) - 1).put('\0'); }
    // The body is empty because the service's own mount attempt at start is enough to produce the
    // log line.
    harness::Result result = run([](Storage*) {});
    EXPECT_NE(result.log.find("Backup mount failed: not ready"), std::string::npos) << result.log;
}

TEST_F(StorageTest, CardThatStopsAnsweringFailsCleanly) {
    make_card();
    harness::Result result = run([](Storage* storage) {
        // Written while the card still answers, so the failed stat further down cannot be
        // explained by a missing file.
        ASSERT_TRUE(write_file(storage, "/ext/before.txt", "ok"));
        board::CardFaultTrigger fault;
        fault.kind = board::CardFault::Silent;
        board::card()->set_fault(fault);
        File* file = storage_file_alloc(storage);
        std::string data(200000, 'x');
        bool opened = storage_file_open(file, "/ext/during.bin", FSAM_WRITE, FSOM_CREATE_ALWAYS);
        // The open may succeed or fail once the card is silent; both are accepted, and a failed
        // open counts as nothing written.
        size_t written = opened ? storage_file_write(file, data.data(), data.size()) : 0;
        EXPECT_LT(written, data.size());
        EXPECT_NE(storage_file_get_error(file), FSE_OK);
        storage_file_free(file);
        // Later requests answer errors at once.
        EXPECT_NE(storage_common_stat(storage, "/ext/before.txt", nullptr), FSE_OK);
        EXPECT_TRUE(read_file(storage, "/ext/before.txt").empty());
    });
    // The run has to end normally: a service still waiting for the dead card would have stopped it
    // differently.
    EXPECT_EQ(result.stop, rtos_host::Stop::Finished);
}

}  // namespace
