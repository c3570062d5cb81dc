// What the graphics library needs from its system, for fuzz targets that
// run it without a kernel: an in-memory drive 'C' and no-op locking.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx_fuzz {

// The one file of the in-memory drive, at every path.
void set_file(const uint8_t* data, size_t size);
void register_drive();

}  // namespace gfx_fuzz
