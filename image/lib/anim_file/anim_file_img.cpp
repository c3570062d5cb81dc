// The image pipeline: decode, unpack, disperse, cut, each step on the buffer
// the previous one returned. A step fails on bad data (the frame error),
// never by a check: the data is the card's.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "lib/anim_file/anim_file_i.h"
#include "lib/toolbox/dsp.h"
#include "lib/toolbox/rle_encode.h"

namespace {

constexpr size_t kKernelSize = 3;

// Lets the steps alternate between the two work buffers, so that no step writes over the input it
// is still reading.
AnimFileBuffer* other_work_buffer(AnimFile* anim, const AnimFileBuffer* in) {
    return in == &anim->img.buffer_a ? &anim->img.buffer_b : &anim->img.buffer_a;
}

// The unit that RLE repeats, in bytes. For gray it is one byte, which is two pixels, so a run
// there repeats a pair and not a single pixel.
size_t raw_block_size(AnimFileColorFormat cf) {
    switch (cf) {
        case AnimFileColorFormatBgr888:
            return 3;
        case AnimFileColorFormatGray4:
            return 1;
        case AnimFileColorFormatBgra8888:
            return 4;
    }
    return 4;
}

// The published QOI chunk stream, without header and end marker, to BGRA.
bool qoi_decode(const AnimFileBuffer* in, AnimFileBuffer* out) {
    uint8_t index[64][4] = {};
    uint8_t px[4] = {0, 0, 0, 255};  // r, g, b, a
    const uint8_t* s = in->data;
    size_t n = in->filled_bytes;
    size_t at = 0;
    size_t written = 0;
    while (at < n) {
        uint8_t b1 = s[at++];
        size_t run = 1;
        // These two tags have to be tested first: their top bits are also 11, and the last branch
        // would take 0xFE for a run of 63.
        if (b1 == 0xFE || b1 == 0xFF) {
            size_t need = b1 == 0xFE ? 3 : 4;
            if (n - at < need) {
                return false;
            }
            // With 0xFE only r, g and b are replaced and the alpha of the previous pixel stays.
            memcpy(px, s + at, need);
            at += need;
        } else if ((b1 & 0xC0) == 0x00) {
            memcpy(px, index[b1], 4);
        } else if ((b1 & 0xC0) == 0x40) {
            // Two bits per channel with a bias of 2, so -2 to +1. The cast wraps modulo 256: 0
            // with a difference of -1 becomes 255.
            px[0] = static_cast<uint8_t>(px[0] + ((b1 >> 4) & 3) - 2);
            px[1] = static_cast<uint8_t>(px[1] + ((b1 >> 2) & 3) - 2);
            px[2] = static_cast<uint8_t>(px[2] + (b1 & 3) - 2);
        } else if ((b1 & 0xC0) == 0x80) {
            if (at >= n) {
                return false;
            }
            uint8_t b2 = s[at++];
            // Green moves by -32 to 31; red and blue move by the same amount plus their own -8 to
            // 7. With b1 = 0x80 | 40 and b2 = 0x8F, green gets +8, red 8 - 8 + 8 = +8 and blue 8 -
            // 8 + 15 = +15.
            int vg = (b1 & 0x3F) - 32;
            px[0] = static_cast<uint8_t>(px[0] + vg - 8 + ((b2 >> 4) & 0x0F));
            px[1] = static_cast<uint8_t>(px[1] + vg);
            px[2] = static_cast<uint8_t>(px[2] + vg - 8 + (b2 & 0x0F));
        } else {
            run = (b1 & 0x3F) + 1u;
        }
        memcpy(index[(px[0] * 3 + px[1] * 5 + px[2] * 7 + px[3] * 11) % 64], px, 4);
        // Checked before anything of the run is written. written grows in whole pixels and stays
        // within max_bytes, so the subtraction can't wrap. For a 3 x 2 animation the buffer holds
        // 5 * 4 = 20 pixels, and a single run of 62 is refused.
        if (run > (out->max_bytes - written) / 4) {
            return false;
        }
        for (size_t i = 0; i < run; i++) {
            uint8_t* o = out->data + written;
            // The stream's order is r, g, b, a; the output's is b, g, r, a.
            o[0] = px[2], o[1] = px[1], o[2] = px[0], o[3] = px[3];
            written += 4;
        }
    }
    out->filled_bytes = written;
    out->content = AnimFileBufferContentFullColor;
    return true;
}

// Undoes the pixel encoding in the low four bits. Raw data is only relabelled and stays in its
// buffer, the other two are written to the other work buffer, and an unknown encoding falls out of
// the switch as a frame error.
AnimFileBuffer* step_decode(AnimFile* anim, AnimFileBuffer* in) {
    quor_check(in->content == AnimFileBufferContentFromFile);
    AnimFileBuffer* out = other_work_buffer(anim, in);
    switch (anim->seq.frame_hdr.joint_encoding & 0x0F) {
        case AnimFilePixelEncodingRaw:
            in->content = AnimFileBufferContentDecoded;
            return in;
        case AnimFilePixelEncodingRle: {
            size_t len = 0;
            if (!rle_decompress(in->data, in->filled_bytes, out->data, out->max_bytes,
                                raw_block_size(anim->meta.color_format), &len)) {
                return nullptr;
            }
            out->filled_bytes = len;
            out->content = AnimFileBufferContentDecoded;
            return out;
        }
        case AnimFilePixelEncodingQoiLike:
            return qoi_decode(in, out) ? out : nullptr;
    }
    return nullptr;
}

// Brings the pixels to four bytes each. QOI-like data arrives as full colour whatever the header's
// colour format is, so the buffer's content is tested before the format; BGRA data needs no
// conversion either.
AnimFileBuffer* step_unpack(AnimFile* anim, AnimFileBuffer* in) {
    AnimFileColorFormat cf = anim->meta.color_format;
    if (in->content == AnimFileBufferContentFullColor || cf == AnimFileColorFormatBgra8888) {
        // Whole pixels only: a cut pixel is damaged data.
        if (in->filled_bytes % 4 != 0) {
            return nullptr;
        }
        in->content = AnimFileBufferContentFullColor;
        return in;
    }
    quor_check(in->content == AnimFileBufferContentDecoded);
    AnimFileBuffer* out = other_work_buffer(anim, in);
    const uint8_t* s = in->data;
    uint8_t* o = out->data;
    if (cf == AnimFileColorFormatBgr888) {
        // Three bytes grow to four, so the limit is counted in pixels and not in input bytes.
        if (in->filled_bytes % 3 != 0 || in->filled_bytes / 3 > out->max_bytes / 4) {
            return nullptr;  // more pixels than a frame holds
        }
        for (size_t i = 0; i < in->filled_bytes / 3; i++) {
            o[i * 4] = s[i * 3], o[i * 4 + 1] = s[i * 3 + 1], o[i * 4 + 2] = s[i * 3 + 2];
            o[i * 4 + 3] = 255;
        }
        out->filled_bytes = in->filled_bytes / 3 * 4;
    } else {
        // One byte holds two pixels and becomes 8 bytes. With the 80-byte buffer of a 3 x 2
        // animation at most 10 input bytes pass.
        if (in->filled_bytes > out->max_bytes / 8) {
            return nullptr;
        }
        for (size_t i = 0; i < in->filled_bytes; i++) {
            for (int half = 0; half < 2; half++) {
                // The high nibble is the left pixel. The scale is times 16, so 0xF gives 0xF0 and
                // not full white.
                uint8_t gray = static_cast<uint8_t>((half == 0 ? s[i] >> 4 : s[i] & 0x0F) * 16);
                uint8_t* p = o + (i * 2 + half) * 4;
                p[0] = p[1] = p[2] = gray;
                p[3] = 255;
            }
        }
        out->filled_bytes = in->filled_bytes * 8;
    }
    out->content = AnimFileBufferContentFullColor;
    return out;
}

struct Disperse {
    const uint8_t* src;
    size_t available;  // pixels left in the input
    size_t missing;
    uint8_t* target;
    size_t stride;  // pixels
    size_t shift;   // the persistent frame's border
};

// Copies the next pixels of the input to one run of the mask. When the input runs short it copies
// what there is and counts the rest in missing, so that it doesn't read past the end and
// step_disperse can fail the frame afterwards.
void disperse_range(const AnimFileMaskPixelRange* r, void* context) {
    auto* d = static_cast<Disperse*>(context);
    size_t want = r->x_end - r->x_start;
    size_t take = want < d->available ? want : d->available;
    uint8_t* dst = d->target + ((r->y + d->shift) * d->stride + r->x_start + d->shift) * 4;
    memcpy(dst, d->src, take * 4);
    d->src += take * 4;
    d->available -= take;
    d->missing += want - take;
}

AnimFileBuffer* step_disperse(AnimFile* anim, AnimFileBuffer* in) {
    quor_check(in->content == AnimFileBufferContentFullColor);
    bool intermediate = anim->options == AnimFileOptionIntermediateInternalBuffer;
    // Pixels outside the mask are not touched, so the target has to hold the previous frame: the
    // internal one with the option, otherwise the caller's own buffer, which the caller must leave
    // alone between frames.
    AnimFileBuffer* out = intermediate ? &anim->img.buffer_persistent : &anim->img.buffer_cutout;
    size_t w = anim->meta.info.width;
    // The internal frame is w + 2 wide and its picture starts one row down and one pixel in: for w
    // = 3, pixel (0, 0) is at index (0 + 1) * 5 + 0 + 1 = 6. Without the option the stride is the
    // animation's width, which is why the output must have exactly that size.
    Disperse d = {in->data,  in->filled_bytes / 4,     0,
                  out->data, intermediate ? w + 2 : w, intermediate ? 1u : 0u};
    if (!anim_file_mask_iterate(anim, disperse_range, &d)) {
        return nullptr;
    }
    // A gray frame with an odd count of pixels carries one unused nibble.
    size_t spare = anim->meta.color_format == AnimFileColorFormatGray4 ? 1 : 0;
    // Mask and pixels must agree in number. This is known only after the copying, so a frame
    // refused here may already have changed part of the target.
    if (d.missing != 0 || d.available > spare) {
        return nullptr;
    }
    out->content = intermediate ? AnimFileBufferContentDispersed : AnimFileBufferContentCut;
    return out;
}

AnimFileBuffer* step_cut(AnimFile* anim, AnimFileBuffer* in) {
    AnimFileImg* img = &anim->img;
    // step_disperse has already drawn into the caller's buffer, so there is nothing left to cut.
    if (anim->options != AnimFileOptionIntermediateInternalBuffer) {
        quor_check(in->content == AnimFileBufferContentCut);
        return in;
    }
    size_t w = anim->meta.info.width;
    size_t h = anim->meta.info.height;
    quor_check(in->content == AnimFileBufferContentDispersed &&
               in->filled_bytes == (w + 2) * (h + 2) * 4);
    // Points at the first picture pixel, past the top border row and the left border pixel. The
    // stride stays w + 2, so the kernel finds border pixels around the picture.
    DspImageBuffer src = {in->data + ((w + 2) + 1) * 4, w, w + 2, h, 4};
    DspImageBuffer dst = {img->buffer_cutout.data, img->cutout_w, img->cutout_w, img->cutout_h, 4};
    dsp_2d_kernel_apply(kKernelSize, img->cutout_kernel, src, dst, img->cutout_x, img->cutout_y);
    img->buffer_cutout.content = AnimFileBufferContentCut;
    return &img->buffer_cutout;
}

typedef AnimFileBuffer* (*PipelineStep)(AnimFile* anim, AnimFileBuffer* in);
const struct {
    const char* name;
    PipelineStep run;
} kPipeline[] = {
    {"decode", step_decode},
    {"unpack", step_unpack},
    {"disperse", step_disperse},
    {"cut", step_cut},
};

void buffer_alloc(AnimFileBuffer* b, size_t bytes) {
    b->data = static_cast<uint8_t*>(calloc(1, bytes));
    b->max_bytes = bytes;
    b->filled_bytes = 0;
    b->content = AnimFileBufferContentUninitialized;
}

void buffer_free(AnimFileBuffer* b) {
    free(b->data);
    *b = {};
}

}  // namespace

extern "C" {

// May be called again to change the output. The work buffers and the internal frame depend on the
// animation's size alone, so they are allocated once and kept; the next delta frame still finds
// the picture it builds on.
void anim_file_img_init(AnimFile* anim, size_t width, size_t height, void* buffer) {
    AnimFileImg* img = &anim->img;
    if (img->buffer_a.data == nullptr) {
        size_t bytes = (anim->meta.info.width + 2) * (anim->meta.info.height + 2) * 4;
        buffer_alloc(&img->buffer_a, bytes);
        buffer_alloc(&img->buffer_b, bytes);
        if (anim->options == AnimFileOptionIntermediateInternalBuffer) {
            buffer_alloc(&img->buffer_persistent, bytes);  // zero-filled: a transparent border
            img->buffer_persistent.filled_bytes = bytes;
        }
    }
    // The kernel reads one pixel around the output; a wider output has none.
    quor_check(width <= anim->meta.info.width && height <= anim->meta.info.height);
    img->buffer_cutout.data = static_cast<uint8_t*>(buffer);
    img->buffer_cutout.max_bytes = width * height * 4;
    img->buffer_cutout.filled_bytes = width * height * 4;
    img->cutout_w = width;
    img->cutout_h = height;
    // A kernel that is already normalized stays, so the cutout position survives a change of
    // output. Otherwise it starts at (0, 0).
    if (!dsp_2d_kernel_is_normalized(kKernelSize, img->cutout_kernel)) {
        anim_file_img_set_cutout(anim, 0.0f, 0.0f);
    }
}

void anim_file_img_deinit(AnimFile* anim) {
    buffer_free(&anim->img.buffer_a);
    buffer_free(&anim->img.buffer_b);
    buffer_free(&anim->img.buffer_persistent);
    anim->img.buffer_cutout = {};
}

// Splits the position into whole pixels and a remainder for the kernel. floorf and not a cast, so
// that negative positions round down too: 1.25 gives 1 and -0.25, and -0.25 gives -1 and -0.75.
// The remainder is above -1 and at most 0.
void anim_file_img_set_cutout(AnimFile* anim, float x, float y) {
    AnimFileImg* img = &anim->img;
    float fx = floorf(x);
    float fy = floorf(y);
    img->cutout_x = static_cast<int>(fx);
    img->cutout_y = static_cast<int>(fy);
    dsp_2d_kernel_subpixel_translate(kKernelSize, img->cutout_kernel, fx - x, fy - y);
}

// Where the frame's raw pixel bytes go before anim_file_img_full_decode. filled_bytes must be set
// and content must be FromFile by then, as step_decode checks it.
AnimFileBuffer* anim_file_img_initial_buffer(AnimFile* anim) {
    return &anim->img.buffer_a;
}

// Runs the steps in table order, each on the buffer the one before returned. The first null ends
// the frame as an error, while a wrong final buffer is a fault of the program and stops at the
// check.
bool anim_file_img_full_decode(AnimFile* anim) {
    AnimFileBuffer* b = anim_file_img_initial_buffer(anim);
    for (const auto& step : kPipeline) {
        b = step.run(anim, b);
        if (b == nullptr) {
            return false;
        }
    }
    quor_check(b == &anim->img.buffer_cutout && b->content == AnimFileBufferContentCut);
    return true;
}

}  // extern "C"
