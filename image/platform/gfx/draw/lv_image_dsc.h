// Image headers and descriptors, and draw buffers.
#pragma once

#include "platform/gfx/misc/lv_color.h"

#ifdef __cplusplus
extern "C" {
#endif

// Defines the plain data that describes an image: a compact header, a read-only descriptor for
// existing pixels, and a draw buffer whose pixels can be written. Both structs start with the same
// header, size and data order, and differ in whether data is const.
#define LV_IMAGE_HEADER_MAGIC 0x19
// Single bits, to be combined with OR: premultiplied and compressed together give 0x0009.
typedef enum {
    LV_IMAGE_FLAGS_PREMULTIPLIED = 0x0001,
    LV_IMAGE_FLAGS_COMPRESSED = 0x0008,
    LV_IMAGE_FLAGS_ALLOCATED = 0x0010,
    LV_IMAGE_FLAGS_MODIFIABLE = 0x0020,
    LV_IMAGE_FLAGS_CUSTOM_DRAW = 0x0040,
    LV_IMAGE_FLAGS_USER1 = 0x0100,
} lv_image_flags_t;
typedef enum {
    LV_IMAGE_COMPRESS_NONE = 0,
    LV_IMAGE_COMPRESS_RLE = 1,
    LV_IMAGE_COMPRESS_LZ4 = 2,
} lv_image_compress_t;
// The bit-fields add up to three 32-bit words. Sizes and stride stop at 65535, so at 4 bytes per
// pixel the stride limits the width to 16383.
typedef struct {
    uint32_t magic : 8;
    uint32_t cf : 8;
    uint32_t flags : 16;
    uint32_t w : 16;
    uint32_t h : 16;
    uint32_t stride : 16;
    uint32_t reserved_2 : 16;
} lv_image_header_t;
typedef struct {
    lv_image_header_t header;
    uint32_t data_size;
    const uint8_t* data;
    const void* reserved;
    const void* reserved_2;
} lv_image_dsc_t;
typedef struct {
    lv_image_header_t header;
    uint32_t data_size;
    uint8_t* data;
    void* unaligned_data;
} lv_draw_buf_t;
// Stride 0: the format's natural stride.
lv_draw_buf_t* lv_draw_buf_create(uint32_t w, uint32_t h, lv_color_format_t cf, uint32_t stride);
void lv_draw_buf_destroy(lv_draw_buf_t* buf);
lv_draw_buf_t* lv_draw_buf_reshape(lv_draw_buf_t* buf, lv_color_format_t cf, uint32_t w, uint32_t h,
                                   uint32_t stride);
uint32_t lv_draw_buf_width_to_stride(uint32_t w, lv_color_format_t cf);
// Premultiplies in place when the header asks for it; LV_RESULT_OK otherwise too.
lv_result_t lv_draw_buf_premultiply(lv_draw_buf_t* buf);

#ifdef __cplusplus
}
#endif
