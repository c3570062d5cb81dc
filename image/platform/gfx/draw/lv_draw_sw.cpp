// The software renderer, done the way the library's own one is: areas are
// clipped once, rows are blended whole with the colour converted once per
// fill, opacities combine by shifts, rounded corners come from a circle
// mask computed once per radius, and glyphs are decoded once into a cache.
// Objects are drawn through their classes' draw events.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Opacity of the object being drawn, times its ancestors'.
lv_opa_t g_obj_opa = LV_OPA_COVER;

// Shifts by 8 instead of dividing by 255, so the product comes out slightly low: 128 and 128 give
// 64, but 255 and 255 give 254. Callers therefore test for a full opacity first.
inline lv_opa_t mix2(uint32_t a, uint32_t b) {
    return static_cast<lv_opa_t>((a * b) >> 8);
}
// Two opacities combined; a full one leaves the other as it is.
inline lv_opa_t opa_scale(lv_opa_t a, lv_opa_t b) {
    // Anything from LV_OPA_MAX up counts as opaque. Without these two tests, nested opaque objects
    // would lose a step at each level through mix2.
    if (a >= LV_OPA_MAX) {
        return b;
    }
    if (b >= LV_OPA_MAX) {
        return a;
    }
    return mix2(a, b);
}
// Divides by 255 with a multiply and a shift, exact for x up to 65535. The largest product of two
// bytes, 65025, gives 255, so full times full stays full here, unlike in mix2.
inline uint32_t udiv255(uint32_t x) {
    return (x * 0x8081u) >> 23;
}
inline int32_t min32(int32_t a, int32_t b) {
    return a < b ? a : b;
}
inline int32_t max32(int32_t a, int32_t b) {
    return a > b ? a : b;
}

// ---- Destination rows -------------------------------------------------------------------

// A colour as the layer stores it.
struct Px {
    uint8_t l;
    uint8_t b, g, r;
};
// The weights 77, 151 and 28 add up to 256, so white stays 255 and a grey keeps its own value
// after the shift.
inline uint8_t lum(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint8_t>((r * 77u + g * 151u + b * 28u) >> 8);
}
// Works out the grey and the B, G, R form together, so the row loops can serve either kind of
// layer without converting per pixel.
inline Px to_px(lv_color_t c) {
    return {lum(c.red, c.green, c.blue), c.blue, c.green, c.red};
}

// The weights add up to 255 but the sum is divided by 256, so 255 over 255 gives 254 at any
// strength. Full and zero strength must be handled by the caller to come out exact, as put does.
inline uint8_t mix8(uint32_t s, uint32_t d, uint32_t a) {
    return static_cast<uint8_t>((s * a + d * (255 - a)) >> 8);
}

// Gives the colour before opacity is applied; put then mixes it with the destination by strength.
// Sums and differences saturate instead of wrapping: 200 plus 100 gives 255, and 50 taken from 30
// gives 0.
uint8_t blend_mode_px(uint32_t s, uint32_t d, lv_blend_mode_t mode) {
    switch (mode) {
        case LV_BLEND_MODE_ADDITIVE:
            return static_cast<uint8_t>(s + d > 255 ? 255 : s + d);
        case LV_BLEND_MODE_SUBTRACTIVE:
            return static_cast<uint8_t>(d > s ? d - s : 0);
        case LV_BLEND_MODE_MULTIPLY:
            return static_cast<uint8_t>((s * d) >> 8);
        default:
            return static_cast<uint8_t>(s);
    }
}

// One pixel of `bytes` channels (1: L8, 3: B, G, R) at strength a (0..255).
inline void put(uint8_t* d, const uint8_t* s, int bytes, uint32_t a, lv_blend_mode_t mode) {
    // Not just a shortcut: mix8 at strength 0 would still turn a destination of 255 into 254, so
    // untouched pixels must be left out.
    if (a == 0) {
        return;
    }
    for (int k = 0; k < bytes; k++) {
        // The mode reads d[k] before the next line overwrites it. Channels are independent, so the
        // loop can work in place.
        uint32_t src = mode == LV_BLEND_MODE_NORMAL ? s[k] : blend_mode_px(s[k], d[k], mode);
        d[k] = a >= LV_OPA_MAX ? static_cast<uint8_t>(src) : mix8(src, d[k], a);
    }
}

// Maps screen coordinates to bytes of the layer's buffer. It does no bounds check, so callers clip
// first; the clip area must lie inside buf_area.
struct Target {
    uint8_t* base;  // pixel (buf_area.x1, buf_area.y1)
    uint32_t stride;
    int bytes;
    int32_t x0, y0;
    // With stride 480, 3 bytes a pixel and the origin at (10, 20), the pixel (12, 21) is at 480 +
    // 6 = 486 bytes. The unsigned casts rely on x and y not being left of or above the origin.
    uint8_t* at(int32_t x, int32_t y) const {
        return base + static_cast<uint32_t>(y - y0) * stride +
               static_cast<uint32_t>(x - x0) * bytes;
    }
};
// A layer is treated either as L8 with one byte a pixel or as three bytes in B, G, R order;
// whatever is not L8 takes the second path.
Target target(const lv_layer_t* layer) {
    const lv_draw_buf_t* b = layer->draw_buf;
    return {b->data, b->header.stride, layer->color_format == LV_COLOR_FORMAT_L8 ? 1 : 3,
            layer->buf_area.x1, layer->buf_area.y1};
}

// A run of one colour: opa for the run, mask (null: none) per pixel.
void color_row(uint8_t* d, int32_t n, int bytes, const Px& c, lv_opa_t opa, const uint8_t* mask,
               lv_blend_mode_t mode) {
    // Channel order in memory is B, G, R, which the three-byte loops below rely on.
    const uint8_t rgb[3] = {c.b, c.g, c.r};
    const uint8_t* s = bytes == 1 ? &c.l : rgb;
    // Without a mask or a special mode the whole run has one strength, so it can be filled or
    // premultiplied instead of going through put for each pixel.
    if (mode == LV_BLEND_MODE_NORMAL && mask == nullptr) {
        if (opa >= LV_OPA_MAX) {
            if (bytes == 1) {
                memset(d, c.l, static_cast<size_t>(n));
                return;
            }
            // A grey has three equal bytes, so a three-byte run can be filled as one block: 100
            // white pixels become one memset of 300 bytes.
            if (c.b == c.g && c.g == c.r) {
                memset(d, c.b, static_cast<size_t>(n) * 3);
                return;
            }
            for (int32_t i = 0; i < n; i++, d += 3) {
                d[0] = rgb[0], d[1] = rgb[1], d[2] = rgb[2];
            }
            return;
        }
        if (opa == 0) {
            return;
        }
        // The source's share is the same for every pixel.
        uint32_t inv = 255u - opa;
        // Holds colour times opacity per channel, computed once for the run. L8 uses just the
        // first slot.
        uint32_t pre[3] = {s[0] * static_cast<uint32_t>(opa), 0, 0};
        if (bytes == 3) {
            pre[1] = s[1] * static_cast<uint32_t>(opa);
            pre[2] = s[2] * static_cast<uint32_t>(opa);
        }
        int32_t total = n * bytes;
        for (int32_t i = 0; i < total; i += bytes) {
            for (int k = 0; k < bytes; k++) {
                // Same rounding as mix8, so a run blended here matches one that goes through put
                // at the same strength.
                d[i + k] = static_cast<uint8_t>((pre[k] + d[i + k] * inv) >> 8);
            }
        }
        return;
    }
    for (int32_t i = 0; i < n; i++, d += bytes) {
        uint32_t a = opa;
        if (mask != nullptr) {
            // A full run opacity leaves the mask byte exact; otherwise the two are combined, so a
            // mask of 128 at opacity 128 gives a strength of 64.
            a = opa >= LV_OPA_MAX ? mask[i] : mix2(mask[i], opa);
        }
        put(d, s, bytes, a, mode);
    }
}

// A run of source pixels (Px each), with an optional mask per pixel.
void image_row(uint8_t* d, int32_t n, int bytes, const Px* src, lv_opa_t opa, const uint8_t* mask,
               lv_blend_mode_t mode) {
    // Opaque, unmasked and in normal mode, the row is a plain copy. Passing a null mask for
    // sources without alpha is what lets them reach this path.
    if (mask == nullptr && opa >= LV_OPA_MAX && mode == LV_BLEND_MODE_NORMAL) {
        if (bytes == 1) {
            for (int32_t i = 0; i < n; i++) {
                d[i] = src[i].l;
            }
        } else {
            for (int32_t i = 0; i < n; i++, d += 3) {
                d[0] = src[i].b, d[1] = src[i].g, d[2] = src[i].r;
            }
        }
        return;
    }
    for (int32_t i = 0; i < n; i++, d += bytes) {
        uint32_t a = opa;
        if (mask != nullptr) {
            a = opa >= LV_OPA_MAX ? mask[i] : mix2(mask[i], opa);
        }
        if (bytes == 1) {
            put(d, &src[i].l, 1, a, mode);
        } else {
            // Rebuilt per pixel because put wants the channels in the layer's memory order.
            const uint8_t rgb[3] = {src[i].b, src[i].g, src[i].r};
            put(d, rgb, 3, a, mode);
        }
    }
}

// Blends one colour over an area (already inside the clip area); the mask,
// when given, has `mask_stride` bytes per row starting at the area's corner.
void fill_area(const Target& t, const lv_area_t& a, const Px& c, lv_opa_t opa, const uint8_t* mask,
               int32_t mask_stride, lv_blend_mode_t mode) {
    // Callers may pass an empty area, for instance the middle of a box whose rounded corners take
    // up its whole height, so this must end quietly here.
    int32_t n = a.x2 - a.x1 + 1;
    if (n <= 0 || a.y2 < a.y1) {
        return;
    }
    for (int32_t y = a.y1; y <= a.y2; y++) {
        color_row(t.at(a.x1, y), n, t.bytes, c, opa, mask, mode);
        // A stride of 0 keeps using the same mask row, which is how blend passes its single row.
        // Glyphs pass their box width to step through a full bitmap.
        if (mask != nullptr) {
            mask += mask_stride;
        }
    }
}

// Scratch rows: in place up to the widest display's width, so drawing
// takes nothing from the heap; wider layers grow a heap buffer.
constexpr size_t kRowPx = 160;
// A reusable row buffer that hands out the same memory on each request, so two uses that overlap
// in time need two instances. No lock guards it, so draws must not run at the same time. It has no
// destructor; release gives the heap part back.
template <size_t kBytes>
struct Scratch {
    alignas(4) uint8_t local[kBytes];
    uint8_t* heap = nullptr;
    size_t heap_size = 0;
    // The pointer holds until a larger request or release. Contents are not kept when the buffer
    // grows, so callers fill it after asking for it.
    uint8_t* get(size_t n) {
        if (n <= kBytes) {
            return local;
        }
        // The heap part grows and is then kept, so a wide layer allocates on its first rows and
        // not again for the same width.
        if (n > heap_size) {
            lv_free(heap);
            heap = static_cast<uint8_t*>(lv_malloc(n));
            LV_ASSERT_MALLOC(heap);
            heap_size = n;
        }
        return heap;
    }
    void release() {
        lv_free(heap);
        heap = nullptr;
        heap_size = 0;
    }
};
Scratch<kRowPx> g_mask_row;
// Room for one Px and one alpha byte per pixel. Users put the n colours first and the n alphas
// straight after them.
Scratch<kRowPx*(sizeof(uint32_t) + 1)> g_px_row;
Scratch<kRowPx * 5> g_grad;  // a colour and an opacity each

// ---- Rounded-corner masks ---------------------------------------------------------------

// The anti-aliased quarter circle of a radius, computed at four times the
// resolution: per row, the first x and the coverage of the pixels there.
constexpr int32_t kLocalRadius = 16;  // larger radii take their tables from the heap
// One cached radius. buf holds three tables in a row, each 2 * radius + 2 bytes: the coverage
// bytes, the index of each row's first coverage byte, and each row's first x. Rows and x count
// outwards from the circle's centre. A radius of 0 marks an unused slot.
struct Circle {
    int32_t radius = 0;
    // Clock value of the last use; the lowest one is replaced first.
    uint32_t used = 0;
    // Room for the three tables at kLocalRadius: 16 * 6 + 6 = 102 bytes. It follows two 32-bit
    // fields, which keeps the 16-bit tables inside it aligned.
    uint8_t local[kLocalRadius * 6 + 6];
    uint8_t* heap = nullptr;
    uint8_t* buf = nullptr;
    uint8_t* cir_opa = nullptr;
    uint16_t* opa_start_on_y = nullptr;
    uint16_t* x_start_on_y = nullptr;
};
constexpr int kCircles = 4;
Circle g_circles[kCircles];
// Goes up with each lookup and stamps the slot that was used.
uint32_t g_circle_clock;

// One step of the midpoint circle walk: y goes up by one, and x drops by one when tmp, the error
// term, is positive. Both updates of tmp read the old x and y, so the point must move after them.
void circ_next(lv_point_t* c, int32_t* tmp) {
    if (*tmp <= 0) {
        *tmp += 2 * c->y + 3;
    } else {
        *tmp += 2 * (c->y - c->x) + 5;
        c->x--;
    }
    c->y++;
}

// Fills a slot for a radius of at least 1. It walks one eighth of the circle at four times the
// resolution, turns each group of four steps into coverage for one row, adds the pixel on the
// diagonal, mirrors the result into the other eighth and then indexes it by row.
void circ_calc_aa4(Circle* c, int32_t radius) {
    c->radius = radius;
    // The slot may still own the tables of a larger radius it held before; buf and the table
    // pointers are set anew below.
    lv_free(c->heap);
    c->heap = nullptr;
    c->buf = c->local;
    // Tables for radii up to kLocalRadius stay inside the slot and need no heap.
    if (radius > kLocalRadius) {
        c->heap = static_cast<uint8_t*>(lv_malloc(static_cast<size_t>(radius) * 6 + 6));
        LV_ASSERT_MALLOC(c->heap);
        c->buf = c->heap;
    }
    c->cir_opa = c->buf;
    // The offsets 2 * radius + 2 and 4 * radius + 4 are even, as the 16-bit entries need.
    c->opa_start_on_y = reinterpret_cast<uint16_t*>(c->buf + 2 * radius + 2);
    c->x_start_on_y = reinterpret_cast<uint16_t*>(c->buf + 4 * radius + 4);
    // Too small for the walk below, so its one pixel gets a fixed coverage of 180. The second
    // start index is set so that apply_radius can take the difference and find a length of 1.
    if (radius == 1) {
        c->cir_opa[0] = 180;
        c->opa_start_on_y[0] = 0;
        c->opa_start_on_y[1] = 1;
        c->x_start_on_y[0] = 0;
        return;
    }
    // Upper bound on the points of the quarter circle. The x and y lists share one block, which is
    // why it is allocated at twice this size.
    size_t xy = static_cast<size_t>(radius + 1) * 2;
    int32_t local_xy[(kLocalRadius + 1) * 4];
    int32_t* cir_x = local_xy;
    if (radius > kLocalRadius) {
        cir_x = static_cast<int32_t*>(lv_malloc(xy * 2 * sizeof(int32_t)));
        LV_ASSERT_MALLOC(cir_x);
    }
    memset(cir_x, 0, xy * 2 * sizeof(int32_t));
    int32_t* cir_y = cir_x + xy;
    int32_t y_8th = 0;
    // Coordinates are in quarter pixels, so the walk starts at the rightmost point, radius * 4.
    lv_point_t cp = {radius * 4, 0};
    int32_t tmp = 1 - radius * 4;
    int32_t x_int[4];
    int32_t x_fract[4];
    int32_t n = 0;
    x_int[0] = cp.x >> 2;
    x_fract[0] = 0;
    // The walk ends at the diagonal, where y overtakes x; mirroring supplies the rest.
    auto cont = [&cp] { return cp.y <= cp.x; };
    auto add = [&](int32_t x, int32_t v) {
        cir_x[n] = x;
        cir_y[n] = y_8th;
        // v counts sixteenths of a pixel and reaches at most 15, so the largest stored coverage is
        // 240 and the byte cannot overflow.
        c->cir_opa[n] = static_cast<uint8_t>(v * 16);
        n++;
    };
    while (cont()) {
        int i;
        // Four quarter steps make up one pixel row. For each, x_int is the pixel the edge falls in
        // and x_fract how many quarters of that pixel lie inside.
        for (i = 0; i < 4; i++) {
            circ_next(&cp, &tmp);
            if (!cont()) {
                break;
            }
            x_int[i] = cp.x >> 2;
            x_fract[i] = cp.x & 0x3;
        }
        // The diagonal was reached partway through a row. That incomplete row is dropped, and the
        // diagonal pixel is computed separately below.
        if (i != 4) {
            break;
        }
        // If the edge stays in one pixel, the four fractions add up to its coverage. If it moves
        // one pixel inwards, the steps before the move also cover the inner pixel fully, at 4
        // sixteenths each. For radius 2, row 0 has pixels 2, 2, 1, 1 and fractions 0, 0, 3, 3:
        // pixel 2 gets 0 and pixel 1 gets 8 + 6 = 14, stored as 224.
        if (x_int[0] == x_int[3]) {
            add(x_int[0], x_fract[0] + x_fract[1] + x_fract[2] + x_fract[3]);
        } else if (x_int[0] != x_int[1]) {
            add(x_int[0], x_fract[0]);
            add(x_int[0] - 1, 4 + x_fract[1] + x_fract[2] + x_fract[3]);
        } else if (x_int[0] != x_int[2]) {
            add(x_int[0], x_fract[0] + x_fract[1]);
            add(x_int[0] - 1, 8 + x_fract[2] + x_fract[3]);
        } else {
            add(x_int[0], x_fract[0] + x_fract[1] + x_fract[2]);
            add(x_int[0] - 1, 12 + x_fract[3]);
        }
        y_8th++;
    }
    // The point on the 45 degree line.
    int32_t mid = radius * 723;
    // 723 / 1024 is about the cosine of 45 degrees. Radius 2 gives 1446, which is pixel 1 with a
    // remainder of 422.
    int32_t mid_int = mid >> 10;
    // Skipped when the walk already ended on this pixel, which would otherwise be listed twice.
    if (n == 0 || cir_x[n - 1] != mid_int || cir_y[n - 1] != mid_int) {
        int32_t v = mid - (mid_int << 10);
        // The edge cuts the pixel diagonally, so the covered part is a triangle growing with the
        // square of the remainder: 422 gives 5 sixteenths, stored as 80. Past the middle the
        // uncovered triangle is taken from 15 instead.
        if (v <= 512) {
            v = (v * v * 2) >> 16;
        } else {
            v = 1024 - v;
            v = 15 - ((v * v * 2) >> 16);
        }
        cir_x[n] = mid_int;
        cir_y[n] = mid_int;
        c->cir_opa[n] = static_cast<uint8_t>(v * 16);
        n++;
    }
    // The second octant mirrors the first.
    for (int32_t i = n - 2; i >= 0; i--, n++) {
        // Starts at n - 2 because the last entry is the diagonal pixel, its own mirror image.
        // Going backwards keeps the rows in rising order and x falling within a row, as the
        // indexing below and apply_radius expect.
        cir_x[n] = cir_y[i];
        cir_y[n] = cir_x[i];
        c->cir_opa[n] = c->cir_opa[i];
    }
    int32_t y = 0;
    int32_t i = 0;
    c->opa_start_on_y[0] = 0;
    // Radius 2 ends up with coverage 0, 224, 80, 224, 0, row starts 0, 2, 4 and first x values 1,
    // 0, 0. The mirror of the very first point lies in row radius, so that row gets a start index
    // too and closes the last real row.
    while (i < n) {
        c->opa_start_on_y[y] = static_cast<uint16_t>(i);
        c->x_start_on_y[y] = static_cast<uint16_t>(cir_x[i]);
        for (; i < n && cir_y[i] == y; i++) {
            c->x_start_on_y[y] = static_cast<uint16_t>(min32(c->x_start_on_y[y], cir_x[i]));
        }
        y++;
    }
    // The coordinates were needed just to build the tables; a heap copy goes back here.
    if (cir_x != local_xy) {
        lv_free(cir_x);
    }
}

// Finds a radius among the slots or recomputes the least recently used one. The radius must be
// above 0, since 0 matches an unused slot. The result stays valid until its slot is reused; with
// four slots, a border can look up its inner and outer radius one after the other without the
// second replacing the first.
const Circle* circle(int32_t radius) {
    Circle* victim = &g_circles[0];
    for (Circle& c : g_circles) {
        if (c.radius == radius) {
            c.used = ++g_circle_clock;
            return &c;
        }
        if (c.used < victim->used) {
            victim = &c;
        }
    }
    circ_calc_aa4(victim, radius);
    victim->used = ++g_circle_clock;
    return victim;
}

// kTransp means nothing of the run shows and the mask must not be used. kFull means the mask bytes
// were left as they were, and kChanged that they hold the result.
enum MaskRes { kTransp, kFull, kChanged };

// Scales the coverage act by the mask value nw already present, so masks applied in turn multiply.
// Values near either end snap to unchanged or zero, and udiv255 keeps the rest from drifting down.
inline uint8_t mask_mix(uint8_t act, uint8_t nw) {
    if (nw >= LV_OPA_MAX) {
        return act;
    }
    if (nw <= LV_OPA_MIN) {
        return 0;
    }
    return static_cast<uint8_t>(udiv255(static_cast<uint32_t>(act) * nw));
}

// A rounded rectangle's mask: inside (outer false) or outside (outer true).
struct RadiusMask {
    // The full, unclipped rectangle, so that corners stay in place when only part of it is drawn.
    lv_area_t rect;
    int32_t radius;
    bool outer;
    // Points into the shared cache and is null for radius 0; apply_radius then stays on its
    // straight path and does not read it.
    const Circle* circle;
};
RadiusMask radius_mask(const lv_area_t& rect, int32_t radius, bool outer) {
    int32_t short_side = min32(lv_area_get_width(&rect), lv_area_get_height(&rect));
    // Two corners must fit along the short side: a 10 by 6 box asked for radius 20 gets 3.
    radius = min32(radius, short_side >> 1);
    radius = max32(radius, 0);
    return {rect, radius, outer, radius > 0 ? circle(radius) : nullptr};
}

// Applies the rectangle to len mask bytes, where m[0] belongs to the pixel (abs_x, abs_y). It
// scales or clears what is already there, so the caller fills the mask first with 255 or with an
// opacity.
MaskRes apply_radius(const RadiusMask& p, uint8_t* m, int32_t abs_x, int32_t abs_y, int32_t len) {
    const lv_area_t& rect = p.rect;
    int32_t radius = p.radius;
    if (abs_y < rect.y1 || abs_y > rect.y2) {
        return p.outer ? kFull : kTransp;
    }
    // Either the run lies between the corners or the row does, so just the straight edges matter.
    // With radius 0 each row within the rectangle comes here.
    if ((abs_x >= rect.x1 + radius && abs_x + len <= rect.x2 - radius) ||
        (abs_y >= rect.y1 + radius && abs_y <= rect.y2 - radius)) {
        if (!p.outer) {
            // last counts the pixels left of the rectangle, and first is the index just past its
            // right edge. For x 10 to 19 and a run of 14 from x 8 they are 2 and 12, so m[0..1]
            // and m[12..13] are cleared.
            int32_t last = rect.x1 - abs_x;
            if (last > len) {
                return kTransp;
            }
            if (last >= 0) {
                memset(m, 0, static_cast<size_t>(last));
            }
            int32_t first = rect.x2 - abs_x + 1;
            if (first <= 0) {
                return kTransp;
            }
            if (first < len) {
                memset(m + first, 0, static_cast<size_t>(len - first));
            }
            return last == 0 && first == len ? kFull : kChanged;
        }
        // For an outer mask the part inside is cleared instead. In the same example first is 2 and
        // last, here a length, is 10, clearing m[2..11]. A negative length means the rectangle
        // ends before the run.
        int32_t first = max32(rect.x1 - abs_x, 0);
        if (first <= len) {
            int32_t last = rect.x2 - abs_x - first + 1;
            if (first + last > len) {
                last = len - first;
            }
            if (last >= 0) {
                memset(m + first, 0, static_cast<size_t>(last));
            }
        }
        return kChanged;
    }
    // Index of the rectangle's left edge within the mask; negative when the run starts further
    // right.
    int32_t k = rect.x1 - abs_x;
    int32_t w = lv_area_get_width(&rect);
    int32_t h = lv_area_get_height(&rect);
    abs_y -= rect.y1;
    // Row distance from the centre of the nearest corner circle. With height 20 and radius 5, rows
    // 0 and 19 both map to 4, the outermost, and rows 4 and 15 to 0.
    int32_t cir_y = abs_y < radius ? radius - abs_y - 1 : abs_y - (h - radius);
    const Circle* c = p.circle;
    // The next row's start index gives the length, so cir_y + 1 can reach radius, an index the
    // tables have room for.
    int32_t aa_len = c->opa_start_on_y[cir_y + 1] - c->opa_start_on_y[cir_y];
    int32_t x_start = c->x_start_on_y[cir_y];
    const uint8_t* aa = c->cir_opa + c->opa_start_on_y[cir_y];
    // Mask indices of the innermost edge pixel on either side. For width 10, radius 2 and k 0, row
    // 0 has x_start 1, so right is 9 and left is 0; the loops then move outwards from both.
    int32_t right = k + w - radius + x_start;
    int32_t left = k + radius - x_start - 1;
    int32_t i;
    if (!p.outer) {
        for (i = 0; i < aa_len; i++) {
            // Coverage is stored from the outside in, so it is read backwards while moving
            // outwards.
            uint8_t opa = aa[aa_len - i - 1];
            // The run may show only part of a corner, so both sides are checked for each pixel.
            if (right + i >= 0 && right + i < len) {
                m[right + i] = mask_mix(opa, m[right + i]);
            }
            if (left - i >= 0 && left - i < len) {
                m[left - i] = mask_mix(opa, m[left - i]);
            }
        }
        // i equals aa_len after the loop, so right is now the first pixel beyond the curve.
        // Whatever lies outside either curve is cleared, with both ends clamped to the run.
        right = lv::clampi(right + i, 0, len);
        memset(m + right, 0, static_cast<size_t>(len - right));
        left = lv::clampi(left - aa_len + 1, 0, len);
        memset(m, 0, static_cast<size_t>(left));
    } else {
        for (i = 0; i < aa_len; i++) {
            // Outside the rectangle the coverage is the complement, so a 224 on the inner side
            // becomes 31 here.
            uint8_t opa = static_cast<uint8_t>(255 - aa[aa_len - 1 - i]);
            if (right + i >= 0 && right + i < len) {
                m[right + i] = mask_mix(opa, m[right + i]);
            }
            if (left - i >= 0 && left - i < len) {
                m[left - i] = mask_mix(opa, m[left - i]);
            }
        }
        // The pixels strictly between the two curves are fully inside and are cleared. The length
        // is clamped as well, since both curves may lie off the same end of the run.
        int32_t clr_start = lv::clampi(left + 1, 0, len);
        int32_t clr_len = lv::clampi(right - clr_start, 0, len - clr_start);
        memset(m + clr_start, 0, static_cast<size_t>(clr_len));
    }
    return kChanged;
}

// Runs the masks over one row in turn, each scaling the result of the one before; null entries are
// skipped. After kTransp the bytes may be half processed, so callers must go by the result.
MaskRes apply_masks(const RadiusMask* const* list, int cnt, uint8_t* m, int32_t x, int32_t y,
                    int32_t len) {
    bool changed = false;
    for (int i = 0; i < cnt; i++) {
        if (list[i] == nullptr) {
            continue;
        }
        MaskRes r = apply_radius(*list[i], m, x, y, len);
        if (r == kTransp) {
            return kTransp;
        }
        changed = changed || r == kChanged;
    }
    return changed ? kChanged : kFull;
}

// An area blended through the clip area, as one colour at opa (mask: null
// or `mask_res` kChanged with one row for the area's first row).
void blend(const Target& t, const lv_area_t& clip, const lv_area_t& area, const Px& c, lv_opa_t opa,
           const uint8_t* mask, MaskRes mask_res, lv_blend_mode_t mode) {
    // Nothing visible would come out, and after kTransp the mask content is not meaningful.
    if (mask_res == kTransp || opa <= LV_OPA_MIN) {
        return;
    }
    lv_area_t a;
    if (!lv_area_intersect(&a, &area, &clip)) {
        return;
    }
    // The mask starts at area.x1, so when clipping moves the left edge from 10 to 14 the first 4
    // mask bytes are skipped. With kFull the mask is dropped, which opens the faster paths in
    // color_row.
    const uint8_t* m = mask != nullptr && mask_res == kChanged ? mask + (a.x1 - area.x1) : nullptr;
    // Stride 0 repeats the one mask row; masked callers pass areas one row high.
    fill_area(t, a, c, opa, m, 0, mode);
}

// ---- Image rows -------------------------------------------------------------------------

// n pixels of a decoded image's row as colours and alphas; the common
// formats directly, the others through the per-pixel reader.
void source_row(const lv_draw_buf_t* buf, const uint32_t* palette, int32_t sx, int32_t sy,
                int32_t n, Px* px, uint8_t* alpha) {
    // px and alpha must have room for n entries, and sx to sx + n - 1 must lie inside the row;
    // nothing is checked here.
    const lv_image_header_t& h = buf->header;
    const uint8_t* row = buf->data + static_cast<uint32_t>(sy) * h.stride;
    switch (static_cast<lv_color_format_t>(h.cf)) {
        case LV_COLOR_FORMAT_L8:
            for (int32_t i = 0; i < n; i++) {
                uint8_t v = row[sx + i];
                px[i] = {v, v, v, v};
                alpha[i] = 255;
            }
            return;
        case LV_COLOR_FORMAT_A8:
            // px is left unwritten, because lv_draw_image draws alpha-only images with the
            // recolour and does not read it.
            memcpy(alpha, row + sx, static_cast<size_t>(n));
            return;
        case LV_COLOR_FORMAT_RGB888:
            for (int32_t i = 0; i < n; i++) {
                // Bytes are stored B, G, R, so red is p[2].
                const uint8_t* p = row + (sx + i) * 3;
                px[i] = {lum(p[2], p[1], p[0]), p[0], p[1], p[2]};
                alpha[i] = 255;
            }
            return;
        case LV_COLOR_FORMAT_ARGB8888:
        case LV_COLOR_FORMAT_XRGB8888: {
            bool a = h.cf == LV_COLOR_FORMAT_ARGB8888;
            for (int32_t i = 0; i < n; i++) {
                const uint8_t* p = row + (sx + i) * 4;
                px[i] = {lum(p[2], p[1], p[0]), p[0], p[1], p[2]};
                // The fourth byte of XRGB8888 is padding and must not be taken as alpha.
                alpha[i] = a ? p[3] : 255;
            }
            return;
        }
        default:
            for (int32_t i = 0; i < n; i++) {
                lv_color_t c;
                lv::image_get_px(buf, palette, sx + i, sy, &c, &alpha[i]);
                px[i] = to_px(c);
            }
            return;
    }
}

// ---- Gradients ---------------------------------------------------------------------------

struct GradPx {
    Px c;
    lv_opa_t opa;
};
// The size also means there is no padding, so a byte buffer of count * 5 holds the array exactly.
static_assert(sizeof(GradPx) == 5, "g_grad holds five bytes a pixel");

// Colour and opacity at position frac of a gradient range pixels long. It needs at least one stop,
// which draw_fill makes sure of, and stops in rising order.
GradPx grad_at(const lv_grad_dsc_t& g, int32_t range, int32_t frac) {
    const lv_gradient_stop_t& first = g.stops[0];
    const lv_gradient_stop_t& last = g.stops[g.stops_count - 1];
    // Stop positions are fractions of 256. Over 100 pixels a stop at 255 falls on 25500 >> 8 = 99,
    // so the last pixel reaches the final colour. Before the first stop and after the last the
    // colour stays constant.
    int32_t lo = (first.frac * range) >> 8;
    if (frac <= lo) {
        return {to_px(first.color), first.opa};
    }
    int32_t hi = (last.frac * range) >> 8;
    if (frac >= hi) {
        return {to_px(last.color), last.opa};
    }
    int found = 1;
    for (int i = 1; i < g.stops_count; i++) {
        // The first stop at or beyond the position closes the segment. A single stop does not get
        // this far, as the two tests above cover it.
        if (frac <= ((g.stops[i].frac * range) >> 8)) {
            found = i;
            break;
        }
    }
    const lv_gradient_stop_t& one = g.stops[found - 1];
    const lv_gradient_stop_t& two = g.stops[found];
    int32_t mn = (one.frac * range) >> 8;
    int32_t d = ((two.frac * range) >> 8) - mn;
    // Share of the second stop, 0 to 255. For stops at 0 and 99, pixel 50 gives 50 * 255 / 99 =
    // 128. When two stops fall on the same pixel, d is 0 and the second one is taken, avoiding a
    // division by zero.
    uint32_t mix = d > 0 ? static_cast<uint32_t>(((frac - mn) * 255) / d) & 0xFF : 255;
    uint32_t imix = 255 - mix;
    lv_color_t c =
        lv_color_make(static_cast<uint8_t>(udiv255(two.color.red * mix + one.color.red * imix)),
                      static_cast<uint8_t>(udiv255(two.color.green * mix + one.color.green * imix)),
                      static_cast<uint8_t>(udiv255(two.color.blue * mix + one.color.blue * imix)));
    return {to_px(c), static_cast<lv_opa_t>(udiv255(two.opa * mix + one.opa * imix))};
}

}  // namespace
namespace {

// ---- Rectangles ---------------------------------------------------------------------------

void draw_fill(lv_layer_t* layer, const lv_area_t& coords, lv_color_t color, lv_opa_t opa_in,
               int32_t radius, const lv_grad_dsc_t& grad_dsc, lv_blend_mode_t mode) {
    // A square box in one colour goes straight to fill_area. Otherwise the corner rows are drawn
    // through a mask in pairs, top and bottom, and the rows between them without one.
    if (opa_in <= LV_OPA_MIN) {
        return;
    }
    const lv_area_t& clip = layer->_clip_area;
    lv_area_t cl;
    if (!lv_area_intersect(&cl, &coords, &clip)) {
        return;
    }
    Target t = target(layer);
    // A gradient without stops counts as none, so grad_at is not asked to read stops[-1].
    lv_grad_dir_t dir =
        grad_dsc.stops_count > 0 ? static_cast<lv_grad_dir_t>(grad_dsc.dir) : LV_GRAD_DIR_NONE;
    if (radius == 0 && dir == LV_GRAD_DIR_NONE) {
        fill_area(t, cl, to_px(color), opa_in, nullptr, 0, mode);
        return;
    }
    int32_t w = lv_area_get_width(&coords);
    int32_t h = lv_area_get_height(&coords);
    // The same limit that radius_mask applies, so the corner loop covers exactly the rows that the
    // mask rounds.
    int32_t rout = min32(radius, min32(w, h) >> 1);
    lv_opa_t opa = opa_in >= LV_OPA_MAX ? static_cast<lv_opa_t>(LV_OPA_COVER) : opa_in;
    int32_t cw = lv_area_get_width(&cl);
    RadiusMask rm{};
    uint8_t* mask = nullptr;
    if (rout > 0) {
        rm = radius_mask(coords, rout, false);
        // One byte per visible column, reused for each corner row.
        mask = g_mask_row.get(static_cast<size_t>(cw));
    }
    // The gradient over the visible span only: colours per column or per row.
    GradPx* gmap = nullptr;
    bool hor = dir == LV_GRAD_DIR_HOR;
    const uint8_t* gopa = nullptr;  // per column, when not all opaque
    Px* gcols = nullptr;
    if (dir != LV_GRAD_DIR_NONE) {
        int32_t range = hor ? w : h;
        // Distance from the box's own edge to the first visible pixel. A box at x 10 clipped at x
        // 30 starts at 20, so the gradient does not shift when only a part is redrawn.
        int32_t from = hor ? cl.x1 - coords.x1 : cl.y1 - coords.y1;
        int32_t cnt = hor ? cw : lv_area_get_height(&cl);
        gmap = reinterpret_cast<GradPx*>(g_grad.get(static_cast<size_t>(cnt) * sizeof(GradPx)));
        bool transp = false;
        for (int32_t i = 0; i < cnt; i++) {
            gmap[i] = grad_at(grad_dsc, range, from + i);
            transp = transp || gmap[i].opa < LV_OPA_MAX;
        }
        if (hor) {
            // image_row wants consecutive Px values, while gmap has the opacity between them. The
            // colours and opacities are therefore split into two runs in g_px_row, and g_grad and
            // g_mask_row stay in use beside it.
            gcols =
                reinterpret_cast<Px*>(g_px_row.get(static_cast<size_t>(cnt) * (sizeof(Px) + 1)));
            auto* o = reinterpret_cast<uint8_t*>(gcols + cnt);
            for (int32_t i = 0; i < cnt; i++) {
                gcols[i] = gmap[i].c;
                o[i] = gmap[i].opa;
            }
            // Null when the stops are opaque, so the middle rows can be copied instead of blended.
            gopa = transp ? o : nullptr;
        }
    }
    // Draws one row in the fill's colour or gradient. When a mask is given to a vertical gradient
    // it already carries the fill opacity, so that is not applied a second time.
    auto row = [&](int32_t y, const uint8_t* m, lv_opa_t row_opa) {
        uint8_t* d = t.at(cl.x1, y);
        if (hor) {
            image_row(d, cw, t.bytes, gcols, row_opa, m, mode);
        } else if (dir == LV_GRAD_DIR_VER) {
            const GradPx& g = gmap[y - cl.y1];
            color_row(d, cw, t.bytes, g.c, m != nullptr ? g.opa : opa_scale(row_opa, g.opa), m,
                      mode);
        } else {
            color_row(d, cw, t.bytes, to_px(color), row_opa, m, mode);
        }
    };
    // The corner rows, top and bottom: the mask starts at the opacity.
    for (int32_t i = 0; i < rout; i++) {
        // rout is at most half the height, so the two rows differ. Height 5 with rout 2 draws rows
        // 0 and 4, then 1 and 3, and leaves row 2 to the middle part.
        int32_t ys[2] = {coords.y1 + i, coords.y2 - i};
        for (int32_t y : ys) {
            if (y < cl.y1 || y > cl.y2) {
                continue;
            }
            // Refilled for each row, since apply_radius changes it in place. Starting from opa
            // puts the fill opacity into the mask, which is why the rows below are drawn at full
            // opacity.
            memset(mask, opa, static_cast<size_t>(cw));
            if (apply_radius(rm, mask, cl.x1, y, cw) == kTransp) {
                continue;
            }
            if (gopa != nullptr) {
                for (int32_t k = 0; k < cw; k++) {
                    // Horizontal gradients vary per column, so their opacity has to go into the
                    // mask as well.
                    mask[k] = mix2(mask[k], gopa[k]);
                }
            }
            if (dir == LV_GRAD_DIR_VER) {
                const GradPx& g = gmap[y - cl.y1];
                color_row(t.at(cl.x1, y), cw, t.bytes, g.c, g.opa, mask, mode);
            } else {
                row(y, mask, LV_OPA_COVER);
            }
            if (ys[0] == ys[1]) {
                break;
            }
        }
    }
    // When the corners take up the whole height y1 ends up above y2 and nothing is drawn: for
    // height 4 and rout 2 the rows would run from 2 to 1.
    int32_t y1 = max32(coords.y1 + rout, cl.y1);
    int32_t y2 = min32(coords.y2 - rout, cl.y2);
    if (dir == LV_GRAD_DIR_NONE) {
        lv_area_t mid = {cl.x1, y1, cl.x2, y2};
        fill_area(t, mid, to_px(color), opa, nullptr, 0, mode);
        return;
    }
    for (int32_t y = y1; y <= y2; y++) {
        // No corner mask here, so a horizontal gradient passes its column opacities as the mask,
        // and opa is applied as the run's opacity.
        row(y, hor ? gopa : nullptr, opa);
    }
}

// A frame between two rounded rectangles (borders and outlines).
void draw_border_generic(lv_layer_t* layer, const lv_area_t& outer, const lv_area_t& inner,
                         int32_t rout, int32_t rin, lv_color_t color, lv_opa_t opa,
                         lv_blend_mode_t mode) {
    opa = opa >= LV_OPA_COVER ? static_cast<lv_opa_t>(LV_OPA_COVER) : opa;
    Target t = target(layer);
    const lv_area_t& clip = layer->_clip_area;
    Px c = to_px(color);
    // A side is drawn when the inner edge does not lie outside the outer one; draw_border moves it
    // outside to switch a side off.
    bool top = outer.y1 <= inner.y1;
    bool bottom = outer.y2 >= inner.y2;
    bool left = outer.x1 <= inner.x1;
    bool right = outer.x2 >= inner.x2;
    if (rout == 0 && rin == 0) {
        // Top and bottom take the full width, and the sides fit between them, so no corner pixel
        // is blended twice. For outer 0 to 9 and inner 2 to 7 the sides cover rows 2 to 7; without
        // a top they start at the outer edge.
        int32_t sy1 = top ? inner.y1 : outer.y1;
        int32_t sy2 = bottom ? inner.y2 : outer.y2;
        const struct {
            bool on;
            lv_area_t a;
        } sides[4] = {{top, {outer.x1, outer.y1, outer.x2, inner.y1 - 1}},
                      {bottom, {outer.x1, inner.y2 + 1, outer.x2, outer.y2}},
                      {left, {outer.x1, sy1, inner.x1 - 1, sy2}},
                      {right, {inner.x2 + 1, sy1, outer.x2, sy2}}};
        for (const auto& side : sides) {
            if (side.on) {
                blend(t, clip, side.a, c, opa, nullptr, kFull, mode);
            }
        }
        return;
    }
    lv_area_t draw;
    if (!lv_area_intersect(&draw, &outer, &clip)) {
        return;
    }
    int32_t dw = lv_area_get_width(&draw);
    uint8_t* mask = g_mask_row.get(static_cast<size_t>(dw));
    // Keeps what is outside the inner shape; together with mrout, which keeps what is inside the
    // outer one, the frame remains.
    RadiusMask mrin = radius_mask(inner, rin, true);
    RadiusMask mrout{};
    if (rout > 0) {
        mrout = radius_mask(outer, rout, false);
    }
    const RadiusMask* list[2] = {&mrin, rout > 0 ? &mrout : nullptr};
    // The span clear of the corners in both directions. For outer 0 to 99 with radius 10 and width
    // 3 it runs from 10 to 89; with width 15 the inner edge decides and it runs from 15 to 84.
    lv_area_t core = {max32(outer.x1 + rout, inner.x1), max32(outer.y1 + rout, inner.y1),
                      min32(outer.x2 - rout, inner.x2), min32(outer.y2 - rout, inner.y2)};
    int32_t core_w = lv_area_get_width(&core);
    constexpr int32_t kSplitLimit = 50;
    // A complete frame with a narrow core is drawn in whole masked rows. Wider or partial frames
    // draw the straight parts without a mask and mask just the corners.
    bool split = !(left && right && top && bottom && core_w < kSplitLimit);
    lv_area_t a;
    if (top && split) {
        a = {core.x1, outer.y1, core.x2, inner.y1 - 1};
        blend(t, clip, a, c, opa, nullptr, kFull, mode);
    }
    if (bottom && split) {
        a = {core.x1, inner.y2 + 1, core.x2, outer.y2};
        blend(t, clip, a, c, opa, nullptr, kFull, mode);
    }
    // With at most one inner column the left and right strips would meet or overlap, so they are
    // drawn as one run and a translucent colour is not blended twice.
    if (inner.x1 >= inner.x2 && left && right) {
        a = {draw.x1, core.y1, draw.x2, core.y2};
        blend(t, clip, a, c, opa, nullptr, kFull, mode);
    } else {
        if (left) {
            // Limited to the core's rows; the rows above and below it belong to the corner code.
            a = {draw.x1, core.y1, inner.x1 - 1, core.y2};
            blend(t, clip, a, c, opa, nullptr, kFull, mode);
        }
        if (right) {
            a = {inner.x2 + 1, core.y1, draw.x2, core.y2};
            blend(t, clip, a, c, opa, nullptr, kFull, mode);
        }
    }
    // Draws one row of the frame through both masks. The span must be non-empty and lie within
    // draw, because the mask buffer is as long as draw is wide.
    auto masked_row = [&](int32_t x1, int32_t x2, int32_t y) {
        int32_t n = x2 - x1 + 1;
        // Starts from full coverage; opa is applied later by blend.
        memset(mask, 0xFF, static_cast<size_t>(n));
        MaskRes r = apply_masks(list, 2, mask, x1, y, n);
        lv_area_t ra = {x1, y, x2, y};
        blend(t, clip, ra, c, opa, mask, r, mode);
    };
    if (!split) {
        // The larger of the radius and the top thickness, which is the distance from the outer
        // edge to core.y1, so these rows end where the side strips begin.
        int32_t max_h = max32(rout, inner.y1 - outer.y1);
        for (int32_t hh = 0; hh < max_h; hh++) {
            int32_t ty = outer.y1 + hh;
            int32_t by = outer.y2 - hh;
            // Both rows fall outside the visible part. A single row that still misses the clip
            // area is dropped by blend.
            if (ty < draw.y1 && by > draw.y2) {
                continue;
            }
            if (ty >= draw.y1) {
                masked_row(draw.x1, draw.x2, ty);
            }
            if (by <= draw.y2) {
                masked_row(draw.x1, draw.x2, by);
            }
        }
        return;
    }
    // The corners: above and below the straight part, left and right of it.
    auto corners = [&](int32_t x1, int32_t x2, bool side) {
        if (x2 < x1) {
            return;
        }
        // With neither this side nor the top drawn, the corner is empty and the loop does not run;
        // the second loop does the same for the bottom.
        for (int32_t y = draw.y1; (side || top) && y < core.y1; y++) {
            masked_row(x1, x2, y);
        }
        for (int32_t y = core.y2 + 1; (side || bottom) && y <= draw.y2; y++) {
            masked_row(x1, x2, y);
        }
    };
    // The columns left of the core, then those right of it, cut to the visible part. The core's
    // own columns were drawn above as straight strips.
    corners(draw.x1, min32(draw.x2, core.x1 - 1), left);
    corners(max32(draw.x1, core.x2 + 1), draw.x2, right);
}

void draw_border(lv_layer_t* layer, const lv_area_t& coords, const lv_draw_rect_dsc_t& dsc) {
    if (dsc.border_opa <= LV_OPA_MIN || dsc.border_width == 0 ||
        dsc.border_side == LV_BORDER_SIDE_NONE) {
        return;
    }
    int32_t w = lv_area_get_width(&coords);
    int32_t h = lv_area_get_height(&coords);
    // Limited to half the short side, so that the inner radius below is derived from the radius
    // really drawn.
    int32_t rout = min32(dsc.radius, min32(w, h) >> 1);
    int32_t bw = dsc.border_width;
    uint32_t side = dsc.border_side;
    lv_area_t in = coords;
    // A side without border pushes the inner edge past the outer one.
    in.x1 += (side & LV_BORDER_SIDE_LEFT) ? bw : -(bw + rout);
    // Moving by bw + rout also takes the inner corners clear of the box. With a right edge at 99,
    // width 2 and radius 5, a missing right side puts the inner edge at 106, and
    // draw_border_generic then leaves that side out.
    in.x2 -= (side & LV_BORDER_SIDE_RIGHT) ? bw : -(bw + rout);
    in.y1 += (side & LV_BORDER_SIDE_TOP) ? bw : -(bw + rout);
    in.y2 -= (side & LV_BORDER_SIDE_BOTTOM) ? bw : -(bw + rout);
    // Inner and outer curve share a centre, so the ring has even thickness: radius 10 and width 3
    // give 7. A border thicker than the radius has square inner corners.
    int32_t rin = max32(rout - bw, 0);
    draw_border_generic(layer, coords, in, rout, rin, dsc.border_color, dsc.border_opa,
                        dsc.blend_mode);
}

// An outline is a border around the box, pad away from it.
void draw_outline(lv_layer_t* layer, const lv_area_t& coords, const lv_draw_rect_dsc_t& dsc) {
    if (dsc.outline_opa <= LV_OPA_MIN || dsc.outline_width <= 0) {
        return;
    }
    int32_t ow = dsc.outline_width;
    // For a box from 10 to 19 with width 2 and pad 3 the ring's outer edge runs from 5 to 24 and
    // its inner edge from 7 to 22, leaving 3 free pixels on either side.
    int32_t grow = ow + dsc.outline_pad;
    lv_area_t out = {coords.x1 - grow, coords.y1 - grow, coords.x2 + grow, coords.y2 + grow};
    lv_area_t in = {out.x1 + ow, out.y1 + ow, out.x2 - ow, out.y2 - ow};
    // A rounded box gets a larger radius so the curves stay parallel; a square box keeps a square
    // outline.
    int32_t rout = dsc.radius > 0 ? dsc.radius + grow : 0;
    rout = min32(rout, min32(lv_area_get_width(&out), lv_area_get_height(&out)) >> 1);
    int32_t rin = max32(rout - ow, 0);
    draw_border_generic(layer, out, in, rout, rin, dsc.outline_color, dsc.outline_opa,
                        dsc.blend_mode);
}

// ---- Glyphs -------------------------------------------------------------------------------

// Decoded glyphs (coverage bytes), so a frame decodes each glyph once and
// the next frames not at all. They sit in one fixed arena: when it or the
// table is full, it starts over.
struct GlyphEntry {
    // The font that really supplied the glyph, not the one asked for. The entry matches on this
    // pointer, the glyph id and the box size.
    const lv_font_t* font;
    uint32_t gid;
    uint16_t w, h;
    uint32_t at;  // offset in the arena
};
constexpr int kGlyphEntries = 48;
constexpr uint32_t kGlyphArena = 3072;
GlyphEntry g_glyphs[kGlyphEntries];
// Entries in use, kept at the front of g_glyphs.
int g_glyph_cnt;
// Offset of the next free arena byte; stays a multiple of 4.
uint32_t g_glyph_used;
alignas(4) uint8_t g_glyph_arena[kGlyphArena];
// A glyph too large for the arena, decoded for one draw.
uint8_t* g_glyph_big;

// The glyph's coverage, or null when its font cannot give it.
const uint8_t* glyph_bitmap(const lv_font_glyph_dsc_t& g) {
    // Looks the glyph up and decodes it into the arena on a miss, one byte per pixel of its box.
    // The pointer is good until the next call, which may start the arena over or free g_glyph_big,
    // so draw_glyph uses it at once.
    uint32_t n = static_cast<uint32_t>(g.box_w) * g.box_h;
    for (int i = 0; i < g_glyph_cnt; i++) {
        const GlyphEntry& e = g_glyphs[i];
        if (e.font == g.resolved_font && e.gid == g.gid && e.w == g.box_w && e.h == g.box_h) {
            return g_glyph_arena + e.at;
        }
    }
    // The large bitmap of an earlier draw is kept until the next miss, because its user had no
    // point at which to free it.
    lv_free(g_glyph_big);
    g_glyph_big = nullptr;
    if (n > kGlyphArena) {
        g_glyph_big = static_cast<uint8_t*>(lv_malloc(n));
        LV_ASSERT_MALLOC(g_glyph_big);
        return g.resolved_font->get_glyph_bitmap(&g, g_glyph_big) ? g_glyph_big : nullptr;
    }
    // Forgets the whole cache instead of looking for a victim. Glyphs needed again are decoded
    // again.
    if (g_glyph_cnt == kGlyphEntries || g_glyph_used + n > kGlyphArena) {
        g_glyph_cnt = 0;
        g_glyph_used = 0;
    }
    uint8_t* a8 = g_glyph_arena + g_glyph_used;
    // On failure neither counter has moved, so the next glyph simply writes over these bytes.
    if (!g.resolved_font->get_glyph_bitmap(&g, a8)) {
        return nullptr;
    }
    g_glyphs[g_glyph_cnt++] = {g.resolved_font, g.gid, g.box_w, g.box_h, g_glyph_used};
    // Rounds up to a multiple of 4, so 30 bytes take up 32. The arena size is itself a multiple of
    // 4, so the offset cannot pass its end.
    g_glyph_used += (n + 3) & ~3u;
    return a8;
}

void draw_glyph(const Target& t, const lv_area_t& clip, const lv_font_glyph_dsc_t& g, int32_t x,
                int32_t y, const Px& c, lv_opa_t opa, lv_blend_mode_t mode) {
    // Glyphs such as a space may have no pixels but still advance the pen in lv_draw_label.
    if (g.box_w == 0 || g.box_h == 0) {
        return;
    }
    lv_area_t box = {x, y, x + g.box_w - 1, y + g.box_h - 1};
    lv_area_t a;
    // Clipping comes before the lookup, so glyphs outside the clip area are not decoded and push
    // nothing out of the cache.
    if (!lv_area_intersect(&a, &box, &clip)) {
        return;
    }
    const uint8_t* a8 = glyph_bitmap(g);
    if (a8 == nullptr) {
        return;
    }
    // First visible coverage byte: with a box 8 wide, 2 rows cut off above and 3 columns at the
    // left, it is 2 * 8 + 3 = 19 bytes in. The full box width stays the stride.
    const uint8_t* m = a8 + (a.y1 - y) * g.box_w + (a.x1 - x);
    fill_area(t, a, c, opa, m, g.box_w, mode);
}

}  // namespace

namespace lv {

// Forgets one font's glyphs, or the whole cache for null. Entries match on the font's address, so
// this has to happen before that address can belong to another font.
void glyph_cache_drop(const lv_font_t* font) {
    // Keeps the others' entries; their bytes stay where they are.
    int j = 0;
    for (int i = 0; i < g_glyph_cnt; i++) {
        if (font != nullptr && g_glyphs[i].font != font) {
            g_glyphs[j++] = g_glyphs[i];
        }
    }
    g_glyph_cnt = j;
    // Space can be taken back only once no entry is left; until then dropped glyphs leave gaps
    // that last until the arena starts over.
    if (j == 0) {
        g_glyph_used = 0;
    }
}

// Gives back the renderer's heap memory and empties its caches. Drawing may go on afterwards, as
// the tables and buffers are built again when needed.
void draw_release() {
    glyph_cache_drop(nullptr);
    lv_free(g_glyph_big);
    g_glyph_big = nullptr;
    for (Circle& c : g_circles) {
        lv_free(c.heap);
        c.heap = nullptr;
        c.buf = nullptr;
        // Marks the slot as unused. Were the old radius kept, circle would return a slot whose
        // tables are gone.
        c.radius = 0;
        c.used = 0;
    }
    g_mask_row.release();
    g_px_row.release();
    g_grad.release();
}

// Reads one pixel of a decoded image in any of the formats below. It works out the format again
// for each pixel, so source_row keeps it for the less common ones.
void image_get_px(const lv_draw_buf_t* buf, const uint32_t* palette, int32_t x, int32_t y,
                  lv_color_t* c, lv_opa_t* a) {
    const lv_image_header_t& h = buf->header;
    auto cf = static_cast<lv_color_format_t>(h.cf);
    // Indexed buffers carry their palette before the rows.
    uint32_t pal_bytes = lv_color_format_palette_size(cf) * 4;
    // The palette takes four bytes per entry, so the rows of an I4 image with its 16 colours start
    // 64 bytes in.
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
            // Both 16-bit formats without inline alpha step by 2 bytes; ARGB8565 has its alpha as
            // a third byte.
            int32_t sz = cf == LV_COLOR_FORMAT_ARGB8565 ? 3 : 2;
            const uint8_t* p = row + x * sz;
            uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
            // The top bits are repeated in the low ones below, so full scale stays full: a 5-bit
            // 31 becomes 248 + 7 = 255, where a plain shift would stop at 248.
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
        case LV_COLOR_FORMAT_AL88:
            *c = lv_color_make(row[x * 2], row[x * 2], row[x * 2]);
            *a = row[x * 2 + 1];
            return;
        // There is no colour in the image, so black stands in, and the byte is the alpha.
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
            // The leftmost pixel sits in a byte's highest bits. For 2 bits a pixel, x 5 starts at
            // bit 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked with 3.
            uint32_t v = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
            if (lv_color_format_is_alpha_only(cf)) {
                *c = lv_color_black();
                *a = static_cast<lv_opa_t>((v * 255) / ((1u << bpp) - 1));
                return;
            }
            // Palette entries are stored as B, G, R, A from the start of the data.
            const uint8_t* e = buf->data + v * 4;
            *c = lv_color_make(e[2], e[1], e[0]);
            *a = e[3];
            return;
        }
        // An unknown format reads as fully transparent, so nothing is drawn for it.
        default:
            *c = lv_color_black();
            *a = 0;
            return;
    }
}

// Meant to be called while draw_obj_tree is at obj, since the descriptor takes its overall opacity
// from g_obj_opa.
void draw_obj_background(lv_obj_t* obj, lv_layer_t* layer) {
    lv_draw_rect_dsc_t dsc;
    lv_obj_init_draw_rect_dsc(obj, LV_PART_MAIN, &dsc);
    lv_draw_rect(layer, &dsc, &obj->coords);
}

// Draws an object, then its children, then its post events, so later children cover earlier ones
// and post drawing covers them both. The clip area and g_obj_opa serve as the stack of the
// recursion: they are narrowed on the way down and put back on the way up.
void draw_obj_tree(lv_layer_t* layer, lv_obj_t* obj) {
    if (obj->flags & LV_OBJ_FLAG_HIDDEN) {
        return;
    }
    lv_area_t clip_save = layer->_clip_area;
    // An outline lies outside the object's coordinates, so the clip box grows by it: width 2 and
    // pad 3 add 5 pixels on each side. Without this the outline would be cut off.
    int32_t ext = lv_obj_get_style_outline_width(obj, LV_PART_MAIN);
    if (ext > 0) {
        ext += lv_obj_get_style_outline_pad(obj, LV_PART_MAIN);
    }
    lv_area_t box = {obj->coords.x1 - ext, obj->coords.y1 - ext, obj->coords.x2 + ext,
                     obj->coords.y2 + ext};
    lv_area_t clip;
    if (!lv_area_intersect(&clip, &clip_save, &box)) {
        return;
    }
    lv_opa_t opa_save = g_obj_opa;
    // Opacity is inherited by multiplication: half opacity inside half opacity gives about a
    // quarter.
    g_obj_opa = opa_scale(g_obj_opa, lv_obj_get_style_opa(obj, LV_PART_MAIN));
    // A subtree that is practically transparent is skipped as a whole; no draw events are sent for
    // it.
    if (g_obj_opa > LV_OPA_MIN) {
        layer->_clip_area = clip;
        lv_obj_send_event(obj, LV_EVENT_DRAW_MAIN_BEGIN, layer);
        lv_obj_send_event(obj, LV_EVENT_DRAW_MAIN, layer);
        lv_obj_send_event(obj, LV_EVENT_DRAW_MAIN_END, layer);
        // Children are clipped to their parent unless it lets them overflow.
        lv_area_t child_clip;
        bool visible = true;
        if (obj->flags & LV_OBJ_FLAG_OVERFLOW_VISIBLE) {
            // Goes back to the clip area this object was given, so its children may leave its box
            // but not that of an outer ancestor that clips.
            child_clip = clip_save;
        } else {
            // Uses the plain coordinates, not the box grown by the outline, so children do not
            // draw over the outline's area.
            visible = lv_area_intersect(&child_clip, &clip_save, &obj->coords);
        }
        if (visible) {
            for (uint32_t i = 0; i < obj->child_cnt; i++) {
                layer->_clip_area = child_clip;
                draw_obj_tree(layer, obj->children[i]);
            }
        }
        // The children ran with their own clip area; the post events need the object's.
        layer->_clip_area = clip;
        lv_obj_send_event(obj, LV_EVENT_DRAW_POST_BEGIN, layer);
        lv_obj_send_event(obj, LV_EVENT_DRAW_POST, layer);
        lv_obj_send_event(obj, LV_EVENT_DRAW_POST_END, layer);
    }
    // Siblings must start from the parent's values. The returns above leave before either one is
    // changed.
    g_obj_opa = opa_save;
    layer->_clip_area = clip_save;
}

}  // namespace lv

extern "C" {

void lv_draw_rect_dsc_init(lv_draw_rect_dsc_t* dsc) {
    // Zero widths mean no border or outline by default, even though their opacities are set to
    // full below. What results is an opaque white box with square corners.
    memset(dsc, 0, sizeof(*dsc));
    dsc->base_opa = LV_OPA_COVER;
    dsc->bg_opa = LV_OPA_COVER;
    dsc->bg_color = lv_color_white();
    dsc->border_opa = LV_OPA_COVER;
    dsc->border_side = LV_BORDER_SIDE_FULL;
    dsc->outline_opa = LV_OPA_COVER;
}
void lv_draw_label_dsc_init(lv_draw_label_dsc_t* dsc) {
    // Leaves text null, and lv_draw_label draws nothing until the caller sets it.
    memset(dsc, 0, sizeof(*dsc));
    dsc->opa = LV_OPA_COVER;
    dsc->font = lv_font_get_default();
}
void lv_draw_image_dsc_init(lv_draw_image_dsc_t* dsc) {
    // Leaves src null, which lv_draw_image ignores, and recolor_opa 0, so colours are unchanged.
    memset(dsc, 0, sizeof(*dsc));
    dsc->opa = LV_OPA_COVER;
}

void lv_obj_init_draw_rect_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_rect_dsc_t* dsc) {
    lv_draw_rect_dsc_init(dsc);
    // The part opacities below stay unscaled, because lv_draw_rect multiplies them by base_opa.
    // Scaling them here as well would fade the box twice.
    dsc->base_opa = g_obj_opa;
    dsc->bg_opa = lv_obj_get_style_bg_opa(obj, part);
    dsc->bg_color = lv_obj_get_style_bg_color(obj, part);
    dsc->radius = lv_obj_get_style_radius(obj, part);
    dsc->blend_mode = lv_obj_get_style_blend_mode(obj, part);
    if (dsc->bg_opa > LV_OPA_MIN) {
        const lv_grad_dsc_t* grad = lv_obj_get_style_bg_grad(obj, part);
        auto dir = static_cast<lv_grad_dir_t>(lv_obj_get_style_bg_grad_dir(obj, part));
        // A full gradient descriptor takes precedence over the simple pair of main and gradient
        // colour.
        if (grad != nullptr) {
            dsc->bg_grad = *grad;
        } else if (dir != LV_GRAD_DIR_NONE) {
            // Clamped before narrowing, since a stop of 300 would otherwise wrap to 44.
            auto frac = [](int32_t v) { return static_cast<uint8_t>(lv::clampi(v, 0, 255)); };
            dsc->bg_grad.dir = dir;
            dsc->bg_grad.stops_count = 2;
            dsc->bg_grad.stops[0] = {dsc->bg_color, lv_obj_get_style_bg_main_opa(obj, part),
                                     frac(lv_obj_get_style_bg_main_stop(obj, part))};
            dsc->bg_grad.stops[1] = {lv_obj_get_style_bg_grad_color(obj, part),
                                     lv_obj_get_style_bg_grad_opa(obj, part),
                                     frac(lv_obj_get_style_bg_grad_stop(obj, part))};
        }
    }
    dsc->border_width = lv_obj_get_style_border_width(obj, part);
    // Without a width the other border values have no effect, so those lookups are skipped.
    if (dsc->border_width > 0) {
        dsc->border_color = lv_obj_get_style_border_color(obj, part);
        dsc->border_opa = lv_obj_get_style_border_opa(obj, part);
        dsc->border_side = lv_obj_get_style_border_side(obj, part);
    }
    dsc->outline_width = lv_obj_get_style_outline_width(obj, part);
    if (dsc->outline_width > 0) {
        dsc->outline_color = lv_obj_get_style_outline_color(obj, part);
        dsc->outline_opa = lv_obj_get_style_outline_opa(obj, part);
        dsc->outline_pad = lv_obj_get_style_outline_pad(obj, part);
    }
}

void lv_obj_init_draw_label_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_label_dsc_t* dsc) {
    lv_draw_label_dsc_init(dsc);
    dsc->color = lv_obj_get_style_text_color(obj, part);
    // Labels have no base_opa, so the inherited opacity goes in here. The result holds for the
    // object being drawn at this moment.
    dsc->opa = opa_scale(lv_obj_get_style_text_opa(obj, part), g_obj_opa);
    dsc->font = lv_obj_get_style_text_font(obj, part);
    dsc->line_space = lv_obj_get_style_text_line_space(obj, part);
    dsc->letter_space = lv_obj_get_style_text_letter_space(obj, part);
    dsc->align = lv_obj_get_style_text_align(obj, part);
    dsc->blend_mode = lv_obj_get_style_blend_mode(obj, part);
}

void lv_obj_init_draw_image_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_image_dsc_t* dsc) {
    lv_draw_image_dsc_init(dsc);
    // Scaled here for the same reason as in the label descriptor; recolor_opa is a colour mix and
    // is not faded.
    dsc->opa = opa_scale(lv_obj_get_style_image_opa(obj, part), g_obj_opa);
    dsc->recolor = lv_obj_get_style_image_recolor(obj, part);
    dsc->recolor_opa = lv_obj_get_style_image_recolor_opa(obj, part);
    dsc->blend_mode = lv_obj_get_style_blend_mode(obj, part);
}

// Draws background, border and outline in that order, so the border lies over the background's
// edge.
void lv_draw_rect(lv_layer_t* layer, const lv_draw_rect_dsc_t* dsc, const lv_area_t* coords) {
    const lv_area_t& a = *coords;
    if (lv_area_get_width(&a) <= 0 || lv_area_get_height(&a) <= 0) {
        return;
    }
    // Worked on as a copy, so the caller can use its descriptor again without the opacities being
    // scaled twice.
    lv_draw_rect_dsc_t d = *dsc;
    d.bg_opa = opa_scale(d.bg_opa, d.base_opa);
    d.border_opa = opa_scale(d.border_opa, d.base_opa);
    d.outline_opa = opa_scale(d.outline_opa, d.base_opa);
    if (d.bg_opa > LV_OPA_MIN) {
        lv_area_t bg = a;
        // Under a covering border the background stays a pixel inside, so
        // its anti-aliased corner does not show through the border's.
        if (d.border_width > 1 && d.border_opa >= LV_OPA_MAX && d.radius != 0) {
            // Only sides with a border move in. Being wider than one pixel, the border still
            // covers the gap this leaves.
            bg.x1 += (d.border_side & LV_BORDER_SIDE_LEFT) ? 1 : 0;
            bg.y1 += (d.border_side & LV_BORDER_SIDE_TOP) ? 1 : 0;
            bg.x2 -= (d.border_side & LV_BORDER_SIDE_RIGHT) ? 1 : 0;
            bg.y2 -= (d.border_side & LV_BORDER_SIDE_BOTTOM) ? 1 : 0;
        }
        lv_grad_dsc_t grad = d.bg_grad;
        if (grad.dir == LV_GRAD_DIR_NONE) {
            // draw_fill goes by the number of stops first, so leftover stops are switched off
            // here.
            grad.stops_count = 0;
        }
        draw_fill(layer, bg, d.bg_color, d.bg_opa, d.radius, grad, d.blend_mode);
    }
    draw_border(layer, a, d);
    draw_outline(layer, a, d);
}

// Breaks the text into lines with text_line, places each line by the alignment and draws the
// glyphs that fall in the clip area.
void lv_draw_label(lv_layer_t* layer, const lv_draw_label_dsc_t* dsc, const lv_area_t* coords) {
    if (dsc->text == nullptr || dsc->opa <= LV_OPA_MIN) {
        return;
    }
    const lv_font_t* font = dsc->font != nullptr ? dsc->font : lv_font_get_default();
    if (font == nullptr) {
        return;
    }
    Target t = target(layer);
    const lv_area_t& clip = layer->_clip_area;
    Px c = to_px(dsc->color);
    int32_t line_h = lv_font_get_line_height(font) + dsc->line_space;
    // Without wrapping the width limit is out of reach, so the area's width does not break lines.
    int32_t max_w = dsc->wrap ? lv_area_get_width(coords) : LV_COORD_MAX;
    const char* txt = dsc->text;
    uint32_t i = 0;
    int32_t y = coords->y1 + dsc->ofs_y;
    while (txt[i] != '\0') {
        uint32_t start = i;
        int32_t lw = 0;
        uint32_t next = 0;
        // Returns where the line's visible text ends; lw receives its width and next the start of
        // the following line.
        uint32_t end = lv::text_line(txt, start, font, dsc->letter_space, max_w, &lw, &next);
        int32_t x = coords->x1 + dsc->ofs_x;
        if (dsc->align == LV_TEXT_ALIGN_CENTER) {
            // A line wider than the area sticks out evenly on both sides: 120 in an area of 100
            // starts 10 pixels to the left of it.
            x += (lv_area_get_width(coords) - lw) / 2;
        } else if (dsc->align == LV_TEXT_ALIGN_RIGHT) {
            x += lv_area_get_width(coords) - lw;
        }
        // Lines outside the clip area are measured but not drawn, because the start of each line
        // depends on the one before.
        if (y + line_h > clip.y1 && y <= clip.y2) {
            for (uint32_t k = start; k < end && x <= clip.x2;) {
                // Moves k past the character, so skipping a missing glyph below still makes
                // progress.
                uint32_t cp = lv_text_utf8_next(txt, &k);
                lv_font_glyph_dsc_t g;
                if (!lv_font_get_glyph_dsc(font, &g, cp, 0)) {
                    continue;
                }
                const lv_font_t* f = g.resolved_font;
                // Line height less base_line is the baseline's distance from the top, taken from
                // the font that supplied the glyph. With 20, 4, a box 10 high and ofs_y -2, the
                // glyph starts at 16 - 10 + 2 = 8 below y.
                int32_t gy = y + (f->line_height - f->base_line) - g.box_h - g.ofs_y;
                draw_glyph(t, clip, g, x + g.ofs_x, gy, c, dsc->opa, dsc->blend_mode);
                x += g.adv_w + dsc->letter_space;
            }
        }
        y += line_h;
        // Ends the loop if the line breaker did not move forward, which would otherwise repeat the
        // same line forever.
        if (next <= i) {
            break;
        }
        i = next;
        if (y > clip.y2) {
            break;
        }
    }
}

void lv_draw_image(lv_layer_t* layer, const lv_draw_image_dsc_t* dsc, const lv_area_t* coords) {
    if (dsc->src == nullptr || dsc->opa <= LV_OPA_MIN) {
        return;
    }
    lv_area_t draw;
    // Tested before opening the decoder, so an image outside the clip area costs no decoding.
    if (!lv_area_intersect(&draw, coords, &layer->_clip_area)) {
        return;
    }
    lv_image_decoder_dsc_t d;
    lv_image_decoder_args_t args;
    memset(&args, 0, sizeof(args));
    // From here on the decoder is open, and each way out has to close it.
    if (lv_image_decoder_open(&d, dsc->src, &args) != LV_RESULT_OK) {
        return;
    }
    auto cf = static_cast<lv_color_format_t>(d.header.cf);
    bool alpha_only = lv_color_format_is_alpha_only(cf);
    // Grey images keep their own values; colour images take the recolour.
    bool grey = cf == LV_COLOR_FORMAT_L8 || cf == LV_COLOR_FORMAT_AL88;
    bool recolor = !alpha_only && !grey && dsc->recolor_opa > LV_OPA_MIN;
    // For these formats the mask is left out, which lets image_row copy rows directly. Indexed
    // images count as having alpha, since their palette entries carry one.
    bool has_alpha = !(cf == LV_COLOR_FORMAT_L8 || cf == LV_COLOR_FORMAT_RGB888 ||
                       cf == LV_COLOR_FORMAT_XRGB8888 || cf == LV_COLOR_FORMAT_RGB565);
    // Colour times strength, in the order B, G, R, computed once for the image.
    uint32_t rc[3] = {dsc->recolor.blue * static_cast<uint32_t>(dsc->recolor_opa),
                      dsc->recolor.green * static_cast<uint32_t>(dsc->recolor_opa),
                      dsc->recolor.red * static_cast<uint32_t>(dsc->recolor_opa)};
    uint32_t rinv = 255u - dsc->recolor_opa;
    Target t = target(layer);
    Px tint = to_px(dsc->recolor);
    int32_t w = d.header.w;
    int32_t h = d.header.h;
    // The image is drawn once from the top left corner at its own size; an area larger than the
    // image stays untouched beyond it.
    draw.x2 = min32(draw.x2, coords->x1 + w - 1);
    draw.y2 = min32(draw.y2, coords->y1 + h - 1);
    int32_t n = draw.x2 - draw.x1 + 1;
    if (n <= 0) {
        lv_image_decoder_close(&d);
        return;
    }
    // Colours and alphas share the scratch row, n of the first followed by n of the second.
    auto* px = reinterpret_cast<Px*>(g_px_row.get(static_cast<size_t>(n) * (sizeof(Px) + 1)));
    auto* alpha = reinterpret_cast<uint8_t*>(px + n);
    // Takes one image row from reading to blending. sx and sy count within buf, while y is the
    // screen row it lands on.
    auto put_row = [&](const lv_draw_buf_t* buf, int32_t sx, int32_t sy, int32_t y) {
        source_row(buf, d.palette, sx, sy, n, px, alpha);
        if (recolor) {
            for (int32_t i = 0; i < n; i++) {
                Px& p = px[i];
                p.b = static_cast<uint8_t>((rc[0] + p.b * rinv) >> 8);
                p.g = static_cast<uint8_t>((rc[1] + p.g * rinv) >> 8);
                p.r = static_cast<uint8_t>((rc[2] + p.r * rinv) >> 8);
                // The grey value has to follow the new colour, because L8 layers read nothing
                // else.
                p.l = lum(p.r, p.g, p.b);
            }
        }
        uint8_t* dst = t.at(draw.x1, y);
        if (alpha_only) {
            // An alpha-only image is the recolour through its alpha.
            color_row(dst, n, t.bytes, tint, dsc->opa, alpha, dsc->blend_mode);
        } else {
            image_row(dst, n, t.bytes, px, dsc->opa, has_alpha ? alpha : nullptr, dsc->blend_mode);
        }
    };
    // The decoder has the whole image in memory, so rows are read straight from it.
    if (d.decoded != nullptr) {
        for (int32_t y = draw.y1; y <= draw.y2; y++) {
            put_row(d.decoded, draw.x1 - coords->x1, y - coords->y1, y);
        }
    } else {
        // Line by line, over the part of the image that shows.
        lv_area_t full = {draw.x1 - coords->x1, draw.y1 - coords->y1, draw.x2 - coords->x1,
                          draw.y2 - coords->y1};
        // LV_COORD_MIN tells the decoder that no line has been read yet; each call then moves line
        // on to the next one.
        lv_area_t line = {0, LV_COORD_MIN, 0, LV_COORD_MIN};
        while (lv_image_decoder_get_area(&d, &full, &line) == LV_RESULT_OK) {
            if (d.decoded == nullptr) {
                break;
            }
            // The buffer holds just the current line, hence row 0, and its first pixel is line.x1,
            // not the image's left edge.
            put_row(d.decoded, full.x1 - line.x1, 0, coords->y1 + line.y1);
            // Stops after the last visible row, so the rest of the image is not decoded.
            if (line.y1 >= full.y2) {
                break;
            }
        }
    }
    lv_image_decoder_close(&d);
}

}  // extern "C"
