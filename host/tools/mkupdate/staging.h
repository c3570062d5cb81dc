// Staging a package on a card image through mkcard: the package folder, the
// pointer file that names its manifest, and the session file.
#pragma once

#include <string>

#include "tools/mkupdate/options.h"

namespace mkupdate {

// Stages the package folder package_dir on o.card, under o.card_dir.
void stage_on_card(const Options& o, const std::string& package_dir);

}  // namespace mkupdate
