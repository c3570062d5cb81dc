// The USB PD sink's state, shared by its two halves: the wire layer
// (power_usb_pd_wire.cpp: the UCPD interrupt, GoodCRC, sending with retries,
// message ids) and the policy (power_usb_pd.cpp: CC lines, capabilities,
// requests, hard resets, the event handler).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "applications/services/power/power_service/power_usb_pd.h"
#include "core/message_queue.h"
#include "core/mutex.h"
#include "core/semaphore.h"
#include "core/thread.h"
#include "core/timer.h"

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

    // The GPDMA1 channels that move the bytes of messages.
    uint32_t rx_dma_ch;
    uint32_t tx_dma_ch;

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

// ---- Wire layer -------------------------------------------------------------

uint16_t pd_wire_header_of(const uint8_t* data);
// Data object `index` (0-based) of a raw message.
uint32_t pd_wire_object_of(const uint8_t* data, unsigned index);

// Two DMA channels allocated, the peripheral set up, the interrupt handler
// installed. False: the detectors gave no first report within timeout_ms.
bool pd_wire_init(PowerUsbPd* pd, uint32_t timeout_ms);
// The receiver listening on the selected line (its interrupts unmasked).
void pd_wire_receiver_on(PowerUsbPd* pd);
void pd_wire_receiver_off(PowerUsbPd* pd);

// A new protocol session: message ids start again and nothing is pending.
void pd_wire_reset_protocol(PowerUsbPd* pd);
// Sends an SOP message and waits for its GoodCRC (retried by the timer).
void pd_wire_send_message(PowerUsbPd* pd, uint8_t ord_set, uint8_t type, uint8_t nb_objects,
                          const uint32_t* objects);
void pd_wire_send_control(PowerUsbPd* pd, uint8_t type);
// Not_Supported under revision 3.0, Reject under earlier ones.
void pd_wire_send_not_supported(PowerUsbPd* pd);
// The GoodCRC timer of the send `sequence` expired.
void pd_wire_on_tx_timeout(PowerUsbPd* pd, uint32_t sequence);
// A GoodCRC from the source for the message last sent: true when it was the
// one awaited (the next message id is then in use).
bool pd_wire_on_goodcrc(PowerUsbPd* pd, uint8_t msg_id);
