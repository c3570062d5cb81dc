// Embedded flash controller of the virtual STM32U5, with the flash array,
// the OTP area, the unique id and the flash-size register behind it.
//
// Two banks of 8 KiB pages. The array is a host buffer that a test or the
// simulator can fill, read and save. The controller implements the key
// sequences, BSY, WDW, EOP and the error flags of the status register, page
// erase, 128-byte burst and quad-word programming, the option register with
// its start and reload, and nothing else: any other register is a loud error.
//
// Like the chip, it refuses a second programming of a quad-word that has not
// been erased since (PROGERR), writes outside a started sequence (PGSERR),
// misplaced words (PGAERR) and accesses that are not 32 bits wide (SIZERR).
//
// Virtual times are the typical figures of the STM32U575/585 datasheet's
// flash characteristics as we take them: quad-word 118 us, burst of eight
// quad-words 338 us, page erase 1.5 ms. Option-byte programming is taken as
// one page erase plus one quad-word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mcu/mcu.h"

namespace mcu {

class FlashModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x40022000u;  // non-secure alias
    static constexpr uint32_t kSize = 0x400u;
    static constexpr uint32_t kMemBase = 0x08000000u;
    static constexpr uint32_t kInfoBase = 0x0BFA0000u;  // OTP, unique id, flash size
    static constexpr uint32_t kInfoSize = 0x800u;
    static constexpr uint32_t kOtpSize = 512;
    static constexpr uint32_t kUidOffset = 0x700u;
    static constexpr uint32_t kFlashSizeOffset = 0x7A0u;
    static constexpr uint32_t kPageSize = 8192;
    static constexpr uint32_t kMaxKib = 4096;

    static constexpr uint64_t kQuadWordNs = 118'000;
    static constexpr uint64_t kBurstNs = 338'000;
    static constexpr uint64_t kPageEraseNs = 1'500'000;
    static constexpr uint64_t kOptionNs = kPageEraseNs + kQuadWordNs;

    enum : uint32_t {
        ACR = 0x00,
        NSKEYR = 0x08,
        OPTKEYR = 0x10,
        NSSR = 0x20,
        NSCR = 0x28,
        ECCR = 0x30,
        OPTR = 0x40
    };
    enum : uint32_t {
        ECCR_ADDR_MASK = 0xFFFFFu,
        ECCR_BK = 1u << 21,
        ECCR_ECCC = 1u << 30,
        ECCR_ECCD = 1u << 31,
    };
    enum : uint32_t {
        SR_EOP = 1u << 0,
        SR_OPERR = 1u << 1,
        SR_PROGERR = 1u << 3,
        SR_WRPERR = 1u << 4,
        SR_PGAERR = 1u << 5,
        SR_SIZERR = 1u << 6,
        SR_PGSERR = 1u << 7,
        SR_OPTWERR = 1u << 13,
        SR_BSY = 1u << 16,
        SR_WDW = 1u << 17,
        SR_ERRORS = 0xFAu,
    };
    enum : uint32_t {
        CR_PG = 1u << 0,
        CR_PER = 1u << 1,
        CR_PNB_SHIFT = 3,
        CR_PNB_MASK = 0xFFu << 3,
        CR_BKER = 1u << 11,
        CR_BWR = 1u << 14,
        CR_STRT = 1u << 16,
        CR_OPTSTRT = 1u << 17,
        CR_EOPIE = 1u << 24,
        CR_OBL_LAUNCH = 1u << 27,
        CR_OPTLOCK = 1u << 30,
        CR_LOCK = 1u << 31,
    };
    static constexpr uint32_t kOptrPa15Pupen = 1u << 28;
    // Factory option bytes with the PA15 pull-up already switched off, as a
    // device that has been through its first start leaves them.
    static constexpr uint32_t kOptrDefault = 0x0FEFF8AAu;

    FlashModel();
    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    // Power-on state: array and OTP erased, option bytes as shipped, flash
    // size register 4096 KiB. Keeps nothing of earlier use.
    void power_on_reset();

    // The flash-size register in KiB; 0xFFFF (erased) and 0 mean absent, and
    // the array then holds 4 MiB.
    void set_flash_size_register(uint16_t kib);
    uint16_t flash_size_register() const { return size_reg_; }
    size_t array_size() const { return array_.size(); }

    // The array's bytes (a test or the simulator may write them directly:
    // this neither marks nor clears quad-words as programmed).
    uint8_t* array() { return array_.data(); }
    // Load from / save to a host file of at most array_size() bytes; a
    // shorter file leaves the rest erased.
    bool load(const std::string& path, std::string* error);
    bool save(const std::string& path, std::string* error) const;

    uint8_t* otp() { return info_.data(); }
    uint8_t* uid() { return info_.data() + kUidOffset; }

    // Option bytes as stored (what a reload brings into OPTR).
    uint32_t option_bytes() const { return option_bytes_; }
    void set_option_bytes(uint32_t value);

    // Wait states in ACR.LATENCY.
    uint32_t latency() const { return acr_ & 0xFu; }

    // Fault hook: operations started from now on never end (BSY stays set).
    void set_stuck_busy(bool stuck) { stuck_busy_ = stuck; }
    // Fault hook: a read at this array offset found two bit errors in its
    // double-word; ECCR latches the place and the NMI is raised.
    void double_ecc_error(uint32_t array_offset);

    // Told as each erase, programming step (quad-word or burst) and option
    // programming starts, with its number from 1 since the hook was set. A
    // hook that ends the run leaves that operation undone: the page keeps its
    // content, the quad-word or burst stays unwritten.
    void set_operation_hook(std::function<void(uint64_t number)> hook) {
        op_hook_ = std::move(hook);
        ops_ = 0;
    }

    // What the driver did, for tests and benchmarks.
    struct Counters {
        uint64_t page_erases = 0;
        uint64_t bursts = 0;
        uint64_t quad_words = 0;
        uint64_t option_programs = 0;
        uint64_t busy_ns = 0;  // virtual time the controller was busy
    };
    const Counters& counters() const { return counters_; }
    void clear_counters() { counters_ = {}; }

    // The memory and information windows on the bus.
    uint32_t mem_read(uint32_t offset, unsigned size);
    void mem_write(uint32_t offset, uint32_t value, unsigned size);
    uint32_t info_read(uint32_t offset, unsigned size);

  private:
    bool busy() const { return sr_ & SR_BSY; }
    void write_cr(uint32_t value);
    void start_erase();
    void start_option_program();
    void finish_after(uint64_t ns, std::function<void()> done);
    void error(uint32_t flags);
    uint32_t pages_per_bank() const;

    void operation_starts();

    std::function<void(uint64_t)> op_hook_;
    uint64_t ops_ = 0;
    std::vector<uint8_t> array_;
    std::vector<uint8_t> programmed_;  // one flag per quad-word since its erase
    std::vector<uint8_t> info_;
    uint16_t size_reg_ = kMaxKib;
    uint32_t acr_ = 0;
    uint32_t sr_ = 0;
    uint32_t cr_ = CR_LOCK | CR_OPTLOCK;
    uint32_t optr_ = kOptrDefault;
    uint32_t eccr_ = 0;
    uint32_t option_bytes_ = kOptrDefault;
    unsigned key_step_ = 0;
    unsigned opt_key_step_ = 0;
    bool key_blocked_ = false;
    bool opt_key_blocked_ = false;
    EventId pending_ = 0;
    bool stuck_busy_ = false;
    // Words gathered for the quad-word or burst being written.
    uint32_t row_offset_ = 0;
    unsigned row_words_ = 0;
    uint32_t row_[32] = {};
    Counters counters_;
};

// The board's flash controller, attached to the bus on first use.
FlashModel& flash_model();

// ICACHE: enable, way selection and the invalidation the flash driver
// requests after programming. Always clocked (no RCC gate).
class IcacheModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x40030400u;
    static constexpr uint32_t kSize = 0x400u;
    enum : uint32_t { CR = 0x00, SR = 0x04 };
    enum : uint32_t {
        CR_EN = 1u << 0,
        CR_CACHEINV = 1u << 1,
        CR_WAYSEL = 1u << 2,
        SR_BUSYF = 1u << 0,
        SR_BSYENDF = 1u << 1
    };

    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override { cr_ = CR_WAYSEL, sr_ = 0; }
    bool enabled() const { return cr_ & CR_EN; }
    bool direct_mapped() const { return !(cr_ & CR_WAYSEL); }
    uint64_t invalidations() const { return invalidations_; }

  private:
    uint32_t cr_ = CR_WAYSEL;
    uint32_t sr_ = 0;
    uint64_t invalidations_ = 0;
};

IcacheModel& icache_model();

}  // namespace mcu
