// Scrolling: offsets, scrollable ranges, snapping into view.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Scrolls by shifting the stored coordinates of an object's descendants and keeping the matching
// offsets in scroll_x and scroll_y. lv_obj_scroll_by does the moving without limits, while
// lv_obj_scroll_by_bounded first clamps the request to the range measured from the children;
// lv_obj_scroll_to_y and lv_obj_scroll_to_view go through the bounded form. The two forms take
// opposite signs: a positive dy moves the content down in the first and raises the offset in the
// second.
bool can_scroll(lv_obj_t* obj) {
    return (obj->flags & LV_OBJ_FLAG_SCROLLABLE) != 0;
}

void move_children(lv_obj_t* obj, int32_t dx, int32_t dy) {
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        lv_obj_t* c = obj->children[i];
        // A floating child keeps its place, and its own descendants stay with it.
        if (c->flags & LV_OBJ_FLAG_FLOATING) {
            continue;
        }
        c->coords.x1 += dx;
        c->coords.x2 += dx;
        c->coords.y1 += dy;
        c->coords.y2 += dy;
        // Coordinates are absolute, so each level below has to shift by the same amount.
        move_children(c, dx, dy);
    }
}

}  // namespace

void lv_obj_set_scrollbar_mode(lv_obj_t* obj, lv_scrollbar_mode_t mode) {
    obj->scrollbar_mode = static_cast<uint8_t>(mode);
    lv_obj_invalidate(obj);
}
lv_scrollbar_mode_t lv_obj_get_scrollbar_mode(const lv_obj_t* obj) {
    return static_cast<lv_scrollbar_mode_t>(obj->scrollbar_mode);
}
void lv_obj_set_scroll_snap_x(lv_obj_t* obj, lv_scroll_snap_t align) {
    obj->scroll_snap_x = static_cast<uint8_t>(align);
}
void lv_obj_set_scroll_snap_y(lv_obj_t* obj, lv_scroll_snap_t align) {
    obj->scroll_snap_y = static_cast<uint8_t>(align);
}
lv_scroll_snap_t lv_obj_get_scroll_snap_y(const lv_obj_t* obj) {
    return static_cast<lv_scroll_snap_t>(obj->scroll_snap_y);
}
int32_t lv_obj_get_scroll_x(const lv_obj_t* obj) {
    return obj->scroll_x;
}
int32_t lv_obj_get_scroll_y(const lv_obj_t* obj) {
    return obj->scroll_y;
}
int32_t lv_obj_get_scroll_top(lv_obj_t* obj) {
    return obj->scroll_y;
}
int32_t lv_obj_get_scroll_left(lv_obj_t* obj) {
    return obj->scroll_x;
}

int32_t lv_obj_get_scroll_bottom(lv_obj_t* obj) {
    // The child coordinates read below are only current after a layout update.
    lv_obj_update_layout(obj);
    int32_t bottom = LV_COORD_MIN;
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        const lv_obj_t* c = obj->children[i];
        if (c->flags & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_FLOATING)) {
            continue;
        }
        int32_t b = c->coords.y2 + lv_obj_get_style_margin_bottom(c, LV_PART_MAIN);
        bottom = b > bottom ? b : bottom;
    }
    // No child counted, so there is nothing to scroll to.
    if (bottom == LV_COORD_MIN) {
        return 0;
    }
    // Child coordinates already include the present offset, so this is the distance left, not the
    // total. With bottom 250, padding 10 and y2 199, 61 remain.
    int32_t v = bottom + lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN) - obj->coords.y2;
    return v > 0 ? v : 0;
}
int32_t lv_obj_get_scroll_right(lv_obj_t* obj) {
    lv_obj_update_layout(obj);
    int32_t right = LV_COORD_MIN;
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        const lv_obj_t* c = obj->children[i];
        if (c->flags & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_FLOATING)) {
            continue;
        }
        right = c->coords.x2 > right ? c->coords.x2 : right;
    }
    if (right == LV_COORD_MIN) {
        return 0;
    }
    int32_t v = right + lv_obj_get_style_pad_right(obj, LV_PART_MAIN) - obj->coords.x2;
    return v > 0 ? v : 0;
}

void lv_obj_scroll_by(lv_obj_t* obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en) {
    if (dx == 0 && dy == 0) {
        return;
    }
    lv_obj_send_event(obj, LV_EVENT_SCROLL_BEGIN, nullptr);
    lv_obj_invalidate(obj);
    // Positive dy moves the content down, as a drag would: the offset shrinks.
    obj->scroll_x -= dx;
    obj->scroll_y -= dy;
    move_children(obj, dx, dy);
    lv_obj_invalidate(obj);
    // Sent after the move, so handlers read the new offset; those of LV_EVENT_SCROLL_BEGIN read
    // the old one.
    lv_obj_send_event(obj, LV_EVENT_SCROLL, nullptr);
    lv_obj_send_event(obj, LV_EVENT_SCROLL_END, nullptr);
}

void lv_obj_scroll_by_bounded(lv_obj_t* obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en) {
    if (!can_scroll(obj)) {
        return;
    }
    // Content moves by -d; keep the offsets within [0, offset + remaining].
    int32_t top = lv_obj_get_scroll_top(obj);
    int32_t bottom = lv_obj_get_scroll_bottom(obj);
    int32_t left = lv_obj_get_scroll_left(obj);
    int32_t right = lv_obj_get_scroll_right(obj);
    // With top 30, bottom 50 and dy 100, the wanted 130 is clamped to 80.
    int32_t ny = lv::clampi(top + dy, 0, top + bottom);
    int32_t nx = lv::clampi(left + dx, 0, left + right);
    // Offsets grow as content moves up, hence the minus signs: going from 30 to 80 passes -50. At
    // a limit both values are zero and no events are sent.
    lv_obj_scroll_by(obj, -(nx - left), -(ny - top), anim_en);
}

void lv_obj_scroll_to_y(lv_obj_t* obj, int32_t y, lv_anim_enable_t anim_en) {
    lv_obj_scroll_by_bounded(obj, 0, y - obj->scroll_y, anim_en);
}

void lv_obj_scroll_to_view(lv_obj_t* obj, lv_anim_enable_t anim_en) {
    lv_obj_t* parent = obj->parent;
    if (parent == nullptr || !can_scroll(parent)) {
        return;
    }
    lv_obj_update_layout(obj);
    int32_t ptop = parent->coords.y1 + lv_obj_get_style_pad_top(parent, LV_PART_MAIN);
    int32_t pbot = parent->coords.y2 - lv_obj_get_style_pad_bottom(parent, LV_PART_MAIN);
    int32_t dy = 0;
    if (parent->scroll_snap_y == LV_SCROLL_SNAP_CENTER) {
        // For an object at 300 to 339 in a view of 0 to 199, this gives 319 - 99 = 220.
        dy = (obj->coords.y1 + obj->coords.y2) / 2 - (ptop + pbot) / 2;
    } else if (parent->scroll_snap_y == LV_SCROLL_SNAP_START) {
        dy = obj->coords.y1 - ptop;
    } else if (parent->scroll_snap_y == LV_SCROLL_SNAP_END) {
        dy = obj->coords.y2 - pbot;
    } else if (obj->coords.y1 < ptop) {
        dy = obj->coords.y1 - ptop;
    } else if (obj->coords.y2 > pbot) {
        // Without snapping the parent moves only as far as needed, and an object already in view
        // leaves dy at zero.
        dy = obj->coords.y2 - pbot;
    }
    // The clamp wins over snapping, so a first child may not reach the centre.
    lv_obj_scroll_by_bounded(parent, 0, dy, anim_en);
}
