// mkupdate's command line: what the package holds and where it is staged.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace mkupdate {

struct Options {
    std::string out;
    std::string stage;
    std::string firmware, dfu;           // at most one of them
    std::optional<std::string> address;  // as given, for messages
    unsigned long firmware_address = 0x08000000ul;
    std::string radio, coproc_fw;
    std::string resources;
    std::string resources_format = "tar";
    unsigned long target = 21;
    std::string name = "update";
    std::string card, card_size = "1G", card_dir = "/ext/update";
    std::set<std::string> skip;
    std::optional<std::string> session_text;
    bool no_session = false;
    std::string broken;  // empty: a package the device accepts
};

// Reads the command line; prints help and exits 0 on --help, exits on a
// bad argument with the message.
Options parse_options(int argc, char** argv);

}  // namespace mkupdate
