// The package folder: the manifest and the files it names.
#pragma once

#include <string>

#include "tools/mkupdate/options.h"

namespace mkupdate {

// Writes every file of the package into dir, which exists.
void write_package(const Options& o, const std::string& dir);

}  // namespace mkupdate
