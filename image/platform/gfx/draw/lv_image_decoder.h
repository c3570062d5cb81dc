// Image sources, decoders, the image cache and the binary decoder.
#pragma once

#include "platform/gfx/draw/lv_image_dsc.h"
#include "platform/gfx/misc/lv_area.h"
#include "platform/gfx/misc/lv_fs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declares how an image source becomes pixels. A decoder is a linked record of callbacks, and a
// descriptor carries one image from open, through reads by area, to close, so the same descriptor
// has to be passed to each step. Decoded buffers can also sit in a cache keyed by source, and the
// descriptor's flag for this tells who owns the pixels. The binary decoder at the end has
// functions with the same signatures as the callback types, so it plugs into the same record.
typedef enum {
    LV_IMAGE_SRC_VARIABLE = 0,
    LV_IMAGE_SRC_FILE = 1,
    LV_IMAGE_SRC_SYMBOL = 2,
    LV_IMAGE_SRC_UNKNOWN = 3,
} lv_image_src_t;
lv_image_src_t lv_image_src_get_type(const void* src);

typedef struct lv_image_decoder_t lv_image_decoder_t;
// Options for one open call; the descriptor has its own member of this type, so callbacks can read
// them through the descriptor they receive.
typedef struct {
    bool stride_auto;
    bool premultiply;
    bool no_cache;
    bool use_indexed;
    bool flush_cache;
} lv_image_decoder_args_t;
// State of one opened image, shared by the open, area and close callbacks. Keep it alive and at
// hand until close, since the file handle and the pixel pointers live here.
typedef struct {
    lv_image_decoder_t* decoder;
    lv_image_decoder_args_t args;
    const void* src;
    lv_image_src_t src_type;
    lv_fs_file_t file;
    lv_image_header_t header;
    const lv_draw_buf_t* decoded;  // whole image, or null when read line by line
    const uint32_t* palette;       // BGRA entries of an indexed image kept indexed
    uint32_t palette_size;
    uint32_t time_to_open;
    const char* error_msg;
    bool cached;  // the cache owns `decoded`
    void* user_data;
} lv_image_decoder_dsc_t;
typedef lv_result_t (*lv_image_decoder_info_f_t)(lv_image_decoder_t* decoder,
                                                 lv_image_decoder_dsc_t* dsc,
                                                 lv_image_header_t* header);
typedef lv_result_t (*lv_image_decoder_open_f_t)(lv_image_decoder_t* decoder,
                                                 lv_image_decoder_dsc_t* dsc);
// The requested area is const while decoded_area is writable: the decoder reports there which part
// it has produced, so a caller can step through an image that has no whole decoded buffer.
typedef lv_result_t (*lv_image_decoder_get_area_cb_t)(lv_image_decoder_t* decoder,
                                                      lv_image_decoder_dsc_t* dsc,
                                                      const lv_area_t* full_area,
                                                      lv_area_t* decoded_area);
typedef void (*lv_image_decoder_close_f_t)(lv_image_decoder_t* decoder,
                                           lv_image_decoder_dsc_t* dsc);
// Each callback receives the decoder itself as its first argument, so per-decoder state can be
// reached through user_data without globals.
struct lv_image_decoder_t {
    lv_image_decoder_info_f_t info_cb;
    lv_image_decoder_open_f_t open_cb;
    lv_image_decoder_get_area_cb_t get_area_cb;
    lv_image_decoder_close_f_t close_cb;
    const char* name;
    void* user_data;
    // Singly linked: a decoder has one successor, so it can be in one list at a time.
    lv_image_decoder_t* next;
};
lv_image_decoder_t* lv_image_decoder_create(void);
void lv_image_decoder_delete(lv_image_decoder_t* decoder);
void lv_image_decoder_set_info_cb(lv_image_decoder_t* d, lv_image_decoder_info_f_t cb);
void lv_image_decoder_set_open_cb(lv_image_decoder_t* d, lv_image_decoder_open_f_t cb);
void lv_image_decoder_set_get_area_cb(lv_image_decoder_t* d, lv_image_decoder_get_area_cb_t cb);
void lv_image_decoder_set_close_cb(lv_image_decoder_t* d, lv_image_decoder_close_f_t cb);
lv_image_decoder_t* lv_image_decoder_get_next(lv_image_decoder_t* decoder);
// Header cache first, then every decoder in registration order.
lv_result_t lv_image_decoder_get_info(const void* src, lv_image_header_t* header);
lv_result_t lv_image_decoder_open(lv_image_decoder_dsc_t* dsc, const void* src,
                                  const lv_image_decoder_args_t* args);
// Valid between open and close, on the descriptor that open was given.
lv_result_t lv_image_decoder_get_area(lv_image_decoder_dsc_t* dsc, const lv_area_t* full_area,
                                      lv_area_t* decoded_area);
void lv_image_decoder_close(lv_image_decoder_dsc_t* dsc);
// Stride alignment and premultiplication of a decoded image; may return a new buffer.
lv_draw_buf_t* lv_image_decoder_post_process(lv_image_decoder_dsc_t* dsc, lv_draw_buf_t* decoded);

// Image cache of decoded images (bytes) and headers (entries).
bool lv_image_cache_is_enabled(void);
void lv_image_cache_set_max_size(uint32_t bytes);
// Takes ownership of `decoded` on success.
bool lv_image_cache_add(const lv_image_decoder_dsc_t* dsc, const lv_draw_buf_t* decoded);
// The result is const because the pixels stay shared with the cache; a caller must not modify or
// destroy them.
const lv_draw_buf_t* lv_image_cache_get(const void* src, lv_image_src_t src_type);
void lv_image_cache_drop(const void* src);
uint32_t lv_image_cache_get_size(void);

// The binary image decoder "BIN" (".image" files and compiled descriptors).
void lv_bin_decoder_init(void);
lv_result_t lv_bin_decoder_info(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc,
                                lv_image_header_t* header);
lv_result_t lv_bin_decoder_open(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc);
lv_result_t lv_bin_decoder_get_area(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc,
                                    const lv_area_t* full_area, lv_area_t* decoded_area);
void lv_bin_decoder_close(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc);

#ifdef __cplusplus
}
#endif
