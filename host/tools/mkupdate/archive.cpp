#include "tools/mkupdate/archive.h"

#include <dirent.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/heatshrink/heatshrink_encoder.h"
#include "tools/mkupdate/files.h"

namespace mkupdate {

namespace {

void walk(const std::string& root, const std::string& rel, std::vector<ArchiveEntry>* out) {
    std::string path = rel.empty() ? root : root + "/" + rel;
    DIR* dir = opendir(path.c_str());
    if (!dir) {
        fail("resources " + path + ": " + std::strerror(errno));
    }
    std::vector<std::string> names;
    while (dirent* d = readdir(dir)) {
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
            names.push_back(d->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string child = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (stat((root + "/" + child).c_str(), &st) != 0) {
            fail("resources " + child + ": " + std::strerror(errno));
        }
        if (S_ISDIR(st.st_mode)) {
            out->push_back({child, true, {}});
            walk(root, child, out);
        } else if (S_ISREG(st.st_mode)) {
            out->push_back({child, false, read_file(root + "/" + child, "resource")});
        } else {
            fail("resources " + child + ": neither a file nor a folder");
        }
    }
}

void tar_header(std::vector<uint8_t>& out, const std::string& name, bool directory, size_t size) {
    uint8_t h[512] = {};
    std::string stored = directory ? name + "/" : name;
    if (stored.size() > 100) {
        fail("resource name longer than 100 bytes, the archive cannot hold it: " + name);
    }
    std::memcpy(h, stored.data(), stored.size());
    std::snprintf(reinterpret_cast<char*>(h + 100), 8, "%07o", directory ? 0755 : 0644);
    std::snprintf(reinterpret_cast<char*>(h + 108), 8, "%07o", 0);
    std::snprintf(reinterpret_cast<char*>(h + 116), 8, "%07o", 0);
    std::snprintf(reinterpret_cast<char*>(h + 124), 12, "%011lo", (unsigned long)size);
    std::snprintf(reinterpret_cast<char*>(h + 136), 12, "%011o", 0);
    h[156] = directory ? '5' : '0';
    std::memcpy(h + 257, "ustar", 6);
    h[263] = '0';
    h[264] = '0';
    std::memset(h + 148, ' ', 8);
    unsigned sum = 0;
    for (uint8_t b : h) {
        sum += b;
    }
    std::snprintf(reinterpret_cast<char*>(h + 148), 8, "%06o", sum);
    out.insert(out.end(), h, h + 512);
}

}  // namespace

std::vector<ArchiveEntry> read_tree(const std::string& root) {
    std::vector<ArchiveEntry> entries;
    walk(root, "", &entries);
    return entries;
}

std::vector<uint8_t> build_tar(const std::vector<ArchiveEntry>& entries) {
    std::vector<uint8_t> out;
    for (const ArchiveEntry& e : entries) {
        tar_header(out, e.name, e.directory, e.data.size());
        out.insert(out.end(), e.data.begin(), e.data.end());
        out.resize((out.size() + 511) / 512 * 512, 0);
    }
    out.resize(out.size() + 1024, 0);
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream z = {};
    if (deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        fail("zlib: cannot start compressing");
    }
    std::vector<uint8_t> out(deflateBound(&z, uLong(in.size())) + 64);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        fail("zlib: compression failed");
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::vector<uint8_t> heatshrink(const std::vector<uint8_t>& in) {
    constexpr uint8_t kWindow = 12, kLookahead = 4;
    std::vector<uint8_t> out = {'H', 'S', 'D', 'S', 1, kWindow, kLookahead};
    std::vector<uint8_t> body(in.size() * 9 / 8 + 16);
    size_t n =
        heatshrink_encode(kWindow, kLookahead, in.data(), in.size(), body.data(), body.size());
    if (n == 0) {
        fail("heatshrink: encoding failed");
    }
    out.insert(out.end(), body.begin(), body.begin() + long(n));
    return out;
}

}  // namespace mkupdate
