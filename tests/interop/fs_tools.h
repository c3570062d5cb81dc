// Helpers for tests that run the real file-system tools on our images.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace fs_tools {

// Where a tool lives, or "" when it is not installed.
inline std::string find_tool(const std::string& name) {
    for (const char* dir : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
        std::string p = std::string(dir) + name;
        if (access(p.c_str(), X_OK) == 0) {
            return p;
        }
    }
    return "";
}

struct Result {
    int status;
    std::string output;
};

// Runs a shell command, capturing stdout and (with merge) stderr too.
inline Result run(const std::string& cmd, bool merge = true) {
    Result r{-1, ""};
    FILE* p = popen((merge ? cmd + " 2>&1" : cmd).c_str(), "r");
    if (!p) {
        return r;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        r.output.append(buf, n);
    }
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A fresh directory removed at the end of the test.
class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/quor_fs_XXXXXX";
        const char* d = mkdtemp(tmpl);
        path_ = d ? d : "";
    }
    ~TempDir() {
        if (!path_.empty()) {
            run("rm -rf '" + path_ + "'");
        }
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace fs_tools

// Skips the test when one of the tools is missing (scripts/setup.sh installs them).
#define QUOR_REQUIRE_TOOL(var, name)                                                  \
    std::string var = fs_tools::find_tool((name));                                    \
    if (var.empty()) {                                                                \
        GTEST_SKIP() << (name) << " is not installed (scripts/setup.sh installs it)"; \
    }
