#include "tools/mkupdate/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "tools/mkupdate/dfuse.h"
#include "tools/mkupdate/files.h"

namespace mkupdate {

namespace {

void help(FILE* out) {
    std::fprintf(
        out,
        "usage: mkupdate --out DIR --stage FILE [options]\n"
        "Writes an update package folder: update.json (the manifest), the updater stage,\n"
        "firmware.dfu, radio.rps, coproc.rps and resources.tar (each when given).\n"
        "  --stage FILE          the updater stage image (its CRC goes into the manifest)\n"
        "  --firmware BIN        main firmware as a raw binary, packed into a DfuSe file\n"
        "  --address ADDR        where --firmware goes (default 0x08000000; a multiple of\n"
        "                        8192 below 0x08200000)\n"
        "  --dfu FILE            a ready DfuSe file instead of --firmware (checked)\n"
        "  --radio FILE          SiWx917 radio-stack image\n"
        "  --coproc-fw FILE      SiWx917 application image\n"
        "  --resources DIR       folder unpacked into /ext; a resource manifest is added\n"
        "  --resources-format F  tar (default: the updater opens the archive as plain tar),\n"
        "                        gzip or heatshrink (for other readers of the package)\n"
        "  --target N            hardware target (default 21)\n"
        "  --name TEXT           display name of the update\n"
        "  --card IMAGE          stage the package on IMAGE (made when missing)\n"
        "  --card-size SIZE      size of a new card image (default 1G; over 256M)\n"
        "  --card-dir PATH       package folder on the card (default /ext/update)\n"
        "  --skip PART           session flag false: firmware, coproc-fw, radio, resources\n"
        "                        (repeatable)\n"
        "  --session-text TEXT   write TEXT as the session file instead\n"
        "  --no-session          stage no session file\n"
        "  --broken KIND         write a package the device refuses, for tests:\n"
        "                        dfu-crc, dfu-vendor, dfu-misaligned, dfu-overlap,\n"
        "                        stage-crc, tar-damaged, tar-escape\n");
}

// Decimal, or hexadecimal after 0x; never octal, no sign.
bool parse_number(const std::string& text, unsigned long max, unsigned long* out) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
            std::string::npos) {
        return false;
    }
    unsigned long v = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    if (v > max) {
        return false;
    }
    *out = v;
    return true;
}

}  // namespace

Options parse_options(int argc, char** argv) {
    Options o;
    std::map<std::string, std::string*> valued = {
        {"--out", &o.out},
        {"--stage", &o.stage},
        {"--firmware", &o.firmware},
        {"--dfu", &o.dfu},
        {"--radio", &o.radio},
        {"--coproc-fw", &o.coproc_fw},
        {"--resources", &o.resources},
        {"--resources-format", &o.resources_format},
        {"--name", &o.name},
        {"--card", &o.card},
        {"--card-dir", &o.card_dir},
        {"--card-size", &o.card_size},
        {"--broken", &o.broken},
    };
    std::string target, address, session_text;
    valued["--target"] = &target;
    valued["--address"] = &address;
    valued["--session-text"] = &session_text;
    std::set<std::string> given;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help(stdout);
            std::exit(0);
        }
        if (arg == "--no-session") {
            o.no_session = true;
        } else if (arg == "--skip") {
            if (i + 1 >= argc) {
                usage_fail("--skip needs a part (firmware, coproc-fw, radio, resources)");
            }
            std::string part = argv[++i];
            if (part != "firmware" && part != "coproc-fw" && part != "radio" &&
                part != "resources") {
                usage_fail("--skip " + part + ": not one of firmware, coproc-fw, radio, resources");
            }
            o.skip.insert(part);
        } else if (valued.count(arg)) {
            if (i + 1 >= argc) {
                usage_fail(arg + " needs a value");
            }
            *valued[arg] = argv[++i];
            given.insert(arg);
        } else {
            usage_fail("unknown option '" + arg + "'");
        }
    }
    if (o.out.empty()) {
        usage_fail("--out DIR is required");
    }
    if (o.stage.empty()) {
        usage_fail("--stage FILE is required: the manifest carries the stage image's CRC");
    }
    if (given.count("--firmware") && given.count("--dfu")) {
        usage_fail("--firmware and --dfu both given; the package holds one main firmware");
    }
    const std::set<std::string> kinds = {
        "",          "dfu-crc",     "dfu-vendor", "dfu-misaligned", "dfu-overlap",
        "stage-crc", "tar-damaged", "tar-escape"};
    if (!kinds.count(o.broken)) {
        usage_fail("--broken " + o.broken + ": unknown kind");
    }
    if (given.count("--target") && (target.find_first_not_of("0123456789") != std::string::npos ||
                                    !parse_number(target, 255, &o.target))) {
        usage_fail("--target " + target + ": not a hardware target (a decimal number, 0-255)");
    }
    if (given.count("--address")) {
        o.address = address;
        if (!parse_number(address, 0xFFFFFFFFul, &o.firmware_address)) {
            usage_fail("--address " + address + ": not an address (0x08004000, or decimal)");
        }
    }
    if (given.count("--session-text")) {
        o.session_text = session_text;
    }
    if (o.broken.rfind("dfu-", 0) == 0 && o.firmware.empty()) {
        usage_fail("--broken " + o.broken + " needs --firmware");
    }
    if (o.resources_format != "tar" && o.resources_format != "gzip" &&
        o.resources_format != "heatshrink") {
        usage_fail("--resources-format " + o.resources_format + ": tar, gzip or heatshrink");
    }
    if (o.card_dir.rfind("/ext/", 0) != 0 || o.card_dir.size() <= 5 || o.card_dir.back() == '/') {
        usage_fail("--card-dir " + o.card_dir + ": a folder under /ext");
    }
    return o;
}

}  // namespace mkupdate
