// The ".anim" reader: opens and validates an animation file and decodes one
// delta frame at a time into a caller's 32-bit BGRA buffer. No thread of its
// own; the caller serialises every call (the player, on the GUI thread).
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "lib/storage/storage.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AnimFile AnimFile;

typedef enum {
    AnimFileOptionNone = 0,
    // Keeps the whole frame inside, so the output may be smaller than the
    // animation and placed at a fractional offset.
    AnimFileOptionIntermediateInternalBuffer = 1,
    AnimFileOptionMAX = 2,
} AnimFileOption;

typedef enum {
    AnimFileColorFormatBgr888 = 0,
    AnimFileColorFormatGray4 = 1,
    AnimFileColorFormatBgra8888 = 2,
} AnimFileColorFormat;

typedef enum {
    AnimFileMaskEncodingFullyBlack = 0,
    AnimFileMaskEncodingFullyWhite = 1,
    AnimFileMaskEncodingRleFirstBlack = 2,
    AnimFileMaskEncodingRleFirstWhite = 3,
    AnimFileMaskEncodingBitmap = 4,
} AnimFileMaskEncoding;

typedef enum {
    AnimFilePixelEncodingRaw = 0,
    AnimFilePixelEncodingRle = 1,
    AnimFilePixelEncodingQoiLike = 2,
} AnimFilePixelEncoding;

typedef enum {
    AnimFilePlayFlagNone = 0,
    AnimFilePlayFlagFinishCurrent = 1,  // switch only once the current section ends
    AnimFilePlayFlagLoop = 2,
} AnimFilePlayFlag;

typedef enum {
    AnimFileFrameFlagNone = 0,
    AnimFileFrameFlagError = 1,
    AnimFileFrameFlagLast = 2,      // the frame drawn is the active range's last
    AnimFileFrameFlagFinished = 4,  // the range ended without loop; nothing drawn
    AnimFileFrameFlagLooping = 8,
    AnimFileFrameFlagSwitchToRequested = 16,
    AnimFileFrameFlagNoChange = 32,  // reserved
} AnimFileFrameFlag;

typedef struct {
    size_t width;
    size_t height;
    size_t fps;
    size_t frames;
} AnimFileInfo;

typedef struct {
    uint32_t flags;  // AnimFileFrameFlag bits
    size_t index;    // the frame that was current before the step
} AnimFileFrameInfo;

// Null when the file is missing or not a valid animation (logged).
AnimFile* anim_file_alloc(Storage* storage, const char* path, AnimFileOption options);
void anim_file_free(AnimFile* anim);

AnimFileInfo anim_file_info(const AnimFile* anim);

// buffer: width * height * 4 bytes, BGRA, kept by the caller. Without the
// intermediate option the size must be the animation's.
void anim_file_set_out_buf(AnimFile* anim, size_t width, size_t height, void* buffer);

// Requests the last section of that name; false if there is none.
bool anim_file_set_section(AnimFile* anim, AnimFilePlayFlag flags, const char* name);

// Advances and draws one frame into the output buffer.
AnimFileFrameInfo anim_file_frame(AnimFile* anim);

#ifdef __cplusplus
}
#endif
