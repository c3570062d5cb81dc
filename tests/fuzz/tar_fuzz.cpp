// Fuzz target: a resource archive from the card, as plain tar, gzip or
// heatshrink (the first byte: 'r', 'g', 'h', 'a', else its value % 4
// picks one of them; 'a' recognises the format), unpacked to
// "/ext/out". A write or a folder outside "/ext/out" is a finding, and so
// is a crash or a hang. Unpacking twice must give the same result.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/toolbox/tar/tar_archive.h"
#include "tests/fuzz/fuzz_storage.h"

namespace {

constexpr size_t kMaxInput = 1 << 18;
// FUZZ_TRACE=1 tells what a replayed input unpacked.
const bool g_trace = getenv("FUZZ_TRACE") != nullptr;
const TarOpenMode kModes[] = {TarOpenModeRead, TarOpenModeReadGzip, TarOpenModeReadHeatshrink,
                              TarOpenModeReadAuto};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInput) {
        return 0;
    }
    fuzz_storage::reset();
    fuzz_storage::put("/ext/archive", std::string((const char*)data + 1, size - 1));
    fuzz_storage::confine_writes("/ext/out");
    Storage* storage = (Storage*)&fuzz_storage::files();  // any non-null handle
    TarArchive* archive = tar_archive_alloc(storage);
    TarOpenMode mode = kModes[data[0] % 4];
    for (TarOpenMode m : kModes) {
        mode = data[0] == m ? m : mode;
    }
    if (tar_archive_open(archive, "/ext/archive", mode)) {
        bool first = tar_archive_unpack_to(archive, "/ext/out", nullptr);
        auto files = fuzz_storage::files();
        bool second = tar_archive_unpack_to(archive, "/ext/out", nullptr);
        if (first != second || files != fuzz_storage::files()) {
            fprintf(stderr, "finding: a second unpack differs\n");
            abort();
        }
        if (g_trace) {
            printf("  unpack %s, %zu files\n", first ? "ok" : "failed",
                   fuzz_storage::files().size() - 1);
        }
        int32_t processed = 0, total = 0;
        if (!tar_archive_get_read_progress(archive, &processed, &total) || processed > total) {
            fprintf(stderr, "finding: progress\n");
            abort();
        }
    }
    tar_archive_free(archive);
    return 0;
}
