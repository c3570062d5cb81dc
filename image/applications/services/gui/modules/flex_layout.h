// A container that fills its parent and stretches every child across its
// flow: children of a row are 100 % high, of a column 100 % wide.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FlexLayout FlexLayout;

typedef enum : uint8_t {
    FlexLayoutTypeRow = 0,
    FlexLayoutTypeColumn = 1,
    FlexLayoutTypeMax = 2,
} FlexLayoutType;

typedef enum : uint8_t {
    FlexLayoutAlignStart = 0,
    FlexLayoutAlignEnd = 1,
    FlexLayoutAlignCenter = 2,
    FlexLayoutAlignSpaceEvenly = 3,
    FlexLayoutAlignSpaceAround = 4,
    FlexLayoutAlignSpaceBetween = 5,
} FlexLayoutAlign;

extern const lv_obj_class_t flex_layout_lvgl_class;

FlexLayout* flex_layout_alloc(Widget* parent, FlexLayoutType type);
void flex_layout_free(FlexLayout* instance);
Widget* flex_layout_get_base(FlexLayout* instance);
void flex_layout_set_spacing(FlexLayout* instance, int32_t spacing);
// `cross` places items within a line, so only start, end or centre.
void flex_layout_set_align(FlexLayout* instance, FlexLayoutAlign main, FlexLayoutAlign cross,
                           FlexLayoutAlign track_cross);
// Only for a child of this layout; any other widget is left alone.
void flex_layout_set_child_widget_grow(FlexLayout* instance, Widget* child, uint8_t grow);

#ifdef __cplusplus
}
#endif
