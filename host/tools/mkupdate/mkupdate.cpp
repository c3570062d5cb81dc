// mkupdate: writes an update package folder the device accepts and, with
// --card, stages it on a card image (package, pointer file, session file).
// Run with --help for the options.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "tools/mkupdate/files.h"
#include "tools/mkupdate/options.h"
#include "tools/mkupdate/package.h"
#include "tools/mkupdate/staging.h"

int main(int argc, char** argv) {
    const mkupdate::Options o = mkupdate::parse_options(argc, argv);
    if (mkdir(o.out.c_str(), 0755) != 0 && errno != EEXIST) {
        mkupdate::fail(o.out + ": " + std::strerror(errno));
    }
    mkupdate::write_package(o, o.out);
    if (!o.card.empty()) {
        mkupdate::stage_on_card(o, o.out);
    }
    return 0;
}
