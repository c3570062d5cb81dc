/*
 * Builds a card with an icon player and a white title in a centred row, overlaid by a third player
 * that plays a wave. The wave sets the pace: each of its frames calls anim_title_card_frame, which
 * looks up a vertical offset by frame index and moves icon and title together. The constructor
 * leaves the wave hidden and, if its file loads, paused. When the wave reports that it has
 * finished, the callback hides and pauses it again.
 */
#include "applications/services/gui/modules/anim_title_card.h"

#include "applications/services/gui/modules/module_class.h"
#include "core/check.h"

// The widget must stay the first member, because LVGL's object pointer is cast straight to the
// card. The other members are children of the card in LVGL's tree.
struct AnimTitleCard {
    Widget widget;
    AnimPlayer* background_anim;
    AnimPlayer* icon_anim;
    lv_obj_t* title_label;
};

namespace {

constexpr const char* kWave = "/ext/apps_assets/shared/animations/wave_invitation_72x16.anim";

// Pixels downward per frame of the wave.
const int8_t card_offset_animation[30] = {0, 0, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};

lv_obj_t* obj_of(AnimPlayer* player) {
    return reinterpret_cast<lv_obj_t*>(player);
}

// Creates the children in the order icon, title, background. That order sets both the drawing
// order and the child indexes.
void anim_title_card_constructor(const lv_obj_class_t*, lv_obj_t* obj) {
    auto* card = reinterpret_cast<AnimTitleCard*>(obj);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    card->icon_anim = anim_player_alloc(&card->widget);
    card->title_label = widget_create_object(&anim_title_card_label_lvgl_class, obj);
    lv_label_set_text(card->title_label, "");
    lv_obj_set_style_text_color(card->title_label, lv_color_white(), 0);
    // Last, so that it draws over the others, adding its light to theirs.
    card->background_anim = anim_player_alloc(&card->widget);
    lv_obj_t* bg = obj_of(card->background_anim);
    // Keeps the background out of the flex row, so it takes no space beside the icon and title.
    lv_obj_add_flag(bg, LV_OBJ_FLAG_IGNORE_LAYOUT);
    lv_obj_add_flag(bg, LV_OBJ_FLAG_HIDDEN);
    lv_obj_set_style_blend_mode(bg, LV_BLEND_MODE_ADDITIVE, 0);
    // Registered before the source is loaded, so no frame of the wave can go by unreported.
    anim_player_set_frame_callback(card->background_anim, anim_title_card_frame, card);
    // Loading starts playback, so the wave is paused at once. Without a file there is nothing to
    // pause, and the card still works as a plain icon and title.
    if (anim_player_set_source(card->background_anim, kWave)) {
        anim_player_pause(card->background_anim);
    }
}

}  // namespace

extern "C" {

const lv_obj_class_t anim_title_card_lvgl_class = {&widget_lvgl_class,
                                                   anim_title_card_constructor,
                                                   nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   "widget-anim-title-card",
                                                   LV_PCT(100),
                                                   LV_PCT(100),
                                                   LV_OBJ_CLASS_EDITABLE_INHERIT,
                                                   LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                                   sizeof(AnimTitleCard),
                                                   LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

MODULE_PART_CLASS(anim_title_card_label_lvgl_class, "anim-title-card-label", &lv_label_class,
                  lv_label_t, nullptr, nullptr, nullptr);

// The parent is required. The class's instance size is that of AnimTitleCard, which is what makes
// the cast valid.
AnimTitleCard* anim_title_card_alloc(Widget* parent) {
    quor_check(parent != nullptr);
    return reinterpret_cast<AnimTitleCard*>(widget_create(&anim_title_card_lvgl_class, parent));
}

void anim_title_card_frame(AnimPlayer* player, const AnimFileFrameInfo* info, void* context) {
    auto* card = static_cast<AnimTitleCard*>(context);
    quor_check(card != nullptr && info != nullptr);
    // A failed frame changes nothing: icon and title keep the offset of the last good one.
    if (info->flags & AnimFileFrameFlagError) {
        return;
    }
    // Index 6 gives 2 pixels down and index 24 gives 1; from 30 on the table has ended and the
    // card rests at 0, however long the wave is.
    int32_t offset = info->index < 30 ? card_offset_animation[info->index] : 0;
    // A translation moves the drawn position without a new layout, so the bobbing does not disturb
    // the row.
    lv_obj_set_style_translate_y(card->title_label, offset, 0);
    lv_obj_set_style_translate_y(obj_of(card->icon_anim), offset, 0);
    if (info->flags & AnimFileFrameFlagFinished) {
        lv_obj_add_flag(obj_of(player), LV_OBJ_FLAG_HIDDEN);
        anim_player_pause(player);
    }
}

}  // extern "C"
