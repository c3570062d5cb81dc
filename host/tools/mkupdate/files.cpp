#include "tools/mkupdate/files.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mkupdate {

namespace {

// Fixed buffers: the signal handler may only unlink and rmdir.
struct Discard {
    char path[4096];
    bool package_folder;
    bool used;
};
Discard g_discard[4];
const char* const kPackageFiles[] = {"update.json",      "updater.bin",     "firmware.dfu",
                                     "radio.rps",        "coproc.rps",      "resources.tar",
                                     "resources.tar.gz", "resources.tar.hs"};

void discard_all() {
    for (Discard& d : g_discard) {
        if (!d.used) {
            continue;
        }
        if (d.package_folder) {
            char file[4096 + 32];
            for (const char* name : kPackageFiles) {
                size_t n = std::strlen(d.path);
                std::memcpy(file, d.path, n);
                file[n] = '/';
                std::strcpy(file + n + 1, name);
                unlink(file);
            }
            rmdir(d.path);
        } else {
            unlink(d.path);
        }
        d.used = false;
    }
}

void on_signal(int sig) {
    discard_all();
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void fail(const std::string& message) {
    std::fprintf(stderr, "mkupdate: %s\n", message.c_str());
    discard_all();
    std::exit(1);
}

void usage_fail(const std::string& message) {
    std::fprintf(stderr, "mkupdate: %s (see mkupdate --help)\n", message.c_str());
    discard_all();
    std::exit(2);
}

const std::vector<std::string>& package_file_names() {
    static const std::vector<std::string> names(std::begin(kPackageFiles), std::end(kPackageFiles));
    return names;
}

void discard_on_failure(const std::string& path, bool package_folder) {
    for (Discard& d : g_discard) {
        if (!d.used && path.size() < sizeof d.path) {
            std::memcpy(d.path, path.c_str(), path.size() + 1);
            d.package_folder = package_folder;
            d.used = true;
            return;
        }
    }
    fail("internal: too many temporary files");
}

void keep(const std::string& path) {
    for (Discard& d : g_discard) {
        if (d.used && path == d.path) {
            d.used = false;
        }
    }
}

void catch_signals() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        signal(sig, on_signal);
    }
}

std::vector<uint8_t> read_file(const std::string& path, const char* what) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        fail(std::string(what) + " " + path + ": " + std::strerror(errno));
    }
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
        data.insert(data.end(), buf, buf + n);
    }
    bool error = std::ferror(file);
    int e = errno;
    std::fclose(file);
    if (error) {
        fail(std::string(what) + " " + path + ": " + std::strerror(e));
    }
    return data;
}

void write_file(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        fail(path + ": " + std::strerror(errno));
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    if (std::fclose(file) != 0 || !ok) {
        fail(path + ": " + std::strerror(errno));
    }
}

}  // namespace mkupdate
