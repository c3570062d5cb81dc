// Fuzz target: a DfuSe main-firmware file from a package on the card.
//
// The input is the file. Its CRC and headers are checked, then its targets
// and elements are walked twice with page tasks that only look: once with
// the flash bounds check and once without. A crash, a sanitizer report, a
// block outside the addressable pages or longer than a page, a block that
// reads past the file, or a pass that reports more data than the file holds
// is a finding.
//
// The input's first byte steers the run, the rest is the file. Bit 0 set:
// the file's CRC is recomputed first, so mutations reach what lies behind
// the check. Bits 1-7, when not 0: the card fails after that many kilobytes
// of reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/toolbox/crc32_calc.h"
#include "lib/toolbox/update_lib/dfu_file.h"
#include "tests/fuzz/memory_file.h"

namespace {

constexpr uint32_t kBase = 0x08000000u;
constexpr uint32_t kPage = 8192u;
constexpr uint32_t kEnd = kBase + 512u * kPage;  // 4 MiB part

size_t g_bytes_handed;
uint8_t g_checksum;  // keeps the reads of the blocks
size_t g_input_size;

void finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

bool look_at_page(uint8_t page, const uint8_t* block, uint16_t length) {
    if (length == 0 || length > kPage) {
        finding("block length outside 1..8192");
    }
    uint8_t sum = 0;
    for (uint16_t i = 0; i < length; i++) {
        sum = uint8_t(sum + block[i]);  // the sanitizer sees every byte handed over
    }
    g_checksum ^= sum;
    g_bytes_handed += length;
    if (g_bytes_handed > g_input_size) {
        finding("more data handed over than the file holds");
    }
    return (page & 0x3F) != 0x3F;  // now and then a page task fails
}

bool in_flash(uint32_t address) {
    return address >= kBase && address < kEnd;
}

void progress(uint8_t value, void*) {
    if (value > 100) {
        finding("progress above 100");
    }
}

}  // namespace

// The reader's view of the flash geometry, as the driver gives it for a
// 4096 KiB part.
extern "C" uint32_t quor_hal_flash_get_page_size(void) {
    return kPage;
}
extern "C" int16_t quor_hal_flash_get_page_number(uint32_t address) {
    return address < kBase || address >= kEnd ? -1 : int16_t((address - kBase) / kPage);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t control = data[0];
    std::vector<uint8_t> file(data + 1, data + size);
    size = file.size();
    if ((control & 1) && size >= 4) {
        uint32_t crc = ~crc32_calc_buffer(0, file.data(), size - 4);
        std::memcpy(file.data() + size - 4, &crc, 4);
    }
    g_input_size = size;
    const size_t fail_after = (control >> 1) != 0 ? (control >> 1) * 1024u : SIZE_MAX;

    static const DfuValidationParams device = {0x0483, 0xDF11, 0xFFFF};
    File* f = fuzz::memory_file_set(file.data(), size);
    fuzz::memory_file_fail_after(fail_after);
    dfu_file_validate_crc(f, progress, nullptr);
    uint8_t targets = dfu_file_validate_headers(f, &device);
    // Walk whatever the prefix declares, accepted or not: the walk must be
    // safe on its own.
    uint8_t declared = size > 10 ? file[10] : 0;
    if (targets != 0 && targets != declared) {
        finding("accepted target count differs from the prefix");
    }
    const DfuUpdateTask tasks[] = {{look_at_page, progress, in_flash, nullptr},
                                   {look_at_page, progress, nullptr, nullptr}};
    for (const DfuUpdateTask& task : tasks) {
        g_bytes_handed = 0;
        f = fuzz::memory_file_set(file.data(), size);
        fuzz::memory_file_fail_after(fail_after);
        dfu_file_process_targets(&task, f, declared);
    }
    return 0;
}
