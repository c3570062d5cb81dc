// Which pixels a frame changes: its mask, as runs of changed pixels per row.
#include <stdlib.h>

#include "lib/anim_file/anim_file_i.h"
#include "lib/toolbox/bit_queue.h"

namespace {

struct Emitter {
    size_t width;
    size_t total;  // pixels in a frame
    AnimFileMaskCallback cb;
    void* context;
};

// Pixel indices [from, to), cut at the frame's end and split at row ends.
void emit(const Emitter* e, size_t from, size_t to) {
    if (to > e->total) {
        to = e->total;
    }
    // With a width of 3, the pixels [1, 5) become row 0 from 1 to 3 and row 1 from 0 to 2.
    while (from < to) {
        size_t y = from / e->width;
        size_t row_end = (y + 1) * e->width;
        size_t end = to < row_end ? to : row_end;
        AnimFileMaskPixelRange r = {y, from - y * e->width, end - y * e->width};
        e->cb(&r, e->context);
        from = end;
    }
}

// Gives 0 for the zeroed queue of a frame without mask bits, so the loops below end at once.
size_t bits_left(const BitQ* q) {
    return q->size_bits - q->bit_pos_total;
}

// Runs alternate between unchanged and changed. A length takes 3 bits, or 7 followed by 8 bits for
// 0 to 255. A length of 0 only flips the colour, so 300 changed pixels can be written as 255, 0,
// 45. If the bits end early, the remaining pixels stay unchanged.
void iterate_runs(const Emitter* e, BitQ* q, bool changed) {
    size_t at = 0;
    while (at < e->total && bits_left(q) >= 3) {
        size_t n = bit_queue_read(q, 3);
        if (n == 7) {
            if (bits_left(q) < 8) {
                return;  // an escape without its length
            }
            n = bit_queue_read(q, 8);
        }
        if (changed) {
            emit(e, at, at + n);
        }
        at += n;
        changed = !changed;
    }
}

void iterate_bitmap(const Emitter* e, BitQ* q) {
    size_t run_start = 0;
    bool in_run = false;
    size_t i = 0;
    for (; i < e->total && bits_left(q) > 0; i++) {
        bool set = bit_queue_read(q, 1) != 0;
        if (set && !in_run) {
            run_start = i;
        } else if (!set && in_run) {
            emit(e, run_start, i);
        }
        in_run = set;
    }
    // A run that reaches the last bit has no unset pixel after it to close it. For 010001 the loop
    // emits [1, 2) and this emits [5, 6).
    if (in_run) {
        emit(e, run_start, i);
    }
}

}  // namespace

extern "C" {

void anim_file_mask_init(AnimFile* anim) {
    uint16_t bits = anim->meta.header.max_mask_length;
    // Bits rounded up to whole bytes: 6 bits take 1 byte, 9 take 2.
    anim->mask.mask_buffer =
        bits > 0 ? static_cast<uint8_t*>(calloc(1, (bits + 7u) / 8u)) : nullptr;
}

void anim_file_mask_deinit(AnimFile* anim) {
    free(anim->mask.mask_buffer);
    anim->mask.mask_buffer = nullptr;
}

uint8_t* anim_file_mask_buffer(AnimFile* anim) {
    return anim->mask.mask_buffer;
}

// Goes by the high four bits of the joint encoding. A fully black mask succeeds without calling
// cb, and it is step_disperse that then refuses pixels left over.
bool anim_file_mask_iterate(const AnimFile* anim, AnimFileMaskCallback cb, void* context) {
    const AnimFileFrameHeader* f = &anim->seq.frame_hdr;
    Emitter e = {anim->meta.info.width, anim->meta.info.width * anim->meta.info.height, cb,
                 context};
    uint8_t encoding = f->joint_encoding >> 4;
    BitQ q = {};
    if (f->mask_length > 0) {
        bit_queue_init(&q, anim->mask.mask_buffer, f->mask_length);
    }
    switch (encoding) {
        case AnimFileMaskEncodingFullyBlack:
            return true;
        case AnimFileMaskEncodingFullyWhite:
            emit(&e, 0, e.total);
            return true;
        case AnimFileMaskEncodingRleFirstBlack:
        case AnimFileMaskEncodingRleFirstWhite:
            iterate_runs(&e, &q, encoding == AnimFileMaskEncodingRleFirstWhite);
            return true;
        case AnimFileMaskEncodingBitmap:
            iterate_bitmap(&e, &q);
            return true;
    }
    return false;
}

}  // extern "C"
