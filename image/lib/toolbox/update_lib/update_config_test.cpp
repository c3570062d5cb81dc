// The pointer file and the manifest load with its checks, on a card behind
// the storage service.
#include "lib/toolbox/update_lib/update_config.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "harness/update_lib_test_support.h"

namespace {

using update_test::read_file;
using update_test::write_file;

class UpdateConfigTest : public update_test::CardTest {
  protected:
    harness::Result run_logged(std::function<void(Storage*)> body) {
        harness::Options options;
        options.log_level = 5;  // debug
        return run(body, options);
    }
};

TEST_F(UpdateConfigTest, PointerFileIsReadWholeUpTo255Bytes) {
    struct Case {
        std::string content;
        std::string path;
    };
    const Case cases[] = {
        {"/ext/update/manifest.json", "/ext/update/manifest.json"},
        {"/ext/m.json\r\n", "/ext/m.json\r\n"},  // nothing is trimmed
        {std::string(300, 'a'), std::string(255, 'a')},
        {std::string(255, 'b'), std::string(255, 'b')},
    };
    harness::Result r = run_logged([&](Storage* storage) {
        QuorString* path = quor_string_alloc_set_str("old");
        for (const Case& c : cases) {
            ASSERT_TRUE(write_file(storage, UPDATE_CONFIG_POINTER_FILE, c.content));
            EXPECT_TRUE(update_config_read_pointer_file(storage, path));
            EXPECT_EQ(std::string(quor_string_get_cstr(path)), c.path);
        }
        quor_string_free(path);
    });
    EXPECT_NE(r.log.find("Reading ptr: /ext/.sys_update.txt"), std::string::npos);
    EXPECT_NE(r.log.find("Update path read: '/ext/update/manifest.json'"), std::string::npos);
}

TEST_F(UpdateConfigTest, MissingOrEmptyPointerFileFailsWithItsMessage) {
    harness::Result r = run([](Storage* storage) {
        QuorString* path = quor_string_alloc_set_str("old");
        EXPECT_FALSE(update_config_read_pointer_file(storage, path));
        EXPECT_TRUE(quor_string_empty(path));
        ASSERT_TRUE(write_file(storage, UPDATE_CONFIG_POINTER_FILE, ""));
        EXPECT_FALSE(update_config_read_pointer_file(storage, path));
        EXPECT_TRUE(quor_string_empty(path));
        quor_string_free(path);
    });
    EXPECT_NE(r.log.find("Ptr open failed: /ext/.sys_update.txt, Err: "), std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("Ptr read failed: "), std::string::npos);
    EXPECT_NE(r.log.find(", Bytes: 0"), std::string::npos);
}

std::string manifest(const std::string& members) {
    return "{\"version\": 1, \"target\": 21, " + members + "}";
}

uint32_t zlib_crc(const std::string& data) {
    return (uint32_t)crc32(0, (const Bytef*)data.data(), (uInt)data.size());
}

struct LoadCase {
    const char* name;
    std::string manifest;  // written to /ext/update/r1/manifest.json
    const char* path;      // what is loaded
    UpdateConfigValidation result;
    const char* log;  // a line the load must log
};

// Stage file content for every case.
const std::string kStage(5000, 'S');

TEST_F(UpdateConfigTest, LoadChecksManifestVersionTargetAndStage) {
    const char* kPath = "/ext/update/r1/manifest.json";
    const std::string crc = std::to_string(zlib_crc(kStage));
    const std::string good_stage =
        "\"updater_stage\": \"stage.bin\", \"updater_stage_crc32\": " + crc;
    // A manifest padded with blanks to an exact size.
    auto sized = [&](size_t size) {
        std::string body = manifest(good_stage);
        return body.substr(0, body.size() - 1) + std::string(size - body.size(), ' ') + "}";
    };
    const LoadCase cases[] = {
        {"good", manifest(good_stage), kPath, UpdateConfigValidationOK,
         "Updater stage from manifest: /ext/update/r1/stage.bin"},
        {"target 277 is 21", "{\"version\": 1, \"target\": 277, " + good_stage + "}", kPath,
         UpdateConfigValidationOK, nullptr},
        {"exactly 10240 bytes", sized(10240), kPath, UpdateConfigValidationOK, nullptr},
        {"10241 bytes", sized(10241), kPath, UpdateConfigValidationManifestInvalid,
         "Failed to read manifest '/ext/update/r1/manifest.json'"},
        {"empty manifest", "", kPath, UpdateConfigValidationManifestInvalid, nullptr},
        {"not JSON", "{version: 1}", kPath, UpdateConfigValidationManifestInvalid, nullptr},
        {"missing manifest", manifest(good_stage), "/ext/update/r2/manifest.json",
         UpdateConfigValidationManifestPathInvalid,
         "Failed to open manifest '/ext/update/r2/manifest.json'"},
        {"path with a line break", manifest(good_stage), "/ext/update/r1/manifest.json\n",
         UpdateConfigValidationManifestPathInvalid, nullptr},
        {"version 2", "{\"version\": 2, \"target\": 21, " + good_stage + "}", kPath,
         UpdateConfigValidationOutdatedManifestVersion,
         "Manifest version mismatch: expected 1, got 2"},
        {"version 0", "{\"version\": 0, \"target\": 21, " + good_stage + "}", kPath,
         UpdateConfigValidationOutdatedManifestVersion, "expected 1, got 0"},
        {"no version", "{\"target\": 21, " + good_stage + "}", kPath,
         UpdateConfigValidationOutdatedManifestVersion, nullptr},
        {"version before target", "{\"version\": 2, \"target\": 9, " + good_stage + "}", kPath,
         UpdateConfigValidationOutdatedManifestVersion, nullptr},
        {"other target", "{\"version\": 1, \"target\": 20, " + good_stage + "}", kPath,
         UpdateConfigValidationTargetMismatch,
         "Target mismatch: manifest for '20', device is '21'"},
        {"no stage", manifest("\"updater_dfu\": \"f.dfu\""), kPath,
         UpdateConfigValidationStageMissing, "Stage path is empty in manifest"},
        {"stage file missing",
         manifest("\"updater_stage\": \"gone.bin\", \"updater_stage_crc32\": " + crc), kPath,
         UpdateConfigValidationStageMissing, "Failed to open stage file /ext/update/r1/gone.bin"},
        {"stage CRC differs",
         manifest("\"updater_stage\": \"stage.bin\", \"updater_stage_crc32\": 4294967295"), kPath,
         UpdateConfigValidationStageIntegrityError, nullptr},
    };
    char expected_crc_line[128];
    std::snprintf(expected_crc_line, sizeof expected_crc_line,
                  "Stage /ext/update/r1/stage.bin CRC mismatch: expected FFFFFFFF, got %08X",
                  zlib_crc(kStage));
    // One run for all cases: the storage service starts once per process.
    harness::Result r = run([&](Storage* storage) {
        ASSERT_TRUE(storage_simply_mkpath(storage, "/ext/update/r1"));
        ASSERT_TRUE(write_file(storage, "/ext/update/r1/stage.bin", kStage));
        for (const LoadCase& c : cases) {
            ASSERT_TRUE(write_file(storage, kPath, c.manifest));
            UpdateConfig* config = update_config_alloc();
            EXPECT_EQ(update_config_load(config, c.path), c.result) << c.name;
            if (c.result == UpdateConfigValidationOK) {
                UpdateManifest* m = update_config_get_manifest(config);
                EXPECT_STREQ(quor_string_get_cstr(m->updater_stage), "/ext/update/r1/stage.bin");
            }
            update_config_free(config);
        }
    });
    for (const LoadCase& c : cases) {
        if (c.log != nullptr) {
            EXPECT_NE(r.log.find(c.log), std::string::npos) << c.name << "\n" << r.log;
        }
    }
    EXPECT_NE(r.log.find(expected_crc_line), std::string::npos) << r.log;
}

TEST_F(UpdateConfigTest, AProgrammedHardwareTargetIsWhatTheManifestMustName) {
    harness::Options options;
    options.otp1_hw_target = 20;
    run(
        [](Storage* storage) {
            const std::string stage = "x";
            ASSERT_TRUE(write_file(storage, "/ext/stage.bin", stage));
            UpdateConfig* config = update_config_alloc();
            ASSERT_TRUE(write_file(storage, "/ext/m.json",
                                   "{\"version\": 1, \"target\": 21, \"updater_stage\": "
                                   "\"stage.bin\", \"updater_stage_crc32\": " +
                                       std::to_string(zlib_crc(stage)) + "}"));
            EXPECT_EQ(update_config_load(config, "/ext/m.json"),
                      UpdateConfigValidationTargetMismatch);
            update_config_free(config);
            config = update_config_alloc();
            ASSERT_TRUE(write_file(storage, "/ext/m.json",
                                   "{\"version\": 1, \"target\": 20, \"updater_stage\": "
                                   "\"stage.bin\", \"updater_stage_crc32\": " +
                                       std::to_string(zlib_crc(stage)) + "}"));
            EXPECT_EQ(update_config_load(config, "/ext/m.json"), UpdateConfigValidationOK);
            update_config_free(config);
        },
        options);
}

}  // namespace
