// The resources archive: a ustar archive of a host folder, and the two
// compressed forms other readers of a package may want.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkupdate {

struct ArchiveEntry {
    std::string name;  // relative, "/"-separated
    bool directory;
    std::vector<uint8_t> data;
};

// Every file and folder under root, in name order, parents first.
std::vector<ArchiveEntry> read_tree(const std::string& root);

// The entries as a ustar archive with its two zero blocks.
std::vector<uint8_t> build_tar(const std::vector<ArchiveEntry>& entries);

std::vector<uint8_t> gzip(const std::vector<uint8_t>& in);

// The 7-byte stream header, then the heatshrink stream.
std::vector<uint8_t> heatshrink(const std::vector<uint8_t>& in);

}  // namespace mkupdate
