/*
 * Backs the FatFs disk interface with memory or an image file on the host. Driver calls look up
 * the HostDisk attached to their unit, turn its state into FatFs status codes and pass sector
 * transfers to its read and write. These check the range once and then copy from memory or a file
 * mapping, or fall back to positioned file I/O. A disk has to be attached before the driver can
 * reach it, and destroying it detaches it. Whole images or parts of them can be copied to and from
 * plain files through the same read and write paths.
 */
#include "platform/fatfs/host_disk_host.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kSS = 512;
// Borrowed pointers indexed by unit number; attaching does not transfer ownership.
HostDisk* g_disks[FF_VOLUMES];

HostDisk* disk_of(BYTE lun) {
    return lun < FF_VOLUMES ? g_disks[lun] : nullptr;
}

// Tests just that a disk is attached. The not_ready switch shows up in drv_status and in the
// transfers instead.
DSTATUS drv_init(BYTE lun) {
    return disk_of(lun) ? 0 : STA_NOINIT;
}

DSTATUS drv_status(BYTE lun) {
    HostDisk* d = disk_of(lun);
    return d && !d->not_ready ? 0 : STA_NOINIT;
}

DRESULT drv_read(BYTE lun, BYTE* buff, LBA_t sector, UINT count) {
    HostDisk* d = disk_of(lun);
    if (!d || d->not_ready) {
        return RES_NOTRDY;
    }
    return d->read(sector, buff, count) ? RES_OK : RES_ERROR;
}

DRESULT drv_write(BYTE lun, const BYTE* buff, LBA_t sector, UINT count) {
    HostDisk* d = disk_of(lun);
    if (!d || d->not_ready) {
        return RES_NOTRDY;
    }
    return d->write(sector, buff, count) ? RES_OK : RES_ERROR;
}

DRESULT drv_ioctl(BYTE lun, BYTE cmd, void* buff) {
    HostDisk* d = disk_of(lun);
    if (!d || d->not_ready) {
        return RES_NOTRDY;
    }
    switch (cmd) {
        case CTRL_SYNC:
            return RES_OK;
        // The buffer must have the type that belongs to the command: LBA_t here, WORD for the
        // sector size and DWORD for the block size.
        case GET_SECTOR_COUNT:
            *(LBA_t*)buff = (LBA_t)d->sectors();
            return RES_OK;
        case GET_SECTOR_SIZE:
            *(WORD*)buff = kSS;
            return RES_OK;
        case GET_BLOCK_SIZE:
            *(DWORD*)buff = d->erase_block;
            return RES_OK;
        default:
            return RES_PARERR;
    }
}

}  // namespace

const Diskio_drvTypeDef host_disk_driver = {drv_init, drv_status, drv_read, drv_write, drv_ioctl};

void host_disk_attach(uint8_t lun, HostDisk* disk) {
    if (lun < FF_VOLUMES) {
        g_disks[lun] = disk;
    }
}

HostDisk* HostDisk::ram(uint64_t sectors) {
    // calloc leaves untouched pages unmapped, so large disks are cheap.
    uint8_t* mem = (uint8_t*)calloc(sectors, kSS);
    if (!mem) {
        return nullptr;
    }
    HostDisk* d = new HostDisk();
    d->mem_ = mem;
    d->sectors_ = sectors;
    return d;
}

// create takes precedence over writable and empties an existing file. On failure the result is
// null, with errno kept from the call that failed, since close could overwrite it.
HostDisk* HostDisk::file(const std::string& path, bool create, uint64_t bytes, bool writable) {
    int flags = create ? O_RDWR | O_CREAT | O_TRUNC : writable ? O_RDWR : O_RDONLY;
    int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) {
        return nullptr;
    }
    // Rounds down to whole sectors, so 1000 bytes make a file of 512. The extended file reads as
    // zeros.
    if (create && ftruncate(fd, (off_t)(bytes / kSS * kSS)) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        return nullptr;
    }
    HostDisk* d = new HostDisk();
    d->fd_ = fd;
    d->sectors_ = (uint64_t)st.st_size / kSS;
    // Mapped, a sector costs a copy instead of a system call: a tool that
    // walks folders of thousands of entries reads each sector many times.
    if (d->sectors_) {
        // A shared writable mapping is refused for a descriptor opened read-only. Such a disk
        // keeps map_ unset and goes through pread, and a write to it fails in pwrite.
        void* m =
            mmap(nullptr, (size_t)(d->sectors_ * kSS), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m != MAP_FAILED) {
            d->map_ = (uint8_t*)m;
        }
    }
    return d;
}

HostDisk::~HostDisk() {
    // Clears the slots that still point here, so a later driver call finds no disk instead of a
    // freed one.
    for (HostDisk*& d : g_disks) {
        if (d == this) {
            d = nullptr;
        }
    }
    free(mem_);
    if (map_) {
        munmap(map_, (size_t)(sectors_ * kSS));
    }
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool HostDisk::read(uint64_t sector, uint8_t* buf, uint32_t count) {
    // Comparing against the remainder avoids overflow in sector + count: on 100 sectors, a request
    // for 3 at sector 98 fails because just 2 are left.
    if (fail_io || sector > sectors_ || count > sectors_ - sector) {
        return false;
    }
    size_t n = (size_t)count * kSS;
    if (mem_ || map_) {
        memcpy(buf, (mem_ ? mem_ : map_) + sector * kSS, n);
        return true;
    }
    return pread(fd_, buf, n, (off_t)(sector * kSS)) == (ssize_t)n;
}

bool HostDisk::write(uint64_t sector, const uint8_t* buf, uint32_t count) {
    if (fail_io || sector > sectors_ || count > sectors_ - sector) {
        return false;
    }
    size_t n = (size_t)count * kSS;
    // Counts sectors, not calls, and does so before the transfer, so a pwrite that fails is
    // included.
    writes += count;
    if (mem_ || map_) {
        memcpy((mem_ ? mem_ : map_) + sector * kSS, buf, n);
        return true;
    }
    return pwrite(fd_, buf, n, (off_t)(sector * kSS)) == (ssize_t)n;
}

// Copies count sectors starting at first into a new file whose offset 0 is that first sector. A
// failure can leave an incomplete file behind.
bool HostDisk::save(const std::string& path, uint64_t first, uint64_t count) {
    if (first > sectors_ || count > sectors_ - first) {
        return false;
    }
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return false;
    }
    // Sets the full length up front; blocks skipped below then read back as zeros, even at the
    // end.
    bool ok = ftruncate(fd, (off_t)(count * kSS)) == 0;
    std::vector<uint8_t> buf(256 * kSS);
    std::vector<uint8_t> zero(buf.size());
    for (uint64_t s = 0; ok && s < count; s += 256) {
        uint32_t c = count - s < 256 ? (uint32_t)(count - s) : 256;
        ok = read(first + s, buf.data(), c);
        // Keep the copy sparse where the source is empty.
        if (ok && memcmp(buf.data(), zero.data(), (size_t)c * kSS) != 0) {
            ok = pwrite(fd, buf.data(), (size_t)c * kSS, (off_t)(s * kSS)) ==
                 (ssize_t)((size_t)c * kSS);
        }
    }
    close(fd);
    return ok;
}

bool HostDisk::load(const std::string& path, uint64_t first) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    std::vector<uint8_t> buf(256 * kSS);
    bool ok = true;
    for (uint64_t s = first;; s += 256) {
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n <= 0) {
            // Zero is the normal end of the file, a negative value an error.
            ok = n == 0;
            break;
        }
        // Pads the last sector with zeros: 1000 bytes get 24 more and are written as two sectors.
        // The buffer is a whole number of sectors, so the padding fits.
        if (n % kSS) {
            memset(buf.data() + n, 0, kSS - n % kSS);
        }
        if (!write(s, buf.data(), (uint32_t)((n + kSS - 1) / kSS))) {
            ok = false;
            break;
        }
    }
    close(fd);
    return ok;
}
