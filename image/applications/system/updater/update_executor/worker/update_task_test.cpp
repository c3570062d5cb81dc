#include "applications/system/updater/update_executor/worker/update_task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"

namespace {

using storage_test::mkcard;
using storage_test::shell;
using storage_test::temp_file;

struct Report {
    std::string status;
    uint8_t stage;
    uint8_t percent;
};

void on_progress(const char* status, uint8_t stage, uint8_t percent, void* context) {
    static_cast<std::vector<Report>*>(context)->push_back({status, stage, percent});
}

// A card with a package staged by mkupdate; extra options pick the session flags.
std::string staged_card(const std::string& name, const std::string& extra) {
    std::string dir = temp_file(name + "-in");
    shell("rm -rf '" + dir + "' && mkdir -p '" + dir + "/res' && head -c 9000 /dev/urandom > '" +
          dir + "/fw.bin' && head -c 3000 /dev/urandom > '" + dir +
          "/nwp.rps' && head -c 2000 /dev/urandom > '" + dir + "/fw.rps' && echo stage > '" + dir +
          "/stage.bin' && echo hi > '" + dir + "/res/a.txt'");
    std::string card = temp_file(name + ".img");
    std::remove(card.c_str());
    int status = 0;
    std::string out = shell(std::string(QUOR_MKUPDATE_PATH) + " --out '" + dir + "/pkg' --stage '" +
                                dir + "/stage.bin' --firmware '" + dir + "/fw.bin' --radio '" +
                                dir + "/nwp.rps' --coproc-fw '" + dir + "/fw.rps' --resources '" +
                                dir + "/res' --card '" + card + "' --card-size 300M " + extra,
                            &status);
    EXPECT_EQ(status, 0) << out;
    shell("rm -rf '" + dir + "'");
    return card;
}

bool put(Storage* storage, const char* path, const std::string& text) {
    File* file = storage_file_alloc(storage);
    bool ok = storage_file_open(file, path, FSAM_WRITE, FSOM_CREATE_ALWAYS) &&
              storage_file_write(file, text.data(), text.size()) == text.size();
    storage_file_free(file);
    return ok;
}

// A task that has loaded the staged manifest with the given session file.
struct Parsed {
    UpdateExecutorTask* task = update_executor_task_alloc();
    std::vector<Report> reports;
    bool ok;
    explicit Parsed(const std::string& session) {
        Storage* storage = static_cast<Storage*>(quor_record_open(RECORD_STORAGE));
        EXPECT_TRUE(put(storage, UPDATER_SESSION_FILE, session));
        quor_record_close(RECORD_STORAGE);
        update_executor_task_set_progress_callback(task, on_progress, &reports);
        ok = update_executor_task_parse_manifest(task);
    }
    ~Parsed() { update_executor_task_free(task); }
    const UpdateExecutorTaskState* state() const { return update_executor_task_get_state(task); }
    void set(uint8_t stage, uint8_t progress) {
        update_executor_task_set_progress(task, stage, progress);
    }
};

// The storage service starts once per process: one run holds every case.
TEST(UpdateTask, WeightsSessionChoicesAndErrors) {
    harness::Options options;
    options.card_image = staged_card("task", "");
    options.services = harness::services({"StorageSrv", "PowerSrv"});
    harness::run(
        [&] {
            {
                SCOPED_TRACE("every group");
                Parsed p("{}");
                ASSERT_TRUE(p.ok);
                // While the manifest is read no weights are known: 1 %.
                ASSERT_GE(p.reports.size(), 3u);
                EXPECT_EQ(p.reports[1].percent, 1);
                EXPECT_EQ(p.reports[1].status, "Loading update manifest");
                EXPECT_EQ(p.state()->groups, 2 | 4 | 8 | 16 | 32);
                EXPECT_EQ(p.state()->total_progress_points, 410u);
                p.set(UpdateExecutorTaskStageValidateDFUImage, 0);
                p.set(UpdateExecutorTaskStageProgress, 50);
                EXPECT_EQ(p.reports.back().percent, 1);  // (50 * 13 / 100) * 100 / 410
                p.set(UpdateExecutorTaskStage917Write, 0);
                p.set(UpdateExecutorTaskStageProgress, 100);
                EXPECT_EQ(p.reports.back().percent, 69);  // 28 + 201 + 54 of 410
                EXPECT_EQ(p.reports.back().status, "Writing 917 FW");
                p.set(UpdateExecutorTaskStageCompleted, 100);
                EXPECT_EQ(p.reports.back().status, "Restarting...");
                EXPECT_EQ(p.reports.back().percent, 69);
            }
            {
                SCOPED_TRACE("only resources");
                Parsed p(
                    "{\"do_update_u5_firmware\": false, \"do_update_917_firmware\": false,"
                    " \"do_update_917_radio_stack\": false}");
                ASSERT_TRUE(p.ok);
                EXPECT_EQ(p.state()->groups, 2 | 32);
                EXPECT_EQ(p.state()->total_progress_points, 108u);
                p.set(UpdateExecutorTaskStageResourcesFileUnpack, 0);
                p.set(UpdateExecutorTaskStageProgress, 50);
                EXPECT_EQ(p.reports.back().percent, 65);
            }
            {
                SCOPED_TRACE("error texts");
                Parsed p("{}");
                p.set(UpdateExecutorTaskStageResourcesFileCleanup, 0);
                p.set(UpdateExecutorTaskStageProgress, 40);
                uint8_t before = p.reports.back().percent;
                p.set(UpdateExecutorTaskStageError, 0);
                EXPECT_EQ(p.reports.back().status, "SD cleanup error\n#[9-40]");
                EXPECT_EQ(p.reports.back().stage, UpdateExecutorTaskStageError);
                EXPECT_EQ(p.reports.back().percent, before);
                size_t count = p.reports.size();
                p.set(UpdateExecutorTaskStageError, 0);
                EXPECT_EQ(p.reports.size(), count);
                EXPECT_STREQ(quor_string_get_cstr(p.state()->status), "SD cleanup error\n#[9-40]");
            }
            {
                SCOPED_TRACE("firmware skipped, its file gone");
                Storage* storage = static_cast<Storage*>(quor_record_open(RECORD_STORAGE));
                EXPECT_EQ(storage_common_remove(storage, "/ext/update/firmware.dfu"), FSE_OK);
                quor_record_close(RECORD_STORAGE);
                Parsed skipped("{\"do_update_u5_firmware\": false}");
                EXPECT_TRUE(skipped.ok);
                EXPECT_EQ(skipped.state()->groups, 2 | 8 | 16 | 32);
                Parsed wanted("{}");
                EXPECT_FALSE(wanted.ok);
                EXPECT_EQ(wanted.state()->stage_progress, 55);
            }
        },
        options);
    std::remove(options.card_image.c_str());
}

TEST(UpdateTask, ErrorTableLookUp) {
    struct Case {
        uint8_t stage, percent;
        const char* message;
    } const cases[] = {
        {1, 9, "HW version mismatch"},     {1, 10, "Manifest pointer error"},
        {1, 44, "Invalid manifest"},       {1, 45, "Unknown error"},  // the gap 45..54
        {1, 54, "Unknown error"},          {1, 100, "No Resources file"},
        {2, 0, "Failed to open DFU file"}, {2, 1, "DFU file read error"},
        {2, 97, "DFU file read error"},    {2, 98, "DFU file CRC mismatch"},
        {5, 100, "NWP write error"},       {11, 0, "SD unpack error"},
        {12, 0, "Unknown error"},          {0, 0, "Unknown error"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(update_task_error_message(c.stage, c.percent), c.message)
            << int(c.stage) << "-" << int(c.percent);
    }
}

}  // namespace
