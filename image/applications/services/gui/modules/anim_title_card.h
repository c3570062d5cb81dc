// An animated title card: an animation player and a white title side by
// side, bobbing with a wave animation drawn additively behind them.
#pragma once

#include "applications/services/gui/modules/anim_player.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AnimTitleCard AnimTitleCard;

extern const lv_obj_class_t anim_title_card_lvgl_class;
extern const lv_obj_class_t anim_title_card_label_lvgl_class;

AnimTitleCard* anim_title_card_alloc(Widget* parent);
// The background player's frame callback (context: the card).
void anim_title_card_frame(AnimPlayer* player, const AnimFileFrameInfo* info, void* context);

#ifdef __cplusplus
}
#endif
