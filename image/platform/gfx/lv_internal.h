// What the library's modules share among themselves; not for users.
#pragma once

#include "platform/gfx/lvgl.h"

namespace lv {

// Refreshes the layouts and renders one display (lock held).
void display_refresh(lv_display_t* disp);
// Draws an object tree into a layer (render thread or caller).
void draw_obj_tree(lv_layer_t* layer, lv_obj_t* obj);
// Background and outline of an object's main part.
void draw_obj_background(lv_obj_t* obj, lv_layer_t* layer);
// Size of the label's text as laid out for its current width.
void label_refresh_text(lv_obj_t* obj);
// The width a style or the class gives (LV_SIZE_CONTENT when none does).
int32_t obj_style_width(const lv_obj_t* obj);
// The layout pass over a tree.
void layout_update(lv_obj_t* obj);
// Calls a class's constructors (base first) and destructors (derived first).
void obj_destruct(lv_obj_t* obj);
// Image decoding entry points for the renderer.
void image_decoder_init();
void image_decoder_deinit();
void fs_deinit();
void timers_deinit();
void anim_init();
lv_result_t event_list_dispatch(lv_event_list_t* list, lv_event_t* e);
void event_list_add(lv_event_list_t* list, lv_event_cb_t cb, lv_event_code_t filter, void* ud);
bool event_list_remove(lv_event_list_t* list, lv_event_cb_t cb, void* ud, bool match_ud);
void event_list_free(lv_event_list_t* list);
// One line of text from `start`: returns its end (exclusive) and its width;
// `next` is where the following line starts.
uint32_t text_line(const char* txt, uint32_t start, const lv_font_t* font, int32_t letter_space,
                   int32_t max_w, int32_t* width, uint32_t* next);
// Forgets the decoded glyphs of a font (all fonts: null) before it goes.
void glyph_cache_drop(const lv_font_t* font);
// Frees the renderer's caches and scratch rows.
void draw_release();
// A glyph's coverage bytes from the compiled format, the bitmap bounded by
// `avail` bytes (compressed bitmaps stop there instead of reading on).
bool font_fmt_txt_bitmap(const lv_font_glyph_dsc_t* dsc, uint8_t* a8_out, uint32_t avail);
int32_t clampi(int32_t v, int32_t lo, int32_t hi);
// Reads one pixel of a decoded image as colour and alpha.
void image_get_px(const lv_draw_buf_t* buf, const uint32_t* palette, int32_t x, int32_t y,
                  lv_color_t* c, lv_opa_t* a);

}  // namespace lv
