// DfuSe files for the main firmware: built from raw binaries, and checked as
// the device checks them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkupdate {

constexpr uint32_t kFlashBase = 0x08000000u;
constexpr uint32_t kPageSize = 8192;
constexpr uint16_t kDfuVendor = 0x0483;

struct DfuElement {
    uint32_t address;
    std::vector<uint8_t> data;
};

uint32_t crc32_of(const uint8_t* data, size_t n);

// Prefix, one target with the elements, the suffix with the device's ids.
std::vector<uint8_t> build_dfu(const std::vector<DfuElement>& elements, uint16_t vendor);

// The first rule of the device's the file breaks; empty when it has none.
std::string dfu_problem(const std::vector<uint8_t>& file);

}  // namespace mkupdate
