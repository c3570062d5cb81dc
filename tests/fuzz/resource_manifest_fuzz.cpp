// Fuzz target: a resource manifest from the card, read forwards, then
// backwards, then forwards again after a rewind. Backward reading must meet
// exactly the entries forward reading met, and end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/toolbox/update_lib/resources/resource_manifest.h"
#include "tests/fuzz/fuzz_storage.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;

void finding(const char* what) {
    fprintf(stderr, "finding: %s\n", what);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    fuzz_storage::reset();
    fuzz_storage::put("/ext/Manifest", std::string((const char*)data, size));
    Storage* storage = (Storage*)&fuzz_storage::files();  // any non-null handle
    ResourceManifestReader* reader = resource_manifest_reader_alloc(storage);
    if (!resource_manifest_reader_open(reader, "/ext/Manifest")) {
        finding("open");
    }
    if (resource_manifest_reader_previous(reader)) {
        finding("an entry before the start");
    }
    std::vector<std::string> forward;
    ResourceManifestEntry* e;
    while ((e = resource_manifest_reader_next(reader))) {
        if (e->type < ResourceManifestEntryTypeVersion || e->type > ResourceManifestEntryTypeFile) {
            finding("entry type");
        }
        forward.push_back(std::to_string(e->type) + quor_string_get_cstr(e->name));
        if (forward.size() > size) {
            finding("more entries than bytes");
        }
    }
    // From where forward reading ended (the end, or just after a line with
    // a bad size), backward reading meets the same entries.
    std::vector<std::string> backward;
    while ((e = resource_manifest_reader_previous(reader))) {
        backward.insert(backward.begin(), std::to_string(e->type) + quor_string_get_cstr(e->name));
        if (backward.size() > forward.size()) {
            finding("backward reading repeats entries");
        }
    }
    if (backward != forward) {
        finding("backward reading differs from forward reading");
    }
    resource_manifest_rewind(reader);
    size_t again = 0;
    while (resource_manifest_reader_next(reader)) {
        again++;
    }
    if (again != forward.size()) {
        finding("a rewind changes what is read");
    }
    resource_manifest_reader_free(reader);
    return 0;
}
