// Fuzz target: an ".anim" file from the card, through the reader as the
// player uses it: opened directly (output of the animation's size) and with
// the internal frame (a smaller output at a fractional offset), every
// section requested, frames stepped past a loop. A crash, a sanitizer
// report or a frame written outside its buffer is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/anim_file/anim_file.h"
#include "lib/anim_file/anim_file_i.h"
#include "tests/fuzz/fuzz_storage.h"

namespace {

constexpr size_t kMaxInput = 1 << 18;
constexpr int kSteps = 48;

struct SectionNames {
    std::vector<std::string> names;
};

bool collect(const AnimFileSection* s, void* context) {
    static_cast<SectionNames*>(context)->names.push_back(s->name);
    return true;
}

void play(Storage* storage, AnimFileOption option, uint8_t seed) {
    AnimFile* anim = anim_file_alloc(storage, "/ext/f.anim", option);
    if (anim == nullptr) {
        return;
    }
    AnimFileInfo info = anim_file_info(anim);
    size_t w = info.width;
    size_t h = info.height;
    if (option == AnimFileOptionIntermediateInternalBuffer) {
        w = w > 1 ? w - 1 : 1;
        h = h > 1 ? h - 1 : 1;
    }
    // Exactly the output's size, so a write one pixel too far is seen.
    std::vector<uint8_t> out(w * h * 4);
    anim_file_set_out_buf(anim, w, h, out.data());
    if (option == AnimFileOptionIntermediateInternalBuffer) {
        anim_file_img_set_cutout(anim, (seed & 3) * 0.25f - 0.5f, ((seed >> 2) & 3) * 0.25f - 0.5f);
    }
    SectionNames sections;
    anim_file_load_iterate_sections(anim, collect, &sections);
    for (int step = 0; step < kSteps; step++) {
        if (step % 8 == 7 && !sections.names.empty()) {
            const std::string& name = sections.names[(step / 8 + seed) % sections.names.size()];
            uint32_t flags = (seed >> (step % 4)) & 3;
            if (!anim_file_set_section(anim, static_cast<AnimFilePlayFlag>(flags), name.c_str())) {
                fprintf(stderr, "finding: section \"%s\" listed but not found\n", name.c_str());
                abort();
            }
        }
        anim_file_frame(anim);
    }
    anim_file_free(anim);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    fuzz_storage::reset();
    fuzz_storage::put("/ext/f.anim", std::string(reinterpret_cast<const char*>(data), size));
    Storage* storage = reinterpret_cast<Storage*>(&fuzz_storage::files());  // any non-null handle
    uint8_t seed = size > 0 ? data[size - 1] : 0;
    play(storage, AnimFileOptionNone, seed);
    play(storage, AnimFileOptionIntermediateInternalBuffer, seed);
    return 0;
}
