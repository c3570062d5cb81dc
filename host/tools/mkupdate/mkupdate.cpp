// mkupdate: writes an update package folder the device accepts and, with
// --card, stages it on a card image (package, pointer file, session file).
// Run with --help for the options. A run that fails leaves --out and the
// card as they were: the package is written beside --out and the staging
// works on a copy of the card, each put in place only at the end.
#include "tools/mkupdate/files.h"
#include "tools/mkupdate/options.h"
#include "tools/mkupdate/package.h"
#include "tools/mkupdate/staging.h"

int main(int argc, char** argv) {
    const mkupdate::Options o = mkupdate::parse_options(argc, argv);
    mkupdate::catch_signals();
    const std::string dir = mkupdate::begin_package(o);
    mkupdate::write_package(o, dir);
    if (!o.card.empty()) {
        mkupdate::stage_on_card(o, dir);
    }
    mkupdate::finish_package(o, dir);
    return 0;
}
