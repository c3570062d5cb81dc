// Builds small tar archives in memory for tests and fuzz seeds: entries
// with any name, type and size field, so damaged and hostile archives are
// easy to state.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tar_test {

// One ustar header block; size_field overrides the octal size when given.
inline std::vector<uint8_t> header(const std::string& name, size_t size, char type = '0',
                                   const char* size_field = nullptr) {
    std::vector<uint8_t> b(512, 0);
    memcpy(b.data(), name.data(), name.size() < 100 ? name.size() : 100);
    memcpy(b.data() + 100, "0000644", 7);
    char field[13];
    snprintf(field, sizeof field, "%011zo", size);
    const char* s = size_field ? size_field : field;
    memcpy(b.data() + 124, s, strlen(s) < 12 ? strlen(s) : 12);
    b[156] = (uint8_t)type;
    memcpy(b.data() + 257,
           "ustar\0"
           "00",
           8);
    memset(b.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (uint8_t c : b) {
        sum += c;
    }
    snprintf((char*)b.data() + 148, 8, "%06o", sum);
    return b;
}

class Writer {
  public:
    Writer& entry(const std::string& name, const std::string& data = "", char type = '0') {
        append(header(name, data.size(), type));
        append(std::vector<uint8_t>(data.begin(), data.end()));
        pad();
        return *this;
    }
    Writer& dir(const std::string& name) { return entry(name, "", '5'); }
    Writer& raw(const std::vector<uint8_t>& bytes) {
        append(bytes);
        return *this;
    }
    // The two zero blocks that end an archive.
    std::vector<uint8_t> finish() {
        append(std::vector<uint8_t>(1024, 0));
        return bytes_;
    }

  private:
    void append(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void pad() { bytes_.resize((bytes_.size() + 511) / 512 * 512, 0); }
    std::vector<uint8_t> bytes_;
};

}  // namespace tar_test
