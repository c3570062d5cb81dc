// Displays in direct render mode: layers, invalidation, the refresh timer,
// and the software draw unit whose render thread "swdraw" draws each frame.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Turns invalidated screen areas into frames in one caller-supplied buffer. Invalidation clips and
// merges areas into a per-display list; display_refresh, reached from each display's timer or
// lv_refr_now, lays out the object trees, takes that list, has the areas drawn and hands their
// bounding box to the flush callback. Drawing runs on the render thread while the refreshing
// thread waits, or directly if no thread could be started. Until lv_display_flush_ready is called,
// later refreshes draw nothing and new areas keep collecting.
lv_display_t* g_displays;
lv_display_t* g_default;

// The one software draw unit: a job handed to the render thread.
struct DrawUnit {
    // The thread sleeps on work and answers on done, so at most one job is in flight and one slot
    // for its data is enough.
    lv_thread_t thread;
    lv_thread_sync_t work;
    lv_thread_sync_t done;
    // The job fields are written before work is signalled and read by the thread until it signals
    // done. areas points into the stack frame of display_refresh, so it must not be used after
    // that.
    lv_display_t* disp;
    const lv_area_t* areas;
    uint32_t area_cnt;
    bool started;
    bool threaded;
};
DrawUnit g_unit;

void render_areas(lv_display_t* disp, const lv_area_t* areas, uint32_t cnt) {
    lv_layer_t layer;
    memset(&layer, 0, sizeof(layer));
    layer.draw_buf = &disp->buf;
    layer.color_format = disp->color_format;
    // The layer covers the whole display, so drawing uses absolute screen coordinates; the clip
    // area alone limits each pass.
    lv_area_set(&layer.buf_area, 0, 0, disp->hor_res - 1, disp->ver_res - 1);
    // Bytes per pixel: 3 for RGB888 and 1 for L8, the two formats lv_display_set_color_format
    // accepts.
    uint32_t bpp = lv_color_format_get_bpp(disp->color_format) / 8;
    for (uint32_t i = 0; i < cnt; i++) {
        layer._clip_area = areas[i];
        // Under everything lies the bottom layer, opaque white on formats
        // without alpha (both of ours).
        for (int32_t y = areas[i].y1; y <= areas[i].y2; y++) {
            // With a stride of 2400, RGB888, y = 2 and x1 = 10, the fill starts at byte 4800 + 30.
            // No bounds check is needed here because areas were clipped to the display when they
            // were invalidated.
            memset(disp->buf.data + y * disp->buf.header.stride + areas[i].x1 * bpp, 0xFF,
                   lv_area_get_width(&areas[i]) * bpp);
        }
        // Painting order from back to front: a later root covers an earlier one.
        lv_obj_t* roots[] = {disp->bottom_layer, disp->act_scr, disp->top_layer, disp->sys_layer};
        for (lv_obj_t* r : roots) {
            if (r != nullptr) {
                lv::draw_obj_tree(&layer, r);
            }
        }
    }
}

void render_thread(void*) {
    for (;;) {
        // The loop has no exit, so the thread lives until the program ends and serves later
        // displays as well.
        lv_thread_sync_wait(&g_unit.work);
        render_areas(g_unit.disp, g_unit.areas, g_unit.area_cnt);
        lv_thread_sync_signal(&g_unit.done);
    }
}

void refr_timer_cb(lv_timer_t* t) {
    // user_data is the display that lv_display_create passed in. The call comes from
    // lv_timer_handler, so the library lock is held during the refresh.
    lv::display_refresh(static_cast<lv_display_t*>(t->user_data));
}

// Makes a parentless object that fills the display. The default display is swapped for the
// duration and restored afterwards; if there was none, disp stays the default.
lv_obj_t* make_layer(lv_display_t* disp, bool plain) {
    lv_display_t* prev = g_default;
    g_default = disp;  // new screens belong to this display
    lv_obj_t* o = lv_obj_class_create_obj(&lv_obj_class, nullptr);
    // Set ahead of the class init so that code run by the init can already find the object's
    // display.
    o->disp = disp;
    lv_obj_class_init_obj(o);
    if (plain) {
        // Drops the styles the init gave the object, which the ordinary screen keeps.
        lv_obj_remove_style_all(o);
    }
    lv_obj_set_size(o, LV_PCT(100), LV_PCT(100));
    g_default = prev != nullptr ? prev : disp;
    return o;
}

}  // namespace

extern "C" {

lv_display_t* lv_display_create(int32_t hor_res, int32_t ver_res) {
    // Zeroed memory means no buffer, no flush callback and no invalid areas, so refreshes draw
    // nothing until lv_display_set_buffers is called.
    auto* d = static_cast<lv_display_t*>(lv_malloc_zeroed(sizeof(lv_display_t)));
    LV_ASSERT_MALLOC(d);
    d->hor_res = hor_res;
    d->ver_res = ver_res;
    d->color_format = LV_COLOR_FORMAT_RGB888;
    d->render_mode = LV_DISPLAY_RENDER_MODE_DIRECT;
    d->next = g_displays;
    g_displays = d;
    // The first display becomes the default; later ones leave it alone.
    if (g_default == nullptr) {
        g_default = d;
    }
    d->bottom_layer = make_layer(d, true);
    d->act_scr = make_layer(d, false);
    d->top_layer = make_layer(d, true);
    d->sys_layer = make_layer(d, true);
    // Both layers span the whole display above the screen, so left clickable they would take the
    // input meant for the screen below.
    lv_obj_remove_flag(d->top_layer, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE);
    lv_obj_remove_flag(d->sys_layer, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE);
    d->screens = static_cast<lv_obj_t**>(lv_malloc(sizeof(lv_obj_t*)));
    LV_ASSERT_MALLOC(d->screens);
    // The list holds the screen but not the three layers, which is why lv_display_delete removes
    // those separately.
    d->screens[0] = d->act_scr;
    d->screen_cnt = 1;
    d->refr_timer = lv_timer_create(refr_timer_cb, LV_DEF_REFR_PERIOD, d);
    lv_area_t all = {0, 0, hor_res - 1, ver_res - 1};
    // Marks the whole display so that the first frame covers every pixel.
    lv_display_invalidate_area(d, &all);
    return d;
}

void lv_display_delete(lv_display_t* disp) {
    // The timer goes first so that no refresh can start on a display whose objects are already
    // being deleted.
    lv_timer_delete(disp->refr_timer);
    disp->refr_timer = nullptr;
    lv_obj_t* roots[] = {disp->bottom_layer, disp->top_layer, disp->sys_layer};
    for (lv_obj_t* r : roots) {
        lv_obj_delete(r);
    }
    // The loop depends on lv_obj_delete taking the screen off this list and lowering screen_cnt.
    // Going from the end keeps the remaining entries in place.
    while (disp->screen_cnt > 0) {
        lv_obj_delete(disp->screens[disp->screen_cnt - 1]);
    }
    lv_free(disp->screens);
    lv::event_list_free(&disp->event_list);
    for (lv_display_t** p = &g_displays; *p != nullptr; p = &(*p)->next) {
        if (*p == disp) {
            *p = disp->next;
            break;
        }
    }
    if (g_default == disp) {
        // Falls back to the head of the list, which is null once the last display is gone.
        g_default = g_displays;
    }
    lv_free(disp);
}

lv_display_t* lv_display_get_default(void) {
    return g_default;
}
void lv_display_set_default(lv_display_t* disp) {
    g_default = disp;
}
lv_display_t* lv_display_get_next(lv_display_t* disp) {
    // Null starts the iteration at the first display, and a null result ends it.
    return disp == nullptr ? g_displays : disp->next;
}
void lv_display_set_flush_cb(lv_display_t* disp, lv_display_flush_cb_t flush_cb) {
    disp->flush_cb = flush_cb;
}
void lv_display_set_color_format(lv_display_t* disp, lv_color_format_t cf) {
    // Choose the format before lv_display_set_buffers, which measures the buffer against the
    // stride of the format then in force.
    LV_ASSERT_MSG(cf == LV_COLOR_FORMAT_RGB888 || cf == LV_COLOR_FORMAT_L8,
                  "Unsupported display colour format");
    disp->color_format = cf;
    disp->buf.header.cf = cf;
    disp->buf.header.stride = lv_draw_buf_width_to_stride(disp->hor_res, cf);
}
lv_color_format_t lv_display_get_color_format(lv_display_t* disp) {
    return disp->color_format;
}

void lv_display_set_buffers(lv_display_t* disp, void* buf1, void* buf2, uint32_t buf_size,
                            lv_display_render_mode_t render_mode) {
    uint32_t stride = lv_draw_buf_width_to_stride(disp->hor_res, disp->color_format);
    LV_ASSERT_NULL(buf1);
    LV_ASSERT_MSG(buf2 == NULL, "One buffer only");
    LV_ASSERT_MSG(render_mode != LV_DISPLAY_RENDER_MODE_PARTIAL, "Partial mode unsupported");
    // The buffer has to hold every row at full stride, including any padding in the stride, since
    // drawing addresses it as a whole frame.
    LV_ASSERT_MSG(buf_size >= stride * static_cast<uint32_t>(disp->ver_res),
                  "Buffer smaller than a frame");
    disp->render_mode = render_mode;
    memset(&disp->buf, 0, sizeof(disp->buf));
    disp->buf.header.magic = LV_IMAGE_HEADER_MAGIC;
    disp->buf.header.cf = disp->color_format;
    disp->buf.header.w = disp->hor_res;
    disp->buf.header.h = disp->ver_res;
    disp->buf.header.stride = stride;
    // The memory remains the caller's: it is not freed by lv_display_delete and must outlive its
    // use here.
    disp->buf.data = static_cast<uint8_t*>(buf1);
    disp->buf.data_size = buf_size;
    lv_area_t all = {0, 0, disp->hor_res - 1, disp->ver_res - 1};
    // A new buffer has unknown contents, so everything is redrawn into it.
    lv_display_invalidate_area(disp, &all);
}

void lv_display_flush_ready(lv_display_t* disp) {
    // Reopens display_refresh for the next frame. The flush callback may call this itself or
    // arrange for it later, when the transfer is done; if it never happens, the display stops
    // updating.
    disp->flushing = false;
}
void lv_display_set_driver_data(lv_display_t* disp, void* driver_data) {
    disp->driver_data = driver_data;
}
void* lv_display_get_driver_data(lv_display_t* disp) {
    return disp->driver_data;
}
void lv_display_set_user_data(lv_display_t* disp, void* user_data) {
    disp->user_data = user_data;
}
void* lv_display_get_user_data(lv_display_t* disp) {
    return disp->user_data;
}
void lv_display_set_theme(lv_display_t* disp, lv_theme_t* th) {
    disp->theme = th;
    // The screen made before the theme gets its styles now.
    if (disp->act_scr != nullptr && disp->act_scr->child_cnt == 0) {
        lv_theme_apply(disp->act_scr);
    }
}
lv_theme_t* lv_display_get_theme(lv_display_t* disp) {
    return disp->theme;
}
int32_t lv_display_get_horizontal_resolution(const lv_display_t* disp) {
    // A null display reports 0 instead of being dereferenced.
    return disp != nullptr ? disp->hor_res : 0;
}
int32_t lv_display_get_vertical_resolution(const lv_display_t* disp) {
    return disp != nullptr ? disp->ver_res : 0;
}
lv_obj_t* lv_display_get_screen_active(lv_display_t* disp) {
    return disp->act_scr;
}
lv_obj_t* lv_display_get_layer_top(lv_display_t* disp) {
    return disp->top_layer;
}
lv_obj_t* lv_display_get_layer_sys(lv_display_t* disp) {
    return disp->sys_layer;
}
lv_obj_t* lv_display_get_layer_bottom(lv_display_t* disp) {
    return disp->bottom_layer;
}
lv_obj_t* lv_screen_active(void) {
    return g_default != nullptr ? g_default->act_scr : nullptr;
}
lv_obj_t* lv_layer_top(void) {
    return g_default != nullptr ? g_default->top_layer : nullptr;
}
lv_obj_t* lv_layer_sys(void) {
    return g_default != nullptr ? g_default->sys_layer : nullptr;
}
lv_obj_t* lv_layer_bottom(void) {
    return g_default != nullptr ? g_default->bottom_layer : nullptr;
}

void lv_display_add_event_cb(lv_display_t* disp, lv_event_cb_t event_cb, lv_event_code_t filter,
                             void* user_data) {
    lv::event_list_add(&disp->event_list, event_cb, filter, user_data);
}
bool lv_display_remove_event_cb_with_user_data(lv_display_t* disp, lv_event_cb_t event_cb,
                                               void* user_data) {
    return lv::event_list_remove(&disp->event_list, event_cb, user_data, true);
}
lv_result_t lv_display_send_event(lv_display_t* disp, lv_event_code_t code, void* param) {
    lv_event_t e;
    // Cleared first so that event fields not set below start out as zero.
    memset(&e, 0, sizeof(e));
    e.current_target = disp;
    e.original_target = disp;
    e.code = code;
    e.param = param;
    return lv::event_list_dispatch(&disp->event_list, &e);
}
lv_timer_t* lv_display_get_refr_timer(lv_display_t* disp) {
    return disp->refr_timer;
}

void lv_display_invalidate_area(lv_display_t* disp, const lv_area_t* area) {
    // Objects that resolve to no display arrive here with null, and there is nothing to mark.
    if (disp == nullptr) {
        return;
    }
    lv_area_t scr = {0, 0, disp->hor_res - 1, disp->ver_res - 1};
    lv_area_t a;
    // Clipping here is what lets render_areas write without checks. Areas wholly off the display
    // are dropped.
    if (!lv_area_intersect(&a, area, &scr)) {
        return;
    }
    // Merge into an area it overlaps; when the list is full, into one whole area.
    for (uint32_t i = 0; i < disp->inv_p; i++) {
        lv_area_t& b = disp->inv_areas[i];
        lv_area_t tmp;
        if (lv_area_intersect(&tmp, &a, &b)) {
            // Grows the entry to the box around both: {0,0,9,9} and {5,5,20,20} become
            // {0,0,20,20}. The search stops at the first overlap, so the grown entry may itself
            // overlap a later one, which costs a second drawing of those pixels.
            lv_area_set(&b, b.x1 < a.x1 ? b.x1 : a.x1, b.y1 < a.y1 ? b.y1 : a.y1,
                        b.x2 > a.x2 ? b.x2 : a.x2, b.y2 > a.y2 ? b.y2 : a.y2);
            return;
        }
    }
    if (disp->inv_p == LV_INV_BUF_SIZE) {
        disp->inv_p = 1;
        // A new area that overlaps none of the 32 entries no longer fits, so the list collapses to
        // one entry that covers them all.
        disp->inv_areas[0] = scr;
        return;
    }
    disp->inv_areas[disp->inv_p++] = a;
}

void lv_obj_invalidate_area(const lv_obj_t* obj, const lv_area_t* area) {
    lv_display_invalidate_area(lv_obj_get_display(obj), area);
}

void lv_obj_invalidate(const lv_obj_t* obj) {
    if (obj == nullptr || lv_area_get_width(&obj->coords) <= 0 ||
        lv_area_get_height(&obj->coords) <= 0) {
        return;
    }
    // Outlines draw outside the box.
    int32_t ext = lv_obj_get_style_outline_width(obj, LV_PART_MAIN) +
                  lv_obj_get_style_outline_pad(obj, LV_PART_MAIN);
    lv_area_t a = obj->coords;
    // An outline 2 wide with a pad of 3 gives 5 on each side, so {10,10,19,19} is invalidated as
    // {5,5,24,24}.
    a.x1 -= ext;
    a.y1 -= ext;
    a.x2 += ext;
    a.y2 += ext;
    lv_obj_invalidate_area(obj, &a);
}

void lv_refr_now(lv_display_t* disp) {
    if (disp != nullptr) {
        lv::display_refresh(disp);
        return;
    }
    // Null means every display. The caller's own thread does the refresh or waits for it.
    for (lv_display_t* d = g_displays; d != nullptr; d = d->next) {
        lv::display_refresh(d);
    }
}

void lv_draw_sw_init(void) {
    // The flag survives lv_deinit, so a later lv_init reuses the running thread instead of
    // starting a second one.
    if (g_unit.started) {
        return;
    }
    // Both syncs must exist before the thread starts, since it waits on work straight away.
    lv_thread_sync_init(&g_unit.work);
    lv_thread_sync_init(&g_unit.done);
    // Without a render thread (an OS layer that has none) frames are drawn
    // by the caller.
    g_unit.threaded = lv_thread_init(&g_unit.thread, "swdraw", LV_THREAD_PRIO_HIGH, render_thread,
                                     LV_DRAW_THREAD_STACK_SIZE, nullptr) == LV_RESULT_OK;
    g_unit.started = true;
}

}  // extern "C"

namespace lv {

void display_refresh(lv_display_t* disp) {
    lv_obj_t* roots[] = {disp->bottom_layer, disp->act_scr, disp->top_layer, disp->sys_layer};
    for (lv_obj_t* r : roots) {
        if (r != nullptr) {
            // Layout comes before the check for invalid areas because moving or resizing objects
            // can add some. It runs even when no frame follows.
            lv_obj_update_layout(r);
        }
    }
    // Leaving early keeps inv_p as it is, so the pending areas are drawn by a later refresh.
    if (disp->inv_p == 0 || disp->buf.data == nullptr || disp->flushing) {
        return;
    }
    lv_area_t areas[LV_INV_BUF_SIZE];
    uint32_t cnt = disp->inv_p;
    // Copied and emptied before any event or drawing, so that areas invalidated from now on count
    // for the next frame rather than being lost.
    memcpy(areas, disp->inv_areas, cnt * sizeof(lv_area_t));
    disp->inv_p = 0;
    lv_display_send_event(disp, LV_EVENT_RENDER_START, nullptr);
    if (g_unit.threaded) {
        g_unit.disp = disp;
        g_unit.areas = areas;
        g_unit.area_cnt = cnt;
        lv_thread_sync_signal(&g_unit.work);
        // Waiting here keeps the areas array alive and holds this thread back from the objects
        // while the render thread reads them.
        lv_thread_sync_wait(&g_unit.done);
    } else {
        render_areas(disp, areas, cnt);
    }
    disp->frames_rendered++;
    lv_display_send_event(disp, LV_EVENT_RENDER_READY, nullptr);
    // The flush gets one box around all drawn areas: {0,0,9,9} and {50,20,59,29} give {0,0,59,29},
    // including pixels between them that did not change.
    lv_area_t all = areas[0];
    for (uint32_t i = 1; i < cnt; i++) {
        lv_area_set(&all, all.x1 < areas[i].x1 ? all.x1 : areas[i].x1,
                    all.y1 < areas[i].y1 ? all.y1 : areas[i].y1,
                    all.x2 > areas[i].x2 ? all.x2 : areas[i].x2,
                    all.y2 > areas[i].y2 ? all.y2 : areas[i].y2);
    }
    if (disp->flush_cb != nullptr) {
        // Set before the callback, because a callback that finishes at once calls
        // lv_display_flush_ready itself and that must not be overwritten.
        disp->flushing = true;
        lv_display_send_event(disp, LV_EVENT_FLUSH_START, nullptr);
        disp->flush_cb(disp, &all, disp->buf.data);
        // Sent when the callback returns, which may be before the transfer is over; flushing tells
        // whether it is.
        lv_display_send_event(disp, LV_EVENT_FLUSH_FINISH, nullptr);
    }
}

}  // namespace lv
