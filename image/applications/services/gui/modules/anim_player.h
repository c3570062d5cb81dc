// An animation player: shows an ".anim" file on a canvas and steps it with a
// library timer at the file's frame rate, on the GUI thread. A file that
// cannot be opened shows the built-in 9 x 9 error image.
#pragma once

#include "applications/services/gui/widget.h"
#include "lib/anim_file/anim_file.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AnimPlayer AnimPlayer;

typedef enum {
    AnimPlayerOptionNone = 0,
    // Lets a layout squeeze the output below the animation's size.
    AnimPlayerOptionIntermediateInternalBuffer = 1,
    AnimPlayerOptionMAX = 2,
} AnimPlayerOption;

// Called after every frame step.
typedef void (*AnimPlayerFrameCallback)(AnimPlayer* player, const AnimFileFrameInfo* info,
                                        void* context);

extern const lv_obj_class_t anim_player_lvgl_class;

AnimPlayer* anim_player_alloc(Widget* parent);
// Loads and starts the file, looping its "default" section; the same path
// again keeps the running animation. False when no file is open.
bool anim_player_set_source(AnimPlayer* player, const char* file_path);
bool anim_player_set_source_ex(AnimPlayer* player, const char* file_path, AnimPlayerOption options);
bool anim_player_set_section(AnimPlayer* player, AnimFilePlayFlag flags, const char* name);
bool anim_player_start(AnimPlayer* player);
bool anim_player_pause(AnimPlayer* player);
void anim_player_set_frame_callback(AnimPlayer* player, AnimPlayerFrameCallback cb, void* context);
// Reallocates the output for a widget of this size (a no-op without a file).
void anim_player_resize_canvas(AnimPlayer* player, int32_t width, int32_t height);

#ifdef __cplusplus
}
#endif
