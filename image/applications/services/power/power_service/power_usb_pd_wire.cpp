// The USB PD sink's wire layer: what the interrupt does (Type-C events,
// reception, GoodCRC), and sending messages with their GoodCRC wait.
#include <string.h>

#include "applications/services/power/power_service/power_usb_pd_i.h"
#include "core/check.h"
#include "core/kernel.h"
#include "core/log.h"
#include "targets/hal/quor_hal_dma.h"
#include "targets/hal/quor_hal_ucpd.h"

// Moves USB PD messages between the UCPD peripheral and the sink's policy. The interrupt handler
// posts CC changes, receptions, errors and hard resets to message_queue without waiting, and
// answers a queued message with GoodCRC itself. Outgoing messages are built in tx_buf and started
// together with the retry timer; a matching GoodCRC then ends the send, or a time-out repeats it.
// Messages and GoodCRC share one transmitter, guarded by tx_idle_sem, which the interrupt gives
// back when a transmission ends. pd_wire_init() must come first, then pd_wire_receiver_on().
#define TAG "UsbPD"

namespace {

constexpr uint32_t kTxIdleWaitMs = 10;
// The GoodCRC wait, counted from handing the message over: the longest
// message (1.5 ms on the wire), its GoodCRC and the 1 ms tick's rounding.
constexpr uint32_t kGoodCrcTicks = 4;
// Retries after the first send: a message goes out at most three times.
constexpr uint8_t kRetryCount = 2;

// The transmit-end events belong here too, since the interrupt frees tx_idle_sem on them.
constexpr uint32_t kRxIrqs = QUOR_HAL_UCPD_RXORDDET | QUOR_HAL_UCPD_RXMSGEND |
                             QUOR_HAL_UCPD_TXMSGSENT | QUOR_HAL_UCPD_TXMSGDISC |
                             QUOR_HAL_UCPD_TXMSGABT;
constexpr uint32_t kTxEnd =
    QUOR_HAL_UCPD_TXMSGSENT | QUOR_HAL_UCPD_TXMSGDISC | QUOR_HAL_UCPD_TXMSGABT;

// The revision follows the source's last one. A Request (type 2) with one object and id 3 under
// revision 3.0 gives 0x1682.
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

// ---- Interrupt ------------------------------------------------------------

bool is_ack_required(PowerUsbPd* pd, uint8_t ord_set, PdHeaderSop0 h) {
    if (ord_set != PdOrdSetSOP0 || h.power_role != PdPowerRoleSrc || h.data_role != PdDataRoleDFP) {
        return false;
    }
    // Learned before the GoodCRC is built, so that the answer already carries the source's
    // revision, capped at 3.0.
    pd->src_rev_id = h.revision > PdRevision30 ? (uint8_t)PdRevision30 : (uint8_t)h.revision;
    if (h.nb_objects == 0) {
        // GoodCRC lies below GotoMin, so an acknowledgement is never itself acknowledged.
        return h.msg_type >= PdMsgGotoMin && h.msg_type <= PdMsgGetRevision;
    }
    return (h.msg_type >= PdMsgSourceCaps && h.msg_type <= PdMsgRevision) ||
           h.msg_type == PdMsgVendor;
}

void send_goodcrc(PowerUsbPd* pd, uint8_t msg_id) {
    const uint16_t h = sink_header(pd, PdMsgGoodCrc, 0, msg_id);
    pd->goodcrc_buf[0] = (uint8_t)h;
    pd->goodcrc_buf[1] = (uint8_t)(h >> 8);
    // An interrupt cannot wait. `took` records whether the semaphore was taken here, so that a
    // failed start gives back only its own hold.
    const bool took = quor_semaphore_acquire(pd->tx_idle_sem, 0) == QuorStatusOk;
    if (!quor_hal_ucpd_tx_start(pd->goodcrc_buf, 2, QUOR_HAL_UCPD_ORDSET_SOP) && took) {
        quor_semaphore_release(pd->tx_idle_sem);
    }
}

void rx_arm(PowerUsbPd* pd) {
    quor_hal_ucpd_rx_arm(pd->rx_msg.rx_done.data, sizeof pd->rx_msg.rx_done.data);
}

void post_from_irq(PowerUsbPd* pd, PdEventId event) {
    PdMessage msg;
    memset(&msg, 0, sizeof msg);
    msg.event = event;
    quor_message_queue_put(pd->message_queue, &msg, 0);
}

void ucpd_irq_handler(void* context) {
    PowerUsbPd* pd = (PowerUsbPd*)context;
    const uint32_t sr = quor_hal_ucpd_get_status();

    if (sr & (QUOR_HAL_UCPD_TYPECEVT1 | QUOR_HAL_UCPD_TYPECEVT2)) {
        quor_hal_ucpd_clear(QUOR_HAL_UCPD_TYPECEVT1 | QUOR_HAL_UCPD_TYPECEVT2);
        const uint8_t cc1 = quor_hal_ucpd_cc_state(1);
        const uint8_t cc2 = quor_hal_ucpd_cc_state(2);
        quor_hal_ucpd_cc_detectors(false);
        // One value for both lines while levels stay within 0 to 3: (3, 0) gives 12, (0, 3) gives
        // 3. An unchanged pair is not posted again.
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
    // Handled before reception, so a GoodCRC sent in the same pass can find the transmitter free.
    if (sr & kTxEnd) {
        quor_hal_ucpd_clear(sr & kTxEnd);
        quor_semaphore_release(pd->tx_idle_sem);
    }
    if (sr & QUOR_HAL_UCPD_RXORDDET) {
        quor_hal_ucpd_clear(QUOR_HAL_UCPD_RXORDDET);
        // Kept for the end of the message, which may come in a later interrupt.
        pd->rx_irq_ord_set = quor_hal_ucpd_rx_ordset();
    }
    if (sr & QUOR_HAL_UCPD_RXMSGEND) {
        const size_t len = quor_hal_ucpd_rx_stop();
        quor_hal_ucpd_clear(QUOR_HAL_UCPD_RXMSGEND | QUOR_HAL_UCPD_RXOVR);
        PdHeaderSop0 h;
        // With fewer than two bytes there is no header to read. Otherwise the length must match
        // the object count: two objects need 10 bytes, so 6 are refused.
        h.raw = len >= 2 ? pd_wire_header_of(pd->rx_msg.rx_done.data) : 0;
        // A damaged message is not acknowledged: the source sends it again.
        const bool whole = !(sr & (QUOR_HAL_UCPD_RXERR | QUOR_HAL_UCPD_RXOVR)) && len >= 2 &&
                           len == 2u + 4u * h.nb_objects;
        if (!whole) {
            post_from_irq(pd, PdEventIdRxError);
        } else {
            pd->rx_msg.event = PdEventIdRxDone;
            pd->rx_msg.rx_done.ord_set_type = pd->rx_irq_ord_set;
            // Queued first, acknowledged second: if the queue is full the source gets no GoodCRC
            // and sends the message again.
            if (quor_message_queue_put(pd->message_queue, &pd->rx_msg, 0) == QuorStatusOk &&
                is_ack_required(pd, pd->rx_irq_ord_set, h)) {
                send_goodcrc(pd, h.msg_id);
            }
        }
        // Only now, because the next reception writes into the same rx_msg.
        rx_arm(pd);
    }
    if (sr & QUOR_HAL_UCPD_RXHRSTDET) {
        quor_hal_ucpd_clear(QUOR_HAL_UCPD_RXHRSTDET);
        post_from_irq(pd, PdEventIdHrst);
    }
    if (sr & (QUOR_HAL_UCPD_HRSTSENT | QUOR_HAL_UCPD_HRSTDISC | QUOR_HAL_UCPD_TXUND)) {
        quor_hal_ucpd_clear(
            sr & (QUOR_HAL_UCPD_HRSTSENT | QUOR_HAL_UCPD_HRSTDISC | QUOR_HAL_UCPD_TXUND));
    }
}

// ---- Transmission -----------------------------------------------------------

void transmit(PowerUsbPd* pd) {
    if (quor_semaphore_acquire(pd->tx_idle_sem, quor_ms_to_ticks(kTxIdleWaitMs)) != QuorStatusOk) {
        // The retry below sends it again once the transmitter is back.
        QUOR_LOG_W(TAG, "Tx busy");
    } else if (!quor_hal_ucpd_tx_start(pd->tx_buf, pd->tx_len, QUOR_HAL_UCPD_ORDSET_SOP)) {
        // Nothing was started, so no transmit-end interrupt would release it.
        quor_semaphore_release(pd->tx_idle_sem);
    }
    // Set even when the transmitter was busy or refused the start, so that the time-out tries
    // again.
    pd->tx_awaiting_ack = true;
    // Marks expiries of earlier sends as stale: one carrying 7 is ignored once this is 8.
    pd->tx_sequence++;
    quor_check(quor_timer_start(pd->tx_retry_timer, kGoodCrcTicks) == QuorStatusOk);
}

}  // namespace

uint16_t pd_wire_header_of(const uint8_t* data) {
    return (uint16_t)(data[0] | data[1] << 8);
}

uint32_t pd_wire_object_of(const uint8_t* data, unsigned index) {
    // Skips the two header bytes: object 1 starts at byte 6. The caller must keep index below the
    // message's object count.
    const uint8_t* p = data + 2 + 4 * index;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

bool pd_wire_init(PowerUsbPd* pd, uint32_t timeout_ms) {
    quor_check(quor_hal_dma_allocate_gpdma_channel(&pd->rx_dma_ch));
    quor_check(quor_hal_dma_allocate_gpdma_channel(&pd->tx_dma_ch));
    const bool seen = quor_hal_ucpd_init(pd->rx_dma_ch, pd->tx_dma_ch, timeout_ms);
    // Installed even when the detectors gave no report in time.
    quor_hal_ucpd_set_isr(ucpd_irq_handler, pd);
    return seen;
}

void pd_wire_receiver_on(PowerUsbPd* pd) {
    // Armed before the interrupts are unmasked, so the first message has a buffer.
    rx_arm(pd);
    quor_hal_ucpd_irq_enable(kRxIrqs, true);
}

void pd_wire_receiver_off(PowerUsbPd* pd) {
    (void)pd;
    quor_hal_ucpd_rx_enable(false);
    quor_hal_ucpd_rx_stop();
    quor_hal_ucpd_irq_enable(kRxIrqs, false);
}

void pd_wire_reset_protocol(PowerUsbPd* pd) {
    pd->tx_msg_id = 0;
    // No real id is -1, so a first message with id 0 is not taken for a duplicate.
    pd->rx_last_id = -1;
    pd->tx_awaiting_ack = false;
    // Stopping the timer does not recall an expiry already on its way; the new number makes it
    // stale.
    pd->tx_sequence++;
    quor_timer_stop(pd->tx_retry_timer);
}

void pd_wire_send_message(PowerUsbPd* pd, uint8_t ord_set, uint8_t type, uint8_t nb_objects,
                          const uint32_t* objects) {
    // transmit() always uses the SOP ordered set, so no other can be asked for.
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

void pd_wire_send_control(PowerUsbPd* pd, uint8_t type) {
    pd_wire_send_message(pd, PdOrdSetSOP0, type, 0, nullptr);
}

void pd_wire_send_not_supported(PowerUsbPd* pd) {
    // An equality is enough, as src_rev_id is capped at 3.0 on reception.
    pd_wire_send_control(pd, pd->src_rev_id == PdRevision30 ? PdMsgNotSupported : PdMsgReject);
}

void pd_wire_on_tx_timeout(PowerUsbPd* pd, uint32_t sequence) {
    if (!pd->tx_awaiting_ack || sequence != pd->tx_sequence) {
        return;
    }
    if (pd->tx_retries < kRetryCount) {
        pd->tx_retries++;
        QUOR_LOG_D(TAG, "Retry %u of msg %u", pd->tx_retries, pd->tx_msg_id);
        // tx_buf is sent unchanged, with the same message id, so the source can recognise a
        // repeat.
        transmit(pd);
    } else {
        pd->tx_awaiting_ack = false;
        QUOR_LOG_W(TAG, "No GoodCRC for msg %u", pd->tx_msg_id);
    }
}

bool pd_wire_on_goodcrc(PowerUsbPd* pd, uint8_t msg_id) {
    if (!pd->tx_awaiting_ack || msg_id != pd->tx_msg_id) {
        return false;
    }
    pd->tx_awaiting_ack = false;
    quor_timer_stop(pd->tx_retry_timer);
    // The id has three bits: 7 is followed by 0.
    pd->tx_msg_id = (uint8_t)((pd->tx_msg_id + 1) % 8);
    return true;
}
