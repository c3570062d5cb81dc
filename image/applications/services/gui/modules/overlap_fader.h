// A floating gradient strip just outside a target: opaque black where it
// touches the target, fading to transparent away from it. It hides what
// scrolls or overlaps next to the target.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OverlapFader OverlapFader;

typedef enum : uint8_t {
    OverlapFaderSideLeft = 0,
    OverlapFaderSideRight = 1,
    OverlapFaderSideTop = 2,
    OverlapFaderSideBottom = 3,
    OverlapFaderSidesCount = 4,
} OverlapFaderSide;

extern const lv_obj_class_t overlap_fader_lvgl_class;

OverlapFader* overlap_fader_alloc(Widget* parent);
void overlap_fader_free(OverlapFader* instance);
Widget* overlap_fader_get_base(OverlapFader* instance);
// Aligns again once the nearest laid-out ancestor of the target has run its
// layout, so the fader lands where the layout put the target.
void overlap_fader_align_to(OverlapFader* instance, Widget* target, OverlapFaderSide side);
// After the target's size or content changed.
void overlap_fader_realign(OverlapFader* instance);

#ifdef __cplusplus
}
#endif
