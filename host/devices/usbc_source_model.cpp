/*
 * Plays a USB-C charger opposite the UCPD model: it puts up Rp and VBUS, offers its capabilities,
 * judges the sink's Request and moves VBUS to the agreed contract. Outgoing messages go through
 * send(), which keeps one in pending_ and repeats it until the sink's GoodCRC arrives in
 * frame_from_sink(); the callbacks given to send() carry the exchange on from there. Incoming
 * messages are acknowledged first and reach handle() once that acknowledgement is off the wire.
 * state_ and ams_ decide which messages fit, and a configured fault bends single steps of this
 * path.
 */
#include "devices/usbc_source_model.h"

#include <cstdio>

namespace board {

namespace {

// Message types of the standard.
enum : uint8_t {
    kGoodCrc = 1,
    kAccept = 3,
    kReject = 4,
    kPing = 5,
    kPsRdy = 6,
    kGetSinkCap = 8,
    kWait = 12,
    kSoftReset = 13,
    kNotSupported = 16,
};
enum : uint8_t { kSourceCaps = 1, kRequest = 2, kSinkCaps = 4 };

constexpr uint64_t kBusyRetryNs = 50'000;

uint32_t rp_current(uint8_t level) {
    return level == 3 ? 3000 : level == 2 ? 1500 : 500;
}

}  // namespace

// Type bits 00, voltage in 50 mV steps from bit 10, current in 10 mA steps from bit 0: 9000 mV and
// 2000 mA give 180 << 10 | 200 = 0x2D0C8. The fields are not masked, so a current of 10240 mA or
// more would run into the voltage.
uint32_t usbc_fixed_pdo(uint32_t mv, uint32_t ma) {
    return (mv / 50) << 10 | (ma / 10);
}

uint32_t usbc_pps_apdo(uint32_t min_mv, uint32_t max_mv, uint32_t ma) {
    return 3u << 30 | (max_mv / 100) << 17 | (min_mv / 100) << 8 | (ma / 50);
}

uint32_t usbc_battery_pdo(uint32_t min_mv, uint32_t max_mv, uint32_t mw) {
    return 1u << 30 | (max_mv / 50) << 20 | (min_mv / 50) << 10 | (mw / 250);
}

uint32_t usbc_variable_pdo(uint32_t min_mv, uint32_t max_mv, uint32_t ma) {
    return 2u << 30 | (max_mv / 50) << 20 | (min_mv / 50) << 10 | (ma / 10);
}

// On success the whole of *config is replaced, so a line, Rp level or fault has to be set after
// the preset. An unknown name leaves *config untouched.
bool usbc_source_preset(const std::string& name, UsbcSourceConfig* config) {
    UsbcSourceConfig c;
    if (name == "5v") {
        c.pdos = {usbc_fixed_pdo(5000, 3000)};
    } else if (name == "pd-9v") {
        c.pdos = {usbc_fixed_pdo(5000, 3000), usbc_fixed_pdo(9000, 2000)};
    } else if (name == "pps") {
        c.pdos = {usbc_fixed_pdo(5000, 3000), usbc_pps_apdo(3300, 11000, 3000)};
    } else if (name == "5a") {
        c.pdos = {usbc_fixed_pdo(5000, 5000), usbc_fixed_pdo(9000, 5000)};
    } else {
        return false;
    }
    *config = c;
    return true;
}

bool usbc_fault_from_name(const std::string& name, UsbcFault* fault) {
    static const struct {
        const char* name;
        UsbcFault fault;
    } kNames[] = {
        {"none", UsbcFault::None},
        {"never-answers", UsbcFault::NeverAnswers},
        {"drop-goodcrc", UsbcFault::DropGoodCrc},
        {"soft-reset", UsbcFault::SoftReset},
        {"ping", UsbcFault::Ping},
        {"get-sink-cap", UsbcFault::GetSinkCap},
        {"reject", UsbcFault::Reject},
        {"wait", UsbcFault::Wait},
    };
    for (const auto& n : kNames) {
        if (name == n.name) {
            *fault = n.fault;
            return true;
        }
    }
    return false;
}

UsbcSourceModel::UsbcSourceModel(mcu::UcpdModel& ucpd, VbusSink vbus)
    : ucpd_(ucpd), vbus_(std::move(vbus)) {}

UsbcSourceModel::~UsbcSourceModel() {
    cancel_all();
    ucpd_.attach_partner(nullptr, 0);
}

void UsbcSourceModel::note(const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%10.3f ms ", double(mcu::now_ns()) / 1e6);
    log_.push_back(stamp + line);
}

void UsbcSourceModel::set_vbus(uint32_t mv, uint32_t ma) {
    vbus_mv_ = mv;
    if (vbus_) {
        vbus_(mv, ma);
    }
}

// Reads plugged_ and config_.line, so plug() and unplug() update those first. The CC line not in
// use gets 0, and without a plug both do.
void UsbcSourceModel::set_rp(uint8_t level) {
    if (!plugged_) {
        ucpd_.set_cc(0, 0);
    } else if (config_.line == 2) {
        ucpd_.set_cc(0, level);
    } else {
        ucpd_.set_cc(level, 0);
    }
}

void UsbcSourceModel::cancel_all() {
    for (uint64_t* ev :
         {&ev_tx_, &ev_ack_, &ev_state_, &ev_response_, &ev_pps_, &ev_ams_, &ev_goodcrc_}) {
        mcu::cancel(*ev);
        *ev = 0;
    }
    pending_.active = false;
}

// Arms a one-shot timer, replacing whatever the slot held. The slot is zeroed before fn runs, so
// fn may arm the same slot again and a zero slot means idle, as evaluate_request() relies on for
// ev_ams_. The lambda keeps the slot's address, so the slot must outlive the timer.
void UsbcSourceModel::schedule(uint64_t& slot, uint64_t delay_ns, std::function<void()> fn) {
    mcu::cancel(slot);
    uint64_t* where = &slot;
    slot = mcu::schedule_in(delay_ns, [where, fn = std::move(fn)] {
        *where = 0;
        fn();
    });
}

void UsbcSourceModel::plug(const UsbcSourceConfig& config) {
    cancel_all();
    config_ = config;
    plugged_ = true;
    ams_ = Ams::None;
    ams_done_ = false;
    tx_id_ = 0;
    rx_last_id_ = -1;
    caps_count_ = 0;
    contract_ = Contract{};
    ucpd_.attach_partner(this, config_.line);
    set_rp(config_.rp_level);
    set_vbus(5000, rp_current(config_.rp_level));
    note("plug");
    state_ = State::Startup;
    if (config_.fault != UsbcFault::NeverAnswers && !config_.pdos.empty()) {
        schedule(ev_state_, kTypeCSendSourceCapNs, [this] { send_caps(); });
    }
}

void UsbcSourceModel::unplug() {
    cancel_all();
    plugged_ = false;
    state_ = State::Detached;
    contract_ = Contract{};
    set_rp(0);
    ucpd_.attach_partner(nullptr, 0);
    set_vbus(0, 0);
    note("unplug");
}

// Builds the 16-bit header and then the objects, low byte first. Source_Capabilities with two
// objects and id 0 gives 0x21A1, sent as A1 21. The count field has three bits, so at most seven
// objects fit.
std::vector<uint8_t> UsbcSourceModel::message(uint8_t type, const std::vector<uint32_t>& objects) {
    // Source, DFP, revision 3.0.
    const uint16_t h = uint16_t(type | 1u << 5 | 2u << 6 | 1u << 8 | (tx_id_ & 7u) << 9 |
                                (objects.size() & 7u) << 12);
    std::vector<uint8_t> bytes = {uint8_t(h), uint8_t(h >> 8)};
    for (uint32_t o : objects) {
        for (unsigned i = 0; i < 4; i++) {
            bytes.push_back(uint8_t(o >> (8 * i)));
        }
    }
    return bytes;
}

// Holds one message at a time: a call while another waits for its GoodCRC replaces it and its
// callbacks. tx_id_ is not advanced here but when the GoodCRC arrives, so repeats carry the same
// id and the sink can tell them from new messages.
void UsbcSourceModel::send(uint8_t type, const std::vector<uint32_t>& objects,
                           std::function<void()> on_ack, std::function<void()> on_fail) {
    pending_.payload = message(type, objects);
    pending_.id = tx_id_;
    pending_.retries = 0;
    pending_.active = true;
    pending_.on_ack = std::move(on_ack);
    pending_.on_fail = std::move(on_fail);
    char text[64];
    std::snprintf(text, sizeof text, "src %s %u id %u", objects.empty() ? "ctrl" : "data", type,
                  tx_id_);
    note(text);
    transmit();
}

void UsbcSourceModel::transmit() {
    if (!pending_.active) {
        return;
    }
    if (!ucpd_.send_to_sink(mcu::PdOrderedSet::Sop, pending_.payload)) {
        schedule(ev_tx_, kBusyRetryNs, [this] { transmit(); });
        return;
    }
    const uint64_t frame =
        mcu::UcpdModel::frame_ns(pending_.payload.size(), mcu::UcpdModel::kPartnerBitNs);
    schedule(ev_ack_, frame + kReceiveNs, [this] { goodcrc_timeout(); });
}

void UsbcSourceModel::goodcrc_timeout() {
    if (!pending_.active) {
        return;
    }
    if (pending_.retries < kRetryCount) {
        pending_.retries++;
        note("src retry");
        transmit();
        return;
    }
    // Cleared before on_fail, which may call send() and make a new message active. Reject and Wait
    // pass no callback, so their loss is only noted.
    pending_.active = false;
    note("src no GoodCRC");
    if (pending_.on_fail) {
        pending_.on_fail();
    }
}

// Goes past pending_, so it does not disturb a message of the source's own that awaits its
// acknowledgement. If the line is busy it is not tried again.
void UsbcSourceModel::send_goodcrc(uint8_t id) {
    const uint16_t h = uint16_t(kGoodCrc | 1u << 5 | 2u << 6 | 1u << 8 | (id & 7u) << 9);
    const std::vector<uint8_t> bytes = {uint8_t(h), uint8_t(h >> 8)};
    schedule(ev_goodcrc_, kTransmitNs, [this, bytes] {
        if (!ucpd_.send_to_sink(mcu::PdOrderedSet::Sop, bytes)) {
            note("src GoodCRC lost: line busy");
        }
    });
}

void UsbcSourceModel::send_caps() {
    state_ = State::SendCaps;
    caps_sent_++;
    send(
        kSourceCaps, config_.pdos,
        [this] {
            state_ = State::WaitRequest;
            schedule(ev_response_, kSenderResponseNs, [this] {
                note("src no Request in tSenderResponse");
                send_hard_reset();
            });
        },
        [this] { caps_failed(); });
}

void UsbcSourceModel::caps_failed() {
    // Nobody acknowledged: the sink may not speak PD. Offered again a few times.
    tx_id_ = uint8_t((tx_id_ + 1) % 8);
    if (++caps_count_ < kCapsCount) {
        state_ = State::Startup;
        schedule(ev_state_, kTypeCSendSourceCapNs, [this] { send_caps(); });
    }
}

void UsbcSourceModel::send_hard_reset() {
    if (!plugged_) {
        return;
    }
    if (!ucpd_.send_to_sink(mcu::PdOrderedSet::HardReset, {})) {
        schedule(ev_tx_, kBusyRetryNs, [this] { send_hard_reset(); });
        return;
    }
    hard_resets_sent_++;
    note("src Hard Reset");
    start_hard_reset();
}

// Used for a Hard Reset in either direction. VBUS stays up for kPsHardResetNs, is off for
// kSrcRecoverNs, then returns at 5 V and the capabilities are offered from id 0. The nested steps
// share ev_state_, so plug() or unplug() can stop the sequence at any step. ams_done_ is kept, so
// a finished exchange of the source's own is not repeated.
void UsbcSourceModel::start_hard_reset() {
    cancel_all();
    state_ = State::Recovery;
    ams_ = Ams::None;
    tx_id_ = 0;
    rx_last_id_ = -1;
    contract_ = Contract{};
    set_rp(config_.rp_level);
    schedule(ev_state_, kPsHardResetNs, [this] {
        set_vbus(0, 0);
        schedule(ev_state_, kSrcRecoverNs, [this] {
            set_vbus(5000, rp_current(config_.rp_level));
            caps_count_ = 0;
            state_ = State::Startup;
            schedule(ev_state_, kTypeCSendSourceCapNs, [this] { send_caps(); });
        });
    });
}

void UsbcSourceModel::frame_from_sink(const mcu::PdFrame& frame) {
    if (!plugged_ || config_.fault == UsbcFault::NeverAnswers) {
        return;
    }
    if (frame.set == mcu::PdOrderedSet::HardReset) {
        hard_resets_received_++;
        note("snk Hard Reset");
        start_hard_reset();
        return;
    }
    if (frame.set != mcu::PdOrderedSet::Sop || frame.payload.size() < 2 ||
        frame.crc != mcu::pd_crc32(frame.payload.data(), frame.payload.size())) {
        note("snk frame dropped (ordered set, length or CRC)");
        return;
    }
    const uint16_t h = uint16_t(frame.payload[0] | frame.payload[1] << 8);
    const uint8_t type = h & 0x1Fu;
    const uint8_t id = (h >> 9) & 7u;
    const unsigned nb = (h >> 12) & 7u;
    const bool sink_ufp = !(h & (1u << 8)) && !(h & (1u << 5));
    if (!sink_ufp || frame.payload.size() != 2 + 4 * nb || (h & 0x8000u)) {
        unexpected_++;
        note("snk bad header");
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "snk %s %u id %u", nb ? "data" : "ctrl", type, id);
    note(text);
    if (nb == 0 && type == kGoodCrc) {
        if (!pending_.active || id != pending_.id) {
            return;
        }
        // A first acknowledgement of the capabilities is "lost".
        if (config_.fault == UsbcFault::DropGoodCrc && acks_ignored_ == 0 &&
            state_ == State::SendCaps) {
            // ev_ack_ is left running, so goodcrc_timeout() sends the capabilities again with the
            // same id.
            acks_ignored_++;
            note("src ignores the GoodCRC");
            return;
        }
        mcu::cancel(ev_ack_);
        ev_ack_ = 0;
        pending_.active = false;
        tx_id_ = uint8_t((tx_id_ + 1) % 8);
        if (pending_.on_ack) {
            // Copied because the callback may call send(), which overwrites pending_.on_ack while
            // it is still running. For the same reason the timer, active flag and id are settled
            // beforehand.
            auto fn = pending_.on_ack;
            fn();
        }
        return;
    }
    // The first Request is "corrupted": no GoodCRC, the sink must retry.
    if (config_.fault == UsbcFault::DropGoodCrc && goodcrcs_dropped_ == 0 && nb == 1 &&
        type == kRequest) {
        // Leaves before rx_last_id_ is set, so the sink's retry with the same id counts as new.
        goodcrcs_dropped_++;
        note("src drops the GoodCRC");
        return;
    }
    // A duplicate is acknowledged too: the sink repeats a message when it missed the first
    // GoodCRC. Only the handling is skipped.
    send_goodcrc(id);
    if (int(id) == rx_last_id_) {
        note("snk duplicate dropped");
        return;
    }
    rx_last_id_ = id;
    // Answered once the GoodCRC is off the wire.
    const uint64_t after = kTransmitNs +
                           mcu::UcpdModel::frame_ns(2, mcu::UcpdModel::kPartnerBitNs) +
                           mcu::UcpdModel::kPartnerBitNs * 8;
    std::vector<uint8_t> payload = frame.payload;
    schedule(ev_rx_, after, [this, type, nb, payload] { handle(type, nb, payload); });
}

void UsbcSourceModel::handle(uint8_t type, unsigned nb, const std::vector<uint8_t>& payload) {
    auto object = [&](unsigned i) {
        const uint8_t* p = payload.data() + 2 + 4 * i;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    if (nb == 1 && type == kRequest) {
        requests_++;
        // Ready is allowed so that a sink can ask for another voltage or renew a PPS contract. In
        // other states, such as Transition or Ams, the Request is counted and gets no answer
        // beyond its GoodCRC.
        if (state_ != State::WaitRequest && state_ != State::Ready) {
            unexpected_++;
            return;
        }
        mcu::cancel(ev_response_);
        ev_response_ = 0;
        evaluate_request(object(0));
        return;
    }
    if (nb > 0 && type == kSinkCaps && ams_ == Ams::GetSinkCap) {
        sink_caps_.clear();
        for (unsigned i = 0; i < nb; i++) {
            sink_caps_.push_back(object(i));
        }
        end_ams();
        return;
    }
    if (nb == 0 && type == kAccept && ams_ == Ams::SoftReset) {
        soft_reset_accepted_ = true;
        mcu::cancel(ev_response_);
        ev_response_ = 0;
        ams_ = Ams::None;
        ams_done_ = true;
        set_rp(config_.rp_level);
        send_caps();
        return;
    }
    unexpected_++;
}

void UsbcSourceModel::evaluate_request(uint32_t rdo) {
    const unsigned pos = rdo >> 28;
    Contract offer;
    bool valid = pos >= 1 && pos <= config_.pdos.size();
    if (valid) {
        const uint32_t pdo = config_.pdos[pos - 1];
        const unsigned type = pdo >> 30;
        if (type == 0) {
            // With 9 V at 2 A offered, a current field of 200 asks for 2000 mA, which equals the
            // limit and passes; 201 or 0 is rejected.
            const uint32_t max_ma = (pdo & 0x3FFu) * 10;
            const uint32_t op_ma = ((rdo >> 10) & 0x3FFu) * 10;
            offer.mv = ((pdo >> 10) & 0x3FFu) * 50;
            offer.ma = op_ma;
            valid = op_ma <= max_ma && op_ma > 0;
        } else if (type == 3 && ((pdo >> 28) & 3u) == 0) {
            const uint32_t min_mv = ((pdo >> 8) & 0xFFu) * 100;
            const uint32_t max_mv = ((pdo >> 17) & 0xFFu) * 100;
            const uint32_t max_ma = (pdo & 0x7Fu) * 50;
            // PPS requests come in 20 mV and 50 mA steps: fields of 450 and 60 ask for 9000 mV and
            // 3000 mA.
            offer.mv = ((rdo >> 9) & 0xFFFu) * 20;
            offer.ma = (rdo & 0x7Fu) * 50;
            offer.pps = true;
            valid = offer.mv >= min_mv && offer.mv <= max_mv && offer.ma <= max_ma && offer.ma > 0;
        } else {
            valid = false;
        }
        offer.pdo = uint8_t(pos);
    }
    const bool above_5v = offer.mv > 5000;
    if (!valid || (config_.fault == UsbcFault::Reject && above_5v)) {
        note("src Reject");
        // An earlier contract survives a refusal, as does its running PPS timer; pdo 0 means there
        // is none yet.
        state_ = contract_.pdo ? State::Ready : State::WaitRequest;
        send(kReject, {}, nullptr, nullptr);
        return;
    }
    if (config_.fault == UsbcFault::Wait && above_5v) {
        note("src Wait");
        state_ = contract_.pdo ? State::Ready : State::WaitRequest;
        send(kWait, {}, nullptr, nullptr);
        return;
    }
    // Only an offer: contract_ and VBUS change after the Accept is acknowledged and
    // kSrcTransitionNs has passed, and PS_RDY follows the change. The PPS timer is stopped so that
    // it cannot expire during the transition.
    offered_ = offer;
    state_ = State::Transition;
    mcu::cancel(ev_pps_);
    ev_pps_ = 0;
    send(
        kAccept, {},
        [this] {
            schedule(ev_state_, kSrcTransitionNs, [this] {
                contract_ = offered_;
                set_vbus(contract_.mv, contract_.ma);
                send(
                    kPsRdy, {},
                    [this] {
                        state_ = State::Ready;
                        if (contract_.pps) {
                            schedule(ev_pps_, kPpsTimeoutNs, [this] {
                                note("src PPS time-out");
                                send_hard_reset();
                            });
                        } else {
                            mcu::cancel(ev_pps_);
                            ev_pps_ = 0;
                        }
                        const bool own = config_.fault == UsbcFault::SoftReset ||
                                         config_.fault == UsbcFault::Ping ||
                                         config_.fault == UsbcFault::GetSinkCap;
                        // This point is reached again after a renegotiation, so these tests keep
                        // the source's own exchange to one completed run per plug.
                        if (own && !ams_done_ && ev_ams_ == 0) {
                            schedule(ev_ams_, kAmsDelayNs, [this] { start_own_ams(); });
                        }
                    },
                    [this] { send_hard_reset(); });
            });
        },
        [this] { send_hard_reset(); });
}

// Waits for Ready, lowers Rp from 3 to 2 and gives the sink kSinkTxNs to notice before sending. A
// Request that arrives meanwhile finds state Ams and goes unanswered, so the exchange has to
// finish through end_ams(), the Accept branch of handle() or a hard reset.
void UsbcSourceModel::start_own_ams() {
    if (state_ != State::Ready) {
        schedule(ev_ams_, kAmsDelayNs, [this] { start_own_ams(); });
        return;
    }
    state_ = State::Ams;
    // Collision avoidance: SinkTxNG while the source starts an exchange.
    if (config_.rp_level == 3) {
        set_rp(2);
    }
    schedule(ev_ams_, kSinkTxNs, [this] {
        switch (config_.fault) {
            case UsbcFault::SoftReset:
                ams_ = Ams::SoftReset;
                // Both counters restart before send(), so the Soft_Reset itself carries id 0 and
                // the sink's next message is not taken for a duplicate.
                tx_id_ = 0;
                rx_last_id_ = -1;
                send(
                    kSoftReset, {},
                    [this] {
                        schedule(ev_response_, kSenderResponseNs, [this] {
                            note("src no Accept to Soft_Reset");
                            send_hard_reset();
                        });
                    },
                    [this] { send_hard_reset(); });
                break;
            case UsbcFault::Ping:
                ams_ = Ams::Ping;
                send(
                    kPing, {},
                    [this] { schedule(ev_response_, kSenderResponseNs, [this] { end_ams(); }); },
                    [this] { end_ams(); });
                break;
            // Only GetSinkCap reaches this branch, as evaluate_request() lets just three faults
            // in. A missing answer is counted and the contract goes on, unlike the Soft_Reset,
            // where it leads to a hard reset.
            default:
                ams_ = Ams::GetSinkCap;
                send(
                    kGetSinkCap, {},
                    [this] {
                        schedule(ev_response_, kSenderResponseNs, [this] {
                            note("src no Sink_Capabilities");
                            unexpected_++;
                            end_ams();
                        });
                    },
                    [this] { end_ams(); });
                break;
        }
    });
}

// Restores Rp, which lets the sink start exchanges again, and leaves contract_ alone.
void UsbcSourceModel::end_ams() {
    mcu::cancel(ev_response_);
    ev_response_ = 0;
    ams_ = Ams::None;
    ams_done_ = true;
    state_ = State::Ready;
    set_rp(config_.rp_level);
}

}  // namespace board
