/*
 * Shows a picture through an LVGL image object held as a child of the widget. The constructor
 * creates that child, and setting a source swaps what it shows, falling back to a built-in error
 * picture when the new source does not load. The widget sizes to its content and so takes the size
 * of whichever picture is shown.
 */
#include "applications/services/gui/modules/image.h"

#include <stdlib.h>

#include "core/check.h"
#include "lib/lvgl_addons/lv_images.h"

struct Image {
    Widget widget;
    lv_obj_t* image;
    lv_image_dsc_t* raw_source_dsc;
    uint8_t* raw_source_buffer;
};

namespace {

void free_raw_source(Image* img) {
    free(img->raw_source_dsc);
    free(img->raw_source_buffer);
    img->raw_source_dsc = nullptr;
    img->raw_source_buffer = nullptr;
}

void image_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* img = reinterpret_cast<Image*>(obj);
    // The child belongs to the LVGL tree and is deleted with its parent, so the destructor does
    // not delete it.
    img->image = lv_image_create(obj);
}

void image_destructor(const lv_obj_class_t*, lv_obj_t* obj) {
    free_raw_source(reinterpret_cast<Image*>(obj));
}

}  // namespace

extern "C" {

const lv_obj_class_t image_lvgl_class = {&widget_lvgl_class,
                                         image_constructor,
                                         image_destructor,
                                         nullptr,
                                         nullptr,
                                         "widget-image",
                                         LV_SIZE_CONTENT,
                                         LV_SIZE_CONTENT,
                                         LV_OBJ_CLASS_EDITABLE_INHERIT,
                                         LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                         sizeof(Image),
                                         LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

Image* image_alloc(Widget* parent) {
    return reinterpret_cast<Image*>(widget_create(&image_lvgl_class, parent));
}

void image_free(Image* instance) {
    quor_check(instance);
    widget_free(&instance->widget);
}

Widget* image_get_base(Image* instance) {
    quor_check(instance);
    return &instance->widget;
}

// LVGL tells a path from a descriptor by the first byte, so one pointer type serves both. It
// copies a path but keeps a descriptor's address, so a descriptor must outlive its use here.
bool image_set_source(Image* instance, const char* source) {
    quor_check(instance);
    quor_check(source);
    // Cleared first because LVGL keeps the previous source when a new one fails to load. Without
    // this, the test below would take the old picture for a success.
    lv_image_set_src(instance->image, nullptr);
    free_raw_source(instance);
    lv_image_set_src(instance->image, source);
    if (lv_image_get_src(instance->image) != nullptr) {
        return true;
    }
    lv_image_set_src(instance->image, &I_load_error_9x9);
    return false;
}

}  // extern "C"
