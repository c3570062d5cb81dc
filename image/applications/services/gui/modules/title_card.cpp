#include "applications/services/gui/modules/title_card.h"

#include "applications/services/gui/modules/module_class.h"
#include "core/check.h"

struct TitleCard {
    lv_obj_t obj;
    lv_obj_t* icon;
    lv_obj_t* label;
};

namespace {

void title_card_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* t = reinterpret_cast<TitleCard*>(obj);
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_size(obj, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    t->icon = lv_image_create(obj);
    lv_obj_add_flag(t->icon, LV_OBJ_FLAG_HIDDEN);
    t->label = widget_create_object(&title_card_label_lvgl_class, obj);
    lv_label_set_text(t->label, "");
}

}  // namespace

extern "C" {

MODULE_PART_CLASS(title_card_container_lvgl_class, "title-card-container", &lv_obj_class, TitleCard,
                  title_card_constructor, nullptr, nullptr);
MODULE_PART_CLASS(title_card_label_lvgl_class, "title-card-label", &lv_label_class, lv_label_t,
                  nullptr, nullptr, nullptr);

TitleCard* title_card_alloc(Widget* parent) {
    quor_check(parent);
    return reinterpret_cast<TitleCard*>(
        widget_create_object(&title_card_container_lvgl_class, &parent->base));
}

void title_card_free(TitleCard* instance) {
    quor_check(instance);
    lv_obj_delete(&instance->obj);
}

lv_obj_t* title_card_get_object(TitleCard* instance) {
    quor_check(instance);
    return &instance->obj;
}

void title_card_set_text(TitleCard* instance, const char* text) {
    quor_check(instance);
    quor_check(text);
    lv_label_set_text(instance->label, text);
}

void title_card_set_icon(TitleCard* instance, const char* source) {
    quor_check(instance);
    module_part_show_image(instance->icon, source);
}

}  // extern "C"
