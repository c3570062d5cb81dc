#include "lib/anim_file/anim_file.h"

#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/log.h"
#include "lib/anim_file/anim_file_i.h"

namespace {

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool read_at(File* file, uint32_t offset, void* buffer, size_t size) {
    return storage_file_seek(file, offset, true) && storage_file_read(file, buffer, size) == size;
}

uint32_t frames_start(const AnimFile* anim) {
    return ANIM_FILE_HEADER_SIZE + anim->meta.header.sections_chunk_length;
}

struct SectionCheck {
    const AnimFile* anim;
    bool ok;
};

// Every section must name frames that exist and start inside the frames
// chunk, so that a frame step never seeks or counts outside the file.
bool check_section(const AnimFileSection* s, void* context) {
    auto* c = static_cast<SectionCheck*>(context);
    const AnimFileHeader* h = &c->anim->meta.header;
    uint64_t file_end = static_cast<uint64_t>(frames_start(c->anim)) + h->frames_chunk_length;
    c->ok = s->start <= s->end && s->end < h->frame_count &&
            s->frame_offs >= frames_start(c->anim) &&
            static_cast<uint64_t>(s->frame_offs) + ANIM_FILE_FRAME_HEADER_SIZE <= file_end;
    return c->ok;
}

struct SectionFind {
    const char* name;
    AnimFileSection found;
    bool any;
};

bool find_section(const AnimFileSection* s, void* context) {
    auto* f = static_cast<SectionFind*>(context);
    if (strcmp(s->name, f->name) == 0) {
        f->found = *s;  // the last record of that name wins
        f->any = true;
    }
    return true;
}

void close_file(AnimFile* anim) {
    storage_file_free(anim->file);
    anim->file = nullptr;
    free(anim->meta.sections);
    anim->meta.sections = nullptr;
}

}  // namespace

extern "C" {

void anim_file_log_error(void) {
    QUOR_LOG_E(ANIM_FILE_TAG, ANIM_FILE_ERROR_TEXT);
}

bool anim_file_load_header(AnimFile* anim) {
    uint8_t raw[ANIM_FILE_HEADER_SIZE];
    if (!read_at(anim->file, 0, raw, sizeof(raw))) {
        return false;
    }
    AnimFileHeader* h = &anim->meta.header;
    memcpy(h->signature, raw, 8);
    h->flags = raw[8];
    h->width = raw[9];
    h->height = raw[10];
    h->color_format = raw[11];
    h->max_mask_length = le16(raw + 12);
    h->max_pixel_length = le16(raw + 14);
    h->fps = raw[16];
    h->_unused = raw[17];
    h->sections_chunk_length = le32(raw + 18);
    h->frames_chunk_length = le32(raw + 22);
    h->section_count = le32(raw + 26);
    h->frame_count = le32(raw + 30);
    // In 64 bits: two chunk lengths near 4 GiB must not wrap onto the size.
    uint64_t expected = static_cast<uint64_t>(ANIM_FILE_HEADER_SIZE) + h->sections_chunk_length +
                        h->frames_chunk_length;
    return memcmp(h->signature, "bicycle1", 8) == 0 && h->color_format <= 2 && h->flags == 0 &&
           h->width != 0 && h->height != 0 && h->section_count != 0 && h->frame_count != 0 &&
           storage_file_size(anim->file) == expected && expected <= UINT32_MAX;
}

bool anim_file_load_sections(AnimFile* anim) {
    uint32_t length = anim->meta.header.sections_chunk_length;
    if (length < ANIM_FILE_SECTION_MIN_SIZE || length > ANIM_FILE_SECTIONS_MAX_SIZE) {
        return false;
    }
    anim->meta.sections = static_cast<uint8_t*>(calloc(1, length));
    return read_at(anim->file, ANIM_FILE_HEADER_SIZE, anim->meta.sections, length) &&
           anim->meta.sections[length - 1] == 0;
}

bool anim_file_load_iterate_sections(const AnimFile* anim, AnimFileSectionCallback cb,
                                     void* context) {
    const uint8_t* chunk = anim->meta.sections;
    size_t length = anim->meta.header.sections_chunk_length;
    size_t at = 0;
    uint32_t count = 0;
    while (length - at >= ANIM_FILE_SECTION_MIN_SIZE) {
        if (count == anim->meta.header.section_count) {
            return false;
        }
        // The chunk ends in 0, so the name ends inside it.
        const char* name = reinterpret_cast<const char*>(chunk + at + 12);
        AnimFileSection s = {le32(chunk + at), le32(chunk + at + 4), le32(chunk + at + 8), name};
        count++;
        at += ANIM_FILE_SECTION_MIN_SIZE + strlen(name);
        if (!cb(&s, context)) {
            return true;
        }
    }
    return true;
}

bool anim_file_load_validate_section_0(const AnimFile* anim) {
    const uint8_t* chunk = anim->meta.sections;
    const AnimFileHeader* h = &anim->meta.header;
    return strcmp(reinterpret_cast<const char*>(chunk + 12), "default") == 0 && le32(chunk) == 0 &&
           le32(chunk + 4) == h->frame_count - 1 && le32(chunk + 8) == frames_start(anim);
}

AnimFile* anim_file_alloc(Storage* storage, const char* path, AnimFileOption options) {
    quor_check(storage != nullptr && path != nullptr);
    quor_check(options < AnimFileOptionMAX);
    auto* anim = static_cast<AnimFile*>(calloc(1, sizeof(AnimFile)));
    anim->file = storage_file_alloc(storage);
    anim->options = options;
    SectionCheck check = {anim, true};
    bool ok = storage_file_open(anim->file, path, FSAM_READ, FSOM_OPEN_EXISTING) &&
              anim_file_load_header(anim) && anim_file_load_sections(anim) &&
              anim_file_load_validate_section_0(anim) &&
              anim_file_load_iterate_sections(anim, check_section, &check) && check.ok;
    if (ok) {
        const AnimFileHeader* h = &anim->meta.header;
        anim->meta.info = {h->width, h->height, h->fps, h->frame_count};
        anim->meta.color_format = static_cast<AnimFileColorFormat>(h->color_format);
        ok = anim_file_set_section(anim, AnimFilePlayFlagNone, "default");
    }
    if (!ok) {
        anim_file_log_error();
        close_file(anim);
        free(anim);
        return nullptr;
    }
    anim_file_mask_init(anim);
    return anim;
}

void anim_file_free(AnimFile* anim) {
    quor_check(anim != nullptr);
    anim_file_img_deinit(anim);
    anim_file_mask_deinit(anim);
    close_file(anim);
    free(anim);
}

AnimFileInfo anim_file_info(const AnimFile* anim) {
    quor_check(anim != nullptr);
    return anim->meta.info;
}

void anim_file_set_out_buf(AnimFile* anim, size_t width, size_t height, void* buffer) {
    quor_check(anim != nullptr && buffer != nullptr);
    if (anim->options != AnimFileOptionIntermediateInternalBuffer) {
        quor_check(width == anim->meta.info.width && height == anim->meta.info.height);
    }
    anim_file_img_init(anim, width, height, buffer);
}

bool anim_file_set_section(AnimFile* anim, AnimFilePlayFlag flags, const char* name) {
    quor_check(anim != nullptr && name != nullptr);
    SectionFind find = {name, {}, false};
    anim_file_load_iterate_sections(anim, find_section, &find);
    if (!find.any) {
        return false;
    }
    AnimFileRange range = {find.found.start, find.found.end, find.found.frame_offs, flags};
    anim_file_start_set_precomputed(anim, &range);
    return true;
}

bool anim_file_start_last_frame(const AnimFile* anim) {
    return anim->seq.frame_idx == anim->start.active.end;
}

void anim_file_start_set_precomputed(AnimFile* anim, const AnimFileRange* range) {
    if ((range->flags & AnimFilePlayFlagFinishCurrent) && !anim_file_start_last_frame(anim)) {
        anim->start.pending = *range;
        anim->start.is_pending = true;
        return;
    }
    anim->start.is_pending = false;
    anim_file_seq_new_active(anim, range);
}

void anim_file_seq_new_active(AnimFile* anim, const AnimFileRange* range) {
    anim->start.active = *range;
    anim->seq.frame_idx = range->start;
    anim->seq.last_frame_idx = range->end;
    anim->seq.requested_frame_offset = range->start_offset;
    anim->seq.external_flags |= AnimFileFrameFlagSwitchToRequested;
}

size_t anim_file_seq_frame_idx(const AnimFile* anim) {
    return anim->seq.frame_idx;
}

AnimFileFrameInfo anim_file_seq_draw_requested_and_go_to_next(AnimFile* anim) {
    AnimFileSeq* seq = &anim->seq;
    AnimFileFrameInfo info = {AnimFileFrameFlagNone, seq->frame_idx};
    if (seq->requested_frame_offset == seq->loaded_frame_offset) {
        if (seq->frame_idx != seq->last_frame_idx) {
            const AnimFileFrameHeader* f = &seq->frame_hdr;
            uint64_t next = static_cast<uint64_t>(seq->loaded_frame_offset) +
                            ANIM_FILE_FRAME_HEADER_SIZE + (f->mask_length + 7u) / 8u +
                            f->pixel_length;
            seq->frame_idx++;
            // Past the end of the file the read below fails: the frame error.
            seq->requested_frame_offset = next > UINT32_MAX ? UINT32_MAX : (uint32_t)next;
        } else if (anim->start.is_pending) {
            anim->start.is_pending = false;
            anim_file_seq_new_active(anim, &anim->start.pending);
        } else if (anim->start.active.flags & AnimFilePlayFlagLoop) {
            seq->frame_idx = anim->start.active.start;
            seq->requested_frame_offset = anim->start.active.start_offset;
            seq->external_flags |= AnimFileFrameFlagLooping;
        } else {
            info.flags = seq->external_flags | AnimFileFrameFlagFinished;
            seq->external_flags = 0;
            return info;
        }
    }

    uint32_t at = seq->requested_frame_offset;
    uint8_t raw[ANIM_FILE_FRAME_HEADER_SIZE];
    bool ok = read_at(anim->file, at, raw, sizeof(raw));
    AnimFileFrameHeader hdr = {raw[0], le16(raw + 1), le16(raw + 3)};
    const AnimFileHeader* h = &anim->meta.header;
    uint8_t mask_enc = hdr.joint_encoding >> 4;
    uint8_t pixel_enc = hdr.joint_encoding & 0x0F;
    ok = ok && mask_enc <= AnimFileMaskEncodingBitmap && pixel_enc <= AnimFilePixelEncodingQoiLike;
    if (mask_enc <= AnimFileMaskEncodingFullyWhite) {
        ok = ok && hdr.mask_length == 0;
    } else {
        ok = ok && hdr.mask_length <= h->max_mask_length;
    }
    if (pixel_enc != AnimFilePixelEncodingRaw) {
        ok = ok && hdr.pixel_length <= h->max_pixel_length;
    }
    ok = ok && hdr.pixel_length <= anim->img.buffer_a.max_bytes;
    size_t mask_bytes = (hdr.mask_length + 7u) / 8u;
    ok = ok && (mask_bytes == 0 || storage_file_read(anim->file, anim_file_mask_buffer(anim),
                                                     mask_bytes) == mask_bytes);
    ok = ok && storage_file_read(anim->file, anim->img.buffer_a.data, hdr.pixel_length) ==
                   hdr.pixel_length;
    if (ok) {
        anim->img.buffer_a.filled_bytes = hdr.pixel_length;
        anim->img.buffer_a.content = AnimFileBufferContentFromFile;
        seq->loaded_frame_offset = at;
        seq->frame_hdr = hdr;
        ok = anim_file_img_full_decode(anim);
    }
    if (!ok) {
        anim_file_log_error();
        info.flags = AnimFileFrameFlagError;
        return info;
    }
    if (seq->frame_idx == seq->last_frame_idx) {
        info.flags |= AnimFileFrameFlagLast;
    }
    info.flags |= seq->external_flags;
    seq->external_flags = 0;
    return info;
}

AnimFileFrameInfo anim_file_frame(AnimFile* anim) {
    quor_check(anim != nullptr);
    // The output buffer is set before the first step.
    quor_check(anim->img.buffer_cutout.data != nullptr);
    return anim_file_seq_draw_requested_and_go_to_next(anim);
}

}  // extern "C"
