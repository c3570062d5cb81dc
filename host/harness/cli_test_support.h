// Support for tests of the command-line programs as their users run them:
// a command's exit status and its stdout and stderr apart, and the MD5 of
// every file a command was given, to show that a failed command changed
// nothing. Host only.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace cli_test {

struct Result {
    int status = -1;  // the exit status; 128 + N after signal N
    std::string out, err;
};

inline std::string slurp(FILE* f) {
    std::string data;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        data.append(buf, n);
    }
    return data;
}

// Runs a shell command line; stdout and stderr are kept apart.
inline Result run(const std::string& command) {
    Result r;
    char err_name[] = "/tmp/quor_cli_err_XXXXXX";
    int fd = mkstemp(err_name);
    if (fd < 0) {
        return r;
    }
    close(fd);
    // Braces, not a subshell: $$ in the command is the pid that exec keeps.
    FILE* p = popen(("{ " + command + "\n} 2>'" + err_name + "'").c_str(), "r");
    if (p) {
        r.out = slurp(p);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
    }
    if (FILE* e = std::fopen(err_name, "rb")) {
        r.err = slurp(e);
        std::fclose(e);
    }
    unlink(err_name);
    return r;
}

inline std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A fresh folder under /tmp (readable by all, for runs as another user),
// removed with what it holds at the end.
struct Folder {
    std::string dir;
    explicit Folder(const std::string& prefix) {
        std::string tmpl = "/tmp/" + prefix + "_XXXXXX";
        dir = mkdtemp(tmpl.data()) ? tmpl : "";
        chmod(dir.c_str(), 0755);
    }
    ~Folder() {
        if (!dir.empty()) {
            run("rm -rf " + quote(dir));
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    void write(const std::string& name, const std::string& data) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << data;
    }
};

// Every file below dir (links not followed) with its MD5, by md5sum; an
// empty folder counts too, so that a folder a command left behind shows.
inline std::map<std::string, std::string> md5_tree(const std::string& dir) {
    std::map<std::string, std::string> sums;
    Result r = run("cd " + quote(dir) +
                   " && find . -mindepth 1 \\( -type d -printf 'dir %p\\n' \\) -o \\( -type l "
                   "-printf 'link %p\\n' \\) -o \\( -type f -exec md5sum {} + \\) | sort");
    size_t at = 0;
    while (at < r.out.size()) {
        size_t end = r.out.find('\n', at);
        std::string line = r.out.substr(at, end - at);
        size_t space = line.find(' ');
        if (space != std::string::npos) {
            std::string name = line.substr(line.find_first_not_of(' ', space));
            sums[name] = line.substr(0, space);
        }
        at = end == std::string::npos ? r.out.size() : end + 1;
    }
    return sums;
}

// The program under test: the build's, or an older one named by the
// environment variable (to show that a test fails on the program before a fix).
inline std::string program(const char* variable, const char* built) {
    const char* other = std::getenv(variable);
    return other && *other ? other : built;
}

// A test name for row index of a table: the index, then the row's words.
inline std::string case_name(size_t index, const std::string& text) {
    std::string name = std::to_string(index);
    bool gap = true;
    for (char c : text) {
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word) {
            if (gap) {
                name += '_';
            }
            name += c;
        }
        gap = !word;
        if (name.size() > 48) {
            break;
        }
    }
    return name;
}

inline size_t lines(const std::string& text) {
    size_t n = 0;
    for (char c : text) {
        n += c == '\n';
    }
    return n;
}

// A row of a table of bad command lines: the arguments, the exit status and
// the key words of the message.
struct BadCase {
    const char* args;
    int status;
    const char* message;
};

inline void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.args;
}

// The names of a table's rows: a row type with an args member.
struct CaseName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return case_name(info.index, info.param.args);
    }
};

// A command that failed as it should: its status, the message's key words,
// and one line on stderr (one per program, when it ran another).
inline void expect_failure(const Result& r, int status, const std::string& message,
                           const std::string& what, size_t programs = 1) {
    EXPECT_EQ(r.status, status) << what << "\n" << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << what << "\n" << r.err;
    EXPECT_EQ(lines(r.err), programs) << what << "\n" << r.err;
}

// --help and its short forms print the usage on stdout and end with 0.
inline void expect_help(const std::string& program, const std::vector<std::string>& flags,
                        const std::string& usage) {
    for (const std::string& flag : flags) {
        Result r = run(quote(program) + " " + flag);
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_EQ(r.out.rfind(usage, 0), 0u) << flag << "\n" << r.out;
        EXPECT_EQ(r.err, "") << flag;
    }
}

}  // namespace cli_test
