// Labels.
#pragma once

#include "platform/gfx/core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    LV_LABEL_LONG_MODE_WRAP = 0,
    LV_LABEL_LONG_MODE_DOTS,
    LV_LABEL_LONG_MODE_SCROLL,
    LV_LABEL_LONG_MODE_SCROLL_CIRCULAR,
    LV_LABEL_LONG_MODE_CLIP,
    // The names before 9.4, kept as the library keeps them.
    LV_LABEL_LONG_WRAP = LV_LABEL_LONG_MODE_WRAP,
    LV_LABEL_LONG_DOT = LV_LABEL_LONG_MODE_DOTS,
    LV_LABEL_LONG_SCROLL = LV_LABEL_LONG_MODE_SCROLL,
    LV_LABEL_LONG_SCROLL_CIRCULAR = LV_LABEL_LONG_MODE_SCROLL_CIRCULAR,
    LV_LABEL_LONG_CLIP = LV_LABEL_LONG_MODE_CLIP,
} lv_label_long_mode_t;

extern const lv_obj_class_t lv_label_class;

typedef struct {
    lv_obj_t obj;
    char* text;
    bool static_txt;
    bool dot_valid;  // dot_text matches the current text, size and style
    lv_label_long_mode_t long_mode;
    int32_t offset;  // scroll offset of a scrolling label
    char* dot_text;  // the text as shortened in dots mode, null when it fits
} lv_label_t;
lv_obj_t* lv_label_create(lv_obj_t* parent);
void lv_label_set_text(lv_obj_t* obj, const char* text);
void lv_label_set_text_fmt(lv_obj_t* obj, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
// The text is not copied: it must outlive the label or the next set.
void lv_label_set_text_static(lv_obj_t* obj, const char* text);
// In dots mode: the text as shortened to fit, as the library answers it.
const char* lv_label_get_text(const lv_obj_t* obj);
void lv_label_set_long_mode(lv_obj_t* obj, lv_label_long_mode_t long_mode);
lv_label_long_mode_t lv_label_get_long_mode(const lv_obj_t* obj);

#ifdef __cplusplus
}
#endif
