// Event codes, events and event lists.
#pragma once

#include "platform/gfx/misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Defines the event codes, the event passed to callbacks and the list of callback registrations. A
// callback gets one lv_event_t and can read the code, targets and param from it. The codes count
// up from 0, so inserting one shifts the values after it, and LV_EVENT_LAST must stay at the end.
typedef enum {
    LV_EVENT_ALL = 0,
    LV_EVENT_PRESSED,
    LV_EVENT_CLICKED,
    LV_EVENT_KEY,
    LV_EVENT_FOCUSED,
    LV_EVENT_DEFOCUSED,
    LV_EVENT_SCROLL_BEGIN,
    LV_EVENT_SCROLL_END,
    LV_EVENT_SCROLL,
    LV_EVENT_DRAW_MAIN_BEGIN,
    LV_EVENT_DRAW_MAIN,
    LV_EVENT_DRAW_MAIN_END,
    LV_EVENT_DRAW_POST_BEGIN,
    LV_EVENT_DRAW_POST,
    LV_EVENT_DRAW_POST_END,
    LV_EVENT_VALUE_CHANGED,
    LV_EVENT_CREATE,
    LV_EVENT_DELETE,
    LV_EVENT_CHILD_CHANGED,
    LV_EVENT_CHILD_CREATED,
    LV_EVENT_CHILD_DELETED,
    LV_EVENT_SIZE_CHANGED,
    LV_EVENT_STYLE_CHANGED,
    LV_EVENT_LAYOUT_CHANGED,
    LV_EVENT_GET_SELF_SIZE,
    LV_EVENT_INVALIDATE_AREA,
    LV_EVENT_REFR_START,
    LV_EVENT_REFR_READY,
    LV_EVENT_RENDER_START,
    LV_EVENT_RENDER_READY,
    LV_EVENT_FLUSH_START,
    LV_EVENT_FLUSH_FINISH,
    LV_EVENT_LAST,
} lv_event_code_t;
typedef void (*lv_event_cb_t)(lv_event_t* e);
struct lv_event_t {
    void* current_target;
    void* original_target;
    lv_event_code_t code;
    void* user_data;
    void* param;
    lv_event_t* prev;
    bool deleted;  // the current target was deleted during dispatch
    bool stop_processing;
};
typedef struct {
    lv_event_cb_t cb;
    void* user_data;
    uint32_t filter;
    bool removed;  // dropped after the running dispatch
} lv_event_dsc_t;
// Entries marked removed stay in place while dispatching is above 0, so a walk over dsc keeps its
// indexes.
typedef struct {
    lv_event_dsc_t* dsc;
    uint32_t cnt;
    uint32_t dispatching;  // nesting of dispatches over this list
} lv_event_list_t;

#ifdef __cplusplus
}
#endif
