// Widgets: graphics objects whose class derives from widget_lvgl_class. They
// take key input through the widget tree, get per-display styling after the
// theme, and may draw a scroll bar of their own. A module's instance record
// begins with a Widget. Every call runs with the GUI lock held.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "applications/services/gui/gui.h"
#include "platform/gfx/lvgl.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Widget {
    lv_obj_t base;
    bool is_scrollbar_enabled;
};

typedef bool (*WidgetInputCallback)(Widget* widget, const InputEvent* event);
typedef void (*WidgetStyleCallback)(const lv_obj_class_t* class_p, Widget* widget);
// True when the class drew the thumb; false asks for the default one.
typedef bool (*WidgetDrawScrollbarThumbCallback)(lv_obj_t* obj, lv_layer_t* layer,
                                                 const lv_area_t* track_area);

// Attached to a class through its user_data; any field may be null.
typedef struct {
    WidgetInputCallback input_callback;
    WidgetStyleCallback style_callbacks[GuiDisplayIdMax];
    WidgetDrawScrollbarThumbCallback draw_scrollbar_thumb;
} WidgetClassData;

extern const lv_obj_class_t widget_lvgl_class;

typedef enum : uint8_t {
    AlignDefault = 0,
    AlignTopLeft = 1,
    AlignTopMid = 2,
    AlignTopRight = 3,
    AlignBottomLeft = 4,
    AlignBottomMid = 5,
    AlignBottomRight = 6,
    AlignLeftMid = 7,
    AlignRightMid = 8,
    AlignCenter = 9,
    AlignMax = 10,
} Align;

typedef struct {
    uint8_t b;
    uint8_t g;
    uint8_t r;
    uint8_t a;
} Color;

Widget* widget_alloc(Widget* parent);
void widget_free(Widget* widget);
void widget_set_ignore_layout(Widget* widget, bool ignore);
void widget_set_width(Widget* widget, int32_t width);
void widget_set_height(Widget* widget, int32_t height);
void widget_set_size_content(Widget* widget);
void widget_set_align(Widget* widget, Align align);
void widget_set_padding(Widget* widget, int32_t left, int32_t right, int32_t top, int32_t bottom);
void widget_set_margin(Widget* widget, int32_t left, int32_t right, int32_t top, int32_t bottom);
// Turns the widget's own scroll bar and Up/Down scrolling on or off.
void widget_set_scrollbar_enabled(Widget* widget, bool enabled);

bool widget_input(Widget* widget, const InputEvent* event);
// Applies the nearest per-display style callback above `class_p` (or from
// the widget's own class when null). A module's callback passes its own
// class to get its base class's styling first.
void widget_style(const lv_obj_class_t* class_p, Widget* widget);

// True when the object's class chain holds widget_lvgl_class.
bool widget_is_widget(const lv_obj_t* obj);
// Creates an object of a widget class under parent and initialises it.
Widget* widget_create(const lv_obj_class_t* class_p, Widget* parent);
// The same for any class (the parts inside a module).
lv_obj_t* widget_create_object(const lv_obj_class_t* class_p, lv_obj_t* parent);

#ifdef __cplusplus
}
#endif
