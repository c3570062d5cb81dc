#include "tools/mkupdate/dfuse.h"

#include <zlib.h>

#include <cstring>

namespace mkupdate {

namespace {

// Page numbers travel as 8 bits: the first 2 MiB of flash are addressable.
constexpr uint32_t kFlashWritableEnd = kFlashBase + 256 * kPageSize;
constexpr uint16_t kProduct = 0xDF11, kDevice = 0xFFFF;

void put_le(std::vector<uint8_t>& out, uint32_t value, unsigned bytes) {
    for (unsigned i = 0; i < bytes; i++) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

uint32_t get_le(const std::vector<uint8_t>& in, size_t at, unsigned bytes) {
    uint32_t v = 0;
    for (unsigned i = 0; i < bytes; i++) {
        v |= uint32_t(in[at + i]) << (8 * i);
    }
    return v;
}

}  // namespace

uint32_t crc32_of(const uint8_t* data, size_t n) {
    return uint32_t(crc32(0, data, uInt(n)));
}

std::vector<uint8_t> build_dfu(const std::vector<DfuElement>& elements, uint16_t vendor) {
    std::vector<uint8_t> body;
    for (const DfuElement& e : elements) {
        put_le(body, e.address, 4);
        put_le(body, uint32_t(e.data.size()), 4);
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    std::vector<uint8_t> file = {'D', 'f', 'u', 'S', 'e', 1};
    put_le(file, uint32_t(11 + 274 + body.size()), 4);
    file.push_back(1);
    const char sig[] = "Target";
    file.insert(file.end(), sig, sig + 6);
    file.push_back(0);  // alternate setting
    file.push_back(1);  // named
    file.insert(file.end(), 3, 0);
    std::string name = "Firmware";
    name.resize(255, '\0');
    file.insert(file.end(), name.begin(), name.end());
    put_le(file, uint32_t(body.size()), 4);
    put_le(file, uint32_t(elements.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    put_le(file, kDevice, 2);
    put_le(file, kProduct, 2);
    put_le(file, vendor, 2);
    put_le(file, 0x011A, 2);
    file.push_back('U');
    file.push_back('F');
    file.push_back('D');
    file.push_back(16);
    // The stored CRC is the register over every byte before it, not inverted.
    put_le(file, ~crc32_of(file.data(), file.size()), 4);
    return file;
}

std::string dfu_problem(const std::vector<uint8_t>& f) {
    if (f.size() < 11 + 16) {
        return "too short for a DfuSe file";
    }
    if (std::memcmp(f.data(), "DfuSe", 5) != 0 || f[5] != 1) {
        return "no DfuSe version 1 prefix";
    }
    if (get_le(f, 6, 4) != f.size() - 16) {
        return "the prefix's image size is not the file size minus 16";
    }
    if (f[10] == 0) {
        return "no targets";
    }
    size_t s = f.size() - 16;
    if (f[s + 11] != 16 || get_le(f, s + 6, 2) != 0x011A) {
        return "the suffix is not a DFU 1.1a suffix of 16 bytes";
    }
    if (get_le(f, s + 4, 2) != kDfuVendor || get_le(f, s + 2, 2) != kProduct ||
        get_le(f, s, 2) != kDevice) {
        return "the suffix is not for this device (vendor 0483, product DF11, device FFFF)";
    }
    if (crc32_of(f.data(), f.size()) != 0xFFFFFFFFu) {
        return "the suffix CRC does not match the file";
    }
    // DfuElements: page-aligned, inside the writable flash.
    size_t at = 11;
    for (unsigned t = 0; t < f[10]; t++) {
        if (at + 274 > s) {
            return "a target prefix runs past the data";
        }
        uint32_t elements = get_le(f, at + 270, 4);
        at += 274;
        for (uint32_t e = 0; e < elements; e++) {
            if (at + 8 > s) {
                return "an element header runs past the data";
            }
            uint32_t address = get_le(f, at, 4);
            uint32_t size = get_le(f, at + 4, 4);
            if (address % kPageSize != 0) {
                return "an element does not start on an 8192-byte page";
            }
            if (address < kFlashBase || uint64_t(address) + size >= kFlashWritableEnd) {
                return "an element lies outside the first 2 MiB of flash";
            }
            at += 8 + uint64_t(size);
            if (at > s) {
                return "an element's data runs past the file";
            }
        }
    }
    return "";
}

}  // namespace mkupdate
