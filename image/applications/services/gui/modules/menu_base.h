// The column of focusable items under the menus: a non-wrapping focus
// group, jumps to the focused item, and a scroll-bar thumb that shows the
// focused item's place when the list snaps.
#pragma once

#include "applications/services/gui/widget.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    Widget widget;
    lv_group_t* group;
} MenuBase;

typedef void (*MenuBaseItemCallback)(uint32_t index, void* context);

// What every item record begins with.
typedef struct {
    lv_obj_t obj;
    uint32_t index;
    MenuBaseItemCallback callback;
    void* context;
} MenuBaseItem;

extern const lv_obj_class_t menu_base_lvgl_class;

// For the derived classes: joins an item (a child of the menu) to the
// focus group; the first item gets the focus.
void menu_base_add_item(MenuBase* instance, lv_obj_t* item);
// Focused item, or null with no items.
lv_obj_t* menu_base_get_focused(MenuBase* instance);
// Index of the focused item among the items; -1 with no items.
int32_t menu_base_get_focused_index(MenuBase* instance);
uint32_t menu_base_get_item_count(MenuBase* instance);
// Up: next item, Down: previous one (short presses). True when handled.
bool menu_base_move(MenuBase* instance, const InputEvent* event);
// menu_base_move, then Ok or Start call the focused item's callback.
bool menu_base_input(MenuBase* instance, const InputEvent* event);
// A focusable row of the item class under the menu, numbered in order.
MenuBaseItem* menu_base_item_create(MenuBase* instance, const lv_obj_class_t* item_class,
                                    MenuBaseItemCallback callback, void* context);

#ifdef __cplusplus
}
#endif
