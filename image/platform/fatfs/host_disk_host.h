// Block devices for host programs and tests: a memory buffer or an image
// file, served to the file system through host_disk_driver. Host only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/fatfs/ff_gen_drv.h"

class HostDisk {
  public:
    // A zeroed memory disk of the given number of sectors.
    static HostDisk* ram(uint64_t sectors);
    // An image file; with create, a new sparse file of bytes (rounded down
    // to whole sectors); without writable, opened read-only and every write
    // fails. Null with errno set when it cannot be opened.
    static HostDisk* file(const std::string& path, bool create, uint64_t bytes = 0,
                          bool writable = true);
    ~HostDisk();

    uint64_t sectors() const { return sectors_; }
    bool read(uint64_t sector, uint8_t* buf, uint32_t count);
    bool write(uint64_t sector, const uint8_t* buf, uint32_t count);
    // Copies sectors [first, first + count) into a new file (for fsck, which
    // takes a whole volume, not an offset into a card).
    bool save(const std::string& path, uint64_t first, uint64_t count);
    // Writes a file's bytes at sector first.
    bool load(const std::string& path, uint64_t first);

    // Fault injection: every transfer fails, or status reports not ready.
    bool fail_io = false;
    bool not_ready = false;
    uint32_t erase_block = 1;  // GET_BLOCK_SIZE answer
    uint64_t writes = 0;       // sectors written

  private:
    HostDisk() = default;
    uint8_t* mem_ = nullptr;
    uint8_t* map_ = nullptr;  // a file disk, mapped
    int fd_ = -1;
    uint64_t sectors_ = 0;
};

// Serves the disk set for each logical unit (0 and 1).
extern const Diskio_drvTypeDef host_disk_driver;
void host_disk_attach(uint8_t lun, HostDisk* disk);
