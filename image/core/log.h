// The process-wide logger: tagged, levelled, coloured lines handed to a list
// of output handlers. It owns no device; whoever drives the log port
// registers a handler.
//
// A line is: tick, space, colour, "[L][tag] ", colour reset, message, CR LF.
// Lines from interrupt context (or with interrupts masked) are dropped; the
// raw output (quor_log_tx/puts/put*) works there while no thread is logging.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "core/print.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    QuorLogLevelDefault = 0,  // stored as Info
    QuorLogLevelNone = 1,
    QuorLogLevelError = 2,
    QuorLogLevelWarn = 3,
    QuorLogLevelInfo = 4,
    QuorLogLevelDebug = 5,
    QuorLogLevelTrace = 6,
} QuorLogLevel;

// Called from threads, interrupts and the crash reporter (interrupts off):
// must not block on anything a logging caller may hold.
typedef void (*QuorLogHandlerCallback)(const uint8_t* data, size_t size, void* context);

// Two handlers are the same when both fields are equal.
typedef struct {
    QuorLogHandlerCallback callback;
    void* context;
} QuorLogHandler;

// Once, before the scheduler starts: level Info, no handlers.
void quor_log_init(void);
// level <= QuorLogLevelTrace.
void quor_log_set_level(QuorLogLevel level);

// False when an equal handler is already registered. Newest is called first.
bool quor_log_add_handler(QuorLogHandler handler);
// Removes every equal handler; false when there was none.
bool quor_log_remove_handler(QuorLogHandler handler);

void quor_log_print_format(QuorLogLevel level, const char* tag, const char* format, ...)
    QUOR_PRINTF_FORMAT(3, 4);

// Raw output to every handler.
void quor_log_tx(const uint8_t* data, size_t size);
void quor_log_puts(const char* data);
// As signed decimal: 0xFFFFFFFF prints -1.
void quor_log_putu32(uint32_t data);
// Lower-case hex, no prefix, no leading zeros.
void quor_log_puthex32(uint32_t data);

#define QUOR_LOG_E(tag, format, ...) \
    quor_log_print_format(QuorLogLevelError, tag, format, ##__VA_ARGS__)
#define QUOR_LOG_W(tag, format, ...) \
    quor_log_print_format(QuorLogLevelWarn, tag, format, ##__VA_ARGS__)
#define QUOR_LOG_I(tag, format, ...) \
    quor_log_print_format(QuorLogLevelInfo, tag, format, ##__VA_ARGS__)
#define QUOR_LOG_D(tag, format, ...) \
    quor_log_print_format(QuorLogLevelDebug, tag, format, ##__VA_ARGS__)
#define QUOR_LOG_T(tag, format, ...) \
    quor_log_print_format(QuorLogLevelTrace, tag, format, ##__VA_ARGS__)

#ifdef __cplusplus
}
#endif
