// Logging and assertions.
#pragma once

#include <stdarg.h>

#include "platform/gfx/misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Defines the log levels, the logging macros and the assertion macros. The LV_LOG macros pass the
// calling function's name and a printf-style message to lv_log_add, and a failed assertion goes to
// lv_assert_handler, which does not return. Code after an assertion can thus rely on its
// condition.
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
// The do-while makes the macro one statement, so it fits an if without braces; expr is evaluated
// once and its text is passed on.
#define LV_ASSERT_MSG(expr, msg)                     \
    do {                                             \
        if (!(expr)) {                               \
            lv_assert_handler(__func__, #expr, msg); \
        }                                            \
    } while (0)
#define LV_ASSERT_NULL(p) LV_ASSERT_MSG((p) != NULL, "NULL pointer")
#define LV_ASSERT_MALLOC(p) LV_ASSERT_MSG((p) != NULL, "Out of memory")

#ifdef __cplusplus
}
#endif
