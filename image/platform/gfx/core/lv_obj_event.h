// Events of objects.
#pragma once

#include "platform/gfx/core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declares how callbacks are attached to an object, how an event is sent to its class handler and
// then to those callbacks, and how a callback reads the event it was given.
void lv_obj_add_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb, lv_event_code_t filter,
                         void* user_data);
// Safe during dispatch. True when one was removed.
bool lv_obj_remove_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb);
// Compares the user data too, for a callback registered more than once with different data.
bool lv_obj_remove_event_cb_with_user_data(lv_obj_t* obj, lv_event_cb_t event_cb, void* user_data);
uint32_t lv_obj_get_event_count(lv_obj_t* obj);
lv_result_t lv_obj_send_event(lv_obj_t* obj, lv_event_code_t event_code, void* param);
// Class handlers call this with their own class to reach the base's handler.
lv_result_t lv_obj_event_base(const lv_obj_class_t* class_p, lv_event_t* e);
void* lv_event_get_target(lv_event_t* e);
void* lv_event_get_current_target(lv_event_t* e);
lv_obj_t* lv_event_get_target_obj(lv_event_t* e);
lv_obj_t* lv_event_get_current_target_obj(lv_event_t* e);
lv_event_code_t lv_event_get_code(lv_event_t* e);
void* lv_event_get_param(lv_event_t* e);
void* lv_event_get_user_data(lv_event_t* e);
lv_layer_t* lv_event_get_layer(lv_event_t* e);
void lv_event_stop_processing(lv_event_t* e);

#ifdef __cplusplus
}
#endif
