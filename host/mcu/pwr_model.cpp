/*
 * Keeps the power controller's registers and plays out the settling of its regulator and boosters
 * in virtual time. A VOSR write that changes the voltage range or switches a booster on clears the
 * matching ready bit and schedules an event that sets it again, so code polling the bit sees a
 * real wait. voltage_range() reads its answer from the same register, and a range change also
 * makes the RCC model check the core clock.
 */
#include "mcu/pwr_model.h"

#include "mcu/rcc_model.h"

namespace mcu {

namespace {
// The ready bits are left out, so a register write cannot set them; that is up to settle() and
// reset().
constexpr uint32_t kVosrWritable = PwrModel::VOSR_VOS_MASK | PwrModel::VOSR_BOOSTEN |
                                   PwrModel::VOSR_USBPWREN | PwrModel::VOSR_USBBOOSTEN;
constexpr uint32_t kSvmcrWritable = 0x7F0000FFu;  // supply-valid and monitor enables
// Backup SRAM retention and the VBAT monitor.
constexpr uint32_t kBdcr1Writable = 0x11u;
}  // namespace

PwrModel::PwrModel() {
    declare_clock_gate({0x094u, 0, 1u << 2, "PWR"});  // AHB3ENR PWREN
}

void PwrModel::reset() {
    // An event left armed would set a ready bit after the reset.
    for (EventId& e : events_) {
        cancel(e);
        e = 0;
    }
    cr1_ = cr2_ = cr3_ = 0;
    vosr_ = VOSR_VOSRDY;
    svmcr_ = 0;
    ucpdr_ = 0;
    // The backup domain keeps its configuration across a system reset; only
    // the write protection returns.
    dbpr_ = 0;
}

unsigned PwrModel::voltage_range() const {
    // Until the regulator has settled the answer is range 4, the lowest, even on the way between
    // two higher ranges. Afterwards a VOS field of 3 gives range 1 and 0 gives range 4.
    if (!(vosr_ & VOSR_VOSRDY)) {
        return 4;
    }
    return 4 - ((vosr_ & VOSR_VOS_MASK) >> VOSR_VOS_SHIFT);
}

void PwrModel::settle(uint32_t ready_bit, uint64_t ns) {
    unsigned slot = ready_bit == VOSR_VOSRDY ? 0 : ready_bit == VOSR_BOOSTRDY ? 1 : 2;
    // A second change restarts the wait; otherwise the first one's event would report ready too
    // early.
    cancel(events_[slot]);
    vosr_ &= ~ready_bit;
    events_[slot] = schedule_in(ns, [this, ready_bit, slot] {
        vosr_ |= ready_bit;
        events_[slot] = 0;
    });
}

uint32_t PwrModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("PWR", kBase + offset, false);
    }
    // Each port has two registers, 8 bytes in all, kept as consecutive words: offset PUCRA + 12 is
    // pull_[3].
    if (offset >= PUCRA && offset < PUCRA + 8 * kPullPorts) {
        return pull_[(offset - PUCRA) / 4];
    }
    switch (offset) {
        case CR1:
            return cr1_;
        case CR2:
            return cr2_;
        case CR3:
            return cr3_;
        case VOSR:
            return vosr_;
        case SVMCR:
            return svmcr_;
        case BDCR1:
            return bdcr1_;
        case BDCR2:
            return bdcr2_;
        case DBPR:
            return dbpr_;
        case UCPDR:
            return ucpdr_;
        case SR:
            return 0;
    }
    bus_unimplemented("PWR", kBase + offset, false);
}

void PwrModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4) {
        bus_unimplemented("PWR", kBase + offset, true);
    }
    if (offset >= PUCRA && offset < PUCRA + 8 * kPullPorts) {
        pull_[(offset - PUCRA) / 4] = value & 0xFFFFu;
        return;
    }
    switch (offset) {
        case CR1:
            cr1_ = value & 0x00FF00E7u;
            return;
        case CR2:
            cr2_ = value;
            return;
        case CR3:
            cr3_ = value & 0x6u;
            return;
        case VOSR: {
            uint32_t old = vosr_;
            vosr_ = (vosr_ & ~kVosrWritable) | (value & kVosrWritable);
            // Writing the same range again leaves VOSRDY alone. In a real change settle() goes
            // first, so voltage_range() already answers 4 when the clock is checked.
            if ((old ^ vosr_) & VOSR_VOS_MASK) {
                settle(VOSR_VOSRDY, kVosSettleNs);
                rcc_model().check_core_clock();  // a lower range under a fast clock
            }
            // The EPOD booster only runs in ranges 1 and 2.
            bool boost = (vosr_ & VOSR_BOOSTEN) && (vosr_ & (2u << VOSR_VOS_SHIFT));
            // The upper VOS bit is set for field values 2 and 3, which are ranges 2 and 1. Losing
            // either condition drops BOOSTRDY at once, while the wait starts only when both become
            // true, so moving between ranges 1 and 2 does not restart it.
            if (!boost) {
                cancel(events_[1]);
                vosr_ &= ~VOSR_BOOSTRDY;
            } else if (!(old & VOSR_BOOSTEN) || !(old & (2u << VOSR_VOS_SHIFT))) {
                settle(VOSR_BOOSTRDY, kBoostSettleNs);
            }
            // Needs both bits, set in either order: the write that completes the pair starts the
            // wait.
            bool usb_boost = (vosr_ & VOSR_USBBOOSTEN) && (vosr_ & VOSR_USBPWREN);
            if (!usb_boost) {
                cancel(events_[2]);
                vosr_ &= ~VOSR_USBBOOSTRDY;
            } else if (!((old & VOSR_USBBOOSTEN) && (old & VOSR_USBPWREN))) {
                settle(VOSR_USBBOOSTRDY, kBoostSettleNs);
            }
            return;
        }
        case SVMCR:
            svmcr_ = value & kSvmcrWritable;
            return;
        case BDCR1:
            bdcr1_ = value & kBdcr1Writable;
            return;
        case BDCR2:
            bdcr2_ = value & 3u;
            return;
        case DBPR:
            dbpr_ = value & 1u;
            return;
        case UCPDR:
            ucpdr_ = value & 3u;
            return;
    }
    bus_unimplemented("PWR", kBase + offset, true);
}

PwrModel& pwr_model() {
    static PwrModel* model = [] {
        auto* m = new PwrModel();
        bus_attach(PwrModel::kBase, PwrModel::kSize, m, "PWR");
        return m;
    }();
    return *model;
}

}  // namespace mcu
