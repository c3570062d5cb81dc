// The package folder: the manifest and the files it names.
#pragma once

#include <string>

#include "tools/mkupdate/options.h"

namespace mkupdate {

// Checks that --out may be (re)placed: a new or empty folder, or one that
// holds only package files; never the current folder or one above it, and
// never the folder of the card. Returns the folder to write the package in,
// a new one beside --out, registered to go on failure.
std::string begin_package(const Options& o);

// Writes every file of the package into dir.
void write_package(const Options& o, const std::string& dir);

// Puts the package written in dir in place of --out (stale files of an
// earlier package go with the old folder).
void finish_package(const Options& o, const std::string& dir);

}  // namespace mkupdate
