/*
 * Models the clock tree as an array of register words whose ready flags are raised by events
 * scheduled in virtual time. A bus write stores the bits the image may set, and switching a part
 * on schedules its start. When that event raises the ready flag, it also lets a waiting PLL begin
 * to lock and a pending system clock switch complete. A completed switch or a new bus prescaler
 * leads to a check of the core clock against flash latency and supply range. Other models read the
 * results as frequencies, gate states and raw registers. BDCR has its own write path, because it
 * outlives a system reset.
 */
#include "mcu/rcc_model.h"

#include <cstring>
#include <string>

#include "mcu/flash_model.h"
#include "mcu/pwr_model.h"

namespace mcu {

namespace {

// Enable bit -> ready bit and start-up time, in CR.
struct Oscillator {
    uint32_t on;
    uint32_t ready;
    uint64_t start_ns;
};
// The PLLs have no row here: their lock time runs from a ready input, not from the enable, so
// update_plls handles them.
constexpr Oscillator kCrOscillators[] = {
    {1u << 0, 1u << 2, RccModel::kMsiStartNs},      // MSIS
    {1u << 4, 1u << 5, RccModel::kMsiStartNs},      // MSIK
    {1u << 8, 1u << 10, RccModel::kHsi16StartNs},   // HSI16
    {1u << 12, 1u << 13, RccModel::kHsi48StartNs},  // HSI48
    {1u << 14, 1u << 15, RccModel::kHsi48StartNs},  // SHSI
    {1u << 16, 1u << 17, RccModel::kHseStartNs},    // HSE
};
// Leaves out every ready bit (2, 5, 10, 13, 15, 17, 25, 27 and 29), so the image cannot set a
// ready flag by writing it.
constexpr uint32_t kCrWritable = 0x151D53DBu;
constexpr uint32_t kCrMsisRdy = 1u << 2;
constexpr uint32_t kCrHsiRdy = 1u << 10;
constexpr uint32_t kCrHsi48Rdy = 1u << 13;
constexpr uint32_t kCrHseOn = 1u << 16;
constexpr uint32_t kCrHseRdy = 1u << 17;
constexpr uint32_t kCrHseByp = 1u << 18;
constexpr uint32_t kCrPllOn[3] = {1u << 24, 1u << 26, 1u << 28};
constexpr uint32_t kCrPllRdy[3] = {1u << 25, 1u << 27, 1u << 29};

// SWS, bits 2 and 3, is left out because only update_switch may change it.
constexpr uint32_t kCfgr1Writable = 0x7F000033u;
constexpr uint32_t kIcscr1Writable = 0xFFC00000u;

// Leaves out the three ready flags (bits 1, 11 and 27) but contains LSECSSD, which write_bdcr has
// to mask off separately.
constexpr uint32_t kBdcrWritable = 0x1701F3FDu;
constexpr uint32_t kBdcrLseOn = 1u << 0, kBdcrLseRdy = 1u << 1;
constexpr uint32_t kBdcrLseSysEn = 1u << 7, kBdcrLseSysRdy = 1u << 11;
constexpr uint32_t kBdcrBdRst = 1u << 16;
constexpr uint32_t kBdcrLsiOn = 1u << 26, kBdcrLsiRdy = 1u << 27;
constexpr uint32_t kBdcrLseCssOn = 1u << 5, kBdcrLseCssD = 1u << 6;
constexpr uint32_t kCifrCssf = 1u << 10;
constexpr int kNmiIrqn = -14;
constexpr int kTampIrqn = 4;

constexpr uint32_t kPllPEn = 1u << 16;
constexpr uint32_t kPllREn = 1u << 18;

// The bits each enable and reset register implements (RM0456); the rest
// read as zero whatever is written.
struct GateRegister {
    uint32_t offset;
    uint32_t bits;
};
constexpr GateRegister kGateRegisters[] = {
    {RccModel::AHB1ENR, 0xD13F910Fu},  {RccModel::AHB1RSTR, 0x003F900Fu},
    {RccModel::AHB2ENR1, 0xD9BFD7FFu}, {RccModel::AHB2RSTR1, 0x19BF57FFu},
    {RccModel::AHB2ENR2, 0xC0001111u}, {RccModel::AHB2RSTR2, 0x00001111u},
    {RccModel::AHB3ENR, 0x80001665u},  {RccModel::AHB3RSTR, 0x00000661u},
    {RccModel::APB1ENR1, 0x037E483Fu}, {RccModel::APB1RSTR1, 0x037E403Fu},
    {RccModel::APB1ENR2, 0x008002E2u}, {RccModel::APB1RSTR2, 0x008002E2u},
    {RccModel::APB2ENR, 0x0C777800u},  {RccModel::APB2RSTR, 0x0C777800u},
    {RccModel::APB3ENR, 0x0030F8E2u},  {RccModel::APB3RSTR, 0x0010F8E2u},
};

// MSIS frequency by range (ICSCR1 MSISRANGE), Hz.
constexpr uint32_t kMsiHz[16] = {48000000, 24000000, 16000000, 12000000, 4000000, 2000000,
                                 1330000,  1000000,  3072000,  1536000,  1024000, 768000,
                                 400000,   200000,   133000,   100000};

// The highest HCLK per number of flash wait states, by voltage range 1..4
// (0: that many wait states are not enough for anything more).
constexpr uint32_t kLatencyLimitHz[4][5] = {
    {32000000, 64000000, 96000000, 128000000, 160000000},
    {30000000, 60000000, 90000000, 110000000, 110000000},
    {24000000, 48000000, 55000000, 55000000, 55000000},
    {12000000, 25000000, 25000000, 25000000, 25000000},
};

// Keeps one decimal and cuts off the rest: 1330000 gives "1.3 MHz".
std::string mhz(uint32_t hz) {
    return std::to_string(hz / 1000000u) + "." + std::to_string(hz / 100000u % 10u) + " MHz";
}

}  // namespace

RccModel::RccModel() {
    // reset() carries BDCR over from the array, so the array must hold zeros before the first
    // call.
    std::memset(regs_, 0, sizeof regs_);
    reset();
}

// The list of registers that the bus may reach. A new offset in the enum has to be added here too,
// or each access to it is reported as unimplemented.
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
    // The reset values below close gates that the bus may remember as open, so the generation must
    // move here as it does on a write.
    generation_++;
    uint32_t bdcr = regs_[BDCR / 4];  // the backup domain survives a system reset
    std::memset(regs_, 0, sizeof regs_);
    regs_[CR / 4] = 0x00000035u;  // MSIS and MSIK on and ready
    regs_[ICSCR1 / 4] = 0x44000000u;
    regs_[ICSCR2 / 4] = 0x00084210u;
    regs_[ICSCR3 / 4] = 0x00100000u;
    // Fields hold the factor minus one: N is 0x80 for 129, P and R are 1 for a division by 2.
    regs_[PLL1DIVR / 4] = regs_[PLL2DIVR / 4] = regs_[PLL3DIVR / 4] = 0x01010280u;
    regs_[AHB1ENR / 4] = 0xD0000100u;
    regs_[AHB2ENR1 / 4] = 0xC0000000u;
    regs_[AHB2ENR2 / 4] = 0x80000000u;
    regs_[AHB3ENR / 4] = 0x80000000u;
    regs_[BDCR / 4] = bdcr;
    for (bool& locking : pll_locking_) {
        locking = false;
    }
}

void RccModel::backup_domain_reset() {
    regs_[BDCR / 4] = 0;
}

// Marks the ready flag that must not rise. The mask is looked at when a start or lock time runs
// out, so a flag that is already up stays up.
void RccModel::set_dead(Part part, bool dead) {
    // CR and BDCR need separate masks because their bits overlap: bit 27 is PLL2's ready flag in
    // one and LSI's in the other.
    uint32_t* set = part == Part::Lse ? &dead_bdcr_ : &dead_cr_;
    uint32_t bit = 0;
    switch (part) {
        case Part::Hse:
            bit = kCrHseRdy;
            break;
        case Part::Lse:
            bit = kBdcrLseRdy;
            break;
        case Part::Pll1:
            bit = kCrPllRdy[0];
            break;
        case Part::Hsi16:
            bit = kCrHsiRdy;
            break;
        case Part::Hsi48:
            bit = kCrHsi48Rdy;
            break;
    }
    *set = dead ? (*set | bit) : (*set & ~bit);
}

uint32_t RccModel::reg(uint32_t offset) const {
    // The mask keeps the index inside the array for any offset. Unlike read(), this path does no
    // check for size or for an implemented register.
    return regs_[(offset & (kSize - 1)) / 4];
}

uint32_t RccModel::read(uint32_t offset, unsigned size) {
    if (size != 4 || (offset & 3) != 0 || !implemented(offset)) {
        bus_unimplemented("RCC", kBase + offset, false);
    }
    return regs_[offset / 4];
}

// The ready flag rises after the start-up time, provided the enable is still
// set then.
void RccModel::start(uint32_t* reg, uint32_t ready, uint64_t ns) {
    // The event finds its register again by offset, which also tells it whether the ready bit
    // belongs to CR or BDCR.
    uint32_t offset = static_cast<uint32_t>(reg - regs_) * 4;
    schedule_in(ns, [this, offset, ready] {
        uint32_t& r = regs_[offset / 4];
        bool still_on = false;
        if (offset == CR) {
            for (const Oscillator& o : kCrOscillators) {
                if (o.ready == ready) {
                    still_on = r & o.on;
                }
            }
            for (unsigned i = 0; i < 3; ++i) {
                if (kCrPllRdy[i] == ready) {
                    still_on = r & kCrPllOn[i];
                }
            }
        } else if (ready == kBdcrLseRdy) {
            still_on = (r & kBdcrLseOn) && !lse_failed_;
        } else if (ready == kBdcrLsiRdy) {
            still_on = r & kBdcrLsiOn;
        }
        // Nothing cancels an event when the part is switched off meanwhile, so the enable is
        // looked at again here, along with the fault mask.
        if (!still_on || (offset == CR ? dead_cr_ : dead_bdcr_) & ready) {
            return;
        }
        r |= ready;
        if (offset == BDCR && (r & kBdcrLseSysEn)) {
            r |= kBdcrLseSysRdy;
        }
        // The PLLs go first, since the new source may be the input one waits for. With HSE and
        // PLL1 enabled together, HSE is ready after 2 ms, PLL1 locks 40 us later, and a switch to
        // PLL1 can complete then.
        update_plls();
        update_switch();
    });
}

// Takes the enables from the value and the ready flags from the old register, then brings the
// flags into line with the enables.
void RccModel::write_cr(uint32_t value) {
    uint32_t& r = regs_[CR / 4];
    uint32_t old = r;
    uint32_t sws = (regs_[CFGR1 / 4] >> 2) & 3u;
    // SWS names the source in use, not the one asked for, so PLL1 may be switched off once the
    // switch away from it has completed.
    if (sws == 3 && (old & kCrPllOn[0]) && !(value & kCrPllOn[0])) {
        model_error("RCC: PLL1 switched off while it drives the system clock");
    }
    if (((old ^ value) & kCrHseByp) && (old & (kCrHseOn | kCrHseRdy))) {
        model_error("RCC: HSE bypass changed while HSE is on");
    }
    // The bits outside the writable mask are the hardware's and pass through the write unchanged.
    uint32_t ready = old & ~kCrWritable;
    r = (value & kCrWritable) | ready;
    for (const Oscillator& o : kCrOscillators) {
        if (!(r & o.on)) {
            r &= ~o.ready;
        } else if (!(old & o.on)) {
            // Only a step from off to on starts the part; writing CR again with the enable still
            // set does not begin a second start.
            start(&r, o.ready, o.start_ns);
        }
    }
    for (unsigned i = 0; i < 3; ++i) {
        // Switching a PLL off drops its flag at once. Switching one on is left to update_plls
        // below, which knows whether its input runs.
        if (!(r & kCrPllOn[i])) {
            r &= ~kCrPllRdy[i];
        }
    }
    update_plls();
    update_switch();
}

// A PLL locks some time after it is on with its input running, and loses
// its lock when the input stops.
void RccModel::update_plls() {
    uint32_t& r = regs_[CR / 4];
    // Indexed by the source field of PLLxCFGR. Entry 0 means no source, so such a PLL never locks.
    static constexpr uint32_t kSourceReady[4] = {0, kCrMsisRdy, kCrHsiRdy, kCrHseRdy};
    for (unsigned i = 0; i < 3; ++i) {
        uint32_t src = regs_[(PLL1CFGR + 4 * i) / 4] & 3u;
        bool input = src != 0 && (r & kSourceReady[src]);
        if (!input) {
            r &= ~kCrPllRdy[i];
            pll_locking_[i] = false;
        } else if ((r & kCrPllOn[i]) && !(r & kCrPllRdy[i]) && !pll_locking_[i]) {
            // This function runs after every CR write and every start, so the flag keeps one lock
            // from being scheduled several times.
            pll_locking_[i] = true;
            uint32_t on = kCrPllOn[i], rdy = kCrPllRdy[i];
            unsigned index = i;
            schedule_in(kPllLockNs, [this, on, rdy, index] {
                pll_locking_[index] = false;
                uint32_t& cr = regs_[CR / 4];
                // The PLL may have been switched off or marked dead during the lock time, so both
                // are looked at only now.
                if ((cr & on) && !(dead_cr_ & rdy)) {
                    cr |= rdy;
                    update_switch();
                }
                // Looks at all PLLs again. A PLL that is on but dead gets a new lock event each
                // time, so it locks within one lock time of being revived.
                update_plls();
            });
        }
    }
}

// Goes by SWS, the source in use, so the result does not move while a requested switch is still
// waiting.
uint32_t RccModel::sysclk_hz() const {
    switch ((regs_[CFGR1 / 4] >> 2) & 3u) {
        case 0: {
            uint32_t icscr1 = regs_[ICSCR1 / 4];
            // Before MSIRGSEL the range comes from the standby setting: 4 MHz.
            return (icscr1 & (1u << 23)) ? kMsiHz[icscr1 >> 28] : 4000000u;
        }
        case 1:
            return 16000000u;
        case 2:
            return kHseHz;
        default: {
            uint32_t cfgr = regs_[PLL1CFGR / 4];
            uint32_t divr = regs_[PLL1DIVR / 4];
            // The PLL's MSIS input counts as 4 MHz whatever the range register says.
            uint64_t in = (cfgr & 3u) == 3 ? kHseHz : (cfgr & 3u) == 2 ? 16000000u : 4000000u;
            uint64_t m = ((cfgr >> 8) & 0xFu) + 1u;
            uint64_t n = (divr & 0x1FFu) + 1u;
            uint64_t rdiv = ((divr >> 24) & 0x7Fu) + 1u;
            // HSE at 16 MHz with field values M 0, N 9 and R 0 gives 16 / 1 * 10 / 1 = 160 MHz.
            // The product needs 64 bits: 16 MHz times 512 is above 4.29 billion.
            return static_cast<uint32_t>(in / m * n / rdiv);
        }
    }
}

uint32_t RccModel::hclk_hz() const {
    // The prescaler has no division by 32, so the shift jumps from 4 to 6: HPRE 12 divides by 64
    // and makes 2.5 MHz of 160 MHz.
    static constexpr unsigned kHpreShift[8] = {1, 2, 3, 4, 6, 7, 8, 9};
    uint32_t hpre = regs_[CFGR2 / 4] & 0xFu;
    return (hpre & 8u) ? sysclk_hz() >> kHpreShift[hpre & 7u] : sysclk_hz();
}

// The switch completes only to a source that runs; until then the old one
// stays.
void RccModel::update_switch() {
    uint32_t& cfgr1 = regs_[CFGR1 / 4];
    uint32_t cr = regs_[CR / 4];
    uint32_t sw = cfgr1 & 3u;
    bool ready = false;
    switch (sw) {
        case 0:
            ready = cr & kCrMsisRdy;
            break;
        case 1:
            ready = cr & kCrHsiRdy;
            break;
        case 2:
            ready = cr & kCrHseRdy;
            break;
        default:
            // A locked PLL1 is not enough, because the system clock comes from its R output, which
            // has its own enable.
            ready = (cr & kCrPllRdy[0]) && (regs_[PLL1CFGR / 4] & kPllREn);
            break;
    }
    // Without the comparison, each call for an unchanged source would run the clock check again.
    if (ready && ((cfgr1 >> 2) & 3u) != sw) {
        // SWS has to be stored before the check, since hclk_hz() works from it.
        cfgr1 = (cfgr1 & ~0xCu) | (sw << 2);
        check_core_clock();
    }
}

// The flash and the regulator must carry the core clock before it rises.
void RccModel::check_core_clock() const {
    uint32_t hclk = hclk_hz();
    unsigned range = pwr_model().voltage_range();
    uint32_t latency = flash_model().latency();
    // Ranges count from 1 and rows from 0. More than four wait states are treated as four. In
    // range 4 with one wait state the limit is 25 MHz.
    uint32_t limit = kLatencyLimitHz[range - 1][latency > 4 ? 4 : latency];
    if (hclk > limit) {
        model_error("RCC: core clock " + mhz(hclk) + " with flash latency " +
                    std::to_string(latency) + " in voltage range " + std::to_string(range) +
                    " (at most " + mhz(limit) + ")");
    }
}

// Handles the reset bit first, then the LSE, its system output and the LSI, each flag following
// its enable.
void RccModel::write_bdcr(uint32_t value) {
    if (!pwr_model().backup_writable()) {
        model_error("RCC: BDCR written while the backup domain is write-protected");
    }
    uint32_t& r = regs_[BDCR / 4];
    if (value & kBdcrBdRst) {
        // The other bits of this write are dropped. The next write without BDRST finds all enables
        // clear, so an oscillator it switches on goes through its full start-up time.
        r = kBdcrBdRst;  // held in backup-domain reset until released
        // The callback lets the owner of the other backup-domain registers clear them too; the RTC
        // model registers itself here.
        if (on_bd_reset_) {
            on_bd_reset_();
        }
        return;
    }
    uint32_t old = r;
    // LSECSSD is the hardware's to set; only a backup-domain reset clears it.
    r = (value & kBdcrWritable & ~kBdcrLseCssD) |
        (old & (kBdcrLseRdy | kBdcrLseSysRdy | kBdcrLsiRdy | kBdcrLseCssD));
    // With the LSE off, its system output cannot be ready either. While the LSE is failed no start
    // is scheduled; set_lse_failed(false) raises the flag later.
    if (!(r & kBdcrLseOn)) {
        r &= ~(kBdcrLseRdy | kBdcrLseSysRdy);
    } else if (!(old & kBdcrLseOn) && !lse_failed_) {
        start(&r, kBdcrLseRdy, kLseStartNs);
    }
    // If the LSE already runs, its system output is ready at once; otherwise the start event
    // raises both flags.
    if (!(r & kBdcrLseSysEn)) {
        r &= ~kBdcrLseSysRdy;
    } else if (r & kBdcrLseRdy) {
        r |= kBdcrLseSysRdy;
    }
    if (!(r & kBdcrLsiOn)) {
        r &= ~kBdcrLsiRdy;
    } else if (!(old & kBdcrLsiOn)) {
        start(&r, kBdcrLsiRdy, kLsiStartNs);
    }
}

void RccModel::write(uint32_t offset, uint32_t value, unsigned size) {
    // Comes before all the early returns, so that a changed clock gate or reset bit makes the bus
    // look at its gates again.
    generation_++;
    // CIFR can be read but not written; its flag is cleared through CICR.
    if (size != 4 || (offset & 3) != 0 || !implemented(offset) || offset == CIFR) {
        bus_unimplemented("RCC", kBase + offset, true);
    }
    uint32_t& r = regs_[offset / 4];
    // Gate registers are plain storage with a mask and have no effect of their own here;
    // gate_state() reads them when asked.
    for (const GateRegister& g : kGateRegisters) {
        if (g.offset == offset) {
            r = value & g.bits;
            return;
        }
    }
    switch (offset) {
        case CR:
            write_cr(value);
            break;
        case ICSCR1:
            r = (r & ~kIcscr1Writable) | (value & kIcscr1Writable);
            break;
        case CFGR1:
            r = (r & ~kCfgr1Writable) | (value & kCfgr1Writable);
            // If the chosen source already runs, SWS follows within this same write.
            update_switch();
            break;
        case CFGR2:
            r = value;
            // The prescaler is stored first, because a smaller division raises HCLK and the check
            // must see the new value.
            check_core_clock();
            break;
        case PLL1CFGR:
        case PLL2CFGR:
        case PLL3CFGR:
        case PLL1DIVR:
        case PLL2DIVR:
        case PLL3DIVR: {
            // DIVR registers lie 8 bytes apart, with FRACR between them, and CFGR registers 4:
            // PLL2DIVR gives (0x3C - 0x34) / 8 = 1, PLL3CFGR gives (0x30 - 0x28) / 4 = 2.
            unsigned pll = offset >= PLL1DIVR ? (offset - PLL1DIVR) / 8 : (offset - PLL1CFGR) / 4;
            if (regs_[CR / 4] & (kCrPllOn[pll] | kCrPllRdy[pll])) {
                model_error("RCC: PLL" + std::to_string(pll + 1) + " configured while it is on");
            }
            r = value;
            break;
        }
        case CICR:
            regs_[CIFR / 4] &= ~(value & kCifrCssf);  // only the CSS flag is latched
            break;
        case BDCR:
            write_bdcr(value);
            break;
        default:
            r = value;
            break;
    }
}

// Needs the lock as well as the P output's enable. With HSE as input and field values M 0, N 9 and
// P 1 the result is 16 / 1 * 10 / 2 = 80 MHz.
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
    return static_cast<uint32_t>(in / m * n / p);
}

// Follows the two selectors in turn: CCIPR2 picks PLL1's P output or ICLK, and CCIPR1 picks what
// feeds ICLK. A source that is not ready counts as no clock.
uint32_t RccModel::sdmmc_kernel_hz() const {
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

GateState gate_state(const ClockGate& gate) {
    const RccModel& rcc = rcc_model();
    // The clock is looked at first, so a block that is both unclocked and held in reset reports
    // ClockOff.
    if (!(rcc.reg(gate.enr) & gate.bit)) {
        return GateState::ClockOff;
    }
    // Offset 0 is CR and so never a reset register, which leaves 0 free to mean that the block has
    // no reset bit.
    if (gate.rstr != 0 && (rcc.reg(gate.rstr) & gate.bit)) {
        return GateState::InReset;
    }
    return GateState::Open;
}

void RccModel::fail_hse() {
    // The flag is set before the NMI is raised so that the handler finds it. It stays until CICR
    // clears it or a reset comes.
    regs_[CIFR / 4] |= kCifrCssf;
    irq_raise(kNmiIrqn);
}

void RccModel::set_lse_failed(bool failed) {
    lse_failed_ = failed;
    uint32_t& bdcr = regs_[BDCR / 4];
    if (!failed) {
        // A recovered LSE is ready at once, without the 200 ms start, but only if the image has it
        // switched on.
        if (bdcr & kBdcrLseOn) {
            bdcr |= kBdcrLseRdy | ((bdcr & kBdcrLseSysEn) ? kBdcrLseSysRdy : 0u);
        }
        return;
    }
    // Taken before the flags are cleared. An LSE that was not running, or is failed a second time,
    // gives no security event.
    const bool was_running = bdcr & kBdcrLseRdy;
    bdcr &= ~(kBdcrLseRdy | kBdcrLseSysRdy);
    if (was_running && (bdcr & kBdcrLseCssOn)) {
        bdcr |= kBdcrLseCssD;
        irq_raise(kTampIrqn);
    }
}

bool RccModel::lse_running() const {
    return regs_[BDCR / 4] & kBdcrLseRdy;
}

// Ready bits in the argument are ignored and worked out again from the enables, so a saved value
// cannot claim a running LSE while it is marked failed.
void RccModel::set_backup_domain(uint32_t bdcr) {
    // A domain that kept its power: what was on is running already.
    uint32_t r = bdcr & kBdcrWritable;
    if ((r & kBdcrLseOn) && !lse_failed_) {
        r |= kBdcrLseRdy | ((r & kBdcrLseSysEn) ? kBdcrLseSysRdy : 0u);
    }
    if (r & kBdcrLsiOn) {
        r |= kBdcrLsiRdy;
    }
    regs_[BDCR / 4] = r;
}

// The model is attached once, inside the static's initializer, and is never deleted, so references
// to it hold until the program ends.
RccModel& rcc_model() {
    static RccModel* model = [] {
        auto* m = new RccModel();
        bus_attach(RccModel::kBase, RccModel::kSize, m, "RCC");
        return m;
    }();
    return *model;
}

}  // namespace mcu
