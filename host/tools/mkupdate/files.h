// Host files for mkupdate, and its one way to stop on an error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkupdate {

// Prints "mkupdate: message" and exits with status 1.
[[noreturn]] void fail(const std::string& message);

// A whole file; what names the input in the message ("stage", "firmware").
std::vector<uint8_t> read_file(const std::string& path, const char* what);
void write_file(const std::string& path, const std::vector<uint8_t>& data);

}  // namespace mkupdate
