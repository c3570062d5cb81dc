// Styles, styles on objects (later and state-specific ones win, text
// properties inherit from the parent), themes.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Stores style properties in small unsorted arrays, attaches styles to objects and works out which
// value an object shows. Writes end in lv_style_set_prop, on a style the caller owns or on a local
// one that the object allocates per selector. Reads go through lv_obj_get_style_prop, which ranks
// the matching styles, may climb to the parent and falls back to a default. Setters on objects
// request a redraw and a new layout, but setters on a bare style touch no object, so
// lv_obj_report_style_change has to follow them. Themes add their styles through callbacks,
// ancestors first.
constexpr uint16_t kStyleSentinel = 0xAA1B;

// Asks for both a redraw and a new layout whichever property changed, because nothing here sorts
// properties into those that move things and those that only recolor.
void style_changed(lv_obj_t* obj) {
    lv_obj_invalidate(obj);
    lv_obj_mark_layout_as_dirty(obj);
}

// Finds the object's local style for exactly this selector, or creates and appends one, so there
// is at most one per selector. The const_cast is valid because local entries are allocated below
// as writable memory.
lv_style_t* local_style(lv_obj_t* obj, lv_style_selector_t selector) {
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        if (obj->styles[i].is_local && obj->styles[i].selector == selector) {
            return const_cast<lv_style_t*>(obj->styles[i].style);
        }
    }
    auto* s = static_cast<lv_style_t*>(lv_malloc_zeroed(sizeof(lv_style_t)));
    LV_ASSERT_MALLOC(s);
    lv_style_init(s);
    // The array grows by one entry and may move, so pointers to entries do not survive this. The
    // lv_style_t itself is a separate allocation and keeps its address.
    obj->styles = static_cast<lv_obj_style_t*>(
        lv_realloc(obj->styles, (obj->style_cnt + 1) * sizeof(lv_obj_style_t)));
    LV_ASSERT_MALLOC(obj->styles);
    obj->styles[obj->style_cnt++] = {s, selector, true};
    return s;
}

}  // namespace

extern "C" {

// Overwrites the struct without freeing props, so it is meant for fresh storage. A style that
// already holds properties goes through lv_style_reset.
void lv_style_init(lv_style_t* style) {
    memset(style, 0, sizeof(*style));
    style->sentinel = kStyleSentinel;
}

// Frees the property array and restores the sentinel, so the style is empty but can be filled
// again without another init.
void lv_style_reset(lv_style_t* style) {
    lv_free(style->props);
    lv_style_init(style);
}

// Replaces the value if the property is present and appends it otherwise, which keeps each
// property unique. Setting a width of 10 and then 20 leaves one entry holding 20.
void lv_style_set_prop(lv_style_t* style, lv_style_prop_t prop, lv_style_value_t value) {
    LV_ASSERT_MSG(style->sentinel == kStyleSentinel, "Style is not initialized or corrupted");
    for (uint16_t i = 0; i < style->prop_cnt; i++) {
        if (style->props[i].prop == prop) {
            style->props[i].value = value;
            return;
        }
    }
    style->props = static_cast<lv_style_const_prop_t*>(
        lv_realloc(style->props, (style->prop_cnt + 1) * sizeof(lv_style_const_prop_t)));
    LV_ASSERT_MALLOC(style->props);
    style->props[style->prop_cnt++] = {prop, value};
}

// On a miss *value is left untouched, so callers must test the result. This is also what tells a
// property set to 0 from one that is not set.
lv_result_t lv_style_get_prop(const lv_style_t* style, lv_style_prop_t prop,
                              lv_style_value_t* value) {
    LV_ASSERT_MSG(style->sentinel == kStyleSentinel, "Style is not initialized or corrupted");
    for (uint16_t i = 0; i < style->prop_cnt; i++) {
        if (style->props[i].prop == prop) {
            *value = style->props[i].value;
            return LV_RESULT_OK;
        }
    }
    return LV_RESULT_INVALID;
}

bool lv_style_prop_is_inherited(lv_style_prop_t prop) {
    switch (prop) {
        case LV_STYLE_TEXT_COLOR:
        case LV_STYLE_TEXT_OPA:
        case LV_STYLE_TEXT_FONT:
        case LV_STYLE_TEXT_LETTER_SPACE:
        case LV_STYLE_TEXT_LINE_SPACE:
        case LV_STYLE_TEXT_ALIGN:
            return true;
        default:
            return false;
    }
}

// Anything not listed defaults to zero, which also means a null pointer. LV_STYLE_BG_OPA is not
// listed, so it is 0 until a style sets it, while LV_STYLE_BG_MAIN_OPA starts at LV_OPA_COVER.
lv_style_value_t lv_style_prop_get_default(lv_style_prop_t prop) {
    lv_style_value_t v;
    memset(&v, 0, sizeof(v));
    switch (prop) {
        case LV_STYLE_TEXT_OPA:
        case LV_STYLE_OPA:
        case LV_STYLE_IMAGE_OPA:
        case LV_STYLE_BG_MAIN_OPA:
        case LV_STYLE_BG_GRAD_OPA:
        case LV_STYLE_OUTLINE_OPA:
        case LV_STYLE_BORDER_OPA:
        case LV_STYLE_BG_GRAD_STOP:
            v.num = LV_OPA_COVER;
            break;
        case LV_STYLE_BORDER_SIDE:
            v.num = LV_BORDER_SIDE_FULL;
            break;
        case LV_STYLE_MAX_WIDTH:
        case LV_STYLE_MAX_HEIGHT:
            v.num = LV_COORD_MAX;
            break;
        case LV_STYLE_TEXT_FONT:
            v.ptr = lv_font_get_default();
            break;
        case LV_STYLE_BG_COLOR:
            v.color = lv_color_white();
            break;
        default:
            break;
    }
    return v;
}

// The memset clears the whole union first, since num may be narrower than the pointer member and
// would leave the remaining bytes undefined.
#define LV_DEFINE_STYLE_NUM(name, PROP, type)                 \
    void lv_style_set_##name(lv_style_t* style, type value) { \
        lv_style_value_t v;                                   \
        memset(&v, 0, sizeof(v));                             \
        v.num = static_cast<int32_t>(value);                  \
        lv_style_set_prop(style, LV_STYLE_##PROP, v);         \
    }
#define LV_DEFINE_STYLE_COLOR(name, PROP)                           \
    void lv_style_set_##name(lv_style_t* style, lv_color_t value) { \
        lv_style_value_t v;                                         \
        memset(&v, 0, sizeof(v));                                   \
        v.color = value;                                            \
        lv_style_set_prop(style, LV_STYLE_##PROP, v);               \
    }
#define LV_DEFINE_STYLE_PTR(name, PROP, type)                 \
    void lv_style_set_##name(lv_style_t* style, type value) { \
        lv_style_value_t v;                                   \
        memset(&v, 0, sizeof(v));                             \
        v.ptr = value;                                        \
        lv_style_set_prop(style, LV_STYLE_##PROP, v);         \
    }
// Each list row becomes one setter here and matches a prototype generated from the same row in
// lv_style.h.
LV_STYLE_SETTERS_NUM(LV_DEFINE_STYLE_NUM)
LV_STYLE_SETTERS_COLOR(LV_DEFINE_STYLE_COLOR)
LV_STYLE_SETTERS_PTR(LV_DEFINE_STYLE_PTR)

void lv_style_set_pad_all(lv_style_t* style, int32_t value) {
    // Covers the four edges only; the row and column gaps are separate properties set by
    // lv_style_set_pad_gap.
    lv_style_set_pad_left(style, value);
    lv_style_set_pad_right(style, value);
    lv_style_set_pad_top(style, value);
    lv_style_set_pad_bottom(style, value);
}
void lv_style_set_pad_hor(lv_style_t* style, int32_t value) {
    lv_style_set_pad_left(style, value);
    lv_style_set_pad_right(style, value);
}
void lv_style_set_pad_ver(lv_style_t* style, int32_t value) {
    lv_style_set_pad_top(style, value);
    lv_style_set_pad_bottom(style, value);
}
void lv_style_set_pad_gap(lv_style_t* style, int32_t value) {
    lv_style_set_pad_row(style, value);
    lv_style_set_pad_column(style, value);
}
void lv_style_set_margin_all(lv_style_t* style, int32_t value) {
    lv_style_set_margin_left(style, value);
    lv_style_set_margin_right(style, value);
    lv_style_set_margin_top(style, value);
    lv_style_set_margin_bottom(style, value);
}
void lv_style_set_size(lv_style_t* style, int32_t w, int32_t h) {
    lv_style_set_width(style, w);
    lv_style_set_height(style, h);
}

// ---- Styles on objects ------------------------------------------------------------------

void lv_obj_add_style(lv_obj_t* obj, const lv_style_t* style, lv_style_selector_t selector) {
    LV_ASSERT_NULL(obj);
    LV_ASSERT_NULL(style);
    LV_ASSERT_MSG(style->sentinel == kStyleSentinel, "Style is not initialized or corrupted");
    // Adding it again moves it to the top.
    lv_obj_remove_style(obj, style, selector);
    obj->styles = static_cast<lv_obj_style_t*>(
        lv_realloc(obj->styles, (obj->style_cnt + 1) * sizeof(lv_obj_style_t)));
    LV_ASSERT_MALLOC(obj->styles);
    // Stores the pointer, not a copy, so the style must outlive its attachment. The last position
    // gives it precedence over earlier shared styles of equal state.
    obj->styles[obj->style_cnt++] = {style, selector, false};
    style_changed(obj);
}

// Removes entries whose pointer and selector both match exactly; local styles are kept even then.
// The survivors are shifted down in order, because the lookup ranks by position: removing B from
// A, B, C leaves A, C.
bool lv_obj_remove_style(lv_obj_t* obj, const lv_style_t* style, lv_style_selector_t selector) {
    bool removed = false;
    uint32_t j = 0;
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        lv_obj_style_t s = obj->styles[i];
        if (!s.is_local && s.style == style && s.selector == selector) {
            removed = true;
            continue;
        }
        obj->styles[j++] = s;
    }
    // Only the count shrinks. The memory keeps its size until the next append reallocates it from
    // this count.
    obj->style_cnt = j;
    if (removed) {
        style_changed(obj);
    }
    return removed;
}

void lv_obj_remove_style_all(lv_obj_t* obj) {
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        // Only local styles belong to the object and are freed with their properties; shared ones
        // are merely detached.
        if (obj->styles[i].is_local) {
            auto* s = const_cast<lv_style_t*>(obj->styles[i].style);
            lv_style_reset(s);
            lv_free(s);
        }
    }
    lv_free(obj->styles);
    // Clearing the pointer and the count leaves a valid empty list, so styles can be added again
    // afterwards.
    obj->styles = nullptr;
    obj->style_cnt = 0;
    style_changed(obj);
}

void lv_obj_set_local_style_prop(lv_obj_t* obj, lv_style_prop_t prop, lv_style_value_t value,
                                 lv_style_selector_t selector) {
    LV_ASSERT_NULL(obj);
    lv_style_set_prop(local_style(obj, selector), prop, value);
    style_changed(obj);
}

// Picks the best match on the object and, for inherited properties of the main part, repeats the
// search on each ancestor using that ancestor's own state. With the object both checked (0x01) and
// pressed (0x20), a value set for pressed beats one set for checked because 0x20 is larger.
lv_style_value_t lv_obj_get_style_prop(const lv_obj_t* obj, lv_part_t part, lv_style_prop_t prop) {
    for (const lv_obj_t* o = obj; o != nullptr; o = o->parent) {
        // Starts below LV_STATE_DEFAULT, which is 0, so a default-state style can win and a value
        // of 0 or more means something was found.
        int32_t best_state = -1;
        bool best_local = false;
        lv_style_value_t best;
        memset(&best, 0, sizeof(best));
        // Runs from newest to oldest, so among equal entries the first one met is the later one
        // and is kept.
        for (int32_t i = static_cast<int32_t>(o->style_cnt) - 1; i >= 0; i--) {
            const lv_obj_style_t& s = o->styles[i];
            lv_part_t spart = s.selector & 0xFF0000u;
            lv_state_t sstate = static_cast<lv_state_t>(s.selector & 0xFFFFu);
            // Every state bit in the selector must be set on the object. A selector with 0x21 is
            // skipped when the object has only 0x20, since 0x01 remains.
            if (spart != part || (sstate & ~o->state) != 0) {
                continue;
            }
            // More specific states win; at equal states local styles, then later ones.
            if (static_cast<int32_t>(sstate) < best_state ||
                (static_cast<int32_t>(sstate) == best_state && (best_local || !s.is_local))) {
                continue;
            }
            lv_style_value_t v;
            // Ranks change only when the style really has the property, so a pressed style without
            // it does not hide a value from the default state.
            if (lv_style_get_prop(s.style, prop, &v) == LV_RESULT_OK) {
                best_state = sstate;
                best_local = s.is_local;
                best = v;
            }
        }
        if (best_state >= 0) {
            return best;
        }
        // Other parts, such as a knob, go straight to the default even for text properties.
        if (!lv_style_prop_is_inherited(prop) || part != LV_PART_MAIN) {
            break;
        }
    }
    return lv_style_prop_get_default(prop);
}

// Refreshes the whole object, whichever part or property is named, and then tells its event
// handlers.
void lv_obj_refresh_style(lv_obj_t* obj, lv_part_t part, lv_style_prop_t prop) {
    style_changed(obj);
    lv_obj_send_event(obj, LV_EVENT_STYLE_CHANGED, nullptr);
}

void lv_obj_report_style_change(lv_style_t* style) {
    // Styles are shared: redraw and re-lay out everything.
    for (lv_display_t* d = lv_display_get_default(); d != nullptr; d = lv_display_get_next(d)) {
        // A layer may be null, so each root is tested before it is marked.
        lv_obj_t* roots[] = {d->bottom_layer, d->act_scr, d->top_layer, d->sys_layer};
        for (lv_obj_t* r : roots) {
            if (r != nullptr) {
                style_changed(r);
            }
        }
    }
}

// The setter writes the object's local style, while the getter returns the resolved value, so the
// two can differ. A width set for LV_STATE_PRESSED does not show in the getter while the object is
// not pressed.
#define LV_DEFINE_OBJ_STYLE_NUM(name, PROP, type)                                           \
    void lv_obj_set_style_##name(lv_obj_t* obj, type value, lv_style_selector_t selector) { \
        lv_style_value_t v;                                                                 \
        memset(&v, 0, sizeof(v));                                                           \
        v.num = static_cast<int32_t>(value);                                                \
        lv_obj_set_local_style_prop(obj, LV_STYLE_##PROP, v, selector);                     \
    }                                                                                       \
    type lv_obj_get_style_##name(const lv_obj_t* obj, lv_part_t part) {                     \
        return static_cast<type>(lv_obj_get_style_prop(obj, part, LV_STYLE_##PROP).num);    \
    }
#define LV_DEFINE_OBJ_STYLE_COLOR(name, PROP)                                                     \
    void lv_obj_set_style_##name(lv_obj_t* obj, lv_color_t value, lv_style_selector_t selector) { \
        lv_style_value_t v;                                                                       \
        memset(&v, 0, sizeof(v));                                                                 \
        v.color = value;                                                                          \
        lv_obj_set_local_style_prop(obj, LV_STYLE_##PROP, v, selector);                           \
    }                                                                                             \
    lv_color_t lv_obj_get_style_##name(const lv_obj_t* obj, lv_part_t part) {                     \
        return lv_obj_get_style_prop(obj, part, LV_STYLE_##PROP).color;                           \
    }
// Only the pointer is stored, so the font, gradient or animation it names must stay valid while
// the style refers to it.
#define LV_DEFINE_OBJ_STYLE_PTR(name, PROP, type)                                           \
    void lv_obj_set_style_##name(lv_obj_t* obj, type value, lv_style_selector_t selector) { \
        lv_style_value_t v;                                                                 \
        memset(&v, 0, sizeof(v));                                                           \
        v.ptr = value;                                                                      \
        lv_obj_set_local_style_prop(obj, LV_STYLE_##PROP, v, selector);                     \
    }                                                                                       \
    type lv_obj_get_style_##name(const lv_obj_t* obj, lv_part_t part) {                     \
        return static_cast<type>(lv_obj_get_style_prop(obj, part, LV_STYLE_##PROP).ptr);    \
    }
LV_STYLE_SETTERS_NUM(LV_DEFINE_OBJ_STYLE_NUM)
LV_STYLE_SETTERS_COLOR(LV_DEFINE_OBJ_STYLE_COLOR)
LV_STYLE_SETTERS_PTR(LV_DEFINE_OBJ_STYLE_PTR)

void lv_obj_set_style_pad_all(lv_obj_t* obj, int32_t value, lv_style_selector_t selector) {
    // Each call refreshes the object, and all four write the same local style for this selector.
    lv_obj_set_style_pad_left(obj, value, selector);
    lv_obj_set_style_pad_right(obj, value, selector);
    lv_obj_set_style_pad_top(obj, value, selector);
    lv_obj_set_style_pad_bottom(obj, value, selector);
}
void lv_obj_set_style_margin_all(lv_obj_t* obj, int32_t value, lv_style_selector_t selector) {
    lv_obj_set_style_margin_left(obj, value, selector);
    lv_obj_set_style_margin_right(obj, value, selector);
    lv_obj_set_style_margin_top(obj, value, selector);
    lv_obj_set_style_margin_bottom(obj, value, selector);
}
void lv_obj_set_style_size(lv_obj_t* obj, int32_t w, int32_t h, lv_style_selector_t selector) {
    lv_obj_set_style_width(obj, w, selector);
    lv_obj_set_style_height(obj, h, selector);
}

// Also switches the object to the flex layout, so no separate lv_obj_set_layout call is needed.
// Selector 0 means the main part in its default state.
void lv_obj_set_flex_flow(lv_obj_t* obj, lv_flex_flow_t flow) {
    lv_obj_set_style_flex_flow(obj, flow, 0);
    lv_obj_set_style_layout(obj, LV_LAYOUT_FLEX, 0);
}
// Stores the three placements only; the flex layout itself has to be turned on through
// lv_obj_set_flex_flow or lv_obj_set_layout.
void lv_obj_set_flex_align(lv_obj_t* obj, lv_flex_align_t main_place, lv_flex_align_t cross_place,
                           lv_flex_align_t track_cross_place) {
    lv_obj_set_style_flex_main_place(obj, main_place, 0);
    lv_obj_set_style_flex_cross_place(obj, cross_place, 0);
    lv_obj_set_style_flex_track_place(obj, track_cross_place, 0);
}
void lv_obj_set_flex_grow(lv_obj_t* obj, uint8_t grow) {
    lv_obj_set_style_flex_grow(obj, grow, 0);
    // Growing one child changes the space left for its siblings, so the parent must be laid out
    // again, not just this object.
    if (obj->parent != nullptr) {
        lv_obj_mark_layout_as_dirty(obj->parent);
    }
}
void lv_obj_set_layout(lv_obj_t* obj, uint32_t layout) {
    lv_obj_set_style_layout(obj, layout, 0);
}

// ---- Themes -----------------------------------------------------------------------------

lv_theme_t* lv_theme_get_from_obj(lv_obj_t* obj) {
    // A null object selects the default display, and without any display there is no theme.
    lv_display_t* d = obj != nullptr ? lv_obj_get_display(obj) : lv_display_get_default();
    return d != nullptr ? d->theme : nullptr;
}

void lv_theme_apply(lv_obj_t* obj) {
    lv_theme_t* th = lv_theme_get_from_obj(obj);
    if (th == nullptr) {
        return;
    }
    // Parents first, so the theme's own styles come last and win.
    lv_theme_t* chain[8];
    int n = 0;
    // Collects the object's theme first, then its ancestors, up to eight. In a chain of ten the
    // two farthest ancestors are left out.
    for (lv_theme_t* t = th; t != nullptr && n < 8; t = t->parent) {
        chain[n++] = t;
    }
    // The decrement happens after the test, so n is a valid index in the body: three themes are
    // visited as 2, 1, 0.
    while (n-- > 0) {
        if (chain[n]->apply_cb != nullptr) {
            // Each callback receives the object's own theme, not the ancestor it was taken from,
            // so an ancestor's callback works with the derived theme's settings.
            chain[n]->apply_cb(th, obj);
        }
    }
}

// Falls back to the default font when there is no theme or the theme has no normal font; parent
// themes are not searched.
const lv_font_t* lv_theme_get_font_normal(lv_obj_t* obj) {
    lv_theme_t* th = lv_theme_get_from_obj(obj);
    return th != nullptr && th->font_normal != nullptr ? th->font_normal : lv_font_get_default();
}

}  // extern "C"
