// Labels (wrap, clip, dots, scrolling), images, bars and canvases.
#include <stdio.h>
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

constexpr int32_t kScrollGapChars = 3;   // spaces between the ends of a circular scroll
constexpr int32_t kDefScrollSpeed = 25;  // px per second without an animation duration

lv_label_t* as_label(const lv_obj_t* obj) {
    return reinterpret_cast<lv_label_t*>(const_cast<lv_obj_t*>(obj));
}

void content_area(const lv_obj_t* obj, lv_area_t* a) {
    *a = obj->coords;
    a->x1 += lv_obj_get_style_pad_left(obj, LV_PART_MAIN);
    a->x2 -= lv_obj_get_style_pad_right(obj, LV_PART_MAIN);
    a->y1 += lv_obj_get_style_pad_top(obj, LV_PART_MAIN);
    a->y2 -= lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN);
}

int32_t space_w(const lv_font_t* font) {
    return lv_font_get_glyph_width(font, ' ', ' ');
}

void label_offset_cb(void* var, int32_t v) {
    auto* l = static_cast<lv_label_t*>(var);
    l->offset = v;
    lv_obj_invalidate(&l->obj);
}

void label_restart_anim(lv_obj_t* obj) {
    lv_label_t* l = as_label(obj);
    lv_anim_delete(obj, label_offset_cb);
    l->offset = 0;
    if (l->long_mode != LV_LABEL_LONG_SCROLL && l->long_mode != LV_LABEL_LONG_SCROLL_CIRCULAR) {
        return;
    }
    const lv_font_t* font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
    int32_t letter = lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN);
    lv_point_t sz;
    lv_text_get_size(&sz, l->text != nullptr ? l->text : "", font, letter, 0, LV_COORD_MAX);
    int32_t avail = lv_obj_get_content_width(obj);
    if (sz.x <= avail) {
        return;
    }
    lv_anim_t a;
    const lv_anim_t* tmpl = lv_obj_get_style_anim(obj, LV_PART_MAIN);
    if (tmpl != nullptr) {
        a = *tmpl;
    } else {
        lv_anim_init(&a);
        lv_anim_set_repeat_count(&a, LV_ANIM_REPEAT_INFINITE);
    }
    int32_t dist = l->long_mode == LV_LABEL_LONG_SCROLL_CIRCULAR
                       ? sz.x + kScrollGapChars * space_w(font)
                       : sz.x - avail;
    uint32_t dur = lv_obj_get_style_anim_duration(obj, LV_PART_MAIN);
    if (dur == 0) {
        dur = static_cast<uint32_t>(dist) * 1000u / kDefScrollSpeed;
    }
    lv_anim_set_var(&a, obj);
    lv_anim_set_exec_cb(&a, label_offset_cb);
    lv_anim_set_values(&a, 0, -dist);
    lv_anim_set_duration(&a, dur);
    lv_anim_set_path_cb(&a, lv_anim_path_linear);
    if (l->long_mode == LV_LABEL_LONG_SCROLL) {
        lv_anim_set_playback_duration(&a, dur);
    }
    lv_anim_start(&a);
}

// The text as dots mode shows it: when the wrapped text is taller than the
// box, the longest start of it that fits with three full stops after it.
void label_update_dots(lv_obj_t* obj) {
    lv_label_t* l = as_label(obj);
    if (l->dot_valid) {
        return;
    }
    lv_free(l->dot_text);
    l->dot_text = nullptr;
    l->dot_valid = true;
    if (l->long_mode != LV_LABEL_LONG_MODE_DOTS || l->text == nullptr) {
        return;
    }
    const lv_font_t* font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
    int32_t letter = lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN);
    int32_t line_space = lv_obj_get_style_text_line_space(obj, LV_PART_MAIN);
    int32_t w = lv_obj_get_content_width(obj);
    int32_t h = lv_obj_get_content_height(obj);
    lv_point_t sz;
    lv_text_get_size(&sz, l->text, font, letter, line_space, w);
    if (sz.x <= w && sz.y <= h) {
        return;
    }
    size_t len = strlen(l->text);
    char* buf = static_cast<char*>(lv_malloc(len + 4));
    LV_ASSERT_MALLOC(buf);
    // Shorten by whole characters until the text and the dots fit.
    size_t cut = len;
    while (cut > 0) {
        do {
            cut--;
        } while (cut > 0 && (static_cast<uint8_t>(l->text[cut]) & 0xC0) == 0x80);
        memcpy(buf, l->text, cut);
        memcpy(buf + cut, "...", 4);
        lv_text_get_size(&sz, buf, font, letter, line_space, w);
        if (sz.x <= w && sz.y <= h) {
            break;
        }
    }
    if (cut == 0) {
        memcpy(buf, "...", 4);
    }
    l->dot_text = buf;
}

void label_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    lv_label_t* l = as_label(obj);
    l->text = lv_strdup("Text");
    l->long_mode = LV_LABEL_LONG_WRAP;
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
}

void label_destructor(const lv_obj_class_t*, lv_obj_t* obj) {
    lv_label_t* l = as_label(obj);
    lv_anim_delete(obj, label_offset_cb);
    lv_free(l->dot_text);
    l->dot_text = nullptr;
    if (!l->static_txt) {
        lv_free(l->text);
    }
    l->text = nullptr;
}

void label_event(const lv_obj_class_t* c, lv_event_t* e) {
    lv_obj_event_base(c, e);
    lv_obj_t* obj = lv_event_get_current_target_obj(e);
    lv_label_t* l = as_label(obj);
    lv_event_code_t code = lv_event_get_code(e);
    if (code == LV_EVENT_GET_SELF_SIZE) {
        auto* p = static_cast<lv_point_t*>(lv_event_get_param(e));
        const lv_font_t* font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
        int32_t letter = lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN);
        int32_t line_space = lv_obj_get_style_text_line_space(obj, LV_PART_MAIN);
        int32_t wrap_w = LV_COORD_MAX;
        bool content_w = lv::obj_style_width(obj) == LV_SIZE_CONTENT;
        if (l->long_mode == LV_LABEL_LONG_WRAP || l->long_mode == LV_LABEL_LONG_DOT) {
            int32_t mw = lv_obj_get_style_max_width(obj, 0);
            if (!content_w) {
                wrap_w = lv_obj_get_content_width(obj);
            } else if (!LV_COORD_IS_PCT(mw) && mw < LV_COORD_MAX) {
                wrap_w = mw;
            }
        }
        lv_point_t sz;
        lv_text_get_size(&sz, l->text != nullptr ? l->text : "", font, letter, line_space, wrap_w);
        p->x = sz.x > p->x ? sz.x : p->x;
        p->y = sz.y > p->y ? sz.y : p->y;
    } else if (code == LV_EVENT_SIZE_CHANGED || code == LV_EVENT_STYLE_CHANGED) {
        l->dot_valid = false;
        label_restart_anim(obj);
    } else if (code == LV_EVENT_DRAW_MAIN) {
        lv_layer_t* layer = lv_event_get_layer(e);
        lv_draw_label_dsc_t d;
        lv_obj_init_draw_label_dsc(obj, LV_PART_MAIN, &d);
        lv_area_t area;
        content_area(obj, &area);
        lv_area_t clip;
        if (!lv_area_intersect(&clip, &layer->_clip_area, &obj->coords)) {
            return;
        }
        lv_area_t save = layer->_clip_area;
        layer->_clip_area = clip;
        d.text = l->text;
        d.wrap = l->long_mode == LV_LABEL_LONG_WRAP || l->long_mode == LV_LABEL_LONG_DOT;
        if (l->long_mode == LV_LABEL_LONG_DOT) {
            label_update_dots(obj);
            if (l->dot_text != nullptr) {
                d.text = l->dot_text;
            }
        }
        bool scrolling =
            l->long_mode == LV_LABEL_LONG_SCROLL || l->long_mode == LV_LABEL_LONG_SCROLL_CIRCULAR;
        if (scrolling && l->offset != 0) {
            d.align = LV_TEXT_ALIGN_LEFT;
        }
        d.ofs_x = l->offset;
        lv_draw_label(layer, &d, &area);
        if (l->long_mode == LV_LABEL_LONG_SCROLL_CIRCULAR && l->offset != 0) {
            lv_point_t sz;
            lv_text_get_size(&sz, l->text, d.font, d.letter_space, 0, LV_COORD_MAX);
            d.ofs_x = l->offset + sz.x + kScrollGapChars * space_w(d.font);
            lv_draw_label(layer, &d, &area);
        }
        layer->_clip_area = save;
    }
}

void label_text_changed(lv_obj_t* obj) {
    as_label(obj)->dot_valid = false;
    lv_obj_invalidate(obj);
    lv_obj_mark_layout_as_dirty(obj);
    label_restart_anim(obj);
}

// ---- Image ----------------------------------------------------------------------------------

lv_image_t* as_image(const lv_obj_t* obj) {
    return reinterpret_cast<lv_image_t*>(const_cast<lv_obj_t*>(obj));
}

void image_free_src(lv_image_t* img) {
    if (img->src_type == LV_IMAGE_SRC_FILE || img->src_type == LV_IMAGE_SRC_SYMBOL) {
        lv_free(const_cast<void*>(img->src));
    }
    img->src = nullptr;
    img->src_type = LV_IMAGE_SRC_UNKNOWN;
    memset(&img->header, 0, sizeof(img->header));
}

void image_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    as_image(obj)->src_type = LV_IMAGE_SRC_UNKNOWN;
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
}
void image_destructor(const lv_obj_class_t*, lv_obj_t* obj) {
    image_free_src(as_image(obj));
}

void image_event(const lv_obj_class_t* c, lv_event_t* e) {
    lv_obj_event_base(c, e);
    lv_obj_t* obj = lv_event_get_current_target_obj(e);
    lv_image_t* img = as_image(obj);
    lv_event_code_t code = lv_event_get_code(e);
    if (code == LV_EVENT_GET_SELF_SIZE) {
        auto* p = static_cast<lv_point_t*>(lv_event_get_param(e));
        p->x = img->header.w > static_cast<uint32_t>(p->x) ? img->header.w : p->x;
        p->y = img->header.h > static_cast<uint32_t>(p->y) ? img->header.h : p->y;
    } else if (code == LV_EVENT_DRAW_MAIN && img->src != nullptr) {
        lv_layer_t* layer = lv_event_get_layer(e);
        lv_draw_image_dsc_t d;
        lv_obj_init_draw_image_dsc(obj, LV_PART_MAIN, &d);
        d.src = img->src;
        lv_area_t area;
        content_area(obj, &area);
        // Centred in the content box.
        int32_t x = area.x1 + (lv_area_get_width(&area) - static_cast<int32_t>(img->header.w)) / 2;
        int32_t y = area.y1 + (lv_area_get_height(&area) - static_cast<int32_t>(img->header.h)) / 2;
        lv_area_t at = {x, y, x + static_cast<int32_t>(img->header.w) - 1,
                        y + static_cast<int32_t>(img->header.h) - 1};
        lv_area_t clip;
        if (lv_area_intersect(&clip, &layer->_clip_area, &obj->coords)) {
            lv_area_t save = layer->_clip_area;
            layer->_clip_area = clip;
            lv_draw_image(layer, &d, &at);
            layer->_clip_area = save;
        }
    }
}

// ---- Bar ------------------------------------------------------------------------------------

void bar_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* b = reinterpret_cast<lv_bar_t*>(obj);
    b->min_value = 0;
    b->max_value = 100;
    b->cur_value = 0;
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
}

void bar_event(const lv_obj_class_t* c, lv_event_t* e) {
    lv_obj_event_base(c, e);
    lv_obj_t* obj = lv_event_get_current_target_obj(e);
    if (lv_event_get_code(e) != LV_EVENT_DRAW_MAIN) {
        return;
    }
    auto* b = reinterpret_cast<lv_bar_t*>(obj);
    lv_area_t area;
    content_area(obj, &area);
    int32_t range = b->max_value - b->min_value;
    int32_t w = lv_area_get_width(&area);
    int32_t fill =
        range > 0
            ? static_cast<int32_t>((static_cast<int64_t>(b->cur_value - b->min_value) * w) / range)
            : 0;
    if (fill <= 0) {
        return;
    }
    area.x2 = area.x1 + fill - 1;
    lv_draw_rect_dsc_t d;
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &d);
    lv_draw_rect(lv_event_get_layer(e), &d, &area);
}

void canvas_constructor(const lv_obj_class_t*, lv_obj_t*) {}

}  // namespace

extern "C" {

const lv_obj_class_t lv_label_class = {&lv_obj_class,
                                       label_constructor,
                                       label_destructor,
                                       label_event,
                                       nullptr,
                                       "label",
                                       LV_SIZE_CONTENT,
                                       LV_SIZE_CONTENT,
                                       LV_OBJ_CLASS_EDITABLE_FALSE,
                                       LV_OBJ_CLASS_GROUP_DEF_FALSE,
                                       sizeof(lv_label_t),
                                       0};
const lv_obj_class_t lv_image_class = {&lv_obj_class,
                                       image_constructor,
                                       image_destructor,
                                       image_event,
                                       nullptr,
                                       "image",
                                       LV_SIZE_CONTENT,
                                       LV_SIZE_CONTENT,
                                       LV_OBJ_CLASS_EDITABLE_FALSE,
                                       LV_OBJ_CLASS_GROUP_DEF_FALSE,
                                       sizeof(lv_image_t),
                                       0};
const lv_obj_class_t lv_bar_class = {&lv_obj_class,
                                     bar_constructor,
                                     nullptr,
                                     bar_event,
                                     nullptr,
                                     "bar",
                                     100,
                                     10,
                                     LV_OBJ_CLASS_EDITABLE_FALSE,
                                     LV_OBJ_CLASS_GROUP_DEF_FALSE,
                                     sizeof(lv_bar_t),
                                     0};
const lv_obj_class_t lv_canvas_class = {&lv_image_class,
                                        canvas_constructor,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        "canvas",
                                        LV_SIZE_CONTENT,
                                        LV_SIZE_CONTENT,
                                        LV_OBJ_CLASS_EDITABLE_FALSE,
                                        LV_OBJ_CLASS_GROUP_DEF_FALSE,
                                        sizeof(lv_canvas_t),
                                        0};

lv_obj_t* lv_label_create(lv_obj_t* parent) {
    lv_obj_t* o = lv_obj_class_create_obj(&lv_label_class, parent);
    lv_obj_class_init_obj(o);
    return o;
}

void lv_label_set_text(lv_obj_t* obj, const char* text) {
    LV_ASSERT_NULL(obj);
    lv_label_t* l = as_label(obj);
    if (text == nullptr) {
        text = l->text != nullptr ? l->text : "";
    }
    if (!l->static_txt && text == l->text) {
        label_text_changed(obj);
        return;
    }
    char* copy = lv_strdup(text);
    if (!l->static_txt) {
        lv_free(l->text);
    }
    l->text = copy;
    l->static_txt = false;
    label_text_changed(obj);
}

void lv_label_set_text_fmt(lv_obj_t* obj, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    char* buf = static_cast<char*>(lv_malloc(n > 0 ? n + 1 : 1));
    LV_ASSERT_MALLOC(buf);
    vsnprintf(buf, n > 0 ? n + 1 : 1, fmt, args);
    va_end(args);
    lv_label_t* l = as_label(obj);
    if (!l->static_txt) {
        lv_free(l->text);
    }
    l->text = buf;
    l->static_txt = false;
    label_text_changed(obj);
}

void lv_label_set_text_static(lv_obj_t* obj, const char* text) {
    LV_ASSERT_NULL(obj);
    lv_label_t* l = as_label(obj);
    if (!l->static_txt) {
        lv_free(l->text);
    }
    l->static_txt = true;
    l->text = const_cast<char*>(text != nullptr ? text : "");
    label_text_changed(obj);
}

const char* lv_label_get_text(const lv_obj_t* obj) {
    lv_label_t* l = as_label(obj);
    if (l->long_mode == LV_LABEL_LONG_MODE_DOTS) {
        // Shortened for the box it is laid out in.
        lv_obj_update_layout(obj);
        label_update_dots(const_cast<lv_obj_t*>(obj));
        if (l->dot_text != nullptr) {
            return l->dot_text;
        }
    }
    return l->text;
}
void lv_label_set_long_mode(lv_obj_t* obj, lv_label_long_mode_t long_mode) {
    as_label(obj)->long_mode = long_mode;
    label_text_changed(obj);
}
lv_label_long_mode_t lv_label_get_long_mode(const lv_obj_t* obj) {
    return as_label(obj)->long_mode;
}

lv_obj_t* lv_image_create(lv_obj_t* parent) {
    lv_obj_t* o = lv_obj_class_create_obj(&lv_image_class, parent);
    lv_obj_class_init_obj(o);
    return o;
}

void lv_image_set_src(lv_obj_t* obj, const void* src) {
    LV_ASSERT_NULL(obj);
    lv_image_t* img = as_image(obj);
    lv_obj_invalidate(obj);
    if (src == nullptr) {
        image_free_src(img);
        lv_obj_mark_layout_as_dirty(obj);
        return;
    }
    lv_image_header_t header;
    if (lv_image_decoder_get_info(src, &header) != LV_RESULT_OK) {
        LV_LOG_WARN("failed to get image info");
        image_free_src(img);
        lv_obj_mark_layout_as_dirty(obj);
        return;
    }
    lv_image_src_t type = lv_image_src_get_type(src);
    const void* keep = src;
    if (type == LV_IMAGE_SRC_FILE || type == LV_IMAGE_SRC_SYMBOL) {
        keep = lv_strdup(static_cast<const char*>(src));
    }
    image_free_src(img);
    img->src = keep;
    img->src_type = type;
    img->header = header;
    lv_obj_mark_layout_as_dirty(obj);
    lv_obj_invalidate(obj);
}

const void* lv_image_get_src(lv_obj_t* obj) {
    return as_image(obj)->src;
}

lv_obj_t* lv_bar_create(lv_obj_t* parent) {
    lv_obj_t* o = lv_obj_class_create_obj(&lv_bar_class, parent);
    lv_obj_class_init_obj(o);
    return o;
}
void lv_bar_set_value(lv_obj_t* obj, int32_t value, lv_anim_enable_t anim) {
    auto* b = reinterpret_cast<lv_bar_t*>(obj);
    b->cur_value = lv::clampi(value, b->min_value, b->max_value);
    lv_obj_invalidate(obj);
}
void lv_bar_set_range(lv_obj_t* obj, int32_t min, int32_t max) {
    auto* b = reinterpret_cast<lv_bar_t*>(obj);
    b->min_value = min;
    b->max_value = max > min ? max : min;
    b->cur_value = lv::clampi(b->cur_value, b->min_value, b->max_value);
    lv_obj_invalidate(obj);
}
int32_t lv_bar_get_value(const lv_obj_t* obj) {
    return reinterpret_cast<const lv_bar_t*>(obj)->cur_value;
}

lv_obj_t* lv_canvas_create(lv_obj_t* parent) {
    lv_obj_t* o = lv_obj_class_create_obj(&lv_canvas_class, parent);
    lv_obj_class_init_obj(o);
    return o;
}
void lv_canvas_set_draw_buf(lv_obj_t* obj, lv_draw_buf_t* draw_buf) {
    auto* c = reinterpret_cast<lv_canvas_t*>(obj);
    c->draw_buf = draw_buf;
    memset(&c->dsc, 0, sizeof(c->dsc));
    c->dsc.header = draw_buf->header;
    c->dsc.header.magic = LV_IMAGE_HEADER_MAGIC;
    c->dsc.data = draw_buf->data;
    c->dsc.data_size = draw_buf->data_size;
    lv_image_cache_drop(&c->dsc);
    lv_image_set_src(obj, &c->dsc);
}
lv_draw_buf_t* lv_canvas_get_draw_buf(lv_obj_t* obj) {
    return reinterpret_cast<lv_canvas_t*>(obj)->draw_buf;
}
void lv_canvas_fill_bg(lv_obj_t* obj, lv_color_t color, lv_opa_t opa) {
    lv_draw_buf_t* b = lv_canvas_get_draw_buf(obj);
    if (b == nullptr) {
        return;
    }
    for (uint32_t y = 0; y < b->header.h; y++) {
        uint8_t* row = b->data + y * b->header.stride;
        for (uint32_t x = 0; x < b->header.w; x++) {
            if (b->header.cf == LV_COLOR_FORMAT_ARGB8888) {
                uint8_t* p = row + x * 4;
                p[0] = color.blue, p[1] = color.green, p[2] = color.red, p[3] = opa;
            } else if (b->header.cf == LV_COLOR_FORMAT_RGB888) {
                uint8_t* p = row + x * 3;
                p[0] = color.blue, p[1] = color.green, p[2] = color.red;
            } else if (b->header.cf == LV_COLOR_FORMAT_L8) {
                row[x] = lv_color_luminance(color);
            }
        }
    }
    lv_obj_invalidate(obj);
}

}  // extern "C"
