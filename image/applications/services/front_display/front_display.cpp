#include "applications/services/front_display/front_display.h"

#include <stdlib.h>
#include <string.h>

#include "applications/services/front_display/front_display_driver.h"
#include "applications/services/power/power_service/power.h"
#include "core/check.h"
#include "core/event_flag.h"
#include "core/event_loop.h"
#include "core/event_loop_timer.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/message_queue.h"
#include "core/pubsub.h"
#include "core/record.h"
#include "targets/hal/quor_hal_display_power.h"

#define TAG "FrontDisplaySrv"

namespace {

constexpr uint32_t kQueueSize = 8;
constexpr uint32_t kFadePeriodTicks = 16;
constexpr uint32_t kPowerSettleMs = 50;
constexpr uint8_t kFullBrightness = 100;

struct FrontDisplayMessage {
    QuorEventFlag* api_lock;
    FrontDisplayMessageType type;
    union {
        const uint8_t* frame_buffer;
        uint8_t brightness;
        bool bool_param;
    };
};

}  // namespace

struct FrontDisplaySrv {
    Power* power;
    QuorEventLoop* event_loop;
    QuorEventLoopTimer* transition_timer;
    QuorMessageQueue* message_queue;
    QuorPubSubSubscription* power_subscription;
    bool enabled;
    bool send_in_progress;
    bool need_update;
    bool is_blanked;
    bool power_off_pending;
    uint8_t last_frame[FRONT_DISPLAY_FRAME_SIZE];
    uint8_t brightness_override;
    uint8_t brightness_current;
    // Power-line edges seen while the queue was full: only the line's level
    // matters, so one message carries them all.
    volatile bool power_line_event_lost;
};

namespace {

uint8_t front_display_get_brightness(FrontDisplaySrv* s) {
    return s->is_blanked ? s->brightness_current : s->brightness_override;
}

void front_display_update_done_callback(void* context) {
    FrontDisplaySrv* s = (FrontDisplaySrv*)context;
    FrontDisplayMessage msg = {};
    msg.type = FrontDisplayMessageTypeDrawEnd;
    quor_check(quor_message_queue_put(s->message_queue, &msg, 0) == QuorStatusOk);
}

void post_power_line(FrontDisplaySrv* s) {
    FrontDisplayMessage msg = {};
    msg.type =
        quor_hal_display_power_pin_read() ? FrontDisplayMessageTypeOn : FrontDisplayMessageTypeOff;
    if (quor_message_queue_put(s->message_queue, &msg, 0) != QuorStatusOk) {
        s->power_line_event_lost = true;
    }
}

void front_display_power_irq_callback(void* context) {
    post_power_line((FrontDisplaySrv*)context);
}

void front_display_power_event_callback(const void* message, void* context) {
    quor_assert(message);
    quor_assert(context);
    FrontDisplaySrv* s = (FrontDisplaySrv*)context;
    const PowerEvent* event = (const PowerEvent*)message;
    if (event->type != PowerEventBatteryPresent) {
        return;
    }
    FrontDisplayMessage msg = {};
    msg.type = FrontDisplayMessageTypeBatteryReady;
    quor_check(quor_message_queue_put(s->message_queue, &msg, 0) == QuorStatusOk);
}

void send_last_frame(FrontDisplaySrv* s) {
    s->need_update = false;
    s->send_in_progress = true;
    front_display_driver_send_frame(s->last_frame);
}

bool front_display_start(FrontDisplaySrv* s) {
    front_display_scan_init();
    bool ok = front_display_driver_init(front_display_get_brightness(s));
    front_display_driver_set_update_callback(front_display_update_done_callback, s);
    if (ok) {
        front_display_scan_start();
        ok = front_display_driver_start();
    }
    if (!ok) {
        // Without working transfers the matrix stays dark and the GUI's draws
        // keep returning.
        QUOR_LOG_E(TAG, "LED pipeline did not start; matrix left off");
        front_display_scan_deinit();
        front_display_driver_deinit();
        return false;
    }
    quor_delay_ms(5);
    return true;
}

void front_display_stop(FrontDisplaySrv* s) {
    (void)s;
    front_display_scan_deinit();
    front_display_driver_deinit();
}

void front_display_power_reset(void) {
    quor_hal_display_power_pin_interrupt_disable();
    quor_hal_display_power_disable();
    quor_delay_ms(kPowerSettleMs);
    quor_hal_display_power_enable();
    quor_delay_ms(kPowerSettleMs);
    quor_hal_display_power_pin_interrupt_enable();
}

void front_display_turn_on(FrontDisplaySrv* s) {
    if (s->enabled) {
        return;
    }
    front_display_power_reset();
    s->enabled = front_display_start(s);
    s->need_update = true;
}

void front_display_handle_set_blanked(FrontDisplaySrv* s, bool blanked) {
    if (s->is_blanked == blanked) {
        return;
    }
    s->is_blanked = blanked;
    if (quor_event_loop_timer_is_running(s->transition_timer)) {
        return;
    }
    s->brightness_current = blanked ? s->brightness_override : 0;
    quor_event_loop_timer_start(s->transition_timer, kFadePeriodTicks);
}

void front_display_transition_timer_callback(void* context) {
    FrontDisplaySrv* s = (FrontDisplaySrv*)context;
    if ((s->is_blanked && s->brightness_current == 0) ||
        (!s->is_blanked && s->brightness_current >= s->brightness_override)) {
        quor_event_loop_timer_stop(s->transition_timer);
        return;
    }
    int step = s->brightness_override / 12;
    if (step < 1) {
        step = 1;
    }
    if (s->is_blanked) {
        step = -step;
    }
    int next = (int)s->brightness_current + step;
    next = next < 0 ? 0 : next > kFullBrightness ? kFullBrightness : next;
    s->brightness_current = (uint8_t)next;
    front_display_driver_set_brightness(s->brightness_current);
    s->need_update = true;
    if (s->enabled && !s->send_in_progress) {
        send_last_frame(s);
    }
}

void handle_message(FrontDisplaySrv* s, const FrontDisplayMessage* msg) {
    switch (msg->type) {
        case FrontDisplayMessageTypeDraw:
            quor_check(msg->frame_buffer);
            if (s->is_blanked) {
                break;
            }
            memcpy(s->last_frame, msg->frame_buffer, sizeof(s->last_frame));
            if (!s->enabled || s->send_in_progress) {
                s->need_update = true;
            } else {
                send_last_frame(s);
            }
            break;
        case FrontDisplayMessageTypeDrawEnd:
            s->send_in_progress = false;
            if (s->power_off_pending) {
                quor_hal_display_power_disable();
                s->power_off_pending = false;
            }
            break;
        case FrontDisplayMessageTypeBrightness:
            s->brightness_override =
                msg->brightness > kFullBrightness ? kFullBrightness : msg->brightness;
            front_display_driver_set_brightness(front_display_get_brightness(s));
            s->need_update = true;
            break;
        case FrontDisplayMessageTypeBlanking:
            front_display_handle_set_blanked(s, msg->bool_param);
            break;
        case FrontDisplayMessageTypeSleep:
            if (msg->bool_param) {
                if (s->enabled) {
                    memset(s->last_frame, 0, sizeof(s->last_frame));
                    s->need_update = true;
                    front_display_scan_output_enable(false);
                    s->power_off_pending = true;
                }
            } else {
                quor_hal_display_power_enable();
                s->power_off_pending = false;
            }
            break;
        case FrontDisplayMessageTypeOn:
            front_display_turn_on(s);
            break;
        case FrontDisplayMessageTypeOff:
            if (s->enabled) {
                front_display_stop(s);
            }
            s->enabled = false;
            s->send_in_progress = false;
            break;
        case FrontDisplayMessageTypeBatteryReady:
            if (s->power_subscription) {
                quor_pubsub_unsubscribe(power_get_pubsub(s->power), s->power_subscription);
                s->power_subscription = nullptr;
            }
            front_display_turn_on(s);
            break;
        default:
            break;
    }
}

void front_display_message_queue_callback(QuorEventLoopObject* object, void* context) {
    quor_check(object);
    quor_check(context);
    FrontDisplaySrv* s = (FrontDisplaySrv*)context;
    FrontDisplayMessage msg;
    if (quor_message_queue_get(s->message_queue, &msg, 0) != QuorStatusOk) {
        quor_crash("FrontDisplaySrv: Failed to get message from queue");
    }
    handle_message(s, &msg);
    if (msg.api_lock) {
        quor_event_flag_set(msg.api_lock, 1u);
    }
    if (s->power_line_event_lost) {
        // The line's present level stands for every edge that found no room.
        s->power_line_event_lost = false;
        FrontDisplayMessage line = {};
        line.type = quor_hal_display_power_pin_read() ? FrontDisplayMessageTypeOn
                                                      : FrontDisplayMessageTypeOff;
        handle_message(s, &line);
    }
    if (s->enabled && !s->send_in_progress && s->need_update) {
        send_last_frame(s);
    }
}

FrontDisplaySrv* front_display_alloc(void) {
    FrontDisplaySrv* s = (FrontDisplaySrv*)calloc(1, sizeof(FrontDisplaySrv));
    s->brightness_override = kFullBrightness;
    s->event_loop = quor_event_loop_alloc();
    s->transition_timer = quor_event_loop_timer_alloc(
        s->event_loop, front_display_transition_timer_callback, QuorEventLoopTimerTypePeriodic, s);
    s->message_queue = quor_message_queue_alloc(kQueueSize, sizeof(FrontDisplayMessage));
    quor_event_loop_subscribe_message_queue(s->event_loop, s->message_queue, QuorEventLoopEventIn,
                                            front_display_message_queue_callback, s);
    s->power = (Power*)quor_record_open(RECORD_POWER);
    quor_hal_display_power_pin_init();
    quor_hal_display_power_enable();
    quor_hal_display_power_pin_attach_callback(front_display_power_irq_callback, s);
    quor_delay_ms(kPowerSettleMs);
    s->power_subscription =
        quor_pubsub_subscribe(power_get_pubsub(s->power), front_display_power_event_callback, s);
    if (power_is_battery_ready(s->power)) {
        s->enabled = front_display_start(s);
        quor_pubsub_unsubscribe(power_get_pubsub(s->power), s->power_subscription);
        s->power_subscription = nullptr;
    }
    quor_record_create(RECORD_FRONT_DISPLAY, s);
    return s;
}

void post_and_wait(FrontDisplaySrv* instance, FrontDisplayMessage* msg) {
    quor_check(instance);
    QuorEventFlag* lock = quor_event_flag_alloc();
    msg->api_lock = lock;
    quor_check(quor_message_queue_put(instance->message_queue, msg, QuorWaitForever) ==
               QuorStatusOk);
    quor_event_flag_wait(lock, 1u, QuorFlagWaitAny, QuorWaitForever);
    quor_event_flag_free(lock);
}

}  // namespace

extern "C" {

int32_t front_display_srv(void* p) {
    (void)p;
    FrontDisplaySrv* s = front_display_alloc();
    QUOR_LOG_I(TAG, "Front Display Service started");
    quor_event_loop_run(s->event_loop);
    return 0;
}

void front_display_draw(FrontDisplaySrv* instance, const uint8_t* frame_buffer) {
    quor_check(instance);
    quor_check(frame_buffer);
    FrontDisplayMessage msg = {};
    msg.type = FrontDisplayMessageTypeDraw;
    msg.frame_buffer = frame_buffer;
    post_and_wait(instance, &msg);
}

void front_display_set_brightness(FrontDisplaySrv* instance, uint8_t brightness) {
    FrontDisplayMessage msg = {};
    msg.type = FrontDisplayMessageTypeBrightness;
    msg.brightness = brightness;
    post_and_wait(instance, &msg);
}

void front_display_set_blanked(FrontDisplaySrv* instance, bool blanked) {
    FrontDisplayMessage msg = {};
    msg.type = FrontDisplayMessageTypeBlanking;
    msg.bool_param = blanked;
    post_and_wait(instance, &msg);
}

void front_display_set_sleep(FrontDisplaySrv* instance, bool sleep) {
    FrontDisplayMessage msg = {};
    msg.type = FrontDisplayMessageTypeSleep;
    msg.bool_param = sleep;
    post_and_wait(instance, &msg);
}

}  // extern "C"
