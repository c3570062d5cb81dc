// Objects and classes: creation and deletion, the tree, flags and states.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Builds, changes and tears down the object tree. Creation first allocates an object and links it
// to its parent, then themes it, runs its constructors and tells display and parent. Flag, state
// and style changes do not move anything themselves: they request redraws and mark the layout
// dirty, with the base class handler here doing so for style changes. Deletion works from the
// leaves up, and each object releases what it owns and leaves its parent's child array before its
// memory is freed.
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

// Runs before the constructors of derived classes, which can therefore clear these defaults again.
void obj_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    obj->flags |= LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_SCROLL_ON_FOCUS;
    obj->scrollbar_mode = LV_SCROLLBAR_MODE_AUTO;
}

// Recurses to the root class first, so each constructor finds the fields of its base classes
// already set up.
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
    // lv_theme_apply gets just the object, so class_p is switched for the call to have it themed
    // as c, then put back. The recursion ends at the first class that is not theme-inheritable.
    const lv_obj_class_t* own = obj->class_p;
    obj->class_p = c;
    lv_theme_apply(obj);
    obj->class_p = own;
}

// Closes the gap in place and keeps the order of the others, which is also their layout order. The
// array keeps its size; a child that is not found changes nothing.
void child_remove(lv_obj_t* parent, lv_obj_t* child) {
    uint32_t j = 0;
    for (uint32_t i = 0; i < parent->child_cnt; i++) {
        if (parent->children[i] != child) {
            parent->children[j++] = parent->children[i];
        }
    }
    parent->child_cnt = j;
}

void delete_core(lv_obj_t* obj) {
    // Set before the first event goes out, so that lv_obj_delete on this object from a handler
    // returns without freeing it twice.
    obj->being_deleted = true;
    // Ends because each call takes its object out of this array through child_remove.
    while (obj->child_cnt > 0) {
        delete_core(obj->children[obj->child_cnt - 1]);
    }
    // Handlers run when the children are gone but the object's own data, styles and event list
    // still exist, so they can release what user_data points to.
    lv_obj_send_event(obj, LV_EVENT_DELETE, nullptr);
    // Animations and the group hold pointers to the object and have to let go before it is freed.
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

}  // namespace

extern "C" {

// Root of the class chain: no base class, and a default size of 100 by 100 for objects whose
// styles and derived classes set none. The values are positional and must follow the field order
// of lv_obj_class_t.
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

// instance_size must cover at least lv_obj_t, whose fields are filled in here. The memory is
// zeroed, so what is not set starts as null, 0 or false. A null parent makes the object the root
// of its own tree.
lv_obj_t* lv_obj_class_create_obj(const lv_obj_class_t* class_p, lv_obj_t* parent) {
    LV_ASSERT_NULL(class_p);
    auto* obj = static_cast<lv_obj_t*>(lv_malloc_zeroed(class_p->instance_size));
    LV_ASSERT_MALLOC(obj);
    obj->class_p = class_p;
    obj->parent = parent;
    if (parent != nullptr) {
        // Grows by one pointer per child and may move the array, so a saved children pointer goes
        // stale when a child is created.
        parent->children = static_cast<lv_obj_t**>(
            lv_realloc(parent->children, (parent->child_cnt + 1) * sizeof(lv_obj_t*)));
        LV_ASSERT_MALLOC(parent->children);
        parent->children[parent->child_cnt++] = obj;
    }
    return obj;
}

void lv_obj_class_init_obj(lv_obj_t* obj) {
    LV_ASSERT_NULL(obj);
    apply_theme(obj->class_p, obj);
    construct(obj->class_p, obj);
    lv_display_t* disp = lv_obj_get_display(obj);
    if (disp != nullptr) {
        lv_display_send_event(disp, LV_EVENT_CREATE, obj);
    }
    lv_obj_refresh_style(obj, LV_PART_ANY, LV_STYLE_PROP_INV);
    // The parent hears of the child only now, when it is themed and constructed.
    if (obj->parent != nullptr) {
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

void lv_obj_delete(lv_obj_t* obj) {
    LV_ASSERT_NULL(obj);
    if (obj->being_deleted) {
        return;
    }
    lv_obj_invalidate(obj);
    // Parent and display are read beforehand, as obj is gone after delete_core.
    lv_obj_t* parent = obj->parent;
    lv_display_t* disp = lv_obj_get_display(obj);
    if (parent == nullptr && disp != nullptr) {
        for (uint32_t i = 0; i < disp->screen_cnt; i++) {
            if (disp->screens[i] == obj) {
                // The last screen fills the free slot, so the order of the screens can change.
                disp->screens[i] = disp->screens[--disp->screen_cnt];
                break;
            }
        }
        if (disp->act_scr == obj) {
            // Keeps the display from pointing at freed memory; no other screen is loaded in its
            // place.
            disp->act_scr = nullptr;
        }
    }
    delete_core(obj);
    // Sent with a null parameter because the child no longer exists. Only the parent of the
    // deleted subtree's top object is told.
    if (parent != nullptr) {
        lv_obj_mark_layout_as_dirty(parent);
        lv_obj_send_event(parent, LV_EVENT_CHILD_CHANGED, nullptr);
        lv_obj_send_event(parent, LV_EVENT_CHILD_DELETED, nullptr);
    }
}

void lv_obj_clean(lv_obj_t* obj) {
    while (obj->child_cnt > 0) {
        lv_obj_delete(obj->children[obj->child_cnt - 1]);
    }
}

// Reads a flag inside the object, so the pointer must still refer to existing memory.
bool lv_obj_is_valid(const lv_obj_t* obj) {
    return obj != nullptr && !obj->being_deleted;
}
const lv_obj_class_t* lv_obj_get_class(const lv_obj_t* obj) {
    return obj->class_p;
}
// Matches the exact class; lv_obj_has_class also accepts base classes.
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
// The display is stored at the root of the tree; a root without one uses the default display.
lv_display_t* lv_obj_get_display(const lv_obj_t* obj) {
    const lv_obj_t* scr = lv_obj_get_screen(obj);
    return scr->disp != nullptr ? scr->disp : lv_display_get_default();
}
// With 3 children, -1 becomes 2, the last one; -4 becomes -1 and gives null, as does 3.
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
    // These flags change the room the siblings get, so the parent is laid out again. The redraw is
    // requested before the flag is set, while the object still counts as visible; removal does it
    // the other way round.
    if (f & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_FLOATING)) {
        lv_obj_invalidate(obj);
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
bool lv_obj_has_flag(const lv_obj_t* obj, uint32_t f) {
    return (obj->flags & f) == f;
}

// Styles are selected by state, so a real change needs a refresh; setting bits that are already
// set costs nothing more.
void lv_obj_add_state(lv_obj_t* obj, lv_state_t state) {
    lv_state_t s = obj->state | state;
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

}  // extern "C"

namespace lv {

// Runs from the derived class to the root, the reverse of construct, so each destructor can still
// use what its base classes hold.
void obj_destruct(lv_obj_t* obj) {
    for (const lv_obj_class_t* c = obj->class_p; c != nullptr; c = c->base_class) {
        if (c->destructor_cb != nullptr) {
            c->destructor_cb(c, obj);
        }
    }
}

}  // namespace lv
