// Styles: selectors, parts and states, properties and their setters.
#pragma once

#include "platform/gfx/fonts/lv_font.h"
#include "platform/gfx/misc/lv_anim.h"
#include "platform/gfx/misc/lv_color.h"

#ifdef __cplusplus
extern "C" {
#endif

// Defines the terms in which styling is expressed: selectors, property ids, a value union and the
// lists that generate typed setters. A selector packs a part into bits 16 to 23 and state flags
// into the low 16 bits, so LV_PART_KNOB | LV_STATE_PRESSED is 0x030020. A style is a growing array
// of property and value pairs; lv_style_init must run before it is used, and lv_style_reset
// releases the array. The lists are expanded here into prototypes and in lv_style.cpp into
// definitions, which keeps both in step.
typedef uint32_t lv_style_selector_t;
typedef uint32_t lv_part_t;
typedef uint16_t lv_state_t;
// Parts are numbers, not flags, so a selector names one part. Combining LV_PART_SCROLLBAR with
// LV_PART_INDICATOR would give 0x030000, which is LV_PART_KNOB.
#define LV_PART_MAIN 0x000000u
#define LV_PART_SCROLLBAR 0x010000u
#define LV_PART_INDICATOR 0x020000u
#define LV_PART_KNOB 0x030000u
#define LV_PART_SELECTED 0x040000u
#define LV_PART_ITEMS 0x050000u
#define LV_PART_CURSOR 0x060000u
#define LV_PART_ANY 0x0F0000u
// Having no bits set, it matches an object in any state and ranks lowest in the lookup.
#define LV_STATE_DEFAULT 0x0000u
// States are single bits that can be combined, and their numeric value is also their priority.
// LV_STATE_DISABLED (0x80) therefore outranks LV_STATE_PRESSED (0x20), so renumbering them changes
// which style wins.
#define LV_STATE_CHECKED 0x0001u
#define LV_STATE_FOCUSED 0x0002u
#define LV_STATE_FOCUS_KEY 0x0004u
#define LV_STATE_EDITED 0x0008u
#define LV_STATE_HOVERED 0x0010u
#define LV_STATE_PRESSED 0x0020u
#define LV_STATE_SCROLLED 0x0040u
#define LV_STATE_DISABLED 0x0080u
#define LV_STATE_ANY 0xFFFFu
typedef enum { LV_GRAD_DIR_NONE = 0, LV_GRAD_DIR_VER = 1, LV_GRAD_DIR_HOR = 2 } lv_grad_dir_t;
#define LV_GRADIENT_MAX_STOPS 2
typedef struct {
    lv_color_t color;
    lv_opa_t opa;
    uint8_t frac;
} lv_gradient_stop_t;
typedef struct {
    lv_gradient_stop_t stops[LV_GRADIENT_MAX_STOPS];
    // Number of entries in use in stops; it must not exceed LV_GRADIENT_MAX_STOPS.
    uint8_t stops_count;
    uint8_t dir;
} lv_grad_dsc_t;
typedef enum {
    LV_BORDER_SIDE_NONE = 0x00,
    LV_BORDER_SIDE_BOTTOM = 0x01,
    LV_BORDER_SIDE_TOP = 0x02,
    LV_BORDER_SIDE_LEFT = 0x04,
    LV_BORDER_SIDE_RIGHT = 0x08,
    // The four edges together: 1 + 2 + 4 + 8 = 15. LV_BORDER_SIDE_INTERNAL lies outside this mask
    // and is not included.
    LV_BORDER_SIDE_FULL = 0x0F,
    LV_BORDER_SIDE_INTERNAL = 0x10,
} lv_border_side_t;
typedef enum {
    LV_BLEND_MODE_NORMAL = 0,
    LV_BLEND_MODE_ADDITIVE = 1,
    LV_BLEND_MODE_SUBTRACTIVE = 2,
    LV_BLEND_MODE_MULTIPLY = 3,
} lv_blend_mode_t;
typedef enum {
    // Zero, and therefore the value seen when no style sets an alignment.
    LV_TEXT_ALIGN_AUTO = 0,
    LV_TEXT_ALIGN_LEFT,
    LV_TEXT_ALIGN_CENTER,
    LV_TEXT_ALIGN_RIGHT,
} lv_text_align_t;
// LV_LAYOUT_NONE is zero, so an object without a layout property resolves to no layout.
typedef enum { LV_LAYOUT_NONE = 0, LV_LAYOUT_FLEX = 1, LV_LAYOUT_GRID = 2 } lv_layout_t;
// Bits that build the flows below. A flow without this bit is a row, and
// LV_FLEX_FLOW_COLUMN_WRAP_REVERSE is 1 + 4 + 8 = 13.
#define LV_FLEX_COLUMN (1 << 0)
#define LV_FLEX_WRAP (1 << 2)
#define LV_FLEX_REVERSE (1 << 3)
typedef enum {
    LV_FLEX_FLOW_ROW = 0x00,
    LV_FLEX_FLOW_COLUMN = LV_FLEX_COLUMN,
    LV_FLEX_FLOW_ROW_WRAP = LV_FLEX_WRAP,
    LV_FLEX_FLOW_ROW_REVERSE = LV_FLEX_REVERSE,
    LV_FLEX_FLOW_ROW_WRAP_REVERSE = LV_FLEX_WRAP | LV_FLEX_REVERSE,
    LV_FLEX_FLOW_COLUMN_WRAP = LV_FLEX_COLUMN | LV_FLEX_WRAP,
    LV_FLEX_FLOW_COLUMN_REVERSE = LV_FLEX_COLUMN | LV_FLEX_REVERSE,
    LV_FLEX_FLOW_COLUMN_WRAP_REVERSE = LV_FLEX_COLUMN | LV_FLEX_WRAP | LV_FLEX_REVERSE,
} lv_flex_flow_t;
typedef enum {
    LV_FLEX_ALIGN_START = 0,
    LV_FLEX_ALIGN_END,
    LV_FLEX_ALIGN_CENTER,
    LV_FLEX_ALIGN_SPACE_EVENLY,
    LV_FLEX_ALIGN_SPACE_AROUND,
    LV_FLEX_ALIGN_SPACE_BETWEEN,
} lv_flex_align_t;

// Identifies a property in a style's array. A new one also needs a row in one of the setter lists
// to get typed functions, and a case in lv_style_prop_get_default if its default is not zero.
typedef enum {
    LV_STYLE_PROP_INV = 0,
    LV_STYLE_WIDTH,
    LV_STYLE_HEIGHT,
    LV_STYLE_MIN_WIDTH,
    LV_STYLE_MAX_WIDTH,
    LV_STYLE_MIN_HEIGHT,
    LV_STYLE_MAX_HEIGHT,
    LV_STYLE_LENGTH,
    LV_STYLE_X,
    LV_STYLE_Y,
    LV_STYLE_ALIGN,
    LV_STYLE_RADIUS,
    LV_STYLE_PAD_TOP,
    LV_STYLE_PAD_BOTTOM,
    LV_STYLE_PAD_LEFT,
    LV_STYLE_PAD_RIGHT,
    LV_STYLE_PAD_ROW,
    LV_STYLE_PAD_COLUMN,
    LV_STYLE_MARGIN_TOP,
    LV_STYLE_MARGIN_BOTTOM,
    LV_STYLE_MARGIN_LEFT,
    LV_STYLE_MARGIN_RIGHT,
    LV_STYLE_BG_COLOR,
    LV_STYLE_BG_OPA,
    LV_STYLE_BG_GRAD_COLOR,
    LV_STYLE_BG_GRAD_DIR,
    LV_STYLE_BG_GRAD,
    LV_STYLE_BG_MAIN_OPA,
    LV_STYLE_BG_GRAD_OPA,
    LV_STYLE_BG_MAIN_STOP,
    LV_STYLE_BG_GRAD_STOP,
    LV_STYLE_BORDER_COLOR,
    LV_STYLE_BORDER_OPA,
    LV_STYLE_BORDER_WIDTH,
    LV_STYLE_BORDER_SIDE,
    LV_STYLE_OUTLINE_WIDTH,
    LV_STYLE_OUTLINE_COLOR,
    LV_STYLE_OUTLINE_OPA,
    LV_STYLE_OUTLINE_PAD,
    LV_STYLE_IMAGE_OPA,
    LV_STYLE_IMAGE_RECOLOR,
    LV_STYLE_IMAGE_RECOLOR_OPA,
    // The six text properties from here to LV_STYLE_TEXT_ALIGN are the ones inherited from the
    // parent; lv_style_prop_is_inherited lists them by name, not by range.
    LV_STYLE_TEXT_COLOR,
    LV_STYLE_TEXT_OPA,
    LV_STYLE_TEXT_FONT,
    LV_STYLE_TEXT_LETTER_SPACE,
    LV_STYLE_TEXT_LINE_SPACE,
    LV_STYLE_TEXT_ALIGN,
    LV_STYLE_OPA,
    LV_STYLE_ANIM,
    LV_STYLE_ANIM_DURATION,
    LV_STYLE_BLEND_MODE,
    LV_STYLE_TRANSLATE_X,
    LV_STYLE_TRANSLATE_Y,
    LV_STYLE_LAYOUT,
    LV_STYLE_FLEX_FLOW,
    LV_STYLE_FLEX_MAIN_PLACE,
    LV_STYLE_FLEX_CROSS_PLACE,
    LV_STYLE_FLEX_TRACK_PLACE,
    LV_STYLE_FLEX_GROW,
    // Must stay last, so that it is one above the highest property id.
    LV_STYLE_PROP_COUNT,
} lv_style_prop_t;
// Carries no tag: the property decides which member is valid. A color property must be read
// through color, and a font through ptr.
typedef union {
    int32_t num;
    const void* ptr;
    lv_color_t color;
} lv_style_value_t;
typedef struct {
    lv_style_prop_t prop;
    lv_style_value_t value;
} lv_style_const_prop_t;
typedef struct {
    // Heap array owned by the style. Copying the struct shares it, so resetting one copy would
    // leave the other with a freed pointer.
    lv_style_const_prop_t* props;
    // Equals the array's allocated length after an append, as there is no spare capacity.
    uint16_t prop_cnt;
    uint16_t sentinel;  // set by lv_style_init; checked on use
} lv_style_t;
void lv_style_init(lv_style_t* style);
void lv_style_reset(lv_style_t* style);
void lv_style_set_prop(lv_style_t* style, lv_style_prop_t prop, lv_style_value_t value);
// LV_RESULT_OK when the style has the property.
lv_result_t lv_style_get_prop(const lv_style_t* style, lv_style_prop_t prop,
                              lv_style_value_t* value);
bool lv_style_prop_is_inherited(lv_style_prop_t prop);
lv_style_value_t lv_style_prop_get_default(lv_style_prop_t prop);

// Each row gives the function suffix, the LV_STYLE_ suffix and the C type of the argument. Values
// are cast to int32_t for storage and back to this type by the object getters.
#define LV_STYLE_SETTERS_NUM(M)                            \
    M(width, WIDTH, int32_t)                               \
    M(height, HEIGHT, int32_t)                             \
    M(min_width, MIN_WIDTH, int32_t)                       \
    M(max_width, MAX_WIDTH, int32_t)                       \
    M(min_height, MIN_HEIGHT, int32_t)                     \
    M(max_height, MAX_HEIGHT, int32_t)                     \
    M(length, LENGTH, int32_t)                             \
    M(x, X, int32_t)                                       \
    M(y, Y, int32_t)                                       \
    M(align, ALIGN, int32_t)                               \
    M(radius, RADIUS, int32_t)                             \
    M(pad_top, PAD_TOP, int32_t)                           \
    M(pad_bottom, PAD_BOTTOM, int32_t)                     \
    M(pad_left, PAD_LEFT, int32_t)                         \
    M(pad_right, PAD_RIGHT, int32_t)                       \
    M(pad_row, PAD_ROW, int32_t)                           \
    M(pad_column, PAD_COLUMN, int32_t)                     \
    M(margin_top, MARGIN_TOP, int32_t)                     \
    M(margin_bottom, MARGIN_BOTTOM, int32_t)               \
    M(margin_left, MARGIN_LEFT, int32_t)                   \
    M(margin_right, MARGIN_RIGHT, int32_t)                 \
    M(bg_opa, BG_OPA, lv_opa_t)                            \
    M(bg_grad_dir, BG_GRAD_DIR, lv_grad_dir_t)             \
    M(bg_main_opa, BG_MAIN_OPA, lv_opa_t)                  \
    M(bg_grad_opa, BG_GRAD_OPA, lv_opa_t)                  \
    M(bg_main_stop, BG_MAIN_STOP, int32_t)                 \
    M(bg_grad_stop, BG_GRAD_STOP, int32_t)                 \
    M(border_opa, BORDER_OPA, lv_opa_t)                    \
    M(border_width, BORDER_WIDTH, int32_t)                 \
    M(border_side, BORDER_SIDE, lv_border_side_t)          \
    M(outline_width, OUTLINE_WIDTH, int32_t)               \
    M(outline_opa, OUTLINE_OPA, lv_opa_t)                  \
    M(outline_pad, OUTLINE_PAD, int32_t)                   \
    M(image_opa, IMAGE_OPA, lv_opa_t)                      \
    M(image_recolor_opa, IMAGE_RECOLOR_OPA, lv_opa_t)      \
    M(text_opa, TEXT_OPA, lv_opa_t)                        \
    M(text_letter_space, TEXT_LETTER_SPACE, int32_t)       \
    M(text_line_space, TEXT_LINE_SPACE, int32_t)           \
    M(text_align, TEXT_ALIGN, lv_text_align_t)             \
    M(opa, OPA, lv_opa_t)                                  \
    M(anim_duration, ANIM_DURATION, uint32_t)              \
    M(blend_mode, BLEND_MODE, lv_blend_mode_t)             \
    M(translate_x, TRANSLATE_X, int32_t)                   \
    M(translate_y, TRANSLATE_Y, int32_t)                   \
    M(layout, LAYOUT, uint32_t)                            \
    M(flex_flow, FLEX_FLOW, lv_flex_flow_t)                \
    M(flex_main_place, FLEX_MAIN_PLACE, lv_flex_align_t)   \
    M(flex_cross_place, FLEX_CROSS_PLACE, lv_flex_align_t) \
    M(flex_track_place, FLEX_TRACK_PLACE, lv_flex_align_t) \
    M(flex_grow, FLEX_GROW, uint8_t)
#define LV_STYLE_SETTERS_COLOR(M)   \
    M(bg_color, BG_COLOR)           \
    M(bg_grad_color, BG_GRAD_COLOR) \
    M(border_color, BORDER_COLOR)   \
    M(outline_color, OUTLINE_COLOR) \
    M(image_recolor, IMAGE_RECOLOR) \
    M(text_color, TEXT_COLOR)
// The pointed-to data is const and stays with the caller.
#define LV_STYLE_SETTERS_PTR(M)               \
    M(bg_grad, BG_GRAD, const lv_grad_dsc_t*) \
    M(text_font, TEXT_FONT, const lv_font_t*) \
    M(anim, ANIM, const lv_anim_t*)

#define LV_DECLARE_STYLE_NUM(name, PROP, type) \
    void lv_style_set_##name(lv_style_t* style, type value);
#define LV_DECLARE_STYLE_COLOR(name, PROP) \
    void lv_style_set_##name(lv_style_t* style, lv_color_t value);
#define LV_DECLARE_STYLE_PTR(name, PROP, type) \
    void lv_style_set_##name(lv_style_t* style, type value);
// Expanded inside the extern "C" block, so the generated functions have C linkage like the
// handwritten ones.
LV_STYLE_SETTERS_NUM(LV_DECLARE_STYLE_NUM)
LV_STYLE_SETTERS_COLOR(LV_DECLARE_STYLE_COLOR)
LV_STYLE_SETTERS_PTR(LV_DECLARE_STYLE_PTR)
void lv_style_set_pad_all(lv_style_t* style, int32_t value);
void lv_style_set_pad_hor(lv_style_t* style, int32_t value);
void lv_style_set_pad_ver(lv_style_t* style, int32_t value);
void lv_style_set_pad_gap(lv_style_t* style, int32_t value);
void lv_style_set_margin_all(lv_style_t* style, int32_t value);
void lv_style_set_size(lv_style_t* style, int32_t w, int32_t h);

#ifdef __cplusplus
}
#endif
