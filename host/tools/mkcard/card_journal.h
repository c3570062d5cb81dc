// The undo journal of a card command: the old contents of every sector the
// command writes, kept in a temporary file, so that a command that fails (or
// is interrupted) puts the card back byte for byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <unordered_set>

#include "platform/fatfs/ff_gen_drv.h"
#include "platform/fatfs/host_disk_host.h"

class CardJournal {
  public:
    explicit CardJournal(HostDisk* disk);
    ~CardJournal();
    bool ok() const { return log_ != nullptr; }
    bool changed() const { return !saved_.empty(); }
    // Writes the old sectors back; true when every one was restored.
    bool roll_back();

    // Serves the disk to the file system with every write journalled first;
    // a write fails once interrupt() was called.
    static const Diskio_drvTypeDef driver;
    static void interrupt();
    static bool interrupted();

  private:
    bool save(uint64_t sector, uint32_t count);
    static DRESULT write(BYTE lun, const BYTE* buff, LBA_t sector, UINT count);

    HostDisk* disk_;
    FILE* log_;
    std::unordered_set<uint64_t> saved_;
};
