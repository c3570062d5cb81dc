// The USB PD sink's policy: CC lines and the passive current, the source's
// capabilities, which contract to ask for and keep, hard resets and the
// fallback to passive mode. The wire layer is power_usb_pd_wire.cpp.
#include "applications/services/power/power_service/power_usb_pd.h"

#include <stdlib.h>
#include <string.h>

#include "applications/services/power/power_service/power.h"
#include "applications/services/power/power_service/power_usb_pd_i.h"
#include "core/check.h"
#include "core/critical.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/record.h"
#include "targets/hal/quor_hal_ucpd.h"

// Runs the sink as a stream of events handled on one thread: timers and callers post messages, and
// power_usb_pd_msg_handler takes them out one at a time. A CC line change empties the capability
// table and reports the passive current. Source_Capabilities refill the table, a request is
// matched against it and sent, Accept records the chosen object, and PS_RDY turns the request into
// the contract. The req_ fields hold what was asked for, the ctr_ fields what was last settled.
// cap_mutex guards the table for readers on other threads. Allocation comes first, then the start
// event.
#define TAG "UsbPD"

namespace {

constexpr uint32_t kQueueSize = 16;
constexpr uint32_t kCcPollMs = 500;
// A PPS contract lapses if the source hears nothing for too long, so the same request is repeated
// after this many milliseconds.
constexpr uint32_t kPpsKeepAliveMs = 10000;
constexpr uint32_t kFirstEventTimeoutMs = 10;
constexpr uint8_t kHardResetsBeforeFallback = 3;
constexpr uint32_t kDefaultVoltage = 5000;
// Upper limit in mA for what is taken from an advertised capability: a 5000 mA supply is stored as
// 3000, and a request above 3000 then matches nothing.
constexpr uint32_t kCurrentCap = 3000;

// Laid out as PdSinkPowerDataObject: the low ten bits are 300 (300 * 10 mA = 3 A) and the next ten
// are 100 (100 * 50 mV = 5 V). The second object differs only in its voltage field, 180, which
// gives 9 V. Bit 26 is usb_comms.
constexpr uint32_t kSinkPdo5v = 0x0401912Cu;
constexpr uint32_t kSinkPdo9v = 0x0402D12Cu;

// Callers release cap_mutex before reporting. The mutex is not recursive, so a report made under
// it would deadlock if the power service read the capabilities in response.
void report(uint32_t voltage_mv, uint32_t current_ma) {
    Power* power = (Power*)quor_record_open(RECORD_POWER);
    power_on_usb_pd_update(power, voltage_mv, current_ma);
    quor_record_close(RECORD_POWER);
}

// Posts from the sink's own thread never wait: the queue is drained by
// this thread. False: full.
bool post_here_or_wait(PowerUsbPd* pd, const PdMessage* msg) {
    // The owner is recorded by start(); until then every caller counts as foreign and waits for
    // room. Only the owner can get false back, and it then has to do the work directly.
    const bool own = pd->owner && quor_thread_get_current_id() == pd->owner;
    const QuorStatus st =
        quor_message_queue_put(pd->message_queue, msg, own ? 0u : (uint32_t)QuorWaitForever);
    quor_check(own || st == QuorStatusOk);
    return st == QuorStatusOk;
}

// ---- Timers ---------------------------------------------------------------

void post_event(PowerUsbPd* pd, PdEventId event) {
    PdMessage msg;
    memset(&msg, 0, sizeof msg);
    msg.event = event;
    // Copied when the timer fires, so the handler can tell a timeout of an earlier send from one
    // of the current send. Only PdEventIdTxTimeout reads it.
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

// Records the settled contract, which refused() copies back into the req_ fields. A cap_id of 0
// stands for passive mode, with no capability chosen.
void keep_contract(PowerUsbPd* pd, uint32_t voltage, uint32_t current, uint8_t cap_id) {
    pd->ctr_voltage = voltage;
    pd->ctr_current = current;
    pd->ctr_cap_id = cap_id;
}

void stop_keep_alive(PowerUsbPd* pd) {
    quor_timer_stop(pd->pps_keep_alive_timer);
    pd->pps_keep_alive = false;
}

// Picks a capability for the voltage and sends the Request. False means nothing fits; the req_
// fields and the wire are then untouched. After a detach, hard reset or fallback the table is
// empty, so requests fail until new capabilities arrive.
bool send_request(PowerUsbPd* pd, uint32_t voltage, uint32_t current) {
    quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
    const PowerUsbPdCap* chosen = nullptr;
    for (size_t i = 0; i < pd->caps.cap_number; i++) {
        const PowerUsbPdCap* c = &pd->caps.cap[i];
        // A fixed supply must match the voltage exactly. A current of 0 passes for any supply,
        // because the comparison is then against zero.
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
    // Copied so that the mutex is free before the send; the table may be rewritten once it is
    // released.
    const PowerUsbPdCap cap = *chosen;
    quor_mutex_release(pd->cap_mutex);

    // The substituted value also goes into req_current, so the later report and the PPS repeat
    // carry a real figure instead of 0.
    if (current == 0) {
        current = cap.current_max;
    }
    pd->req_voltage = voltage;
    pd->req_current = current;
    pd->req_cap_id = cap.pdo_id;
    uint32_t object;
    if (cap.is_fixed) {
        QUOR_LOG_D(TAG, "Request fixed cap %u", cap.pdo_id);
        // A fixed contract needs no repeats. This also clears the keep-alive flag, so the PS_RDY
        // for this request is reported.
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
        // PPS units are coarser than fixed ones: 9000 mV and 3000 mA become 450 and 60. Division
        // rounds down, so 2990 mA is sent as 59, which is 2950 mA.
        rdo.current = current / 50;
        rdo.voltage = voltage / 20;
        rdo.no_usb_suspend = 1;
        rdo.usb_comms = 1;
        rdo.pdo_id = cap.pdo_id;
        object = rdo.raw;
    }
    pd_wire_send_message(pd, PdOrdSetSOP0, PdMsgRequest, 1, &object);
    // The timer is one-shot, so each PPS request starts the next interval itself. The keep-alive
    // event comes back through this function and so keeps the cycle going.
    if (!cap.is_fixed) {
        quor_check(quor_timer_start(pd->pps_keep_alive_timer, quor_ms_to_ticks(kPpsKeepAliveMs)) ==
                   QuorStatusOk);
    }
    return true;
}

// ---- Line and capabilities ----------------------------------------------------

void set_caps_line(PowerUsbPd* pd, uint8_t line, uint32_t passive) {
    // Line, current and the emptied table change under one lock, so a reader never sees a new line
    // paired with the old source's capabilities.
    quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
    pd->caps.cc_line = line;
    pd->caps.passive_mode_current = passive;
    pd->caps.cap_number = 0;
    pd->caps.cap_id_current = 0;
    quor_mutex_release(pd->cap_mutex);
}

void cc_line_change(PowerUsbPd* pd) {
    uint32_t passive = PdCClineCurrentUsb500ma;
    if (pd->cc_line) {
        quor_hal_ucpd_phy_select(pd->cc_line);
        pd_wire_reset_protocol(pd);
        // A new source is taken to speak revision 3.0 until something else is learned.
        pd->src_rev_id = PdRevision30;
        pd_wire_receiver_on(pd);
        passive = power_usb_pd_level_current(pd->cc_line_level);
    } else {
        pd_wire_receiver_off(pd);
        pd_wire_reset_protocol(pd);
    }
    set_caps_line(pd, pd->cc_line, passive);
    keep_contract(pd, kDefaultVoltage, passive, 0);
    report(kDefaultVoltage, passive);
}

// Gives up on PD but keeps the line: the receiver stays off and the CC level alone sets the
// current. The receiver comes back through cc_line_change, which on_cc_state calls only for a
// different line, such as after unplugging.
void fallback(PowerUsbPd* pd) {
    pd_wire_receiver_off(pd);
    pd_wire_reset_protocol(pd);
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
    // Packs both levels into one value for on_cc_poll to compare: cc1 = 2, cc2 = 0 is 8, and cc1 =
    // 0, cc2 = 3 is 3.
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
    // A repeated report of the same line must stop here, since cc_line_change would discard the
    // capabilities and the running contract.
    if (line == pd->cc_line) {
        return;
    }
    pd->cc_line = line;
    pd->cc_line_level = level;
    QUOR_LOG_D(TAG, "CC change line:%u level:%u", line, level);
    stop_keep_alive(pd);
    // A newly attached source gets its full number of hard resets before the fallback.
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
    // If an event flag is still pending, the change is left to that event. Reading the levels, the
    // flags and cc_irq_last in one critical section keeps an interrupt from changing them between
    // the steps.
    const bool missed =
        state != pd->cc_irq_last &&
        !(quor_hal_ucpd_get_status() & (QUOR_HAL_UCPD_TYPECEVT1 | QUOR_HAL_UCPD_TYPECEVT2));
    if (missed) {
        pd->cc_irq_last = state;
    }
    QUOR_CRITICAL_EXIT();
    if (missed) {
        // Done after the critical section because it takes a mutex and may block.
        on_cc_state(pd, cc1, cc2);
    }
}

void on_hard_reset(PowerUsbPd* pd) {
    pd->req_voltage = kDefaultVoltage;
    pd->req_current = 0;
    stop_keep_alive(pd);
    pd_wire_reset_protocol(pd);
    // The source offers its capabilities afresh after its recovery.
    quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
    pd->caps.cap_id_current = 0;
    pd->caps.cap_number = 0;
    quor_mutex_release(pd->cap_mutex);
    QUOR_LOG_W(TAG, "HRST");
    // Resets one and two return to 5 V with the receiver still in use; the third reaches the limit
    // of 3 and ends PD on this line.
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

// Replaces the table with the supplies the sink can use, fixed and PPS, and skips other types.
// True means objects were present, even if none was stored. The accepted capability id is left
// alone, as the old contract holds until a new one is accepted.
bool parse_capabilities(PowerUsbPd* pd, const uint8_t* data, unsigned nb_objects) {
    if (nb_objects == 0) {
        return false;
    }
    quor_mutex_acquire(pd->cap_mutex, QuorWaitForever);
    size_t stored = 0;
    for (unsigned i = 0; i < nb_objects && stored < POWER_USB_PD_CAP_MAX; i++) {
        PdPowerDataObject pdo;
        pdo.raw = pd_wire_object_of(data, i);
        PowerUsbPdCap* cap = &pd->caps.cap[stored];
        if (pdo.type == 0) {
            cap->is_fixed = true;
            // A fixed supply gets equal limits: a raw voltage of 180 is 180 * 50 = 9000 mV for
            // both, which is why send_request compares voltage_max alone.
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
        // The position counts skipped objects too, because the source looks the request up in its
        // own list. With fixed, battery and PPS objects, the stored ids are 1 and 3 while
        // cap_number is 2.
        cap->pdo_id = (uint8_t)(i + 1);
        stored++;
    }
    pd->caps.cap_number = stored;
    quor_mutex_release(pd->cap_mutex);
    return true;
}

// Puts the request back to the settled contract, so a later keep-alive repeats that and not the
// refused values.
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
            // Accept only names the capability. The supply may still be moving, so voltage and
            // current are reported at PS_RDY.
            pd->caps.cap_id_current = pd->req_cap_id;
            quor_mutex_release(pd->cap_mutex);
            break;
        case PdMsgPsRdy:
            // This PS_RDY answers a keep-alive repeat; the contract is the same, so the power
            // service is not told again.
            if (pd->pps_keep_alive) {
                pd->pps_keep_alive = false;
                break;
            }
            keep_contract(pd, pd->req_voltage, pd->req_current, pd->req_cap_id);
            report(pd->req_voltage, pd->req_current);
            break;
        case PdMsgGetSinkCaps: {
            const uint32_t objects[2] = {kSinkPdo5v, kSinkPdo9v};
            pd_wire_send_message(pd, PdOrdSetSOP0, PdMsgSinkCaps, 2, objects);
            break;
        }
        case PdMsgReject:
        case PdMsgWait:
            refused(pd, h.msg_type);
            break;
        case PdMsgPing:
            break;
        case PdMsgSoftReset:
            // A soft reset restarts the message ids, so the protocol state is cleared before the
            // Accept goes out.
            pd_wire_reset_protocol(pd);
            stop_keep_alive(pd);
            pd_wire_send_control(pd, PdMsgAccept);
            break;
        default:
            pd_wire_send_not_supported(pd);
            QUOR_LOG_W(TAG, "Unsupported control msg %u", h.msg_type);
            break;
    }
}

void parse_sop0(PowerUsbPd* pd, const uint8_t* data) {
    PdHeaderSop0 h;
    h.raw = pd_wire_header_of(data);
    // Only messages from a port that is both power source and downstream-facing are handled.
    if (h.power_role != PdPowerRoleSrc || h.data_role != PdDataRoleDFP) {
        return;
    }
    // Handled ahead of the duplicate check because a GoodCRC carries the id of the message it
    // acknowledges. Stored in rx_last_id, it could make the source's next message look like a
    // repeat.
    if (!h.extended && h.nb_objects == 0 && h.msg_type == PdMsgGoodCrc) {
        pd_wire_on_goodcrc(pd, h.msg_id);
        return;
    }
    // Soft_Reset is exempt from the duplicate check: it carries id 0, which may equal the last id
    // seen.
    const bool soft_reset = !h.extended && h.nb_objects == 0 && h.msg_type == PdMsgSoftReset;
    // A retransmission whose GoodCRC the source missed: acknowledged, dropped.
    if (!soft_reset && h.msg_id == pd->rx_last_id) {
        QUOR_LOG_D(TAG, "Duplicate msg id %u", h.msg_id);
        return;
    }
    pd->rx_last_id = (int8_t)h.msg_id;
    if (h.extended) {
        pd_wire_send_not_supported(pd);
        QUOR_LOG_W(TAG, "Unsupported ext msg %u", h.msg_type);
    } else if (h.nb_objects > 0) {
        if (h.msg_type == PdMsgSourceCaps) {
            if (parse_capabilities(pd, data, h.nb_objects)) {
                PdMessage msg;
                memset(&msg, 0, sizeof msg);
                msg.event = PdEventIdRequest;
                // The standard expects a Request in answer to the capabilities. Asking for 5 V
                // with current 0 takes the matching supply's maximum as a first contract.
                msg.request_power.voltage_mv = kDefaultVoltage;
                msg.request_power.current_ma = 0;
                if (!post_here_or_wait(pd, &msg)) {
                    send_request(pd, kDefaultVoltage, 0);
                }
            }
        } else {
            pd_wire_send_not_supported(pd);
            QUOR_LOG_W(TAG, "Unsupported data msg %u", h.msg_type);
        }
    } else {
        parse_control(pd, h);
    }
    // The id stored above belongs to the old numbering. As ids run from 0 to 7, -1 matches none,
    // so the next message is accepted whatever its id.
    if (soft_reset) {
        pd->rx_last_id = -1;
    }
}

void start(PowerUsbPd* pd) {
    quor_check(!pd->started);
    // Set before anything can post from here, since post_here_or_wait uses it to avoid waiting on
    // its own queue.
    pd->owner = quor_thread_get_current_id();
    // A missing report is not fatal: reset_source reads the CC levels itself, and the periodic
    // poll catches later changes.
    if (!pd_wire_init(pd, kFirstEventTimeoutMs)) {
        QUOR_LOG_W(TAG, "No Type-C report at start");
    }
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
        // Covers an unconnected line and unknown levels too, so the result is never below 500 mA.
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
    // Created with its single token available, so the transmitter counts as idle before the first
    // send.
    pd->tx_idle_sem = quor_semaphore_alloc(1, 1);
    pd->cap_mutex = quor_mutex_alloc(QuorMutexTypeNormal);
    pd->rx_last_id = -1;
    pd->src_rev_id = PdRevision30;
    pd->ctr_voltage = kDefaultVoltage;
    *pd_queue = pd->message_queue;
    return pd;
}

// Only posts the event. The setup runs in start() on the thread that handles the queue, which
// becomes the owner; a second start event fails the check there.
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
    // Reached with false only on the sink's own thread with a full queue; the request then goes
    // out at once, ahead of the queued events. Whether a capability matched is not passed back to
    // the caller.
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
    // No wait is needed: the event loop calls this when the queue holds a message, and one call
    // takes one message.
    quor_check(quor_message_queue_get(pd->message_queue, &msg, 0) == QuorStatusOk);
    switch (msg.event) {
        case PdEventIdCCState:
            on_cc_state(pd, msg.cc_state.cc1, msg.cc_state.cc2);
            break;
        case PdEventIdRxDone:
            // A message received before the line was lost may still be queued; it belongs to a
            // source that is gone.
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
            // Set before sending so that the answering PS_RDY is taken as a repeat. If nothing was
            // sent, no answer will come, and a flag left set would swallow the PS_RDY of the next
            // real request.
            pd->pps_keep_alive = true;
            if (!send_request(pd, pd->req_voltage, pd->req_current)) {
                pd->pps_keep_alive = false;
            }
            break;
        case PdEventIdTxTimeout:
            pd_wire_on_tx_timeout(pd, msg.tx_sequence);
            break;
        default:
            quor_crash("Unknown USB PD event");
    }
}
}
