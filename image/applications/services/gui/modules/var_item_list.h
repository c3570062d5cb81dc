// A list of settings rows: cursor, label and an editor "< value >". Ok or
// Start edit the focused row; while editing Up and Down step the value.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VarItemList VarItemList;
typedef struct VarItem VarItem;

typedef enum : uint8_t {
    VarItemTypeSpinbox = 0,
    VarItemTypeTimebox = 1,  // value in minutes
    VarItemTypeSelector = 2,
    VarItemTypeSwitch = 3,
} VarItemType;

typedef enum : uint8_t {
    VarItemFlagNone = 0,
    VarItemFlagMinIsInf = 1,
    VarItemFlagMaxIsInf = 2,
} VarItemFlag;

typedef void (*VarItemChangeCallback)(VarItem* item, int32_t value, void* context);

typedef struct {
    VarItemType type;
    int32_t min;
    int32_t max;
    int32_t step;  // above 0
    int32_t value;
    const char* suffix;          // or null
    const char* const* choices;  // selector: max - min + 1 texts, indexed by value - min
    uint8_t flags;               // VarItemFlag
    VarItemChangeCallback change_callback;
    void* context;
} VarItemConfig;

extern const lv_obj_class_t var_item_list_lvgl_class;
extern const lv_obj_class_t var_item_lvgl_class;
extern const lv_obj_class_t var_item_editor_lvgl_class;
extern const lv_obj_class_t var_item_cursor_lvgl_class;
extern const lv_obj_class_t var_item_arrow_lvgl_class;

VarItemList* var_item_list_alloc(Widget* parent);
void var_item_list_free(VarItemList* instance);
Widget* var_item_list_get_base(VarItemList* instance);
// A switch ignores min, max and step (Off 0, On 1).
VarItem* var_item_list_add(VarItemList* instance, const char* label, const VarItemConfig* config);
int32_t var_item_get_value(VarItem* item);
const char* var_item_get_value_text(VarItem* item);
bool var_item_is_editing(VarItem* item);

#ifdef __cplusplus
}
#endif
