// The manifest parser and path prefixing, on the image's heap.
#include "lib/toolbox/update_lib/update_manifest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/harness.h"

namespace {

bool parse(UpdateManifest* m, const std::string& json) {
    return updater_manifest_init_from_memory(m, (const uint8_t*)json.data(), json.size());
}

std::string str(const QuorString* s) {
    return quor_string_get_cstr(s);
}

TEST(UpdaterManifest, EveryMemberIsReadWithItsTypeAndDefault) {
    harness::run([] {
        UpdateManifest* m = updater_manifest_alloc();
        ASSERT_TRUE(parse(m, R"({
            "version": 1, "target": 277, "updater_stage_crc32": 4294967295,
            "updater_stage": "updater.bin", "updater_resources": "res.tar.hs",
            "updater_sil_fw": "app.rps", "updater_sil_radio_fw": "radio.rps",
            "updater_dfu": "firmware.dfu", "update_name": "Release 7",
            "security_flags": 3000000000, "other": [1, 2, 3]})"));
        EXPECT_EQ(updater_manifest_get_version(m), 1u);
        EXPECT_EQ(updater_manifest_get_target(m), 21);  // low 8 bits of 277
        EXPECT_EQ(updater_manifest_get_updater_stage_crc32(m), 0xFFFFFFFFu);
        EXPECT_EQ(m->security_flags, 3000000000u);
        EXPECT_EQ(str(updater_manifest_get_path(m, UpdateManifestPathStage)), "updater.bin");
        EXPECT_EQ(str(updater_manifest_get_path(m, UpdateManifestPathResources)), "res.tar.hs");
        EXPECT_EQ(str(updater_manifest_get_path(m, UpdateManifestPath917)), "app.rps");
        EXPECT_EQ(str(updater_manifest_get_path(m, UpdateManifestPath917Radio)), "radio.rps");
        EXPECT_EQ(str(updater_manifest_get_path(m, UpdateManifestPathDfu)), "firmware.dfu");
        EXPECT_EQ(str(m->update_name), "Release 7");
        EXPECT_EQ(updater_manifest_get_path(m, UpdateManifestPath(5)), nullptr);

        // A second parse sets every field again: wrong types and missing
        // members take the defaults.
        ASSERT_TRUE(parse(m, R"({"version": "1", "target": true, "updater_stage_crc32": null,
            "updater_stage": 5, "updater_dfu": {}, "security_flags": "7"})"));
        EXPECT_EQ(m->version, 0u);
        EXPECT_EQ(m->target, 0);
        EXPECT_EQ(m->updater_stage_crc32, 0u);
        EXPECT_EQ(m->security_flags, 0u);
        EXPECT_TRUE(quor_string_empty(m->updater_stage));
        EXPECT_TRUE(quor_string_empty(m->updater_resources));
        EXPECT_TRUE(quor_string_empty(m->updater_dfu));
        EXPECT_TRUE(quor_string_empty(m->update_name));
        updater_manifest_free(m);
        updater_manifest_free(nullptr);
    });
}

// Numbers drop their fraction; one the 32-bit field cannot hold refuses
// the manifest, whichever member it is (4294967297 would otherwise be 1).
TEST(UpdaterManifest, NumbersDropTheFractionAndMustFit32Bits) {
    struct Case {
        const char* number;
        bool fits;
        uint32_t value;
    };
    const Case cases[] = {{"0", true, 0},
                          {"1.99", true, 1},
                          {"4294967295", true, 0xFFFFFFFFu},
                          {"4294967295.9", true, 0xFFFFFFFFu},
                          {"-0.5", true, 0},
                          {"2e-300", true, 0},
                          {"4294967296", false, 0},
                          {"4294967297", false, 0},
                          {"-1", false, 0},
                          {"1e300", false, 0}};
    harness::run([&] {
        UpdateManifest* m = updater_manifest_alloc();
        for (const char* key : {"version", "target", "updater_stage_crc32", "security_flags"}) {
            for (const Case& c : cases) {
                std::string json = std::string("{\"") + key + "\": " + c.number + "}";
                ASSERT_EQ(parse(m, json), c.fits) << json;
                if (c.fits && std::string(key) == "version") {
                    EXPECT_EQ(m->version, c.value) << c.number;
                }
            }
        }
        updater_manifest_free(m);
    });
}

TEST(UpdaterManifest, AParseFailureLeavesEveryFieldAsItWas) {
    harness::run([] {
        UpdateManifest* m = updater_manifest_alloc();
        ASSERT_TRUE(parse(m, R"({"version": 1, "target": 21, "updater_dfu": "a.dfu"})"));
        const char* bad[] = {"{\"version\": 2", "not json", "{\"version\": 2,}", "\"unterminated"};
        for (const char* text : bad) {
            EXPECT_FALSE(parse(m, text)) << text;
            EXPECT_EQ(m->version, 1u);
            EXPECT_EQ(m->target, 21);
            EXPECT_EQ(str(m->updater_dfu), "a.dfu");
        }
        // The length bounds the parse: the text after it is not seen.
        std::string json = R"({"version": 3}{"version": 4})";
        ASSERT_TRUE(updater_manifest_init_from_memory(m, (const uint8_t*)json.data(), 14));
        EXPECT_EQ(m->version, 3u);
        updater_manifest_free(m);
    });
}

TEST(UpdaterManifest, PrefixingJoinsTheFolderToNonEmptyFilePathsOnly) {
    harness::run([] {
        UpdateManifest* m = updater_manifest_alloc();
        ASSERT_TRUE(parse(m, R"({"updater_stage": " /stage.bin/ ", "updater_resources": "",
            "updater_sil_fw": "sub/app.rps", "updater_dfu": "firmware.dfu",
            "update_name": "name"})"));
        updater_manifest_prefix_paths(m, "/ext/update/r1");
        EXPECT_EQ(str(m->updater_stage), "/ext/update/r1/stage.bin");
        EXPECT_EQ(str(m->updater_resources), "");
        EXPECT_EQ(str(m->updater_sil_fw), "/ext/update/r1/sub/app.rps");
        EXPECT_EQ(str(m->updater_sil_radio_fw), "");
        EXPECT_EQ(str(m->updater_dfu), "/ext/update/r1/firmware.dfu");
        EXPECT_EQ(str(m->update_name), "name");
        updater_manifest_free(m);
    });
}

TEST(UpdaterManifest, NullArgumentsAreFailedChecks) {
    static void (*const bodies[])() = {
        [] { updater_manifest_init_from_memory(nullptr, (const uint8_t*)"{}", 2); },
        [] {
            UpdateManifest* m = updater_manifest_alloc();
            updater_manifest_init_from_memory(m, (const uint8_t*)"{}", 0);
        },
        [] {
            UpdateManifest* m = updater_manifest_alloc();
            updater_manifest_prefix_paths(m, nullptr);
        },
        [] { updater_manifest_get_version(nullptr); },
    };
    for (auto body : bodies) {
        static void (*current)();
        current = body;
        harness::Options options;
        options.expect_stop = true;
        options.nvm_debug = true;
        harness::Result r = harness::run([] { current(); }, options);
        EXPECT_EQ(r.stop, rtos_host::Stop::Halted);
        EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed"));
        harness::forgive_leaks();
    }
}

}  // namespace
