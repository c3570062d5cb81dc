// Host files for mkupdate, and its ways to stop on an error. What mkupdate
// makes on the way (the package's temporary folder, the card's copy) is
// registered here and removed on any failure or interrupting signal, so a
// failed run leaves nothing half-written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkupdate {

// Prints "mkupdate: message" and exits with status 1 (a file or card that
// cannot be used), after removing what was registered.
[[noreturn]] void fail(const std::string& message);
// A bad argument: the message, where to look, exit status 2.
[[noreturn]] void usage_fail(const std::string& message);

// The files a package folder may hold: mkupdate replaces only such a folder.
const std::vector<std::string>& package_file_names();

// Removed on failure: a file, or a folder of package files.
void discard_on_failure(const std::string& path, bool package_folder);
void keep(const std::string& path);
// SIGINT, SIGTERM and SIGHUP remove what is registered, then end the run.
void catch_signals();

// A whole file; what names the input in the message ("stage", "firmware").
std::vector<uint8_t> read_file(const std::string& path, const char* what);
void write_file(const std::string& path, const std::vector<uint8_t>& data);

}  // namespace mkupdate
