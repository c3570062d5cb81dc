// Path text on QuorString: clean-up, joining and the folder part.
#pragma once

#include "core/string.h"

#ifdef __cplusplus
extern "C" {
#endif

// Trims white space from both ends, then trailing "/" (a lone "/" stays).
void path_cleanup(QuorString* path);

// The cleaned path cut before its last "/"; a path without "/" stays whole.
void path_extract_dirname(const char* path, QuorString* dirname);

// Appends suffix (white space and "/" trimmed from both ends) as a new
// component: "/" + "ext" is "/ext", "" + "ext" is "ext".
void path_append(QuorString* path, const char* suffix);

// out_path = path, then path_append(out_path, suffix).
void path_concat(const char* path, const char* suffix, QuorString* out_path);

// True when a component of path is "..": joined to a folder, it would reach
// outside. "/" and "\\" both separate, as the file system takes them.
bool path_has_parent_component(const char* path);

// True when the two paths name one file on the card's file system: "/" and
// "\\" separate, empty and "." components drop out, ".." goes up, and
// components compare without regard to ASCII case or trailing dots and
// blanks, as the file system looks names up.
bool path_same_file(const char* a, const char* b);

#ifdef __cplusplus
}
#endif
