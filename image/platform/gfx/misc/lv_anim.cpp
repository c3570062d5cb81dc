// Animations: a list stepped by one library timer.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Steps animations held in a linked list: the elapsed ticks advance a record's time, its path
// callback turns that time into a value, and the exec callbacks receive the value. lv_anim_start
// copies the caller's record to the heap, and remove_anim unlinks and frees it. The timer made by
// lv::anim_init calls lv_anim_refr_now, which walks the list. Callbacks run in the middle of that
// walk and may start or delete animations, so list changes are flagged and the walk starts over.
lv_anim_t* g_anims;
lv_timer_t* g_anim_timer;
// Set on each insert and unlink; lv_anim_refr_now clears it before a step and reads it after,
// because the record it holds may be freed by then.
bool g_list_changed;

// Progress runs from 0 to 1024, so start 0, end 100 and progress 512 give 51200 >> 10 = 50. The
// 64-bit span keeps wide ranges from overflowing.
int32_t path_value(const lv_anim_t* a, int32_t progress_1024) {
    int64_t span = static_cast<int64_t>(a->end_value) - a->start_value;
    return static_cast<int32_t>(a->start_value + ((span * progress_1024) >> 10));
}

int32_t progress(const lv_anim_t* a) {
    // A zero duration counts as finished, which also avoids the division; 125 of 500 gives 256.
    if (a->duration <= 0) {
        return 1024;
    }
    return static_cast<int32_t>((static_cast<int64_t>(a->act_time) * 1024) / a->duration);
}

void apply(lv_anim_t* a, int32_t v) {
    a->current_value = v;
    if (a->exec_cb != nullptr) {
        a->exec_cb(a->var, v);
    }
    if (a->custom_exec_cb != nullptr) {
        a->custom_exec_cb(a, v);
    }
}

// Unlinks before the callbacks so that they see a list without this record, and frees last because
// both receive it. A record not in the list is left alone.
void remove_anim(lv_anim_t* a, bool completed) {
    for (lv_anim_t** p = &g_anims; *p != nullptr; p = &(*p)->next) {
        if (*p == a) {
            *p = a->next;
            g_list_changed = true;
            if (completed && a->completed_cb != nullptr) {
                a->completed_cb(a);
            }
            if (a->deleted_cb != nullptr) {
                a->deleted_cb(a);
            }
            lv_free(a);
            return;
        }
    }
}

void step(lv_anim_t* a, uint32_t elapsed) {
    a->act_time += static_cast<int32_t>(elapsed);
    if (a->act_time < 0) {
        return;
    }
    if (!a->start_cb_called) {
        a->start_cb_called = true;
        if (a->start_cb != nullptr) {
            a->start_cb(a);
        }
    }
    // Clamped so that the last value lands on the end of the path: with a duration of 500, 490 +
    // 33 becomes 500, not 523.
    if (a->act_time > a->duration) {
        a->act_time = a->duration;
    }
    lv_anim_path_cb_t path = a->path_cb != nullptr ? a->path_cb : lv_anim_path_linear;
    apply(a, path(a));
    if (a->act_time < a->duration) {
        return;
    }
    // End of one run: playback, repeat or finish.
    if (a->playback_duration > 0 && !a->playback_now) {
        // Swapping the two values lets the same path function run backwards; the negative time
        // below holds the return until playback_delay has passed.
        a->playback_now = true;
        int32_t s = a->start_value;
        a->start_value = a->end_value;
        a->end_value = s;
        a->act_time = -static_cast<int32_t>(a->playback_delay);
        a->duration = static_cast<int32_t>(a->playback_duration);
        return;
    }
    if (a->playback_now) {
        a->playback_now = false;
        int32_t s = a->start_value;
        a->start_value = a->end_value;
        a->end_value = s;
    }
    // A count of 1 drops to 0 here and ends the animation; the infinite value is not counted down.
    if (a->repeat_cnt > 0 && a->repeat_cnt != LV_ANIM_REPEAT_INFINITE) {
        a->repeat_cnt--;
    }
    if (a->repeat_cnt == 0) {
        remove_anim(a, true);
        return;
    }
    a->act_time = -static_cast<int32_t>(a->repeat_delay);
}

void anim_timer_cb(lv_timer_t*) {
    lv_anim_refr_now();
}

}  // namespace

extern "C" {

void lv_anim_init(lv_anim_t* a) {
    memset(a, 0, sizeof(*a));
    a->duration = 500;
    a->start_value = 0;
    a->end_value = 100;
    a->repeat_cnt = 1;
    a->path_cb = lv_anim_path_linear;
    a->early_apply = true;
}
void lv_anim_set_var(lv_anim_t* a, void* var) {
    a->var = var;
}
void lv_anim_set_exec_cb(lv_anim_t* a, lv_anim_exec_xcb_t exec_cb) {
    a->exec_cb = exec_cb;
}
void lv_anim_set_custom_exec_cb(lv_anim_t* a, lv_anim_custom_exec_cb_t exec_cb) {
    a->custom_exec_cb = exec_cb;
}
void lv_anim_set_values(lv_anim_t* a, int32_t start, int32_t end) {
    a->start_value = start;
    a->current_value = start;
    a->end_value = end;
}
void lv_anim_set_duration(lv_anim_t* a, uint32_t duration) {
    a->duration = static_cast<int32_t>(duration);
}
void lv_anim_set_delay(lv_anim_t* a, uint32_t delay) {
    // A delay of 200 stores -200, and step applies nothing until the time has climbed back to 0.
    a->act_time = -static_cast<int32_t>(delay);
}
void lv_anim_set_path_cb(lv_anim_t* a, lv_anim_path_cb_t path_cb) {
    a->path_cb = path_cb;
}
void lv_anim_set_repeat_count(lv_anim_t* a, uint32_t cnt) {
    a->repeat_cnt = cnt;
}
void lv_anim_set_repeat_delay(lv_anim_t* a, uint32_t delay) {
    a->repeat_delay = delay;
}
void lv_anim_set_playback_duration(lv_anim_t* a, uint32_t duration) {
    a->playback_duration = duration;
}
void lv_anim_set_playback_delay(lv_anim_t* a, uint32_t delay) {
    a->playback_delay = delay;
}
void lv_anim_set_completed_cb(lv_anim_t* a, lv_anim_completed_cb_t cb) {
    a->completed_cb = cb;
}
void lv_anim_set_deleted_cb(lv_anim_t* a, lv_anim_deleted_cb_t cb) {
    a->deleted_cb = cb;
}
void lv_anim_set_start_cb(lv_anim_t* a, lv_anim_start_cb_t cb) {
    a->start_cb = cb;
}
void lv_anim_set_user_data(lv_anim_t* a, void* user_data) {
    a->user_data = user_data;
}
void lv_anim_set_early_apply(lv_anim_t* a, bool en) {
    a->early_apply = en;
}

lv_anim_t* lv_anim_start(const lv_anim_t* a) {
    // With only a custom callback set, nothing is replaced, since a null exec_cb would make
    // lv_anim_delete match all animations of var.
    if (a->exec_cb != nullptr || a->custom_exec_cb == nullptr) {
        lv_anim_delete(a->var, a->exec_cb);
    }
    auto* n = static_cast<lv_anim_t*>(lv_malloc(sizeof(lv_anim_t)));
    LV_ASSERT_MALLOC(n);
    *n = *a;
    n->last_timer_run = lv_tick_get();
    n->next = g_anims;
    g_anims = n;
    g_list_changed = true;
    if (n->early_apply && n->act_time >= 0) {
        apply(n, n->start_value);
    }
    if (g_anim_timer != nullptr) {
        lv_timer_resume(g_anim_timer);
    }
    return n;
}

// A null var matches any variable, so two nulls delete the whole list. Deleted records get
// deleted_cb but not completed_cb.
bool lv_anim_delete(void* var, lv_anim_exec_xcb_t exec_cb) {
    bool deleted = false;
    lv_anim_t* a = g_anims;
    while (a != nullptr) {
        lv_anim_t* next = a->next;
        if ((var == nullptr || a->var == var) && (exec_cb == nullptr || a->exec_cb == exec_cb)) {
            remove_anim(a, false);
            deleted = true;
        }
        a = next;
    }
    return deleted;
}

void lv_anim_delete_all(void) {
    while (g_anims != nullptr) {
        remove_anim(g_anims, false);
    }
    if (g_anim_timer != nullptr) {
        lv_timer_delete(g_anim_timer);
        g_anim_timer = nullptr;
    }
}

// Null var is no wildcard here, unlike in lv_anim_delete; the newest match is returned because
// starts insert at the head.
lv_anim_t* lv_anim_get(void* var, lv_anim_exec_xcb_t exec_cb) {
    for (lv_anim_t* a = g_anims; a != nullptr; a = a->next) {
        if (a->var == var && (exec_cb == nullptr || a->exec_cb == exec_cb)) {
            return a;
        }
    }
    return nullptr;
}

uint32_t lv_anim_count_running(void) {
    uint32_t n = 0;
    for (lv_anim_t* a = g_anims; a != nullptr; a = a->next) {
        n++;
    }
    return n;
}

void lv_anim_refr_now(void) {
    uint32_t now = lv_tick_get();
    bool again = true;
    uint32_t guard = 0;
    while (again && guard++ < 1000) {
        again = false;
        for (lv_anim_t* a = g_anims; a != nullptr; a = a->next) {
            if (a->last_timer_run == now) {
                continue;
            }
            // Unsigned subtraction stays right when the tick counter wraps. The stamp is written
            // before step, which may free the record.
            uint32_t elapsed = now - a->last_timer_run;
            a->last_timer_run = now;
            g_list_changed = false;
            step(a, elapsed);
            if (g_list_changed) {
                again = true;
                break;
            }
        }
    }
}

int32_t lv_anim_path_linear(const lv_anim_t* a) {
    return path_value(a, progress(a));
}
// Cubic: progress 512 gives 2^27 >> 20 = 128, an eighth of the way at half time.
int32_t lv_anim_path_ease_in(const lv_anim_t* a) {
    int64_t t = progress(a);
    return path_value(a, static_cast<int32_t>((t * t * t) >> 20));
}
int32_t lv_anim_path_ease_out(const lv_anim_t* a) {
    int64_t t = 1024 - progress(a);
    return path_value(a, static_cast<int32_t>(1024 - ((t * t * t) >> 20)));
}
int32_t lv_anim_path_ease_in_out(const lv_anim_t* a) {
    // Each half is a cubic scaled by 4, meeting at 512: progress 256 gives 64 and 768 gives 960.
    int64_t t = progress(a);
    int64_t v =
        t < 512 ? (4 * t * t * t) >> 20 : 1024 - ((4 * (1024 - t) * (1024 - t) * (1024 - t)) >> 20);
    return path_value(a, static_cast<int32_t>(v));
}
int32_t lv_anim_path_step(const lv_anim_t* a) {
    return a->act_time >= a->duration ? a->end_value : a->start_value;
}

}  // extern "C"

namespace lv {

// A repeated call keeps the existing timer; after lv_anim_delete_all it makes a new one.
void anim_init() {
    if (g_anim_timer == nullptr) {
        g_anim_timer = lv_timer_create(anim_timer_cb, LV_DEF_REFR_PERIOD, nullptr);
    }
}

}  // namespace lv
