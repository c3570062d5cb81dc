// Tar extraction onto a card through the storage service, with archives
// from GNU tar, gzip and an independent heatshrink encoder.
#include "lib/toolbox/tar/tar_archive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "harness/card_test.h"
#include "platform/microtar/tar_test_writer.h"

namespace {

using card_test::read_file;
using card_test::write_file;
using storage_test::shell;

std::string fixture(const char* name) {
    return std::string(QUOR_HEATSHRINK_FIXTURES) + "/" + name;
}

std::string host_dir(const std::string& what) {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    std::string dir = storage_test::temp_file("tar_" + name + "_" + what);
    shell("rm -rf '" + dir + "' && mkdir -p '" + dir + "'");
    return dir;
}

struct Interop {
    const char* name;
    const char* archive;  // fixture, or a tar fixture to gzip at test time
    bool gzip;
    TarOpenMode mode;
    const char* content;  // the tar the archive holds
};

void PrintTo(const Interop& i, std::ostream* os) {
    *os << i.name;
}

class TarInterop : public card_test::CardTest, public testing::WithParamInterface<Interop> {};

struct Progress {
    int32_t last = -1;
    int32_t total = 0;
    int calls = 0;
    TarArchive* archive;
};

bool record_progress(const char* name, bool is_directory, void* context) {
    Progress* p = (Progress*)context;
    int32_t processed = 0, total = 0;
    EXPECT_TRUE(tar_archive_get_read_progress(p->archive, &processed, &total));
    EXPECT_GE(processed, p->last) << name;
    EXPECT_LE(processed, total) << name;
    p->last = processed;
    p->total = total;
    p->calls++;
    return true;
}

// The tree on the card after unpacking equals GNU tar's own extraction.
TEST_P(TarInterop, UnpacksTheSameTreeAsGnuTar) {
    const Interop& c = GetParam();
    std::string work = host_dir("work");
    std::string archive = fixture(c.archive);
    if (c.gzip) {
        shell("gzip -c -n '" + archive + "' > '" + work + "/a.tar.gz'");
        archive = work + "/a.tar.gz";
    }
    put(archive, "/ext/archive");
    Progress progress;
    harness::Result r = run(
        [&](Storage* storage) {
            TarArchive* a = tar_archive_alloc(storage);
            progress.archive = a;
            ASSERT_TRUE(tar_archive_open(a, "/ext/archive", c.mode));
            tar_archive_set_file_callback(a, record_progress, &progress);
            EXPECT_TRUE(tar_archive_unpack_to(a, "/ext/out", nullptr));
            // A second walk starts over from the first entry.
            int first = progress.calls;
            progress.last = -1;
            EXPECT_TRUE(tar_archive_unpack_to(a, "/ext/again", nullptr));
            EXPECT_EQ(progress.calls, 2 * first);
            tar_archive_free(a);
        },
        QuorLogLevelDebug);
    EXPECT_GT(progress.calls, 10);
    EXPECT_GT(progress.last, 0);
    shell("mkdir -p '" + work + "/gnu' && tar -xf '" + fixture(c.content) + "' -C '" + work +
          "/gnu'");
    storage_test::mkcard("get " + image_ + " /ext/out '" + work + "/ours'");
    int status = -1;
    std::string diff = shell("diff -r '" + work + "/gnu' '" + work + "/ours'", &status);
    EXPECT_EQ(status, 0) << diff;
    EXPECT_NE(r.log.find("Restoring '/ext/out'"), std::string::npos);
    EXPECT_NE(r.log.find("Extracting 70000 bytes to '"), std::string::npos) << r.log;
    if (c.mode == TarOpenModeReadAuto) {
        const char* detected = c.gzip                                    ? "Gzip detected"
                               : std::string(c.archive).ends_with(".hs") ? "Heatshrink detected"
                               : std::string(c.archive) == "res_gnu.tar"
                                   ? "File format cannot be recognized, assuming TAR"
                                   : "Tarball detected";
        EXPECT_NE(r.log.find(detected), std::string::npos) << r.log;
    }
    shell("rm -rf '" + work + "'");
}

const Interop kInterop[] = {
    {"ustar", "res_ustar.tar", false, TarOpenModeRead, "res_ustar.tar"},
    {"ustar_auto", "res_ustar.tar", false, TarOpenModeReadAuto, "res_ustar.tar"},
    {"gnu_auto", "res_gnu.tar", false, TarOpenModeReadAuto, "res_gnu.tar"},
    {"gzip", "res_ustar.tar", true, TarOpenModeReadGzip, "res_ustar.tar"},
    {"gzip_auto", "res_gnu.tar", true, TarOpenModeReadAuto, "res_gnu.tar"},
    {"heatshrink_w8", "res_ustar_w8_l4.tar.hs", false, TarOpenModeReadHeatshrink, "res_ustar.tar"},
    {"heatshrink_w13_auto", "res_ustar_w13_l6.tar.hs", false, TarOpenModeReadAuto, "res_ustar.tar"},
    {"heatshrink_gnu_w12", "res_gnu_w12_l4.tar.hs", false, TarOpenModeReadHeatshrink,
     "res_gnu.tar"},
};

INSTANTIATE_TEST_SUITE_P(Archives, TarInterop, testing::ValuesIn(kInterop),
                         [](const testing::TestParamInfo<Interop>& i) { return i.param.name; });

// Names beyond the 100-byte field: ustar splits them into prefix and name,
// GNU tar carries them in a long-name record before the entry.
class TarLongNames : public card_test::CardTest, public testing::WithParamInterface<const char*> {};

TEST_P(TarLongNames, ComeThroughWhole) {
    std::string work = host_dir("long");
    std::string deep = "res/" + std::string(70, 'a') + "/" + std::string(70, 'b');
    shell("mkdir -p '" + work + "/src/" + deep + "'");
    std::ofstream(work + "/src/" + deep + "/file.txt") << "far down";
    std::ofstream(work + "/src/top.txt") << "top";
    shell("cd '" + work + "/src' && tar --format=" + std::string(GetParam()) +
          " -cf ../a.tar top.txt res");
    put(work + "/a.tar", "/ext/a.tar");
    std::string card_path = "/ext/out/" + deep + "/file.txt";
    run([&](Storage* storage) {
        TarArchive* a = tar_archive_alloc(storage);
        ASSERT_TRUE(tar_archive_open(a, "/ext/a.tar", TarOpenModeReadAuto));
        EXPECT_TRUE(tar_archive_unpack_to(a, "/ext/out", nullptr));
        tar_archive_free(a);
        EXPECT_EQ(read_file(storage, card_path.c_str()), "far down");
        EXPECT_EQ(read_file(storage, "/ext/out/top.txt"), "top");
    });
    shell("rm -rf '" + work + "'");
}

INSTANTIATE_TEST_SUITE_P(Formats, TarLongNames, testing::Values("ustar", "gnu"));

class TarArchiveTest : public card_test::CardTest {
  protected:
    void put_bytes(const std::vector<uint8_t>& bytes, const std::string& card_path) {
        std::string host = storage_test::temp_file("tar_put.bin");
        std::ofstream(host, std::ios::binary).write((const char*)bytes.data(), bytes.size());
        put(host, card_path);
        std::remove(host.c_str());
    }
};

bool skip_secret(const char* name, bool is_directory, void*) {
    return std::string(name).find("secret") == std::string::npos;
}

TEST_F(TarArchiveTest, EntryKindsFiltersAndParents) {
    put_bytes(tar_test::Writer()
                  .dir("/")
                  .dir("a/b/")
                  .entry("no/dir/entry.txt", "parents made")
                  .entry("/abs.txt", "inside")
                  .entry("link", "", '2')
                  .entry("secret.txt", "not for us")
                  .entry("old", "type NUL", '\0')
                  .entry("empty")
                  .finish(),
              "/ext/a.tar");
    harness::Result r = run(
        [](Storage* storage) {
            TarArchive* a = tar_archive_alloc(storage);
            ASSERT_TRUE(tar_archive_open(a, "/ext/a.tar", TarOpenModeRead));
            tar_archive_set_file_callback(a, skip_secret, nullptr);
            ASSERT_TRUE(tar_archive_unpack_to(a, "/ext/d", nullptr));
            tar_archive_free(a);
            FileInfo info;
            ASSERT_EQ(storage_common_stat(storage, "/ext/d/a/b", &info), FSE_OK);
            EXPECT_TRUE(file_info_is_dir(&info));
            EXPECT_EQ(read_file(storage, "/ext/d/no/dir/entry.txt"), "parents made");
            EXPECT_EQ(read_file(storage, "/ext/d/abs.txt"), "inside");
            EXPECT_EQ(read_file(storage, "/ext/d/old"), "type NUL");
            EXPECT_TRUE(storage_file_exists(storage, "/ext/d/empty"));
            EXPECT_EQ(storage_common_stat(storage, "/ext/d/link", nullptr), FSE_NOT_EXIST);
            EXPECT_EQ(storage_common_stat(storage, "/ext/d/secret.txt", nullptr), FSE_NOT_EXIST);
            EXPECT_EQ(storage_common_stat(storage, "/ext/abs.txt", nullptr), FSE_NOT_EXIST);
        },
        QuorLogLevelDebug);
    EXPECT_NE(r.log.find("not extracting unsupported type \"link\""), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("filter: skipping entry \"secret.txt\""), std::string::npos);
    EXPECT_NE(r.log.find("Extracting 12 bytes to 'no/dir/entry.txt'"), std::string::npos);
}

void to_upper_prefix(QuorString* name) {
    QuorString* copy = quor_string_alloc_printf("X_%s", quor_string_get_cstr(name));
    quor_string_set(name, copy);
    quor_string_free(copy);
}

void climb(QuorString* name) {
    quor_string_set_str(name, "../climbed.txt");
}

// Names that would leave the destination end the unpack; what came before
// stays, nothing lands outside.
TEST_F(TarArchiveTest, NamesThatLeaveTheDestinationAreRefused) {
    // "./" as a file (a fuzz finding) would be the destination itself.
    const char* hostile[] = {"../up.txt", "a/../../up.txt", "..", "ok/..\\up.txt", "./"};
    for (size_t i = 0; i < std::size(hostile); i++) {
        put_bytes(tar_test::Writer().entry("first.txt", "1").entry(hostile[i], "evil").finish(),
                  "/ext/h" + std::to_string(i) + ".tar");
    }
    put_bytes(tar_test::Writer().dir("../updir/").finish(), "/ext/hdir.tar");
    put_bytes(tar_test::Writer().entry("plain.txt", "p").finish(), "/ext/conv.tar");
    harness::Result r = run([&](Storage* storage) {
        TarArchive* a = tar_archive_alloc(storage);
        for (size_t i = 0; i < std::size(hostile); i++) {
            std::string path = "/ext/h" + std::to_string(i) + ".tar";
            ASSERT_TRUE(tar_archive_open(a, path.c_str(), TarOpenModeRead));
            EXPECT_FALSE(tar_archive_unpack_to(a, "/ext/d/e", nullptr)) << hostile[i];
            EXPECT_EQ(read_file(storage, "/ext/d/e/first.txt"), "1");
        }
        ASSERT_TRUE(tar_archive_open(a, "/ext/hdir.tar", TarOpenModeRead));
        EXPECT_FALSE(tar_archive_unpack_to(a, "/ext/d/e", nullptr));
        // The converter's result is what counts.
        ASSERT_TRUE(tar_archive_open(a, "/ext/conv.tar", TarOpenModeRead));
        EXPECT_TRUE(tar_archive_unpack_to(a, "/ext/d/e", to_upper_prefix));
        EXPECT_EQ(read_file(storage, "/ext/d/e/X_plain.txt"), "p");
        EXPECT_FALSE(tar_archive_unpack_to(a, "/ext/d/e", climb));
        tar_archive_free(a);
        for (const char* outside :
             {"/ext/d/up.txt", "/ext/up.txt", "/ext/d/climbed.txt", "/ext/d/updir", "/ext/d/ok"}) {
            EXPECT_EQ(storage_common_stat(storage, outside, nullptr), FSE_NOT_EXIST) << outside;
        }
    });
    EXPECT_NE(r.log.find("Refusing \"a/../../up.txt\": outside the destination"), std::string::npos)
        << r.log;
}

TEST_F(TarArchiveTest, OpeningChecksModeAndHeader) {
    std::vector<uint8_t> tiny = {'a', 'b', 'c'};
    put_bytes(tiny, "/ext/tiny");
    std::vector<uint8_t> bad_window = {'H', 'S', 'D', 'S', 1, 200, 4, 0, 0};
    put_bytes(bad_window, "/ext/badwin.hs");
    std::vector<uint8_t> short_header = {'H', 'S', 'D', 'S', 1};
    put_bytes(short_header, "/ext/short.hs");
    put_bytes(tar_test::Writer().entry("x", "y").finish(), "/ext/t.tar");
    harness::Result r = run(
        [](Storage* storage) {
            TarArchive* a = tar_archive_alloc(storage);
            // A file shorter than any magic is read as a plain tar.
            EXPECT_TRUE(tar_archive_open(a, "/ext/tiny", TarOpenModeReadAuto));
            EXPECT_FALSE(tar_archive_unpack_to(a, "/ext/d", nullptr));
            const struct {
                const char* path;
                TarOpenMode mode;
            } refused[] = {
                {"/ext/t.tar", TarOpenModeReadHeatshrink}, {"/ext/short.hs", TarOpenModeReadAuto},
                {"/ext/badwin.hs", TarOpenModeReadAuto},   {"/ext/t.tar", (TarOpenMode)'x'},
                {"/ext/missing", TarOpenModeRead},         {"/ext/missing", TarOpenModeReadAuto},
            };
            for (auto& c : refused) {
                EXPECT_FALSE(tar_archive_open(a, c.path, c.mode)) << c.path << " " << c.mode;
                EXPECT_FALSE(tar_archive_unpack_to(a, "/ext/d", nullptr)) << "left closed";
            }
            EXPECT_EQ(storage_common_stat(storage, "/ext/d", nullptr), FSE_NOT_EXIST);
            ASSERT_TRUE(tar_archive_open(a, "/ext/new.tar", TarOpenModeWrite));
            int32_t processed = 0;
            EXPECT_FALSE(tar_archive_get_read_progress(a, &processed, nullptr));
            EXPECT_FALSE(tar_archive_unpack_to(a, "/ext/d", nullptr));
            tar_archive_free(a);
            EXPECT_TRUE(storage_file_exists(storage, "/ext/new.tar"));
        },
        QuorLogLevelDebug);
    EXPECT_NE(r.log.find("File format cannot be recognized, assuming TAR"), std::string::npos);
    EXPECT_NE(r.log.find("Cannot open file: /ext/missing"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("heatshrink parameters 200/4 refused"), std::string::npos);
}

TEST_F(TarArchiveTest, DamagedArchivesFailTheUnpack) {
    std::vector<uint8_t> good =
        tar_test::Writer().entry("a.txt", "aaaa").entry("b.txt", "bb").finish();
    std::vector<uint8_t> bad_second = good;
    bad_second[1024] ^= 1;  // second header's name: checksum no longer matches
    put_bytes(bad_second, "/ext/sum.tar");
    put_bytes(std::vector<uint8_t>(good.begin(), good.begin() + 700), "/ext/cut.tar");
    std::string work = host_dir("gz");
    std::ofstream(work + "/t.tar", std::ios::binary).write((const char*)good.data(), good.size());
    shell("gzip -c -n '" + work + "/t.tar' | head -c 40 > '" + work + "/cut.tar.gz'");
    put(work + "/cut.tar.gz", "/ext/cut.tar.gz");
    shell("rm -rf '" + work + "'");
    run([](Storage* storage) {
        TarArchive* a = tar_archive_alloc(storage);
        for (const char* path : {"/ext/sum.tar", "/ext/cut.tar", "/ext/cut.tar.gz"}) {
            ASSERT_TRUE(tar_archive_open(a, path, TarOpenModeReadAuto)) << path;
            EXPECT_FALSE(tar_archive_unpack_to(a, "/ext/d", nullptr)) << path;
        }
        tar_archive_free(a);
        EXPECT_EQ(read_file(storage, "/ext/d/a.txt"), "aaaa") << "earlier entries stay";
        EXPECT_EQ(storage_common_stat(storage, "/ext/d/b.txt", nullptr), FSE_NOT_EXIST);
    });
}

// A destination some handle holds open, here the archive naming itself:
// each open fails at once, ten tries 25 ms apart, then the unpack fails
// (the waiting open would wait for the reader's own handle for ever).
TEST_F(TarArchiveTest, ADestinationHeldOpenFailsAfterTheRetries) {
    put_bytes(tar_test::Writer().entry("first.txt", "1").entry("self.tar", "x").finish(),
              "/ext/d/self.tar");
    uint64_t took = 0;
    harness::Result r = run([&](Storage* storage) {
        TarArchive* a = tar_archive_alloc(storage);
        ASSERT_TRUE(tar_archive_open(a, "/ext/d/self.tar", TarOpenModeRead));
        const uint64_t start = harness::now_ms();
        EXPECT_FALSE(tar_archive_unpack_to(a, "/ext/d", nullptr));
        took = harness::now_ms() - start;
        tar_archive_free(a);
        EXPECT_EQ(read_file(storage, "/ext/d/first.txt"), "1");
    });
    EXPECT_GE(took, 10u * 25u);
    EXPECT_NE(r.log.find("Failed to open '/ext/d/self.tar', retries: 9"), std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("Failed to open '/ext/d/self.tar', retries: 0"), std::string::npos);
}

}  // namespace
