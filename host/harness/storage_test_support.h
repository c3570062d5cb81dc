// Host commands for the storage tests: card images are made and read back
// with mkcard.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace storage_test {

// A file in the test temp folder. Several builds may run their suites at
// once, so the name carries the test process's pid.
inline std::string temp_file(const std::string& name) {
    return testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

// Output and error text of a host command; `status` gets its exit code, -1
// when it did not exit.
inline std::string shell(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    size_t n;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    int rc = pipe ? pclose(pipe) : -1;
    if (status) {
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    return out;
}

// Fails the test on a non-zero exit.
inline std::string mkcard(const std::string& args) {
    int status = 0;
    std::string out = shell(std::string(QUOR_MKCARD_PATH) + " " + args, &status);
    EXPECT_EQ(status, 0) << "mkcard " << args << ": " << out;
    return out;
}

}  // namespace storage_test
