#include "applications/services/gui/gui.h"

#include <stdlib.h>
#include <string.h>

#include "applications/services/back_display/back_display.h"
#include "applications/services/front_display/front_display.h"
#include "applications/services/gui/widget.h"
#include "applications/services/power/power_service/power.h"
#include "core/check.h"
#include "core/event_loop.h"
#include "core/event_loop_tick.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/message_queue.h"
#include "core/record.h"
#include "core/thread.h"
#include "lib/lvgl_addons/lv_storage_fs.h"
#include "lib/lvgl_addons/lv_themes.h"

#define TAG "Gui"

namespace {

constexpr uint32_t kInputQueueSize = 16;
constexpr uint32_t kTickInterval = 8;
constexpr int32_t kFrontWidth = 72;
constexpr int32_t kFrontHeight = 16;
// The back display's main layer leaves this many columns free on the right.
constexpr int32_t kBackMainInset = 12;

}  // namespace

typedef struct GuiInputItem {
    struct GuiInputItem* next;
    GuiInputCallback callback;
    void* context;
} GuiInputItem;

typedef struct {
    lv_display_t* lv_display;
    uint8_t* draw_buffer;
    void* driver;
} GuiDisplay;

struct GuiLayer {
    GuiInputItem* input_list;
    lv_obj_t* root_objs[GuiDisplayIdMax];
};

struct Gui {
    Power* power;
    QuorEventLoop* event_loop;
    QuorMessageQueue* input_queue;
    GuiDisplay displays[GuiDisplayIdMax];
    GuiLayer layers[GuiLayerIdMax];
};

namespace {

void gui_tick_callback(void*) {
    lv_timer_periodic_handler();
}

GuiDisplay* flush_display(lv_display_t* disp, const uint8_t* px_map) {
    auto* display = static_cast<GuiDisplay*>(lv_display_get_driver_data(disp));
    quor_check(display);
    quor_check(px_map == display->draw_buffer);
    return display;
}

void gui_flush_front_callback(lv_display_t* disp, const lv_area_t*, uint8_t* px_map) {
    GuiDisplay* display = flush_display(disp, px_map);
    front_display_draw(static_cast<FrontDisplaySrv*>(display->driver), display->draw_buffer);
    lv_display_flush_ready(disp);
}

void gui_flush_back_callback(lv_display_t* disp, const lv_area_t*, uint8_t* px_map) {
    GuiDisplay* display = flush_display(disp, px_map);
    back_display_draw(static_cast<BackDisplaySrv*>(display->driver), display->draw_buffer);
    lv_display_flush_ready(disp);
}

void gui_log_callback(lv_log_level_t level, const char* text) {
    char* line = lv_strdup(text);
    size_t len = strlen(line);
    if (len > 0) {
        line[len - 1] = '\0';
    }
    QuorLogLevel out = level == LV_LOG_LEVEL_INFO    ? QuorLogLevelInfo
                       : level == LV_LOG_LEVEL_WARN  ? QuorLogLevelWarn
                       : level == LV_LOG_LEVEL_ERROR ? QuorLogLevelError
                                                     : QuorLogLevelDebug;
    quor_log_print_format(out, TAG, "%s", line);
    lv_free(line);
}

void gui_display_object_created_callback(lv_event_t* e) {
    auto* obj = static_cast<lv_obj_t*>(lv_event_get_param(e));
    if (obj != nullptr && widget_is_widget(obj)) {
        widget_style(nullptr, reinterpret_cast<Widget*>(obj));
    }
}

struct DisplaySetup {
    int32_t width;
    int32_t height;
    lv_color_format_t format;
    uint32_t pixel_bytes;
    const char* record;
    lv_display_flush_cb_t flush;
    lv_theme_t* (*theme)(lv_display_t*);
};

void display_init(Gui* gui, GuiDisplayId id, const DisplaySetup& setup) {
    GuiDisplay* display = &gui->displays[id];
    const uint32_t size = static_cast<uint32_t>(setup.width * setup.height) * setup.pixel_bytes;
    display->draw_buffer = static_cast<uint8_t*>(malloc(size));
    display->lv_display = lv_display_create(setup.width, setup.height);
    display->driver = quor_record_open(setup.record);
    lv_display_t* disp = display->lv_display;
    lv_display_set_driver_data(disp, display);
    lv_display_set_user_data(disp, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    lv_display_set_flush_cb(disp, setup.flush);
    lv_display_set_color_format(disp, setup.format);
    lv_display_set_buffers(disp, display->draw_buffer, nullptr, size,
                           LV_DISPLAY_RENDER_MODE_DIRECT);
    lv_display_set_theme(disp, setup.theme(disp));
    lv_display_add_event_cb(disp, gui_display_object_created_callback, LV_EVENT_CREATE, nullptr);
}

lv_obj_t* layer_root_create(Gui* gui, GuiLayerId layer_id, GuiDisplayId display_id) {
    lv_display_t* disp = gui->displays[display_id].lv_display;
    switch (layer_id) {
        case GuiLayerIdSystem:
            return lv_display_get_layer_sys(disp);
        case GuiLayerIdTop:
            return lv_display_get_layer_top(disp);
        case GuiLayerIdMain: {
            lv_obj_t* screen = lv_display_get_screen_active(disp);
            if (display_id == GuiDisplayIdFront) {
                return screen;
            }
            lv_obj_t* main = lv_obj_create(screen);
            lv_obj_set_size(main, lv_display_get_horizontal_resolution(disp) - kBackMainInset,
                            lv_display_get_vertical_resolution(disp));
            return main;
        }
        case GuiLayerIdBottom:
            return lv_display_get_layer_bottom(disp);
        default:
            quor_crash("Gui: unknown layer");
    }
}

void layers_init(Gui* gui) {
    for (uint8_t l = 0; l < GuiLayerIdMax; l++) {
        GuiLayer* layer = &gui->layers[l];
        for (uint8_t d = 0; d < GuiDisplayIdMax; d++) {
            quor_assert(layer->root_objs[d] == nullptr);
            lv_obj_t* root =
                layer_root_create(gui, static_cast<GuiLayerId>(l), static_cast<GuiDisplayId>(d));
            lv_obj_remove_flag(root, LV_OBJ_FLAG_SCROLLABLE);
            layer->root_objs[d] = root;
        }
        layer->input_list = nullptr;
    }
}

// Every widget child of the layer's roots sees the event.
bool gui_layer_feed_input(GuiLayer* layer, const InputEvent* event) {
    bool consumed = false;
    for (lv_obj_t* root : layer->root_objs) {
        for (uint32_t i = 0; i < lv_obj_get_child_count(root); i++) {
            lv_obj_t* child = lv_obj_get_child(root, static_cast<int32_t>(i));
            if (widget_is_widget(child)) {
                consumed |= widget_input(reinterpret_cast<Widget*>(child), event);
            }
        }
    }
    return consumed;
}

bool gui_layer_feed_user_input(GuiLayer* layer, const InputEvent* event) {
    bool consumed = false;
    for (GuiInputItem* item = layer->input_list; item != nullptr; item = item->next) {
        consumed |= item->callback(event, item->context);
    }
    return consumed;
}

void gui_input_queue_callback(QuorEventLoopObject* object, void* context) {
    quor_check(context);
    Gui* gui = static_cast<Gui*>(context);
    quor_check(object == gui->input_queue);
    gui_lock(gui);
    InputEvent event;
    while (quor_message_queue_get(gui->input_queue, &event, 0) == QuorStatusOk) {
        for (GuiLayer& layer : gui->layers) {
            if (gui_layer_feed_input(&layer, &event) || gui_layer_feed_user_input(&layer, &event)) {
                break;
            }
        }
    }
    gui_unlock(gui);
}

Gui* gui_alloc() {
    Gui* gui = static_cast<Gui*>(calloc(1, sizeof(Gui)));
    gui->power = static_cast<Power*>(quor_record_open(RECORD_POWER));
    gui->event_loop = quor_event_loop_alloc();
    gui->input_queue = quor_message_queue_alloc(kInputQueueSize, sizeof(InputEvent));
    quor_event_loop_subscribe_message_queue(gui->event_loop, gui->input_queue, QuorEventLoopEventIn,
                                            gui_input_queue_callback, gui);
    quor_event_loop_tick_set(gui->event_loop, kTickInterval, gui_tick_callback, gui);

    lv_init();
    lv_storage_driver_init();
    lv_tick_set_cb(quor_get_tick);
    lv_delay_set_cb(quor_delay_ms);
    lv_log_register_print_cb(gui_log_callback);

    display_init(gui, GuiDisplayIdFront,
                 {kFrontWidth, kFrontHeight, LV_COLOR_FORMAT_RGB888, 3, RECORD_FRONT_DISPLAY,
                  gui_flush_front_callback, lv_theme_front_alloc});
    display_init(gui, GuiDisplayIdBack,
                 {static_cast<int32_t>(back_display_get_width()),
                  static_cast<int32_t>(back_display_get_height()), LV_COLOR_FORMAT_L8, 1,
                  RECORD_BACK_DISPLAY, gui_flush_back_callback, lv_theme_back_alloc});
    layers_init(gui);

    quor_thread_set_current_priority(QuorThreadPriorityHigh);
    quor_record_create(RECORD_GUI, gui);
    return gui;
}

}  // namespace

extern "C" {

int32_t gui_srv(void*) {
    Gui* gui = gui_alloc();
    quor_event_loop_run(gui->event_loop);
    return 0;
}

void gui_lock(Gui* instance) {
    quor_check(instance);
    lv_lock();
}

void gui_unlock(Gui* instance) {
    quor_check(instance);
    lv_unlock();
}

GuiLayer* gui_get_layer(Gui* instance, GuiLayerId layer_id) {
    quor_check(instance);
    quor_check(layer_id < GuiLayerIdMax);
    return &instance->layers[layer_id];
}

Widget* gui_layer_get_root_widget(GuiLayer* layer, GuiDisplayId display_id) {
    quor_check(layer);
    quor_check(display_id < GuiDisplayIdMax);
    return reinterpret_cast<Widget*>(layer->root_objs[display_id]);
}

void gui_layer_add_input_callback(GuiLayer* layer, GuiInputCallback callback, void* context) {
    quor_check(layer);
    quor_check(callback);
    auto* item = static_cast<GuiInputItem*>(calloc(1, sizeof(GuiInputItem)));
    item->callback = callback;
    item->context = context;
    item->next = layer->input_list;
    layer->input_list = item;
}

void gui_send_input(Gui* instance, const InputEvent* event) {
    quor_check(instance);
    quor_check(event);
    quor_check(quor_message_queue_put(instance->input_queue, event, QuorWaitForever) ==
               QuorStatusOk);
}

}  // extern "C"
