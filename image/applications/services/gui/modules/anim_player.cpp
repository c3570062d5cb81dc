#include "applications/services/gui/modules/anim_player.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "core/check.h"
#include "core/record.h"
#include "lib/lvgl_addons/lv_images.h"
#include "lib/storage/storage.h"

namespace {

constexpr uint32_t kNeverDue = 0xFFFFFFFF;

}  // namespace

struct AnimPlayer {
    Widget widget;
    lv_obj_t* canvas;
    uint8_t* canvas_buf;  // blue, green, red, alpha per pixel
    size_t canvas_w;
    size_t canvas_h;
    lv_timer_t* timer;
    char* file_path;
    Storage* storage;
    AnimFile* file;
    AnimPlayerFrameCallback frame_cb;
    void* frame_cb_context;
    AnimPlayerOption options;       // of the open file
    lv_draw_buf_t canvas_draw_buf;  // describes canvas_buf to the canvas
};

namespace {

void anim_player_timer_cb(lv_timer_t* timer) {
    auto* p = static_cast<AnimPlayer*>(lv_timer_get_user_data(timer));
    quor_check(p != nullptr && p->file != nullptr);
    AnimFileFrameInfo info = anim_file_frame(p->file);
    lv_obj_invalidate(p->canvas);
    // A failing file would fail again at every period: stop until started.
    if (info.flags & (AnimFileFrameFlagFinished | AnimFileFrameFlagError)) {
        lv_timer_pause(p->timer);
    }
    if (p->frame_cb != nullptr) {
        p->frame_cb(p, &info, p->frame_cb_context);
    }
}

void size_changed_cb(lv_event_t* e) {
    auto* p = static_cast<AnimPlayer*>(lv_event_get_target(e));
    int32_t w = lv_obj_get_width(&p->widget.base);
    int32_t h = lv_obj_get_height(&p->widget.base);
    if (w > 0 && h > 0) {
        anim_player_resize_canvas(p, w, h);
    }
}

void anim_player_lvgl_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* p = reinterpret_cast<AnimPlayer*>(obj);
    p->canvas = lv_canvas_create(obj);
    lv_obj_set_size(p->canvas, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    p->storage = static_cast<Storage*>(quor_record_open(RECORD_STORAGE));
    p->timer = lv_timer_create(anim_player_timer_cb, kNeverDue, p);
    lv_timer_set_repeat_count(p->timer, -1);
    lv_timer_pause(p->timer);
}

void close_file(AnimPlayer* p) {
    if (p->file != nullptr) {
        anim_file_free(p->file);
        p->file = nullptr;
    }
}

void anim_player_lvgl_destructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* p = reinterpret_cast<AnimPlayer*>(obj);
    lv_timer_delete(p->timer);
    close_file(p);
    free(p->file_path);
    free(p->canvas_buf);
    quor_record_close(RECORD_STORAGE);
}

}  // namespace

extern "C" {

const lv_obj_class_t anim_player_lvgl_class = {&widget_lvgl_class,
                                               anim_player_lvgl_constructor,
                                               anim_player_lvgl_destructor,
                                               nullptr,
                                               nullptr,
                                               "widget-anim-play",
                                               LV_SIZE_CONTENT,
                                               LV_SIZE_CONTENT,
                                               LV_OBJ_CLASS_EDITABLE_INHERIT,
                                               LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                               sizeof(AnimPlayer),
                                               LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

AnimPlayer* anim_player_alloc(Widget* parent) {
    quor_check(parent != nullptr);
    auto* p = reinterpret_cast<AnimPlayer*>(widget_create(&anim_player_lvgl_class, parent));
    lv_obj_add_event_cb(&p->widget.base, size_changed_cb, LV_EVENT_SIZE_CHANGED, nullptr);
    return p;
}

void anim_player_resize_canvas(AnimPlayer* player, int32_t width, int32_t height) {
    quor_check(player != nullptr);
    if (player->file == nullptr) {
        return;
    }
    AnimFileInfo info = anim_file_info(player->file);
    size_t w = info.width;
    size_t h = info.height;
    // Only the internal frame can give a smaller output; otherwise the
    // canvas keeps the animation's size and the widget clips it.
    if (player->options == AnimPlayerOptionIntermediateInternalBuffer) {
        w = std::min<size_t>(static_cast<size_t>(std::max<int32_t>(width, 1)), w);
        h = std::min<size_t>(static_cast<size_t>(std::max<int32_t>(height, 1)), h);
    }
    if (player->canvas_buf != nullptr && w == player->canvas_w && h == player->canvas_h) {
        return;
    }
    free(player->canvas_buf);
    player->canvas_buf = static_cast<uint8_t*>(calloc(1, w * h * 4));
    player->canvas_w = w;
    player->canvas_h = h;
    anim_file_set_out_buf(player->file, w, h, player->canvas_buf);
    lv_draw_buf_t* b = &player->canvas_draw_buf;
    memset(b, 0, sizeof(*b));
    b->header.magic = LV_IMAGE_HEADER_MAGIC;
    b->header.cf = LV_COLOR_FORMAT_ARGB8888;
    b->header.w = static_cast<uint32_t>(w);
    b->header.h = static_cast<uint32_t>(h);
    b->header.stride = static_cast<uint32_t>(w * 4);
    b->data = player->canvas_buf;
    b->unaligned_data = player->canvas_buf;
    b->data_size = static_cast<uint32_t>(w * h * 4);
    lv_canvas_set_draw_buf(player->canvas, b);
}

bool anim_player_set_source(AnimPlayer* player, const char* file_path) {
    return anim_player_set_source_ex(player, file_path, AnimPlayerOptionNone);
}

bool anim_player_set_source_ex(AnimPlayer* player, const char* file_path,
                               AnimPlayerOption options) {
    quor_check(player != nullptr);
    quor_check(options < AnimPlayerOptionMAX);
    bool same = player->file_path != nullptr && file_path != nullptr &&
                strcmp(player->file_path, file_path) == 0;
    if (!same) {
        free(player->file_path);
        player->file_path = nullptr;
        lv_timer_pause(player->timer);
        close_file(player);
        if (file_path == nullptr) {
            return false;
        }
        size_t length = strlen(file_path) + 1;
        player->file_path = static_cast<char*>(malloc(length));
        memcpy(player->file_path, file_path, length);
        player->options = options;
        player->file =
            anim_file_alloc(player->storage, file_path, static_cast<AnimFileOption>(options));
        if (player->file != nullptr) {
            AnimFileInfo info = anim_file_info(player->file);
            player->canvas_w = player->canvas_h = 0;  // a new reader needs its output
            anim_player_resize_canvas(player, static_cast<int32_t>(info.width),
                                      static_cast<int32_t>(info.height));
            anim_file_set_section(player->file, AnimFilePlayFlagLoop, "default");
            lv_timer_set_period(player->timer,
                                info.fps == 0 ? 0 : static_cast<uint32_t>(1000 / info.fps));
            anim_player_start(player);
        }
    }
    if (player->file == nullptr) {
        lv_image_set_src(player->canvas, &I_load_error_9x9);
        lv_obj_invalidate(player->canvas);
        return false;
    }
    return true;
}

bool anim_player_set_section(AnimPlayer* player, AnimFilePlayFlag flags, const char* name) {
    quor_check(player != nullptr);
    return player->file != nullptr && anim_file_set_section(player->file, flags, name);
}

bool anim_player_start(AnimPlayer* player) {
    quor_check(player != nullptr);
    if (player->file == nullptr) {
        return false;
    }
    lv_timer_resume(player->timer);
    lv_timer_ready(player->timer);
    return true;
}

bool anim_player_pause(AnimPlayer* player) {
    quor_check(player != nullptr);
    if (player->file == nullptr) {
        return false;
    }
    lv_timer_pause(player->timer);
    return true;
}

void anim_player_set_frame_callback(AnimPlayer* player, AnimPlayerFrameCallback cb, void* context) {
    quor_check(player != nullptr);
    quor_check(cb != nullptr || context == nullptr);
    player->frame_cb = cb;
    player->frame_cb_context = context;
}

}  // extern "C"
