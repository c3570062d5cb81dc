/*
 * Shows the running update on both displays: a title, a percentage and a bar on each, with the
 * status text below on the back one. Enter builds both trees and then fits the titles; each
 * progress event rewrites the figures, bars and status and fits the titles again, because a wider
 * percentage leaves them less room. The helpers that build and measure take no lock, so enter and
 * the event handler hold the GUI lock across the whole sequence.
 */
#include "applications/system/updater/update_executor/scenes/update_executor_scene.h"
#include "applications/system/updater/update_executor/update_executor_i.h"
#include "lib/lvgl_addons/lv_images.h"

namespace {

// The cast holds because the install entry in the scene table gives
// sizeof(UpdateExecutorInstallScene) as its data size.
UpdateExecutorInstallScene* scene_data(UpdateExecutor* executor) {
    return (UpdateExecutorInstallScene*)scene_manager_get_scene_data(executor->scene_manager,
                                                                     UpdateExecutorSceneIdxInstall);
}

// Stacks a row of 9 over a bar of 4 with a spacing of 1, 14 pixels in all. The fader comes after
// the percentage label because it is aligned to it.
void build_front(UpdateExecutor* executor, UpdateExecutorInstallScene* scene) {
    scene->front_layout = flex_layout_alloc(executor->front_container, FlexLayoutTypeColumn);
    flex_layout_set_spacing(scene->front_layout, 1);
    Widget* column = flex_layout_get_base(scene->front_layout);

    FlexLayout* row = flex_layout_alloc(column, FlexLayoutTypeRow);
    widget_set_height(flex_layout_get_base(row), 9);
    Widget* row_base = flex_layout_get_base(row);

    scene->front_title =
        update_executor_scene_label(row_base, UPDATE_EXECUTOR_FONT_FRONT, "Installing update");
    Label* title = scene->front_title;
    // Where the title does not fit beside the percentage it scrolls round.
    lv_label_set_long_mode(label_get_text_object(title), LV_LABEL_LONG_SCROLL_CIRCULAR);
    widget_set_size_content(label_get_base(title));
    // The title takes whatever the percentage leaves: it grows by 1, the percentage by 0. When
    // "9%" becomes "10%", the percentage widens and the title gives up that much.
    flex_layout_set_child_widget_grow(row, label_get_base(title), 1);

    scene->front_percent_label =
        update_executor_scene_label(row_base, UPDATE_EXECUTOR_FONT_FRONT, "0%");
    Widget* percent = label_get_base(scene->front_percent_label);
    widget_set_size_content(percent);
    flex_layout_set_child_widget_grow(row, percent, 0);

    // Created after both labels, since LVGL draws later siblings over earlier ones and the fader
    // has to lie on top of the title.
    scene->front_fader = overlap_fader_alloc(row_base);
    widget_set_width(overlap_fader_get_base(scene->front_fader), 10);
    overlap_fader_align_to(scene->front_fader, percent, OverlapFaderSideLeft);

    scene->front_progress_bar = progress_bar_alloc(column);
    widget_set_height(progress_bar_get_base(scene->front_progress_bar), 4);
}

// The fader softens the edge where a scrolling title runs under the
// percentage; over a title that fits it would only dim the title's end.
void show_front_fader_if_scrolling(UpdateExecutorInstallScene* scene) {
    Widget* title = label_get_base(scene->front_title);
    // The title's width comes from the row's layout, which is out of date right after the labels
    // are built or the percentage text changes.
    lv_obj_update_layout(&title->base);
    // The text measured here must stay the same as the one build_front gives the title. If the
    // title was given 50 pixels, a text of 60 scrolls and shows the fader, while one of exactly 50
    // fits and hides it.
    const bool scrolls = update_executor_scene_text_width(scene->front_title, "Installing update") >
                         lv_obj_get_content_width(&title->base);
    Widget* fader = overlap_fader_get_base(scene->front_fader);
    if (scrolls) {
        lv_obj_remove_flag(&fader->base, LV_OBJ_FLAG_HIDDEN);
    } else {
        lv_obj_add_flag(&fader->base, LV_OBJ_FLAG_HIDDEN);
    }
}

// The percentage sits apart from the title row's flow, at its right end; the
// title keeps the row's spacing from it, and scrolls round in what is left
// where the figure is too wide for both (the rear's 144 columns at "100%").
void fit_back_title(UpdateExecutorInstallScene* scene) {
    Widget* percent = label_get_base(scene->back_percent_label);
    lv_obj_t* row = lv_obj_get_parent(&percent->base);
    // Children are found by the order build_back creates them: icon 0, title 1, percentage 2.
    // Putting another child in front would make the title's cast below pick the wrong object. That
    // cast also relies on a Label and its LVGL object sharing one address.
    lv_obj_t* icon = lv_obj_get_child(row, 0);
    Label* title = (Label*)lv_obj_get_child(row, 1);
    lv_obj_update_layout(row);
    const int32_t spacing = lv_obj_get_style_pad_column(row, LV_PART_MAIN);
    // Two spacings are taken off: the one between icon and title, and the one before the
    // percentage, which the row's layout does not count. With a row of 140, an icon of 12, a
    // spacing of 4 and a percentage of 30, the room is 140 - 12 - 8 - 30 = 90.
    const int32_t room = lv_obj_get_content_width(row) - lv_obj_get_width(icon) - 2 * spacing -
                         lv_obj_get_width(&percent->base);
    const bool held = update_executor_scene_text_width(title, "Installing update") > room;
    // Left alone when unchanged: setting a size again would restart the scroll.
    lv_obj_t* base = &label_get_base(title)->base;
    // LV_SIZE_CONTENT is a marker, not a pixel count, so comparing it with the stored style width
    // tells a free title from a held one, and also catches a held title whose room has changed.
    const int32_t width = held ? room : LV_SIZE_CONTENT;
    if (lv_obj_get_style_width(base, LV_PART_MAIN) != width) {
        lv_obj_set_width(base, width);
        // The text object follows its label: it fills a held label, so a longer text scrolls
        // inside it, and returns to its own size once the label is free again.
        lv_obj_set_width(label_get_text_object(title), held ? LV_PCT(100) : LV_SIZE_CONTENT);
    }
}

void build_back(UpdateExecutor* executor, UpdateExecutorInstallScene* scene) {
    scene->back_layout = flex_layout_alloc(executor->back_container, FlexLayoutTypeColumn);
    flex_layout_set_align(scene->back_layout, FlexLayoutAlignEnd, FlexLayoutAlignStart,
                          FlexLayoutAlignCenter);
    Widget* column = flex_layout_get_base(scene->back_layout);
    widget_set_padding(column, 2, 2, 0, 0);

    FlexBox* title_row = flex_box_alloc(column);
    flex_box_set_flow(title_row, FlexBoxFlowRow);
    flex_box_set_align(title_row, FlexBoxAlignStart, FlexBoxAlignEnd);
    flex_box_set_spacing(title_row, 4);
    Widget* title_base = flex_box_get_base(title_row);
    widget_set_margin(title_base, 0, 0, 0, 7);

    Image* icon = image_alloc(title_base);
    image_set_source(icon, (const char*)&I_install_back_12x12);
    widget_set_padding(image_get_base(icon), 0, 0, 0, 1);
    Label* title = update_executor_scene_label(title_base, UPDATE_EXECUTOR_FONT_BACK_TITLE,
                                               "Installing update");
    lv_label_set_long_mode(label_get_text_object(title), LV_LABEL_LONG_SCROLL_CIRCULAR);
    scene->back_percent_label =
        update_executor_scene_label(title_base, UPDATE_EXECUTOR_FONT_BACK_TITLE, "0%");
    Widget* percent = label_get_base(scene->back_percent_label);
    // Out of the row's flow, a growing figure does not push the icon or title about; in return,
    // fit_back_title has to keep its room free by hand.
    widget_set_ignore_layout(percent, true);
    widget_set_align(percent, AlignRightMid);

    scene->back_progress_bar = progress_bar_alloc(column);
    Widget* bar = progress_bar_get_base(scene->back_progress_bar);
    widget_set_height(bar, 6);
    widget_set_margin(bar, 0, 0, 0, 15);

    FlexBox* detail_row = flex_box_alloc(column);
    flex_box_set_flow(detail_row, FlexBoxFlowRow);
    flex_box_set_align(detail_row, FlexBoxAlignCenter, FlexBoxAlignCenter);
    flex_box_set_spacing(detail_row, 3);
    widget_set_padding(flex_box_get_base(detail_row), 0, 0, 0, 8);
    // Stays empty until the first progress event brings a status.
    scene->back_detail_label = update_executor_scene_label(flex_box_get_base(detail_row),
                                                           UPDATE_EXECUTOR_FONT_BACK_DETAIL, "");
    label_set_text_color(scene->back_detail_label, update_executor_detail_color);
}

}  // namespace

extern "C" {

void update_executor_install_scene_on_enter(void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    UpdateExecutorInstallScene* scene = scene_data(executor);
    gui_lock(executor->gui);
    build_front(executor, scene);
    build_back(executor, scene);
    // Both fitting steps come after building, as they measure the labels through the pointers
    // stored in the scene. Doing them under the same lock keeps the unfitted state from being
    // drawn in between.
    show_front_fader_if_scrolling(scene);
    fit_back_title(scene);
    gui_unlock(executor->gui);
}

bool update_executor_install_scene_on_event(const SceneManagerEvent* event, void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    // Anything but a progress report is answered with true and leaves the widgets alone.
    if (event->type != SceneManagerEventTypeCustom ||
        event->event != UpdateExecutorEventUpdateProgress) {
        return true;
    }
    UpdateExecutorInstallScene* scene = scene_data(executor);
    // Read once, so that both labels and both bars show the same figure.
    unsigned percent = executor->update_percent;
    gui_lock(executor->gui);
    label_set_text_fmt(scene->front_percent_label, "%u%%", percent);
    label_set_text_fmt(scene->back_percent_label, "%u%%", percent);
    progress_bar_set_value(scene->front_progress_bar, (int32_t)percent);
    progress_bar_set_value(scene->back_progress_bar, (int32_t)percent);
    label_set_text(scene->back_detail_label, executor->update_status);
    // A new figure can move the percentage's left edge, as from "9%" to "10%", and the fader has
    // to follow it. The fitting steps come last because they measure against the new text.
    overlap_fader_realign(scene->front_fader);
    show_front_fader_if_scrolling(scene);
    fit_back_title(scene);
    gui_unlock(executor->gui);
    return true;
}

void update_executor_install_scene_on_exit(void* context) {
    UpdateExecutor* executor = (UpdateExecutor*)context;
    UpdateExecutorInstallScene* scene = scene_data(executor);
    gui_lock(executor->gui);
    // Freeing the two layouts is enough: the rows, labels, bars and fader were all built inside
    // them. The pointers left in the scene are stale until the next enter overwrites them.
    flex_layout_free(scene->back_layout);
    flex_layout_free(scene->front_layout);
    gui_unlock(executor->gui);
}

}  // extern "C"
