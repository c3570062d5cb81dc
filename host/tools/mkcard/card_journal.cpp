/*
 * Puts a layer over the host disk driver that copies a sector's old bytes to a temporary file
 * before the sector is first overwritten. The driver's functions carry no context argument, so
 * they find the journal through g_journal, which the constructor sets; one journal can be active
 * at a time. Rolling back writes straight to the disk, past the driver, so the interrupt flag that
 * stops ordinary writes does not stop it.
 */
#include "tools/mkcard/card_journal.h"

#include <csignal>
#include <vector>

namespace {

constexpr uint32_t kSector = 512;
CardJournal* g_journal = nullptr;
volatile sig_atomic_t g_interrupted = 0;

DSTATUS init(BYTE lun) {
    return host_disk_driver.disk_initialize(lun);
}
DSTATUS status(BYTE lun) {
    return host_disk_driver.disk_status(lun);
}
DRESULT read(BYTE lun, BYTE* buff, LBA_t sector, UINT count) {
    return host_disk_driver.disk_read(lun, buff, sector, count);
}
DRESULT ioctl(BYTE lun, BYTE cmd, void* buff) {
    return host_disk_driver.disk_ioctl(lun, cmd, buff);
}

}  // namespace

const Diskio_drvTypeDef CardJournal::driver = {init, status, read, CardJournal::write, ioctl};

CardJournal::CardJournal(HostDisk* disk) : disk_(disk), log_(std::tmpfile()) {
    g_journal = this;
}

CardJournal::~CardJournal() {
    if (log_) {
        std::fclose(log_);
    }
    g_journal = nullptr;
}

void CardJournal::interrupt() {
    g_interrupted = 1;
}

bool CardJournal::interrupted() {
    return g_interrupted != 0;
}

// Each record: the sector number, then its 512 old bytes.
bool CardJournal::save(uint64_t sector, uint32_t count) {
    uint8_t old[kSector];
    for (uint64_t s = sector; s < sector + count; s++) {
        // Only the first copy is from before the command; a later one would hold the command's own
        // data and spoil the roll back.
        if (saved_.count(s)) {
            continue;
        }
        if (!disk_->read(s, old, 1) || std::fwrite(&s, sizeof s, 1, log_) != 1 ||
            std::fwrite(old, kSector, 1, log_) != 1) {
            return false;
        }
        saved_.insert(s);
    }
    return std::fflush(log_) == 0;
}

DRESULT CardJournal::write(BYTE lun, const BYTE* buff, LBA_t sector, UINT count) {
    // The old bytes must be in the log before the disk changes, so a failed save refuses the
    // write.
    if (g_interrupted || !g_journal || !g_journal->log_ || !g_journal->save(sector, count)) {
        return RES_ERROR;
    }
    return host_disk_driver.disk_write(lun, buff, sector, count);
}

bool CardJournal::roll_back() {
    if (!log_ || std::fseek(log_, 0, SEEK_SET) != 0) {
        return false;
    }
    bool ok = true;
    uint64_t sector = 0;
    uint8_t old[kSector];
    while (std::fread(&sector, sizeof sector, 1, log_) == 1) {
        if (std::fread(old, kSector, 1, log_) != 1 || !disk_->write(sector, old, 1)) {
            ok = false;
        }
    }
    saved_.clear();
    return ok;
}
