// The resource manifest on a card: reading both ways and the clean-up.
#include "lib/toolbox/update_lib/resources/resource_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness/card_test.h"

namespace {

using card_test::write_file;

// Byte i of the decoded hash is i * 0x11, so a swapped or shifted digit shows: byte 5 is 0x55 and
// byte 15 is 0xFF.
const std::string kHash = "00112233445566778899aabbccddeeff";

// A copy of an entry. The reader fills the same entry again at each read, so a test that collects
// entries has to copy the name out.
struct Seen {
    ResourceManifestEntryType type;
    std::string name;
    uint32_t size;
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print the entries in readable form; the type appears as its number.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << s.type << ":" << s.name << ":" << s.size;
}

Seen seen(const ResourceManifestEntry* e) {
    return {e->type, quor_string_get_cstr(e->name), e->size};
}

constexpr auto V = ResourceManifestEntryTypeVersion;
constexpr auto T = ResourceManifestEntryTypeTimestamp;
constexpr auto D = ResourceManifestEntryTypeDirectory;
constexpr auto F = ResourceManifestEntryTypeFile;

class ResourceManifestTest : public card_test::CardTest {};

TEST_F(ResourceManifestTest, LinesAreParsedAndMalformedOnesSkipped) {
    // Covers trimming, blank and unknown lines, and the file line's own rules. With 31 digits the
    // colon is at index 31 instead of 32 and the line is skipped. In "42tail:x:name:with:colons"
    // the number ends at the 't', and the name starts after the next colon, keeping its own
    // colons. A size that doesn't parse ends the reading, so the last folder is never returned.
    const std::string text =
        "V:0.42\n"
        "\n"
        "# a comment\n"
        "T:1700000000\r\n"
        "  D:apps_assets/shared\t\n"
        "F:" +
        kHash +
        ":1234:apps_assets/shared/a.bin\n"
        "F:" +
        kHash.substr(1) +
        ":5:31 digits of hash\n"
        "F:" +
        kHash +
        ":42tail:x:name:with:colons\n"
        "F:" +
        kHash +
        ":+7:plus\n"
        "F:" +
        kHash +
        ":4294967295:largest\n"
        "F:" +
        kHash +
        ":x:letter ends the reading\n"
        "D:never/read\n";
    run([&](Storage* storage) {
        ASSERT_TRUE(write_file(storage, "/ext/Manifest", text));
        ResourceManifestReader* r = resource_manifest_reader_alloc(storage);
        ASSERT_TRUE(resource_manifest_reader_open(r, "/ext/Manifest"));
        const std::vector<Seen> expect = {
            {V, "0.42", 0},
            {T, "1700000000", 0},
            {D, "apps_assets/shared", 0},
            {F, "apps_assets/shared/a.bin", 1234},
            {F, "x:name:with:colons", 42},
            {F, "plus", 7},
            {F, "largest", 4294967295u},
        };
        // Filled up to the first null, which here comes from the size "x" and not from the end of
        // the file.
        std::vector<Seen> got;
        ResourceManifestEntry* e;
        while ((e = resource_manifest_reader_next(r))) {
            got.push_back(seen(e));
            if (e->type == F) {
                EXPECT_EQ(e->hash[0], 0x00);
                EXPECT_EQ(e->hash[5], 0x55);
                EXPECT_EQ(e->hash[15], 0xFF);
            } else {
                EXPECT_EQ(e->hash[15], 0) << "hash is for files only";
            }
        }
        EXPECT_EQ(got, expect);
        // Past the bad size nothing more comes, also when asked again.
        EXPECT_EQ(resource_manifest_reader_next(r), nullptr);
        // Rewinding also clears the stopped state, so the first entry can be read again after a
        // bad size.
        EXPECT_TRUE(resource_manifest_rewind(r));
        ASSERT_NE(e = resource_manifest_reader_next(r), nullptr);
        EXPECT_EQ(seen(e), expect[0]);
        resource_manifest_reader_free(r);
        r = resource_manifest_reader_alloc(storage);
        EXPECT_FALSE(resource_manifest_reader_open(r, "/ext/missing"));
        // A reader whose open failed still has to be freed.
        resource_manifest_reader_free(r);
        // A size beyond 32 bits ends the reading too.
        ASSERT_TRUE(write_file(storage, "/ext/M2", "F:" + kHash + ":4294967296:big\nV:1\n"));
        r = resource_manifest_reader_alloc(storage);
        ASSERT_TRUE(resource_manifest_reader_open(r, "/ext/M2"));
        // 4294967296 is one more than a uint32_t holds. The line is the first in the file, so not
        // even the version after it is returned.
        EXPECT_EQ(resource_manifest_reader_next(r), nullptr);
        resource_manifest_reader_free(r);
    });
}

// After a full forward pass, backward reading returns every entry once,
// last first, then null; skipped lines anywhere never repeat an entry.
TEST_F(ResourceManifestTest, BackwardReadingMirrorsForwardReading) {
    const std::string f = "F:" + kHash + ":1:";
    // The same few entries with skipped lines, line endings and a missing final line feed in
    // different places. In the next to last text a carriage return does not end a line, so
    // "D:after" belongs to the bad line, and that line is the last one. In the last text "D:after"
    // is a line of its own, which neither direction may return.
    const std::string manifests[] = {
        "V:1\nD:a\nD:a/b\n" + f + "a/b/c\n",
        "V:1\nD:a\nD:a/b\n" + f + "a/b/c",  // no final line feed
        "\n# head\nV:1\n\n#x\nD:a\n#y\n#z\nD:a/b\n" + f + "a/b/c\n\n#tail\n",
        "V:1\r\nD:a\r\n" + std::string(1500, ' ') + "D:a/b\r\n" + f + "a/b/c\r\nT",
        "D:only",
        "# nothing usable\n\n",
        // Forward reading stops at a bad size; backward reading goes on
        // from there (found by fuzzing: the bad line was the last one).
        "V:2\r\nD:a\r\nF:" + kHash + ":x:bad size\r\rD:after\r\n",
        "V:2\nD:a\nF:" + kHash + ":-3:bad\nD:after\n",
    };
    run([&](Storage* storage) {
        for (const std::string& text : manifests) {
            ASSERT_TRUE(write_file(storage, "/ext/Manifest", text));
            ResourceManifestReader* r = resource_manifest_reader_alloc(storage);
            ASSERT_TRUE(resource_manifest_reader_open(r, "/ext/Manifest"));
            // With nothing before the position, the backward read gives null and must leave the
            // stream at 0, or the forward pass below would miss entries.
            EXPECT_EQ(resource_manifest_reader_previous(r), nullptr) << "at the start";
            std::vector<Seen> forward, backward;
            ResourceManifestEntry* e;
            while ((e = resource_manifest_reader_next(r))) {
                forward.push_back(seen(e));
            }
            // The guard ends the loop if backward reading keeps repeating entries; no text here
            // has as many as 20, so the comparison below would then fail.
            for (size_t guard = 0; guard < 20 && (e = resource_manifest_reader_previous(r));
                 guard++) {
                // Inserting at the front turns last-first order around, so the two lists can be
                // compared directly.
                backward.insert(backward.begin(), seen(e));
            }
            // Asking again after the null must give null again, not start over from the end.
            EXPECT_EQ(resource_manifest_reader_previous(r), nullptr) << text;
            EXPECT_EQ(backward, forward) << text;
            resource_manifest_reader_free(r);
        }
    });
}

TEST_F(ResourceManifestTest, PreviousStepsBackFromWhereForwardReadingStands) {
    run([&](Storage* storage) {
        ASSERT_TRUE(write_file(storage, "/ext/Manifest", "V:1\n#\nD:a\nD:b\nD:c\n"));
        ResourceManifestReader* r = resource_manifest_reader_alloc(storage);
        ASSERT_TRUE(resource_manifest_reader_open(r, "/ext/Manifest"));
        EXPECT_EQ(resource_manifest_reader_previous(r), nullptr);
        ResourceManifestEntry* e = resource_manifest_reader_next(r);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(seen(e), (Seen{V, "1", 0})) << "previous at the start left the position";
        ASSERT_NE(resource_manifest_reader_next(r), nullptr);
        ASSERT_NE(e = resource_manifest_reader_next(r), nullptr);
        EXPECT_EQ(seen(e), (Seen{D, "b", 0}));
        // The stream stands just after "D:b", at offset 14. That line, already returned, is
        // stepped over first, giving "D:a" at offset 6.
        ASSERT_NE(e = resource_manifest_reader_previous(r), nullptr);
        EXPECT_EQ(seen(e), (Seen{D, "a", 0}));
        // Now the stream stands where the last backward read left it, so the search goes on before
        // offset 6, passes over the "#" line and reaches the version.
        ASSERT_NE(e = resource_manifest_reader_previous(r), nullptr);
        EXPECT_EQ(seen(e), (Seen{V, "1", 0}));
        EXPECT_EQ(resource_manifest_reader_previous(r), nullptr);
        resource_manifest_reader_free(r);
    });
}

using Report = std::vector<std::pair<ResourceCleanupStage, int>>;

// Casts context without a check, so the clean-up must be given a pointer to a Report.
void record(ResourceCleanupStage stage, uint8_t progress, void* context) {
    ((Report*)context)->push_back({stage, progress});
}

constexpr auto Files = ResourceCleanupStageFiles;
constexpr auto Dirs = ResourceCleanupStageDirectories;

TEST_F(ResourceManifestTest, CleanupRemovesFilesThenFoldersDeepestFirst) {
    const std::string f = "F:" + kHash + ":1:";
    // Folders are met in reverse: top, kept, sub, res. The two paths with ".." resolve to
    // /ext/precious.txt and /ext/top, and both of these exist on the card, so a removal that went
    // through would be noticed.
    const std::string manifest = "V:1\nD:res\nD:res/sub\n" + f + "res/sub/one.txt\n" + f +
                                 "res/two.txt\n" + f + "res/missing.txt\nD:res/kept\n" + f +
                                 "res/sub/../../precious.txt\nD:res/kept/../../top\n";
    Report report;
    // Debug level is needed because the "Removing ..." lines, whose order is checked below, are
    // logged at that level.
    harness::Result r = run(
        [&](Storage* storage) {
            ASSERT_TRUE(write_file(storage, "/ext/Manifest", manifest));
            ASSERT_TRUE(storage_simply_mkpath(storage, "/ext/res/sub"));
            ASSERT_TRUE(storage_simply_mkpath(storage, "/ext/res/kept"));
            ASSERT_TRUE(storage_simply_mkpath(storage, "/ext/top"));
            ASSERT_TRUE(write_file(storage, "/ext/res/sub/one.txt", "1"));
            ASSERT_TRUE(write_file(storage, "/ext/res/two.txt", "2"));
            // Not in the manifest, so the folder is not empty when its turn comes and its removal
            // fails.
            ASSERT_TRUE(write_file(storage, "/ext/res/kept/user.txt", "the user's"));
            ASSERT_TRUE(write_file(storage, "/ext/precious.txt", "p"));
            resource_manifest_cleanup(storage, record, nullptr, &report);
            for (const char* gone : {"/ext/res/sub/one.txt", "/ext/res/two.txt", "/ext/res/sub"}) {
                EXPECT_EQ(storage_common_stat(storage, gone, nullptr), FSE_NOT_EXIST) << gone;
            }
            // A folder the user added a file to stays, and so does its parent.
            for (const char* kept : {"/ext/res/kept/user.txt", "/ext/res", "/ext/precious.txt",
                                     "/ext/top", "/ext/Manifest"}) {
                EXPECT_EQ(storage_common_stat(storage, kept, nullptr), FSE_OK) << kept;
            }
        },
        QuorLogLevelDebug);
    // Four file lines: 5 counted; four folder lines: 5 counted.
    const Report expect = {{Files, 0}, {Files, 0}, {Files, 20}, {Files, 40}, {Files, 60},
                           {Dirs, 0},  {Dirs, 0},  {Dirs, 20},  {Dirs, 40},  {Dirs, 60}};
    // Refused and missing paths are counted and reported like the others.
    EXPECT_EQ(report, expect);
    const std::string log = r.log;
    // Gives the position of the first match, for comparing the order of two messages; called
    // alone, it only checks that the message is there.
    auto at = [&](const std::string& s) {
        size_t p = log.find(s);
        EXPECT_NE(p, std::string::npos) << s << "\n" << log;
        return p;
    };
    EXPECT_LT(at("Removing /ext/res/sub/one.txt"), at("Removing /ext/res/two.txt"));
    EXPECT_LT(at("Removing /ext/res/two.txt"), at("Removing folder /ext/res/kept"));
    EXPECT_LT(at("Removing folder /ext/res/kept"), at("Removing folder /ext/res/sub"));
    // The line ending is part of the search text because "Removing folder /ext/res" is also the
    // beginning of the messages for kept and sub, which come earlier in the log.
    EXPECT_LT(at("Removing folder /ext/res/sub"), at("Removing folder /ext/res\r\n"));
    at("/ext/res/missing.txt remove failed, cause file/dir not exist");
    at("/ext/res/kept remove failed, cause access denied");
    at("res/sub/../../precious.txt not removed: outside /ext");
    at("res/kept/../../top not removed: outside /ext");
    EXPECT_EQ(log.find("Removing /ext/res/sub/../../precious.txt"), std::string::npos);
}

TEST_F(ResourceManifestTest, CleanupPercentagesAndEarlyEnds) {
    const std::string f = "F:" + kHash + ":1:";
    // Three files are counted as 4, giving 0, 25 and 50. An empty manifest still opens, so both
    // stages report their 0. In the last case reading stops at the size -1: only a/x and the
    // folder a are handled, while b and z, listed after it, are not reached.
    const struct {
        const char* what;
        std::string manifest;
        Report expect;
    } cases[] = {
        {"three files",
         f + "a\n" + f + "b\n" + f + "c\n",
         {{Files, 0}, {Files, 0}, {Files, 25}, {Files, 50}, {Dirs, 0}}},
        {"empty", "", {{Files, 0}, {Dirs, 0}}},
        {"bad size ends both passes",
         "D:a\n" + f + "a/x\nF:" + kHash + ":-1:a/y\nD:b\n" + f + "z\n",
         {{Files, 0}, {Files, 0}, {Dirs, 0}, {Dirs, 0}}},
    };
    // One boot for all cases: the manifest is rewritten between them.
    std::vector<Report> reports(std::size(cases));
    Report none;
    harness::Result r = run([&](Storage* storage) {
        for (size_t i = 0; i < std::size(cases); i++) {
            ASSERT_TRUE(write_file(storage, "/ext/Manifest", cases[i].manifest));
            // The listed paths were never created here; their failed removals change nothing in
            // the reports.
            resource_manifest_cleanup(storage, record, nullptr, &reports[i]);
        }
        ASSERT_EQ(storage_common_remove(storage, "/ext/Manifest"), FSE_OK);
        resource_manifest_cleanup(storage, record, nullptr, &none);
    });
    for (size_t i = 0; i < std::size(cases); i++) {
        EXPECT_EQ(reports[i], cases[i].expect) << cases[i].what;
    }
    // A clean-up that finds no manifest returns before its first progress call.
    EXPECT_TRUE(none.empty()) << "no stages without a manifest";
    EXPECT_NE(r.log.find("No existing manifest"), std::string::npos) << r.log;
}

}  // namespace
