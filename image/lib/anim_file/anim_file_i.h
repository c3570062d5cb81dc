// The reader's records and its components (loader, start control, sequencer,
// image pipeline, mask), each a set of functions over the same AnimFile.
#pragma once

#include "lib/anim_file/anim_file.h"

#define ANIM_FILE_TAG "AnimFile"
#define ANIM_FILE_ERROR_TEXT "Error! Enable ANIM_FILE_DETAILED_ERRORS for detail"

// Size as stored in the file: 8 + 4 * 1 + 2 * 2 + 2 * 1 + 4 * 4 = 34. With 4-byte alignment
// AnimFileHeader takes 36, because two padding bytes come before sections_chunk_length, so this
// must not be replaced by sizeof.
#define ANIM_FILE_HEADER_SIZE 34u
// One byte of joint encoding and two 16-bit lengths; the aligned AnimFileFrameHeader takes 6.
#define ANIM_FILE_FRAME_HEADER_SIZE 5u
// Three 32-bit numbers and the closing 0 of an empty name: 3 * 4 + 1.
#define ANIM_FILE_SECTION_MIN_SIZE 13u
// The sections chunk is held in memory; no real table comes near this.
#define ANIM_FILE_SECTIONS_MAX_SIZE 65536u

typedef struct {
    uint8_t signature[8];
    uint8_t flags;
    uint8_t width;
    uint8_t height;
    uint8_t color_format;
    uint16_t max_mask_length;
    uint16_t max_pixel_length;
    uint8_t fps;
    uint8_t _unused;
    uint32_t sections_chunk_length;
    uint32_t frames_chunk_length;
    uint32_t section_count;
    uint32_t frame_count;
} AnimFileHeader;

typedef struct {
    AnimFileHeader header;
    AnimFileInfo info;
    uint8_t* sections;
    AnimFileColorFormat color_format;
} AnimFileMeta;

typedef enum {
    AnimFileBufferContentUninitialized = 0,
    AnimFileBufferContentFromFile = 1,
    AnimFileBufferContentDecoded = 2,
    AnimFileBufferContentFullColor = 3,
    AnimFileBufferContentDispersed = 4,
    AnimFileBufferContentCut = 5,
} AnimFileBufferContent;

typedef struct {
    uint8_t* data;
    size_t max_bytes;
    size_t filled_bytes;
    // Tells the pipeline's steps what state the bytes are in. A step that writes or reinterprets a
    // buffer has to update it, or a later step stops at its check.
    AnimFileBufferContent content;
} AnimFileBuffer;

typedef struct {
    AnimFileBuffer buffer_a;
    AnimFileBuffer buffer_b;
    // The whole current frame with a border of one pixel, allocated only with the intermediate
    // option. Delta frames are drawn over it, so its contents must survive from one frame to the
    // next.
    AnimFileBuffer buffer_persistent;
    // The caller's memory, borrowed: anim_file_img_deinit forgets it without freeing it.
    AnimFileBuffer buffer_cutout;
    size_t cutout_w;
    size_t cutout_h;
    int cutout_x;
    int cutout_y;
    float cutout_kernel[9];
} AnimFileImg;

typedef struct {
    // Mask encoding in the high four bits, pixel encoding in the low four: 0x21 is an RLE mask
    // that starts black with RLE pixels.
    uint8_t joint_encoding;
    // Counted in bits, while pixel_length counts bytes.
    uint16_t mask_length;
    uint16_t pixel_length;
} AnimFileFrameHeader;

typedef struct {
    uint32_t requested_frame_offset;
    uint32_t loaded_frame_offset;
    AnimFileFrameHeader frame_hdr;
    size_t frame_idx;
    size_t last_frame_idx;
    uint32_t external_flags;
} AnimFileSeq;

typedef struct {
    size_t start;
    size_t end;
    uint32_t start_offset;
    AnimFilePlayFlag flags;
} AnimFileRange;

typedef struct {
    AnimFileRange active;
    AnimFileRange pending;
    bool is_pending;
} AnimFileStart;

typedef struct {
    // Null when the header's max_mask_length is 0.
    uint8_t* mask_buffer;
} AnimFileMask;

struct AnimFile {
    File* file;
    AnimFileOption options;
    AnimFileMeta meta;
    AnimFileImg img;
    AnimFileSeq seq;
    AnimFileStart start;
    AnimFileMask mask;
};

typedef struct {
    uint32_t start;
    // Inclusive: start 2 and end 2 is a section of one frame.
    uint32_t end;
    uint32_t frame_offs;
    const char* name;
} AnimFileSection;

// A run within a single row; a run that crosses a row end arrives as several of these.
typedef struct {
    size_t y;
    size_t x_start;
    size_t x_end;  // exclusive
} AnimFileMaskPixelRange;

#ifdef __cplusplus
extern "C" {
#endif

void anim_file_log_error(void);

// Loader. Each returns false on a format or read error.
bool anim_file_load_header(AnimFile* anim);
bool anim_file_load_sections(AnimFile* anim);
// Calls cb for every record in chunk order until it returns false.
typedef bool (*AnimFileSectionCallback)(const AnimFileSection* section, void* context);
bool anim_file_load_iterate_sections(const AnimFile* anim, AnimFileSectionCallback cb,
                                     void* context);
bool anim_file_load_validate_section_0(const AnimFile* anim);

// Start control.
void anim_file_start_set_precomputed(AnimFile* anim, const AnimFileRange* range);
bool anim_file_start_last_frame(const AnimFile* anim);

// Sequencer.
void anim_file_seq_new_active(AnimFile* anim, const AnimFileRange* range);
size_t anim_file_seq_frame_idx(const AnimFile* anim);
AnimFileFrameInfo anim_file_seq_draw_requested_and_go_to_next(AnimFile* anim);

// Image pipeline.
void anim_file_img_init(AnimFile* anim, size_t width, size_t height, void* buffer);
void anim_file_img_deinit(AnimFile* anim);
void anim_file_img_set_cutout(AnimFile* anim, float x, float y);
AnimFileBuffer* anim_file_img_initial_buffer(AnimFile* anim);
bool anim_file_img_full_decode(AnimFile* anim);

// Mask.
void anim_file_mask_init(AnimFile* anim);
void anim_file_mask_deinit(AnimFile* anim);
uint8_t* anim_file_mask_buffer(AnimFile* anim);
typedef void (*AnimFileMaskCallback)(const AnimFileMaskPixelRange* range, void* context);
// False when the frame's mask encoding is not one of the five.
bool anim_file_mask_iterate(const AnimFile* anim, AnimFileMaskCallback cb, void* context);

#ifdef __cplusplus
}
#endif
