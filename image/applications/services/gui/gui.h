// The GUI service: owns the graphics library and both displays, four layers
// on each, key input through the layers, frames handed to the display
// services. Other threads change widgets only between gui_lock/gui_unlock.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "platform/gfx/lvgl.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RECORD_GUI "gui"

typedef struct Gui Gui;
typedef struct GuiLayer GuiLayer;
typedef struct Widget Widget;

typedef enum : uint8_t {
    GuiDisplayIdFront = 0,
    GuiDisplayIdBack = 1,
    GuiDisplayIdMax = 2,
} GuiDisplayId;

// Drawn Bottom, Main, Top, System; input visits them in id order.
typedef enum : uint8_t {
    GuiLayerIdSystem = 0,
    GuiLayerIdTop = 1,
    GuiLayerIdMain = 2,
    GuiLayerIdBottom = 3,
    GuiLayerIdMax = 4,
} GuiLayerId;

typedef enum : uint8_t {
    InputKeyUp = 0,
    InputKeyDown = 1,
    InputKeyRight = 2,
    InputKeyLeft = 3,
    InputKeyOk = 4,
    InputKeyBack = 5,
    InputKeyStart = 6,
    InputKeyZent = 7,
    InputKeyCustom = 8,
    InputKeyOff = 9,
    InputKeyApps = 10,
    InputKeySettings = 11,
    InputKeyMAX = 12,
} InputKey;

typedef enum : uint8_t {
    InputTypePress = 0,
    InputTypeRelease = 1,
    InputTypeShort = 2,
    InputTypeLong = 3,
    InputTypeRepeat = 4,
    InputTypeMAX = 5,
} InputType;

typedef struct {
    InputKey key;
    InputType type;
    uint8_t sequence_source;
    uint32_t sequence_number;
} InputEvent;

// True when the event was consumed.
typedef bool (*GuiInputCallback)(const InputEvent* event, void* context);

// Service entry of the service table.
int32_t gui_srv(void* arg);

// The graphics library's lock; not recursive.
void gui_lock(Gui* instance);
void gui_unlock(Gui* instance);

GuiLayer* gui_get_layer(Gui* instance, GuiLayerId layer_id);
// A plain graphics object (not a Widget instance): the parent of an
// application's top widget on that display.
Widget* gui_layer_get_root_widget(GuiLayer* layer, GuiDisplayId display_id);
// Registers an input callback at the head of the layer's list.
void gui_layer_add_input_callback(GuiLayer* layer, GuiInputCallback callback, void* context);
// Queues a key event for the GUI thread (any thread; waits for room).
void gui_send_input(Gui* instance, const InputEvent* event);

// The display that holds the object, from its display's user data.
GuiDisplayId gui_get_display_id(Widget* widget);

#ifdef __cplusplus
}
#endif
