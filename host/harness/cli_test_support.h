// Support for tests of the command-line programs as their users run them:
// a command's exit status and its stdout and stderr apart, and the MD5 of
// every file a command was given, to show that a failed command changed
// nothing. Host only.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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

}  // namespace cli_test
