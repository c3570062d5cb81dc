// DMA addresses for host buffers. A 64-bit host pointer does not fit a 32-bit
// DMA register, so each buffer handed to a DMA engine gets a window in a range
// the board has no memory in; the DMA models map an address back through the
// window's table.
#include <cstdint>

#include "mcu/mcu.h"
#include "targets/hal/quor_hal_dma.h"

namespace mcu {
namespace {

constexpr uint32_t kBase = 0x60000000u;  // the external-memory range, unused here
constexpr unsigned kWindowBits = 24;     // 16 MiB per buffer
constexpr unsigned kWindows = 64;

const uint8_t* windows[kWindows];
unsigned next_window = 0;

uint32_t chip_base = 0;
uint8_t* chip_bytes = nullptr;
size_t chip_size = 0;

}  // namespace

uint32_t dma_address(const void* buffer) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    unsigned slot = kWindows;
    for (unsigned i = 0; i < kWindows; i++) {
        if (windows[i] == p) {
            slot = i;
        }
    }
    if (slot == kWindows) {
        slot = next_window;
        next_window = (next_window + 1) % kWindows;
        windows[slot] = p;
    }
    return kBase + (slot << kWindowBits);
}

void set_chip_memory(uint32_t base, uint8_t* bytes, size_t size) {
    chip_base = base;
    chip_bytes = bytes;
    chip_size = bytes != nullptr ? size : 0;
}

uint8_t* dma_pointer(uint32_t address, size_t len) {
    if (chip_bytes != nullptr) {
        const uint64_t off = uint64_t(address) - chip_base;
        if (address < chip_base || off + len > chip_size) {
            return nullptr;
        }
        return chip_bytes + off;
    }
    if (address < kBase || address - kBase >= (kWindows << kWindowBits)) {
        return nullptr;
    }
    const uint32_t slot = (address - kBase) >> kWindowBits;
    const uint32_t offset = (address - kBase) & ((1u << kWindowBits) - 1u);
    if (windows[slot] == nullptr || len > (1u << kWindowBits) - offset) {
        return nullptr;
    }
    return const_cast<uint8_t*>(windows[slot]) + offset;
}

}  // namespace mcu

extern "C" uint32_t quor_hal_dma_address(const void* buffer) {
    return mcu::dma_address(buffer);
}
