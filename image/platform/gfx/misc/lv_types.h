// Version, configuration, results, coordinates and opacity, and the
// object types every module names.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Holds the constants and basic types shared by the other headers. Coordinates are int32_t values
// whose bits 29 and 30 mark special meanings, so a plain length, a percentage and size-to-content
// fit in one field.
#define LVGL_VERSION_MAJOR 9
#define LVGL_VERSION_MINOR 5
#define LVGL_VERSION_PATCH 0
// True for the same major version at or below 9.5.0: 9.4.7 passes, while 9.5.1 and 8.0.0 fail.
#define LV_VERSION_CHECK(x, y, z) \
    (x == LVGL_VERSION_MAJOR &&   \
     (y < LVGL_VERSION_MINOR || (y == LVGL_VERSION_MINOR && z <= LVGL_VERSION_PATCH)))
#define LV_ATTRIBUTE_LARGE_CONST
#define LV_UNUSED(x) ((void)x)

#define LV_DEF_REFR_PERIOD 16
#define LV_IMAGE_CACHE_DEF_SIZE 1048576
#define LV_IMAGE_HEADER_CACHE_DEF_CNT 100
#define LV_DRAW_THREAD_STACK_SIZE 4096
#define LV_FS_DEFAULT_DRIVE_LETTER 'C'
// Upper bound of a ".font" file the binary loader accepts.
#define LV_BINFONT_MAX_FILE_SIZE (512u * 1024u)

typedef enum { LV_RESULT_INVALID = 0, LV_RESULT_OK = 1 } lv_result_t;

typedef uint8_t lv_opa_t;
enum { LV_OPA_TRANSP = 0, LV_OPA_0 = 0, LV_OPA_20 = 51, LV_OPA_50 = 127, LV_OPA_COVER = 255 };
#define LV_OPA_MIN 2
#define LV_OPA_MAX 253

#define LV_COORD_TYPE_SHIFT 29
#define LV_COORD_TYPE_MASK (3 << LV_COORD_TYPE_SHIFT)
#define LV_COORD_TYPE_SPEC (1 << LV_COORD_TYPE_SHIFT)
#define LV_COORD_MAX ((1 << LV_COORD_TYPE_SHIFT) - 1)
#define LV_COORD_MIN (-LV_COORD_MAX)
#define LV_COORD_IS_SPEC(x) ((((x)&LV_COORD_TYPE_MASK) == LV_COORD_TYPE_SPEC))
#define LV_COORD_SET_SPEC(x) ((x) | LV_COORD_TYPE_SPEC)
// Its payload is 536870911, far above 2000, so LV_COORD_IS_PCT does not take it for a percentage.
#define LV_SIZE_CONTENT LV_COORD_SET_SPEC(LV_COORD_MAX)
#define LV_PCT_STORED_MAX 1000
// Negative percentages are stored above 1000: -20 becomes 1020, and LV_COORD_GET_PCT returns 1000
// - 1020 = -20.
#define LV_PCT(x) (LV_COORD_SET_SPEC(((x) < 0 ? (LV_PCT_STORED_MAX - (x)) : (x))))
#define LV_COORD_IS_PCT(x) (LV_COORD_IS_SPEC(x) && ((x) & ~LV_COORD_TYPE_MASK) <= 2000)
#define LV_COORD_GET_PCT(x)                                           \
    ((((x) & ~LV_COORD_TYPE_MASK) > LV_PCT_STORED_MAX)                \
         ? (LV_PCT_STORED_MAX - (int32_t)((x) & ~LV_COORD_TYPE_MASK)) \
         : (int32_t)((x) & ~LV_COORD_TYPE_MASK))
// Evaluates its argument once, unlike the macro.
static inline int32_t lv_pct(int32_t x) {
    return LV_PCT(x);
}

typedef struct lv_obj_t lv_obj_t;
typedef struct lv_obj_class_t lv_obj_class_t;
typedef struct lv_event_t lv_event_t;
typedef struct lv_display_t lv_display_t;
typedef struct lv_group_t lv_group_t;
typedef struct lv_theme_t lv_theme_t;
typedef struct lv_layer_t lv_layer_t;

#ifdef __cplusplus
}
#endif
