// The JSON configuration object over a file on the card.
#include "lib/toolbox/json_helper.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "harness/update_lib_test_support.h"

namespace {

using update_test::read_file;
using update_test::write_file;

class JsonConfigTest : public update_test::CardTest {};

const char* kPath = "/ext/config.json";

// Members of the object in the file, in order, as "key=value" (booleans as
// true/false, anything else as its JSON text); "<not an object>" otherwise.
std::string members(const std::string& text) {
    cJSON* root = cJSON_Parse(text.c_str());
    if (!cJSON_IsObject(root)) {
        cJSON_Delete(root);
        return "<not an object>";
    }
    std::string out;
    for (cJSON* item = root->child; item != nullptr; item = item->next) {
        char* value = cJSON_PrintUnformatted(item);
        out += std::string(out.empty() ? "" : " ") + item->string + "=" + value;
        cJSON_free(value);
    }
    cJSON_Delete(root);
    return out;
}

TEST_F(JsonConfigTest, AMissingFileIsCreatedAndReceivesTheDefaults) {
    run([](Storage* storage) {
        JsonConfig* config = json_config_alloc();
        EXPECT_EQ(json_config_open(config, kPath), JsonConfigStatusMissing);
        bool a = false, b = true;
        const bool yes = true, no = false;
        EXPECT_EQ(json_config_read_bool(config, "a", &a, &yes), JsonConfigStatusMissing);
        EXPECT_EQ(json_config_read_bool(config, "b", &b, &no), JsonConfigStatusMissing);
        EXPECT_TRUE(a);
        EXPECT_FALSE(b);
        EXPECT_EQ(json_config_free(config), JsonConfigStatusOk);
        EXPECT_EQ(members(read_file(storage, kPath)), "a=true b=false");
    });
}

TEST_F(JsonConfigTest, ReadingBooleansChangesTheFileOnlyWhenSomethingWasAdded) {
    run([](Storage* storage) {
        const std::string compact = "{\"a\":false,\"n\":3}";
        ASSERT_TRUE(write_file(storage, kPath, compact));
        JsonConfig* config = json_config_alloc();
        EXPECT_EQ(json_config_open(config, kPath), JsonConfigStatusOk);
        bool a = true, n = false;
        EXPECT_EQ(json_config_read_bool(config, "a", &a, nullptr), JsonConfigStatusOk);
        EXPECT_FALSE(a);
        // Not a boolean, no default: nothing changes.
        EXPECT_EQ(json_config_read_bool(config, "n", &n, nullptr), JsonConfigStatusMissing);
        EXPECT_FALSE(n);
        EXPECT_EQ(json_config_read_bool(config, "A", &n, nullptr), JsonConfigStatusMissing);
        EXPECT_EQ(json_config_free(config), JsonConfigStatusOk);
        EXPECT_EQ(read_file(storage, kPath), compact);  // not rewritten

        // A default replaces the member of the wrong type, at the end.
        config = json_config_alloc();
        ASSERT_EQ(json_config_open(config, kPath), JsonConfigStatusOk);
        const bool yes = true;
        EXPECT_EQ(json_config_read_bool(config, "n", &n, &yes), JsonConfigStatusMissing);
        EXPECT_TRUE(n);
        EXPECT_EQ(json_config_free(config), JsonConfigStatusOk);
        EXPECT_EQ(members(read_file(storage, kPath)), "a=false n=true");
    });
}

TEST_F(JsonConfigTest, WritingABooleanReplacesEveryMemberOfThatName) {
    run([](Storage* storage) {
        ASSERT_TRUE(write_file(storage, kPath, "{\"k\": 1, \"x\": true, \"k\": \"two\"}"));
        JsonConfig* config = json_config_alloc();
        ASSERT_EQ(json_config_open(config, kPath), JsonConfigStatusOk);
        EXPECT_EQ(json_config_write_bool(config, "k", false), JsonConfigStatusOk);
        bool k = true;
        EXPECT_EQ(json_config_read_bool(config, "k", &k, nullptr), JsonConfigStatusOk);
        EXPECT_FALSE(k);
        EXPECT_EQ(json_config_free(config), JsonConfigStatusOk);
        EXPECT_EQ(members(read_file(storage, kPath)), "x=true k=false");
    });
}

// Content that is not a usable object starts afresh; content that cannot
// be read is an error and the file stays as it is.
TEST_F(JsonConfigTest, UnusableContentStartsAnEmptyObject) {
    struct Case {
        const char* name;
        std::string content;
        JsonConfigStatus status;
    };
    const Case cases[] = {
        {"empty", "", JsonConfigStatusMissing},
        {"not JSON", "{\"a\": tru", JsonConfigStatusMissing},
        {"an array", "[true, false]", JsonConfigStatusMissing},
        {"a number", "5", JsonConfigStatusMissing},
        {"far too large", "{\"a\": true" + std::string(20000, ' ') + "}", JsonConfigStatusError},
    };
    run([&](Storage* storage) {
        for (const Case& c : cases) {
            ASSERT_TRUE(write_file(storage, kPath, c.content));
            JsonConfig* config = json_config_alloc();
            EXPECT_EQ(json_config_open(config, kPath), c.status) << c.name;
            if (c.status == JsonConfigStatusMissing) {
                EXPECT_EQ(json_config_free(config), JsonConfigStatusOk);
                EXPECT_EQ(members(read_file(storage, kPath)), "") << c.name;
            } else {
                EXPECT_EQ(json_config_free(config), JsonConfigStatusOk);
                EXPECT_EQ(read_file(storage, kPath), c.content) << c.name;
            }
        }
    });
}

TEST_F(JsonConfigTest, AFileThatCannotBeOpenedIsAnError) {
    run([](Storage* storage) {
        ASSERT_TRUE(storage_simply_mkdir(storage, kPath));  // a folder of that name
        JsonConfig* config = json_config_alloc();
        EXPECT_EQ(json_config_open(config, kPath), JsonConfigStatusError);
        EXPECT_EQ(json_config_free(config), JsonConfigStatusOk);
    });
}

}  // namespace
