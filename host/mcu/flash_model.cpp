/*
 * Simulates the flash controller's registers together with the memory they guard, and the
 * instruction cache's control registers. Key writes unlock the control register, which then
 * permits an erase, an option-byte programming or writes into the memory window. Each accepted
 * operation sets BSY and schedules its completion in virtual time; the array, the programmed flags
 * or the stored option bytes change only at that completion. Refused operations leave the memory
 * alone and set error bits that stay until software clears them or a reset comes.
 */
#include "mcu/flash_model.h"

#include <cstdio>
#include <cstring>

#include "mcu/rcc_model.h"

namespace mcu {

namespace {

constexpr uint32_t kKey1 = 0x45670123u;
constexpr uint32_t kKey2 = 0xCDEF89ABu;
constexpr uint32_t kOptKey1 = 0x08192A3Bu;
constexpr uint32_t kOptKey2 = 0x4C5D6E7Fu;
constexpr uint32_t kQuadWord = 16;
constexpr uint32_t kBurst = 128;
// Bits of NSCR that software can hold; STRT, OPTSTRT and OBL_LAUNCH act
// and read back as zero.
constexpr uint32_t kCrStored = FlashModel::CR_PG | FlashModel::CR_PER | FlashModel::CR_PNB_MASK |
                               FlashModel::CR_BKER | FlashModel::CR_BWR | FlashModel::CR_EOPIE |
                               FlashModel::CR_OPTLOCK | FlashModel::CR_LOCK;
constexpr uint8_t kDefaultUid[12] = {0x21, 0x00, 0x47, 0x00, 0x13, 0x51,
                                     0x33, 0x32, 0x38, 0x36, 0x39, 0x33};

// Assembles the value byte by byte, so the result is little-endian on any host: bytes 78 56 34 12
// give 0x12345678.
uint32_t load_le(const uint8_t* p, unsigned size) {
    uint32_t v = 0;
    for (unsigned i = 0; i < size; i++) {
        v |= uint32_t(p[i]) << (8 * i);
    }
    return v;
}

// FlashModel's own read and write serve the register block. The array sits at another bus address,
// so this adapter forwards accesses there to the same model.
class MemWindow : public Peripheral {
  public:
    explicit MemWindow(FlashModel* m) : m_(m) {}
    uint32_t read(uint32_t offset, unsigned size) override { return m_->mem_read(offset, size); }
    void write(uint32_t offset, uint32_t value, unsigned size) override {
        m_->mem_write(offset, value, size);
    }

  private:
    FlashModel* m_;
};

class InfoWindow : public Peripheral {
  public:
    explicit InfoWindow(FlashModel* m) : m_(m) {}
    uint32_t read(uint32_t offset, unsigned size) override { return m_->info_read(offset, size); }
    void write(uint32_t offset, uint32_t, unsigned) override {
        bus_unimplemented("FLASH info", FlashModel::kInfoBase + offset, true);
    }

  private:
    FlashModel* m_;
};

}  // namespace

FlashModel::FlashModel() {
    declare_clock_gate({RccModel::AHB1ENR, 0, 1u << 8, "FLASH"});  // FLASHEN, no reset bit
    power_on_reset();
}

// The order matters: the information area must exist before the unique id and the size are written
// into it, and the stored option bytes must be set before reset() copies them into OPTR.
void FlashModel::power_on_reset() {
    info_.assign(kInfoSize, 0xFF);
    std::memcpy(uid(), kDefaultUid, sizeof kDefaultUid);
    option_bytes_ = kOptrDefault;
    set_flash_size_register(kMaxKib);
    clear_counters();
    reset();
}

void FlashModel::set_flash_size_register(uint16_t kib) {
    size_reg_ = kib;
    info_[kFlashSizeOffset] = uint8_t(kib);
    info_[kFlashSizeOffset + 1] = uint8_t(kib >> 8);
    // The register keeps the odd value while the array falls back to 4 MiB for 0, 0xFFFF or
    // anything above 4096. A size of 2048 gives 2,097,152 bytes and 131,072 quad-word flags.
    // Either way the previous contents are dropped.
    size_t bytes = (kib == 0 || kib == 0xFFFF || kib > kMaxKib) ? kMaxKib * 1024u : kib * 1024u;
    array_.assign(bytes, 0xFF);
    programmed_.assign(bytes / kQuadWord, 0);
}

void FlashModel::set_option_bytes(uint32_t value) {
    option_bytes_ = value;
    optr_ = value;
}

void FlashModel::reset() {
    // A completion left scheduled would still change the array after the reset. Cancelling it
    // leaves the page or quad-word as it was before the operation.
    if (pending_ != 0) {
        cancel(pending_);
        pending_ = 0;
    }
    acr_ = 0;
    sr_ = 0;
    eccr_ = 0;
    cr_ = CR_LOCK | CR_OPTLOCK;
    // An OPTR value that was written but never programmed is lost here. The array, the programmed
    // flags and the counters survive a reset.
    optr_ = option_bytes_;
    key_step_ = opt_key_step_ = 0;
    key_blocked_ = opt_key_blocked_ = false;
    row_words_ = 0;
}

uint32_t FlashModel::pages_per_bank() const {
    // The array is split into two equal banks: 4 MiB gives 256 pages in each.
    return uint32_t(array_.size() / 2 / kPageSize);
}

void FlashModel::double_ecc_error(uint32_t array_offset) {
    const uint32_t bank_bytes = static_cast<uint32_t>(array_.size() / 2);
    const bool bank2 = array_offset >= bank_bytes;
    // The address is latched relative to its bank and rounded down to the 8-byte double-word. With
    // 4 MiB, offset 0x20001D lies in bank 2 and is recorded as 0x18 with ECCR_BK set.
    const uint32_t in_bank = (bank2 ? array_offset - bank_bytes : array_offset) & ~7u;
    eccr_ = (eccr_ & ~(ECCR_ADDR_MASK | ECCR_BK)) | ECCR_ECCD | (bank2 ? ECCR_BK : 0u) |
            (in_bank & ECCR_ADDR_MASK);
    irq_raise(-14);
}

void FlashModel::error(uint32_t flags) {
    sr_ |= flags;
}

uint32_t FlashModel::read(uint32_t offset, unsigned size) {
    if (size != 4 || (offset & 3) != 0) {
        bus_unimplemented("FLASH", kBase + offset, false);
    }
    switch (offset) {
        case ACR:
            return acr_;
        case NSSR:
            return sr_;
        case NSCR:
            return cr_;
        case ECCR:
            return eccr_;
        case OPTR:
            return optr_;
        default:
            bus_unimplemented("FLASH", kBase + offset, false);
    }
}

void FlashModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4 || (offset & 3) != 0) {
        bus_unimplemented("FLASH", kBase + offset, true);
    }
    switch (offset) {
        case ACR:
            // Latency, prefetch and the low-power bits; the new latency reads
            // back at once.
            acr_ = value & 0x790Fu;
            // Called after acr_ has changed, so latency() already gives the new wait states.
            rcc_model().check_core_clock();
            return;
        case NSKEYR:
            // A wrong key, or a key while unlocked, locks the register until reset.
            if (key_blocked_ || !(cr_ & CR_LOCK)) {
                key_blocked_ = true;
                cr_ |= CR_LOCK;
            } else if (key_step_ == 0 && value == kKey1) {
                // The step is remembered between writes: only the first key followed directly by
                // the second opens the lock. Once blocked, even the right pair ends in the first
                // branch, and only reset() lifts that.
                key_step_ = 1;
            } else if (key_step_ == 1 && value == kKey2) {
                key_step_ = 0;
                cr_ &= ~CR_LOCK;
            } else {
                key_blocked_ = true;
            }
            return;
        case OPTKEYR:
            // The option lock opens only after the main one, so a key offered while LOCK is still
            // set blocks this register too.
            if (opt_key_blocked_ || (cr_ & CR_LOCK) || !(cr_ & CR_OPTLOCK)) {
                opt_key_blocked_ = true;
            } else if (opt_key_step_ == 0 && value == kOptKey1) {
                opt_key_step_ = 1;
            } else if (opt_key_step_ == 1 && value == kOptKey2) {
                opt_key_step_ = 0;
                cr_ &= ~CR_OPTLOCK;
            } else {
                opt_key_blocked_ = true;
            }
            return;
        case NSSR:
            // Writing a one clears a flag, but BSY and WDW are outside the mask: they follow the
            // controller's state and software cannot clear them.
            sr_ &= ~(value & (SR_EOP | SR_ERRORS | SR_OPTWERR));
            return;
        case NSCR:
            write_cr(value);
            return;
        case ECCR:
            eccr_ &= ~(value & (ECCR_ECCC | ECCR_ECCD));
            return;
        case OPTR:
            // The write is dropped without an error flag when locked or busy. An accepted value
            // stays in OPTR alone until OPTSTRT programs it.
            if (!(cr_ & CR_OPTLOCK) && !busy()) {
                optr_ = value;
            }
            return;
        default:
            bus_unimplemented("FLASH", kBase + offset, true);
    }
}

void FlashModel::write_cr(uint32_t value) {
    if (cr_ & CR_LOCK) {
        return;  // the chip ignores writes to a locked control register
    }
    uint32_t next = value & kCrStored;
    // LOCK and OPTLOCK are set by software and cleared only by their keys.
    next |= cr_ & CR_OPTLOCK;
    // Locking the control register locks the options as well, so both key sequences are needed
    // again.
    if (next & CR_LOCK) {
        next |= CR_OPTLOCK;
    }
    // With two of four words written, clearing PG drops both, ends the wait for data and reports a
    // sequence error.
    if ((cr_ & CR_PG) && !(next & CR_PG) && row_words_ != 0) {
        row_words_ = 0;  // a half-written row is abandoned
        sr_ &= ~SR_WDW;
        error(SR_PGSERR);
    }
    // Stored before the start bits are acted on, because start_erase() takes its mode, bank and
    // page from cr_. One write can therefore both select and start an erase.
    cr_ = next;
    if (value & CR_STRT) {
        start_erase();
    }
    if ((value & CR_OPTSTRT) && !(cr_ & CR_OPTLOCK)) {
        start_option_program();
    }
    if ((value & CR_OBL_LAUNCH) && !(cr_ & CR_OPTLOCK)) {
        system_reset();  // the reload resets the device; reset() loads OPTR
    }
}

void FlashModel::finish_after(uint64_t ns, std::function<void()> done) {
    sr_ |= SR_BSY;
    // Nothing is scheduled and pending_ stays zero, so BSY holds until a reset clears the status
    // register.
    if (stuck_busy_) {
        return;
    }
    counters_.busy_ns += ns;
    pending_ = schedule_in(ns, [this, done] {
        // The event has fired, so its id is forgotten first; a reset must not cancel it
        // afterwards.
        pending_ = 0;
        // The memory changes before BSY falls, so software that polls BSY finds the result in
        // place. EOP appears only if its enable bit is set at this moment.
        done();
        sr_ &= ~SR_BSY;
        if (cr_ & CR_EOPIE) {
            sr_ |= SR_EOP;
        }
    });
}

// Callers run this before finish_after(), so at the time of the hook neither BSY nor a completion
// is set up for the new operation.
void FlashModel::operation_starts() {
    ++ops_;
    if (op_hook_) {
        op_hook_(ops_);
    }
}

void FlashModel::start_erase() {
    uint32_t page = (cr_ & CR_PNB_MASK) >> CR_PNB_SHIFT;
    // The page number is checked against the actual array: with 2 MiB each bank has 128 pages, so
    // page 130 is refused although the field can hold it.
    if (busy() || !(cr_ & CR_PER) || (cr_ & CR_PG) || page >= pages_per_bank()) {
        error(SR_PGSERR);
        return;
    }
    // Bank 2 follows bank 1 in the array. With 4 MiB, page 3 of bank 2 is index 256 + 3 = 259, at
    // byte offset 0x206000. The index is captured by value, so later control writes cannot
    // redirect a running erase.
    uint32_t index = ((cr_ & CR_BKER) ? pages_per_bank() : 0) + page;
    operation_starts();
    counters_.page_erases++;
    finish_after(kPageEraseNs, [this, index] {
        std::memset(array_.data() + size_t(index) * kPageSize, 0xFF, kPageSize);
        // A page holds 8192 / 16 = 512 quad-words; clearing their flags is what permits
        // programming them again.
        std::memset(programmed_.data() + size_t(index) * (kPageSize / kQuadWord), 0,
                    kPageSize / kQuadWord);
    });
}

void FlashModel::start_option_program() {
    if (busy()) {
        error(SR_PGSERR);
        return;
    }
    operation_starts();
    counters_.option_programs++;
    // Taken at the start, so what gets stored is the value OPTR held when programming began.
    uint32_t value = optr_;
    finish_after(kOptionNs, [this, value] { option_bytes_ = value; });
}

uint32_t FlashModel::mem_read(uint32_t offset, unsigned size) {
    if (offset + size > array_.size() || (size != 1 && size != 2 && size != 4)) {
        bus_unimplemented("FLASH memory", kMemBase + offset, false);
    }
    // BSY is not consulted: during an erase or programming a read still returns the old bytes.
    return load_le(array_.data() + offset, size);
}

// Gathers words until a quad-word or burst is complete, then programs it as a whole. A row must
// start on its own size and continue in ascending order without gaps.
void FlashModel::mem_write(uint32_t offset, uint32_t value, unsigned size) {
    if (offset + size > array_.size()) {
        bus_unimplemented("FLASH memory", kMemBase + offset, true);
    }
    if (size != 4 || (offset & 3) != 0) {
        error(SR_SIZERR);
        return;
    }
    if (!(cr_ & CR_PG) || (cr_ & (CR_LOCK | CR_PER)) || busy()) {
        error(SR_PGSERR);
        return;
    }
    const uint32_t row = (cr_ & CR_BWR) ? kBurst : kQuadWord;
    if (row_words_ == 0) {
        if (sr_ & SR_ERRORS) {
            error(SR_PGSERR);  // errors of an earlier operation must be cleared first
            return;
        }
        if (offset % row != 0) {
            error(SR_PGAERR);
            return;
        }
        row_offset_ = offset;
        sr_ |= SR_WDW;
    } else if (offset != row_offset_ + row_words_ * 4) {
        row_words_ = 0;
        sr_ &= ~SR_WDW;
        error(SR_PGAERR);
        return;
    }
    row_[row_words_++] = value;
    if (row_words_ * 4 < row) {
        return;
    }
    // The row is closed before the erase check, so a refused one also leaves WDW clear and the
    // next word starts afresh.
    row_words_ = 0;
    sr_ &= ~SR_WDW;
    // A burst at offset 0x100 covers quad-words 16 to 23. One programmed quad-word among them
    // refuses the whole burst, and the flag decides, not the content: programming all 0xFF counts
    // too.
    const uint32_t first = row_offset_ / kQuadWord, count = row / kQuadWord;
    for (uint32_t q = first; q < first + count; q++) {
        if (programmed_[q]) {
            error(SR_PROGERR);  // not erased since its last programming
            return;
        }
    }
    uint8_t data[kBurst];
    for (uint32_t i = 0; i < row / 4; i++) {
        for (unsigned b = 0; b < 4; b++) {
            data[i * 4 + b] = uint8_t(row_[i] >> (8 * b));
        }
    }
    operation_starts();
    if (row == kBurst) {
        counters_.bursts++;
    } else {
        counters_.quad_words++;
    }
    const uint32_t at = row_offset_;
    // The completion owns a copy, since the local buffer is gone by the time it runs.
    std::vector<uint8_t> bytes(data, data + row);
    finish_after(row == kBurst ? kBurstNs : kQuadWordNs, [this, at, first, count, bytes] {
        std::memcpy(array_.data() + at, bytes.data(), bytes.size());
        std::memset(programmed_.data() + first, 1, count);
    });
}

uint32_t FlashModel::info_read(uint32_t offset, unsigned size) {
    // Readable are the OTP area, the 12 bytes of the unique id and the size register at its exact
    // offset; a read that leaves its range is reported as unimplemented.
    bool otp = offset + size <= kOtpSize;
    bool id = offset >= kUidOffset && offset + size <= kUidOffset + 12;
    bool flash_size = offset == kFlashSizeOffset && size <= 2;
    if (!otp && !id && !flash_size) {
        bus_unimplemented("FLASH info", kInfoBase + offset, false);
    }
    return load_le(info_.data() + offset, size);
}

bool FlashModel::load(const std::string& path, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *error = "cannot open " + path;
        return false;
    }
    // One byte more than the array, so that a file too large shows up as a longer read. The array
    // is still untouched when that is refused.
    std::vector<uint8_t> data(array_.size() + 1);
    size_t n = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    if (n > array_.size()) {
        *error = path + " is larger than the flash";
        return false;
    }
    std::memset(array_.data(), 0xFF, array_.size());
    std::memcpy(array_.data(), data.data(), n);
    for (size_t q = 0; q < programmed_.size(); q++) {
        const uint8_t* p = array_.data() + q * kQuadWord;
        bool erased = true;
        for (uint32_t i = 0; i < kQuadWord; i++) {
            erased = erased && p[i] == 0xFF;
        }
        // The file carries no flags, so they are derived from content: a quad-word counts as
        // erased only if all 16 bytes are 0xFF.
        programmed_[q] = !erased;
    }
    return true;
}

bool FlashModel::save(const std::string& path, std::string* error) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *error = "cannot create " + path;
        return false;
    }
    bool ok = std::fwrite(array_.data(), 1, array_.size(), f) == array_.size();
    // Buffered data may fail to reach the disk only at closing, so that result counts as well.
    // fclose stands first in the expression so that the file is closed after a failed write too.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        *error = "cannot write " + path;
    }
    return ok;
}

FlashModel& flash_model() {
    // One model stands behind three bus windows: registers, array and information area.
    static FlashModel* model = [] {
        auto* m = new FlashModel();
        bus_attach(FlashModel::kBase, FlashModel::kSize, m, "FLASH");
        bus_attach(FlashModel::kMemBase, FlashModel::kMaxKib * 1024u, new MemWindow(m),
                   "FLASH memory");
        bus_attach(FlashModel::kInfoBase, FlashModel::kInfoSize, new InfoWindow(m), "FLASH info");
        return m;
    }();
    return *model;
}

uint32_t IcacheModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("ICACHE", kBase + offset, false);
    }
    switch (offset) {
        case CR:
            return cr_;
        case SR:
            return sr_;
        default:
            bus_unimplemented("ICACHE", kBase + offset, false);
    }
}

void IcacheModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4 || offset != CR) {
        bus_unimplemented("ICACHE", kBase + offset, true);
    }
    // Invalidation is modelled as immediate: nothing here caches.
    if (value & CR_CACHEINV) {
        invalidations_++;
        sr_ |= SR_BSYENDF;
    }
    // The exclusive or finds a changed way selection. The enable bit tested is the old one, so
    // disabling the cache and changing the ways in a single write is an error too.
    if (((value ^ cr_) & CR_WAYSEL) && (cr_ & CR_EN)) {
        model_error("ICACHE: way selection changed while the cache is enabled");
    }
    // CACHEINV is not stored and reads back as zero.
    cr_ = value & (CR_EN | CR_WAYSEL);
}

IcacheModel& icache_model() {
    static IcacheModel* model = [] {
        auto* m = new IcacheModel();
        bus_attach(IcacheModel::kBase, IcacheModel::kSize, m, "ICACHE");
        return m;
    }();
    return *model;
}

}  // namespace mcu
