// The tar reader over archives from GNU tar, in memory.
#include "platform/microtar/microtar.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/microtar/tar_test_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The stream behind the operations below. closes counts the calls to close, so a test can check
// that each walk ended with one.
struct Memory {
    Bytes data;
    size_t pos = 0;
    int closes = 0;
};

// In the order read, write, seek, close. The lambdas capture nothing, which lets them convert to
// plain function pointers; write is null because these tests only read.
const mtar_ops_t kOps = {
    [](void* s, void* d, unsigned n) -> int {
        auto* m = (Memory*)s;
        // All or nothing, as the read contract asks: a request that runs past the end moves
        // nothing and fails.
        if (m->pos + n > m->data.size()) {
            return MTAR_EREADFAIL;
        }
        memcpy(d, m->data.data() + m->pos, n);
        m->pos += n;
        return (int)n;
    },
    nullptr,
    [](void* s, unsigned off) -> int {
        auto* m = (Memory*)s;
        // Seeking exactly to the end is allowed, so an archive without its end block fails at the
        // next read and not at the seek.
        if (off > m->data.size()) {
            return MTAR_ESEEKFAIL;
        }
        m->pos = off;
        return 0;
    },
    [](void* s) -> int {
        ((Memory*)s)->closes++;
        return 0;
    },
};

struct Entry {
    char type;
    std::string data;
};
using Listing = std::map<std::string, Entry>;

// Runs one whole walk, reading each entry in pieces of the given size, and closes the handle
// whatever the result. Entries are keyed by name, so a repeated name would keep only its last
// entry.
int walk(Memory& m, Listing* out, unsigned piece = 1000) {
    mtar_t tar;
    mtar_init(&tar, MTAR_READ, &kOps, &m);
    auto cb = [](mtar_t* t, const mtar_header_t* h, void* p) -> int {
        std::string data;
        // The callback must be a plain function pointer, so the listing and the piece size both
        // arrive through param.
        std::vector<char> buf(((std::pair<Listing*, unsigned>*)p)->second);
        int n;
        while ((n = mtar_read_data(t, buf.data(), buf.size())) > 0) {
            data.append(buf.data(), n);
        }
        // Checks that reading ended without error, that the entry says it is used up, and that the
        // total equals the header's size. -100 lies outside the MTAR_E* codes, so a failure here
        // can be told from one in the reader.
        if (n < 0 || !mtar_eof_data(t) || data.size() != h->size) {
            return -100;
        }
        (*((std::pair<Listing*, unsigned>*)p)->first)[h->name] = {h->type, data};
        return 0;
    };
    std::pair<Listing*, unsigned> param{out, piece};
    int r = mtar_foreach(&tar, cb, &param);
    EXPECT_EQ(mtar_close(&tar), 0);
    EXPECT_FALSE(mtar_is_open(&tar));
    return r;
}

Bytes load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    EXPECT_TRUE(f.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Standard error is merged into the output so that a failing command's message shows up in the
// test report.
std::string run(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        out.append(buf, n);
    }
    EXPECT_EQ(pclose(p), 0) << cmd << ": " << out;
    return out;
}

// A tree with a name too long for the 100-byte field, archived by GNU tar.
class GnuTar : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // The process id and the format keep runs going on at the same time out of each other's
        // directories.
        dir_ = testing::TempDir() + "mtar_" + std::to_string(getpid()) + "_" + GetParam();
        // 2 + 60 + 1 + 60 = 123 characters, beyond the 100-byte name field even before "/file.txt"
        // is added. It still fits ustar when split at a slash, for example 62 characters of prefix
        // and 69 of name.
        long_dir_ = "d/" + std::string(60, 'a') + "/" + std::string(60, 'b');
        run("rm -rf " + dir_ + " && mkdir -p " + dir_ + "/src/" + long_dir_);
        // The temporary stream closes at the end of the statement, so the data is in the file
        // before tar reads it.
        std::ofstream(dir_ + "/src/" + long_dir_ + "/file.txt") << "deep";
        std::ofstream(dir_ + "/src/top.bin") << std::string(1500, 'z');
        run("ln -s top.bin " + dir_ + "/src/link");
        // Running inside src stores relative names, and writing a.tar one level up keeps the
        // archive out of its own input.
        run("cd " + dir_ + "/src && tar --format=" + GetParam() + " -cf ../a.tar top.bin link d");
    }
    void TearDown() override { run("rm -rf " + dir_); }
    std::string dir_, long_dir_;
};

TEST_P(GnuTar, LongNamesAndEntryTypesComeThrough) {
    Memory m{load(dir_ + "/a.tar")};
    Listing l;
    ASSERT_EQ(walk(m, &l), 0);
    EXPECT_EQ(l["top.bin"].data, std::string(1500, 'z'));
    EXPECT_EQ(l["top.bin"].type, '0');
    EXPECT_EQ(l["link"].type, '2');
    EXPECT_EQ(l[long_dir_ + "/file.txt"].data, "deep");
    // A directory name keeps tar's trailing slash.
    EXPECT_EQ(l[long_dir_ + "/"].type, '5');
    // The two files, the link and the three directories d, a... and b.... The lookups above would
    // add any missing name to the map, so a wrong name also shows as a larger count.
    EXPECT_EQ(l.size(), 6u) << "no long-name record shows as an entry";
}

// The two formats carry long names differently: ustar in the prefix field, gnu in a separate 'L'
// entry before the real one.
INSTANTIATE_TEST_SUITE_P(Formats, GnuTar, testing::Values("ustar", "gnu"));

TEST(Microtar, FixtureArchivesReadWholeInAnyPieceSize) {
    for (const char* name : {"res_ustar.tar", "res_gnu.tar"}) {
        Memory m{load(std::string(QUOR_HEATSHRINK_FIXTURES) + "/" + name)};
        Listing a, b;
        ASSERT_EQ(walk(m, &a, 16384), 0) << name;
        // The same Memory serves again without resetting pos, because mtar_foreach seeks to 0
        // first. Pieces of 7 bytes do not divide 512, so reads cross block boundaries at shifting
        // offsets.
        ASSERT_EQ(walk(m, &b, 7), 0) << name;
        EXPECT_EQ(a.size(), b.size());
        size_t bytes = 0;
        for (auto& [n, e] : a) {
            EXPECT_EQ(e.data, b[n].data) << n;
            bytes += e.data.size();
        }
        EXPECT_GE(bytes, 70000u + 50000u) << name;
        EXPECT_EQ(m.closes, 2);
    }
}

Bytes header(const char* name, const char* size_field, char type = '0') {
    return tar_test::header(name, 0, type, size_field);
}

TEST(Microtar, DamagedArchivesEndTheWalkWithTheirError) {
    // Adds the data rounded up to whole blocks, 5 bytes becoming 512, and then two zero blocks
    // unless end is false.
    auto archive = [](Bytes h, size_t data, bool end = true) {
        h.resize(h.size() + (data + 511) / 512 * 512, 'x');
        if (end) {
            h.resize(h.size() + 1024, 0);
        }
        return h;
    };
    Bytes good = archive(header("a", "00000000005"), 5);
    Bytes bad_sum = good;
    // Changes the name after the checksum was computed, so the stored sum is off by one.
    bad_sum[0] = 'b';
    // The octal value is 4294967295, the largest that parse_octal accepts, so the header passes
    // and the failure comes only when the data runs out.
    Bytes oversize = archive(header("a", "37777777777"), 0);
    // The cut at 600 leaves the 5 data bytes whole, so only the seek to 1024 fails. With no end
    // block the same seek lands exactly at the end and the next read fails. Octal 1000 is 512, one
    // more than the longest name allowed, while octal 100 is a fair 64 whose block is missing.
    const struct {
        const char* what;
        Bytes data;
        int result;
    } cases[] = {
        {"well formed", good, 0},
        {"checksum", bad_sum, MTAR_EBADCHKSUM},
        {"size not octal", archive(header("a", "0000000009x"), 0), MTAR_EBADNUMBER},
        {"size empty", archive(header("a", ""), 0), MTAR_EBADNUMBER},
        {"size beyond 32 bits", archive(header("a", "77777777777 "), 0), MTAR_EBADNUMBER},
        {"padding cut short", Bytes(good.begin(), good.begin() + 600), MTAR_ESEEKFAIL},
        {"no end block", archive(header("a", "00000000005"), 5, false), MTAR_EREADFAIL},
        {"huge size, little data", oversize, -100},
        {"long name too long", archive(header("././@LongLink", "00000001000", 'L'), 512),
         MTAR_ENAMETOOLONG},
        {"long name cut short", archive(header("././@LongLink", "00000000100", 'L'), 0, false),
         MTAR_EREADFAIL},
        {"empty input", {}, MTAR_EREADFAIL},
    };
    for (auto& c : cases) {
        Memory m{c.data};
        Listing l;
        EXPECT_EQ(walk(m, &l), c.result) << c.what;
    }
}

TEST(Microtar, CallbackResultStopsTheWalk) {
    // Both entries are empty, so the second header directly follows the first.
    Bytes two = header("a", "00000000000");
    Bytes b = header("b", "00000000000");
    two.insert(two.end(), b.begin(), b.end());
    two.resize(two.size() + 1024, 0);
    Memory m{two};
    mtar_t tar;
    mtar_init(&tar, MTAR_READ, &kOps, &m);
    int calls = 0;
    auto cb = [](mtar_t*, const mtar_header_t*, void* p) -> int {
        // Returns 42 only when the counter reaches 1. The second walk starts it at 1, so it goes
        // to 2 and 3, both calls return 0 and the walk runs to the end.
        return ++*(int*)p == 1 ? 42 : 0;
    };
    EXPECT_EQ(mtar_foreach(&tar, cb, &calls), 42);
    EXPECT_EQ(calls, 1);
    // Each walk starts from the beginning again.
    calls = 1;
    EXPECT_EQ(mtar_foreach(&tar, cb, &calls), 0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(mtar_access_mode(&tar), MTAR_READ);
}

}  // namespace
