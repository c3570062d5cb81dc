// Sizes (pixels, percent, size to content), alignment, flex layout.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Turns size, alignment and flex styles into absolute pixel coordinates. lv_obj_update_layout
// repeats a pass while the screen's layout flag is set; a pass gives the screen the display's
// size, then walks the tree from parent to child, because percent sizes and positions need the
// parent's finished coords. calc_size and content_extent call each other to measure, flex_layout
// or align_point chooses the position, and set_coords stores it, requests the redraw and reports
// size changes. The position and size setters write styles, so coords keep their old values until
// the next pass.
int32_t pad(const lv_obj_t* o, lv_style_prop_t p) {
    return lv_obj_get_style_prop(o, LV_PART_MAIN, p).num;
}

// One of these flags is enough to take a child out of the flex flow; layout_children then places
// it by alignment instead. flex_layout counts and fills its item array with this same test, so the
// two loops must go on agreeing or the array would overrun.
bool in_layout(const lv_obj_t* c) {
    return (c->flags & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_FLOATING)) ==
           0;
}

// Returns the raw style value, which may still be a percent or LV_SIZE_CONTENT. A matching style
// wins, then the first nonzero default going up the class chain, then size to content.
int32_t style_size(const lv_obj_t* obj, bool hor) {
    lv_style_prop_t p = hor ? LV_STYLE_WIDTH : LV_STYLE_HEIGHT;
    // Without a style the class chain's default applies.
    for (const lv_obj_t* o = obj; o != nullptr; o = nullptr) {
        for (uint32_t i = 0; i < o->style_cnt; i++) {
            // Only styles of the main part in a state the object is in size it
            // (a scroll bar's width is not the object's).
            const lv_style_selector_t sel = o->styles[i].selector;
            // The state test drops a style that asks for a state bit the object lacks: selector
            // states 0x3 on an object in state 0x1 leave 0x2, so it is skipped. A selector without
            // state bits passes.
            if ((sel & LV_PART_ANY) != LV_PART_MAIN || (sel & LV_STATE_ANY & ~o->state) != 0) {
                continue;
            }
            lv_style_value_t v;
            if (lv_style_get_prop(o->styles[i].style, p, &v) == LV_RESULT_OK) {
                // The hit only proves that some applicable style sets the property; the normal
                // lookup then decides which one counts when several do.
                return lv_obj_get_style_prop(obj, LV_PART_MAIN, p).num;
            }
        }
    }
    for (const lv_obj_class_t* c = obj->class_p; c != nullptr; c = c->base_class) {
        int32_t d = hor ? c->width_def : c->height_def;
        // A default of 0 means the class sets none, so the search goes on in its base class.
        if (d != 0) {
            return d;
        }
    }
    return LV_SIZE_CONTENT;
}

// Takes a percent of ref and passes other values through. The product is 64-bit so that large
// sizes cannot overflow, and the division truncates: 50 percent of 101 is 50.
int32_t resolve(int32_t v, int32_t ref) {
    if (LV_COORD_IS_PCT(v)) {
        return static_cast<int32_t>((static_cast<int64_t>(ref) * LV_COORD_GET_PCT(v)) / 100);
    }
    return v;
}

// Declared early because content_extent and calc_size are mutually recursive: a content-sized
// parent measures children that may be content-sized too.
int32_t calc_size(lv_obj_t* obj, bool hor, int32_t ref);

// Size the children need, for a parent that sizes to its content.
int32_t content_extent(lv_obj_t* obj, bool hor) {
    // The object's own content, such as text, is a lower bound for the result, applied at the end.
    int32_t self = hor ? lv_obj_get_self_width(obj) : lv_obj_get_self_height(obj);
    bool flex = lv_obj_get_style_layout(obj, LV_PART_MAIN) == LV_LAYOUT_FLEX;
    uint32_t flow = lv_obj_get_style_flex_flow(obj, LV_PART_MAIN);
    // True when hor is the direction the items run in: a row with hor set compares false with true
    // and gives true, a column with hor set gives false.
    bool main_axis = flex && (((flow & LV_FLEX_COLUMN) != 0) != hor);
    int32_t gap = pad(obj, hor ? LV_STYLE_PAD_COLUMN : LV_STYLE_PAD_ROW);
    int32_t ext = 0;
    int32_t n = 0;
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        lv_obj_t* c = obj->children[i];
        if (c->flags & LV_OBJ_FLAG_HIDDEN) {
            continue;
        }
        int32_t cs = style_size(c, hor);
        // A percent of a content-sized parent is unknown: it adds nothing.
        int32_t s = LV_COORD_IS_PCT(cs) ? 0 : calc_size(c, hor, 0);
        // Margins are added for children in the flex flow; the others are measured from their
        // offset and size alone.
        int32_t m = pad(c, hor ? LV_STYLE_MARGIN_LEFT : LV_STYLE_MARGIN_TOP) +
                    pad(c, hor ? LV_STYLE_MARGIN_RIGHT : LV_STYLE_MARGIN_BOTTOM);
        // Along the main axis sizes add up with a gap before each item but the first; across it
        // the largest counts. Items of 30x20 and 50x40 in a row with gap 10 and no margins need 90
        // by 40.
        if (flex && in_layout(c)) {
            if (main_axis) {
                ext += s + m + (n > 0 ? gap : 0);
            } else {
                ext = s + m > ext ? s + m : ext;
            }
            n++;
        } else {
            // A child outside the flow needs room up to its far edge, so its x or y offset counts:
            // offset 15 and size 40 ask for 55.
            int32_t pos = LV_COORD_IS_PCT(cs) ? 0 : pad(c, hor ? LV_STYLE_X : LV_STYLE_Y);
            int32_t e = pos + s;
            ext = e > ext ? e : ext;
        }
    }
    return ext > self ? ext : self;
}

// Gives the final size on one axis, with ref as the length that percents refer to. content_extent
// leaves out the padding, so it is added here to get the border box.
int32_t calc_size(lv_obj_t* obj, bool hor, int32_t ref) {
    int32_t v = style_size(obj, hor);
    int32_t s;
    if (v == LV_SIZE_CONTENT) {
        s = content_extent(obj, hor) + pad(obj, hor ? LV_STYLE_PAD_LEFT : LV_STYLE_PAD_TOP) +
            pad(obj, hor ? LV_STYLE_PAD_RIGHT : LV_STYLE_PAD_BOTTOM);
    } else {
        s = resolve(v, ref);
    }
    int32_t mx = resolve(pad(obj, hor ? LV_STYLE_MAX_WIDTH : LV_STYLE_MAX_HEIGHT), ref);
    int32_t mn = resolve(pad(obj, hor ? LV_STYLE_MIN_WIDTH : LV_STYLE_MIN_HEIGHT), ref);
    // The minimum is applied after the maximum and so wins a conflict: size 100 with maximum 50
    // and minimum 80 ends as 80.
    if (s > mx) {
        s = mx;
    }
    if (s < mn) {
        s = mn;
    }
    return s < 0 ? 0 : s;
}

// Finds the top left corner for a w by h box. An align value without a case leaves x and y
// untouched, which is why the caller presets them to 0.
void align_point(lv_align_t align, const lv_area_t& base, bool base_is_parent, int32_t pl,
                 int32_t pt, int32_t pr, int32_t pb, int32_t w, int32_t h, int32_t* x, int32_t* y) {
    // Inside alignments use the base's content box, outside ones its border box.
    int32_t bx1 = base.x1 + (base_is_parent ? pl : 0);
    int32_t by1 = base.y1 + (base_is_parent ? pt : 0);
    int32_t bx2 = base.x2 - (base_is_parent ? pr : 0);
    int32_t by2 = base.y2 - (base_is_parent ? pb : 0);
    // Areas include both end pixels, hence the + 1 here and in the right and bottom cases. For a
    // content box from x 10 to 109 and w 20, bw is 100, the middle starts at 50 and the right
    // alignment at 90, covering 90 to 109.
    int32_t bw = bx2 - bx1 + 1;
    int32_t bh = by2 - by1 + 1;
    int32_t cx = bx1 + (bw - w) / 2;
    int32_t cy = by1 + (bh - h) / 2;
    switch (align) {
        case LV_ALIGN_DEFAULT:
        case LV_ALIGN_TOP_LEFT:
            *x = bx1, *y = by1;
            break;
        case LV_ALIGN_TOP_MID:
            *x = cx, *y = by1;
            break;
        case LV_ALIGN_TOP_RIGHT:
            *x = bx2 - w + 1, *y = by1;
            break;
        case LV_ALIGN_BOTTOM_LEFT:
            *x = bx1, *y = by2 - h + 1;
            break;
        case LV_ALIGN_BOTTOM_MID:
            *x = cx, *y = by2 - h + 1;
            break;
        case LV_ALIGN_BOTTOM_RIGHT:
            *x = bx2 - w + 1, *y = by2 - h + 1;
            break;
        case LV_ALIGN_LEFT_MID:
            *x = bx1, *y = cy;
            break;
        case LV_ALIGN_RIGHT_MID:
            *x = bx2 - w + 1, *y = cy;
            break;
        case LV_ALIGN_CENTER:
            *x = cx, *y = cy;
            break;
        // The outside cases make the box touch the base without overlapping: with base.y1 at 100
        // and h 30, y is 70 and the box ends at row 99. Below or to the right it starts one pixel
        // past the base's last one.
        case LV_ALIGN_OUT_TOP_LEFT:
            *x = base.x1, *y = base.y1 - h;
            break;
        case LV_ALIGN_OUT_TOP_MID:
            *x = base.x1 + (lv_area_get_width(&base) - w) / 2, *y = base.y1 - h;
            break;
        case LV_ALIGN_OUT_TOP_RIGHT:
            *x = base.x2 - w + 1, *y = base.y1 - h;
            break;
        case LV_ALIGN_OUT_BOTTOM_LEFT:
            *x = base.x1, *y = base.y2 + 1;
            break;
        case LV_ALIGN_OUT_BOTTOM_MID:
            *x = base.x1 + (lv_area_get_width(&base) - w) / 2, *y = base.y2 + 1;
            break;
        case LV_ALIGN_OUT_BOTTOM_RIGHT:
            *x = base.x2 - w + 1, *y = base.y2 + 1;
            break;
        case LV_ALIGN_OUT_LEFT_TOP:
            *x = base.x1 - w, *y = base.y1;
            break;
        case LV_ALIGN_OUT_LEFT_MID:
            *x = base.x1 - w, *y = base.y1 + (lv_area_get_height(&base) - h) / 2;
            break;
        case LV_ALIGN_OUT_LEFT_BOTTOM:
            *x = base.x1 - w, *y = base.y2 - h + 1;
            break;
        case LV_ALIGN_OUT_RIGHT_TOP:
            *x = base.x2 + 1, *y = base.y1;
            break;
        case LV_ALIGN_OUT_RIGHT_MID:
            *x = base.x2 + 1, *y = base.y1 + (lv_area_get_height(&base) - h) / 2;
            break;
        case LV_ALIGN_OUT_RIGHT_BOTTOM:
            *x = base.x2 + 1, *y = base.y2 - h + 1;
            break;
    }
}

// Commits a computed box. Translation is added here, after the layout has been worked out, so it
// shifts the object without moving its siblings.
void set_coords(lv_obj_t* obj, int32_t x, int32_t y, int32_t w, int32_t h) {
    x += lv_obj_get_style_translate_x(obj, LV_PART_MAIN);
    y += lv_obj_get_style_translate_y(obj, LV_PART_MAIN);
    lv_area_t n = {x, y, x + w - 1, y + h - 1};
    lv_area_t old = obj->coords;
    // An unchanged box ends here, so repeated passes over a settled tree cause no redraws and no
    // events.
    if (memcmp(&n, &old, sizeof(n)) == 0) {
        return;
    }
    // Invalidated once with the old coords, to clear where the object was, and once with the new
    // ones, to draw it where it is now.
    lv_obj_invalidate(obj);
    obj->coords = n;
    lv_obj_invalidate(obj);
    // A plain move sends no event. The handler gets a pointer to a local copy of the old area,
    // valid only during the call, while obj->coords already holds the new one.
    if (lv_area_get_width(&old) != w || lv_area_get_height(&old) != h) {
        lv_obj_send_event(obj, LV_EVENT_SIZE_CHANGED, &old);
    }
}

// Scratch record for one child during a flex pass. In a row main is the width and cross the
// height, in a column the reverse, which lets the arithmetic below ignore the direction.
struct FlexItem {
    lv_obj_t* obj;
    int32_t main;  // size along the main axis
    int32_t cross;
    // Margins before and after the item, the m_ pair along the main axis and the c_ pair across
    // it.
    int32_t m_before, m_after, c_before, c_after;
    // Weight in sharing the free space; 0 keeps the measured size.
    uint8_t grow;
};

// Turns leftover space into a start offset and an addition to each gap. With free 60 and 3 items,
// evenly gives 15 for both, around gives start 10 and gap 20, between gives start 0 and gap 30. n
// must be at least 1, as it is a divisor.
void place_main(lv_flex_align_t place, int32_t free, int32_t n, int32_t* start, int32_t* gap_add) {
    *start = 0;
    *gap_add = 0;
    // Without space to spread, the spacing modes pack from the start. The comparison relies on
    // those modes being numbered from SPACE_EVENLY upward. End and center do go on with a negative
    // free, so overflowing items stick out before the start.
    if (free <= 0 && place >= LV_FLEX_ALIGN_SPACE_EVENLY) {
        return;
    }
    switch (place) {
        case LV_FLEX_ALIGN_END:
            *start = free;
            break;
        case LV_FLEX_ALIGN_CENTER:
            *start = free / 2;
            break;
        case LV_FLEX_ALIGN_SPACE_EVENLY:
            *gap_add = free / (n + 1);
            *start = *gap_add;
            break;
        case LV_FLEX_ALIGN_SPACE_AROUND:
            *gap_add = free / n;
            *start = *gap_add / 2;
            break;
        // A single item has no gap to widen and stays at the start; the test also avoids dividing
        // by zero.
        case LV_FLEX_ALIGN_SPACE_BETWEEN:
            *gap_add = n > 1 ? free / (n - 1) : 0;
            break;
        default:
            break;
    }
}

// Lays the children in the flow out on a single line: measure them all, share or distribute the
// leftover length, then place them. The object's own coords must be final before this runs.
void flex_layout(lv_obj_t* obj) {
    uint32_t flow = lv_obj_get_style_flex_flow(obj, LV_PART_MAIN);
    bool row = (flow & LV_FLEX_COLUMN) == 0;
    bool reverse = (flow & LV_FLEX_REVERSE) != 0;
    int32_t cw = lv_obj_get_content_width(obj);
    int32_t ch = lv_obj_get_content_height(obj);
    int32_t main_avail = row ? cw : ch;
    int32_t cross_avail = row ? ch : cw;
    int32_t gap = pad(obj, row ? LV_STYLE_PAD_COLUMN : LV_STYLE_PAD_ROW);
    // Children move against the scroll offset: scroll_x 40 puts them 40 pixels further left.
    int32_t x0 = obj->coords.x1 + pad(obj, LV_STYLE_PAD_LEFT) - obj->scroll_x;
    int32_t y0 = obj->coords.y1 + pad(obj, LV_STYLE_PAD_TOP) - obj->scroll_y;
    auto main_place = static_cast<lv_flex_align_t>(lv_obj_get_style_flex_main_place(obj, 0));
    auto cross_place = static_cast<lv_flex_align_t>(lv_obj_get_style_flex_cross_place(obj, 0));

    uint32_t n = 0;
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        n += in_layout(obj->children[i]) ? 1 : 0;
    }
    // Later steps depend on n being at least 1: the n - 1 gaps are unsigned, and SPACE_AROUND
    // divides by n.
    if (n == 0) {
        return;
    }
    auto* items = static_cast<FlexItem*>(lv_malloc(n * sizeof(FlexItem)));
    LV_ASSERT_MALLOC(items);
    uint32_t k = 0;
    int32_t used = 0;
    uint32_t grow_sum = 0;
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        // Reversing changes the order in which children are taken; the line is still filled from
        // the left or top.
        lv_obj_t* c = obj->children[reverse ? obj->child_cnt - 1 - i : i];
        if (!in_layout(c)) {
            continue;
        }
        FlexItem& it = items[k++];
        it.obj = c;
        it.grow = lv_obj_get_style_flex_grow(c, LV_PART_MAIN);
        // Both branches work out the width before the height, because the height of wrapped text
        // depends on the width.
        if (row) {
            it.main = calc_size(c, true, main_avail);
            c->coords.x2 = c->coords.x1 + it.main - 1;
            it.cross = calc_size(c, false, cross_avail);
        } else {
            it.cross = calc_size(c, true, cross_avail);
            c->coords.x2 = c->coords.x1 + it.cross - 1;
            it.main = calc_size(c, false, main_avail);
        }
        it.m_before = pad(c, row ? LV_STYLE_MARGIN_LEFT : LV_STYLE_MARGIN_TOP);
        it.m_after = pad(c, row ? LV_STYLE_MARGIN_RIGHT : LV_STYLE_MARGIN_BOTTOM);
        it.c_before = pad(c, row ? LV_STYLE_MARGIN_TOP : LV_STYLE_MARGIN_LEFT);
        it.c_after = pad(c, row ? LV_STYLE_MARGIN_BOTTOM : LV_STYLE_MARGIN_RIGHT);
        // A growing item gives up its measured length and gets one from the free space alone; its
        // margins still count as used.
        if (it.grow > 0) {
            grow_sum += it.grow;
            it.main = 0;
        }
        used += it.main + it.m_before + it.m_after;
    }
    used += gap * static_cast<int32_t>(n - 1);
    // Negative when the items do not fit.
    int32_t free = main_avail - used;
    if (grow_sum > 0) {
        // Growing items share what is left, the remainder to the first ones.
        int32_t share = free > 0 ? free : 0;
        int32_t given = 0;
        uint32_t acc = 0;
        for (uint32_t i = 0; i < n; i++) {
            if (items[i].grow == 0) {
                continue;
            }
            acc += items[i].grow;
            // Rounding the running total rather than each part makes the lengths add up to share
            // exactly: 100 split over three items of weight 1 gives totals 33, 66 and 100, so
            // lengths 33, 33 and 34.
            int32_t upto = static_cast<int32_t>((static_cast<int64_t>(share) * acc) / grow_sum);
            items[i].main = upto - given;
            given = upto;
        }
        // The growing items have taken the space, so main_place has nothing left to distribute.
        free = 0;
    }
    int32_t start = 0;
    int32_t gap_add = 0;
    place_main(main_place, free, static_cast<int32_t>(n), &start, &gap_add);
    int32_t pos = start;
    for (uint32_t i = 0; i < n; i++) {
        FlexItem& it = items[i];
        // Cross placement is per item, within its margins: 100 available, size 40 and a margin of
        // 10 before it leave 50, so centering puts it at 10 + 25 = 35. Values other than end and
        // center act as start.
        int32_t cfree = cross_avail - it.cross - it.c_before - it.c_after;
        int32_t cpos = it.c_before;
        if (cross_place == LV_FLEX_ALIGN_END) {
            cpos += cfree;
        } else if (cross_place == LV_FLEX_ALIGN_CENTER) {
            cpos += cfree / 2;
        }
        pos += it.m_before;
        if (row) {
            set_coords(it.obj, x0 + pos, y0 + cpos, it.main, it.cross);
        } else {
            set_coords(it.obj, x0 + cpos, y0 + pos, it.cross, it.main);
        }
        pos += it.main + it.m_after + gap + gap_add;
    }
    lv_free(items);
}

// Places the direct children of an object whose own coords are already final. Flex items go first,
// then the children outside the flow are sized and aligned one by one.
void layout_children(lv_obj_t* obj) {
    bool flex = lv_obj_get_style_layout(obj, LV_PART_MAIN) == LV_LAYOUT_FLEX;
    int32_t cw = lv_obj_get_content_width(obj);
    int32_t ch = lv_obj_get_content_height(obj);
    int32_t pl = pad(obj, LV_STYLE_PAD_LEFT);
    int32_t pt = pad(obj, LV_STYLE_PAD_TOP);
    int32_t pr = pad(obj, LV_STYLE_PAD_RIGHT);
    int32_t pb = pad(obj, LV_STYLE_PAD_BOTTOM);
    if (flex) {
        flex_layout(obj);
    }
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        lv_obj_t* c = obj->children[i];
        if (flex && in_layout(c)) {
            continue;
        }
        int32_t w = calc_size(c, true, cw);
        // Text wraps at the new width: the height is computed against it.
        // The old area comes back before the move, so that both get redrawn.
        lv_area_t before = c->coords;
        c->coords.x2 = c->coords.x1 + w - 1;
        int32_t h = calc_size(c, false, ch);
        c->coords = before;
        int32_t x = 0;
        int32_t y = 0;
        auto align = static_cast<lv_align_t>(lv_obj_get_style_align(c, LV_PART_MAIN));
        lv_area_t base = obj->coords;
        bool is_parent = true;
        // The coords of an align-to target already include the scrolling of its parent, so nothing
        // is taken off for it.
        if (c->align_base != nullptr && c->align_base != obj) {
            base = c->align_base->coords;
            is_parent = false;
        } else if ((c->flags & LV_OBJ_FLAG_FLOATING) == 0) {
            base.x1 -= obj->scroll_x;
            base.x2 -= obj->scroll_x;
            base.y1 -= obj->scroll_y;
            base.y2 -= obj->scroll_y;
        }
        align_point(align, base, is_parent, pl, pt, pr, pb, w, h, &x, &y);
        // The x and y styles are offsets from the aligned position: with LV_ALIGN_BOTTOM_RIGHT, x
        // -10 leaves 10 pixels to the right edge of the content box.
        x += pad(c, LV_STYLE_X);
        y += pad(c, LV_STYLE_Y);
        set_coords(c, x, y, w, h);
    }
}

// Parents are placed before their children are visited, since each level reads the coords stored
// by the one above.
void layout_tree(lv_obj_t* obj) {
    layout_children(obj);
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        layout_tree(obj->children[i]);
    }
    // Sent after the whole subtree is placed, and in each pass, whether or not something moved.
    if (lv_obj_get_style_layout(obj, LV_PART_MAIN) != LV_LAYOUT_NONE) {
        lv_obj_send_event(obj, LV_EVENT_LAYOUT_CHANGED, nullptr);
    }
}

}  // namespace

extern "C" {

// The flag lives on the screen, so one dirty object causes a pass over its whole tree.
void lv_obj_mark_layout_as_dirty(lv_obj_t* obj) {
    if (obj == nullptr) {
        return;
    }
    lv_obj_get_screen(obj)->layout_inv = true;
}

// Returns at once when the screen is clean. If handlers still dirty the tree in the fourth round,
// the flag stays set for the next call.
void lv_obj_update_layout(const lv_obj_t* obj) {
    lv_obj_t* scr = lv_obj_get_screen(obj);
    // Layout callbacks may dirty the tree again; a few rounds settle it.
    for (int round = 0; round < 4 && scr->layout_inv; round++) {
        // Cleared before the pass, so that a mark set by a handler during it survives and brings
        // another round.
        scr->layout_inv = false;
        lv::layout_update(scr);
    }
}

// x and y are offsets from the point given by the alignment, not screen coordinates. Selector 0
// stands for the main part in the default state.
void lv_obj_set_pos(lv_obj_t* obj, int32_t x, int32_t y) {
    lv_obj_set_x(obj, x);
    lv_obj_set_y(obj, y);
}
void lv_obj_set_x(lv_obj_t* obj, int32_t x) {
    lv_obj_set_style_x(obj, x, 0);
}
void lv_obj_set_y(lv_obj_t* obj, int32_t y) {
    lv_obj_set_style_y(obj, y, 0);
}
void lv_obj_set_size(lv_obj_t* obj, int32_t w, int32_t h) {
    lv_obj_set_width(obj, w);
    lv_obj_set_height(obj, h);
}
void lv_obj_set_width(lv_obj_t* obj, int32_t w) {
    lv_obj_set_style_width(obj, w, 0);
}
void lv_obj_set_height(lv_obj_t* obj, int32_t h) {
    lv_obj_set_style_height(obj, h, 0);
}
// Dropping the align-to target makes the new alignment refer to the parent again.
void lv_obj_set_align(lv_obj_t* obj, lv_align_t align) {
    obj->align_base = nullptr;
    lv_obj_set_style_align(obj, align, 0);
}
void lv_obj_align(lv_obj_t* obj, lv_align_t align, int32_t x_ofs, int32_t y_ofs) {
    lv_obj_set_align(obj, align);
    lv_obj_set_pos(obj, x_ofs, y_ofs);
}
void lv_obj_align_to(lv_obj_t* obj, const lv_obj_t* base, lv_align_t align, int32_t x_ofs,
                     int32_t y_ofs) {
    LV_ASSERT_NULL(obj);
    lv_obj_align(obj, align, x_ofs, y_ofs);
    // Has to follow lv_obj_align, which resets align_base to null through lv_obj_set_align.
    obj->align_base = base;
    lv_obj_update_layout(obj);
}
void lv_obj_center(lv_obj_t* obj) {
    lv_obj_align(obj, LV_ALIGN_CENTER, 0, 0);
}

void lv_obj_get_coords(const lv_obj_t* obj, lv_area_t* coords) {
    *coords = obj->coords;
}
// Distance between the border box corners of object and parent, from the last layout. It can
// differ from the x style, as padding, alignment, scrolling and translation are all in it.
int32_t lv_obj_get_x(const lv_obj_t* obj) {
    return obj->parent == nullptr ? obj->coords.x1 : obj->coords.x1 - obj->parent->coords.x1;
}
int32_t lv_obj_get_y(const lv_obj_t* obj) {
    return obj->parent == nullptr ? obj->coords.y1 : obj->coords.y1 - obj->parent->coords.y1;
}
int32_t lv_obj_get_width(const lv_obj_t* obj) {
    return lv_area_get_width(&obj->coords);
}
int32_t lv_obj_get_height(const lv_obj_t* obj) {
    return lv_area_get_height(&obj->coords);
}
// Width inside the padding, never negative: a width of 30 with padding 20 on each side gives 0.
int32_t lv_obj_get_content_width(const lv_obj_t* obj) {
    int32_t v = lv_obj_get_width(obj) - pad(obj, LV_STYLE_PAD_LEFT) - pad(obj, LV_STYLE_PAD_RIGHT);
    return v > 0 ? v : 0;
}
int32_t lv_obj_get_content_height(const lv_obj_t* obj) {
    int32_t v = lv_obj_get_height(obj) - pad(obj, LV_STYLE_PAD_TOP) - pad(obj, LV_STYLE_PAD_BOTTOM);
    return v > 0 ? v : 0;
}

// Asks the object's event handlers, which write into p; if none answers, the size stays 0. The
// cast is there because sending an event needs a non-const object.
int32_t lv_obj_get_self_width(const lv_obj_t* obj) {
    lv_point_t p = {0, 0};
    lv_obj_send_event(const_cast<lv_obj_t*>(obj), LV_EVENT_GET_SELF_SIZE, &p);
    return p.x;
}
int32_t lv_obj_get_self_height(const lv_obj_t* obj) {
    lv_point_t p = {0, 0};
    lv_obj_send_event(const_cast<lv_obj_t*>(obj), LV_EVENT_GET_SELF_SIZE, &p);
    return p.y;
}

}  // extern "C"

namespace lv {

// Gives other sources the unresolved width, before percent, content size and limits are worked
// out.
int32_t obj_style_width(const lv_obj_t* obj) {
    return style_size(obj, true);
}

// Runs one pass without looking at the dirty flag. The screen's coords come first because
// layout_tree measures the children against them.
void layout_update(lv_obj_t* scr) {
    lv_display_t* d = lv_obj_get_display(scr);
    if (d == nullptr) {
        return;
    }
    // Screens and layers are the display's size, whatever their styles say.
    set_coords(scr, 0, 0, d->hor_res, d->ver_res);
    layout_tree(scr);
}

}  // namespace lv
