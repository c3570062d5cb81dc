/*
 * Runs the rear display's service thread, whose event callback does the panel writes. A draw event
 * swaps the two frame buffers and marks a frame as waiting; the frame-sync interrupt raises
 * another event, on which the waiting frame is sent. Contrast, grey table and sleep changes come
 * as events too, with their values read from the shared record under property_mutex.
 */
#include "applications/services/back_display/back_display.h"

#include <stdlib.h>
#include <string.h>

#include "applications/services/back_display/back_display_i.h"
#include "core/check.h"
#include "core/record.h"
#include "core/thread.h"
#include "targets/hal/quor_hal_gpio.h"
#include "targets/hal/quor_hal_wiring.h"

namespace {

constexpr uint8_t kStartContrast = 25;

// Interrupt context: only raises the event.
void back_display_tearing_callback(void* context) {
    BackDisplaySrv* instance = static_cast<BackDisplaySrv*>(context);
    quor_event_loop_set_custom_event(instance->event_loop, BackDisplayEventTearing);
}

void back_display_event_callback(uint32_t events, void* context) {
    quor_check(context);
    BackDisplaySrv* instance = static_cast<BackDisplaySrv*>(context);
    // Handled before the pulse, so a frame that arrives together with one still goes out on it.
    if (events & BackDisplayEventDraw) {
        quor_check(quor_mutex_acquire(instance->buffers_mutex, QuorWaitForever) == QuorStatusOk);
        uint8_t* packed = instance->draw_buffer;
        // Only pointers change hands under the lock. Drawing threads pack into draw_buffer, so the
        // slow transfer from send_buffer below can run without holding them up.
        instance->draw_buffer = instance->send_buffer;
        instance->send_buffer = packed;
        quor_check(quor_mutex_release(instance->buffers_mutex) == QuorStatusOk);
        instance->dirty = true;
    }
    // A pulse with no new frame writes nothing.
    if ((events & BackDisplayEventTearing) && instance->dirty) {
        ssd1320_draw(instance->send_buffer);
        instance->dirty = false;
    }
    const uint32_t updates =
        BackDisplayEventUpdateContrast | BackDisplayEventUpdateGamma | BackDisplayEventUpdateSleep;
    if (events & updates) {
        quor_check(quor_mutex_acquire(instance->property_mutex, QuorWaitForever) == QuorStatusOk);
        if (events & BackDisplayEventUpdateContrast) {
            ssd1320_set_contrast(instance->sensor_contrast);
        }
        if (events & BackDisplayEventUpdateGamma) {
            SSD1320GrayscaleTable table;
            memcpy(table.data, instance->gamma_table.data, sizeof table.data);
            ssd1320_set_grayscale_table(&table);
        }
        if (events & BackDisplayEventUpdateSleep) {
            // A count of holders: the panel sleeps while it is above zero and wakes once the last
            // one is gone.
            ssd1320_sleep_mode(instance->sleep_holders != 0);
        }
        quor_check(quor_mutex_release(instance->property_mutex) == QuorStatusOk);
    }
}

}  // namespace

extern "C" {

// Call it on the service thread, as it raises the priority of the calling thread. The order
// matters: the loop, buffers and panel must be ready before the interrupt is hooked up, since a
// pulse may come at once, and the record is published last, so whoever opens it finds a complete
// service.
BackDisplaySrv* back_display_alloc(void) {
    BackDisplaySrv* instance = static_cast<BackDisplaySrv*>(calloc(1, sizeof(BackDisplaySrv)));
    quor_check(instance);
    instance->event_loop = quor_event_loop_alloc();
    instance->buffers_mutex = quor_mutex_alloc(QuorMutexTypeNormal);
    instance->send_buffer = instance->data[0];
    instance->draw_buffer = instance->data[1];
    instance->dirty = false;
    instance->property_mutex = quor_mutex_alloc(QuorMutexTypeNormal);
    instance->sensor_contrast = kStartContrast;
    quor_event_loop_set_custom_event_callback(instance->event_loop, back_display_event_callback,
                                              instance);
    ssd1320_init();
    ssd1320_set_contrast(instance->sensor_contrast);
    const GpioPin* const fr = quor_hal_wiring_rear_display.fr;
    quor_hal_gpio_init_simple(fr, GpioModeInterruptRise);
    quor_hal_gpio_add_int_callback(fr, back_display_tearing_callback, instance);
    quor_thread_set_current_priority(QuorThreadPriorityHigh);
    quor_record_create(RECORD_BACK_DISPLAY, instance);
    return instance;
}

int32_t back_display_srv(void* arg) {
    (void)arg;
    BackDisplaySrv* instance = back_display_alloc();
    quor_event_loop_run(instance->event_loop);
    return 0;
}
}
