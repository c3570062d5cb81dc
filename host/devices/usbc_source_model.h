// A USB-C power source at the board's port, behind UCPD1. Host only.
//
// Type-C: its Rp on CC1 or CC2 (default USB, 1.5 A or 3.0 A; under PD 3.0
// the 1.5 A level while it starts an exchange of its own, the 3.0 A level
// otherwise), plug and unplug at run time. PD: a revision 3.0 source that
// sends its capabilities tTypeCSendSourceCap after attach and again until a
// sink answers, acknowledges each message with GoodCRC (echoing its
// MessageID), retries its own messages nRetryCount times when no GoodCRC
// comes within tReceive, drops duplicates, evaluates Requests against its
// objects (Accept, then PS_RDY after tSrcTransition, or Reject), hard-resets
// when no Request follows within tSenderResponse or a PPS contract is not
// refreshed within tPPSTimeout, and recovers from a Hard Reset (VBUS off
// after tPSHardReset, back after tSrcRecover, capabilities again). VBUS
// follows the contract through a callback (the charger's input).
//
// Misbehaviour chosen per run: a source that never answers (no PD, only
// its Rp), drops GoodCRCs, sends Soft_Reset, Ping or Get_Sink_Cap once a
// contract stands, or rejects or delays (Wait) requests above 5 V.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mcu/ucpd_model.h"

namespace board {

enum class UsbcFault {
    None,
    NeverAnswers,
    DropGoodCrc,
    SoftReset,
    Ping,
    GetSinkCap,
    Reject,
    Wait,
};

// Source power data objects as the standard encodes them.
uint32_t usbc_fixed_pdo(uint32_t mv, uint32_t ma);
uint32_t usbc_pps_apdo(uint32_t min_mv, uint32_t max_mv, uint32_t ma);
uint32_t usbc_battery_pdo(uint32_t min_mv, uint32_t max_mv, uint32_t mw);
uint32_t usbc_variable_pdo(uint32_t min_mv, uint32_t max_mv, uint32_t ma);

struct UsbcSourceConfig {
    std::vector<uint32_t> pdos;
    uint8_t rp_level = 3;  // 1 default USB, 2 1.5 A, 3 3.0 A
    unsigned line = 1;     // CC1 or CC2
    UsbcFault fault = UsbcFault::None;
};

// The capability sets by name: "5v" (5 V 3 A only), "pd-9v" (5 V 3 A,
// 9 V 2 A), "pps" (5 V 3 A, PPS 3.3-11 V 3 A), "5a" (5 V and 9 V at 5 A).
// False for an unknown name.
bool usbc_source_preset(const std::string& name, UsbcSourceConfig* config);
// "none", "never-answers", "drop-goodcrc", "soft-reset", "ping",
// "get-sink-cap", "reject", "wait". False for an unknown name.
bool usbc_fault_from_name(const std::string& name, UsbcFault* fault);

class UsbcSourceModel : public mcu::PdPartner {
  public:
    // Timers of the standard, within their ranges.
    static constexpr uint64_t kTypeCSendSourceCapNs = 150'000'000;
    static constexpr uint64_t kReceiveNs = 1'000'000;
    static constexpr uint64_t kTransmitNs = 100'000;  // GoodCRC after the message
    static constexpr uint64_t kSenderResponseNs = 27'000'000;
    static constexpr uint64_t kSrcTransitionNs = 30'000'000;
    static constexpr uint64_t kPsHardResetNs = 30'000'000;
    static constexpr uint64_t kSrcRecoverNs = 800'000'000;
    static constexpr uint64_t kPpsTimeoutNs = 14'000'000'000;
    static constexpr uint64_t kSinkTxNs = 18'000'000;
    static constexpr uint64_t kAmsDelayNs = 300'000'000;  // own exchange after a contract
    static constexpr unsigned kRetryCount = 2;
    static constexpr unsigned kCapsCount = 50;

    struct Contract {
        uint32_t mv = 0;
        uint32_t ma = 0;
        uint8_t pdo = 0;  // 0: no explicit contract (Type-C current)
        bool pps = false;
    };

    using VbusSink = std::function<void(uint32_t mv, uint32_t max_ma)>;
    UsbcSourceModel(mcu::UcpdModel& ucpd, VbusSink vbus);
    ~UsbcSourceModel() override;

    void plug(const UsbcSourceConfig& config);
    void unplug();
    bool plugged() const { return plugged_; }

    // The source sends a Hard Reset now.
    void send_hard_reset();

    const Contract& contract() const { return contract_; }
    uint32_t vbus_mv() const { return vbus_mv_; }
    unsigned hard_resets_received() const { return hard_resets_received_; }
    unsigned hard_resets_sent() const { return hard_resets_sent_; }
    unsigned requests() const { return requests_; }
    unsigned caps_sent() const { return caps_sent_; }
    // Messages from the sink that the exchange did not call for.
    unsigned unexpected() const { return unexpected_; }
    bool soft_reset_accepted() const { return soft_reset_accepted_; }
    const std::vector<uint32_t>& sink_caps() const { return sink_caps_; }
    // One line per message seen or sent, for failure reports.
    const std::vector<std::string>& log() const { return log_; }

    void frame_from_sink(const mcu::PdFrame& frame) override;

  private:
    enum class State { Detached, Startup, SendCaps, WaitRequest, Transition, Ready, Recovery, Ams };
    enum class Ams { None, SoftReset, Ping, GetSinkCap };

    void note(const std::string& line);
    void set_vbus(uint32_t mv, uint32_t ma);
    void set_rp(uint8_t level);
    void cancel_all();
    void schedule(uint64_t& slot, uint64_t delay_ns, std::function<void()> fn);
    std::vector<uint8_t> message(uint8_t type, const std::vector<uint32_t>& objects);
    void send(uint8_t type, const std::vector<uint32_t>& objects, std::function<void()> on_ack,
              std::function<void()> on_fail);
    void transmit();
    void goodcrc_timeout();
    void send_goodcrc(uint8_t id);
    void send_caps();
    void caps_failed();
    void handle(uint8_t type, unsigned nb, const std::vector<uint8_t>& payload);
    void evaluate_request(uint32_t rdo);
    void start_hard_reset();
    void start_own_ams();
    void end_ams();

    mcu::UcpdModel& ucpd_;
    VbusSink vbus_;
    UsbcSourceConfig config_;
    bool plugged_ = false;
    State state_ = State::Detached;
    Ams ams_ = Ams::None;
    bool ams_done_ = false;
    Contract contract_;
    uint32_t vbus_mv_ = 0;

    uint8_t tx_id_ = 0;
    int rx_last_id_ = -1;
    struct Pending {
        std::vector<uint8_t> payload;
        uint8_t id = 0;
        unsigned retries = 0;
        bool active = false;
        std::function<void()> on_ack, on_fail;
    } pending_;
    Contract offered_;  // the request being accepted

    uint64_t ev_tx_ = 0, ev_ack_ = 0, ev_state_ = 0, ev_response_ = 0, ev_pps_ = 0, ev_ams_ = 0;
    uint64_t ev_goodcrc_ = 0, ev_rx_ = 0;

    unsigned caps_count_ = 0;
    unsigned hard_resets_received_ = 0, hard_resets_sent_ = 0, requests_ = 0, caps_sent_ = 0;
    unsigned unexpected_ = 0;
    unsigned goodcrcs_dropped_ = 0, acks_ignored_ = 0;
    bool soft_reset_accepted_ = false;
    std::vector<uint32_t> sink_caps_;
    std::vector<std::string> log_;
};

}  // namespace board
