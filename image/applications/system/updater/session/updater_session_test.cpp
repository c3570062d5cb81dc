// The session file: which components a run installs, and its removal.
#include "applications/system/updater/session/updater_session.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "harness/update_lib_test_support.h"

namespace {

using update_test::read_file;
using update_test::write_file;

// Adds nothing to CardTest; it only gives these tests their own suite name.
class UpdaterSessionTest : public update_test::CardTest {};

// The file's members as "key=value" in order.
std::string members(const std::string& text) {
    // Text that does not parse gives a null root, which yields "<not an object>" and skips the
    // loop.
    cJSON* root = cJSON_Parse(text.c_str());
    std::string out = cJSON_IsObject(root) ? "" : "<not an object>";
    for (cJSON* item = root != nullptr ? root->child : nullptr; item; item = item->next) {
        char* value = cJSON_PrintUnformatted(item);
        out += std::string(out.empty() ? "" : " ") + item->string + "=" + value;
        // The printed value is a separate allocation, not part of the tree, so deleting the root
        // would not release it.
        cJSON_free(value);
    }
    cJSON_Delete(root);
    return out;
}

// One digit per flag in the order u5 firmware, 917 firmware, 917 radio stack, resources: "0111"
// means only the u5 firmware is skipped.
std::string flags(const UpdaterSessionConfig& c) {
    return std::string(c.do_update_u5_firmware ? "1" : "0") +
           (c.do_update_917_firmware ? "1" : "0") + (c.do_update_917_radio_stack ? "1" : "0") +
           (c.do_update_resources ? "1" : "0");
}

// The order matters, since members() keeps file order and missing flags are added in the order the
// load reads them.
const char* kAllTrue =
    "do_update_u5_firmware=true do_update_917_firmware=true do_update_917_radio_stack=true "
    "do_update_resources=true";

TEST_F(UpdaterSessionTest, LoadReadsTheFlagsAndWritesBackTheMissingOnes) {
    struct Case {
        const char* name;
        const char* content;  // null: no file
        bool result;
        const char* flags;
        std::string after;  // the file's members afterwards
    };
    // A value that is not a boolean is replaced by true, and its member moves to the end. With
    // resources as 0 and 917 firmware false, only the 917 flag is kept in place; u5, radio stack
    // and resources then follow as true, giving "1011".
    const Case cases[] = {
        {"no file", nullptr, true, "1111", kAllTrue},
        {"empty file", "", true, "1111", kAllTrue},
        {"not JSON", "garbage", true, "1111", kAllTrue},
        {"u5 off only", "{\"do_update_u5_firmware\": false}", true, "0111",
         "do_update_u5_firmware=false do_update_917_firmware=true do_update_917_radio_stack=true "
         "do_update_resources=true"},
        {"a number counts as missing",
         "{\"do_update_resources\": 0, \"do_update_917_firmware\": false}", true, "1011",
         "do_update_917_firmware=false do_update_u5_firmware=true do_update_917_radio_stack=true "
         "do_update_resources=true"},
        {"strings and null count as missing",
         "{\"do_update_u5_firmware\": \"false\", \"do_update_917_firmware\": null, "
         "\"do_update_917_radio_stack\": false, \"do_update_resources\": false}",
         true, "1100",
         "do_update_917_radio_stack=false do_update_resources=false do_update_u5_firmware=true "
         "do_update_917_firmware=true"},
    };
    run([&](Storage* storage) {
        for (const Case& c : cases) {
            // Clears what the previous case wrote back; the case without a file depends on it.
            storage_common_remove(storage, UPDATER_SESSION_FILE);
            if (c.content != nullptr) {
                ASSERT_TRUE(write_file(storage, UPDATER_SESSION_FILE, c.content));
            }
            // Starts with every flag false, so a true one can only come from the load.
            UpdaterSessionConfig config = {false, false, false, false};
            EXPECT_EQ(updater_session_config_load(&config), c.result) << c.name;
            EXPECT_EQ(flags(config), c.flags) << c.name;
            EXPECT_EQ(members(read_file(storage, UPDATER_SESSION_FILE)), c.after) << c.name;
        }
    });
}

TEST_F(UpdaterSessionTest, AFileWithAllFlagsIsLeftUntouched) {
    // Compact on purpose: a write-back would lay the text out with tabs and line breaks, so the
    // byte comparison below would notice even a rewrite with equal values.
    const std::string content =
        "{\"do_update_u5_firmware\":true,\"do_update_917_firmware\":false,"
        "\"do_update_917_radio_stack\":true,\"do_update_resources\":false}";
    run([&](Storage* storage) {
        ASSERT_TRUE(write_file(storage, UPDATER_SESSION_FILE, content));
        UpdaterSessionConfig config;
        EXPECT_TRUE(updater_session_config_load(&config));
        EXPECT_EQ(flags(config), "1010");
        EXPECT_EQ(read_file(storage, UPDATER_SESSION_FILE), content);
    });
}

// Content that cannot be read: every component is installed, the file is
// not changed and the load says so.
TEST_F(UpdaterSessionTest, UnreadableFileMeansEverythingAndIsLeftAlone) {
    // Valid JSON apart from its size, with the u5 flag off. Getting "1111" shows that nothing of a
    // rejected file is used, not even the flag at its start.
    const std::string huge = "{\"do_update_u5_firmware\": false" + std::string(30000, ' ') + "}";
    run([&](Storage* storage) {
        ASSERT_TRUE(write_file(storage, UPDATER_SESSION_FILE, huge));
        UpdaterSessionConfig config = {false, false, false, false};
        EXPECT_FALSE(updater_session_config_load(&config));
        EXPECT_EQ(flags(config), "1111");
        EXPECT_EQ(read_file(storage, UPDATER_SESSION_FILE), huge);

        // A folder in the file's place cannot be opened at all.
        ASSERT_EQ(storage_common_remove(storage, UPDATER_SESSION_FILE), FSE_OK);
        ASSERT_TRUE(storage_simply_mkdir(storage, UPDATER_SESSION_FILE));
        // Set back to false, or the flags left by the first load would satisfy the check below.
        config = {false, false, false, false};
        EXPECT_FALSE(updater_session_config_load(&config));
        EXPECT_EQ(flags(config), "1111");
    });
}

TEST_F(UpdaterSessionTest, DeleteSucceedsAlsoWhenTheFileIsGone) {
    run([](Storage* storage) {
        ASSERT_TRUE(write_file(storage, UPDATER_SESSION_FILE, "{}"));
        EXPECT_TRUE(updater_session_config_delete());
        EXPECT_FALSE(storage_file_exists(storage, UPDATER_SESSION_FILE));
        // The second call finds no file and must still report success.
        EXPECT_TRUE(updater_session_config_delete());
        // Anything else is a failure: a folder that is not empty cannot go.
        ASSERT_TRUE(storage_simply_mkdir(storage, UPDATER_SESSION_FILE));
        // The file inside is what keeps the folder from being removed.
        ASSERT_TRUE(write_file(storage, "/ext/.update_session.json/x", "x"));
        EXPECT_FALSE(updater_session_config_delete());
    });
}

// The write-back goes beside the file (".new"), over it, then the copy
// beside is removed: whatever moment a cut comes, the next load finds the
// old flags or the new ones, never a truncated file read as "install all".
TEST_F(UpdaterSessionTest, ACutInsideTheWriteBackLeavesTheOldOrTheNewFlags) {
    const std::string old_text = "{\"do_update_u5_firmware\": false}";
    // The complete text after the three missing flags are added, in the layout the write-back
    // uses.
    const std::string new_text =
        "{\n\t\"do_update_u5_firmware\":\tfalse,\n\t\"do_update_917_firmware\":\ttrue,\n\t"
        "\"do_update_917_radio_stack\":\ttrue,\n\t\"do_update_resources\":\ttrue\n}";
    const std::string beside = std::string(UPDATER_SESSION_FILE) + ".new";
    struct Case {
        const char* moment;
        const char* file;  // null: no file
        const char* copy;  // what lies beside it; null: nothing
    };
    // Half the text has no closing brace, so it does not parse and cannot supply any flags.
    const std::string cut_new = new_text.substr(0, new_text.size() / 2);
    // The moments follow the order of the write. While the copy is incomplete the file is still
    // the old one, and once the file is being overwritten the copy is already complete, so one
    // whole text exists at each step.
    const Case cases[] = {
        {"while the copy is written", old_text.c_str(), cut_new.c_str()},
        {"the copy empty", old_text.c_str(), ""},
        {"after the copy", old_text.c_str(), new_text.c_str()},
        {"while the file is written", cut_new.c_str(), new_text.c_str()},
        {"the file emptied", "", new_text.c_str()},
        {"before the copy is removed", new_text.c_str(), new_text.c_str()},
    };
    run([&](Storage* storage) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.moment);
            storage_common_remove(storage, UPDATER_SESSION_FILE);
            // A copy left from the case before could otherwise supply the flags for this one.
            storage_common_remove(storage, beside.c_str());
            ASSERT_TRUE(write_file(storage, UPDATER_SESSION_FILE, c.file));
            if (c.copy) {
                ASSERT_TRUE(write_file(storage, beside.c_str(), c.copy));
            }
            UpdaterSessionConfig config;
            EXPECT_TRUE(updater_session_config_load(&config));
            // The u5 flag must stay off at every moment. An empty file alone loads as "1111", as
            // the first test shows; here the complete copy beside it has to win.
            EXPECT_EQ(flags(config), "0111");
            EXPECT_EQ(members(read_file(storage, UPDATER_SESSION_FILE)),
                      "do_update_u5_firmware=false do_update_917_firmware=true "
                      "do_update_917_radio_stack=true do_update_resources=true");
            // The load must also finish the interrupted write and remove the copy, or a stale one
            // could later stand in for newer flags.
            EXPECT_EQ(storage_common_stat(storage, beside.c_str(), nullptr), FSE_NOT_EXIST);
        }
    });
}

}  // namespace
