// quor-assets anim and info for ".anim" files.
#pragma once

#include <cstdint>
#include <vector>

namespace anim_tool {

// quor-assets anim DIR OUT.anim [options]: argv after "anim". Exit code.
int build(int argc, char** argv);

// True when the bytes start with the animation signature.
bool is_anim(const std::vector<uint8_t>& file);
// Prints what the file holds; exit code 1 when the device would decline it.
int info(const char* path, const std::vector<uint8_t>& file);

}  // namespace anim_tool
