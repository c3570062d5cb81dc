#include "tools/mkupdate/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mkupdate {

void fail(const std::string& message) {
    std::fprintf(stderr, "mkupdate: %s\n", message.c_str());
    std::exit(1);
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
    std::fclose(file);
    if (error) {
        fail(std::string(what) + " " + path + ": read error");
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
        fail(path + ": write error");
    }
}

}  // namespace mkupdate
