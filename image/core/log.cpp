#include "core/log.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/kernel.h"
#include "core/mutex.h"
#include "core/print.h"
#include "platform/rtos/rtos.h"

typedef struct QuorLogHandlerNode {
    struct QuorLogHandlerNode* next;
    QuorLogHandler handler;
} QuorLogHandlerNode;

typedef struct {
    uint8_t log_level;                // QuorLogLevel
    QuorMutex* mutex;                 // recursive: a line in progress also passes quor_log_tx
    QuorLogHandlerNode* tx_handlers;  // newest first
} QuorLogParams;

static QuorLogParams quor_log = {QuorLogLevelInfo, NULL, NULL};

typedef struct {
    const char* letter;
    const char* colour;
} QuorLogDecoration;

static QuorLogDecoration log_decoration(QuorLogLevel level) {
    switch (level) {
        case QuorLogLevelError:
            return {"E", "\x1b[0;31m"};
        case QuorLogLevelWarn:
            return {"W", "\x1b[0;33m"};
        case QuorLogLevelInfo:
            return {"I", "\x1b[0;32m"};
        case QuorLogLevelDebug:
            return {"D", "\x1b[0;34m"};
        case QuorLogLevelTrace:
            return {"T", "\x1b[0;35m"};
        default:
            return {" ", "\x1b[0m"};
    }
}

// Before the scheduler runs nothing can hold the mutex for long, and a
// blocking take there is not allowed.
static uint32_t log_lock_timeout(void) {
    return quor_kernel_is_running() ? (uint32_t)QuorWaitForever : 0u;
}

static void log_lock(void) {
    quor_check(quor_mutex_acquire(quor_log.mutex, log_lock_timeout()) == QuorStatusOk);
}

static void log_unlock(void) {
    quor_check(quor_mutex_release(quor_log.mutex) == QuorStatusOk);
}

static void log_call_handlers(const uint8_t* data, size_t size) {
    for (QuorLogHandlerNode* node = quor_log.tx_handlers; node; node = node->next) {
        node->handler.callback(data, size, node->handler.context);
    }
}

void quor_log_init(void) {
    quor_log.log_level = QuorLogLevelInfo;
    quor_log.mutex = quor_mutex_alloc(QuorMutexTypeRecursive);
    quor_log.tx_handlers = NULL;
}

void quor_log_set_level(QuorLogLevel level) {
    quor_check((uint32_t)level <= QuorLogLevelTrace);
    if (level == QuorLogLevelDefault) {
        level = QuorLogLevelInfo;
    }
    quor_log.log_level = (uint8_t)level;
}

static bool log_handler_equal(const QuorLogHandler* a, const QuorLogHandler* b) {
    return a->callback == b->callback && a->context == b->context;
}

bool quor_log_add_handler(QuorLogHandler handler) {
    quor_check(handler.callback);
    quor_check(quor_log.mutex);

    bool added = false;
    QuorLogHandlerNode* node = (QuorLogHandlerNode*)calloc(1, sizeof(QuorLogHandlerNode));
    log_lock();
    bool present = false;
    for (QuorLogHandlerNode* it = quor_log.tx_handlers; it; it = it->next) {
        if (log_handler_equal(&it->handler, &handler)) {
            present = true;
            break;
        }
    }
    if (!present) {
        node->handler = handler;
        node->next = quor_log.tx_handlers;
        quor_log.tx_handlers = node;
        added = true;
    }
    log_unlock();
    if (!added) {
        free(node);
    }
    return added;
}

bool quor_log_remove_handler(QuorLogHandler handler) {
    quor_check(quor_log.mutex);

    bool found = false;
    QuorLogHandlerNode* removed = NULL;
    log_lock();
    QuorLogHandlerNode** link = &quor_log.tx_handlers;
    while (*link) {
        QuorLogHandlerNode* node = *link;
        if (log_handler_equal(&node->handler, &handler)) {
            *link = node->next;
            node->next = removed;
            removed = node;
            found = true;
        } else {
            link = &node->next;
        }
    }
    log_unlock();
    while (removed) {
        QuorLogHandlerNode* next = removed->next;
        free(removed);
        removed = next;
    }
    return found;
}

void quor_log_tx(const uint8_t* data, size_t size) {
    if (!quor_log.mutex) {
        return;  // not initialised: no handler can be registered yet
    }
    if (!quor_kernel_is_irq_or_masked()) {
        log_lock();
        log_call_handlers(data, size);
        log_unlock();
    } else if (quor_mutex_get_owner(quor_log.mutex) == NULL) {
        // A thread in the middle of a line would be interleaved: drop instead.
        log_call_handlers(data, size);
    }
}

void quor_log_puts(const char* data) {
    quor_check(data);
    quor_log_tx((const uint8_t*)data, strlen(data));
}

void quor_log_putu32(uint32_t data) {
    char buffer[12];
    char* p = &buffer[sizeof(buffer) - 1];
    *p = '\0';
    const bool negative = (int32_t)data < 0;
    uint32_t magnitude = negative ? 0u - data : data;
    do {
        *--p = (char)('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude);
    if (negative) {
        *--p = '-';
    }
    quor_log_puts(p);
}

void quor_log_puthex32(uint32_t data) {
    static const char digits[] = "0123456789abcdef";
    char buffer[9];
    char* p = &buffer[sizeof(buffer) - 1];
    *p = '\0';
    do {
        *--p = digits[data & 0xFu];
        data >>= 4;
    } while (data);
    quor_log_puts(p);
}

// Collects formatted output into a small buffer and passes it on in pieces.
typedef struct {
    char buffer[64];
    size_t length;
} QuorLogSink;

static void log_sink_flush(QuorLogSink* sink) {
    if (sink->length) {
        quor_log_tx((const uint8_t*)sink->buffer, sink->length);
        sink->length = 0;
    }
}

static void log_sink_out(char c, void* context) {
    QuorLogSink* sink = (QuorLogSink*)context;
    sink->buffer[sink->length++] = c;
    if (sink->length == sizeof(sink->buffer)) {
        log_sink_flush(sink);
    }
}

void quor_log_print_format(QuorLogLevel level, const char* tag, const char* format, ...) {
    if ((uint32_t)level > quor_log.log_level) {
        return;
    }
    if (!quor_log.mutex || quor_kernel_is_irq_or_masked()) {
        return;  // mutexes cannot be taken here: the line is dropped
    }
    if (quor_mutex_acquire(quor_log.mutex, log_lock_timeout()) != QuorStatusOk) {
        return;
    }

    const QuorLogDecoration decoration = log_decoration(level);
    const uint32_t tick =
        xTaskGetSchedulerState() == taskSCHEDULER_NOT_STARTED ? 0 : quor_get_tick();

    QuorLogSink sink;
    sink.length = 0;
    quor_printf_out(log_sink_out, &sink, "%lu %s[%s][%s] \x1b[0m", (unsigned long)tick,
                    decoration.colour, decoration.letter, tag);
    log_sink_flush(&sink);

    va_list args;
    va_start(args, format);
    quor_vprintf_out(log_sink_out, &sink, format, args);
    va_end(args);
    log_sink_flush(&sink);

    quor_log_puts("\r\n");
    log_unlock();
}
