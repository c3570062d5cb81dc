#include "lib/toolbox/path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const QuorString* s) {
    return quor_string_get_cstr(s);
}

struct Case {
    const char* path;
    const char* expected;
};

TEST(Path, Cleanup) {
    const Case cases[] = {
        {"/", "/"},
        {" /ext// ", "/ext"},
        {"\t/ext/update/\r\n", "/ext/update"},
        {"", ""},
        {"///", "/"},
        {"  ", ""},
        {"name", "name"},
        {"/ext/a b", "/ext/a b"},
    };
    for (const Case& c : cases) {
        QuorString* s = quor_string_alloc_set_str(c.path);
        path_cleanup(s);
        EXPECT_EQ(c.expected, text(s)) << "'" << c.path << "'";
        quor_string_free(s);
    }
}

TEST(Path, ExtractDirname) {
    const Case cases[] = {
        {"/ext/update/manifest.json", "/ext/update"},
        {"/ext/", ""},
        {"/ext", ""},
        {"name", "name"},
        {" /ext/update/ ", "/ext"},
        {"/", ""},
        {"a/b", "a"},
    };
    QuorString* dirname = quor_string_alloc_set_str("previous content");
    for (const Case& c : cases) {
        path_extract_dirname(c.path, dirname);
        EXPECT_EQ(c.expected, text(dirname)) << "'" << c.path << "'";
    }
    quor_string_free(dirname);
}

TEST(Path, AppendAndConcat) {
    struct Join {
        const char* path;
        const char* suffix;
        const char* expected;
    };
    const Join cases[] = {
        {"/ext", "/update/ ", "/ext/update"},
        {"/", "ext", "/ext"},
        {"", "ext/", "ext"},
        {"/ext/", "update", "/ext/update"},
        {" /ext ", "\t//a/b//\n", "/ext/a/b"},
        {"/ext", "", "/ext/"},
        {"/ext/apps_data", "long_application_name/file.bin",
         "/ext/apps_data/long_application_name/file.bin"},
    };
    for (const Join& c : cases) {
        QuorString* s = quor_string_alloc_set_str(c.path);
        path_append(s, c.suffix);
        EXPECT_EQ(c.expected, text(s)) << "'" << c.path << "' + '" << c.suffix << "'";

        QuorString* out = quor_string_alloc_set_str("stale");
        path_concat(c.path, c.suffix, out);
        EXPECT_EQ(c.expected, text(out)) << "'" << c.path << "' + '" << c.suffix << "'";
        quor_string_free(out);
        quor_string_free(s);
    }
}

TEST(Path, ParentComponents) {
    const struct {
        const char* path;
        bool parent;
    } cases[] = {
        {"..", true},       {"../a", true},   {"a/../b", true}, {"a/..", true},
        {"a\\..\\b", true}, {"/..", true},    {"...", false},   {"a..b/c", false},
        {"..a/b..", false}, {"./a/.", false}, {"", false},      {"a/b/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(path_has_parent_component(c.path), c.parent) << c.path;
    }
}

TEST(Path, SameFile) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"/ext/.sys_update.txt", "/ext/.sys_update.txt", true},
        {"/ext/.sys_update.txt", "/ext//./.SYS_UPDATE.TXT", true},
        {"/ext/update/r2/resources.tar", "/ext/update/x/../r2/resources.tar. ", true},
        {"/ext/update/r2/resources.tar", "\\ext\\update\\r2\\resources.tar", true},
        {"/ext/a", "/ext/a/b", false},
        {"/ext/a.txt", "/ext/a.txt2", false},
        {"/ext/update.json", "/bkp/update.json", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(path_same_file(c.a, c.b), c.same) << c.a << " / " << c.b;
    }
}

}  // namespace
