// Objects and classes, events, flags and states, focus groups, scrolling.
#include <string.h>

#include "platform/gfx/lv_internal.h"

// Implements the object tree: creation and deletion of class-based objects, event delivery, flags
// and states, focus groups and scrolling. Creation takes two steps: lv_obj_class_create_obj
// allocates the object and links it to its parent, then lv_obj_class_init_obj themes it, runs the
// constructors and notifies the display and the parent. An event goes to the class handler first
// and then to the object's own callback list, which puts off removals while it is being walked.
// Deletion works from the leaves up and takes each object out of its group and its parent before
// the memory is released. Groups point to objects without owning them, so an object's group
// pointer and its entry in the group's array must change together. Scrolling shifts the stored
// coordinates of the descendants and keeps the offset in the scrolled object.
struct lv_group_t {
    lv_obj_t** objs;
    uint32_t cnt;
    int32_t focused;  // index, -1: none
    // When set, stepping past either end continues at the other; otherwise the step is ignored.
    bool wrap;
    // Kept on the group as well as in the object's state, so that the next object to get focus
    // also receives LV_STATE_EDITED.
    bool editing;
};

namespace {

// Base handler that derived classes reach through lv_obj_event_base. A style change may alter both
// look and size, so it requests a redraw and a new layout.
void obj_event_cb(const lv_obj_class_t*, lv_event_t* e) {
    lv_obj_t* obj = lv_event_get_current_target_obj(e);
    lv_event_code_t code = lv_event_get_code(e);
    if (code == LV_EVENT_STYLE_CHANGED) {
        lv_obj_invalidate(obj);
        lv_obj_mark_layout_as_dirty(obj);
    } else if (code == LV_EVENT_DRAW_MAIN) {
        lv::draw_obj_background(obj, lv_event_get_layer(e));
    }
}

// Runs after the theme has been applied, and ORs its flags in so that flags already set are kept.
void obj_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    obj->flags |= LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_SCROLL_ON_FOCUS;
    obj->scrollbar_mode = LV_SCROLLBAR_MODE_AUTO;
}

// Recurses before calling the constructor, so the root class runs first and a derived constructor
// can rely on, or override, what its bases have set up.
void construct(const lv_obj_class_t* c, lv_obj_t* obj) {
    if (c->base_class != nullptr) {
        construct(c->base_class, obj);
    }
    if (c->constructor_cb != nullptr) {
        c->constructor_cb(c, obj);
    }
}

void apply_theme(const lv_obj_class_t* c, lv_obj_t* obj) {
    // A theme-inheritable class is first themed as its base class.
    if (c->theme_inheritable && c->base_class != nullptr) {
        apply_theme(c->base_class, obj);
    }
    const lv_obj_class_t* own = obj->class_p;
    // lv_theme_apply receives only the object, so class_p is switched to the class being themed
    // for the length of the call. It must be put back, because construction, event dispatch and
    // destruction all start from class_p.
    obj->class_p = c;
    lv_theme_apply(obj);
    obj->class_p = own;
}

// Compacts the array in place and keeps the order of the siblings, which lv_obj_get_child and
// lv_obj_get_index expose. The allocation keeps its size.
void child_remove(lv_obj_t* parent, lv_obj_t* child) {
    uint32_t j = 0;
    for (uint32_t i = 0; i < parent->child_cnt; i++) {
        if (parent->children[i] != child) {
            parent->children[j++] = parent->children[i];
        }
    }
    parent->child_cnt = j;
}

// Tears down one subtree. Notifying the parent and updating the display's screen list are left to
// lv_obj_delete.
void delete_core(lv_obj_t* obj) {
    // Set before any callback can run, so a DELETE callback that calls lv_obj_delete on this
    // object returns at once instead of starting a second teardown.
    obj->being_deleted = true;
    while (obj->child_cnt > 0) {
        // The child takes itself out of this array through child_remove, which is what ends the
        // loop. The array may therefore be freed only after the loop.
        delete_core(obj->children[obj->child_cnt - 1]);
    }
    // Sent while the destructors have not yet run and styles and callbacks still exist, so
    // handlers can use the object. Its children are already gone by then.
    lv_obj_send_event(obj, LV_EVENT_DELETE, nullptr);
    // A null callback matches every animation on this object; one left running would later write
    // to freed memory.
    lv_anim_delete(obj, nullptr);
    lv_group_remove_obj(obj);
    lv::obj_destruct(obj);
    lv::event_list_free(&obj->event_list);
    lv_obj_remove_style_all(obj);
    lv_free(obj->children);
    if (obj->parent != nullptr) {
        child_remove(obj->parent, obj);
    }
    lv_free(obj);
}

bool can_scroll(lv_obj_t* obj) {
    return (obj->flags & LV_OBJ_FLAG_SCROLLABLE) != 0;
}

// Coordinates are absolute, so moving a child means moving its whole subtree by the same amount.
// Floating children are skipped together with everything below them.
void move_children(lv_obj_t* obj, int32_t dx, int32_t dy) {
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        lv_obj_t* c = obj->children[i];
        if (c->flags & LV_OBJ_FLAG_FLOATING) {
            continue;
        }
        c->coords.x1 += dx;
        c->coords.x2 += dx;
        c->coords.y1 += dy;
        c->coords.y2 += dy;
        move_children(c, dx, dy);
    }
}

}  // namespace

extern "C" {

// Root of the class chain. Its null base ends the walks over base_class, and its instance size is
// that of a plain lv_obj_t.
const lv_obj_class_t lv_obj_class = {nullptr,
                                     obj_constructor,
                                     nullptr,
                                     obj_event_cb,
                                     nullptr,
                                     "obj",
                                     100,
                                     100,
                                     LV_OBJ_CLASS_EDITABLE_FALSE,
                                     LV_OBJ_CLASS_GROUP_DEF_TRUE,
                                     sizeof(lv_obj_t),
                                     0};

// First half of creation. The block has the class's instance_size and is used as an lv_obj_t, so a
// derived instance must begin with its lv_obj_t part. Zeroing gives empty child, event and style
// data to start from. A null parent makes the object a screen, the root of its own tree.
lv_obj_t* lv_obj_class_create_obj(const lv_obj_class_t* class_p, lv_obj_t* parent) {
    LV_ASSERT_NULL(class_p);
    auto* obj = static_cast<lv_obj_t*>(lv_malloc_zeroed(class_p->instance_size));
    LV_ASSERT_MALLOC(obj);
    obj->class_p = class_p;
    obj->parent = parent;
    if (parent != nullptr) {
        parent->children = static_cast<lv_obj_t**>(
            lv_realloc(parent->children, (parent->child_cnt + 1) * sizeof(lv_obj_t*)));
        LV_ASSERT_MALLOC(parent->children);
        parent->children[parent->child_cnt++] = obj;
    }
    return obj;
}

// Second half of creation, to be called once on the result of lv_obj_class_create_obj. The theme
// comes before the constructors, so constructors see the themed object and have the last word.
void lv_obj_class_init_obj(lv_obj_t* obj) {
    LV_ASSERT_NULL(obj);
    apply_theme(obj->class_p, obj);
    construct(obj->class_p, obj);
    lv_display_t* disp = lv_obj_get_display(obj);
    if (disp != nullptr) {
        lv_display_send_event(disp, LV_EVENT_CREATE, obj);
    }
    lv_obj_refresh_style(obj, LV_PART_ANY, LV_STYLE_PROP_INV);
    if (obj->parent != nullptr) {
        // The parent hears of the child only after its constructors have run, so its handlers can
        // work with a complete object.
        lv_obj_send_event(obj->parent, LV_EVENT_CHILD_CHANGED, obj);
        lv_obj_send_event(obj->parent, LV_EVENT_CHILD_CREATED, obj);
        lv_obj_mark_layout_as_dirty(obj->parent);
    }
    lv_obj_invalidate(obj);
}

lv_obj_t* lv_obj_create(lv_obj_t* parent) {
    lv_obj_t* obj = lv_obj_class_create_obj(&lv_obj_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

// Public entry for deletion: detaches a screen from its display, destroys the subtree, then
// informs the parent.
void lv_obj_delete(lv_obj_t* obj) {
    LV_ASSERT_NULL(obj);
    if (obj->being_deleted) {
        return;
    }
    lv_obj_invalidate(obj);
    // Parent and display are fetched now because the object can't be read after delete_core.
    lv_obj_t* parent = obj->parent;
    lv_display_t* disp = lv_obj_get_display(obj);
    if (parent == nullptr && disp != nullptr) {
        for (uint32_t i = 0; i < disp->screen_cnt; i++) {
            if (disp->screens[i] == obj) {
                // The last screen fills the gap, so the order of screens isn't kept: deleting
                // index 0 of three moves index 2 to 0 and leaves a count of 2.
                disp->screens[i] = disp->screens[--disp->screen_cnt];
                break;
            }
        }
        if (disp->act_scr == obj) {
            disp->act_scr = nullptr;
        }
    }
    delete_core(obj);
    if (parent != nullptr) {
        lv_obj_mark_layout_as_dirty(parent);
        // The parameter is null because the child's memory has already been released.
        lv_obj_send_event(parent, LV_EVENT_CHILD_CHANGED, nullptr);
        lv_obj_send_event(parent, LV_EVENT_CHILD_DELETED, nullptr);
    }
}

// Goes through lv_obj_delete rather than delete_core, so the parent gets its child events and a
// layout mark for each child. Taking the last child leaves the indices of the others alone.
void lv_obj_clean(lv_obj_t* obj) {
    while (obj->child_cnt > 0) {
        lv_obj_delete(obj->children[obj->child_cnt - 1]);
    }
}

bool lv_obj_is_valid(const lv_obj_t* obj) {
    return obj != nullptr && !obj->being_deleted;
}
const lv_obj_class_t* lv_obj_get_class(const lv_obj_t* obj) {
    return obj->class_p;
}
// Matches the exact class only; lv_obj_has_class also accepts a base class.
bool lv_obj_check_type(const lv_obj_t* obj, const lv_obj_class_t* class_p) {
    return obj != nullptr && obj->class_p == class_p;
}
bool lv_obj_has_class(const lv_obj_t* obj, const lv_obj_class_t* class_p) {
    for (const lv_obj_class_t* c = obj->class_p; c != nullptr; c = c->base_class) {
        if (c == class_p) {
            return true;
        }
    }
    return false;
}
lv_obj_t* lv_obj_get_parent(const lv_obj_t* obj) {
    return obj->parent;
}
lv_obj_t* lv_obj_get_screen(const lv_obj_t* obj) {
    const lv_obj_t* o = obj;
    while (o->parent != nullptr) {
        o = o->parent;
    }
    return const_cast<lv_obj_t*>(o);
}
// Only the disp field of the screen counts, so the tree is climbed first. A screen without a
// display falls back to the default one.
lv_display_t* lv_obj_get_display(const lv_obj_t* obj) {
    const lv_obj_t* scr = lv_obj_get_screen(obj);
    return scr->disp != nullptr ? scr->disp : lv_display_get_default();
}
// Negative ids count from the end: with three children, -1 becomes 2, the last one, while -4
// becomes -1 and gives null.
lv_obj_t* lv_obj_get_child(const lv_obj_t* obj, int32_t id) {
    int32_t n = static_cast<int32_t>(obj->child_cnt);
    if (id < 0) {
        id += n;
    }
    return id >= 0 && id < n ? obj->children[id] : nullptr;
}
uint32_t lv_obj_get_child_count(const lv_obj_t* obj) {
    return obj->child_cnt;
}
// Gives -1 for a screen, which has no siblings to be counted among.
int32_t lv_obj_get_index(const lv_obj_t* obj) {
    if (obj->parent == nullptr) {
        return -1;
    }
    for (uint32_t i = 0; i < obj->parent->child_cnt; i++) {
        if (obj->parent->children[i] == obj) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}
void lv_obj_set_user_data(lv_obj_t* obj, void* user_data) {
    obj->user_data = user_data;
}
void* lv_obj_get_user_data(lv_obj_t* obj) {
    return obj->user_data;
}

void lv_obj_add_flag(lv_obj_t* obj, uint32_t f) {
    LV_ASSERT_NULL(obj);
    if (f & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_FLOATING)) {
        // The redraw is requested before the flag is set, while the object still counts as shown.
        // lv_obj_remove_flag mirrors this and clears the flag first.
        lv_obj_invalidate(obj);
        // These flags change how the siblings are placed, so the parent is marked; a screen has no
        // parent and marks itself.
        lv_obj_mark_layout_as_dirty(obj->parent != nullptr ? obj->parent : obj);
    }
    obj->flags |= f;
}
void lv_obj_remove_flag(lv_obj_t* obj, uint32_t f) {
    LV_ASSERT_NULL(obj);
    obj->flags &= ~f;
    if (f & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_FLOATING)) {
        lv_obj_mark_layout_as_dirty(obj->parent != nullptr ? obj->parent : obj);
        lv_obj_invalidate(obj);
    }
}
// True only if all bits of f are set, not just one of them.
bool lv_obj_has_flag(const lv_obj_t* obj, uint32_t f) {
    return (obj->flags & f) == f;
}

void lv_obj_add_state(lv_obj_t* obj, lv_state_t state) {
    lv_state_t s = obj->state | state;
    // Styles can depend on the state, so a real change refreshes them; setting bits that are
    // already set costs nothing.
    if (s != obj->state) {
        obj->state = s;
        lv_obj_refresh_style(obj, LV_PART_ANY, LV_STYLE_PROP_INV);
    }
}
void lv_obj_remove_state(lv_obj_t* obj, lv_state_t state) {
    lv_state_t s = obj->state & ~state;
    if (s != obj->state) {
        obj->state = s;
        lv_obj_refresh_style(obj, LV_PART_ANY, LV_STYLE_PROP_INV);
    }
}
bool lv_obj_has_state(const lv_obj_t* obj, lv_state_t state) {
    return (obj->state & state) == state;
}
lv_state_t lv_obj_get_state(const lv_obj_t* obj) {
    return obj->state;
}

// ---- Events ---------------------------------------------------------------------------------

void lv_obj_add_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb, lv_event_code_t filter,
                         void* user_data) {
    LV_ASSERT_NULL(obj);
    lv::event_list_add(&obj->event_list, event_cb, filter, user_data);
}
// Removes only the first live entry with this callback, whatever its user data. A callback
// registered twice needs two calls.
bool lv_obj_remove_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb) {
    return lv::event_list_remove(&obj->event_list, event_cb, nullptr, false);
}
bool lv_obj_remove_event_cb_with_user_data(lv_obj_t* obj, lv_event_cb_t event_cb, void* user_data) {
    return lv::event_list_remove(&obj->event_list, event_cb, user_data, true);
}
uint32_t lv_obj_get_event_count(lv_obj_t* obj) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < obj->event_list.cnt; i++) {
        // Entries removed during a running dispatch stay in the array until it ends, so they must
        // be left out of the count.
        n += obj->event_list.dsc[i].removed ? 0 : 1;
    }
    return n;
}

// Runs the nearest class handler, then the registered callbacks. A class handler that sets
// stop_processing keeps the event from the callbacks. Delivery ends at this object; nothing is
// passed on to the parent.
lv_result_t lv_obj_send_event(lv_obj_t* obj, lv_event_code_t event_code, void* param) {
    LV_ASSERT_NULL(obj);
    lv_event_t e;
    memset(&e, 0, sizeof(e));
    e.current_target = obj;
    e.original_target = obj;
    e.code = event_code;
    e.param = param;
    lv_result_t res = lv_obj_event_base(nullptr, &e);
    if (res != LV_RESULT_OK || e.stop_processing) {
        return res;
    }
    return lv::event_list_dispatch(&obj->event_list, &e);
}

// Calls the next class handler up the chain. A null class_p starts at the object's own class, as
// lv_obj_send_event does; a class handler passes its own class to reach its base. Passing null
// from inside a handler would start the chain again.
lv_result_t lv_obj_event_base(const lv_obj_class_t* class_p, lv_event_t* e) {
    lv_obj_t* obj = static_cast<lv_obj_t*>(e->current_target);
    const lv_obj_class_t* base = class_p != nullptr ? class_p->base_class : obj->class_p;
    // Classes without a handler are skipped, so a derived class need not supply one just to
    // forward events.
    while (base != nullptr && base->event_cb == nullptr) {
        base = base->base_class;
    }
    if (base == nullptr) {
        return LV_RESULT_OK;
    }
    base->event_cb(base, e);
    return LV_RESULT_OK;
}

void* lv_event_get_target(lv_event_t* e) {
    return e->original_target;
}
void* lv_event_get_current_target(lv_event_t* e) {
    return e->current_target;
}
lv_obj_t* lv_event_get_target_obj(lv_event_t* e) {
    return static_cast<lv_obj_t*>(e->original_target);
}
lv_obj_t* lv_event_get_current_target_obj(lv_event_t* e) {
    return static_cast<lv_obj_t*>(e->current_target);
}
lv_event_code_t lv_event_get_code(lv_event_t* e) {
    return e->code;
}
void* lv_event_get_param(lv_event_t* e) {
    return e->param;
}
void* lv_event_get_user_data(lv_event_t* e) {
    return e->user_data;
}
lv_layer_t* lv_event_get_layer(lv_event_t* e) {
    // The parameter is a layer only for draw events. The test relies on their codes being
    // contiguous in the enum; a draw code placed outside this range would yield null.
    if (e->code >= LV_EVENT_DRAW_MAIN_BEGIN && e->code <= LV_EVENT_DRAW_POST_END) {
        return static_cast<lv_layer_t*>(e->param);
    }
    return nullptr;
}
void lv_event_stop_processing(lv_event_t* e) {
    e->stop_processing = true;
}

// ---- Groups -----------------------------------------------------------------------------------

lv_group_t* lv_group_create(void) {
    auto* g = static_cast<lv_group_t*>(lv_malloc_zeroed(sizeof(lv_group_t)));
    LV_ASSERT_MALLOC(g);
    g->focused = -1;
    g->wrap = true;
    return g;
}
// The objects outlive the group, so only their back pointers are cleared.
void lv_group_delete(lv_group_t* group) {
    for (uint32_t i = 0; i < group->cnt; i++) {
        group->objs[i]->group = nullptr;
    }
    lv_free(group->objs);
    lv_free(group);
}

// All focus changes by call or step end up here. The old object loses its states and gets
// DEFOCUSED before the index moves, then the new one is marked, told and scrolled into view.
// Focusing the current index again sends no events.
static void group_focus_index(lv_group_t* g, int32_t idx) {
    if (idx == g->focused) {
        return;
    }
    if (g->focused >= 0) {
        lv_obj_t* old = g->objs[g->focused];
        lv_obj_remove_state(old, LV_STATE_FOCUSED | LV_STATE_EDITED);
        lv_obj_send_event(old, LV_EVENT_DEFOCUSED, nullptr);
    }
    g->focused = idx;
    if (idx >= 0) {
        lv_obj_t* obj = g->objs[idx];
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
    if (obj->group != nullptr) {
        // An object belongs to one group at most, so it leaves the old one before joining the new.
        lv_group_remove_obj(obj);
    }
    group->objs =
        static_cast<lv_obj_t**>(lv_realloc(group->objs, (group->cnt + 1) * sizeof(lv_obj_t*)));
    LV_ASSERT_MALLOC(group->objs);
    group->objs[group->cnt++] = obj;
    obj->group = group;
    // With nothing focused, the first entry takes the focus, which isn't the new object if the
    // group already had members.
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
    // The index must follow the array as it closes up: with A, B, C and C focused at 2, removing A
    // makes it 1, still C. If the focused object itself leaves, nothing is focused until a later
    // focus call or add.
    if (idx == g->focused) {
        g->focused = -1;
    } else if (idx < g->focused) {
        g->focused--;
    }
    for (uint32_t i = static_cast<uint32_t>(idx); i + 1 < g->cnt; i++) {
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
        // Adding n before the modulo avoids a negative remainder: with three objects, 2 + 1 = 3
        // gives 0, and 0 - 1 = -1 gives 2.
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

// ---- Scrolling ----------------------------------------------------------------------------------

void lv_obj_set_scrollbar_mode(lv_obj_t* obj, lv_scrollbar_mode_t mode) {
    obj->scrollbar_mode = static_cast<uint8_t>(mode);
    lv_obj_invalidate(obj);
}
lv_scrollbar_mode_t lv_obj_get_scrollbar_mode(const lv_obj_t* obj) {
    return static_cast<lv_scrollbar_mode_t>(obj->scrollbar_mode);
}
void lv_obj_set_scroll_snap_x(lv_obj_t* obj, lv_scroll_snap_t align) {
    obj->scroll_snap_x = static_cast<uint8_t>(align);
}
void lv_obj_set_scroll_snap_y(lv_obj_t* obj, lv_scroll_snap_t align) {
    obj->scroll_snap_y = static_cast<uint8_t>(align);
}
lv_scroll_snap_t lv_obj_get_scroll_snap_y(const lv_obj_t* obj) {
    return static_cast<lv_scroll_snap_t>(obj->scroll_snap_y);
}
int32_t lv_obj_get_scroll_x(const lv_obj_t* obj) {
    return obj->scroll_x;
}
int32_t lv_obj_get_scroll_y(const lv_obj_t* obj) {
    return obj->scroll_y;
}
int32_t lv_obj_get_scroll_top(lv_obj_t* obj) {
    return obj->scroll_y;
}
int32_t lv_obj_get_scroll_left(lv_obj_t* obj) {
    return obj->scroll_x;
}

// How far the content still reaches below the visible area, never negative. The layout is updated
// first because the child coordinates are read directly; hidden and floating children don't extend
// the content.
int32_t lv_obj_get_scroll_bottom(lv_obj_t* obj) {
    lv_obj_update_layout(obj);
    int32_t bottom = LV_COORD_MIN;
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        const lv_obj_t* c = obj->children[i];
        if (c->flags & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_FLOATING)) {
            continue;
        }
        int32_t b = c->coords.y2 + lv_obj_get_style_margin_bottom(c, LV_PART_MAIN);
        bottom = b > bottom ? b : bottom;
    }
    // The start value survives only if no child counted, and then there is nothing to scroll to.
    if (bottom == LV_COORD_MIN) {
        return 0;
    }
    // With the lowest child edge at 250, padding 10 and the object's bottom at 199, 61 remains;
    // with that edge at 150 the result is -39 and becomes 0.
    int32_t v = bottom + lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN) - obj->coords.y2;
    return v > 0 ? v : 0;
}
int32_t lv_obj_get_scroll_right(lv_obj_t* obj) {
    lv_obj_update_layout(obj);
    int32_t right = LV_COORD_MIN;
    for (uint32_t i = 0; i < obj->child_cnt; i++) {
        const lv_obj_t* c = obj->children[i];
        if (c->flags & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_FLOATING)) {
            continue;
        }
        right = c->coords.x2 > right ? c->coords.x2 : right;
    }
    if (right == LV_COORD_MIN) {
        return 0;
    }
    int32_t v = right + lv_obj_get_style_pad_right(obj, LV_PART_MAIN) - obj->coords.x2;
    return v > 0 ? v : 0;
}

// Moves the content without any limit; callers that need the range respected use
// lv_obj_scroll_by_bounded.
void lv_obj_scroll_by(lv_obj_t* obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en) {
    if (dx == 0 && dy == 0) {
        return;
    }
    lv_obj_send_event(obj, LV_EVENT_SCROLL_BEGIN, nullptr);
    lv_obj_invalidate(obj);
    // Positive dy moves the content down, as a drag would: the offset shrinks.
    obj->scroll_x -= dx;
    obj->scroll_y -= dy;
    // Offset and coordinates must change by the same amount, since the offset records how far the
    // children have been shifted.
    move_children(obj, dx, dy);
    lv_obj_invalidate(obj);
    lv_obj_send_event(obj, LV_EVENT_SCROLL, nullptr);
    lv_obj_send_event(obj, LV_EVENT_SCROLL_END, nullptr);
}

// Here positive deltas increase the offset, the opposite of lv_obj_scroll_by, hence the negation
// in the final call.
void lv_obj_scroll_by_bounded(lv_obj_t* obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en) {
    if (!can_scroll(obj)) {
        return;
    }
    // Content moves by -d; keep the offsets within [0, offset + remaining].
    int32_t top = lv_obj_get_scroll_top(obj);
    int32_t bottom = lv_obj_get_scroll_bottom(obj);
    int32_t left = lv_obj_get_scroll_left(obj);
    int32_t right = lv_obj_get_scroll_right(obj);
    // With offset 30, 50 remaining and dy 100, 130 is clamped to 80, so the content moves by -50
    // and the offset ends at 80. If clamping leaves no change, lv_obj_scroll_by returns without
    // sending events.
    int32_t ny = lv::clampi(top + dy, 0, top + bottom);
    int32_t nx = lv::clampi(left + dx, 0, left + right);
    lv_obj_scroll_by(obj, -(nx - left), -(ny - top), anim_en);
}

void lv_obj_scroll_to_y(lv_obj_t* obj, int32_t y, lv_anim_enable_t anim_en) {
    lv_obj_scroll_by_bounded(obj, 0, y - obj->scroll_y, anim_en);
}

// Scrolls only the direct parent, and only vertically. The parent's snap setting decides where the
// object lands; without one it moves just far enough to bring the crossed edge inside the padding.
void lv_obj_scroll_to_view(lv_obj_t* obj, lv_anim_enable_t anim_en) {
    lv_obj_t* parent = obj->parent;
    if (parent == nullptr || !can_scroll(parent)) {
        return;
    }
    lv_obj_update_layout(obj);
    int32_t ptop = parent->coords.y1 + lv_obj_get_style_pad_top(parent, LV_PART_MAIN);
    int32_t pbot = parent->coords.y2 - lv_obj_get_style_pad_bottom(parent, LV_PART_MAIN);
    int32_t dy = 0;
    if (parent->scroll_snap_y == LV_SCROLL_SNAP_CENTER) {
        // Aligns the midpoints: an object from 230 to 259 in a view from 10 to 209 gives 244 - 109
        // = 135.
        dy = (obj->coords.y1 + obj->coords.y2) / 2 - (ptop + pbot) / 2;
    } else if (parent->scroll_snap_y == LV_SCROLL_SNAP_START) {
        dy = obj->coords.y1 - ptop;
    } else if (parent->scroll_snap_y == LV_SCROLL_SNAP_END) {
        dy = obj->coords.y2 - pbot;
    } else if (obj->coords.y1 < ptop) {
        dy = obj->coords.y1 - ptop;
    } else if (obj->coords.y2 > pbot) {
        dy = obj->coords.y2 - pbot;
    }
    lv_obj_scroll_by_bounded(parent, 0, dy, anim_en);
}

}  // extern "C"

namespace lv {

// Walks from the object's class to the root, the reverse of construct, so a derived destructor
// still finds its base's data in place.
void obj_destruct(lv_obj_t* obj) {
    for (const lv_obj_class_t* c = obj->class_p; c != nullptr; c = c->base_class) {
        if (c->destructor_cb != nullptr) {
            c->destructor_cb(c, obj);
        }
    }
}

// Appends, so callbacks run in the order they were registered. The array may move, and pointers to
// its entries don't survive this call.
void event_list_add(lv_event_list_t* list, lv_event_cb_t cb, lv_event_code_t filter, void* ud) {
    list->dsc = static_cast<lv_event_dsc_t*>(
        lv_realloc(list->dsc, (list->cnt + 1) * sizeof(lv_event_dsc_t)));
    LV_ASSERT_MALLOC(list->dsc);
    list->dsc[list->cnt++] = {cb, ud, static_cast<uint32_t>(filter), false};
}

static void event_list_compact(lv_event_list_t* list) {
    uint32_t j = 0;
    for (uint32_t i = 0; i < list->cnt; i++) {
        if (!list->dsc[i].removed) {
            list->dsc[j++] = list->dsc[i];
        }
    }
    list->cnt = j;
}

// During a dispatch the entry is only marked, because closing the gap would shift entries under
// the running loop and make it skip one. The outermost dispatch compacts the list when it ends.
bool event_list_remove(lv_event_list_t* list, lv_event_cb_t cb, void* ud, bool match_ud) {
    for (uint32_t i = 0; i < list->cnt; i++) {
        lv_event_dsc_t& d = list->dsc[i];
        if (!d.removed && d.cb == cb && (!match_ud || d.user_data == ud)) {
            d.removed = true;
            if (list->dispatching == 0) {
                event_list_compact(list);
            }
            return true;
        }
    }
    return false;
}

lv_result_t event_list_dispatch(lv_event_list_t* list, lv_event_t* e) {
    // A counter rather than a flag, since a callback may send another event to the same object;
    // only the outermost call may compact.
    list->dispatching++;
    // The count is read again on each pass, so a callback added during the dispatch is reached in
    // the same walk if its filter matches.
    for (uint32_t i = 0; i < list->cnt; i++) {
        // Copied because the callback may add another one, and the reallocation would leave a
        // reference dangling.
        lv_event_dsc_t d = list->dsc[i];
        if (d.removed || (d.filter != LV_EVENT_ALL && d.filter != e->code)) {
            continue;
        }
        e->user_data = d.user_data;
        d.cb(e);
        if (e->stop_processing) {
            break;
        }
    }
    if (--list->dispatching == 0) {
        event_list_compact(list);
    }
    return LV_RESULT_OK;
}

void event_list_free(lv_event_list_t* list) {
    lv_free(list->dsc);
    list->dsc = nullptr;
    list->cnt = 0;
}

}  // namespace lv
