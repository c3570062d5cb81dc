// A container that sizes to its content; its flex layout is switched on by
// flex_box_set_flow, which must come before alignment and spacing.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FlexBox FlexBox;

typedef enum : uint8_t {
    FlexBoxFlowRow = 0,
    FlexBoxFlowColumn = 1,
    FlexBoxFlowMax = 2,
} FlexBoxFlow;

typedef enum : uint8_t {
    FlexBoxAlignStart = 0,
    FlexBoxAlignEnd = 1,
    FlexBoxAlignCenter = 2,
    FlexBoxAlignMax = 3,
} FlexBoxAlign;

extern const lv_obj_class_t flex_box_lvgl_class;

FlexBox* flex_box_alloc(Widget* parent);
void flex_box_free(FlexBox* instance);
Widget* flex_box_get_base(FlexBox* instance);
void flex_box_set_flow(FlexBox* instance, FlexBoxFlow flow);
void flex_box_set_align(FlexBox* instance, FlexBoxAlign main, FlexBoxAlign cross);
// The gap between children along the flow.
void flex_box_set_spacing(FlexBox* instance, int32_t spacing);

#ifdef __cplusplus
}
#endif
