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

#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LVGL_VERSION_MAJOR 9
#define LVGL_VERSION_MINOR 2
#define LVGL_VERSION_PATCH 0
#define LV_VERSION_CHECK(x, y, z) \
    (x == LVGL_VERSION_MAJOR &&   \
     (y < LVGL_VERSION_MINOR || (y == LVGL_VERSION_MINOR && z <= LVGL_VERSION_PATCH)))
#define LV_ATTRIBUTE_LARGE_CONST
#define LV_UNUSED(x) ((void)x)

// ---- Configuration ----------------------------------------------------------------
#define LV_DEF_REFR_PERIOD 16
#define LV_IMAGE_CACHE_DEF_SIZE 1048576
#define LV_IMAGE_HEADER_CACHE_DEF_CNT 100
#define LV_DRAW_THREAD_STACK_SIZE 4096
#define LV_FS_DEFAULT_DRIVE_LETTER 'C'
// Upper bound of a ".font" file the binary loader accepts.
#define LV_BINFONT_MAX_FILE_SIZE (512u * 1024u)

// ---- Basic types ---------------------------------------------------------------------
typedef enum { LV_RESULT_INVALID = 0, LV_RESULT_OK = 1 } lv_result_t;

typedef struct {
    int32_t x1, y1, x2, y2;
} lv_area_t;

typedef struct {
    int32_t x, y;
} lv_point_t;

typedef struct {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
} lv_color_t;

typedef uint8_t lv_opa_t;
enum { LV_OPA_TRANSP = 0, LV_OPA_0 = 0, LV_OPA_20 = 51, LV_OPA_50 = 127, LV_OPA_COVER = 255 };
#define LV_OPA_MIN 2
#define LV_OPA_MAX 253

#define LV_COORD_TYPE_SHIFT 29
#define LV_COORD_TYPE_MASK (3 << LV_COORD_TYPE_SHIFT)
#define LV_COORD_TYPE_SPEC (1 << LV_COORD_TYPE_SHIFT)
#define LV_COORD_MAX ((1 << LV_COORD_TYPE_SHIFT) - 1)
#define LV_COORD_MIN (-LV_COORD_MAX)
#define LV_COORD_IS_SPEC(x) ((((x)&LV_COORD_TYPE_MASK) == LV_COORD_TYPE_SPEC))
#define LV_COORD_SET_SPEC(x) ((x) | LV_COORD_TYPE_SPEC)
#define LV_SIZE_CONTENT LV_COORD_SET_SPEC(LV_COORD_MAX)
#define LV_PCT_STORED_MAX 1000
#define LV_PCT(x) (LV_COORD_SET_SPEC(((x) < 0 ? (LV_PCT_STORED_MAX - (x)) : (x))))
#define LV_COORD_IS_PCT(x) (LV_COORD_IS_SPEC(x) && ((x) & ~LV_COORD_TYPE_MASK) <= 2000)
#define LV_COORD_GET_PCT(x)                                           \
    ((((x) & ~LV_COORD_TYPE_MASK) > LV_PCT_STORED_MAX)                \
         ? (LV_PCT_STORED_MAX - (int32_t)((x) & ~LV_COORD_TYPE_MASK)) \
         : (int32_t)((x) & ~LV_COORD_TYPE_MASK))
static inline int32_t lv_pct(int32_t x) {
    return LV_PCT(x);
}

static inline lv_color_t lv_color_make(uint8_t r, uint8_t g, uint8_t b) {
    lv_color_t c;
    c.blue = b;
    c.green = g;
    c.red = r;
    return c;
}
static inline lv_color_t lv_color_hex(uint32_t c) {
    return lv_color_make((uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c);
}
static inline lv_color_t lv_color_black(void) {
    return lv_color_make(0, 0, 0);
}
static inline lv_color_t lv_color_white(void) {
    return lv_color_make(255, 255, 255);
}
uint8_t lv_color_luminance(lv_color_t c);
lv_color_t lv_color_mix(lv_color_t c1, lv_color_t c2, uint8_t mix);

int32_t lv_area_get_width(const lv_area_t* a);
int32_t lv_area_get_height(const lv_area_t* a);
void lv_area_set(lv_area_t* a, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
bool lv_area_intersect(lv_area_t* res, const lv_area_t* a1, const lv_area_t* a2);

// ---- Colour formats -----------------------------------------------------------------
typedef enum {
    LV_COLOR_FORMAT_UNKNOWN = 0,
    LV_COLOR_FORMAT_RAW = 0x01,
    LV_COLOR_FORMAT_RAW_ALPHA = 0x02,
    LV_COLOR_FORMAT_L8 = 0x06,
    LV_COLOR_FORMAT_I1 = 0x07,
    LV_COLOR_FORMAT_I2 = 0x08,
    LV_COLOR_FORMAT_I4 = 0x09,
    LV_COLOR_FORMAT_I8 = 0x0A,
    LV_COLOR_FORMAT_A1 = 0x0B,
    LV_COLOR_FORMAT_A2 = 0x0C,
    LV_COLOR_FORMAT_A4 = 0x0D,
    LV_COLOR_FORMAT_A8 = 0x0E,
    LV_COLOR_FORMAT_RGB888 = 0x0F,
    LV_COLOR_FORMAT_ARGB8888 = 0x10,
    LV_COLOR_FORMAT_XRGB8888 = 0x11,
    LV_COLOR_FORMAT_RGB565 = 0x12,
    LV_COLOR_FORMAT_ARGB8565 = 0x13,
    LV_COLOR_FORMAT_RGB565A8 = 0x14,
    LV_COLOR_FORMAT_AL88 = 0x15,
} lv_color_format_t;

// Bits per pixel of a format; 0 when unknown. RGB565A8 counts its colour plane.
uint8_t lv_color_format_get_bpp(lv_color_format_t cf);
bool lv_color_format_is_indexed(lv_color_format_t cf);
bool lv_color_format_is_alpha_only(lv_color_format_t cf);
uint32_t lv_color_format_palette_size(lv_color_format_t cf);

// ---- Logging and assertions --------------------------------------------------------------
typedef enum {
    LV_LOG_LEVEL_TRACE = 0,
    LV_LOG_LEVEL_INFO = 1,
    LV_LOG_LEVEL_WARN = 2,
    LV_LOG_LEVEL_ERROR = 3,
    LV_LOG_LEVEL_USER = 4,
    LV_LOG_LEVEL_NONE = 5,
} lv_log_level_t;
typedef void (*lv_log_print_g_cb_t)(lv_log_level_t level, const char* buf);
void lv_log_register_print_cb(lv_log_print_g_cb_t print_cb);
// One line, ending in "\n", handed to the print callback.
void lv_log_add(lv_log_level_t level, const char* func, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
#define LV_LOG_TRACE(...) lv_log_add(LV_LOG_LEVEL_TRACE, __func__, __VA_ARGS__)
#define LV_LOG_INFO(...) lv_log_add(LV_LOG_LEVEL_INFO, __func__, __VA_ARGS__)
#define LV_LOG_WARN(...) lv_log_add(LV_LOG_LEVEL_WARN, __func__, __VA_ARGS__)
#define LV_LOG_ERROR(...) lv_log_add(LV_LOG_LEVEL_ERROR, __func__, __VA_ARGS__)

// Provided by the system: logs the failure and never returns.
__attribute__((noreturn)) void lv_assert_handler(const char* func, const char* expr,
                                                 const char* msg);
#define LV_ASSERT_MSG(expr, msg)                     \
    do {                                             \
        if (!(expr)) {                               \
            lv_assert_handler(__func__, #expr, msg); \
        }                                            \
    } while (0)
#define LV_ASSERT_NULL(p) LV_ASSERT_MSG((p) != NULL, "NULL pointer")
#define LV_ASSERT_MALLOC(p) LV_ASSERT_MSG((p) != NULL, "Out of memory")

// ---- Memory and text helpers ------------------------------------------------------------
void* lv_malloc(size_t size);
void* lv_malloc_zeroed(size_t size);
void* lv_realloc(void* p, size_t size);
void lv_free(void* p);
char* lv_strdup(const char* s);

// ---- Operating-system layer (implemented by the system) ---------------------------------
typedef enum {
    LV_THREAD_PRIO_LOWEST = 0,
    LV_THREAD_PRIO_LOW = 1,
    LV_THREAD_PRIO_MID = 2,
    LV_THREAD_PRIO_HIGH = 3,
    LV_THREAD_PRIO_HIGHEST = 4,
} lv_thread_prio_t;
struct QuorThread;
struct QuorMutex;
typedef struct {
    struct QuorThread* quor_thread;
    void (*callback)(void*);
    void* user_data;
} lv_thread_t;
typedef struct {
    struct QuorMutex* quor_mutex;
} lv_mutex_t;
typedef struct {
    void* sync_thread;
    bool sync_pending;
} lv_thread_sync_t;
lv_result_t lv_thread_init(lv_thread_t* thread, const char* name, lv_thread_prio_t prio,
                           void (*callback)(void*), size_t stack_size, void* user_data);
lv_result_t lv_thread_delete(lv_thread_t* thread);
lv_result_t lv_mutex_init(lv_mutex_t* mutex);
lv_result_t lv_mutex_lock(lv_mutex_t* mutex);
lv_result_t lv_mutex_lock_isr(lv_mutex_t* mutex);
lv_result_t lv_mutex_unlock(lv_mutex_t* mutex);
lv_result_t lv_mutex_delete(lv_mutex_t* mutex);
lv_result_t lv_thread_sync_init(lv_thread_sync_t* sync);
lv_result_t lv_thread_sync_wait(lv_thread_sync_t* sync);
lv_result_t lv_thread_sync_signal(lv_thread_sync_t* sync);
lv_result_t lv_thread_sync_signal_isr(lv_thread_sync_t* sync);
lv_result_t lv_thread_sync_delete(lv_thread_sync_t* sync);

// The library's global lock (non-recursive).
void lv_lock(void);
void lv_unlock(void);

// ---- Start, tick, timers --------------------------------------------------------------------
typedef uint32_t (*lv_tick_get_cb_t)(void);
typedef void (*lv_delay_cb_t)(uint32_t ms);
void lv_init(void);
bool lv_is_initialized(void);
void lv_deinit(void);
void lv_tick_set_cb(lv_tick_get_cb_t cb);
void lv_delay_set_cb(lv_delay_cb_t cb);
uint32_t lv_tick_get(void);
uint32_t lv_tick_elaps(uint32_t prev_tick);
void lv_delay_ms(uint32_t ms);

typedef struct lv_timer_t lv_timer_t;
typedef void (*lv_timer_cb_t)(lv_timer_t* timer);
struct lv_timer_t {
    uint32_t period;
    uint32_t last_run;
    lv_timer_cb_t timer_cb;
    void* user_data;
    int32_t repeat_count;  // -1: forever
    bool paused;
    bool auto_delete;
    lv_timer_t* next;
};
lv_timer_t* lv_timer_create(lv_timer_cb_t cb, uint32_t period, void* user_data);
void lv_timer_delete(lv_timer_t* timer);
void lv_timer_pause(lv_timer_t* timer);
void lv_timer_resume(lv_timer_t* timer);
void lv_timer_set_period(lv_timer_t* timer, uint32_t period);
void lv_timer_set_repeat_count(lv_timer_t* timer, int32_t repeat_count);
void lv_timer_ready(lv_timer_t* timer);
void* lv_timer_get_user_data(lv_timer_t* timer);
// Runs every due timer with the global lock held; returns ms until the next.
uint32_t lv_timer_handler(void);
// Runs lv_timer_handler once its next timer is due.
void lv_timer_periodic_handler(void);

// ---- Animations --------------------------------------------------------------------------
#define LV_ANIM_REPEAT_INFINITE 0xFFFFFFFFu
#define LV_ANIM_PLAYTIME_INFINITE 0xFFFFFFFFu
typedef enum { LV_ANIM_OFF = 0, LV_ANIM_ON = 1 } lv_anim_enable_t;
typedef struct lv_anim_t lv_anim_t;
typedef void (*lv_anim_exec_xcb_t)(void* var, int32_t value);
typedef void (*lv_anim_custom_exec_cb_t)(lv_anim_t* a, int32_t value);
typedef void (*lv_anim_completed_cb_t)(lv_anim_t* a);
typedef void (*lv_anim_start_cb_t)(lv_anim_t* a);
typedef void (*lv_anim_deleted_cb_t)(lv_anim_t* a);
typedef int32_t (*lv_anim_path_cb_t)(const lv_anim_t* a);
struct lv_anim_t {
    void* var;
    lv_anim_exec_xcb_t exec_cb;
    lv_anim_custom_exec_cb_t custom_exec_cb;
    lv_anim_start_cb_t start_cb;
    lv_anim_completed_cb_t completed_cb;
    lv_anim_deleted_cb_t deleted_cb;
    void* user_data;
    lv_anim_path_cb_t path_cb;
    int32_t start_value;
    int32_t current_value;
    int32_t end_value;
    int32_t duration;
    int32_t act_time;  // negative while the delay runs
    uint32_t playback_delay;
    uint32_t playback_duration;
    uint32_t repeat_delay;
    uint32_t repeat_cnt;
    bool playback_now;
    bool start_cb_called;
    bool early_apply;
    uint32_t last_timer_run;
    lv_anim_t* next;
};
void lv_anim_init(lv_anim_t* a);
void lv_anim_set_var(lv_anim_t* a, void* var);
void lv_anim_set_exec_cb(lv_anim_t* a, lv_anim_exec_xcb_t exec_cb);
void lv_anim_set_custom_exec_cb(lv_anim_t* a, lv_anim_custom_exec_cb_t exec_cb);
void lv_anim_set_values(lv_anim_t* a, int32_t start, int32_t end);
void lv_anim_set_duration(lv_anim_t* a, uint32_t duration);
void lv_anim_set_delay(lv_anim_t* a, uint32_t delay);
void lv_anim_set_path_cb(lv_anim_t* a, lv_anim_path_cb_t path_cb);
void lv_anim_set_repeat_count(lv_anim_t* a, uint32_t cnt);
void lv_anim_set_repeat_delay(lv_anim_t* a, uint32_t delay);
void lv_anim_set_playback_duration(lv_anim_t* a, uint32_t duration);
void lv_anim_set_playback_delay(lv_anim_t* a, uint32_t delay);
void lv_anim_set_completed_cb(lv_anim_t* a, lv_anim_completed_cb_t cb);
void lv_anim_set_deleted_cb(lv_anim_t* a, lv_anim_deleted_cb_t cb);
void lv_anim_set_start_cb(lv_anim_t* a, lv_anim_start_cb_t cb);
void lv_anim_set_user_data(lv_anim_t* a, void* user_data);
void lv_anim_set_early_apply(lv_anim_t* a, bool en);
// Copies the record; an animation of the same variable and callback is replaced.
lv_anim_t* lv_anim_start(const lv_anim_t* a);
// Null exec_cb matches any callback. True when one was deleted.
bool lv_anim_delete(void* var, lv_anim_exec_xcb_t exec_cb);
void lv_anim_delete_all(void);
lv_anim_t* lv_anim_get(void* var, lv_anim_exec_xcb_t exec_cb);
uint32_t lv_anim_count_running(void);
int32_t lv_anim_path_linear(const lv_anim_t* a);
int32_t lv_anim_path_ease_in(const lv_anim_t* a);
int32_t lv_anim_path_ease_out(const lv_anim_t* a);
int32_t lv_anim_path_ease_in_out(const lv_anim_t* a);
int32_t lv_anim_path_step(const lv_anim_t* a);
// Runs the animations now (also driven by the library's own timer).
void lv_anim_refr_now(void);

// ---- Fonts -------------------------------------------------------------------------------
typedef enum { LV_FONT_SUBPX_NONE = 0, LV_FONT_SUBPX_HOR, LV_FONT_SUBPX_VER } lv_font_subpx_t;
typedef enum { LV_FONT_KERNING_NORMAL = 0, LV_FONT_KERNING_NONE } lv_font_kerning_t;
struct lv_font_t;
typedef struct {
    const struct lv_font_t* resolved_font;
    uint16_t adv_w;  // whole pixels
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y;  // bottom of the box above the base line
    uint8_t bpp;
    uint32_t gid;
} lv_font_glyph_dsc_t;
typedef struct lv_font_t {
    bool (*get_glyph_dsc)(const struct lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                          uint32_t letter_next);
    // Writes box_w * box_h coverage bytes (0..255) into a8_out.
    bool (*get_glyph_bitmap)(const lv_font_glyph_dsc_t* dsc, uint8_t* a8_out);
    int32_t line_height;
    int32_t base_line;
    uint8_t subpx;
    uint8_t kerning;
    int8_t underline_position;
    int8_t underline_thickness;
    const void* dsc;
    const struct lv_font_t* fallback;
    void* user_data;
} lv_font_t;

// Compiled text-font format (what lv_font_conv --format lvgl writes).
typedef struct {
    uint32_t bitmap_index : 20;
    uint32_t adv_w : 12;  // 1/16 pixel
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
} lv_font_fmt_txt_glyph_dsc_t;
typedef enum {
    LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL = 0,
    LV_FONT_FMT_TXT_CMAP_SPARSE_FULL = 1,
    LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY = 2,
    LV_FONT_FMT_TXT_CMAP_SPARSE_TINY = 3,
} lv_font_fmt_txt_cmap_type_t;
typedef struct {
    uint32_t range_start;
    uint16_t range_length;
    uint16_t glyph_id_start;
    const uint16_t* unicode_list;
    const void* glyph_id_ofs_list;
    uint16_t list_length;
    lv_font_fmt_txt_cmap_type_t type;
} lv_font_fmt_txt_cmap_t;
typedef struct {
    const void* glyph_ids;
    const int8_t* values;
    uint32_t pair_cnt : 30;
    uint32_t glyph_ids_size : 2;
} lv_font_fmt_txt_kern_pair_t;
typedef struct {
    const int8_t* class_pair_values;
    const uint8_t* left_class_mapping;
    const uint8_t* right_class_mapping;
    uint8_t left_class_cnt;
    uint8_t right_class_cnt;
} lv_font_fmt_txt_kern_classes_t;
typedef enum {
    LV_FONT_FMT_TXT_PLAIN = 0,
    LV_FONT_FMT_TXT_COMPRESSED = 1,
    LV_FONT_FMT_TXT_COMPRESSED_NO_PREFILTER = 2,
} lv_font_fmt_txt_bitmap_format_t;
typedef struct {
    const uint8_t* glyph_bitmap;
    const lv_font_fmt_txt_glyph_dsc_t* glyph_dsc;
    const lv_font_fmt_txt_cmap_t* cmaps;
    const void* kern_dsc;
    uint16_t kern_scale;
    uint16_t cmap_num : 9;
    uint16_t bpp : 4;
    uint16_t kern_classes : 1;
    uint16_t bitmap_format : 2;
} lv_font_fmt_txt_dsc_t;
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                                   uint32_t letter_next);
bool lv_font_get_bitmap_fmt_txt(const lv_font_glyph_dsc_t* dsc, uint8_t* a8_out);

// Tries the font, then its fallbacks. A missing glyph yields false.
bool lv_font_get_glyph_dsc(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                           uint32_t letter_next);
uint16_t lv_font_get_glyph_width(const lv_font_t* font, uint32_t letter, uint32_t letter_next);
int32_t lv_font_get_line_height(const lv_font_t* font);
const lv_font_t* lv_font_get_default(void);
// The font used where no style names one (set by the system at start).
void lv_font_set_default(const lv_font_t* font);

// Binary font format (what lv_font_conv --format bin writes). Null when the
// file is missing, unreadable or damaged.
lv_font_t* lv_binfont_create(const char* path);
// The same from memory (the buffer is not kept).
lv_font_t* lv_binfont_create_from_buffer(const void* buffer, uint32_t size);
void lv_binfont_destroy(lv_font_t* font);

// Text size of a UTF-8 string; max_width bounds wrapping (LV_COORD_MAX: none).
void lv_text_get_size(lv_point_t* size_res, const char* text, const lv_font_t* font,
                      int32_t letter_space, int32_t line_space, int32_t max_width);
uint32_t lv_text_utf8_next(const char* txt, uint32_t* i);

// ---- File system --------------------------------------------------------------------------
typedef enum {
    LV_FS_RES_OK = 0,
    LV_FS_RES_HW_ERR,
    LV_FS_RES_FS_ERR,
    LV_FS_RES_NOT_EX,
    LV_FS_RES_FULL,
    LV_FS_RES_LOCKED,
    LV_FS_RES_DENIED,
    LV_FS_RES_BUSY,
    LV_FS_RES_TOUT,
    LV_FS_RES_NOT_IMP,
    LV_FS_RES_OUT_OF_MEM,
    LV_FS_RES_INV_PARAM,
    LV_FS_RES_UNKNOWN,
} lv_fs_res_t;
typedef enum { LV_FS_MODE_WR = 0x01, LV_FS_MODE_RD = 0x02 } lv_fs_mode_t;
typedef enum { LV_FS_SEEK_SET = 0, LV_FS_SEEK_CUR = 1, LV_FS_SEEK_END = 2 } lv_fs_whence_t;
typedef struct lv_fs_drv_t lv_fs_drv_t;
struct lv_fs_drv_t {
    char letter;
    uint32_t cache_size;
    bool (*ready_cb)(lv_fs_drv_t* drv);
    void* (*open_cb)(lv_fs_drv_t* drv, const char* path, lv_fs_mode_t mode);
    lv_fs_res_t (*close_cb)(lv_fs_drv_t* drv, void* file_p);
    lv_fs_res_t (*read_cb)(lv_fs_drv_t* drv, void* file_p, void* buf, uint32_t btr, uint32_t* br);
    lv_fs_res_t (*write_cb)(lv_fs_drv_t* drv, void* file_p, const void* buf, uint32_t btw,
                            uint32_t* bw);
    lv_fs_res_t (*seek_cb)(lv_fs_drv_t* drv, void* file_p, uint32_t pos, lv_fs_whence_t whence);
    lv_fs_res_t (*tell_cb)(lv_fs_drv_t* drv, void* file_p, uint32_t* pos_p);
    void* (*dir_open_cb)(lv_fs_drv_t* drv, const char* path);
    lv_fs_res_t (*dir_read_cb)(lv_fs_drv_t* drv, void* rddir_p, char* fn, uint32_t fn_len);
    lv_fs_res_t (*dir_close_cb)(lv_fs_drv_t* drv, void* rddir_p);
    void* user_data;
};
typedef struct {
    uint32_t start;  // file offset of the cached bytes
    uint32_t end;    // exclusive
    uint32_t file_position;
    uint8_t* buffer;
    bool valid;
} lv_fs_file_cache_t;
typedef struct {
    void* file_d;
    lv_fs_drv_t* drv;
    lv_fs_file_cache_t* cache;
} lv_fs_file_t;
typedef struct {
    void* dir_d;
    lv_fs_drv_t* drv;
} lv_fs_dir_t;
void lv_fs_drv_init(lv_fs_drv_t* drv);
void lv_fs_drv_register(lv_fs_drv_t* drv);
lv_fs_drv_t* lv_fs_get_drv(char letter);
// "X:rest" selects driver X; any other path goes whole to the default letter.
lv_fs_res_t lv_fs_open(lv_fs_file_t* file_p, const char* path, lv_fs_mode_t mode);
lv_fs_res_t lv_fs_close(lv_fs_file_t* file_p);
lv_fs_res_t lv_fs_read(lv_fs_file_t* file_p, void* buf, uint32_t btr, uint32_t* br);
lv_fs_res_t lv_fs_write(lv_fs_file_t* file_p, const void* buf, uint32_t btw, uint32_t* bw);
lv_fs_res_t lv_fs_seek(lv_fs_file_t* file_p, uint32_t pos, lv_fs_whence_t whence);
lv_fs_res_t lv_fs_tell(lv_fs_file_t* file_p, uint32_t* pos);
lv_fs_res_t lv_fs_dir_open(lv_fs_dir_t* rddir_p, const char* path);
lv_fs_res_t lv_fs_dir_read(lv_fs_dir_t* rddir_p, char* fn, uint32_t fn_len);
lv_fs_res_t lv_fs_dir_close(lv_fs_dir_t* rddir_p);
// The extension after the last '.', "" when none.
const char* lv_fs_get_ext(const char* fn);

// ---- Images ---------------------------------------------------------------------------------
#define LV_IMAGE_HEADER_MAGIC 0x19
typedef enum {
    LV_IMAGE_FLAGS_PREMULTIPLIED = 0x0001,
    LV_IMAGE_FLAGS_COMPRESSED = 0x0008,
    LV_IMAGE_FLAGS_ALLOCATED = 0x0010,
    LV_IMAGE_FLAGS_MODIFIABLE = 0x0020,
    LV_IMAGE_FLAGS_CUSTOM_DRAW = 0x0040,
    LV_IMAGE_FLAGS_USER1 = 0x0100,
} lv_image_flags_t;
typedef enum {
    LV_IMAGE_COMPRESS_NONE = 0,
    LV_IMAGE_COMPRESS_RLE = 1,
    LV_IMAGE_COMPRESS_LZ4 = 2,
} lv_image_compress_t;
typedef struct {
    uint32_t magic : 8;
    uint32_t cf : 8;
    uint32_t flags : 16;
    uint32_t w : 16;
    uint32_t h : 16;
    uint32_t stride : 16;
    uint32_t reserved_2 : 16;
} lv_image_header_t;
typedef struct {
    lv_image_header_t header;
    uint32_t data_size;
    const uint8_t* data;
    const void* reserved;
    const void* reserved_2;
} lv_image_dsc_t;
typedef struct {
    lv_image_header_t header;
    uint32_t data_size;
    uint8_t* data;
    void* unaligned_data;
} lv_draw_buf_t;
// Stride 0: the format's natural stride.
lv_draw_buf_t* lv_draw_buf_create(uint32_t w, uint32_t h, lv_color_format_t cf, uint32_t stride);
void lv_draw_buf_destroy(lv_draw_buf_t* buf);
lv_draw_buf_t* lv_draw_buf_reshape(lv_draw_buf_t* buf, lv_color_format_t cf, uint32_t w, uint32_t h,
                                   uint32_t stride);
uint32_t lv_draw_buf_width_to_stride(uint32_t w, lv_color_format_t cf);
// Premultiplies in place when the header asks for it; LV_RESULT_OK otherwise too.
lv_result_t lv_draw_buf_premultiply(lv_draw_buf_t* buf);

typedef enum {
    LV_IMAGE_SRC_VARIABLE = 0,
    LV_IMAGE_SRC_FILE = 1,
    LV_IMAGE_SRC_SYMBOL = 2,
    LV_IMAGE_SRC_UNKNOWN = 3,
} lv_image_src_t;
lv_image_src_t lv_image_src_get_type(const void* src);

typedef struct lv_image_decoder_t lv_image_decoder_t;
typedef struct {
    bool stride_auto;
    bool premultiply;
    bool no_cache;
    bool use_indexed;
    bool flush_cache;
} lv_image_decoder_args_t;
typedef struct {
    lv_image_decoder_t* decoder;
    lv_image_decoder_args_t args;
    const void* src;
    lv_image_src_t src_type;
    lv_fs_file_t file;
    lv_image_header_t header;
    const lv_draw_buf_t* decoded;  // whole image, or null when read line by line
    const uint32_t* palette;       // BGRA entries of an indexed image kept indexed
    uint32_t palette_size;
    uint32_t time_to_open;
    const char* error_msg;
    bool cached;  // the cache owns `decoded`
    void* user_data;
} lv_image_decoder_dsc_t;
typedef lv_result_t (*lv_image_decoder_info_f_t)(lv_image_decoder_t* decoder,
                                                 lv_image_decoder_dsc_t* dsc,
                                                 lv_image_header_t* header);
typedef lv_result_t (*lv_image_decoder_open_f_t)(lv_image_decoder_t* decoder,
                                                 lv_image_decoder_dsc_t* dsc);
typedef lv_result_t (*lv_image_decoder_get_area_cb_t)(lv_image_decoder_t* decoder,
                                                      lv_image_decoder_dsc_t* dsc,
                                                      const lv_area_t* full_area,
                                                      lv_area_t* decoded_area);
typedef void (*lv_image_decoder_close_f_t)(lv_image_decoder_t* decoder,
                                           lv_image_decoder_dsc_t* dsc);
struct lv_image_decoder_t {
    lv_image_decoder_info_f_t info_cb;
    lv_image_decoder_open_f_t open_cb;
    lv_image_decoder_get_area_cb_t get_area_cb;
    lv_image_decoder_close_f_t close_cb;
    const char* name;
    void* user_data;
    lv_image_decoder_t* next;
};
lv_image_decoder_t* lv_image_decoder_create(void);
void lv_image_decoder_delete(lv_image_decoder_t* decoder);
void lv_image_decoder_set_info_cb(lv_image_decoder_t* d, lv_image_decoder_info_f_t cb);
void lv_image_decoder_set_open_cb(lv_image_decoder_t* d, lv_image_decoder_open_f_t cb);
void lv_image_decoder_set_get_area_cb(lv_image_decoder_t* d, lv_image_decoder_get_area_cb_t cb);
void lv_image_decoder_set_close_cb(lv_image_decoder_t* d, lv_image_decoder_close_f_t cb);
lv_image_decoder_t* lv_image_decoder_get_next(lv_image_decoder_t* decoder);
// Header cache first, then every decoder in registration order.
lv_result_t lv_image_decoder_get_info(const void* src, lv_image_header_t* header);
lv_result_t lv_image_decoder_open(lv_image_decoder_dsc_t* dsc, const void* src,
                                  const lv_image_decoder_args_t* args);
lv_result_t lv_image_decoder_get_area(lv_image_decoder_dsc_t* dsc, const lv_area_t* full_area,
                                      lv_area_t* decoded_area);
void lv_image_decoder_close(lv_image_decoder_dsc_t* dsc);
// Stride alignment and premultiplication of a decoded image; may return a new buffer.
lv_draw_buf_t* lv_image_decoder_post_process(lv_image_decoder_dsc_t* dsc, lv_draw_buf_t* decoded);

// Image cache of decoded images (bytes) and headers (entries).
bool lv_image_cache_is_enabled(void);
void lv_image_cache_set_max_size(uint32_t bytes);
// Takes ownership of `decoded` on success.
bool lv_image_cache_add(const lv_image_decoder_dsc_t* dsc, const lv_draw_buf_t* decoded);
const lv_draw_buf_t* lv_image_cache_get(const void* src, lv_image_src_t src_type);
void lv_image_cache_drop(const void* src);
uint32_t lv_image_cache_get_size(void);

// The binary image decoder "BIN" (".image" files and compiled descriptors).
void lv_bin_decoder_init(void);
lv_result_t lv_bin_decoder_info(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc,
                                lv_image_header_t* header);
lv_result_t lv_bin_decoder_open(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc);
lv_result_t lv_bin_decoder_get_area(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc,
                                    const lv_area_t* full_area, lv_area_t* decoded_area);
void lv_bin_decoder_close(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc);

// ---- Styles ---------------------------------------------------------------------------------
typedef uint32_t lv_style_selector_t;
typedef uint32_t lv_part_t;
typedef uint16_t lv_state_t;
#define LV_PART_MAIN 0x000000u
#define LV_PART_SCROLLBAR 0x010000u
#define LV_PART_INDICATOR 0x020000u
#define LV_PART_KNOB 0x030000u
#define LV_PART_SELECTED 0x040000u
#define LV_PART_ITEMS 0x050000u
#define LV_PART_CURSOR 0x060000u
#define LV_PART_ANY 0x0F0000u
#define LV_STATE_DEFAULT 0x0000u
#define LV_STATE_CHECKED 0x0001u
#define LV_STATE_FOCUSED 0x0002u
#define LV_STATE_FOCUS_KEY 0x0004u
#define LV_STATE_EDITED 0x0008u
#define LV_STATE_HOVERED 0x0010u
#define LV_STATE_PRESSED 0x0020u
#define LV_STATE_SCROLLED 0x0040u
#define LV_STATE_DISABLED 0x0080u
#define LV_STATE_ANY 0xFFFFu
typedef enum { LV_GRAD_DIR_NONE = 0, LV_GRAD_DIR_VER = 1, LV_GRAD_DIR_HOR = 2 } lv_grad_dir_t;
#define LV_GRADIENT_MAX_STOPS 2
typedef struct {
    lv_color_t color;
    lv_opa_t opa;
    uint8_t frac;
} lv_gradient_stop_t;
typedef struct {
    lv_gradient_stop_t stops[LV_GRADIENT_MAX_STOPS];
    uint8_t stops_count;
    uint8_t dir;
} lv_grad_dsc_t;
typedef enum {
    LV_BLEND_MODE_NORMAL = 0,
    LV_BLEND_MODE_ADDITIVE = 1,
    LV_BLEND_MODE_SUBTRACTIVE = 2,
    LV_BLEND_MODE_MULTIPLY = 3,
} lv_blend_mode_t;
typedef enum {
    LV_TEXT_ALIGN_AUTO = 0,
    LV_TEXT_ALIGN_LEFT,
    LV_TEXT_ALIGN_CENTER,
    LV_TEXT_ALIGN_RIGHT,
} lv_text_align_t;
typedef enum { LV_LAYOUT_NONE = 0, LV_LAYOUT_FLEX = 1, LV_LAYOUT_GRID = 2 } lv_layout_t;
#define LV_FLEX_COLUMN (1 << 0)
#define LV_FLEX_WRAP (1 << 2)
#define LV_FLEX_REVERSE (1 << 3)
typedef enum {
    LV_FLEX_FLOW_ROW = 0x00,
    LV_FLEX_FLOW_COLUMN = LV_FLEX_COLUMN,
    LV_FLEX_FLOW_ROW_WRAP = LV_FLEX_WRAP,
    LV_FLEX_FLOW_ROW_REVERSE = LV_FLEX_REVERSE,
    LV_FLEX_FLOW_ROW_WRAP_REVERSE = LV_FLEX_WRAP | LV_FLEX_REVERSE,
    LV_FLEX_FLOW_COLUMN_WRAP = LV_FLEX_COLUMN | LV_FLEX_WRAP,
    LV_FLEX_FLOW_COLUMN_REVERSE = LV_FLEX_COLUMN | LV_FLEX_REVERSE,
    LV_FLEX_FLOW_COLUMN_WRAP_REVERSE = LV_FLEX_COLUMN | LV_FLEX_WRAP | LV_FLEX_REVERSE,
} lv_flex_flow_t;
typedef enum {
    LV_FLEX_ALIGN_START = 0,
    LV_FLEX_ALIGN_END,
    LV_FLEX_ALIGN_CENTER,
    LV_FLEX_ALIGN_SPACE_EVENLY,
    LV_FLEX_ALIGN_SPACE_AROUND,
    LV_FLEX_ALIGN_SPACE_BETWEEN,
} lv_flex_align_t;

typedef enum {
    LV_STYLE_PROP_INV = 0,
    LV_STYLE_WIDTH,
    LV_STYLE_HEIGHT,
    LV_STYLE_MIN_WIDTH,
    LV_STYLE_MAX_WIDTH,
    LV_STYLE_MIN_HEIGHT,
    LV_STYLE_MAX_HEIGHT,
    LV_STYLE_LENGTH,
    LV_STYLE_X,
    LV_STYLE_Y,
    LV_STYLE_ALIGN,
    LV_STYLE_RADIUS,
    LV_STYLE_PAD_TOP,
    LV_STYLE_PAD_BOTTOM,
    LV_STYLE_PAD_LEFT,
    LV_STYLE_PAD_RIGHT,
    LV_STYLE_PAD_ROW,
    LV_STYLE_PAD_COLUMN,
    LV_STYLE_MARGIN_TOP,
    LV_STYLE_MARGIN_BOTTOM,
    LV_STYLE_MARGIN_LEFT,
    LV_STYLE_MARGIN_RIGHT,
    LV_STYLE_BG_COLOR,
    LV_STYLE_BG_OPA,
    LV_STYLE_BG_GRAD_COLOR,
    LV_STYLE_BG_GRAD_DIR,
    LV_STYLE_BG_GRAD,
    LV_STYLE_BG_MAIN_OPA,
    LV_STYLE_BG_GRAD_OPA,
    LV_STYLE_OUTLINE_WIDTH,
    LV_STYLE_OUTLINE_COLOR,
    LV_STYLE_OUTLINE_OPA,
    LV_STYLE_OUTLINE_PAD,
    LV_STYLE_IMAGE_OPA,
    LV_STYLE_IMAGE_RECOLOR,
    LV_STYLE_IMAGE_RECOLOR_OPA,
    LV_STYLE_TEXT_COLOR,
    LV_STYLE_TEXT_OPA,
    LV_STYLE_TEXT_FONT,
    LV_STYLE_TEXT_LETTER_SPACE,
    LV_STYLE_TEXT_LINE_SPACE,
    LV_STYLE_TEXT_ALIGN,
    LV_STYLE_OPA,
    LV_STYLE_ANIM,
    LV_STYLE_ANIM_DURATION,
    LV_STYLE_BLEND_MODE,
    LV_STYLE_TRANSLATE_X,
    LV_STYLE_TRANSLATE_Y,
    LV_STYLE_LAYOUT,
    LV_STYLE_FLEX_FLOW,
    LV_STYLE_FLEX_MAIN_PLACE,
    LV_STYLE_FLEX_CROSS_PLACE,
    LV_STYLE_FLEX_TRACK_PLACE,
    LV_STYLE_FLEX_GROW,
    LV_STYLE_PROP_COUNT,
} lv_style_prop_t;
typedef union {
    int32_t num;
    const void* ptr;
    lv_color_t color;
} lv_style_value_t;
typedef struct {
    lv_style_prop_t prop;
    lv_style_value_t value;
} lv_style_const_prop_t;
typedef struct {
    lv_style_const_prop_t* props;
    uint16_t prop_cnt;
    uint16_t sentinel;  // set by lv_style_init; checked on use
} lv_style_t;
void lv_style_init(lv_style_t* style);
void lv_style_reset(lv_style_t* style);
void lv_style_set_prop(lv_style_t* style, lv_style_prop_t prop, lv_style_value_t value);
// LV_RESULT_OK when the style has the property.
lv_result_t lv_style_get_prop(const lv_style_t* style, lv_style_prop_t prop,
                              lv_style_value_t* value);
bool lv_style_prop_is_inherited(lv_style_prop_t prop);
lv_style_value_t lv_style_prop_get_default(lv_style_prop_t prop);

#define LV_STYLE_SETTERS_NUM(M)                            \
    M(width, WIDTH, int32_t)                               \
    M(height, HEIGHT, int32_t)                             \
    M(min_width, MIN_WIDTH, int32_t)                       \
    M(max_width, MAX_WIDTH, int32_t)                       \
    M(min_height, MIN_HEIGHT, int32_t)                     \
    M(max_height, MAX_HEIGHT, int32_t)                     \
    M(length, LENGTH, int32_t)                             \
    M(x, X, int32_t)                                       \
    M(y, Y, int32_t)                                       \
    M(align, ALIGN, int32_t)                               \
    M(radius, RADIUS, int32_t)                             \
    M(pad_top, PAD_TOP, int32_t)                           \
    M(pad_bottom, PAD_BOTTOM, int32_t)                     \
    M(pad_left, PAD_LEFT, int32_t)                         \
    M(pad_right, PAD_RIGHT, int32_t)                       \
    M(pad_row, PAD_ROW, int32_t)                           \
    M(pad_column, PAD_COLUMN, int32_t)                     \
    M(margin_top, MARGIN_TOP, int32_t)                     \
    M(margin_bottom, MARGIN_BOTTOM, int32_t)               \
    M(margin_left, MARGIN_LEFT, int32_t)                   \
    M(margin_right, MARGIN_RIGHT, int32_t)                 \
    M(bg_opa, BG_OPA, lv_opa_t)                            \
    M(bg_grad_dir, BG_GRAD_DIR, lv_grad_dir_t)             \
    M(bg_main_opa, BG_MAIN_OPA, lv_opa_t)                  \
    M(bg_grad_opa, BG_GRAD_OPA, lv_opa_t)                  \
    M(outline_width, OUTLINE_WIDTH, int32_t)               \
    M(outline_opa, OUTLINE_OPA, lv_opa_t)                  \
    M(outline_pad, OUTLINE_PAD, int32_t)                   \
    M(image_opa, IMAGE_OPA, lv_opa_t)                      \
    M(image_recolor_opa, IMAGE_RECOLOR_OPA, lv_opa_t)      \
    M(text_opa, TEXT_OPA, lv_opa_t)                        \
    M(text_letter_space, TEXT_LETTER_SPACE, int32_t)       \
    M(text_line_space, TEXT_LINE_SPACE, int32_t)           \
    M(text_align, TEXT_ALIGN, lv_text_align_t)             \
    M(opa, OPA, lv_opa_t)                                  \
    M(anim_duration, ANIM_DURATION, uint32_t)              \
    M(blend_mode, BLEND_MODE, lv_blend_mode_t)             \
    M(translate_x, TRANSLATE_X, int32_t)                   \
    M(translate_y, TRANSLATE_Y, int32_t)                   \
    M(layout, LAYOUT, uint32_t)                            \
    M(flex_flow, FLEX_FLOW, lv_flex_flow_t)                \
    M(flex_main_place, FLEX_MAIN_PLACE, lv_flex_align_t)   \
    M(flex_cross_place, FLEX_CROSS_PLACE, lv_flex_align_t) \
    M(flex_track_place, FLEX_TRACK_PLACE, lv_flex_align_t) \
    M(flex_grow, FLEX_GROW, uint8_t)
#define LV_STYLE_SETTERS_COLOR(M)   \
    M(bg_color, BG_COLOR)           \
    M(bg_grad_color, BG_GRAD_COLOR) \
    M(outline_color, OUTLINE_COLOR) \
    M(image_recolor, IMAGE_RECOLOR) \
    M(text_color, TEXT_COLOR)
#define LV_STYLE_SETTERS_PTR(M)               \
    M(bg_grad, BG_GRAD, const lv_grad_dsc_t*) \
    M(text_font, TEXT_FONT, const lv_font_t*) \
    M(anim, ANIM, const lv_anim_t*)

#define LV_DECLARE_STYLE_NUM(name, PROP, type) \
    void lv_style_set_##name(lv_style_t* style, type value);
#define LV_DECLARE_STYLE_COLOR(name, PROP) \
    void lv_style_set_##name(lv_style_t* style, lv_color_t value);
#define LV_DECLARE_STYLE_PTR(name, PROP, type) \
    void lv_style_set_##name(lv_style_t* style, type value);
LV_STYLE_SETTERS_NUM(LV_DECLARE_STYLE_NUM)
LV_STYLE_SETTERS_COLOR(LV_DECLARE_STYLE_COLOR)
LV_STYLE_SETTERS_PTR(LV_DECLARE_STYLE_PTR)
void lv_style_set_pad_all(lv_style_t* style, int32_t value);
void lv_style_set_pad_hor(lv_style_t* style, int32_t value);
void lv_style_set_pad_ver(lv_style_t* style, int32_t value);
void lv_style_set_pad_gap(lv_style_t* style, int32_t value);
void lv_style_set_margin_all(lv_style_t* style, int32_t value);
void lv_style_set_size(lv_style_t* style, int32_t w, int32_t h);

// ---- Objects ----------------------------------------------------------------------------------
typedef struct lv_obj_t lv_obj_t;
typedef struct lv_obj_class_t lv_obj_class_t;
typedef struct lv_event_t lv_event_t;
typedef struct lv_display_t lv_display_t;
typedef struct lv_group_t lv_group_t;
typedef struct lv_theme_t lv_theme_t;
typedef struct lv_layer_t lv_layer_t;

typedef enum {
    LV_EVENT_ALL = 0,
    LV_EVENT_PRESSED,
    LV_EVENT_CLICKED,
    LV_EVENT_KEY,
    LV_EVENT_FOCUSED,
    LV_EVENT_DEFOCUSED,
    LV_EVENT_SCROLL_BEGIN,
    LV_EVENT_SCROLL_END,
    LV_EVENT_SCROLL,
    LV_EVENT_DRAW_MAIN_BEGIN,
    LV_EVENT_DRAW_MAIN,
    LV_EVENT_DRAW_MAIN_END,
    LV_EVENT_DRAW_POST_BEGIN,
    LV_EVENT_DRAW_POST,
    LV_EVENT_DRAW_POST_END,
    LV_EVENT_VALUE_CHANGED,
    LV_EVENT_CREATE,
    LV_EVENT_DELETE,
    LV_EVENT_CHILD_CHANGED,
    LV_EVENT_CHILD_CREATED,
    LV_EVENT_CHILD_DELETED,
    LV_EVENT_SIZE_CHANGED,
    LV_EVENT_STYLE_CHANGED,
    LV_EVENT_LAYOUT_CHANGED,
    LV_EVENT_GET_SELF_SIZE,
    LV_EVENT_INVALIDATE_AREA,
    LV_EVENT_REFR_START,
    LV_EVENT_REFR_READY,
    LV_EVENT_RENDER_START,
    LV_EVENT_RENDER_READY,
    LV_EVENT_FLUSH_START,
    LV_EVENT_FLUSH_FINISH,
    LV_EVENT_LAST,
} lv_event_code_t;
typedef void (*lv_event_cb_t)(lv_event_t* e);
struct lv_event_t {
    void* current_target;
    void* original_target;
    lv_event_code_t code;
    void* user_data;
    void* param;
    lv_event_t* prev;
    bool deleted;  // the current target was deleted during dispatch
    bool stop_processing;
};
typedef struct {
    lv_event_cb_t cb;
    void* user_data;
    uint32_t filter;
    bool removed;  // dropped after the running dispatch
} lv_event_dsc_t;
typedef struct {
    lv_event_dsc_t* dsc;
    uint32_t cnt;
    uint32_t dispatching;  // nesting of dispatches over this list
} lv_event_list_t;

struct lv_obj_class_t {
    const lv_obj_class_t* base_class;
    void (*constructor_cb)(const lv_obj_class_t* class_p, lv_obj_t* obj);
    void (*destructor_cb)(const lv_obj_class_t* class_p, lv_obj_t* obj);
    void (*event_cb)(const lv_obj_class_t* class_p, lv_event_t* e);
    void* user_data;
    const char* name;
    int32_t width_def;
    int32_t height_def;
    uint32_t editable : 2;
    uint32_t group_def : 2;
    uint32_t instance_size : 16;
    uint32_t theme_inheritable : 1;
};
enum { LV_OBJ_CLASS_EDITABLE_INHERIT = 0, LV_OBJ_CLASS_EDITABLE_TRUE, LV_OBJ_CLASS_EDITABLE_FALSE };
enum {
    LV_OBJ_CLASS_GROUP_DEF_INHERIT = 0,
    LV_OBJ_CLASS_GROUP_DEF_TRUE,
    LV_OBJ_CLASS_GROUP_DEF_FALSE
};
enum { LV_OBJ_CLASS_THEME_INHERITABLE_FALSE = 0, LV_OBJ_CLASS_THEME_INHERITABLE_TRUE };

typedef enum {
    LV_OBJ_FLAG_HIDDEN = 1u << 0,
    LV_OBJ_FLAG_CLICKABLE = 1u << 1,
    LV_OBJ_FLAG_CLICK_FOCUSABLE = 1u << 2,
    LV_OBJ_FLAG_CHECKABLE = 1u << 3,
    LV_OBJ_FLAG_SCROLLABLE = 1u << 4,
    LV_OBJ_FLAG_SCROLL_ELASTIC = 1u << 5,
    LV_OBJ_FLAG_SCROLL_MOMENTUM = 1u << 6,
    LV_OBJ_FLAG_SCROLL_ONE = 1u << 7,
    LV_OBJ_FLAG_SCROLL_ON_FOCUS = 1u << 10,
    LV_OBJ_FLAG_SNAPPABLE = 1u << 13,
    LV_OBJ_FLAG_OVERFLOW_VISIBLE = 1u << 16,
    LV_OBJ_FLAG_IGNORE_LAYOUT = 1u << 19,
    LV_OBJ_FLAG_FLOATING = 1u << 20,
} lv_obj_flag_t;
typedef enum {
    LV_ALIGN_DEFAULT = 0,
    LV_ALIGN_TOP_LEFT,
    LV_ALIGN_TOP_MID,
    LV_ALIGN_TOP_RIGHT,
    LV_ALIGN_BOTTOM_LEFT,
    LV_ALIGN_BOTTOM_MID,
    LV_ALIGN_BOTTOM_RIGHT,
    LV_ALIGN_LEFT_MID,
    LV_ALIGN_RIGHT_MID,
    LV_ALIGN_CENTER,
    LV_ALIGN_OUT_TOP_LEFT,
    LV_ALIGN_OUT_TOP_MID,
    LV_ALIGN_OUT_TOP_RIGHT,
    LV_ALIGN_OUT_BOTTOM_LEFT,
    LV_ALIGN_OUT_BOTTOM_MID,
    LV_ALIGN_OUT_BOTTOM_RIGHT,
    LV_ALIGN_OUT_LEFT_TOP,
    LV_ALIGN_OUT_LEFT_MID,
    LV_ALIGN_OUT_LEFT_BOTTOM,
    LV_ALIGN_OUT_RIGHT_TOP,
    LV_ALIGN_OUT_RIGHT_MID,
    LV_ALIGN_OUT_RIGHT_BOTTOM,
} lv_align_t;
typedef enum {
    LV_SCROLLBAR_MODE_OFF = 0,
    LV_SCROLLBAR_MODE_ON,
    LV_SCROLLBAR_MODE_ACTIVE,
    LV_SCROLLBAR_MODE_AUTO,
} lv_scrollbar_mode_t;
typedef enum {
    LV_SCROLL_SNAP_NONE = 0,
    LV_SCROLL_SNAP_START,
    LV_SCROLL_SNAP_END,
    LV_SCROLL_SNAP_CENTER,
} lv_scroll_snap_t;

typedef struct {
    const lv_style_t* style;
    lv_style_selector_t selector;
    bool is_local;
} lv_obj_style_t;

struct lv_obj_t {
    const lv_obj_class_t* class_p;
    lv_obj_t* parent;
    lv_obj_t** children;
    uint32_t child_cnt;
    lv_display_t* disp;  // screens only
    lv_group_t* group;
    lv_event_list_t event_list;
    lv_obj_style_t* styles;
    uint32_t style_cnt;
    void* user_data;
    lv_area_t coords;
    int32_t scroll_x;
    int32_t scroll_y;
    uint32_t flags;
    lv_state_t state;
    uint8_t scrollbar_mode;
    uint8_t scroll_snap_x;
    uint8_t scroll_snap_y;
    const lv_obj_t* align_base;  // align-to target, or null for the parent
    bool layout_inv;
    bool being_deleted;
};

extern const lv_obj_class_t lv_obj_class;
extern const lv_obj_class_t lv_label_class;
extern const lv_obj_class_t lv_image_class;
extern const lv_obj_class_t lv_bar_class;
extern const lv_obj_class_t lv_canvas_class;

// Two-step creation: allocate and link, then apply the theme, run the
// constructors, tell the display (LV_EVENT_CREATE) and refresh styles.
lv_obj_t* lv_obj_class_create_obj(const lv_obj_class_t* class_p, lv_obj_t* parent);
void lv_obj_class_init_obj(lv_obj_t* obj);
lv_obj_t* lv_obj_create(lv_obj_t* parent);
void lv_obj_delete(lv_obj_t* obj);
void lv_obj_clean(lv_obj_t* obj);
bool lv_obj_is_valid(const lv_obj_t* obj);
const lv_obj_class_t* lv_obj_get_class(const lv_obj_t* obj);
bool lv_obj_check_type(const lv_obj_t* obj, const lv_obj_class_t* class_p);
bool lv_obj_has_class(const lv_obj_t* obj, const lv_obj_class_t* class_p);
lv_obj_t* lv_obj_get_parent(const lv_obj_t* obj);
lv_obj_t* lv_obj_get_screen(const lv_obj_t* obj);
lv_display_t* lv_obj_get_display(const lv_obj_t* obj);
// Negative ids count from the end.
lv_obj_t* lv_obj_get_child(const lv_obj_t* obj, int32_t id);
uint32_t lv_obj_get_child_count(const lv_obj_t* obj);
int32_t lv_obj_get_index(const lv_obj_t* obj);
void lv_obj_set_user_data(lv_obj_t* obj, void* user_data);
void* lv_obj_get_user_data(lv_obj_t* obj);

void lv_obj_add_flag(lv_obj_t* obj, uint32_t f);
void lv_obj_remove_flag(lv_obj_t* obj, uint32_t f);
bool lv_obj_has_flag(const lv_obj_t* obj, uint32_t f);
void lv_obj_add_state(lv_obj_t* obj, lv_state_t state);
void lv_obj_remove_state(lv_obj_t* obj, lv_state_t state);
bool lv_obj_has_state(const lv_obj_t* obj, lv_state_t state);
lv_state_t lv_obj_get_state(const lv_obj_t* obj);

void lv_obj_set_pos(lv_obj_t* obj, int32_t x, int32_t y);
void lv_obj_set_x(lv_obj_t* obj, int32_t x);
void lv_obj_set_y(lv_obj_t* obj, int32_t y);
void lv_obj_set_size(lv_obj_t* obj, int32_t w, int32_t h);
void lv_obj_set_width(lv_obj_t* obj, int32_t w);
void lv_obj_set_height(lv_obj_t* obj, int32_t h);
void lv_obj_set_align(lv_obj_t* obj, lv_align_t align);
void lv_obj_align(lv_obj_t* obj, lv_align_t align, int32_t x_ofs, int32_t y_ofs);
// base null: the parent. The position is kept up to date by later layouts.
void lv_obj_align_to(lv_obj_t* obj, const lv_obj_t* base, lv_align_t align, int32_t x_ofs,
                     int32_t y_ofs);
void lv_obj_center(lv_obj_t* obj);
void lv_obj_set_layout(lv_obj_t* obj, uint32_t layout);
void lv_obj_update_layout(const lv_obj_t* obj);
void lv_obj_mark_layout_as_dirty(lv_obj_t* obj);
void lv_obj_get_coords(const lv_obj_t* obj, lv_area_t* coords);
int32_t lv_obj_get_x(const lv_obj_t* obj);
int32_t lv_obj_get_y(const lv_obj_t* obj);
int32_t lv_obj_get_width(const lv_obj_t* obj);
int32_t lv_obj_get_height(const lv_obj_t* obj);
int32_t lv_obj_get_content_width(const lv_obj_t* obj);
int32_t lv_obj_get_content_height(const lv_obj_t* obj);
// Size of the object's own content (text of a label, the image of an image).
int32_t lv_obj_get_self_width(const lv_obj_t* obj);
int32_t lv_obj_get_self_height(const lv_obj_t* obj);
void lv_obj_invalidate(const lv_obj_t* obj);
void lv_obj_invalidate_area(const lv_obj_t* obj, const lv_area_t* area);

void lv_obj_set_scrollbar_mode(lv_obj_t* obj, lv_scrollbar_mode_t mode);
lv_scrollbar_mode_t lv_obj_get_scrollbar_mode(const lv_obj_t* obj);
void lv_obj_set_scroll_snap_x(lv_obj_t* obj, lv_scroll_snap_t align);
void lv_obj_set_scroll_snap_y(lv_obj_t* obj, lv_scroll_snap_t align);
lv_scroll_snap_t lv_obj_get_scroll_snap_y(const lv_obj_t* obj);
int32_t lv_obj_get_scroll_x(const lv_obj_t* obj);
int32_t lv_obj_get_scroll_y(const lv_obj_t* obj);
int32_t lv_obj_get_scroll_top(lv_obj_t* obj);
int32_t lv_obj_get_scroll_bottom(lv_obj_t* obj);
int32_t lv_obj_get_scroll_left(lv_obj_t* obj);
int32_t lv_obj_get_scroll_right(lv_obj_t* obj);
void lv_obj_scroll_by(lv_obj_t* obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en);
// As lv_obj_scroll_by, kept within the scrollable range.
void lv_obj_scroll_by_bounded(lv_obj_t* obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en);
void lv_obj_scroll_to_y(lv_obj_t* obj, int32_t y, lv_anim_enable_t anim_en);
// Scrolls the parent so that obj shows, honouring the parent's snapping.
void lv_obj_scroll_to_view(lv_obj_t* obj, lv_anim_enable_t anim_en);

// Styles on objects.
void lv_obj_add_style(lv_obj_t* obj, const lv_style_t* style, lv_style_selector_t selector);
bool lv_obj_remove_style(lv_obj_t* obj, const lv_style_t* style, lv_style_selector_t selector);
void lv_obj_remove_style_all(lv_obj_t* obj);
void lv_obj_set_local_style_prop(lv_obj_t* obj, lv_style_prop_t prop, lv_style_value_t value,
                                 lv_style_selector_t selector);
lv_style_value_t lv_obj_get_style_prop(const lv_obj_t* obj, lv_part_t part, lv_style_prop_t prop);
void lv_obj_refresh_style(lv_obj_t* obj, lv_part_t part, lv_style_prop_t prop);
void lv_obj_report_style_change(lv_style_t* style);

#define LV_DECLARE_OBJ_STYLE_NUM(name, PROP, type)                                         \
    void lv_obj_set_style_##name(lv_obj_t* obj, type value, lv_style_selector_t selector); \
    type lv_obj_get_style_##name(const lv_obj_t* obj, lv_part_t part);
#define LV_DECLARE_OBJ_STYLE_COLOR(name, PROP)                                                   \
    void lv_obj_set_style_##name(lv_obj_t* obj, lv_color_t value, lv_style_selector_t selector); \
    lv_color_t lv_obj_get_style_##name(const lv_obj_t* obj, lv_part_t part);
#define LV_DECLARE_OBJ_STYLE_PTR(name, PROP, type)                                         \
    void lv_obj_set_style_##name(lv_obj_t* obj, type value, lv_style_selector_t selector); \
    type lv_obj_get_style_##name(const lv_obj_t* obj, lv_part_t part);
LV_STYLE_SETTERS_NUM(LV_DECLARE_OBJ_STYLE_NUM)
LV_STYLE_SETTERS_COLOR(LV_DECLARE_OBJ_STYLE_COLOR)
LV_STYLE_SETTERS_PTR(LV_DECLARE_OBJ_STYLE_PTR)
void lv_obj_set_style_pad_all(lv_obj_t* obj, int32_t value, lv_style_selector_t selector);
void lv_obj_set_style_margin_all(lv_obj_t* obj, int32_t value, lv_style_selector_t selector);
void lv_obj_set_style_size(lv_obj_t* obj, int32_t w, int32_t h, lv_style_selector_t selector);

// Flex helpers (set the object's local styles).
void lv_obj_set_flex_flow(lv_obj_t* obj, lv_flex_flow_t flow);
void lv_obj_set_flex_align(lv_obj_t* obj, lv_flex_align_t main_place, lv_flex_align_t cross_place,
                           lv_flex_align_t track_cross_place);
void lv_obj_set_flex_grow(lv_obj_t* obj, uint8_t grow);

// Events.
void lv_obj_add_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb, lv_event_code_t filter,
                         void* user_data);
// Safe during dispatch. True when one was removed.
bool lv_obj_remove_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb);
bool lv_obj_remove_event_cb_with_user_data(lv_obj_t* obj, lv_event_cb_t event_cb, void* user_data);
uint32_t lv_obj_get_event_count(lv_obj_t* obj);
lv_result_t lv_obj_send_event(lv_obj_t* obj, lv_event_code_t event_code, void* param);
lv_result_t lv_obj_event_base(const lv_obj_class_t* class_p, lv_event_t* e);
void* lv_event_get_target(lv_event_t* e);
void* lv_event_get_current_target(lv_event_t* e);
lv_obj_t* lv_event_get_target_obj(lv_event_t* e);
lv_obj_t* lv_event_get_current_target_obj(lv_event_t* e);
lv_event_code_t lv_event_get_code(lv_event_t* e);
void* lv_event_get_param(lv_event_t* e);
void* lv_event_get_user_data(lv_event_t* e);
lv_layer_t* lv_event_get_layer(lv_event_t* e);
void lv_event_stop_processing(lv_event_t* e);

// Focus groups.
lv_group_t* lv_group_create(void);
void lv_group_delete(lv_group_t* group);
void lv_group_add_obj(lv_group_t* group, lv_obj_t* obj);
void lv_group_remove_obj(lv_obj_t* obj);
void lv_group_focus_obj(lv_obj_t* obj);
void lv_group_focus_next(lv_group_t* group);
void lv_group_focus_prev(lv_group_t* group);
void lv_group_set_wrap(lv_group_t* group, bool en);
void lv_group_set_editing(lv_group_t* group, bool edit);
lv_obj_t* lv_group_get_focused(const lv_group_t* group);
uint32_t lv_group_get_obj_count(lv_group_t* group);
lv_group_t* lv_obj_get_group(const lv_obj_t* obj);

// ---- Themes -----------------------------------------------------------------------------------
typedef void (*lv_theme_apply_cb_t)(lv_theme_t* theme, lv_obj_t* obj);
struct lv_theme_t {
    lv_theme_apply_cb_t apply_cb;
    lv_theme_t* parent;
    void* user_data;
    lv_display_t* disp;
    lv_color_t color_primary;
    lv_color_t color_secondary;
    const lv_font_t* font_small;
    const lv_font_t* font_normal;
    const lv_font_t* font_large;
    uint32_t flags;
};
lv_theme_t* lv_theme_get_from_obj(lv_obj_t* obj);
void lv_theme_apply(lv_obj_t* obj);
const lv_font_t* lv_theme_get_font_normal(lv_obj_t* obj);

// ---- Displays
// ------------------------------------------------------------------------------------
typedef enum {
    LV_DISPLAY_RENDER_MODE_PARTIAL = 0,
    LV_DISPLAY_RENDER_MODE_DIRECT = 1,
    LV_DISPLAY_RENDER_MODE_FULL = 2,
} lv_display_render_mode_t;
typedef void (*lv_display_flush_cb_t)(lv_display_t* disp, const lv_area_t* area, uint8_t* px_map);
#define LV_INV_BUF_SIZE 32
struct lv_display_t {
    int32_t hor_res;
    int32_t ver_res;
    lv_color_format_t color_format;
    lv_display_render_mode_t render_mode;
    lv_draw_buf_t buf;  // the caller's frame buffer
    lv_display_flush_cb_t flush_cb;
    volatile bool flushing;
    void* driver_data;
    void* user_data;
    lv_theme_t* theme;
    lv_obj_t* bottom_layer;
    lv_obj_t* act_scr;
    lv_obj_t* top_layer;
    lv_obj_t* sys_layer;
    lv_obj_t** screens;
    uint32_t screen_cnt;
    lv_area_t inv_areas[LV_INV_BUF_SIZE];
    uint32_t inv_p;
    lv_timer_t* refr_timer;
    lv_event_list_t event_list;
    uint32_t frames_rendered;
    lv_display_t* next;
};
lv_display_t* lv_display_create(int32_t hor_res, int32_t ver_res);
void lv_display_delete(lv_display_t* disp);
lv_display_t* lv_display_get_default(void);
void lv_display_set_default(lv_display_t* disp);
lv_display_t* lv_display_get_next(lv_display_t* disp);
void lv_display_set_flush_cb(lv_display_t* disp, lv_display_flush_cb_t flush_cb);
void lv_display_set_color_format(lv_display_t* disp, lv_color_format_t cf);
lv_color_format_t lv_display_get_color_format(lv_display_t* disp);
// Only direct or full mode with one buffer of at least one frame.
void lv_display_set_buffers(lv_display_t* disp, void* buf1, void* buf2, uint32_t buf_size,
                            lv_display_render_mode_t render_mode);
void lv_display_flush_ready(lv_display_t* disp);
void lv_display_set_driver_data(lv_display_t* disp, void* driver_data);
void* lv_display_get_driver_data(lv_display_t* disp);
void lv_display_set_user_data(lv_display_t* disp, void* user_data);
void* lv_display_get_user_data(lv_display_t* disp);
void lv_display_set_theme(lv_display_t* disp, lv_theme_t* th);
lv_theme_t* lv_display_get_theme(lv_display_t* disp);
int32_t lv_display_get_horizontal_resolution(const lv_display_t* disp);
int32_t lv_display_get_vertical_resolution(const lv_display_t* disp);
lv_obj_t* lv_display_get_screen_active(lv_display_t* disp);
lv_obj_t* lv_display_get_layer_top(lv_display_t* disp);
lv_obj_t* lv_display_get_layer_sys(lv_display_t* disp);
lv_obj_t* lv_display_get_layer_bottom(lv_display_t* disp);
void lv_display_add_event_cb(lv_display_t* disp, lv_event_cb_t event_cb, lv_event_code_t filter,
                             void* user_data);
bool lv_display_remove_event_cb_with_user_data(lv_display_t* disp, lv_event_cb_t event_cb,
                                               void* user_data);
lv_result_t lv_display_send_event(lv_display_t* disp, lv_event_code_t code, void* param);
lv_timer_t* lv_display_get_refr_timer(lv_display_t* disp);
void lv_display_invalidate_area(lv_display_t* disp, const lv_area_t* area);
lv_obj_t* lv_screen_active(void);
lv_obj_t* lv_layer_top(void);
lv_obj_t* lv_layer_sys(void);
lv_obj_t* lv_layer_bottom(void);
// Renders every display's invalid areas now (with the lock held by the caller).
void lv_refr_now(lv_display_t* disp);

// ---- Drawing
// ---------------------------------------------------------------------------------------
struct lv_layer_t {
    lv_draw_buf_t* draw_buf;
    lv_area_t buf_area;    // screen area the buffer covers
    lv_area_t _clip_area;  // drawing is kept inside it
    lv_color_format_t color_format;
};
typedef struct {
    lv_opa_t base_opa;
    lv_color_t bg_color;
    lv_opa_t bg_opa;
    lv_grad_dsc_t bg_grad;
    int32_t radius;
    lv_color_t outline_color;
    int32_t outline_width;
    int32_t outline_pad;
    lv_opa_t outline_opa;
    lv_blend_mode_t blend_mode;
} lv_draw_rect_dsc_t;
typedef enum {
    LV_LABEL_LONG_WRAP = 0,
    LV_LABEL_LONG_DOT,
    LV_LABEL_LONG_SCROLL,
    LV_LABEL_LONG_SCROLL_CIRCULAR,
    LV_LABEL_LONG_CLIP,
} lv_label_long_mode_t;
typedef struct {
    const char* text;
    const lv_font_t* font;
    lv_color_t color;
    lv_opa_t opa;
    int32_t line_space;
    int32_t letter_space;
    int32_t ofs_x;
    int32_t ofs_y;
    lv_text_align_t align;
    lv_blend_mode_t blend_mode;
    bool wrap;  // wrap at the area's width
} lv_draw_label_dsc_t;
typedef struct {
    const void* src;
    lv_opa_t opa;
    lv_color_t recolor;
    lv_opa_t recolor_opa;
    lv_blend_mode_t blend_mode;
} lv_draw_image_dsc_t;
void lv_draw_rect_dsc_init(lv_draw_rect_dsc_t* dsc);
void lv_draw_label_dsc_init(lv_draw_label_dsc_t* dsc);
void lv_draw_image_dsc_init(lv_draw_image_dsc_t* dsc);
void lv_draw_rect(lv_layer_t* layer, const lv_draw_rect_dsc_t* dsc, const lv_area_t* coords);
void lv_draw_label(lv_layer_t* layer, const lv_draw_label_dsc_t* dsc, const lv_area_t* coords);
void lv_draw_image(lv_layer_t* layer, const lv_draw_image_dsc_t* dsc, const lv_area_t* coords);
// Fills the descriptors from an object part's styles.
void lv_obj_init_draw_rect_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_rect_dsc_t* dsc);
void lv_obj_init_draw_label_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_label_dsc_t* dsc);
void lv_obj_init_draw_image_dsc(lv_obj_t* obj, lv_part_t part, lv_draw_image_dsc_t* dsc);
// Starts the software draw unit and its render thread "swdraw".
void lv_draw_sw_init(void);

// ---- Widgets
// -----------------------------------------------------------------------------------------
typedef struct {
    lv_obj_t obj;
    char* text;
    bool static_txt;
    lv_label_long_mode_t long_mode;
    int32_t offset;        // scroll offset of a scrolling label
    int32_t text_w;        // width of the unwrapped text
    lv_point_t text_size;  // laid-out size
} lv_label_t;
lv_obj_t* lv_label_create(lv_obj_t* parent);
void lv_label_set_text(lv_obj_t* obj, const char* text);
void lv_label_set_text_fmt(lv_obj_t* obj, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
// The text is not copied: it must outlive the label or the next set.
void lv_label_set_text_static(lv_obj_t* obj, const char* text);
const char* lv_label_get_text(const lv_obj_t* obj);
void lv_label_set_long_mode(lv_obj_t* obj, lv_label_long_mode_t long_mode);
lv_label_long_mode_t lv_label_get_long_mode(const lv_obj_t* obj);

typedef struct {
    lv_obj_t obj;
    const void* src;  // a copy of the path for files
    lv_image_src_t src_type;
    lv_image_header_t header;
} lv_image_t;
lv_obj_t* lv_image_create(lv_obj_t* parent);
// A source whose header cannot be read leaves the image without source.
void lv_image_set_src(lv_obj_t* obj, const void* src);
const void* lv_image_get_src(lv_obj_t* obj);

typedef struct {
    lv_obj_t obj;
    int32_t cur_value;
    int32_t min_value;
    int32_t max_value;
} lv_bar_t;
lv_obj_t* lv_bar_create(lv_obj_t* parent);
void lv_bar_set_value(lv_obj_t* obj, int32_t value, lv_anim_enable_t anim);
void lv_bar_set_range(lv_obj_t* obj, int32_t min, int32_t max);
int32_t lv_bar_get_value(const lv_obj_t* obj);

typedef struct {
    lv_image_t img;
    lv_draw_buf_t* draw_buf;
    lv_image_dsc_t dsc;
} lv_canvas_t;
lv_obj_t* lv_canvas_create(lv_obj_t* parent);
void lv_canvas_set_draw_buf(lv_obj_t* obj, lv_draw_buf_t* draw_buf);
lv_draw_buf_t* lv_canvas_get_draw_buf(lv_obj_t* obj);
void lv_canvas_fill_bg(lv_obj_t* obj, lv_color_t color, lv_opa_t opa);

#ifdef __cplusplus
}
#endif
