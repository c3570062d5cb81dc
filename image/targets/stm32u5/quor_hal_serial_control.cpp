// The serial control: port ownership and the log's port, serialised by one
// thread.
#include <stdlib.h>

#include "core/check.h"
#include "core/event_flag.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/message_queue.h"
#include "core/thread.h"
#include "targets/hal/quor_hal_serial.h"

namespace {

typedef QuorEventFlag* QuorApiLock;
constexpr uint32_t kApiLockDone = 0x1u;

typedef enum {
    QuorHalSerialControlMessageTypeStop = 0,
    QuorHalSerialControlMessageTypeAcquire = 1,
    QuorHalSerialControlMessageTypeRelease = 2,
    QuorHalSerialControlMessageTypeIsBusy = 3,
    QuorHalSerialControlMessageTypeLogging = 4,
} QuorHalSerialControlMessageType;

typedef struct {
    QuorHalSerialId id;
    uint32_t baud_rate;
} QuorHalSerialControlMessageInputLogging;

typedef struct {
    QuorHalSerialControlMessageType type;
    QuorApiLock api_lock;
    void* input;
    void* output;
} QuorHalSerialControlMessage;

typedef struct {
    QuorHalSerialHandle handles[QuorHalSerialIdMax];
    QuorMessageQueue* queue;
    QuorThread* thread;
    QuorHalSerialId log_config_serial_id;
    uint32_t log_config_serial_baud_rate;
    QuorLogHandler log_handler;
    QuorHalSerialHandle* log_serial;
} QuorHalSerialControl;

QuorHalSerialControl* serial_control = nullptr;

// Each chunk leaves the wire before the caller goes on: a crash report is
// out before the device halts or resets, not left in the FIFO.
void log_tx(const uint8_t* data, size_t size, void* context) {
    if (size) {
        QuorHalSerialHandle* handle = static_cast<QuorHalSerialHandle*>(context);
        quor_hal_serial_tx(handle, data, size, 0xFFFFFFFFu);
        quor_hal_serial_wait_tx_complete(handle);
    }
}

void log_set_handle(QuorHalSerialHandle* handle) {
    QuorHalSerialControl* c = serial_control;
    if (c->log_serial) {
        quor_log_remove_handler(c->log_handler);
        quor_hal_serial_deinit(c->log_serial);
        c->log_serial = nullptr;
    }
    if (handle) {
        c->log_serial = handle;
        quor_hal_serial_init(handle, c->log_config_serial_baud_rate);
        c->log_handler.callback = log_tx;
        c->log_handler.context = handle;
        quor_log_add_handler(c->log_handler);
    }
}

bool handle_stop(void*, void*) {
    return false;
}

bool handle_acquire(void* input, void* output) {
    QuorHalSerialControl* c = serial_control;
    QuorHalSerialId id = *static_cast<QuorHalSerialId*>(input);
    QuorHalSerialHandle* handle = &c->handles[id];
    QuorHalSerialHandle** result = static_cast<QuorHalSerialHandle**>(output);
    if (handle->in_use) {
        *result = nullptr;
        return true;
    }
    if (id == c->log_config_serial_id) {
        log_set_handle(nullptr);
    }
    handle->in_use = true;
    *result = handle;
    return true;
}

bool handle_release(void* input, void*) {
    QuorHalSerialControl* c = serial_control;
    QuorHalSerialHandle* handle = static_cast<QuorHalSerialHandle*>(input);
    quor_check(handle->in_use);
    quor_hal_serial_deinit(handle);
    handle->in_use = false;
    if (handle->id == c->log_config_serial_id) {
        log_set_handle(handle);
    }
    return true;
}

bool handle_is_busy(void* input, void* output) {
    QuorHalSerialId id = *static_cast<QuorHalSerialId*>(input);
    *static_cast<bool*>(output) = serial_control->handles[id].in_use;
    return true;
}

bool handle_logging(void* input, void*) {
    QuorHalSerialControl* c = serial_control;
    const QuorHalSerialControlMessageInputLogging* in =
        static_cast<const QuorHalSerialControlMessageInputLogging*>(input);
    c->log_config_serial_id = in->id;
    c->log_config_serial_baud_rate = in->baud_rate;
    if (in->id < QuorHalSerialIdMax && !c->handles[in->id].in_use) {
        log_set_handle(&c->handles[in->id]);
    } else {
        log_set_handle(nullptr);
    }
    return true;
}

typedef bool (*Handler)(void* input, void* output);
const Handler handlers[] = {handle_stop, handle_acquire, handle_release, handle_is_busy,
                            handle_logging};

int32_t serial_control_thread(void*) {
    bool keep_running = true;
    while (keep_running || quor_message_queue_get_count(serial_control->queue) > 0) {
        QuorHalSerialControlMessage message;
        QuorStatus status = quor_message_queue_get(serial_control->queue, &message, 0xFFFFFFFFu);
        quor_check(status == QuorStatusOk);
        quor_check(message.type <= QuorHalSerialControlMessageTypeLogging);
        if (!handlers[message.type](message.input, message.output)) {
            keep_running = false;
        }
        if (message.api_lock) {
            quor_event_flag_set(message.api_lock, kApiLockDone);
        }
    }
    return 0;
}

void post(QuorHalSerialControlMessageType type, void* input, void* output) {
    if (!quor_kernel_is_running()) {
        // Before the scheduler nothing else can run: serve the request here.
        handlers[type](input, output);
        return;
    }
    QuorHalSerialControlMessage message = {type, quor_event_flag_alloc(), input, output};
    quor_check(quor_message_queue_put(serial_control->queue, &message, 0xFFFFFFFFu) ==
               QuorStatusOk);
    quor_event_flag_wait(message.api_lock, kApiLockDone, QuorFlagWaitAny, 0xFFFFFFFFu);
    quor_event_flag_free(message.api_lock);
}

}  // namespace

extern "C" {

void quor_hal_serial_control_reset_early(void) {
    serial_control = nullptr;
}

void quor_hal_serial_control_init(void) {
    quor_check(serial_control == nullptr);
    QuorHalSerialControl* c =
        static_cast<QuorHalSerialControl*>(calloc(1, sizeof(QuorHalSerialControl)));
    for (unsigned i = 0; i < QuorHalSerialIdMax; i++) {
        c->handles[i].id = static_cast<QuorHalSerialId>(i);
    }
    c->queue = quor_message_queue_alloc(8, sizeof(QuorHalSerialControlMessage));
    c->thread = quor_thread_alloc_ex("SerialControlDriver", 768, serial_control_thread, nullptr);
    quor_thread_set_priority(c->thread, QuorThreadPriorityHighest);
    c->log_config_serial_id = QuorHalSerialIdMax;
    serial_control = c;
    quor_thread_start(c->thread);
    quor_hal_serial_control_set_logging_config(QuorHalSerialIdUsart6, 230400);
}

QuorHalSerialHandle* quor_hal_serial_control_acquire(QuorHalSerialId id) {
    quor_check(serial_control);
    quor_check(id < QuorHalSerialIdMax);
    QuorHalSerialHandle* handle = nullptr;
    post(QuorHalSerialControlMessageTypeAcquire, &id, &handle);
    return handle;
}

void quor_hal_serial_control_release(QuorHalSerialHandle* handle) {
    quor_check(serial_control);
    quor_check(handle);
    post(QuorHalSerialControlMessageTypeRelease, handle, nullptr);
}

bool quor_hal_serial_control_is_busy(QuorHalSerialId id) {
    quor_check(serial_control);
    quor_check(id < QuorHalSerialIdMax);
    bool busy = false;
    post(QuorHalSerialControlMessageTypeIsBusy, &id, &busy);
    return busy;
}

void quor_hal_serial_control_set_logging_config(QuorHalSerialId id, uint32_t baud_rate) {
    quor_check(id <= QuorHalSerialIdMax);
    quor_check(baud_rate >= 9600u && baud_rate <= 4000000u);
    if (!serial_control) {
        return;
    }
    if (id < QuorHalSerialIdMax) {
        quor_check(quor_hal_serial_is_baud_rate_supported(&serial_control->handles[id], baud_rate));
    }
    QuorHalSerialControlMessageInputLogging input = {id, baud_rate};
    post(QuorHalSerialControlMessageTypeLogging, &input, nullptr);
}
}
