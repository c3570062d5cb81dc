/*
 * Models the clock controller as a register array in which writes to CR, CFGR1 and BDCR
 * immediately produce the status bits that go with them. Control bits come from the writer, while
 * ready and status bits are computed here. A PLL's source must be selected before CR is written,
 * because PLL readiness is worked out only during a CR write. The clock queries derive frequencies
 * and enables from the same array, and BDCR is the register whose contents reset() carries over.
 */
#include "platform/mcu/rcc_model.h"

#include <cstring>

namespace mcu {

namespace {

// Enable bit -> ready bit in CR. Oscillators are modelled as stable at once;
// a PLL locks only when its input clock runs.
struct ReadyPair {
    uint32_t on;
    uint32_t ready;
};
constexpr ReadyPair kCrOscillators[] = {
    {1u << 0, 1u << 2},    // MSIS
    {1u << 4, 1u << 5},    // MSIK
    {1u << 8, 1u << 10},   // HSI16
    {1u << 12, 1u << 13},  // HSI48
    {1u << 14, 1u << 15},  // SHSI
    {1u << 16, 1u << 17},  // HSE
};
// Ready bits of the oscillators and PLLs. They are stripped from whatever is written to CR, so
// software cannot claim that a clock runs.
constexpr uint32_t kCrReadyBits = (1u << 2) | (1u << 5) | (1u << 10) | (1u << 13) | (1u << 15) |
                                  (1u << 17) | (1u << 25) | (1u << 27) | (1u << 29);
constexpr uint32_t kCrMsisRdy = 1u << 2;
constexpr uint32_t kCrHsiRdy = 1u << 10;
constexpr uint32_t kCrHsi48Rdy = 1u << 13;
constexpr uint32_t kCrHseRdy = 1u << 17;
// Indexed by PLL, 0 for PLL1, in step with kCrPllRdy.
constexpr uint32_t kCrPllOn[3] = {1u << 24, 1u << 26, 1u << 28};
constexpr uint32_t kCrPllRdy[3] = {1u << 25, 1u << 27, 1u << 29};

constexpr uint32_t kBdcrLseOn = 1u << 0, kBdcrLseRdy = 1u << 1;
constexpr uint32_t kBdcrLseSysEn = 1u << 7, kBdcrLseSysRdy = 1u << 11;
constexpr uint32_t kBdcrLsiOn = 1u << 26, kBdcrLsiRdy = 1u << 27;
constexpr uint32_t kBdcrLseCssOn = 1u << 5, kBdcrLseCssD = 1u << 6;
constexpr uint32_t kBdcrBdRst = 1u << 16;
constexpr uint32_t kCifrCssf = 1u << 10;
constexpr int kNmiIrqn = -14;
constexpr int kTampIrqn = 4;

constexpr uint32_t kPllPEn = 1u << 16;

}  // namespace

RccModel::RccModel() {
    // reset() saves and restores BDCR, so the array must hold zeros before its first call.
    std::memset(regs_, 0, sizeof regs_);
    reset();
}

// Lists the offsets that read() and write() accept. A register added to the model needs its case
// here, or each access to it ends in bus_unimplemented.
bool RccModel::implemented(uint32_t offset) const {
    switch (offset) {
        case CR:
        case ICSCR1:
        case ICSCR2:
        case ICSCR3:
        case CRRCR:
        case CFGR1:
        case CFGR2:
        case CFGR3:
        case PLL1CFGR:
        case PLL2CFGR:
        case PLL3CFGR:
        case PLL1DIVR:
        case PLL1FRACR:
        case PLL2DIVR:
        case PLL2FRACR:
        case PLL3DIVR:
        case PLL3FRACR:
        case CIER:
        case CIFR:
        case CICR:
        case AHB1RSTR:
        case AHB2RSTR1:
        case AHB2RSTR2:
        case AHB3RSTR:
        case APB1RSTR1:
        case APB1RSTR2:
        case APB2RSTR:
        case APB3RSTR:
        case AHB1ENR:
        case AHB2ENR1:
        case AHB2ENR2:
        case AHB3ENR:
        case APB1ENR1:
        case APB1ENR2:
        case APB2ENR:
        case APB3ENR:
        case APB3SMENR:
        case CCIPR1:
        case CCIPR2:
        case CCIPR3:
        case BDCR:
            return true;
        default:
            return false;
    }
}

void RccModel::reset() {
    uint32_t bdcr = regs_[BDCR / 4];  // the backup domain survives a system reset
    std::memset(regs_, 0, sizeof regs_);
    regs_[CR / 4] = 0x00000035u;  // MSIS and MSIK on and ready
    regs_[ICSCR1 / 4] = 0x44000000u;
    regs_[ICSCR3 / 4] = 0x00100000u;
    regs_[PLL1DIVR / 4] = regs_[PLL2DIVR / 4] = regs_[PLL3DIVR / 4] = 0x01010280u;
    regs_[AHB1ENR / 4] = 0xD0000100u;
    regs_[AHB2ENR1 / 4] = 0xC0000000u;
    regs_[AHB2ENR2 / 4] = 0x80000000u;
    regs_[AHB3ENR / 4] = 0x80000000u;
    regs_[BDCR / 4] = bdcr;
}

uint32_t RccModel::reg(uint32_t offset) const {
    // The mask folds the offset into the window, which relies on kSize being a power of two.
    // Unlike read(), this accessor does not check whether the register is implemented.
    return regs_[(offset & (kSize - 1)) / 4];
}

uint32_t RccModel::read(uint32_t offset, unsigned size) {
    if (size != 4 || (offset & 3) != 0 || !implemented(offset)) {
        bus_unimplemented("RCC", kBase + offset, false);
    }
    return regs_[offset / 4];
}

void RccModel::write(uint32_t offset, uint32_t value, unsigned size) {
    // Only aligned 32-bit accesses are modelled. CIFR can be read but not written; its flag is
    // cleared through CICR.
    if (size != 4 || (offset & 3) != 0 || !implemented(offset) || offset == CIFR) {
        bus_unimplemented("RCC", kBase + offset, true);
    }
    uint32_t& r = regs_[offset / 4];
    switch (offset) {
        case CR: {
            // Readiness is rebuilt from the enable bits on each write: writing 0x100 (HSI16 on)
            // stores 0x500, and clearing the enable bit drops the ready bit with it.
            uint32_t v = value & ~kCrReadyBits;
            for (const ReadyPair& p : kCrOscillators) {
                if (v & p.on) {
                    v |= p.ready;
                }
            }
            r = v;
            // PLLs lock after the oscillators, so their input is known.
            for (unsigned i = 0; i < 3; ++i) {
                // The three PLL configuration registers lie four bytes apart, so i selects PLL1 to
                // PLL3. A source field of 0 leaves src_ready at 0, and that PLL never locks.
                uint32_t cfgr = regs_[(PLL1CFGR + 4 * i) / 4];
                uint32_t src_ready = 0;
                switch (cfgr & 3u) {
                    case 1:
                        src_ready = kCrMsisRdy;
                        break;
                    case 2:
                        src_ready = kCrHsiRdy;
                        break;
                    case 3:
                        src_ready = kCrHseRdy;
                        break;
                    default:
                        break;
                }
                if ((r & kCrPllOn[i]) && src_ready && (r & src_ready)) {
                    r |= kCrPllRdy[i];
                }
            }
            break;
        }
        case CFGR1: {
            uint32_t sw = value & 3u;
            // The switch is reported only when the new source runs.
            static constexpr uint32_t kSourceReady[4] = {kCrMsisRdy, kCrHsiRdy, kCrHseRdy,
                                                         1u << 25};
            // With SW = 3 and PLL1 ready, SWS becomes 3 and the low four bits read 0xF. If the
            // source is not ready, the previous SWS stays, so code polling for the switch keeps
            // waiting.
            uint32_t sws = (regs_[CR / 4] & kSourceReady[sw]) ? sw : ((r >> 2) & 3u);
            r = (value & ~0xCu) | (sws << 2);
            break;
        }
        case CICR:
            regs_[CIFR / 4] &= ~(value & kCifrCssf);  // only the CSS flag is latched
            break;
        case BDCR: {
            // A backup-domain reset clears the domain, LSECSSD included.
            if (value & kBdcrBdRst) {
                // Other bits written together with the reset bit are dropped. The reset bit itself
                // stays set until a later write clears it, and the callback runs after the
                // register has its new value.
                r = kBdcrBdRst;
                if (on_bd_reset_) {
                    on_bd_reset_();
                }
                break;
            }
            uint32_t v = value & ~(kBdcrLseRdy | kBdcrLseSysRdy | kBdcrLsiRdy | kBdcrLseCssD);
            v |= r & kBdcrLseCssD;  // set by the hardware only
            // A failed LSE can still be switched on, but it reports no readiness until
            // set_lse_failed(false).
            const bool lse = (v & kBdcrLseOn) && !lse_failed_;
            if (lse)
                v |= kBdcrLseRdy;
            if ((v & kBdcrLseSysEn) && lse)
                v |= kBdcrLseSysRdy;
            if (v & kBdcrLsiOn)
                v |= kBdcrLsiRdy;
            r = v;
            break;
        }
        default:
            r = value;
            break;
    }
}

// Gives 0 unless PLL1 is locked, its P output is enabled and a source is selected, so callers can
// treat 0 as no clock.
uint32_t RccModel::pll1_p_hz() const {
    uint32_t cr = regs_[CR / 4];
    uint32_t cfgr = regs_[PLL1CFGR / 4];
    if (!(cr & kCrPllRdy[0]) || !(cfgr & kPllPEn)) {
        return 0;
    }
    uint64_t in = 0;
    switch (cfgr & 3u) {
        case 1:
            in = 4000000u;
            break;  // MSIS at its reset range
        case 2:
            in = 16000000u;
            break;
        case 3:
            in = kHseHz;
            break;
        default:
            return 0;
    }
    uint32_t divr = regs_[PLL1DIVR / 4];
    uint64_t m = ((cfgr >> 8) & 0xFu) + 1u;
    uint64_t n = (divr & 0x1FFu) + 1u;
    uint64_t p = ((divr >> 9) & 0x7Fu) + 1u;
    // The divider and multiplier fields hold the value minus one. With a 16 MHz input, M field 0,
    // N field 9 and P field 0 this gives 16 MHz / 1 * 10 / 1 = 160 MHz. The 64-bit product cannot
    // overflow before the division by P.
    return static_cast<uint32_t>(in / m * n / p);
}

uint32_t RccModel::sdmmc_kernel_hz() const {
    // The select bit takes PLL1's P output; otherwise the internal clock multiplexer decides.
    // Either path returns 0 when its source is not running.
    if (regs_[CCIPR2 / 4] & kCcipr2SdmmcSel) {
        return pll1_p_hz();
    }
    // ICLK: only its default source, HSI48, is modelled.
    uint32_t iclksel = (regs_[CCIPR1 / 4] >> 26) & 3u;
    if (iclksel == 0 && (regs_[CR / 4] & kCrHsi48Rdy)) {
        return 48000000u;
    }
    return 0;
}

bool RccModel::sdmmc1_clocked() const {
    // Clocked means enabled and not held in reset. The enable and reset registers use the same bit
    // position, so one mask serves both.
    return (regs_[AHB2ENR1 / 4] & kAhb2Enr1Sdmmc1) && !(regs_[AHB2RSTR1 / 4] & kAhb2Enr1Sdmmc1);
}

bool RccModel::gpio_clocked(unsigned port) const {
    uint32_t bit = 1u << port;
    return port < 10 && (regs_[AHB2ENR1 / 4] & bit) && !(regs_[AHB2RSTR1 / 4] & bit);
}

void RccModel::fail_hse() {
    // The flag is latched before the interrupt is raised, so a handler that reads CIFR finds the
    // cause. It stays set until CICR clears it or the model is reset.
    regs_[CIFR / 4] |= kCifrCssf;
    irq_raise(kNmiIrqn);
}

void RccModel::set_lse_failed(bool failed) {
    lse_failed_ = failed;
    uint32_t& bdcr = regs_[BDCR / 4];
    // Recovery restores readiness only if the oscillator is still switched on. A latched LSECSSD
    // stays set, because only a backup-domain reset or set_backup_domain() clears it.
    if (!failed) {
        if (bdcr & kBdcrLseOn) {
            bdcr |= kBdcrLseRdy | ((bdcr & kBdcrLseSysEn) ? kBdcrLseSysRdy : 0u);
        }
        return;
    }
    const bool was_running = bdcr & kBdcrLseRdy;
    bdcr &= ~(kBdcrLseRdy | kBdcrLseSysRdy);
    // Only a running, supervised oscillator can be detected as failing. A second failure call
    // finds the ready bit already clear and raises no further interrupt.
    if (was_running && (bdcr & kBdcrLseCssOn)) {
        bdcr |= kBdcrLseCssD;
        irq_raise(kTampIrqn);
    }
}

bool RccModel::lse_running() const {
    return regs_[BDCR / 4] & kBdcrLseRdy;
}

void RccModel::set_backup_domain(uint32_t bdcr) {
    // Clearing first stops write() from carrying over an old LSECSSD. Removing the reset bit from
    // the argument keeps the restore from wiping the domain and calling the reset callback.
    regs_[BDCR / 4] = 0;
    write(BDCR, bdcr & ~kBdcrBdRst, 4);
}

RccModel& rcc_model() {
    // Built and attached once, on the first call. The object is never deleted, so the pointer
    // handed to the bus stays valid.
    static RccModel* model = [] {
        auto* m = new RccModel();
        bus_attach(RccModel::kBase, RccModel::kSize, m, "RCC");
        return m;
    }();
    return *model;
}

}  // namespace mcu
