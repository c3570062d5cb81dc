// The software renderer: blending, rectangles (radius, gradient, outline),
// text, images; objects are drawn through their classes' draw events.
#include <math.h>
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Opacity of the object being drawn, times its ancestors'.
lv_opa_t g_obj_opa = LV_OPA_COVER;

uint8_t mul(uint32_t a, uint32_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// Coverage (0..255) of pixel (x, y) by a rounded rectangle.
uint8_t rect_cov(int32_t x, int32_t y, const lv_area_t& a, int32_t r) {
    if (x < a.x1 || x > a.x2 || y < a.y1 || y > a.y2) {
        return 0;
    }
    if (r <= 0) {
        return 255;
    }
    float cx;
    float cy;
    float rf = static_cast<float>(r);
    if (x < a.x1 + r) {
        cx = a.x1 + rf;
    } else if (x > a.x2 - r) {
        cx = a.x2 + 1 - rf;
    } else {
        return 255;
    }
    if (y < a.y1 + r) {
        cy = a.y1 + rf;
    } else if (y > a.y2 - r) {
        cy = a.y2 + 1 - rf;
    } else {
        return 255;
    }
    float dx = x + 0.5f - cx;
    float dy = y + 0.5f - cy;
    float d = sqrtf(dx * dx + dy * dy);
    float c = rf - d + 0.5f;
    if (c <= 0.0f) {
        return 0;
    }
    if (c >= 1.0f) {
        return 255;
    }
    return static_cast<uint8_t>(c * 255.0f);
}

int32_t clamp_radius(int32_t r, const lv_area_t& a) {
    int32_t m = (lv_area_get_width(&a) < lv_area_get_height(&a) ? lv_area_get_width(&a)
                                                                : lv_area_get_height(&a)) /
                2;
    return r > m ? m : (r < 0 ? 0 : r);
}

void grad_color(const lv_grad_dsc_t& g, int32_t pos, int32_t len, lv_color_t* c, lv_opa_t* o) {
    int32_t f = len > 1 ? (pos * 255) / (len - 1) : 0;
    const lv_gradient_stop_t& s0 = g.stops[0];
    const lv_gradient_stop_t& s1 = g.stops[g.stops_count > 1 ? 1 : 0];
    if (f <= s0.frac || g.stops_count < 2) {
        *c = s0.color, *o = s0.opa;
        return;
    }
    if (f >= s1.frac) {
        *c = s1.color, *o = s1.opa;
        return;
    }
    int32_t mix = ((f - s0.frac) * 255) / (s1.frac - s0.frac);
    *c = lv_color_mix(s1.color, s0.color, static_cast<uint8_t>(mix));
    *o = static_cast<lv_opa_t>(s0.opa + ((s1.opa - s0.opa) * mix) / 255);
}

void draw_glyph(lv_layer_t* layer, const lv_font_glyph_dsc_t& g, int32_t x, int32_t y,
                lv_color_t color, lv_opa_t opa, lv_blend_mode_t mode) {
    uint32_t n = static_cast<uint32_t>(g.box_w) * g.box_h;
    if (n == 0) {
        return;
    }
    uint8_t small[256];
    uint8_t* a8 = n <= sizeof(small) ? small : static_cast<uint8_t*>(lv_malloc(n));
    LV_ASSERT_MALLOC(a8);
    if (g.resolved_font->get_glyph_bitmap(&g, a8)) {
        for (int32_t by = 0; by < g.box_h; by++) {
            for (int32_t bx = 0; bx < g.box_w; bx++) {
                uint8_t cov = a8[by * g.box_w + bx];
                if (cov != 0) {
                    lv::blend_px(layer, x + bx, y + by, color, mul(cov, opa), mode);
                }
            }
        }
    }
    if (a8 != small) {
        lv_free(a8);
    }
}

}  // namespace

namespace lv {

void blend_px(lv_layer_t* layer, int32_t x, int32_t y, lv_color_t c, lv_opa_t opa,
              lv_blend_mode_t mode) {
    const lv_area_t& clip = layer->_clip_area;
    if (opa < LV_OPA_MIN || x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) {
        return;
    }
    lv_draw_buf_t* b = layer->draw_buf;
    uint8_t* row = b->data + (y - layer->buf_area.y1) * b->header.stride;
    int32_t px = x - layer->buf_area.x1;
    auto mix = [opa, mode](uint8_t dst, uint8_t src) -> uint8_t {
        if (mode == LV_BLEND_MODE_ADDITIVE) {
            uint32_t v = dst + mul(src, opa);
            return static_cast<uint8_t>(v > 255 ? 255 : v);
        }
        if (mode == LV_BLEND_MODE_SUBTRACTIVE) {
            int32_t v = dst - mul(src, opa);
            return static_cast<uint8_t>(v < 0 ? 0 : v);
        }
        if (mode == LV_BLEND_MODE_MULTIPLY) {
            src = mul(src, dst);
        }
        return static_cast<uint8_t>((src * opa + dst * (255 - opa) + 127) / 255);
    };
    if (layer->color_format == LV_COLOR_FORMAT_L8) {
        row[px] = mix(row[px], lv_color_luminance(c));
        return;
    }
    uint8_t* p = row + px * 3;
    p[0] = mix(p[0], c.blue);
    p[1] = mix(p[1], c.green);
    p[2] = mix(p[2], c.red);
}

void image_get_px(const lv_draw_buf_t* buf, const uint32_t* palette, int32_t x, int32_t y,
                  lv_color_t* c, lv_opa_t* a) {
    const lv_image_header_t& h = buf->header;
    auto cf = static_cast<lv_color_format_t>(h.cf);
    // Indexed buffers carry their palette before the rows.
    uint32_t pal_bytes = lv_color_format_palette_size(cf) * 4;
    const uint8_t* row = buf->data + pal_bytes + static_cast<uint32_t>(y) * h.stride;
    *a = 255;
    switch (cf) {
        case LV_COLOR_FORMAT_ARGB8888:
        case LV_COLOR_FORMAT_XRGB8888: {
            const uint8_t* p = row + x * 4;
            *c = lv_color_make(p[2], p[1], p[0]);
            *a = cf == LV_COLOR_FORMAT_ARGB8888 ? p[3] : 255;
            return;
        }
        case LV_COLOR_FORMAT_RGB888: {
            const uint8_t* p = row + x * 3;
            *c = lv_color_make(p[2], p[1], p[0]);
            return;
        }
        case LV_COLOR_FORMAT_RGB565:
        case LV_COLOR_FORMAT_ARGB8565:
        case LV_COLOR_FORMAT_RGB565A8: {
            int32_t sz = cf == LV_COLOR_FORMAT_ARGB8565 ? 3 : 2;
            const uint8_t* p = row + x * sz;
            uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
            uint8_t r = static_cast<uint8_t>((v >> 11) & 0x1F);
            uint8_t g = static_cast<uint8_t>((v >> 5) & 0x3F);
            uint8_t bl = static_cast<uint8_t>(v & 0x1F);
            *c = lv_color_make(static_cast<uint8_t>((r << 3) | (r >> 2)),
                               static_cast<uint8_t>((g << 2) | (g >> 4)),
                               static_cast<uint8_t>((bl << 3) | (bl >> 2)));
            if (cf == LV_COLOR_FORMAT_ARGB8565) {
                *a = p[2];
            } else if (cf == LV_COLOR_FORMAT_RGB565A8) {
                // The alpha plane follows the colour plane, one byte per pixel.
                uint32_t astride = h.stride / 2;
                *a = buf->data[h.stride * h.h + static_cast<uint32_t>(y) * astride + x];
            }
            return;
        }
        case LV_COLOR_FORMAT_L8:
            *c = lv_color_make(row[x], row[x], row[x]);
            return;
        case LV_COLOR_FORMAT_A8:
            *c = lv_color_black();
            *a = row[x];
            return;
        case LV_COLOR_FORMAT_A1:
        case LV_COLOR_FORMAT_A2:
        case LV_COLOR_FORMAT_A4:
        case LV_COLOR_FORMAT_I1:
        case LV_COLOR_FORMAT_I2:
        case LV_COLOR_FORMAT_I4:
        case LV_COLOR_FORMAT_I8: {
            uint32_t bpp = lv_color_format_get_bpp(cf);
            uint32_t bit = static_cast<uint32_t>(x) * bpp;
            uint32_t v = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
            if (lv_color_format_is_alpha_only(cf)) {
                *c = lv_color_black();
                *a = static_cast<lv_opa_t>((v * 255) / ((1u << bpp) - 1));
                return;
            }
            const uint8_t* e = buf->data + v * 4;
            *c = lv_color_make(e[2], e[1], e[0]);
            *a = e[3];
            return;
        }
        default:
            *c = lv_color_black();
            *a = 0;
            return;
    }
}

void draw_obj_background(lv_obj_t* obj, lv_layer_t* layer) {
    lv_draw_rect_dsc_t dsc;
    lv_obj_init_draw_rect_dsc(obj, LV_PART_MAIN, &dsc);
    lv_draw_rect(layer, &dsc, &obj->coords);
}

void draw_obj_tree(lv_layer_t* layer, lv_obj_t* obj) {
    if (obj->flags & LV_OBJ_FLAG_HIDDEN) {
        return;
    }
    lv_area_t clip_save = layer->_clip_area;
    int32_t ext = lv_obj_get_style_outline_width(obj, LV_PART_MAIN) +
                  lv_obj_get_style_outline_pad(obj, LV_PART_MAIN);
    lv_area_t box = {obj->coords.x1 - ext, obj->coords.y1 - ext, obj->coords.x2 + ext,
                     obj->coords.y2 + ext};
    lv_area_t clip;
    if (!lv_area_intersect(&clip, &clip_save, &box)) {
        return;
    }
    lv_opa_t opa_save = g_obj_opa;
    g_obj_opa = mul(g_obj_opa, lv_obj_get_style_opa(obj, LV_PART_MAIN));
    if (g_obj_opa >= LV_OPA_MIN) {
        layer->_clip_area = clip;
        lv_obj_send_event(obj, LV_EVENT_DRAW_MAIN_BEGIN, layer);
        lv_obj_send_event(obj, LV_EVENT_DRAW_MAIN, layer);
        lv_obj_send_event(obj, LV_EVENT_DRAW_MAIN_END, layer);
        // Children are clipped to their parent unless it lets them overflow.
        lv_area_t child_clip;
        bool visible = true;
        if (obj->flags & LV_OBJ_FLAG_OVERFLOW_VISIBLE) {
            child_clip = clip_save;
        } else {
            visible = lv_area_intersect(&child_clip, &clip_save, &obj->coords);
        }
        if (visible) {
            for (uint32_t i = 0; i < obj->child_cnt; i++) {
                layer->_clip_area = child_clip;
                draw_obj_tree(layer, obj->children[i]);
            }
        }
        layer->_clip_area = clip;
        lv_obj_send_event(obj, LV_EVENT_DRAW_POST_BEGIN, layer);
        lv_obj_send_event(obj, LV_EVENT_DRAW_POST, layer);
        lv_obj_send_event(obj, LV_EVENT_DRAW_POST_END, layer);
    }
    g_obj_opa = opa_save;
    layer->_clip_area = clip_save;
}

}  // namespace lv

extern "C" {

void lv_draw_rect_dsc_init(lv_draw_rect_dsc_t* dsc) {
    memset(dsc, 0, sizeof(*dsc));
    dsc->base_opa = LV_OPA_COVER;
    dsc->bg_opa = LV_OPA_COVER;
    dsc->bg_color = lv_color_white();
    dsc->outline_opa = LV_OPA_COVER;
}
void lv_draw_label_dsc_init(lv_draw_label_dsc_t* dsc) {
    memset(dsc, 0, sizeof(*dsc));
    dsc->opa = LV_OPA_COVER;
    dsc->font = lv_font_get_default();
}
void lv_draw_image_dsc_init(lv_draw_image_dsc_t* dsc) {
    memset(dsc, 0, sizeof(*dsc));
    dsc->opa = LV_OPA_COVER;
}

void lv_obj_init_draw_rect_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_rect_dsc_t* dsc) {
    lv_draw_rect_dsc_init(dsc);
    dsc->base_opa = g_obj_opa;
    dsc->bg_opa = lv_obj_get_style_bg_opa(obj, part);
    dsc->bg_color = lv_obj_get_style_bg_color(obj, part);
    dsc->radius = lv_obj_get_style_radius(obj, part);
    dsc->blend_mode = lv_obj_get_style_blend_mode(obj, part);
    const lv_grad_dsc_t* grad = lv_obj_get_style_bg_grad(obj, part);
    auto dir = static_cast<lv_grad_dir_t>(lv_obj_get_style_bg_grad_dir(obj, part));
    if (grad != nullptr) {
        dsc->bg_grad = *grad;
    } else if (dir != LV_GRAD_DIR_NONE) {
        dsc->bg_grad.dir = dir;
        dsc->bg_grad.stops_count = 2;
        dsc->bg_grad.stops[0] = {dsc->bg_color, lv_obj_get_style_bg_main_opa(obj, part), 0};
        dsc->bg_grad.stops[1] = {lv_obj_get_style_bg_grad_color(obj, part),
                                 lv_obj_get_style_bg_grad_opa(obj, part), 255};
    }
    dsc->outline_width = lv_obj_get_style_outline_width(obj, part);
    dsc->outline_color = lv_obj_get_style_outline_color(obj, part);
    dsc->outline_opa = lv_obj_get_style_outline_opa(obj, part);
    dsc->outline_pad = lv_obj_get_style_outline_pad(obj, part);
}

void lv_obj_init_draw_label_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_label_dsc_t* dsc) {
    lv_draw_label_dsc_init(dsc);
    dsc->color = lv_obj_get_style_text_color(obj, part);
    dsc->opa = mul(g_obj_opa, lv_obj_get_style_text_opa(obj, part));
    dsc->font = lv_obj_get_style_text_font(obj, part);
    dsc->line_space = lv_obj_get_style_text_line_space(obj, part);
    dsc->letter_space = lv_obj_get_style_text_letter_space(obj, part);
    dsc->align = lv_obj_get_style_text_align(obj, part);
    dsc->blend_mode = lv_obj_get_style_blend_mode(obj, part);
}

void lv_obj_init_draw_image_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_image_dsc_t* dsc) {
    lv_draw_image_dsc_init(dsc);
    dsc->opa = mul(g_obj_opa, lv_obj_get_style_image_opa(obj, part));
    dsc->recolor = lv_obj_get_style_image_recolor(obj, part);
    dsc->recolor_opa = lv_obj_get_style_image_recolor_opa(obj, part);
    dsc->blend_mode = lv_obj_get_style_blend_mode(obj, part);
}

void lv_draw_rect(lv_layer_t* layer, const lv_draw_rect_dsc_t* dsc, const lv_area_t* coords) {
    const lv_area_t& a = *coords;
    if (lv_area_get_width(&a) <= 0 || lv_area_get_height(&a) <= 0) {
        return;
    }
    int32_t r = clamp_radius(dsc->radius, a);
    lv_area_t draw;
    bool has_bg = dsc->bg_opa >= LV_OPA_MIN;
    if (has_bg && lv_area_intersect(&draw, &a, &layer->_clip_area)) {
        bool grad = dsc->bg_grad.dir != LV_GRAD_DIR_NONE && dsc->bg_grad.stops_count > 0;
        for (int32_t y = draw.y1; y <= draw.y2; y++) {
            for (int32_t x = draw.x1; x <= draw.x2; x++) {
                uint8_t cov = rect_cov(x, y, a, r);
                if (cov == 0) {
                    continue;
                }
                lv_color_t c = dsc->bg_color;
                lv_opa_t o = LV_OPA_COVER;
                if (grad) {
                    bool hor = dsc->bg_grad.dir == LV_GRAD_DIR_HOR;
                    grad_color(dsc->bg_grad, hor ? x - a.x1 : y - a.y1,
                               hor ? lv_area_get_width(&a) : lv_area_get_height(&a), &c, &o);
                }
                lv_opa_t total = mul(mul(mul(cov, o), dsc->bg_opa), dsc->base_opa);
                lv::blend_px(layer, x, y, c, total, dsc->blend_mode);
            }
        }
    }
    if (dsc->outline_width > 0 && dsc->outline_opa >= LV_OPA_MIN) {
        lv_area_t in = {a.x1 - dsc->outline_pad, a.y1 - dsc->outline_pad, a.x2 + dsc->outline_pad,
                        a.y2 + dsc->outline_pad};
        lv_area_t out = {in.x1 - dsc->outline_width, in.y1 - dsc->outline_width,
                         in.x2 + dsc->outline_width, in.y2 + dsc->outline_width};
        int32_t rin = r > 0 ? r + dsc->outline_pad : 0;
        int32_t rout = r > 0 ? rin + dsc->outline_width : 0;
        if (lv_area_intersect(&draw, &out, &layer->_clip_area)) {
            for (int32_t y = draw.y1; y <= draw.y2; y++) {
                for (int32_t x = draw.x1; x <= draw.x2; x++) {
                    int32_t cov = rect_cov(x, y, out, rout) - rect_cov(x, y, in, rin);
                    if (cov > 0) {
                        lv::blend_px(
                            layer, x, y, dsc->outline_color,
                            mul(mul(static_cast<uint32_t>(cov), dsc->outline_opa), dsc->base_opa),
                            dsc->blend_mode);
                    }
                }
            }
        }
    }
}

void lv_draw_label(lv_layer_t* layer, const lv_draw_label_dsc_t* dsc, const lv_area_t* coords) {
    if (dsc->text == nullptr || dsc->opa < LV_OPA_MIN) {
        return;
    }
    const lv_font_t* font = dsc->font != nullptr ? dsc->font : lv_font_get_default();
    int32_t line_h = lv_font_get_line_height(font) + dsc->line_space;
    int32_t max_w = dsc->wrap ? lv_area_get_width(coords) : LV_COORD_MAX;
    const char* txt = dsc->text;
    uint32_t i = 0;
    int32_t y = coords->y1 + dsc->ofs_y;
    while (txt[i] != '\0') {
        uint32_t start = i;
        int32_t lw = 0;
        uint32_t next = 0;
        uint32_t end = lv::text_line(txt, start, font, dsc->letter_space, max_w, &lw, &next);
        int32_t x = coords->x1 + dsc->ofs_x;
        if (dsc->align == LV_TEXT_ALIGN_CENTER) {
            x += (lv_area_get_width(coords) - lw) / 2;
        } else if (dsc->align == LV_TEXT_ALIGN_RIGHT) {
            x += lv_area_get_width(coords) - lw;
        }
        if (y + line_h > layer->_clip_area.y1 && y <= layer->_clip_area.y2) {
            for (uint32_t k = start; k < end;) {
                uint32_t cp = lv_text_utf8_next(txt, &k);
                lv_font_glyph_dsc_t g;
                if (!lv_font_get_glyph_dsc(font, &g, cp, 0)) {
                    continue;
                }
                const lv_font_t* f = g.resolved_font;
                int32_t gy = y + (f->line_height - f->base_line) - g.box_h - g.ofs_y;
                draw_glyph(layer, g, x + g.ofs_x, gy, dsc->color, dsc->opa, dsc->blend_mode);
                x += g.adv_w + dsc->letter_space;
            }
        }
        y += line_h;
        if (next <= i) {
            break;
        }
        i = next;
        if (y > layer->_clip_area.y2) {
            break;
        }
    }
}

void lv_draw_image(lv_layer_t* layer, const lv_draw_image_dsc_t* dsc, const lv_area_t* coords) {
    if (dsc->src == nullptr || dsc->opa < LV_OPA_MIN) {
        return;
    }
    lv_image_decoder_dsc_t d;
    lv_image_decoder_args_t args;
    memset(&args, 0, sizeof(args));
    if (lv_image_decoder_open(&d, dsc->src, &args) != LV_RESULT_OK) {
        return;
    }
    lv_area_t draw;
    if (!lv_area_intersect(&draw, coords, &layer->_clip_area)) {
        lv_image_decoder_close(&d);
        return;
    }
    auto cf = static_cast<lv_color_format_t>(d.header.cf);
    bool alpha_only = lv_color_format_is_alpha_only(cf);
    auto put = [&](const lv_draw_buf_t* buf, int32_t sx, int32_t sy, int32_t x, int32_t y) {
        lv_color_t c;
        lv_opa_t a;
        lv::image_get_px(buf, d.palette, sx, sy, &c, &a);
        if (alpha_only) {
            c = dsc->recolor;  // alpha-only images take the recolour as their colour
        } else if (dsc->recolor_opa >= LV_OPA_MIN) {
            c = lv_color_mix(dsc->recolor, c, dsc->recolor_opa);
        }
        lv::blend_px(layer, x, y, c, mul(a, dsc->opa), dsc->blend_mode);
    };
    int32_t w = d.header.w;
    int32_t h = d.header.h;
    if (d.decoded != nullptr) {
        for (int32_t y = draw.y1; y <= draw.y2; y++) {
            int32_t sy = y - coords->y1;
            if (sy >= h) {
                break;
            }
            for (int32_t x = draw.x1; x <= draw.x2 && x - coords->x1 < w; x++) {
                put(d.decoded, x - coords->x1, sy, x, y);
            }
        }
    } else {
        // Line by line, over the part of the image that shows.
        lv_area_t full = {draw.x1 - coords->x1, draw.y1 - coords->y1, draw.x2 - coords->x1,
                          draw.y2 - coords->y1};
        full.x2 = full.x2 >= w ? w - 1 : full.x2;
        full.y2 = full.y2 >= h ? h - 1 : full.y2;
        lv_area_t line = {0, LV_COORD_MIN, 0, LV_COORD_MIN};
        while (full.x1 <= full.x2 && full.y1 <= full.y2 &&
               lv_image_decoder_get_area(&d, &full, &line) == LV_RESULT_OK) {
            const lv_draw_buf_t* lb = d.decoded;
            if (lb == nullptr) {
                break;
            }
            for (int32_t x = line.x1; x <= line.x2; x++) {
                put(lb, x - line.x1, 0, coords->x1 + x, coords->y1 + line.y1);
            }
            if (line.y1 >= full.y2) {
                break;
            }
        }
    }
    lv_image_decoder_close(&d);
}

}  // extern "C"
