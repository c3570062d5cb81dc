// Focus groups: the focused object, moving the focus, wrapping and editing.
#include <string.h>

#include "platform/gfx/lv_internal.h"

// Keeps an ordered array of objects, of which at most one has the focus, and moves that focus by
// index. Every focus change goes through group_focus_index, which updates object states and sends
// the events, except that removing the focused object simply leaves the group without a focus.
// Each object points back to its group, and the array and these back-pointers must change
// together. The group owns the array but not the objects.
struct lv_group_t {
    lv_obj_t** objs;
    uint32_t cnt;
    int32_t focused;  // index, -1: none
    bool wrap;
    bool editing;
};

lv_group_t* lv_group_create(void) {
    auto* g = static_cast<lv_group_t*>(lv_malloc_zeroed(sizeof(lv_group_t)));
    LV_ASSERT_MALLOC(g);
    g->focused = -1;
    g->wrap = true;
    return g;
}
void lv_group_delete(lv_group_t* group) {
    // Clears the back-pointers so that no object is left pointing at freed memory. The objects
    // themselves live on, and no defocus event is sent.
    for (uint32_t i = 0; i < group->cnt; i++) {
        group->objs[i]->group = nullptr;
    }
    lv_free(group->objs);
    lv_free(group);
}

// Shifts the focus from the old object to the one at idx, or to none for -1. Refocusing the
// current index does nothing, so no events repeat.
static void group_focus_index(lv_group_t* g, int32_t idx) {
    if (idx == g->focused) {
        return;
    }
    if (g->focused >= 0) {
        lv_obj_t* old = g->objs[g->focused];
        lv_obj_remove_state(old, LV_STATE_FOCUSED | LV_STATE_EDITED);
        // Sent while focused still holds the old index, so a handler that asks the group gets the
        // object that is losing the focus.
        lv_obj_send_event(old, LV_EVENT_DEFOCUSED, nullptr);
    }
    g->focused = idx;
    if (idx >= 0) {
        lv_obj_t* obj = g->objs[idx];
        // Editing belongs to the group, so the newly focused object takes over the edited state.
        lv_obj_add_state(obj, LV_STATE_FOCUSED | (g->editing ? LV_STATE_EDITED : 0));
        lv_obj_send_event(obj, LV_EVENT_FOCUSED, nullptr);
        if (obj->flags & LV_OBJ_FLAG_SCROLL_ON_FOCUS) {
            lv_obj_scroll_to_view(obj, LV_ANIM_OFF);
        }
    }
}

void lv_group_add_obj(lv_group_t* group, lv_obj_t* obj) {
    if (obj->group == group) {
        return;
    }
    // An object belongs to one group at a time, so it leaves the old one first.
    if (obj->group != nullptr) {
        lv_group_remove_obj(obj);
    }
    group->objs =
        static_cast<lv_obj_t**>(lv_realloc(group->objs, (group->cnt + 1) * sizeof(lv_obj_t*)));
    LV_ASSERT_MALLOC(group->objs);
    group->objs[group->cnt++] = obj;
    obj->group = group;
    // Applies to the first object, and also after the focused one was removed: the next addition
    // then focuses index 0, not necessarily the new object.
    if (group->focused < 0) {
        group_focus_index(group, 0);
    }
}

void lv_group_remove_obj(lv_obj_t* obj) {
    lv_group_t* g = obj->group;
    if (g == nullptr) {
        return;
    }
    int32_t idx = -1;
    for (uint32_t i = 0; i < g->cnt; i++) {
        if (g->objs[i] == obj) {
            idx = static_cast<int32_t>(i);
        }
    }
    if (idx == g->focused) {
        g->focused = -1;
    } else if (idx < g->focused) {
        // Entries after the removed one move down, so the index follows its object: with focus at
        // 3, removing entry 1 makes it 2.
        g->focused--;
    }
    for (uint32_t i = static_cast<uint32_t>(idx); i + 1 < g->cnt; i++) {
        // Shifting instead of swapping in the last entry keeps the order in which the focus
        // travels.
        g->objs[i] = g->objs[i + 1];
    }
    g->cnt--;
    obj->group = nullptr;
}

void lv_group_focus_obj(lv_obj_t* obj) {
    lv_group_t* g = obj->group;
    if (g == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < g->cnt; i++) {
        if (g->objs[i] == obj) {
            group_focus_index(g, static_cast<int32_t>(i));
        }
    }
}

static void group_step(lv_group_t* g, int32_t dir) {
    if (g->cnt == 0) {
        return;
    }
    int32_t n = static_cast<int32_t>(g->cnt);
    int32_t idx = g->focused + dir;
    if (idx < 0 || idx >= n) {
        if (!g->wrap) {
            return;
        }
        // Adding n keeps the remainder from going negative: of 3 objects, stepping back from 0
        // gives (-1 + 3) % 3 = 2, and forward from 2 gives (3 + 3) % 3 = 0.
        idx = (idx + n) % n;
    }
    group_focus_index(g, idx);
}
void lv_group_focus_next(lv_group_t* group) {
    group_step(group, 1);
}
void lv_group_focus_prev(lv_group_t* group) {
    group_step(group, -1);
}
void lv_group_set_wrap(lv_group_t* group, bool en) {
    group->wrap = en;
}
void lv_group_set_editing(lv_group_t* group, bool edit) {
    // Stored even without a focused object; group_focus_index applies it when one gains the focus.
    group->editing = edit;
    lv_obj_t* f = lv_group_get_focused(group);
    if (f != nullptr) {
        if (edit) {
            lv_obj_add_state(f, LV_STATE_EDITED);
        } else {
            lv_obj_remove_state(f, LV_STATE_EDITED);
        }
    }
}
lv_obj_t* lv_group_get_focused(const lv_group_t* group) {
    return group->focused >= 0 ? group->objs[group->focused] : nullptr;
}
uint32_t lv_group_get_obj_count(lv_group_t* group) {
    return group->cnt;
}
lv_group_t* lv_obj_get_group(const lv_obj_t* obj) {
    return obj->group;
}
