// Events of objects, and the event lists objects and displays share.
#include <string.h>

#include "platform/gfx/lv_internal.h"

// Delivers an event first to the object's class handler and then to the callbacks registered on
// that object. lv_obj_send_event builds the event on its own stack, lv_obj_event_base finds the
// class handler, and event_list_dispatch walks the registered descriptors in the order they were
// added. A removal during a dispatch only marks its descriptor, and the outermost dispatch drops
// the marked ones when it ends.
void lv_obj_add_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb, lv_event_code_t filter,
                         void* user_data) {
    LV_ASSERT_NULL(obj);
    lv::event_list_add(&obj->event_list, event_cb, filter, user_data);
}
bool lv_obj_remove_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb) {
    return lv::event_list_remove(&obj->event_list, event_cb, nullptr, false);
}
bool lv_obj_remove_event_cb_with_user_data(lv_obj_t* obj, lv_event_cb_t event_cb, void* user_data) {
    return lv::event_list_remove(&obj->event_list, event_cb, user_data, true);
}
uint32_t lv_obj_get_event_count(lv_obj_t* obj) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < obj->event_list.cnt; i++) {
        // Descriptors marked removed stay in the array until the dispatch ends, so they are left
        // out of the count.
        n += obj->event_list.dsc[i].removed ? 0 : 1;
    }
    return n;
}

lv_result_t lv_obj_send_event(lv_obj_t* obj, lv_event_code_t event_code, void* param) {
    LV_ASSERT_NULL(obj);
    lv_event_t e;
    memset(&e, 0, sizeof(e));
    e.current_target = obj;
    e.original_target = obj;
    e.code = event_code;
    e.param = param;
    lv_result_t res = lv_obj_event_base(nullptr, &e);
    // A class handler that stops the event keeps it from the registered callbacks, and the result
    // is still LV_RESULT_OK.
    if (res != LV_RESULT_OK || e.stop_processing) {
        return res;
    }
    return lv::event_list_dispatch(&obj->event_list, &e);
}

lv_result_t lv_obj_event_base(const lv_obj_class_t* class_p, lv_event_t* e) {
    lv_obj_t* obj = static_cast<lv_obj_t*>(e->current_target);
    // Null starts at the object's own class. A handler passes its own class to hand the event on
    // to its base.
    const lv_obj_class_t* base = class_p != nullptr ? class_p->base_class : obj->class_p;
    // Only the nearest handler runs; classes without one are skipped.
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
    // Relies on the draw codes being contiguous in the enum; for other codes param is not taken as
    // a layer.
    if (e->code >= LV_EVENT_DRAW_MAIN_BEGIN && e->code <= LV_EVENT_DRAW_POST_END) {
        return static_cast<lv_layer_t*>(e->param);
    }
    return nullptr;
}
void lv_event_stop_processing(lv_event_t* e) {
    e->stop_processing = true;
}

namespace lv {

void event_list_add(lv_event_list_t* list, lv_event_cb_t cb, lv_event_code_t filter, void* ud) {
    // Growing may move the array, so pointers into it do not survive an add.
    list->dsc = static_cast<lv_event_dsc_t*>(
        lv_realloc(list->dsc, (list->cnt + 1) * sizeof(lv_event_dsc_t)));
    LV_ASSERT_MALLOC(list->dsc);
    list->dsc[list->cnt++] = {cb, ud, static_cast<uint32_t>(filter), false};
}

static void event_list_compact(lv_event_list_t* list) {
    uint32_t j = 0;
    for (uint32_t i = 0; i < list->cnt; i++) {
        if (!list->dsc[i].removed) {
            // Keeps the order: a, removed b, c becomes a, c.
            list->dsc[j++] = list->dsc[i];
        }
    }
    list->cnt = j;
}

bool event_list_remove(lv_event_list_t* list, lv_event_cb_t cb, void* ud, bool match_ud) {
    for (uint32_t i = 0; i < list->cnt; i++) {
        lv_event_dsc_t& d = list->dsc[i];
        if (!d.removed && d.cb == cb && (!match_ud || d.user_data == ud)) {
            d.removed = true;
            // Shifting entries during a dispatch would make its loop skip one.
            if (list->dispatching == 0) {
                event_list_compact(list);
            }
            return true;
        }
    }
    return false;
}

lv_result_t event_list_dispatch(lv_event_list_t* list, lv_event_t* e) {
    list->dispatching++;
    for (uint32_t i = 0; i < list->cnt; i++) {
        // Works on a copy, because the callback may add an entry and so move the array. As cnt is
        // read again each round, an entry added by a callback can still get this event.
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
    // Nested dispatches on the same list leave the compaction to the outermost one.
    if (--list->dispatching == 0) {
        event_list_compact(list);
    }
    return LV_RESULT_OK;
}

void event_list_free(lv_event_list_t* list) {
    lv_free(list->dsc);
    list->dsc = nullptr;
    // A zero count also ends the loop of a dispatch still running on this list.
    list->cnt = 0;
}

}  // namespace lv
