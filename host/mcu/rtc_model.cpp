/*
 * Keeps the calendar as seconds since 2000-01-01 plus a subsecond down-counter, and brings both up
 * to date from virtual time only when something asks. TR, DR and SSR are built from that count on
 * reading, and TR and DR stay frozen together until DR has been read. The image sets the calendar
 * by unlocking with two keys, entering init mode and waiting for INITF; writes outside that order
 * are dropped. Calendar and backup registers survive a system reset, can be saved and loaded
 * together with BDCR, and are cleared with the backup domain.
 */
#include "mcu/rtc_model.h"

#include <cstring>

#include "mcu/rcc_model.h"

namespace mcu {

namespace {

constexpr uint32_t kApb3EnrRtcApb = 1u << 21;
constexpr uint32_t kBdcrLseOn = 1u << 0;
constexpr uint32_t kBdcrRtcSelMask = 3u << 8, kBdcrRtcSelLse = 1u << 8;
constexpr uint32_t kBdcrRtcEn = 1u << 15;
// Fields 127 and 255: 128 * 256 = 32768 LSE cycles make one second.
constexpr uint32_t kPrerReset = 0x007F00FFu;
constexpr uint64_t kSecondsPerDay = 86400;
constexpr char kStateMagic[4] = {'Q', 'R', 'T', 'C'};
// Has to change with any change to Domain that keeps its size, since load_state could not tell the
// layouts apart otherwise.
constexpr uint32_t kStateVersion = 1;

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// The month must be 1 to 12, as it indexes the table; the DR write checks it before calling.
int days_in_month(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Days since 2000-01-01 and back.
uint64_t days_of(int y, int m, int d) {
    // 2000-03-01 is 31 + 29 + 0 = day 60, and 2000-01-01 is day 0.
    uint64_t days = 0;
    for (int year = 2000; year < y; ++year) {
        days += leap(year) ? 366 : 365;
    }
    for (int month = 1; month < m; ++month) {
        days += days_in_month(y, month);
    }
    return days + uint64_t(d - 1);
}
// Takes off whole years, then whole months. Day 60 stays in 2000, loses 31 and 29, and ends as
// March with 0 left, the 1st.
void date_of(uint64_t days, int* y, int* m, int* d) {
    int year = 2000;
    while (days >= uint64_t(leap(year) ? 366 : 365)) {
        days -= leap(year) ? 366 : 365;
        year++;
    }
    int month = 1;
    while (days >= uint64_t(days_in_month(year, month))) {
        days -= days_in_month(year, month);
        month++;
    }
    *y = year;
    *m = month;
    *d = int(days) + 1;
}

// Two digits only: 59 becomes 0x59.
uint32_t bcd(unsigned v) {
    return ((v / 10) << 4) | (v % 10);
}
unsigned from_bcd(uint32_t v) {
    return ((v >> 4) & 0xFu) * 10 + (v & 0xFu);
}

// The shadow registers follow the calendar two RTCCLK cycles late.
constexpr uint64_t kSyncNs = 2ull * 1'000'000'000ull / RtcModel::kLseHz;

}  // namespace

RtcModel::RtcModel() {
    // RTCAPBEN gates the RTC and TAMP registers; they have no reset bit.
    declare_clock_gate({RccModel::APB3ENR, 0, kApb3EnrRtcApb, "RTC"});
    clear_backup_domain();
}

// Puts the whole domain into its power-on state. Used at construction, on BDRST and when the
// domain loses its supply.
void RtcModel::clear_backup_domain() {
    seconds_ = 0;
    prer_ = kPrerReset;
    ss_ = predivs();
    ref_ns_ = now_ns();
    cr_ = 0;
    weekday_offset_ = 0;  // the reset date reads as a Monday
    privcfgr_ = seccfgr_ = tamp_privcfgr_ = tamp_seccfgr_ = 0;
    std::memset(bkp_, 0, sizeof bkp_);
    init_ = false;
    reset();
}

// Drops only what lies outside the backup domain: the key sequence, the sync flag and the frozen
// reading. The calendar goes on counting.
void RtcModel::reset() {
    key_step_ = 0;
    unlocked_ = false;
    rsf_ = false;
    rsf_cleared_ns_ = now_ns();
    latched_ = false;
}

// The flags that follow RTCCLK (INITF, RSF) need it as much as the calendar.
bool RtcModel::clock_runs() const {
    // Only the LSE is accepted as the RTC's source; with another selection the calendar stands
    // still.
    const uint32_t bdcr = rcc_model().reg(RccModel::BDCR);
    return (bdcr & kBdcrRtcEn) && (bdcr & kBdcrRtcSelMask) == kBdcrRtcSelLse &&
           rcc_model().lse_running();
}

// Has to run before seconds_ or ss_ is used or changed, or the time since the last call would be
// lost or counted on top of the new value.
void RtcModel::catch_up() {
    const uint64_t now = now_ns();
    if (now < ref_ns_ || !counting()) {
        ref_ns_ = now;  // a new run's clock, or a calendar that stands still
        return;
    }
    // The products below need 128 bits: at 256 ticks a second, 64 bits would overflow after about
    // 2.3 years.
    const uint64_t hz = apre_hz();
    const uint64_t ticks =
        static_cast<uint64_t>((unsigned __int128)(now - ref_ns_) * hz / 1'000'000'000u);
    if (ticks == 0) {
        return;
    }
    // Moves on by whole ticks only and leaves the fraction for the next call. At 256 Hz, 10 ms
    // holds 2 ticks, or 7812500 ns, and 2187500 ns remain.
    ref_ns_ += static_cast<uint64_t>((unsigned __int128)ticks * 1'000'000'000u / hz);
    const uint64_t period = uint64_t(predivs()) + 1;
    if (ticks <= ss_) {
        ss_ -= uint32_t(ticks);
        return;
    }
    // It takes ss_ + 1 ticks to reach the next second. With ss_ 10, a period of 256 and 300 ticks,
    // rest is 289, so 2 seconds pass and ss_ becomes 255 - 33 = 222.
    const uint64_t rest = ticks - ss_ - 1;
    seconds_ += 1 + rest / period;
    ss_ = predivs() - uint32_t(rest % period);
}

uint64_t RtcModel::calendar_seconds() {
    catch_up();
    return seconds_;
}

uint32_t RtcModel::subseconds() {
    catch_up();
    return ss_;
}

uint32_t RtcModel::tr_of(uint64_t seconds) const {
    // Always in 24-hour form: 49530 seconds into the day is 13:45:30 and gives 0x134530.
    const unsigned in_day = unsigned(seconds % kSecondsPerDay);
    return (bcd(in_day / 3600) << 16) | (bcd(in_day / 60 % 60) << 8) | bcd(in_day % 60);
}

uint32_t RtcModel::dr_of(uint64_t seconds) const {
    const uint64_t days = seconds / kSecondsPerDay;
    int y = 0, m = 0, d = 0;
    date_of(days, &y, &m, &d);
    // Monday is 1 and Sunday 7. Day 0 with offset 5 gives 6, a Saturday.
    const uint32_t weekday = uint32_t((days + weekday_offset_) % 7) + 1;
    return (bcd(unsigned(y - 2000) % 100) << 16) | (weekday << 13) | (bcd(unsigned(m)) << 8) |
           bcd(unsigned(d));
}

// Freezes time and date from the same instant. Otherwise TR read just before midnight and DR just
// after would be a day apart.
void RtcModel::latch() {
    catch_up();
    latched_tr_ = tr_of(seconds_);
    latched_dr_ = dr_of(seconds_);
    latched_ = true;
}

// At 32.768 kHz the wait is about 61 us.
bool RtcModel::ready_after(uint64_t since) const {
    return now_ns() >= since + kSyncNs;
}

uint32_t RtcModel::read(uint32_t offset, unsigned size) {
    if (size != 4 || (offset & 3) != 0) {
        bus_unimplemented("RTC", kBase + offset, false);
    }
    if (offset >= TAMP_BKP0R && offset < TAMP_BKP0R + 4 * kBackupRegisters) {
        return bkp_[(offset - TAMP_BKP0R) / 4];
    }
    switch (offset) {
        case TR:
            if (!latched_) {
                latch();
            }
            return latched_tr_;
        case DR: {
            if (!latched_) {
                latch();
            }
            // Reading DR ends the freeze, so DR has to be read last. Until then TR keeps returning
            // the same time, unless SSR is read or a reset comes.
            latched_ = false;
            return latched_dr_;
        }
        case SSR:
            // Freezes anew every time, so TR and DR read afterwards belong to this subsecond
            // value.
            latch();
            return ss_;
        case ICSR: {
            catch_up();
            uint32_t v = 0;
            // No event raises RSF; it comes up on the first read after the wait, which suits an
            // image that polls.
            if (!rsf_ && !init_ && counting() && ready_after(rsf_cleared_ns_)) {
                rsf_ = true;
            }
            v |= rsf_ ? ICSR_RSF : 0u;
            v |= init_ ? ICSR_INIT : 0u;
            v |= init_ && clock_runs() && ready_after(init_since_) ? ICSR_INITF : 0u;
            // Set once the year is past 2000: that year has 366 days, so day 366 is 2001-01-01.
            v |= seconds_ / kSecondsPerDay >= 366 ? ICSR_INITS : 0u;
            return v;
        }
        case PRER:
            return prer_;
        case CR:
            return cr_;
        case PRIVCFGR:
            return privcfgr_;
        case SECCFGR:
            return seccfgr_;
        case TAMP_PRIVCFGR:
            return tamp_privcfgr_;
        case TAMP_SECCFGR:
            return tamp_seccfgr_;
        default:
            bus_unimplemented("RTC", kBase + offset, false);
    }
}

void RtcModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4 || (offset & 3) != 0) {
        bus_unimplemented("RTC", kBase + offset, true);
    }
    if (offset >= TAMP_BKP0R && offset < TAMP_BKP0R + 4 * kBackupRegisters) {
        bkp_[(offset - TAMP_BKP0R) / 4] = value;
        return;
    }
    // The same condition as INITF, so a calendar write that does not wait for the flag has no
    // effect.
    const bool in_init = init_ && clock_runs() && ready_after(init_since_);
    switch (offset) {
        case WPR:
            // The keys must come one right after the other; any other byte starts the sequence
            // over and locks the registers.
            if (key_step_ == 0 && (value & 0xFFu) == 0xCAu) {
                key_step_ = 1;
            } else if (key_step_ == 1 && (value & 0xFFu) == 0x53u) {
                key_step_ = 0;
                unlocked_ = true;
            } else {
                key_step_ = 0;
                unlocked_ = false;
            }
            return;
        case ICSR:
            // RSF can be cleared while the registers are locked, so this comes before the lock
            // check.
            if (!(value & ICSR_RSF)) {
                rsf_ = false;
                rsf_cleared_ns_ = now_ns();
            }
            if (!unlocked_) {
                return;
            }
            if ((value & ICSR_INIT) && !init_) {
                // Counts the time up to now before init mode stops the calendar.
                catch_up();
                init_ = true;
                init_since_ = now_ns();
            } else if (!(value & ICSR_INIT) && init_) {
                // The prescalers restart with the calendar as written.
                init_ = false;
                ss_ = predivs();
                ref_ns_ = now_ns();
                rsf_ = false;
                rsf_cleared_ns_ = now_ns();
            }
            return;
        case TR:
            if (unlocked_ && in_init) {
                const unsigned h = from_bcd((value >> 16) & 0x3Fu);
                const unsigned m = from_bcd((value >> 8) & 0x7Fu);
                const unsigned s = from_bcd(value & 0x7Fu);
                // Replaces only the time of day, as the DR write replaces only the date, so the
                // two may come in either order.
                seconds_ = seconds_ / kSecondsPerDay * kSecondsPerDay + h * 3600u + m * 60u + s;
            }
            return;
        case DR:
            if (unlocked_ && in_init) {
                const int y = 2000 + int(from_bcd((value >> 16) & 0xFFu));
                const int m = int(from_bcd((value >> 8) & 0x1Fu));
                const int d = int(from_bcd(value & 0x3Fu));
                const uint32_t weekday = (value >> 13) & 7u;
                if (m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) {
                    return;  // the chip keeps no impossible date either
                }
                const uint64_t days = days_of(y, m, d);
                seconds_ = days * kSecondsPerDay + seconds_ % kSecondsPerDay;
                // The inverse of dr_of, keeping whatever weekday the image wrote. For 2000-03-01,
                // day 60, written as Wednesday 3: (3 + 6 - 4) % 7 = 5, and (60 + 5) % 7 + 1 is 3
                // again. The 6 keeps the difference from going below zero.
                weekday_offset_ = uint32_t((weekday + 6 - days % 7) % 7);
            }
            return;
        case PRER:
            if (unlocked_ && in_init) {
                prer_ = value & 0x007F7FFFu;
            }
            return;
        case CR:
            if (unlocked_) {
                cr_ = value;
            }
            return;
        case SHIFTR:
            if (unlocked_ && !init_) {
                catch_up();
                if (value & (1u << 31)) {
                    seconds_ += 1;
                }
                // A larger down-counter delays the clock. With a period of 256, adding a second
                // and 156 here moves the time ahead by 100/256 s. ss_ may pass its usual top,
                // which catch_up allows for.
                ss_ += value & 0x7FFFu;
            }
            return;
        case PRIVCFGR:
            privcfgr_ = value;
            return;
        case SECCFGR:
            seccfgr_ = value;
            return;
        case TAMP_PRIVCFGR:
            tamp_privcfgr_ = value;
            return;
        case TAMP_SECCFGR:
            tamp_seccfgr_ = value;
            return;
        default:
            bus_unimplemented("RTC", kBase + offset, true);
    }
}

// Sets the clock from the host side, past the lock and init mode, and turns on LSE and RTC so that
// it counts at once unless the LSE is failed.
void RtcModel::set_calendar(int year, int month, int day, int hour, int minute, int second) {
    prer_ = kPrerReset;
    const uint64_t days = days_of(year, month, day);
    seconds_ = days * kSecondsPerDay + uint64_t(hour * 3600 + minute * 60 + second);
    ss_ = predivs();
    ref_ns_ = now_ns();
    init_ = false;
    // 2000-01-01 was a Saturday.
    weekday_offset_ = 5;
    RccModel& rcc = rcc_model();
    // The old source must be cleared first: 2 in that field combined with LSE's 1 would give 3,
    // another source.
    rcc.set_backup_domain((rcc.reg(RccModel::BDCR) & ~kBdcrRtcSelMask) | kBdcrLseOn |
                          kBdcrRtcSelLse | kBdcrRtcEn);
}

std::vector<uint8_t> RtcModel::save_state() {
    // The reference time is not saved, so the calendar must be current before it is copied.
    catch_up();
    Domain d{};
    d.seconds = seconds_;
    d.ss = ss_;
    d.prer = prer_;
    d.cr = cr_;
    d.weekday_offset = weekday_offset_;
    d.privcfgr = privcfgr_;
    d.seccfgr = seccfgr_;
    d.tamp_privcfgr = tamp_privcfgr_;
    d.tamp_seccfgr = tamp_seccfgr_;
    d.init = init_ ? 1 : 0;
    std::memcpy(d.bkp, bkp_, sizeof bkp_);
    const uint32_t bdcr = rcc_model().reg(RccModel::BDCR);
    // Layout: 4 bytes of magic, 4 of version, 4 of BDCR, then Domain as it lies in memory.
    std::vector<uint8_t> out(sizeof kStateMagic + 8 + sizeof d);
    uint8_t* p = out.data();
    std::memcpy(p, kStateMagic, sizeof kStateMagic);
    std::memcpy(p + 4, &kStateVersion, 4);
    std::memcpy(p + 8, &bdcr, 4);
    std::memcpy(p + 12, &d, sizeof d);
    return out;
}

bool RtcModel::load_state(const uint8_t* data, size_t size) {
    Domain d{};
    uint32_t version = 0, bdcr = 0;
    // The size is compared first, so short data is never read beyond its end.
    if (size != sizeof kStateMagic + 8 + sizeof d || std::memcmp(data, kStateMagic, 4) != 0) {
        return false;
    }
    std::memcpy(&version, data + 4, 4);
    std::memcpy(&bdcr, data + 8, 4);
    std::memcpy(&d, data + 12, sizeof d);
    // All refusals come before the first member is changed, so a failed load leaves the model as
    // it was.
    if (version != kStateVersion) {
        return false;
    }
    seconds_ = d.seconds;
    ss_ = d.ss;
    prer_ = d.prer;
    cr_ = d.cr;
    // Brings a stored value into the 0 to 6 that the weekday arithmetic works with.
    weekday_offset_ = d.weekday_offset % 7;
    privcfgr_ = d.privcfgr;
    seccfgr_ = d.seccfgr;
    tamp_privcfgr_ = d.tamp_privcfgr;
    tamp_seccfgr_ = d.tamp_seccfgr;
    init_ = d.init != 0;
    std::memcpy(bkp_, d.bkp, sizeof bkp_);
    // Counting resumes from now; time that passed between saving and loading is not added.
    ref_ns_ = now_ns();
    rcc_model().set_backup_domain(bdcr);
    return true;
}

RtcModel& rtc_model() {
    static RtcModel* model = [] {
        auto* m = new RtcModel();
        bus_attach(RtcModel::kBase, RtcModel::kSize, m, "RTC");
        // Both ways of losing the domain, the image's BDRST and a lost supply, end in the same
        // clearing.
        rcc_model().on_backup_domain_reset([m] { m->clear_backup_domain(); });
        on_backup_domain_loss([m] { m->clear_backup_domain(); });
        return m;
    }();
    return *model;
}

}  // namespace mcu
