#include "applications/system/updater/sl_updater/sl_updater.h"

#include <stdlib.h>

#include "applications/system/updater/helpers/fkermit/kermit.h"
#include "core/check.h"
#include "core/event_loop.h"
#include "core/event_loop_tick.h"
#include "core/event_loop_timer.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/record.h"
#include "core/stream_buffer.h"
#include "core/string.h"
#include "lib/storage/storage.h"
#include "targets/hal/quor_hal_power.h"
#include "targets/hal/quor_hal_serial.h"

#define TAG "SlUpdater"

namespace {

constexpr size_t kRxBufferSize = 512;
constexpr uint32_t kBootBaudRate = 115200;
constexpr uint32_t kIdleTimeoutMs = 3000;
constexpr uint32_t kTickMs = 100;
constexpr uint32_t kAutoBaudTimeoutMs = 13000;
constexpr uint32_t kImageTypeDelayMs = 10;
constexpr uint8_t kKermitTimeoutSeconds = 2;
constexpr uint8_t kMaxThrottleRow = SL_UPDATER_BAUDRATE_COUNT - 1;

}  // namespace

const SlUpdaterBaudeRate sl_updater_baudrate[SL_UPDATER_BAUDRATE_COUNT] = {
    {"4", 921600}, {"3", 460800}, {"2", 230400}, {"5", 115200}, {"1", 38400}, {"0", 9600},
};

struct SlUpdater {
    QuorEventLoop* event_loop;
    QuorStreamBuffer* rx_buffer;
    QuorString* rx_string;
    QuorString* bootloader_version;
    QuorHalSerialHandle* serial_handle;
    QuorEventLoopTimer* idle_timer;
    uint8_t install_timeout_seconds;
    bool is_stack_image;
    uint8_t baud_throttle;
    Si917BootloaderState bootloader_state;
    Si917BootloaderMode bootloader_mode;
    Storage* storage;
    File* firmware_file;
    Kermit* kermit;
    SlUpdaterProgressCallback progress_callback;
    void* progress_callback_context;
    // Bytes the interrupt could not queue because the loop fell behind.
    volatile uint32_t rx_dropped;
    // The idle timer's interval as last set; the timer takes a new one only
    // when its loop next runs.
    uint32_t idle_interval;
};

static void sl_updater_idle_timer_start(SlUpdater* updater, uint32_t interval) {
    updater->idle_interval = interval;
    quor_event_loop_timer_start(updater->idle_timer, interval);
}

static void sl_updater_report(SlUpdater* updater, SlUpdaterProgressPhase phase, uint32_t percent) {
    if (updater->progress_callback) {
        updater->progress_callback(phase, static_cast<uint8_t>(percent > 100 ? 100 : percent),
                                   updater->progress_callback_context);
    }
}

static size_t kermit_src_file_read(void* context, uint8_t* buffer, size_t size) {
    SlUpdater* updater = static_cast<SlUpdater*>(context);
    size_t got = storage_file_read(updater->firmware_file, buffer, size);
    if (got > 0) {
        uint64_t position = storage_file_tell(updater->firmware_file);
        uint64_t file_size = storage_file_size(updater->firmware_file);
        sl_updater_report(updater, SlUpdaterProgressPhaseUploading,
                          static_cast<uint32_t>(position * 100u / (file_size + 1u)));
    }
    return got;
}

static size_t kermit_comms_send(void* context, const uint8_t* data, size_t size) {
    SlUpdater* updater = static_cast<SlUpdater*>(context);
    QUOR_LOG_T(TAG, "Sending %d bytes", static_cast<int>(size));
    if (size) {
        quor_hal_serial_tx(updater->serial_handle, data, size, QuorWaitForever);
    }
    return size;
}

static const KermitIo sl_updater_kermit_io = {kermit_src_file_read, kermit_comms_send};

static void sl_updater_send_char(SlUpdater* updater, char c) {
    uint8_t byte = static_cast<uint8_t>(c);
    quor_hal_serial_tx(updater->serial_handle, &byte, 1, QuorWaitForever);
}

static void sl_updater_stop(SlUpdater* updater) {
    QUOR_LOG_I(TAG, "Stopping event loop, state: %d", updater->bootloader_state);
    quor_event_loop_stop(updater->event_loop);
}

// A prompt anywhere in what arrived since the last match; the match takes
// everything received so far with it.
static bool sl_updater_check_rx_for(SlUpdater* updater, const char* prompt) {
    if (quor_string_search_str(updater->rx_string, prompt, 0) == QUOR_STRING_FAILURE) {
        return false;
    }
    quor_string_reset(updater->rx_string);
    return true;
}

static void sl_updater_serial_irq_callback(QuorHalSerialHandle* handle, QuorHalSerialRxEvent event,
                                           void* context) {
    SlUpdater* updater = static_cast<SlUpdater*>(context);
    quor_check(handle == updater->serial_handle);
    if (!(event & QuorHalSerialRxEventData)) {
        return;
    }
    while (quor_hal_serial_rx_available(handle)) {
        uint8_t byte = quor_hal_serial_rx(handle);
        if (quor_stream_buffer_send(updater->rx_buffer, &byte, 1, 0) != 1) {
            updater->rx_dropped = updater->rx_dropped + 1;
        }
    }
}

static void sl_updater_handle_rx(SlUpdater* updater) {
    const SlUpdaterBaudeRate& row = sl_updater_baudrate[updater->baud_throttle];
    switch (updater->bootloader_state) {
        case Si917BootloaderStateInit:
            if (sl_updater_check_rx_for(updater, "Enter 'U'")) {
                sl_updater_send_char(updater, 'U');
                QUOR_LOG_I(TAG, "Leader sent: %c", 'U');
                updater->bootloader_state = Si917BootloaderStateBoot;
            }
            return;
        case Si917BootloaderStateBoot: {
            if (updater->bootloader_mode == Si917BootloaderModeProbe) {
                const char* text = quor_string_get_cstr(updater->rx_string);
                size_t at = quor_string_search_str(updater->rx_string, "BootLoader Version", 0);
                size_t end = at == QUOR_STRING_FAILURE
                                 ? QUOR_STRING_FAILURE
                                 : quor_string_search_char(updater->rx_string, '\r', at);
                if (end != QUOR_STRING_FAILURE) {
                    quor_string_set_strn(updater->bootloader_version, text + at, end - at);
                    QUOR_LOG_I(TAG, "Probe success");
                    updater->bootloader_state = Si917BootloaderStateInstallSuccess;
                    sl_updater_stop(updater);
                }
                return;
            }
            if (sl_updater_check_rx_for(updater, "Change UART Baud Rate\r\n")) {
                sl_updater_send_char(updater, 'b');
                QUOR_LOG_I(TAG, "UART Baud Rate change request sent: %c", 'b');
                updater->bootloader_state = Si917BootloaderStateChangeBaudRate;
            }
            return;
        }
        case Si917BootloaderStateChangeBaudRate:
            if (sl_updater_check_rx_for(updater, "5 115200\r\n")) {
                sl_updater_send_char(updater, row.choice[0]);
                QUOR_LOG_I(TAG, "UART Baud Rate speed request sent: %s", row.choice);
                quor_hal_serial_set_baud_rate(updater->serial_handle, row.baudrate);
                QUOR_LOG_I(
                    TAG, "Reference baud set %ld",
                    static_cast<long>(quor_hal_serial_get_baud_rate(updater->serial_handle)));
                sl_updater_send_char(updater, 'U');
                if (quor_hal_serial_set_auto_baud_rate(updater->serial_handle,
                                                       QuorHalSerialAutoBaudRateMode0x55Frame,
                                                       kAutoBaudTimeoutMs)) {
                    QUOR_LOG_I(
                        TAG, "Baud rate auto set %ld",
                        static_cast<long>(quor_hal_serial_get_baud_rate(updater->serial_handle)));
                } else {
                    QUOR_LOG_E(TAG, "Baud rate auto set failed");
                }
                updater->bootloader_state = Si917BootloaderStateChangeBaudRateNewLeader;
            }
            return;
        case Si917BootloaderStateChangeBaudRateNewLeader:
            sl_updater_send_char(updater, 'U');
            QUOR_LOG_I(TAG, "New Leader sent: %c", 'U');
            [[fallthrough]];
        case Si917BootloaderStateChangeBaudRateSuccess:
            if (sl_updater_check_rx_for(updater, "Baud Rate was updated successfully!")) {
                QUOR_LOG_I(TAG, "BL baud rate set to %ld", static_cast<long>(row.baudrate));
                updater->bootloader_state = Si917BootloaderStateSetImageType;
            }
            return;
        case Si917BootloaderStateSetImageType:
            if (sl_updater_check_rx_for(updater, "Enter Next Command")) {
                quor_delay_ms(kImageTypeDelayMs);
                char type = updater->is_stack_image ? 'B' : '4';
                sl_updater_send_char(updater, type);
                QUOR_LOG_I(TAG, "Image type set to: %c", type);
                updater->bootloader_state = Si917BootloaderStateSetImageSlot;
            }
            return;
        case Si917BootloaderStateSetImageSlot:
            if (sl_updater_check_rx_for(updater, updater->is_stack_image
                                                     ? "Enter Wireless Image No(0-f)"
                                                     : "Enter M4 Image No(1-f)")) {
                char slot = updater->is_stack_image ? '0' : '1';
                sl_updater_send_char(updater, slot);
                QUOR_LOG_I(TAG, "Image slot set to: %c", slot);
                updater->bootloader_state = Si917BootloaderStateKermitInit;
            }
            return;
        case Si917BootloaderStateKermitInit:
            if (sl_updater_check_rx_for(updater, updater->is_stack_image
                                                     ? "Send NWP firmware(*.rps) "
                                                     : "Send MCU firmware(*.rps)")) {
                QUOR_LOG_W(TAG, "Kermit init");
                updater->bootloader_state = Si917BootloaderStateKermitSend;
                kermit_start(updater->kermit, kKermitTimeoutSeconds);
            }
            return;
        case Si917BootloaderStateKermitSend:
            if (kermit_is_active(updater->kermit)) {
                size_t size = quor_string_size(updater->rx_string);
                bool ok =
                    size == 0 ||
                    kermit_feed_serial_data(
                        updater->kermit,
                        reinterpret_cast<const uint8_t*>(quor_string_get_cstr(updater->rx_string)),
                        size);
                quor_string_reset(updater->rx_string);
                if (!ok) {
                    QUOR_LOG_E(TAG, "Kermit error");
                    sl_updater_stop(updater);
                    return;
                }
            }
            // The install wait starts with the last acknowledgement: the
            // bootloader may stay silent until its verdict.
            if (!kermit_is_active(updater->kermit)) {
                QUOR_LOG_I(TAG, "Kermit upload complete");
                updater->bootloader_state = Si917BootloaderStateWaitInstall;
                sl_updater_report(updater, SlUpdaterProgressPhaseAwaitingInstall, 0);
            }
            return;
        case Si917BootloaderStateWaitInstall:
            if (sl_updater_check_rx_for(updater, "Upgradation Successful")) {
                QUOR_LOG_W(TAG, "Install success");
                updater->bootloader_state = Si917BootloaderStateInstallSuccess;
                sl_updater_stop(updater);
            } else if (sl_updater_check_rx_for(updater, "Upgradation Failed")) {
                QUOR_LOG_E(TAG, "Install failed");
                updater->bootloader_state = Si917BootloaderStateInstallFail;
                sl_updater_stop(updater);
            }
            return;
        case Si917BootloaderStateInstallSuccess:
        case Si917BootloaderStateInstallFail:
            sl_updater_stop(updater);
            return;
        default:
            QUOR_LOG_E(TAG, "Invalid state: %d", updater->bootloader_state);
            sl_updater_stop(updater);
            return;
    }
}

static void sl_updater_rx_buffer_callback(QuorEventLoopObject* object, void* context) {
    SlUpdater* updater = static_cast<SlUpdater*>(context);
    quor_check(object == updater->rx_buffer);
    quor_event_loop_timer_start(updater->idle_timer, updater->idle_interval);
    uint8_t chunk[64];
    size_t got;
    while ((got = quor_stream_buffer_receive(updater->rx_buffer, chunk, sizeof(chunk), 0)) > 0) {
        for (size_t i = 0; i < got; i++) {
            // The text is searched as a C string; a NUL is never part of it.
            if (chunk[i] != 0) {
                quor_string_push_back(updater->rx_string, static_cast<char>(chunk[i]));
            }
        }
    }
    if (updater->rx_dropped) {
        QUOR_LOG_W(TAG, "Receive buffer full, %lu bytes dropped",
                   static_cast<unsigned long>(updater->rx_dropped));
        updater->rx_dropped = 0;
    }
    sl_updater_handle_rx(updater);
}

static void sl_update_idle_timer_callback(void* context) {
    SlUpdater* updater = static_cast<SlUpdater*>(context);
    uint32_t install_ms = updater->install_timeout_seconds * 1000u;
    if (updater->bootloader_state == Si917BootloaderStateWaitInstall &&
        updater->idle_interval != install_ms) {
        sl_updater_idle_timer_start(updater, install_ms);
        QUOR_LOG_I(TAG, "Setting install timeout to %d seconds", updater->install_timeout_seconds);
        return;
    }
    QUOR_LOG_W(TAG, "Watchdog expired");
    sl_updater_stop(updater);
}

static void sl_updater_tick(void* context) {
    SlUpdater* updater = static_cast<SlUpdater*>(context);
    uint32_t interval = updater->idle_interval;
    if (updater->bootloader_state != Si917BootloaderStateWaitInstall ||
        interval != updater->install_timeout_seconds * 1000u || interval == 0) {
        return;
    }
    uint32_t remaining = quor_event_loop_timer_get_remaining_time(updater->idle_timer);
    uint32_t elapsed = remaining > interval ? 0 : interval - remaining;
    sl_updater_report(updater, SlUpdaterProgressPhaseAwaitingInstall, elapsed * 100u / interval);
}

SlUpdater* sl_updater_alloc(void) {
    QUOR_LOG_I(TAG, "Starting");
    SlUpdater* updater = static_cast<SlUpdater*>(calloc(1, sizeof(SlUpdater)));
    updater->event_loop = quor_event_loop_alloc();
    updater->rx_buffer = quor_stream_buffer_alloc(kRxBufferSize, 1);
    updater->rx_string = quor_string_alloc();
    updater->bootloader_version = quor_string_alloc();
    updater->install_timeout_seconds = 1;
    updater->kermit = kermit_alloc(&sl_updater_kermit_io, updater);
    updater->storage = static_cast<Storage*>(quor_record_open(RECORD_STORAGE));
    updater->firmware_file = storage_file_alloc(updater->storage);
    updater->idle_timer =
        quor_event_loop_timer_alloc(updater->event_loop, sl_update_idle_timer_callback,
                                    QuorEventLoopTimerTypePeriodic, updater);
    quor_event_loop_subscribe_stream_buffer(updater->event_loop, updater->rx_buffer,
                                            QuorEventLoopEventIn, sl_updater_rx_buffer_callback,
                                            updater);
    quor_event_loop_tick_set(updater->event_loop, kTickMs, sl_updater_tick, updater);
    return updater;
}

void sl_updater_free(SlUpdater* updater) {
    quor_check(updater);
    quor_event_loop_tick_set(updater->event_loop, 0, nullptr, nullptr);
    quor_event_loop_timer_free(updater->idle_timer);
    quor_event_loop_unsubscribe(updater->event_loop, updater->rx_buffer);
    quor_string_free(updater->rx_string);
    quor_string_free(updater->bootloader_version);
    quor_stream_buffer_free(updater->rx_buffer);
    quor_event_loop_free(updater->event_loop);
    kermit_free(updater->kermit);
    storage_file_free(updater->firmware_file);
    quor_record_close(RECORD_STORAGE);
    QUOR_LOG_I(TAG, "Stopped");
    free(updater);
}

void sl_updater_set_progress_callback(SlUpdater* updater, SlUpdaterProgressCallback callback,
                                      void* context) {
    quor_check(updater);
    updater->progress_callback = callback;
    updater->progress_callback_context = context;
}

static SlUpdaterStatus sl_update_inner_run(SlUpdater* updater, Si917BootloaderMode mode,
                                           uint8_t baud_throttle) {
    updater->baud_throttle = baud_throttle > kMaxThrottleRow ? kMaxThrottleRow : baud_throttle;
    kermit_reset_state(updater->kermit);
    // Nothing from an earlier attempt may answer this one's prompts.
    uint8_t stale[64];
    while (quor_stream_buffer_receive(updater->rx_buffer, stale, sizeof(stale), 0) > 0) {
    }
    quor_string_reset(updater->rx_string);
    updater->rx_dropped = 0;
    sl_updater_idle_timer_start(updater, kIdleTimeoutMs);
    updater->bootloader_mode = mode;
    updater->bootloader_state = Si917BootloaderStateInit;

    updater->serial_handle = quor_hal_serial_control_acquire(QuorHalSerialIdUsart2);
    quor_check(updater->serial_handle);
    quor_hal_serial_init(updater->serial_handle, kBootBaudRate);
    quor_hal_serial_set_rx_callback(updater->serial_handle, sl_updater_serial_irq_callback,
                                    updater);
    quor_hal_serial_async_rx_start(updater->serial_handle, false);

    quor_hal_power_reset_917(true);
    sl_updater_send_char(updater, 0x00);

    quor_event_loop_run(updater->event_loop);
    quor_event_loop_timer_stop(updater->idle_timer);

    SlUpdaterStatus status = updater->bootloader_state == Si917BootloaderStateInstallSuccess
                                 ? SlUpdaterStatusOk
                                 : SlUpdaterStatusFailure;

    quor_hal_power_reset_917(false);
    quor_hal_serial_async_rx_stop(updater->serial_handle);
    quor_hal_serial_set_rx_callback(updater->serial_handle, nullptr, nullptr);
    quor_hal_serial_control_release(updater->serial_handle);
    updater->serial_handle = nullptr;
    return status;
}

SlUpdaterStatus sl_updater_run(SlUpdater* updater, const char* firmware_path, bool is_stack_image,
                               uint8_t install_timeout_seconds, uint8_t baud_throttle) {
    quor_check(updater);
    quor_check(firmware_path);
    quor_check(updater->serial_handle == nullptr);
    quor_assert(baud_throttle <= 6);
    updater->is_stack_image = is_stack_image;
    updater->install_timeout_seconds = install_timeout_seconds;
    if (!storage_file_open(updater->firmware_file, firmware_path, FSAM_READ, FSOM_OPEN_EXISTING)) {
        QUOR_LOG_E(TAG, "Failed to open firmware file");
        storage_file_close(updater->firmware_file);
        return SlUpdaterStatusFileNotFound;
    }
    SlUpdaterStatus status =
        sl_update_inner_run(updater, Si917BootloaderModeDefault, baud_throttle);
    storage_file_close(updater->firmware_file);
    return status;
}
