// Fuzz target: an update manifest from a package on the card.
//
// The input is the manifest file. It is parsed from memory and through the
// file reader (with its size bound), its paths are prefixed and read back;
// a crash, a sanitizer report or a field that breaks its contract (a path
// that is not a terminated string, a prefixed path outside the folder) is a
// finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/toolbox/update_lib/update_manifest.h"
#include "tests/fuzz/memory_file.h"

namespace {

void finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

void check_paths(UpdateManifest* m, bool prefixed) {
    for (int field = UpdateManifestPathStage; field <= UpdateManifestPathDfu; field++) {
        QuorString* path = updater_manifest_get_path(m, UpdateManifestPath(field));
        if (path == nullptr) {
            finding("no path for a field of the enumeration");
        }
        const char* text = quor_string_get_cstr(path);
        if (std::strlen(text) != quor_string_size(path)) {
            finding("path length differs from its text");
        }
        if (prefixed && !quor_string_empty(path) && std::strncmp(text, "/ext/update/", 12) != 0) {
            finding("prefixed path outside the manifest folder");
        }
    }
    if (updater_manifest_get_path(m, UpdateManifestPath(5)) != nullptr) {
        finding("path for a value outside the enumeration");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    UpdateManifest* m = updater_manifest_alloc();
    bool parsed = updater_manifest_init_from_memory(m, data, size);
    check_paths(m, false);
    if (parsed) {
        updater_manifest_prefix_paths(m, "/ext/update");
        check_paths(m, true);
    }
    updater_manifest_free(m);

    // Through the file: the same verdict within the size bound.
    m = updater_manifest_alloc();
    File* file = fuzz::memory_file_set(data, size);
    bool from_file = updater_manifest_init_from_file(m, file);
    if (size > UPDATE_MANIFEST_MAX_SIZE ? from_file : from_file != parsed) {
        finding("file reader and memory parser disagree");
    }
    check_paths(m, false);
    updater_manifest_free(m);
    return 0;
}
