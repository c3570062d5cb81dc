// mkcard's command line as a new user meets it: bad arguments exit 2 with one
// line, a command that fails exits 1 with the reason, and every file it was
// given is byte for byte as before: a put that does not fit keeps the old
// file, a folder put that fails half-way takes back what it copied, create
// does not wipe a card without --force, and links are not followed into a loop.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "harness/cli_test_support.h"

namespace {

using cli_test::quote;

std::string mkcard_path() {
    return cli_test::program("QUOR_MKCARD_UNDER_TEST", MKCARD_PATH);
}

// A card with /ext/README.md and a small tree, and host files to put.
struct Workspace : cli_test::Folder {
    Workspace() : Folder("quor_mkcard_cli") {
        EXPECT_EQ(mk("create card.img 300M").status, 0);
        write("README.md", "the card's own notes\n");
        EXPECT_EQ(mk("put card.img README.md /ext/README.md").status, 0);
        cli_test::run("cd " + quote(dir) + " && head -c 50M /dev/urandom > big.bin");
        // A tree whose last file does not fit: the first ones are copied first.
        cli_test::run("cd " + quote(dir) +
                      " && mkdir -p tree/a && echo one > tree/a/one.txt && cp big.bin tree/z.bin");
        // A tree with a link back up to itself.
        cli_test::run("cd " + quote(dir) +
                      " && mkdir -p loop/sub && echo x > loop/x && ln -s .. loop/sub/up");
        write("not-a-card.img", std::string(4096, 'n'));
    }
    cli_test::Result mk(const std::string& args) const {
        return cli_test::run("cd " + quote(dir) + " && " + quote(mkcard_path()) + " " + args);
    }
};

using cli_test::BadCase;

const BadCase kBadCases[] = {
    // Usage: exit 2.
    {"", 2, "a command is needed"},
    {"frobnicate card.img", 2, "unknown command 'frobnicate'"},
    {"ls card.img", 2, "ls takes IMAGE CARD_PATH"},
    {"ls --long card.img /ext", 2, "unknown option '--long' for ls"},
    {"put card.img README.md /other/x", 2, "card paths start with /ext or /bkp"},
    {"create new.img 1g0", 2, "a whole number of bytes, or one with K, M or G"},
    {"create new.img 12X", 2, "K, M or G"},
    {"create new.img 1M", 2, "size out of range"},
    // Data lost before: create wiped a card without a word.
    {"create card.img 300M", 1, "already exists; mkcard create --force"},
    // Data lost before: the old file went, and the new one did not fit.
    {"put card.img big.bin /ext/README.md", 1, "card volume full (the card is as it was)"},
    // Before: the files copied before the failure stayed on the card.
    {"put card.img tree /ext/tree", 1, "card volume full (the card is as it was)"},
    // Before: the link was followed 40 levels deep.
    {"put --follow-links card.img loop /ext/loop", 1, "a link loops back to a folder above it"},
    {"put card.img missing.txt /ext/x", 1, "missing.txt: No such file or directory"},
    {"ls card.img /ext/missing", 1, "/ext/missing: no such file"},
    {"get card.img /ext/missing out", 1, "no such file"},
    {"rm card.img /ext", 1, "a volume root cannot be removed"},
    {"ls no-such.img /ext", 1, "no-such.img: No such file or directory"},
    {"ls not-a-card.img /ext", 1, "no file system"},
};

class MkcardBadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(MkcardBadArguments, FailWithTheReasonAndChangeNothing) {
    Workspace w;
    const auto before = cli_test::md5_tree(w.dir);
    cli_test::Result r = w.mk(GetParam().args);
    cli_test::expect_failure(r, GetParam().status, GetParam().message, GetParam().args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(cli_test::md5_tree(w.dir), before) << GetParam().args;
}

INSTANTIATE_TEST_SUITE_P(Table, MkcardBadArguments, testing::ValuesIn(kBadCases),
                         cli_test::CaseName());

TEST(MkcardCli, HelpGoesToStdoutWithStatusZero) {
    cli_test::expect_help(mkcard_path(), {"--help", "-h", "help"}, "usage: mkcard create");
}

// A put that does not fit leaves the old file as it was, readable.
TEST(MkcardCli, APutThatDoesNotFitKeepsTheOldFile) {
    Workspace w;
    ASSERT_EQ(w.mk("put card.img big.bin /ext/README.md").status, 1);
    cli_test::Result get = w.mk("get card.img /ext/README.md /dev/stdout");
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "the card's own notes\n");
    EXPECT_EQ(w.mk("ls -r card.img /ext").out, "f 21 /ext/README.md\n");
}

// The card keeps no links: skipped with a warning, or followed when asked.
TEST(MkcardCli, LinksAreSkippedUnlessFollowed) {
    Workspace w;
    cli_test::run("cd " + quote(w.dir) + " && mkdir -p linked && echo data > linked/file && " +
                  "ln -s file linked/alias");
    cli_test::Result put = w.mk("put card.img linked /ext/linked");
    EXPECT_EQ(put.status, 0) << put.err;
    EXPECT_NE(put.err.find("warning: linked/alias: a symbolic link, skipped"), std::string::npos)
        << put.err;
    EXPECT_EQ(w.mk("ls card.img /ext/linked").out, "f 5 /ext/linked/file\n");
    cli_test::Result follow = w.mk("put --follow-links card.img linked /ext/followed");
    EXPECT_EQ(follow.status, 0) << follow.err;
    EXPECT_EQ(w.mk("ls card.img /ext/followed").out,
              "f 5 /ext/followed/alias\nf 5 /ext/followed/file\n");
}

// ls and get open the image read-only: a card the user may only read works.
TEST(MkcardCli, ListsAndGetsFromAReadOnlyCard) {
    Workspace w;
    chmod((w.dir + "/card.img").c_str(), 0444);
    const std::string as_nobody =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string mk = as_nobody + quote(mkcard_path()) + " ";
    const std::string card = quote(w.dir + "/card.img");
    cli_test::Result ls = cli_test::run(mk + "ls " + card + " /ext");
    EXPECT_EQ(ls.status, 0) << ls.err;
    EXPECT_EQ(ls.out, "f 21 /ext/README.md\n");
    mkdir((w.dir + "/out").c_str(), 0777);
    chmod((w.dir + "/out").c_str(), 0777);
    cli_test::Result get =
        cli_test::run(mk + "get " + card + " /ext/README.md " + quote(w.dir + "/out/README.md"));
    EXPECT_EQ(get.status, 0) << get.err;
    std::ifstream in(w.dir + "/out/README.md");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the card's own notes\n");
    // Writing needs the card writable, and says so.
    cli_test::Result put = cli_test::run(mk + "rm " + card + " /ext/README.md");
    EXPECT_EQ(put.status, 1);
    EXPECT_NE(put.err.find("Permission denied"), std::string::npos) << put.err;
}

TEST(MkcardCli, CreateWithForceReplacesACard) {
    Workspace w;
    EXPECT_EQ(w.mk("create --force card.img 300M").status, 0);
    EXPECT_EQ(w.mk("ls card.img /ext").out, "");
}

}  // namespace
