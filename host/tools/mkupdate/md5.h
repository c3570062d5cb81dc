// MD5 for the resource manifest's content hashes (the device compares them
// with what it unpacks; not a security measure).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkupdate {

// The digest of data as 32 lower-case hex digits, as md5sum prints it.
std::string md5_hex(const std::vector<uint8_t>& data);

}  // namespace mkupdate
