// Runs every file of the given folders through the fuzz target once, so
// the plain and sanitizer builds replay the corpus and every past finding.
// Files may be gzip-compressed (zlib reads plain files unchanged).
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool read_input(const std::string& path, std::vector<uint8_t>& out) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) {
        return false;
    }
    out.clear();
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) {
        out.insert(out.end(), buf, buf + n);
    }
    bool ok = n == 0;
    gzclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        std::error_code ec;
        if (!std::filesystem::exists(argv[i])) {
            printf("%s: none yet\n", argv[i]);  // no finding saved so far
            continue;
        }
        for (const auto& e : std::filesystem::directory_iterator(argv[i], ec)) {
            if (e.is_regular_file() && e.path().filename().string()[0] != '.') {
                files.push_back(e.path().string());
            }
        }
        if (ec) {
            fprintf(stderr, "cannot list %s: %s\n", argv[i], ec.message().c_str());
            return 1;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::vector<uint8_t> data;
    for (const std::string& path : files) {
        if (!read_input(path, data)) {
            fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        printf("%s (%zu bytes)\n", path.c_str(), data.size());
        fflush(stdout);
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    printf("%zu inputs replayed\n", files.size());
    return 0;
}
