// The compiled-in images. The error image is magenta: it must stand out
// on both displays wherever a picture failed to load.
#pragma once

#include "platform/gfx/lvgl.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_image_dsc_t I_load_error_9x9;
extern const lv_image_dsc_t I_error_front_8x8;
extern const lv_image_dsc_t I_error_back_11x11;
extern const lv_image_dsc_t I_install_back_12x12;

#ifdef __cplusplus
}
#endif
