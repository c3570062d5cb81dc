// Images.
#pragma once

#include "platform/gfx/core/lv_obj.h"
#include "platform/gfx/draw/lv_image_decoder.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_image_class;

typedef struct {
    lv_obj_t obj;
    const void* src;  // a copy of the path for files
    lv_image_src_t src_type;
    lv_image_header_t header;
} lv_image_t;
lv_obj_t* lv_image_create(lv_obj_t* parent);
// A source whose header cannot be read leaves the image without source.
void lv_image_set_src(lv_obj_t* obj, const void* src);
const void* lv_image_get_src(lv_obj_t* obj);

#ifdef __cplusplus
}
#endif
