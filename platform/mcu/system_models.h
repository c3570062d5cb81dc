// Small system blocks of the virtual STM32U5: the power controller's backup
// domain bits, the debug unit's low-power control, and the MPU. They hold
// what the start-up code writes and answer the status it polls.
#pragma once

#include <cstdint>

#include "platform/mcu/mcu.h"

namespace mcu {

class PwrModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0x46020800u;
    static constexpr uint32_t kSize = 0x400u;
    enum : uint32_t { DBPR = 0x28, BDCR1 = 0x38 };

    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    bool backup_retention() const { return bdcr1_ & 1u; }
    bool backup_writable() const { return dbpr_ & 1u; }

  private:
    uint32_t dbpr_ = 0;
    uint32_t bdcr1_ = 0;
};

class DbgmcuModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0xE0044000u;
    static constexpr uint32_t kSize = 0x100u;
    enum : uint32_t { IDCODE = 0x00, CR = 0x04 };

    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override { cr_ = 0; }

    // Debug kept alive in Stop and Standby.
    bool debug_in_low_power() const { return (cr_ & 0x6u) == 0x6u; }

  private:
    uint32_t cr_ = 0;
};

// Armv8-M MPU: eight regions. The host does not enforce them; tests read the
// programmed regions back.
class MpuModel : public Peripheral {
  public:
    static constexpr uint32_t kBase = 0xE000ED90u;
    static constexpr uint32_t kSize = 0x38u;
    static constexpr unsigned kRegions = 8;
    enum : uint32_t {
        TYPE = 0x00,
        CTRL = 0x04,
        RNR = 0x08,
        RBAR = 0x0C,
        RLAR = 0x10,
        MAIR0 = 0x30,
        MAIR1 = 0x34
    };

    struct Region {
        uint32_t rbar = 0;
        uint32_t rlar = 0;
        bool enabled() const { return rlar & 1u; }
        uint32_t base() const { return rbar & ~31u; }
        uint32_t limit() const { return rlar | 31u; }  // inclusive
        uint32_t access() const { return (rbar >> 1) & 3u; }
        bool execute_never() const { return rbar & 1u; }
        uint32_t attr_index() const { return (rlar >> 1) & 7u; }
    };

    uint32_t read(uint32_t offset, unsigned size) override;
    void write(uint32_t offset, uint32_t value, unsigned size) override;
    void reset() override;

    bool enabled() const { return ctrl_ & 1u; }
    uint32_t ctrl() const { return ctrl_; }
    uint32_t mair0() const { return mair_[0]; }
    const Region& region(unsigned n) const { return regions_[n]; }

  private:
    uint32_t ctrl_ = 0;
    uint32_t rnr_ = 0;
    uint32_t mair_[2] = {};
    Region regions_[kRegions];
};

}  // namespace mcu
