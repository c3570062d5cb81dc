// Areas and points.
#pragma once

#include "platform/gfx/misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Defines integer rectangles given by two corners and points given by one coordinate pair, and
// declares helpers to set, measure and intersect the rectangles.
typedef struct {
    int32_t x1, y1, x2, y2;
} lv_area_t;

typedef struct {
    int32_t x, y;
} lv_point_t;

int32_t lv_area_get_width(const lv_area_t* a);
int32_t lv_area_get_height(const lv_area_t* a);
void lv_area_set(lv_area_t* a, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
bool lv_area_intersect(lv_area_t* res, const lv_area_t* a1, const lv_area_t* a2);

#ifdef __cplusplus
}
#endif
