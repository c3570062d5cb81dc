// The graphics library: objects and classes, styles and themes, displays in
// direct render mode, a software renderer, labels, images, bars, canvases,
// flex layout, timers, animations, events, fonts, the file-system driver and
// image decoder interfaces. Usable from C (compiled fonts include it).
//
// Colours: lv_color_t and RGB888 buffers hold bytes in the order blue,
// green, red. An L8 pixel is the luminance (77 R + 151 G + 28 B) >> 8.
//
// Every allocation goes through malloc/free, so the image's heap serves it.
// The operating-system layer (lv_thread_*, lv_mutex_*, lv_thread_sync_*) and
// the assertion handler are provided by the system that uses the library.
#pragma once

#include "platform/gfx/core/lv_display.h"
#include "platform/gfx/core/lv_group.h"
#include "platform/gfx/core/lv_obj.h"
#include "platform/gfx/core/lv_obj_class.h"
#include "platform/gfx/core/lv_obj_draw.h"
#include "platform/gfx/core/lv_obj_event.h"
#include "platform/gfx/core/lv_obj_scroll.h"
#include "platform/gfx/core/lv_obj_style.h"
#include "platform/gfx/core/lv_theme.h"
#include "platform/gfx/draw/lv_draw.h"
#include "platform/gfx/draw/lv_image_decoder.h"
#include "platform/gfx/draw/lv_image_dsc.h"
#include "platform/gfx/fonts/lv_binfont_loader.h"
#include "platform/gfx/fonts/lv_font.h"
#include "platform/gfx/fonts/lv_font_fmt_txt.h"
#include "platform/gfx/misc/lv_anim.h"
#include "platform/gfx/misc/lv_area.h"
#include "platform/gfx/misc/lv_color.h"
#include "platform/gfx/misc/lv_event.h"
#include "platform/gfx/misc/lv_fs.h"
#include "platform/gfx/misc/lv_log.h"
#include "platform/gfx/misc/lv_mem.h"
#include "platform/gfx/misc/lv_os.h"
#include "platform/gfx/misc/lv_style.h"
#include "platform/gfx/misc/lv_text.h"
#include "platform/gfx/misc/lv_timer.h"
#include "platform/gfx/misc/lv_types.h"
#include "platform/gfx/widgets/lv_bar.h"
#include "platform/gfx/widgets/lv_canvas.h"
#include "platform/gfx/widgets/lv_image.h"
#include "platform/gfx/widgets/lv_label.h"
