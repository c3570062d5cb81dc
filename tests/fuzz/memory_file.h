// What the package parsers' fuzz targets link in place of the storage
// service, the logger and the crash path: one file held in memory, log
// lines formatted and dropped, a crash that aborts (a finding).
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/storage/storage.h"

namespace fuzz {

// The file every storage call sees, from now on, at position 0.
File* memory_file_set(const uint8_t* data, size_t size);
// Stops reads after this many bytes (a card that fails mid-file); SIZE_MAX: never.
void memory_file_fail_after(size_t bytes);

}  // namespace fuzz
