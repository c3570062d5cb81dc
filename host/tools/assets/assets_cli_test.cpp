// quor-assets' command line as a new user meets it: bad arguments exit 2 with
// one line, bad files exit 1 with the system's reason (a folder is no file,
// not an abort), no argument ever reaches a shell, and a failed command
// leaves every file as it was and no output behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>

#include "harness/cli_test_support.h"

namespace {

using cli_test::quote;

std::string assets_path() {
    return cli_test::program("QUOR_ASSETS_UNDER_TEST", QUOR_ASSETS_PATH);
}

struct Workspace : cli_test::Folder {
    Workspace() : Folder("quor_assets_cli") {
        cli_test::run(
            "cd " + quote(dir) + " && mkdir frames folder && cp " +
            quote(std::string(QUOR_SOURCE_DIR) + "/assets/images/checkmark_front_8x8.png") +
            " in.png && cp in.png frames/a.png && : > zero.png && : > F.ttf");
        // A converter that only records the arguments it was given, one a line.
        write("conv.sh",
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$CONV_ARGS\"\n");
        chmod((dir + "/conv.sh").c_str(), 0755);
    }
    cli_test::Result qa(const std::string& args) const {
        return cli_test::run("cd " + quote(dir) + " && LV_FONT_CONV=" + quote(dir + "/conv.sh") +
                             " CONV_ARGS=" + quote(dir + "/args.txt") + " " + quote(assets_path()) +
                             " " + args);
    }
};

using cli_test::BadCase;

const BadCase kBadCases[] = {
    {"", 2, "a command is needed"},
    {"frobnicate x", 2, "unknown command 'frobnicate'"},
    {"png in.image", 2, "png takes IN.image OUT.png"},
    {"image in.png out.image ZZZ", 2, "unknown format ZZZ (I1, I2"},
    // Aborted before (an exception from a folder).
    {"info folder", 1, "folder: Is a directory"},
    {"png folder out.png", 1, "folder: Is a directory"},
    {"info missing.image", 1, "missing.image: No such file or directory"},
    {"image missing.png out.image", 1, "missing.png: No such file or directory"},
    {"image zero.png out.image", 1, "zero.png: not a PNG the tool can read"},
    {"image folder out.image", 1, "folder: Is a directory"},
    {"png in.png out.png", 1, "colour format"},
    {"image in.png folder/none/out.image", 1, "No such file or directory"},
    // Ran `touch` through the shell before.
    {"font F.ttf x.font '10; touch PWNED #' 1 0x20-0x7E", 2, "SIZE"},
    {"font F.ttf x.font 10 3 0x20-0x7E", 2, "BPP 3: 1, 2, 4 or 8"},
    {"font F.ttf x.font 10 1 '0x20;touch PWNED'", 2, "RANGES"},
    {"font missing.ttf x.font 10 1 0x20-0x7E", 1, "missing.ttf: No such file or directory"},
    {"anim frames out.anim --fps 300", 2, "a decimal number, 0-255"},
    {"anim frames out.anim --fps 0x10", 2, "a decimal number, 0-255"},
    {"anim frames out.anim --format RGB", 2, "unknown format RGB"},
    {"anim frames out.anim --loud", 2, "unknown option '--loud'"},
    {"anim frames", 2, "takes DIR OUT.anim"},
    {"anim folder out.anim", 1, "no PNG frames in folder"},
    {"anim missing out.anim", 1, "No such file or directory"},
};

class AssetsBadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(AssetsBadArguments, FailWithTheReasonAndChangeNothing) {
    Workspace w;
    const auto before = cli_test::md5_tree(w.dir);
    cli_test::Result r = w.qa(GetParam().args);
    cli_test::expect_failure(r, GetParam().status, GetParam().message, GetParam().args);
    EXPECT_EQ(cli_test::md5_tree(w.dir), before) << "files made or changed: " << GetParam().args;
}

INSTANTIATE_TEST_SUITE_P(Table, AssetsBadArguments, testing::ValuesIn(kBadCases),
                         cli_test::CaseName());

TEST(AssetsCli, HelpGoesToStdoutWithStatusZero) {
    cli_test::expect_help(assets_path(), {"--help", "-h", "help"}, "usage: quor-assets image");
}

// The converter gets each argument whole, as given: a font path with an
// apostrophe and shell words in it is one argument, and nothing runs.
TEST(AssetsCli, TheConverterGetsAnArgumentVectorNotAShellLine) {
    Workspace w;
    const std::string font = "it's; touch PWNED #.ttf";
    w.write(font, "");
    cli_test::Result r = w.qa("font " + quote(font) + " out.font 12 4 0x20-0x7E,0x410");
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(w.dir + "/args.txt");
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, "--font\n" + font +
                        "\n-r\n0x20-0x7E,0x410\n--size\n12\n--bpp\n4\n--no-compress\n"
                        "--no-kerning\n--format\nbin\n-o\nout.font\n");
    EXPECT_NE(access((w.dir + "/PWNED").c_str(), F_OK), 0) << "a shell ran";
}

}  // namespace
