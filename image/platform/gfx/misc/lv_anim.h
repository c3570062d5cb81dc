// Animations.
#pragma once

#include "platform/gfx/misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Describes one animation as a record that callers fill in and start. A record is set to defaults
// by lv_anim_init, changed through the setters and passed to lv_anim_start, which keeps its own
// heap copy; later setter calls on the caller's record do not reach the running animation, only
// the returned pointer does. The path callback maps the record's time to a value and an exec
// callback applies it.
#define LV_ANIM_REPEAT_INFINITE 0xFFFFFFFFu
#define LV_ANIM_PLAYTIME_INFINITE 0xFFFFFFFFu
typedef enum { LV_ANIM_OFF = 0, LV_ANIM_ON = 1 } lv_anim_enable_t;
typedef struct lv_anim_t lv_anim_t;
typedef void (*lv_anim_exec_xcb_t)(void* var, int32_t value);
typedef void (*lv_anim_custom_exec_cb_t)(lv_anim_t* a, int32_t value);
typedef void (*lv_anim_completed_cb_t)(lv_anim_t* a);
typedef void (*lv_anim_start_cb_t)(lv_anim_t* a);
typedef void (*lv_anim_deleted_cb_t)(lv_anim_t* a);
typedef int32_t (*lv_anim_path_cb_t)(const lv_anim_t* a);
struct lv_anim_t {
    void* var;
    lv_anim_exec_xcb_t exec_cb;
    lv_anim_custom_exec_cb_t custom_exec_cb;
    lv_anim_start_cb_t start_cb;
    lv_anim_completed_cb_t completed_cb;
    lv_anim_deleted_cb_t deleted_cb;
    void* user_data;
    // Reads act_time, duration and the two end values and returns the value to apply; null falls
    // back to linear.
    lv_anim_path_cb_t path_cb;
    // Swapped with end_value while playback_now is set, so callbacks see the current direction.
    int32_t start_value;
    int32_t current_value;
    int32_t end_value;
    int32_t duration;
    int32_t act_time;  // negative while the delay runs
    uint32_t playback_delay;
    uint32_t playback_duration;
    uint32_t repeat_delay;
    // Runs still to do, including the present one; 1 plays once.
    uint32_t repeat_cnt;
    bool playback_now;
    bool start_cb_called;
    bool early_apply;
    // Tick of the last step; a record is stepped at most once per tick value.
    uint32_t last_timer_run;
    lv_anim_t* next;
};
void lv_anim_init(lv_anim_t* a);
void lv_anim_set_var(lv_anim_t* a, void* var);
void lv_anim_set_exec_cb(lv_anim_t* a, lv_anim_exec_xcb_t exec_cb);
void lv_anim_set_custom_exec_cb(lv_anim_t* a, lv_anim_custom_exec_cb_t exec_cb);
void lv_anim_set_values(lv_anim_t* a, int32_t start, int32_t end);
void lv_anim_set_duration(lv_anim_t* a, uint32_t duration);
void lv_anim_set_delay(lv_anim_t* a, uint32_t delay);
void lv_anim_set_path_cb(lv_anim_t* a, lv_anim_path_cb_t path_cb);
void lv_anim_set_repeat_count(lv_anim_t* a, uint32_t cnt);
void lv_anim_set_repeat_delay(lv_anim_t* a, uint32_t delay);
void lv_anim_set_playback_duration(lv_anim_t* a, uint32_t duration);
void lv_anim_set_playback_delay(lv_anim_t* a, uint32_t delay);
void lv_anim_set_completed_cb(lv_anim_t* a, lv_anim_completed_cb_t cb);
void lv_anim_set_deleted_cb(lv_anim_t* a, lv_anim_deleted_cb_t cb);
void lv_anim_set_start_cb(lv_anim_t* a, lv_anim_start_cb_t cb);
void lv_anim_set_user_data(lv_anim_t* a, void* user_data);
void lv_anim_set_early_apply(lv_anim_t* a, bool en);
// Copies the record; an animation of the same variable and callback is replaced.
lv_anim_t* lv_anim_start(const lv_anim_t* a);
// Null exec_cb matches any callback. True when one was deleted.
bool lv_anim_delete(void* var, lv_anim_exec_xcb_t exec_cb);
void lv_anim_delete_all(void);
// Null exec_cb matches any callback, but var must be equal, even when null.
lv_anim_t* lv_anim_get(void* var, lv_anim_exec_xcb_t exec_cb);
uint32_t lv_anim_count_running(void);
int32_t lv_anim_path_linear(const lv_anim_t* a);
int32_t lv_anim_path_ease_in(const lv_anim_t* a);
int32_t lv_anim_path_ease_out(const lv_anim_t* a);
int32_t lv_anim_path_ease_in_out(const lv_anim_t* a);
int32_t lv_anim_path_step(const lv_anim_t* a);
// Runs the animations now (also driven by the library's own timer).
void lv_anim_refr_now(void);

#ifdef __cplusplus
}
#endif
