#include "applications/services/power/power_service/power_usb_pd.h"

#include <stdlib.h>
#include <string.h>

#include "applications/services/power/power_service/power.h"
#include "core/check.h"
#include "core/critical.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/mutex.h"
#include "core/record.h"
#include "core/semaphore.h"
#include "core/thread.h"
#include "core/timer.h"
#include "targets/hal/quor_hal_ucpd.h"

#define TAG "UsbPD"

namespace {

constexpr uint32_t kQueueSize = 16;
constexpr uint32_t kCcPollMs = 500;
constexpr uint32_t kPpsKeepAliveMs = 10000;
constexpr uint32_t kFirstEventTimeoutMs = 10;
constexpr uint32_t kTxIdleWaitMs = 10;
// The GoodCRC wait, counted from handing the message over: the longest
// message (1.5 ms on the wire), its GoodCRC and the 1 ms tick's rounding.
constexpr uint32_t kGoodCrcTicks = 4;
constexpr uint8_t kRetryCount = 2;
constexpr uint8_t kHardResetsBeforeFallback = 3;
constexpr uint32_t kDefaultVoltage = 5000;
constexpr uint32_t kCurrentCap = 3000;

constexpr uint32_t kSinkPdo5v = 0x0401912Cu;
constexpr uint32_t kSinkPdo9v = 0x0402D12Cu;

constexpr uint32_t kRxIrqs = QUOR_HAL_UCPD_RXORDDET | QUOR_HAL_UCPD_RXMSGEND |
                             QUOR_HAL_UCPD_TXMSGSENT | QUOR_HAL_UCPD_TXMSGDISC |
                             QUOR_HAL_UCPD_TXMSGABT;
constexpr uint32_t kTxEnd =
    QUOR_HAL_UCPD_TXMSGSENT | QUOR_HAL_UCPD_TXMSGDISC | QUOR_HAL_UCPD_TXMSGABT;

}  // namespace

struct PowerUsbPd {
    QuorMessageQueue* message_queue;
    QuorTimer* cc_poll_timer;
    QuorTimer* pps_keep_alive_timer;
    QuorTimer* tx_retry_timer;
    QuorSemaphore* tx_idle_sem;
    QuorMutex* cap_mutex;
    PowerUsbPdCapability caps;

    uint8_t req_cap_id;
    uint32_t req_voltage;
    uint32_t req_current;
    // The contract in force, kept when a request is refused.
    uint8_t ctr_cap_id;
    uint32_t ctr_voltage;
    uint32_t ctr_current;

    uint8_t cc_line;
    uint8_t cc_line_level;
    uint8_t cc_irq_last;

    PdMessage rx_msg;
    uint8_t rx_irq_ord_set;
    // MessageID of the last message taken from the source; -1: none yet.
    int8_t rx_last_id;

    uint8_t tx_buf[PD_MESSAGE_DATA_MAX];
    size_t tx_len;
    uint8_t tx_ord_set;
    // GoodCRC is sent from the interrupt: never from tx_buf, which the
    // thread may be filling.
    uint8_t goodcrc_buf[2];
    uint8_t tx_msg_id;
    bool tx_awaiting_ack;
    uint8_t tx_retries;
    uint32_t tx_sequence;

    uint8_t src_rev_id;
    uint8_t hrst_count;
    bool started;
    bool pps_keep_alive;
    QuorThreadId owner;
};

namespace {

uint16_t header_of(const uint8_t* data) {
    return (uint16_t)(data[0] | data[1] << 8);
}

uint32_t object_of(const uint8_t* data, unsigned index) {
    const uint8_t* p = data + 2 + 4 * index;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

uint16_t sink_header(PowerUsbPd* pd, uint8_t type, uint8_t nb_objects, uint8_t msg_id) {
    PdHeaderSop0 h;
    h.raw = 0;
    h.msg_type = type;
    h.data_role = PdDataRoleUFP;
    h.revision = pd->src_rev_id;
    h.power_role = PdPowerRoleSnk;
    h.msg_id = msg_id;
    h.nb_objects = nb_objects;
    return h.raw;
}

void report(uint32_t voltage_mv, uint32_t current_ma) {
    Power* power = (Power*)quor_record_open(RECORD_POWER);
    power_on_usb_pd_update(power, voltage_mv, current_ma);
    quor_record_close(RECORD_POWER);
}

// Posts from the sink's own thread never wait: the queue is drained by
// this thread. False: full.
bool post_here_or_wait(PowerUsbPd* pd, const PdMessage* msg) {
    const bool own = pd->owner && quor_thread_get_current_id() == pd->owner;
    const QuorStatus st =
        quor_message_queue_put(pd->message_queue, msg, own ? 0u : (uint32_t)QuorWaitForever);
    quor_check(own || st == QuorStatusOk);
    return st == QuorStatusOk;
}

// ---- Interrupt ------------------------------------------------------------

bool is_ack_required(PowerUsbPd* pd, uint8_t ord_set, PdHeaderSop0 h) {
    if (ord_set != PdOrdSetSOP0 || h.power_role != PdPowerRoleSrc || h.data_role != PdDataRoleDFP) {
        return false;
    }
    pd->src_rev_id = h.revision > PdRevision30 ? (uint8_t)PdRevision30 : (uint8_t)h.revision;
    if (h.nb_objects == 0) {
        return h.msg_type >= PdMsgGotoMin && h.msg_type <= PdMsgGetRevision;
    }
    return (h.msg_type >= PdMsgSourceCaps && h.msg_type <= PdMsgRevision) ||
           h.msg_type == PdMsgVendor;
}

void send_goodcrc(PowerUsbPd* pd, uint8_t msg_id) {
    const uint16_t h = sink_header(pd, PdMsgGoodCrc, 0, msg_id);
    pd->goodcrc_buf[0] = (uint8_t)h;
    pd->goodcrc_buf[1] = (uint8_t)(h >> 8);
    const bool took = quor_semaphore_acquire(pd->tx_idle_sem, 0) == QuorStatusOk;
    if (!quor_hal_ucpd_tx_start(pd->goodcrc_buf, 2, QUOR_HAL_UCPD_ORDSET_SOP) && took) {
        quor_semaphore_release(pd->tx_idle_sem);
    }
}

void rx_arm(PowerUsbPd* pd) {
    quor_hal_ucpd_rx_arm(pd->rx_msg.rx_done.data, sizeof pd->rx_msg.rx_done.data);
}

void ucpd_irq_handler(void* context) {
    PowerUsbPd* pd = (PowerUsbPd*)context;
    const uint32_t sr = quor_hal_ucpd_get_status();

    if (sr & (QUOR_HAL_UCPD_TYPECEVT1 | QUOR_HAL_UCPD_TYPECEVT2)) {
        quor_hal_ucpd_clear(QUOR_HAL_UCPD_TYPECEVT1 | QUOR_HAL_UCPD_TYPECEVT2);
        const uint8_t cc1 = quor_hal_ucpd_cc_state(1);
        const uint8_t cc2 = quor_hal_ucpd_cc_state(2);
        quor_hal_ucpd_cc_detectors(false);
        const uint8_t state = (uint8_t)(cc1 * 4 + cc2);
        if (state != pd->cc_irq_last) {
            PdMessage msg;
            memset(&msg, 0, sizeof msg);
            msg.event = PdEventIdCCState;
            msg.cc_state.cc1 = cc1;
            msg.cc_state.cc2 = cc2;
            // Not remembered unless posted, so the next poll sees it again.
            if (quor_message_queue_put(pd->message_queue, &msg, 0) == QuorStatusOk) {
                pd->cc_irq_last = state;
            }
        }
    }
    if (sr & kTxEnd) {
        quor_hal_ucpd_clear(sr & kTxEnd);
        quor_semaphore_release(pd->tx_idle_sem);
    }
    if (sr & QUOR_HAL_UCPD_RXORDDET) {
        quor_hal_ucpd_clear(QUOR_HAL_UCPD_RXORDDET);
        pd->rx_irq_ord_set = quor_hal_ucpd_rx_ordset();
    }
    if (sr & QUOR_HAL_UCPD_RXMSGEND) {
        const size_t len = quor_hal_ucpd_rx_stop();
        quor_hal_ucpd_clear(QUOR_HAL_UCPD_RXMSGEND | QUOR_HAL_UCPD_RXOVR);
        PdHeaderSop0 h;
        h.raw = len >= 2 ? header_of(pd->rx_msg.rx_done.data) : 0;
        // A damaged message is not acknowledged: the source sends it again.
        const bool whole = !(sr & (QUOR_HAL_UCPD_RXERR | QUOR_HAL_UCPD_RXOVR)) && len >= 2 &&
                           len == 2u + 4u * h.nb_objects;
        if (!whole) {
            PdMessage msg;
            memset(&msg, 0, sizeof msg);
            msg.event = PdEventIdRxError;
            quor_message_queue_put(pd->message_queue, &msg, 0);
        } else {
            pd->rx_msg.event = PdEventIdRxDone;
            pd->rx_msg.rx_done.ord_set_type = pd->rx_irq_ord_set;
            if (quor_message_queue_put(pd->message_queue, &pd->rx_msg, 0) == QuorStatusOk &&
                is_ack_required(pd, pd->rx_irq_ord_set, h)) {
                send_goodcrc(pd, h.msg_id);
            }
        }
        rx_arm(pd);
    }
    if (sr & QUOR_HAL_UCPD_RXHRSTDET) {
        quor_hal_ucpd_clear(QUOR_HAL_UCPD_RXHRSTDET);
        PdMessage msg;
        memset(&msg, 0, sizeof msg);
        msg.event = PdEventIdHrst;
        quor_message_queue_put(pd->message_queue, &msg, 0);
    }
    if (sr & (QUOR_HAL_UCPD_HRSTSENT | QUOR_HAL_UCPD_HRSTDISC | QUOR_HAL_UCPD_TXUND)) {
        quor_hal_ucpd_clear(
            sr & (QUOR_HAL_UCPD_HRSTSENT | QUOR_HAL_UCPD_HRSTDISC | QUOR_HAL_UCPD_TXUND));
    }
}

// ---- Timers ---------------------------------------------------------------

void post_event(PowerUsbPd* pd, PdEventId event) {
    PdMessage msg;
    memset(&msg, 0, sizeof msg);
    msg.event = event;
    msg.tx_sequence = pd->tx_sequence;
    quor_check(quor_message_queue_put(pd->message_queue, &msg, QuorWaitForever) == QuorStatusOk);
}

void cc_poll_callback(void* context) {
    post_event((PowerUsbPd*)context, PdEventIdCCPoll);
}

void pps_keep_alive_callback(void* context) {
    post_event((PowerUsbPd*)context, PdEventIdPpsKeepAlive);
}

void tx_retry_callback(void* context) {
    post_event((PowerUsbPd*)context, PdEventIdTxTimeout);
}

// ---- Transmission -----------------------------------------------------------

void transmit(PowerUsbPd* pd) {
    if (quor_semaphore_acquire(pd->tx_idle_sem, quor_ms_to_ticks(kTxIdleWaitMs)) != QuorStatusOk) {
        // The retry below sends it again once the transmitter is back.
        QUOR_LOG_W(TAG, "Tx busy");
    } else if (!quor_hal_ucpd_tx_start(pd->tx_buf, pd->tx_len, QUOR_HAL_UCPD_ORDSET_SOP)) {
        quor_semaphore_release(pd->tx_idle_sem);
    }
    pd->tx_awaiting_ack = true;
    pd->tx_sequence++;
    quor_check(quor_timer_start(pd->tx_retry_timer, kGoodCrcTicks) == QuorStatusOk);
}

void send_message(PowerUsbPd* pd, uint8_t ord_set, uint8_t type, uint8_t nb_objects,
                  const uint32_t* objects) {
    quor_check(ord_set == PdOrdSetSOP0);
    quor_check(nb_objects <= POWER_USB_PD_CAP_MAX);
    pd->tx_ord_set = ord_set;
    const uint16_t h = sink_header(pd, type, nb_objects, pd->tx_msg_id);
    pd->tx_buf[0] = (uint8_t)h;
    pd->tx_buf[1] = (uint8_t)(h >> 8);
    for (unsigned i = 0; i < nb_objects; i++) {
        for (unsigned b = 0; b < 4; b++) {
            pd->tx_buf[2 + 4 * i + b] = (uint8_t)(objects[i] >> (8 * b));
        }
    }
    pd->tx_len = 2u + 4u * nb_objects;
    pd->tx_retries = 0;
    transmit(pd);
}

void send_control(PowerUsbPd* pd, uint8_t type) {
    send_message(pd, PdOrdSetSOP0, type, 0, nullptr);
}

void send_not_supported(PowerUsbPd* pd) {
    send_control(pd, pd->src_rev_id == PdRevision30 ? PdMsgNotSupported : PdMsgReject);
}

void on_tx_timeout(PowerUsbPd* pd, uint32_t sequence) {
    if (!pd->tx_awaiting_ack || sequence != pd->tx_sequence) {
        return;
    }
    if (pd->tx_retries < kRetryCount) {
        pd->tx_retries++;
        QUOR_LOG_D(TAG, "Retry %u of msg %u", pd->tx_retries, pd->tx_msg_id);
        transmit(pd);
    } else {
        pd->tx_awaiting_ack = false;
        QUOR_LOG_W(TAG, "No GoodCRC for msg %u", pd->tx_msg_id);
    }
}

// A new protocol session: message ids start again and nothing is pending.
void reset_protocol(PowerUsbPd* pd) {
    pd->tx_msg_id = 0;
    pd->rx_last_id = -1;
    pd->tx_awaiting_ack = false;
    pd->tx_sequence++;
    quor_timer_stop(pd->tx_retry_timer);
}

void keep_contract(PowerUsbPd* pd, uint32_t voltage, uint32_t current, uint8_t cap_id) {
    pd->ctr_voltage = voltage;
    pd->ctr_current = current;
    pd->ctr_cap_id = cap_id;
}

void stop_keep_alive(PowerUsbPd* pd) {
    quor_timer_stop(pd->pps_keep_alive_timer);
    pd->pps_keep_alive = false;
}

bool send_request(PowerUsbPd* pd, uint32_t voltage, uint32_t current) {
    quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
    const PowerUsbPdCap* chosen = nullptr;
    for (size_t i = 0; i < pd->caps.cap_number; i++) {
        const PowerUsbPdCap* c = &pd->caps.cap[i];
        if (c->is_fixed && c->voltage_max == voltage && c->current_max >= current) {
            chosen = c;
        }
    }
    // The last match in table order; PPS only when no fixed supply fits.
    const bool fixed = chosen != nullptr;
    for (size_t i = 0; !fixed && i < pd->caps.cap_number; i++) {
        const PowerUsbPdCap* c = &pd->caps.cap[i];
        if (!c->is_fixed && c->voltage_min <= voltage && voltage <= c->voltage_max &&
            c->current_max >= current) {
            chosen = c;
        }
    }
    if (!chosen) {
        quor_mutex_release(pd->cap_mutex);
        return false;
    }
    const PowerUsbPdCap cap = *chosen;
    quor_mutex_release(pd->cap_mutex);

    if (current == 0) {
        current = cap.current_max;
    }
    pd->req_voltage = voltage;
    pd->req_current = current;
    pd->req_cap_id = cap.pdo_id;
    uint32_t object;
    if (cap.is_fixed) {
        QUOR_LOG_D(TAG, "Request fixed cap %u", cap.pdo_id);
        stop_keep_alive(pd);
        PdRequestFixed rdo;
        rdo.raw = 0;
        rdo.current_max = current / 10;
        rdo.current_target = current / 10;
        rdo.no_usb_suspend = 1;
        rdo.usb_comms = 1;
        rdo.pdo_id = cap.pdo_id;
        object = rdo.raw;
    } else {
        QUOR_LOG_D(TAG, "Request PPS cap %u", cap.pdo_id);
        PdRequestPPS rdo;
        rdo.raw = 0;
        rdo.current = current / 50;
        rdo.voltage = voltage / 20;
        rdo.no_usb_suspend = 1;
        rdo.usb_comms = 1;
        rdo.pdo_id = cap.pdo_id;
        object = rdo.raw;
    }
    send_message(pd, PdOrdSetSOP0, PdMsgRequest, 1, &object);
    if (!cap.is_fixed) {
        quor_check(quor_timer_start(pd->pps_keep_alive_timer, quor_ms_to_ticks(kPpsKeepAliveMs)) ==
                   QuorStatusOk);
    }
    return true;
}

// ---- Line and capabilities ----------------------------------------------------

void set_caps_line(PowerUsbPd* pd, uint8_t line, uint32_t passive) {
    quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
    pd->caps.cc_line = line;
    pd->caps.passive_mode_current = passive;
    pd->caps.cap_number = 0;
    pd->caps.cap_id_current = 0;
    quor_mutex_release(pd->cap_mutex);
}

void receiver_off(PowerUsbPd* pd) {
    quor_hal_ucpd_rx_enable(false);
    quor_hal_ucpd_rx_stop();
    quor_hal_ucpd_irq_enable(kRxIrqs, false);
}

void cc_line_change(PowerUsbPd* pd) {
    uint32_t passive = PdCClineCurrentUsb500ma;
    if (pd->cc_line) {
        quor_hal_ucpd_phy_select(pd->cc_line);
        reset_protocol(pd);
        pd->src_rev_id = PdRevision30;
        rx_arm(pd);
        quor_hal_ucpd_irq_enable(kRxIrqs, true);
        passive = power_usb_pd_level_current(pd->cc_line_level);
    } else {
        receiver_off(pd);
        reset_protocol(pd);
    }
    set_caps_line(pd, pd->cc_line, passive);
    keep_contract(pd, kDefaultVoltage, passive, 0);
    report(kDefaultVoltage, passive);
}

void fallback(PowerUsbPd* pd) {
    receiver_off(pd);
    reset_protocol(pd);
    const uint32_t passive = power_usb_pd_level_current(pd->cc_line_level);
    set_caps_line(pd, pd->cc_line, passive);
    keep_contract(pd, kDefaultVoltage, passive, 0);
    report(kDefaultVoltage, passive);
}

void line_of(uint8_t cc1, uint8_t cc2, uint8_t* line, uint8_t* level) {
    if (cc1 == 0 && cc2 != 0) {
        *line = 2;
        *level = cc2;
    } else if (cc1 != 0 && cc2 == 0) {
        *line = 1;
        *level = cc1;
    } else {
        *line = 0;
        *level = 0;
    }
}

void reset_source(PowerUsbPd* pd) {
    const uint8_t cc1 = quor_hal_ucpd_cc_state(1);
    const uint8_t cc2 = quor_hal_ucpd_cc_state(2);
    pd->cc_irq_last = (uint8_t)(cc1 * 4 + cc2);
    line_of(cc1, cc2, &pd->cc_line, &pd->cc_line_level);
    cc_line_change(pd);
    if (pd->cc_line) {
        // The source restarts and offers its capabilities afresh.
        quor_hal_ucpd_tx_hard_reset();
        quor_hal_ucpd_rx_enable(true);
    }
}

void on_cc_state(PowerUsbPd* pd, uint8_t cc1, uint8_t cc2) {
    uint8_t line, level;
    line_of(cc1, cc2, &line, &level);
    if (line == pd->cc_line) {
        return;
    }
    pd->cc_line = line;
    pd->cc_line_level = level;
    QUOR_LOG_D(TAG, "CC change line:%u level:%u", line, level);
    stop_keep_alive(pd);
    pd->hrst_count = 0;
    pd->req_voltage = kDefaultVoltage;
    pd->req_current = 0;
    cc_line_change(pd);
    if (line) {
        quor_hal_ucpd_rx_enable(true);
    }
}

void on_cc_poll(PowerUsbPd* pd) {
    quor_hal_ucpd_cc_detectors(true);
    // A change whose event could not be posted is picked up here.
    QUOR_CRITICAL_ENTER();
    const uint8_t cc1 = quor_hal_ucpd_cc_state(1);
    const uint8_t cc2 = quor_hal_ucpd_cc_state(2);
    const uint8_t state = (uint8_t)(cc1 * 4 + cc2);
    const bool missed =
        state != pd->cc_irq_last &&
        !(quor_hal_ucpd_get_status() & (QUOR_HAL_UCPD_TYPECEVT1 | QUOR_HAL_UCPD_TYPECEVT2));
    if (missed) {
        pd->cc_irq_last = state;
    }
    QUOR_CRITICAL_EXIT();
    if (missed) {
        on_cc_state(pd, cc1, cc2);
    }
}

void on_hard_reset(PowerUsbPd* pd) {
    pd->req_voltage = kDefaultVoltage;
    pd->req_current = 0;
    stop_keep_alive(pd);
    reset_protocol(pd);
    // The source offers its capabilities afresh after its recovery.
    quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
    pd->caps.cap_id_current = 0;
    pd->caps.cap_number = 0;
    quor_mutex_release(pd->cap_mutex);
    QUOR_LOG_W(TAG, "HRST");
    if (++pd->hrst_count >= kHardResetsBeforeFallback) {
        pd->hrst_count = 0;
        fallback(pd);
        QUOR_LOG_W(TAG, "Fallback to passive mode");
    } else {
        const uint32_t passive = power_usb_pd_level_current(pd->cc_line_level);
        keep_contract(pd, kDefaultVoltage, passive, 0);
        report(kDefaultVoltage, passive);
    }
}

bool parse_capabilities(PowerUsbPd* pd, const uint8_t* data, unsigned nb_objects) {
    if (nb_objects == 0) {
        return false;
    }
    quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
    size_t stored = 0;
    for (unsigned i = 0; i < nb_objects && stored < POWER_USB_PD_CAP_MAX; i++) {
        PdPowerDataObject pdo;
        pdo.raw = object_of(data, i);
        PowerUsbPdCap* cap = &pd->caps.cap[stored];
        if (pdo.type == 0) {
            cap->is_fixed = true;
            cap->voltage_min = cap->voltage_max = pdo.fixed.voltage * 50u;
            cap->current_max = pdo.fixed.current_max * 10u;
        } else if (pdo.type == 3 && pdo.apdo_type == 0) {
            cap->is_fixed = false;
            cap->voltage_min = pdo.pps.voltage_min * 100u;
            cap->voltage_max = pdo.pps.voltage_max * 100u;
            cap->current_max = pdo.pps.current_max * 50u;
        } else {
            continue;
        }
        if (cap->current_max > kCurrentCap) {
            cap->current_max = kCurrentCap;
        }
        cap->pdo_id = (uint8_t)(i + 1);
        stored++;
    }
    pd->caps.cap_number = stored;
    quor_mutex_release(pd->cap_mutex);
    return true;
}

void refused(PowerUsbPd* pd, uint8_t type) {
    QUOR_LOG_W(TAG, "Request %s, keeping %lumV", type == PdMsgWait ? "delayed" : "rejected",
               (unsigned long)pd->ctr_voltage);
    pd->req_voltage = pd->ctr_voltage;
    pd->req_current = pd->ctr_current;
    pd->req_cap_id = pd->ctr_cap_id;
    if (pd->pps_keep_alive) {
        pd->pps_keep_alive = false;
    }
}

void parse_control(PowerUsbPd* pd, PdHeaderSop0 h) {
    switch (h.msg_type) {
        case PdMsgAccept:
            quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
            pd->caps.cap_id_current = pd->req_cap_id;
            quor_mutex_release(pd->cap_mutex);
            break;
        case PdMsgPsRdy:
            if (pd->pps_keep_alive) {
                pd->pps_keep_alive = false;
                break;
            }
            keep_contract(pd, pd->req_voltage, pd->req_current, pd->req_cap_id);
            report(pd->req_voltage, pd->req_current);
            break;
        case PdMsgGetSinkCaps: {
            const uint32_t objects[2] = {kSinkPdo5v, kSinkPdo9v};
            send_message(pd, PdOrdSetSOP0, PdMsgSinkCaps, 2, objects);
            break;
        }
        case PdMsgReject:
        case PdMsgWait:
            refused(pd, h.msg_type);
            break;
        case PdMsgPing:
            break;
        case PdMsgSoftReset:
            reset_protocol(pd);
            stop_keep_alive(pd);
            send_control(pd, PdMsgAccept);
            break;
        default:
            send_not_supported(pd);
            QUOR_LOG_W(TAG, "Unsupported control msg %u", h.msg_type);
            break;
    }
}

void parse_sop0(PowerUsbPd* pd, const uint8_t* data) {
    PdHeaderSop0 h;
    h.raw = header_of(data);
    if (h.power_role != PdPowerRoleSrc || h.data_role != PdDataRoleDFP) {
        return;
    }
    if (!h.extended && h.nb_objects == 0 && h.msg_type == PdMsgGoodCrc) {
        if (pd->tx_awaiting_ack && h.msg_id == pd->tx_msg_id) {
            pd->tx_awaiting_ack = false;
            quor_timer_stop(pd->tx_retry_timer);
            pd->tx_msg_id = (uint8_t)((pd->tx_msg_id + 1) % 8);
        }
        return;
    }
    const bool soft_reset = !h.extended && h.nb_objects == 0 && h.msg_type == PdMsgSoftReset;
    // A retransmission whose GoodCRC the source missed: acknowledged, dropped.
    if (!soft_reset && h.msg_id == pd->rx_last_id) {
        QUOR_LOG_D(TAG, "Duplicate msg id %u", h.msg_id);
        return;
    }
    pd->rx_last_id = (int8_t)h.msg_id;
    if (h.extended) {
        send_not_supported(pd);
        QUOR_LOG_W(TAG, "Unsupported ext msg %u", h.msg_type);
    } else if (h.nb_objects > 0) {
        if (h.msg_type == PdMsgSourceCaps) {
            if (parse_capabilities(pd, data, h.nb_objects)) {
                PdMessage msg;
                memset(&msg, 0, sizeof msg);
                msg.event = PdEventIdRequest;
                msg.request_power.voltage_mv = kDefaultVoltage;
                msg.request_power.current_ma = 0;
                if (!post_here_or_wait(pd, &msg)) {
                    send_request(pd, kDefaultVoltage, 0);
                }
            }
        } else {
            send_not_supported(pd);
            QUOR_LOG_W(TAG, "Unsupported data msg %u", h.msg_type);
        }
    } else {
        parse_control(pd, h);
    }
    if (soft_reset) {
        pd->rx_last_id = -1;
    }
}

void start(PowerUsbPd* pd) {
    quor_check(!pd->started);
    pd->owner = quor_thread_get_current_id();
    if (!quor_hal_ucpd_init(kFirstEventTimeoutMs)) {
        QUOR_LOG_W(TAG, "No Type-C report at start");
    }
    quor_hal_ucpd_set_isr(ucpd_irq_handler, pd);
    reset_source(pd);
    quor_hal_ucpd_cc_detectors(false);
    quor_check(quor_timer_start(pd->cc_poll_timer, quor_ms_to_ticks(kCcPollMs)) == QuorStatusOk);
    pd->req_voltage = kDefaultVoltage;
    pd->req_current = 0;
    pd->started = true;
}

}  // namespace

extern "C" {

uint32_t power_usb_pd_level_current(uint8_t level) {
    switch (level) {
        case PdCClineLevel1500ma:
            return PdCClineCurrent1500ma;
        case PdCClineLevel3000ma:
            return PdCClineCurrent3000ma;
        default:
            return PdCClineCurrentUsb500ma;
    }
}

PowerUsbPd* power_usb_pd_alloc(QuorMessageQueue** pd_queue) {
    quor_check(pd_queue);
    PowerUsbPd* pd = (PowerUsbPd*)calloc(1, sizeof(PowerUsbPd));
    pd->message_queue = quor_message_queue_alloc(kQueueSize, sizeof(PdMessage));
    pd->cc_poll_timer = quor_timer_alloc(cc_poll_callback, QuorTimerTypePeriodic, pd);
    pd->pps_keep_alive_timer = quor_timer_alloc(pps_keep_alive_callback, QuorTimerTypeOnce, pd);
    pd->tx_retry_timer = quor_timer_alloc(tx_retry_callback, QuorTimerTypeOnce, pd);
    pd->tx_idle_sem = quor_semaphore_alloc(1, 1);
    pd->cap_mutex = quor_mutex_alloc(QuorMutexTypeNormal);
    pd->rx_last_id = -1;
    pd->src_rev_id = PdRevision30;
    pd->ctr_voltage = kDefaultVoltage;
    *pd_queue = pd->message_queue;
    return pd;
}

void power_usb_pd_start(PowerUsbPd* pd) {
    quor_check(pd);
    PdMessage msg;
    memset(&msg, 0, sizeof msg);
    msg.event = PdEventIdStart;
    quor_check(quor_message_queue_put(pd->message_queue, &msg, QuorWaitForever) == QuorStatusOk);
}

void power_usb_pd_request_power(PowerUsbPd* pd, uint32_t voltage_mv, uint32_t current_ma) {
    quor_check(pd);
    PdMessage msg;
    memset(&msg, 0, sizeof msg);
    msg.event = PdEventIdRequest;
    msg.request_power.voltage_mv = voltage_mv;
    msg.request_power.current_ma = current_ma;
    if (!post_here_or_wait(pd, &msg)) {
        send_request(pd, voltage_mv, current_ma);
    }
}

void power_usb_pd_get_capabilities(PowerUsbPd* pd, PowerUsbPdCapability* caps) {
    quor_check(pd);
    quor_check(caps);
    quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
    *caps = pd->caps;
    quor_mutex_release(pd->cap_mutex);
}

void power_usb_pd_msg_handler(QuorEventLoopObject* object, void* context) {
    PowerUsbPd* pd = (PowerUsbPd*)context;
    quor_check(object == (QuorEventLoopObject*)pd->message_queue);
    PdMessage msg;
    quor_check(quor_message_queue_get(pd->message_queue, &msg, 0) == QuorStatusOk);
    switch (msg.event) {
        case PdEventIdCCState:
            on_cc_state(pd, msg.cc_state.cc1, msg.cc_state.cc2);
            break;
        case PdEventIdRxDone:
            if (pd->cc_line == 0) {
                break;
            }
            if (msg.rx_done.ord_set_type == PdOrdSetSOP0) {
                parse_sop0(pd, msg.rx_done.data);
            } else {
                QUOR_LOG_W(TAG, "Unknown Ordered Set type %u", msg.rx_done.ord_set_type);
            }
            break;
        case PdEventIdRxError:
            QUOR_LOG_W(TAG, "Rx error");
            break;
        case PdEventIdHrst:
            on_hard_reset(pd);
            break;
        case PdEventIdCCPoll:
            on_cc_poll(pd);
            break;
        case PdEventIdStart:
            start(pd);
            break;
        case PdEventIdRequest:
            send_request(pd, msg.request_power.voltage_mv, msg.request_power.current_ma);
            break;
        case PdEventIdPpsKeepAlive:
            pd->pps_keep_alive = true;
            if (!send_request(pd, pd->req_voltage, pd->req_current)) {
                pd->pps_keep_alive = false;
            }
            break;
        case PdEventIdTxTimeout:
            on_tx_timeout(pd, msg.tx_sequence);
            break;
        default:
            quor_crash("Unknown USB PD event");
    }
}
}
