// The card behind SDMMC1: an eMMC device or an SD card, backed by a card
// image. It speaks the SD/MMC bus protocol as far as the host driver uses it:
//   eMMC: CMD0, CMD1, CMD2, CMD3, CMD6 (SWITCH of BUS_WIDTH, HS_TIMING,
//         POWER_CLASS), CMD7, CMD8 (EXT_CSD), CMD9, CMD12, CMD13, CMD16,
//         CMD17, CMD18, CMD24, CMD25;
//   SD:   CMD0, CMD2, CMD3, CMD7, CMD8, CMD9, CMD12, CMD13, CMD16, CMD17,
//         CMD18, CMD24, CMD25, CMD55, ACMD6, ACMD13, ACMD41, ACMD51.
// Commands the protocol makes illegal in a state get no answer and set
// ILLEGAL_COMMAND for the next status, as a real card does; valid commands
// the model does not implement are a loud error.
//
// Data checks a real card makes visible as CRC errors: the host's bus width,
// DDR mode and block size must match the card's, and the bus clock must not
// exceed the rated clock of the card's timing mode (eMMC 26 MHz, 52 MHz with
// HS_TIMING; SD 25 MHz, as no bus-speed switch is made).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "devices/card_image.h"
#include "mcu/sdmmc_model.h"

namespace board {

enum class CardKind { Emmc, Sd };

struct CardConfig {
    CardKind kind = CardKind::Emmc;
    // eMMC: sector addressing (above 2 GB); SD: SDHC/SDXC. False gives a
    // byte-addressed eMMC or a standard-capacity SD card.
    bool high_capacity = true;
    bool sd_v2 = true;                // answers CMD8
    uint8_t emmc_device_type = 0x07;  // 26 MHz, 52 MHz and DDR 52 MHz
    uint8_t emmc_ext_csd_rev = 8;     // up to 4, the CID's year counts from 1997, else from 2013
    uint8_t pwr_cl_26_195 = 0x00;
    uint8_t pwr_cl_52_195 = 0x22;
    uint8_t pwr_cl_ddr52_195 = 0x44;
    uint8_t sd_bus_widths = 0x5;  // SCR: 1 and 4 bits
    uint8_t uhs_speed_grade = 0;
    uint8_t uhs_au_size = 0;
    bool locked = false;  // reports CARD_IS_LOCKED
    // CID.
    uint8_t manufacturer_id = 0x9B;
    std::string oem_id = "QR";
    std::string product_name = "QCARD";  // SD: 5 characters, eMMC: 6
    uint8_t product_revision = 0x12;
    uint32_t serial_number = 0x0BADCAFE;
    uint8_t manufacturing_month = 6;
    uint16_t manufacturing_year = 2025;
    // Timing.
    uint64_t power_up_ns = 10000000;   // first CMD1/ACMD41 until ready
    uint64_t read_access_ns = 100000;  // command to first block
    // Between blocks of a multi-block read: a card streams a sequential read
    // from its buffer, a few bus clocks apart.
    uint64_t read_next_ns = 250;
    uint64_t write_busy_ns = 25000;    // programming after each block
    uint64_t switch_busy_ns = 300000;  // after a SWITCH
    uint64_t stop_busy_ns = 50000;     // after CMD12 ends a write
};

// What a fault does once triggered.
enum class CardFault {
    None,
    Silent,       // the card answers nothing any more: no response, no data
    CmdCrc,       // responses arrive with a bad CRC
    DataCrc,      // data blocks arrive (or are acknowledged) with a bad CRC
    DataTimeout,  // data blocks never come and writes are never acknowledged
};

struct CardFaultTrigger {
    CardFault kind = CardFault::None;
    // Triggered by the first data access to a block >= from_block, or by any
    // command or block at virtual time >= from_ns; unset means "never" for
    // that condition, both unset means at once. Stays on until cleared.
    std::optional<uint64_t> from_block;
    std::optional<uint64_t> from_ns;
};

// A power loss as the card sees it: once `after_blocks` blocks have been
// written (counted from set_power_cut) or the virtual time reaches `at_ns`,
// the card answers nothing any more. The block being written at that moment
// keeps its first `torn_bytes` bytes of new data over its old content
// (0: the block is untouched).
struct CardPowerCut {
    std::optional<uint64_t> after_blocks;
    std::optional<uint64_t> at_ns;
    size_t torn_bytes = 0;
};

class CardModel : public mcu::SdBusCard {
  public:
    CardModel(std::unique_ptr<CardImage> image, const CardConfig& config);

    Response command(uint8_t index, uint32_t argument, const Bus& bus) override;
    Block read_block(uint8_t* data, size_t len, const Bus& bus, uint64_t* latency_ns) override;
    Block write_block(const uint8_t* data, size_t len, const Bus& bus, uint64_t* busy_ns) override;
    bool busy() const override;

    // Fault hooks.
    void set_fault(const CardFaultTrigger& fault);
    void clear_fault();
    bool fault_triggered() const { return fault_latched_; }
    void set_power_cut(const CardPowerCut& cut);
    bool power_lost() const { return power_lost_; }
    // Blocks written since the card was made or the last set_power_cut.
    uint64_t blocks_written() const { return blocks_written_; }
    // Told when the power cut strikes in the middle of a block write (the
    // device loses power with it), and after every block written.
    void set_power_lost_hook(std::function<void()> hook) { lost_hook_ = std::move(hook); }
    void set_write_hook(std::function<void()> hook) { write_hook_ = std::move(hook); }
    // Sees (and may change) every response before the host does.
    using ResponseHook = std::function<void(uint8_t index, uint32_t argument, Response&)>;
    void set_response_hook(ResponseHook hook) { hook_ = std::move(hook); }

    // Inspection.
    const CardConfig& config() const { return config_; }
    CardImage& image() { return *image_; }
    uint64_t capacity_blocks() const { return capacity_; }  // as the CSD reports it
    unsigned bus_width() const { return width_; }
    bool ddr() const { return ddr_; }
    bool high_speed() const { return hs_timing_; }
    uint8_t ext_csd(unsigned index) const { return ext_csd_[index]; }
    int state() const { return int(state_); }
    uint32_t rca() const { return rca_; }

  private:
    enum class State { Idle, Ready, Ident, Stby, Tran, Data, Rcv, Prg, Dis, Inactive };
    std::function<void()> lost_hook_, write_hook_;
    enum class DataOp { None, ReadBlocks, WriteBlocks, ExtCsd, SdStatus, Scr };

    bool is_emmc() const { return config_.kind == CardKind::Emmc; }
    bool fault(CardFault kind, std::optional<uint64_t> block);
    void settle();
    uint32_t r1(State reported);
    Response r1_response(State reported, uint64_t busy_ns = 0);
    Response illegal();
    Response r2(const uint32_t words[4]);
    Response handle(uint8_t index, uint32_t arg, bool app, const Bus& bus);
    Response app_command(uint8_t index, uint32_t arg, State s);
    Response basic_command(uint8_t index, uint32_t arg, State s);
    Response sd_status(State s);
    Response sd_send_op_cond(uint32_t arg, State s);
    Response go_idle();
    Response mmc_send_op_cond(uint32_t arg, State s);
    Response relative_address(uint32_t arg, State s);
    Response select(bool addressed, State s);
    Response cmd8(uint32_t arg, State s);
    Response stop_transmission(State s);
    Response start_transfer(uint8_t index, uint32_t arg, State reported);
    Response emmc_switch(uint32_t arg, State reported);
    bool bus_ok(const Bus& bus) const;
    void build_registers();
    void set_data(DataOp op) { op_ = op; }

    std::unique_ptr<CardImage> image_;
    CardConfig config_;
    uint64_t capacity_ = 0;
    uint32_t cid_[4] = {}, csd_[4] = {};
    uint8_t ext_csd_[512] = {};
    uint8_t scr_[8] = {}, sd_status_[64] = {};

    State state_ = State::Idle;
    uint32_t rca_ = 0;
    bool app_cmd_ = false;
    uint32_t pending_errors_ = 0;  // reported with the next status
    std::optional<uint64_t> power_up_start_;
    bool ready_ = false;
    uint32_t block_len_ = 512;
    unsigned width_ = 1;
    bool ddr_ = false;
    bool hs_timing_ = false;
    uint64_t busy_until_ = 0;
    DataOp op_ = DataOp::None;
    bool multi_ = false;
    bool first_block_ = false;
    uint64_t next_block_ = 0;
    static constexpr uint64_t kNoReadAhead = ~0ull;
    uint64_t read_ahead_ = kNoReadAhead;  // the block after the last one read

    bool cut_now();

    CardPowerCut cut_;
    bool cut_armed_ = false;
    bool power_lost_ = false;
    uint64_t blocks_written_ = 0;
    CardFaultTrigger fault_;
    bool fault_latched_ = false;
    ResponseHook hook_;
};

}  // namespace board
