/*
 * Keeps a column of items and an LVGL focus group side by side: the column gives the layout and
 * the group decides which item has the focus. A derived menu first creates a row with
 * menu_base_item_create, fills it, then joins it with menu_base_add_item. Input moves the group's
 * focus or runs the focused row's callback, and draw_thumb reads the same focus to place the
 * scroll-bar thumb. The count, the numbering and the thumb all rest on group membership, so a
 * child outside the group does not count as an item.
 */
#include "applications/services/gui/modules/menu_base.h"

#include "core/check.h"

namespace {

MenuBase* as_menu(lv_obj_t* obj) {
    return reinterpret_cast<MenuBase*>(obj);
}

bool draw_thumb(lv_obj_t* obj, lv_layer_t* layer, const lv_area_t* track) {
    // Only a snapping list gets this thumb; for others the false result reports that nothing was
    // drawn here.
    if (lv_obj_get_scroll_snap_y(obj) == LV_SCROLL_SNAP_NONE) {
        return false;
    }
    MenuBase* m = as_menu(obj);
    const int32_t items = static_cast<int32_t>(menu_base_get_item_count(m));
    const int32_t focused = menu_base_get_focused_index(m);
    // No item: no place to show.
    if (items <= 0 || focused < 0) {
        return true;
    }
    const int32_t track_h = lv_area_get_height(track);
    // An equal share of the track per item, but no less than the style's length: 16 lines over 8
    // items give 2, which a length of 3 raises to 3.
    int32_t thumb_h = track_h / items;
    const int32_t length = lv_obj_get_style_length(obj, LV_PART_SCROLLBAR);
    if (thumb_h < length) {
        thumb_h = length;
    }
    // Spreads the free track over the steps between items; adding half the divisor rounds to the
    // nearest line. With 8 items, a track of 16 and a thumb of 3, item 3 gives (3 + 3 * 13) / 7 =
    // 6. A single item has no steps, so it takes 0 and avoids dividing by zero.
    const int32_t offset =
        items >= 2 ? ((items - 1) / 2 + focused * (track_h - thumb_h)) / (items - 1) : 0;
    lv_area_t thumb = *track;
    thumb.y1 = track->y1 + offset;
    thumb.y2 = thumb.y1 + thumb_h - 1;
    lv_draw_rect_dsc_t dsc;
    lv_draw_rect_dsc_init(&dsc);
    dsc.bg_color = lv_obj_get_style_bg_color(obj, LV_PART_SCROLLBAR);
    dsc.bg_opa = lv_obj_get_style_bg_opa(obj, LV_PART_SCROLLBAR);
    dsc.radius = lv_obj_get_style_radius(obj, LV_PART_SCROLLBAR);
    lv_draw_rect(layer, &dsc, &thumb);
    return true;
}

const WidgetClassData menu_base_data = {nullptr, {nullptr, nullptr}, draw_thumb};

void menu_base_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    MenuBase* m = as_menu(obj);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
    m->group = lv_group_create();
    lv_group_set_wrap(m->group, false);
    m->widget.is_scrollbar_enabled = true;
}

void menu_base_destructor(const lv_obj_class_t*, lv_obj_t* obj) {
    // The group is not a child object, so LVGL does not delete it along with the menu.
    lv_group_delete(as_menu(obj)->group);
}

}  // namespace

extern "C" {

const lv_obj_class_t menu_base_lvgl_class = {&widget_lvgl_class,
                                             menu_base_constructor,
                                             menu_base_destructor,
                                             nullptr,
                                             const_cast<WidgetClassData*>(&menu_base_data),
                                             "widget-menu-base",
                                             LV_PCT(100),
                                             LV_PCT(100),
                                             LV_OBJ_CLASS_EDITABLE_INHERIT,
                                             LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                             sizeof(MenuBase),
                                             LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

void menu_base_add_item(MenuBase* instance, lv_obj_t* item) {
    quor_check(instance);
    quor_check(item);
    lv_group_add_obj(instance->group, item);
}

lv_obj_t* menu_base_get_focused(MenuBase* instance) {
    quor_check(instance);
    return lv_group_get_focused(instance->group);
}

int32_t menu_base_get_focused_index(MenuBase* instance) {
    lv_obj_t* focused = menu_base_get_focused(instance);
    if (focused == nullptr) {
        return -1;
    }
    // Counts the group's members that come before the focused child. With a plain child first and
    // then two items, focus on the second item gives 1, not 2.
    int32_t index = 0;
    for (uint32_t i = 0; i < lv_obj_get_child_count(&instance->widget.base); i++) {
        lv_obj_t* child = lv_obj_get_child(&instance->widget.base, static_cast<int32_t>(i));
        if (child == focused) {
            return index;
        }
        index += lv_obj_get_group(child) == instance->group ? 1 : 0;
    }
    return -1;
}

uint32_t menu_base_get_item_count(MenuBase* instance) {
    quor_check(instance);
    return lv_group_get_obj_count(instance->group);
}

bool menu_base_move(MenuBase* instance, const InputEvent* event) {
    quor_check(instance);
    if (event->type != InputTypeShort) {
        return false;
    }
    if (event->key == InputKeyUp) {
        // The group does not wrap, so at the last item the focus stays put, yet the key still
        // counts as handled.
        lv_group_focus_next(instance->group);
        return true;
    }
    if (event->key == InputKeyDown) {
        lv_group_focus_prev(instance->group);
        return true;
    }
    return false;
}

bool menu_base_input(MenuBase* instance, const InputEvent* event) {
    if (menu_base_move(instance, event)) {
        return true;
    }
    if (event->type != InputTypeShort ||
        (event->key != InputKeyOk && event->key != InputKeyStart)) {
        return false;
    }
    // The cast holds only if each object in the group begins with a MenuBaseItem, so join only
    // rows made by menu_base_item_create.
    auto* item = reinterpret_cast<MenuBaseItem*>(menu_base_get_focused(instance));
    if (item == nullptr) {
        return false;
    }
    // A row without a callback still consumes the press. Neither the item nor the menu is touched
    // after the call.
    if (item->callback != nullptr) {
        item->callback(item->index, item->context);
    }
    return true;
}

MenuBaseItem* menu_base_item_create(MenuBase* instance, const lv_obj_class_t* item_class,
                                    MenuBaseItemCallback callback, void* context) {
    quor_check(instance);
    lv_obj_t* obj = widget_create_object(item_class, &instance->widget.base);
    auto* item = reinterpret_cast<MenuBaseItem*>(obj);
    // The new row is not in the group yet, so the count of earlier items is its index: 0 for the
    // first, 3 after three. Creating two rows before joining the first would give both the same
    // index.
    item->index = menu_base_get_item_count(instance);
    item->callback = callback;
    item->context = context;
    lv_obj_set_size(obj, LV_PCT(100), LV_SIZE_CONTENT);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    // Scrolling belongs to the column; a row whose content is too wide must not scroll by itself.
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    return item;
}

}  // extern "C"
