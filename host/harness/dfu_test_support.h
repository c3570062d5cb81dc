// DfuSe files for tests and benchmarks, and page tasks that put the reader
// onto the flash driver: program, compare over the bus, bounds check.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lib/toolbox/update_lib/dfu_file.h"
#include "targets/hal/quor_hal_flash.h"
#include "targets/stm32u5/reg.h"

namespace dfu_test {

// build() writes each element as address, data.size(), then the bytes, so the stored length always
// agrees with the data.
struct Element {
    uint32_t address;
    std::string data;
};

struct Suffix {
    uint16_t vendor = 0x0483;
    uint16_t product = 0xDF11;
    uint16_t device = 0xFFFF;
};

// Appends the low `bytes` bytes of value, least significant first whatever the host's byte order:
// 0x011A in 2 bytes becomes 1A 01.
inline void put_le(std::string& out, uint32_t value, unsigned bytes) {
    for (unsigned i = 0; i < bytes; i++) {
        out.push_back(char(value >> (8 * i)));
    }
}

// Overwrites in place and never grows the file, so at + bytes must not exceed its size.
inline void set_le(std::string& file, size_t at, uint32_t value, unsigned bytes) {
    for (unsigned i = 0; i < bytes; i++) {
        file[at + i] = char(value >> (8 * i));
    }
}

// Stores the CRC over everything before the last four bytes.
inline void seal(std::string& file) {
    // zlib inverts the CRC at the end and the suffix holds it uninverted, so ~ undoes that step.
    // The four CRC bytes must already be present; seal again after changing any earlier byte.
    uint32_t crc = ~uint32_t(crc32(0, (const Bytef*)file.data(), uInt(file.size() - 4)));
    set_le(file, file.size() - 4, crc, 4);
}

// A file as this device accepts it: one target per entry of `targets`.
inline std::string build(const std::vector<std::vector<Element>>& targets, Suffix s = {}) {
    std::string body;
    for (const auto& elements : targets) {
        std::string data;
        for (const Element& e : elements) {
            put_le(data, e.address, 4);
            put_le(data, uint32_t(e.data.size()), 4);
            data += e.data;
        }
        std::string prefix = "Target";
        prefix.push_back(0);     // alternate setting
        prefix.push_back(1);     // named
        prefix.append(3, '\0');  // reserved
        std::string name = "Firmware";
        name.resize(255, '\0');
        prefix += name;
        put_le(prefix, uint32_t(data.size()), 4);
        put_le(prefix, uint32_t(elements.size()), 4);
        body += prefix + data;
    }
    std::string file = "DfuSe";
    file.push_back(1);
    // The size covers the 11-byte file prefix (5 + 1 + 4 + 1) and the targets, but not the 16-byte
    // suffix. One target with one 4-byte element has 12 bytes of data behind a 274-byte target
    // prefix, so the field holds 11 + 286 = 297 and the file is 313 bytes long.
    put_le(file, uint32_t(11 + body.size()), 4);
    file.push_back(char(targets.size()));
    file += body;
    put_le(file, s.device, 2);
    put_le(file, s.product, 2);
    put_le(file, s.vendor, 2);
    put_le(file, 0x011A, 2);
    file += "UFD";
    file.push_back(16);
    // Reserves the CRC's place, which seal() then fills.
    put_le(file, 0, 4);
    seal(file);
    return file;
}

// Repeatable bytes: the same n and seed give the same string. The top byte of the state is used
// because the low bits of such a generator repeat after short periods. Seed 0 starts at x = 1, and
// its first byte is 0x41.
inline std::string pattern(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        s[i] = char(x >> 24);
    }
    return s;
}

inline bool program_page(uint8_t page, const uint8_t* block, uint16_t length) {
    quor_hal_flash_program_page(page, block, length);
    return true;
}

inline bool compare_page(uint8_t page, const uint8_t* block, uint16_t length) {
    uint32_t address = quor_hal_flash_get_base() + uint32_t(page) * quor_hal_flash_get_page_size();
    uint16_t i = 0;
    // Whole words first, then the tail by bytes: length 10 reads words at 0 and 4, then bytes 8
    // and 9. The 4u makes the sum unsigned int, so it cannot wrap at 16 bits.
    for (; i + 4u <= length; i += 4) {
        uint32_t word;
        // The copy avoids an unaligned read, as block may have any alignment.
        std::memcpy(&word, block + i, 4);
        if (quor_reg_read32(address + i) != word) {
            return false;
        }
    }
    for (; i < length; i++) {
        if (quor_reg_read8(address + i) != block[i]) {
            return false;
        }
    }
    return true;
}

// The end address is exclusive, and only the one address is tested, not a length from it.
inline bool address_in_flash(uint32_t address) {
    return address >= quor_hal_flash_get_base() && address < quor_hal_flash_get_free_end_address();
}

inline DfuUpdateTask program_task(DfuPageTaskProgressCb progress = nullptr,
                                  void* context = nullptr) {
    return DfuUpdateTask{program_page, progress, address_in_flash, context};
}

inline DfuUpdateTask compare_task(DfuPageTaskProgressCb progress = nullptr,
                                  void* context = nullptr) {
    return DfuUpdateTask{compare_page, progress, address_in_flash, context};
}

}  // namespace dfu_test
