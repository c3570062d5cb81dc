// The MPU of the simulated core, beside the other system control space
// models (its window lies inside the SCB's block).
#pragma once

#include <cstdint>
#include <string>

#include "mcu/mcu.h"

namespace mcu {

// Armv8-M MPU: eight regions. Writes that go over the register bus are held
// to them (a write into a read-only region, into overlapping regions, or
// outside every region without the default map is a memory-management
// fault); host memory the image reaches through plain pointers is not.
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

    // Why a privileged data write to address faults; empty when it does not.
    std::string write_fault(uint32_t address) const;

  private:
    uint32_t ctrl_ = 0;
    uint32_t rnr_ = 0;
    uint32_t mair_[2] = {};
    Region regions_[kRegions];
};

// The core's MPU, attached to the bus on first use.
MpuModel& mpu_model();

}  // namespace mcu
