// The Storage API over files in memory, for fuzz targets of modules that
// read and write files: no kernel, no service, one process-wide volume.
#pragma once

#include <map>
#include <set>
#include <string>

namespace fuzz_storage {

// Forgets every file and folder.
void reset();
void put(const std::string& path, const std::string& content);
std::map<std::string, std::string>& files();
std::set<std::string>& dirs();
// Every path a write or a folder creation must stay under; a path outside
// (or with a ".." component) aborts the run: a finding.
void confine_writes(const std::string& root);

}  // namespace fuzz_storage
