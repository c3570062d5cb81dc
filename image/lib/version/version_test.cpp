// The version record's getters and how the boot log prints a record.
#include "lib/version/version.h"

#include <gtest/gtest.h>

#include <cstring>

#include "harness/harness.h"
#include "targets/board/main.h"

namespace {

TEST(Version, NullRecordAnswersTheCompiledInDefaults) {
    EXPECT_EQ(version_get_target(nullptr), 21);
    EXPECT_FALSE(version_get_dirty_flag(nullptr));
    EXPECT_STREQ(version_get_gitbranchnum(nullptr), "0");
    EXPECT_STREQ(version_get_githash(nullptr), version_get()->git_hash);
    EXPECT_EQ(version_get()->magic, 0xBE40);
    EXPECT_EQ(version_get()->major, 1);
    EXPECT_EQ(version_get()->minor, 1);
    // Year-month-day with hyphens.
    const char* date = version_get_builddate(version_get());
    ASSERT_EQ(std::strlen(date), 10u);
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[7], '-');
}

TEST(Version, BranchNumberIgnoresTheRecord) {
    Version other = *version_get();
    other.git_branch = "feature";
    EXPECT_STREQ(version_get_gitbranchnum(&other), "0");
    EXPECT_STREQ(version_get_gitbranch(&other), "feature");
}

TEST(Version, PrintedRecordShowsDirtyRightAfterTheBranchNumber) {
    harness::Result result = harness::run([] {
        Version record = *version_get();
        record.version = "9.9.9";
        record.git_hash = "abcdef12";
        record.git_branch = "dev";
        record.build_date = "2026-12-01";
        record.build_is_dirty = true;
        orvinex_print_version("Radio", &record);
        record.build_is_dirty = false;
        orvinex_print_version("Clean", &record);
        orvinex_print_version("Missing", nullptr);
    });
    EXPECT_NE(result.log.find("\r\n\tRadio version:\t9.9.9\r\n\tBuild date:\t\t2026-12-01"
                              "\r\n\tGit Commit:\t\tabcdef12 (0) (dirty)\r\n\tGit Branch:\t\tdev"),
              std::string::npos)
        << result.log;
    EXPECT_NE(result.log.find("\tGit Commit:\t\tabcdef12 (0)\r\n\tGit Branch:\t\tdev"),
              std::string::npos)
        << result.log;
    EXPECT_NE(result.log.find("[Orvinex] \x1b[0mNo build info for Missing"), std::string::npos)
        << result.log;
}

}  // namespace
