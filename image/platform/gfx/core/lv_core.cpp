// Start, tick, log, memory helpers, colour and area helpers, timers.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Holds the library's global state and the small helpers the rest builds on. lv_init brings the
// subsystems up once, and lv_deinit takes them down with displays first and leftover timers last.
// Timers form a singly linked list with the newest at the head. lv_timer_handler walks it under
// g_lock, runs what is due and records when it next needs to run, which lv_timer_periodic_handler
// polls. Time comes from the registered tick callback in unsigned 32-bit arithmetic, so
// differences survive the counter's wrap.
bool g_inited;
lv_tick_get_cb_t g_tick_cb;
lv_delay_cb_t g_delay_cb;
lv_log_print_g_cb_t g_log_cb;
lv_mutex_t g_lock;
lv_timer_t* g_timers;
// Set when a timer deletes another (or itself) during the handler's walk.
bool g_timer_deleted;
// Tick at which lv_timer_periodic_handler next calls the handler. It is compared by signed
// difference, not by magnitude.
uint32_t g_timer_next_due;

}  // namespace

extern "C" {

void* lv_malloc(size_t size) {
    // A size of 0 becomes 1 because malloc(0) may return null, which callers would take for a
    // failed allocation.
    return malloc(size == 0 ? 1 : size);
}
void* lv_malloc_zeroed(size_t size) {
    void* p = lv_malloc(size);
    if (p != nullptr) {
        memset(p, 0, size);
    }
    return p;
}
void* lv_realloc(void* p, size_t size) {
    // realloc with size 0 may free the block, so one byte is requested to keep a live pointer.
    return realloc(p, size == 0 ? 1 : size);
}
void lv_free(void* p) {
    free(p);
}
// The copy belongs to the caller, who releases it with lv_free. s must not be null, since strlen
// reads it at once.
char* lv_strdup(const char* s) {
    size_t n = strlen(s) + 1;
    char* d = static_cast<char*>(lv_malloc(n));
    LV_ASSERT_MALLOC(d);
    memcpy(d, s, n);
    return d;
}

uint8_t lv_color_luminance(lv_color_t c) {
    // The weights add up to 256, so the shift by 8 keeps full range: white gives 255 * 256 >> 8 =
    // 255.
    return static_cast<uint8_t>((c.red * 77u + c.green * 151u + c.blue * 28u) >> 8);
}
lv_color_t lv_color_mix(lv_color_t c1, lv_color_t c2, uint8_t mix) {
    auto m = [mix](uint8_t a, uint8_t b) {
        // Multiplying by 0x8081 and shifting by 23 divides by 255 without a division, exact for
        // sums up to 255 * 255, and the product still fits 32 bits. With a = 200, b = 100 and mix
        // = 128 the sum is 38300 and the result 150. A mix of 255 returns c1 unchanged, 0 returns
        // c2.
        return static_cast<uint8_t>(((a * mix + b * (255 - mix)) * 0x8081u) >> 23);
    };
    return lv_color_make(m(c1.red, c2.red), m(c1.green, c2.green), m(c1.blue, c2.blue));
}

int32_t lv_area_get_width(const lv_area_t* a) {
    // Both corners belong to the area, hence the + 1: x1 = 0 and x2 = 9 is 10 wide. A result of 0
    // or less means an empty area.
    return a->x2 - a->x1 + 1;
}
int32_t lv_area_get_height(const lv_area_t* a) {
    return a->y2 - a->y1 + 1;
}
void lv_area_set(lv_area_t* a, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    a->x1 = x1;
    a->y1 = y1;
    a->x2 = x2;
    a->y2 = y2;
}
bool lv_area_intersect(lv_area_t* res, const lv_area_t* a1, const lv_area_t* a2) {
    // Built in a local so that res may be the same object as a1 or a2. It is stored even without
    // an overlap, so on false *res holds an inverted area.
    lv_area_t r;
    r.x1 = a1->x1 > a2->x1 ? a1->x1 : a2->x1;
    r.y1 = a1->y1 > a2->y1 ? a1->y1 : a2->y1;
    r.x2 = a1->x2 < a2->x2 ? a1->x2 : a2->x2;
    r.y2 = a1->y2 < a2->y2 ? a1->y2 : a2->y2;
    *res = r;
    return r.x1 <= r.x2 && r.y1 <= r.y2;
}

uint8_t lv_color_format_get_bpp(lv_color_format_t cf) {
    switch (cf) {
        case LV_COLOR_FORMAT_I1:
        case LV_COLOR_FORMAT_A1:
            return 1;
        case LV_COLOR_FORMAT_I2:
        case LV_COLOR_FORMAT_A2:
            return 2;
        case LV_COLOR_FORMAT_I4:
        case LV_COLOR_FORMAT_A4:
            return 4;
        case LV_COLOR_FORMAT_L8:
        case LV_COLOR_FORMAT_I8:
        case LV_COLOR_FORMAT_A8:
            return 8;
        case LV_COLOR_FORMAT_RGB565:
        case LV_COLOR_FORMAT_RGB565A8:
        case LV_COLOR_FORMAT_AL88:
            return 16;
        case LV_COLOR_FORMAT_RGB888:
        case LV_COLOR_FORMAT_ARGB8565:
            return 24;
        case LV_COLOR_FORMAT_ARGB8888:
        case LV_COLOR_FORMAT_XRGB8888:
            return 32;
        default:
            // Unknown formats yield 0, so a size computed from this becomes 0 too.
            return 0;
    }
}
bool lv_color_format_is_indexed(lv_color_format_t cf) {
    // A range test, so it relies on the indexed formats standing together in the enum from I1 to
    // I8.
    return cf >= LV_COLOR_FORMAT_I1 && cf <= LV_COLOR_FORMAT_I8;
}
bool lv_color_format_is_alpha_only(lv_color_format_t cf) {
    return cf >= LV_COLOR_FORMAT_A1 && cf <= LV_COLOR_FORMAT_A8;
}
uint32_t lv_color_format_palette_size(lv_color_format_t cf) {
    // One palette entry per possible index: I4 has 1 << 4 = 16 entries, I8 has 256.
    return lv_color_format_is_indexed(cf) ? (1u << lv_color_format_get_bpp(cf)) : 0;
}

void lv_log_register_print_cb(lv_log_print_g_cb_t print_cb) {
    g_log_cb = print_cb;
}
void lv_log_add(lv_log_level_t level, const char* func, const char* format, ...) {
    // Without a callback the message is dropped before any formatting is done.
    if (g_log_cb == nullptr) {
        return;
    }
    char msg[192];
    va_list args;
    va_start(args, format);
    vsnprintf(msg, sizeof(msg), format, args);
    va_end(args);
    static const char* const names[] = {"Trace", "Info", "Warn", "Error", "User"};
    // The line always ends in its line break, also when the text is cut.
    char line[256];
    int n = snprintf(line, sizeof(line) - 1, "[%s] %s: %s",
                     level < LV_LOG_LEVEL_NONE ? names[level] : "?", func, msg);
    // snprintf returns the length it wanted, not what it wrote, so a cut line is pinned to 254.
    // That leaves index 254 for the line break and 255 for the terminator.
    size_t len = n < 0 ? 0 : (static_cast<size_t>(n) < sizeof(line) - 1 ? n : sizeof(line) - 2);
    line[len] = '\n';
    line[len + 1] = '\0';
    g_log_cb(level, line);
}

void lv_tick_set_cb(lv_tick_get_cb_t cb) {
    g_tick_cb = cb;
}
void lv_delay_set_cb(lv_delay_cb_t cb) {
    g_delay_cb = cb;
}
uint32_t lv_tick_get(void) {
    // Without a callback time stands still at 0, so a timer with a period above 0 does not come
    // due by itself.
    return g_tick_cb != nullptr ? g_tick_cb() : 0;
}
uint32_t lv_tick_elaps(uint32_t prev_tick) {
    // Unsigned subtraction gives the right span across a wrap: from 0xFFFFFFF0 to 0x10 is 32
    // ticks.
    return lv_tick_get() - prev_tick;
}
void lv_delay_ms(uint32_t ms) {
    if (g_delay_cb != nullptr) {
        g_delay_cb(ms);
    }
}

void lv_lock(void) {
    // The mutex is set up in lv_init, so that must have run first.
    lv_mutex_lock(&g_lock);
}
void lv_unlock(void) {
    lv_mutex_unlock(&g_lock);
}

bool lv_is_initialized(void) {
    return g_inited;
}

void lv_init(void) {
    if (g_inited) {
        return;
    }
    lv_mutex_init(&g_lock);
    lv::anim_init();
    lv::image_decoder_init();
    lv_bin_decoder_init();
    lv_draw_sw_init();
    g_inited = true;
}

void lv_deinit(void) {
    if (!g_inited) {
        return;
    }
    // Each delete moves the default to another listed display, or to null after the last, which
    // ends the loop. Displays go first because deleting them still uses objects, events and
    // timers.
    while (lv_display_get_default() != nullptr) {
        lv_display_delete(lv_display_get_default());
    }
    lv_anim_delete_all();
    lv::draw_release();
    lv::image_decoder_deinit();
    lv::fs_deinit();
    lv::timers_deinit();
    g_inited = false;
}

// ---- Timers ---------------------------------------------------------------------------

lv_timer_t* lv_timer_create(lv_timer_cb_t cb, uint32_t period, void* user_data) {
    auto* t = static_cast<lv_timer_t*>(lv_malloc_zeroed(sizeof(lv_timer_t)));
    LV_ASSERT_MALLOC(t);
    t->timer_cb = cb;
    t->period = period;
    t->user_data = user_data;
    // -1 means endless: the handler counts down values above 0 and deletes at exactly 0.
    t->repeat_count = -1;
    t->last_run = lv_tick_get();
    // Inserting at the head changes g_timers, which is how the handler notices that a callback
    // created a timer.
    t->next = g_timers;
    g_timers = t;
    return t;
}

void lv_timer_delete(lv_timer_t* timer) {
    // Walking the links rather than the nodes lets the head be unlinked like any other entry. A
    // pointer not in the list, or null, matches nothing and is ignored.
    for (lv_timer_t** p = &g_timers; *p != nullptr; p = &(*p)->next) {
        if (*p == timer) {
            *p = timer->next;
            g_timer_deleted = true;
            lv_free(timer);
            return;
        }
    }
}
void lv_timer_pause(lv_timer_t* timer) {
    timer->paused = true;
}
void lv_timer_resume(lv_timer_t* timer) {
    // last_run is untouched by a pause, so a timer paused for longer than its period is due as
    // soon as it resumes.
    timer->paused = false;
}
void lv_timer_set_period(lv_timer_t* timer, uint32_t period) {
    timer->period = period;
}
void lv_timer_set_repeat_count(lv_timer_t* timer, int32_t repeat_count) {
    timer->repeat_count = repeat_count;
}
void lv_timer_ready(lv_timer_t* timer) {
    // Backdates the last run past one period: at tick 1000 with period 30 it becomes 969, so 31
    // ticks appear elapsed. A paused timer still stays skipped.
    timer->last_run = lv_tick_get() - timer->period - 1;
}
void* lv_timer_get_user_data(lv_timer_t* timer) {
    return timer->user_data;
}

uint32_t lv_timer_handler(void) {
    lv_lock();
    uint32_t now = lv_tick_get();
    // Restart the walk whenever a callback changed the list.
    bool again = true;
    while (again) {
        again = false;
        for (lv_timer_t* t = g_timers; t != nullptr; t = t->next) {
            if (t->paused || now - t->last_run < t->period) {
                continue;
            }
            // Set before the callback so that a restarted walk does not run this timer again at
            // the same tick. Counting from now also means missed periods are not made up.
            t->last_run = now;
            if (t->repeat_count > 0) {
                t->repeat_count--;
            }
            g_timer_deleted = false;
            lv_timer_t* created_before = g_timers;
            if (t->timer_cb != nullptr) {
                t->timer_cb(t);
            }
            // The flag is tested first because the callback may have freed t, and reading
            // t->repeat_count would then touch released memory.
            if (!g_timer_deleted && t->repeat_count == 0) {
                lv_timer_delete(t);
            }
            if (g_timer_deleted || g_timers != created_before) {
                again = true;
                break;
            }
        }
    }
    uint32_t next = 0xFFFFFFFFu;
    for (lv_timer_t* t = g_timers; t != nullptr; t = t->next) {
        if (t->paused) {
            continue;
        }
        uint32_t elapsed = now - t->last_run;
        // With period 30, last run at 100 and now at 110, 20 ticks are left. An overdue timer
        // counts as 0 rather than wrapping.
        uint32_t left = elapsed >= t->period ? 0 : t->period - elapsed;
        if (left < next) {
            next = left;
        }
    }
    // With no running timer the return value stays 0xFFFFFFFF, but the periodic handler still
    // looks again after one refresh period.
    g_timer_next_due = now + (next == 0xFFFFFFFFu ? LV_DEF_REFR_PERIOD : next);
    lv_unlock();
    return next;
}

void lv_timer_periodic_handler(void) {
    // The signed difference orders ticks across the wrap: now 5 and due 0xFFFFFFFB differ by +10,
    // so the handler runs.
    if (static_cast<int32_t>(lv_tick_get() - g_timer_next_due) >= 0) {
        lv_timer_handler();
    }
}

}  // extern "C"

namespace lv {

int32_t clampi(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

void timers_deinit() {
    while (g_timers != nullptr) {
        lv_timer_delete(g_timers);
    }
    g_timer_next_due = 0;
}

}  // namespace lv
