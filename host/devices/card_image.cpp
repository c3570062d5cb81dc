/*
 * Backs a card with a plain file, one 512-byte block after another. open() accepts only a regular
 * file of whole blocks and hands its descriptor to the object, which closes it at the end. read()
 * and write() take block numbers, refuse those past the end, and use positioned calls, so no file
 * offset is shared between them.
 */
#include "devices/card_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace board {

std::unique_ptr<CardImage> CardImage::open(const std::string& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = "card image " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = "card image " + path + ": not a regular file";
        ::close(fd);
        return nullptr;
    }
    if (st.st_size <= 0 || st.st_size % kBlockSize != 0) {
        if (error) {
            *error = "card image " + path + ": size " + std::to_string(st.st_size) +
                     " is not a non-zero multiple of 512 bytes";
        }
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<CardImage>(new CardImage(fd, uint64_t(st.st_size) / kBlockSize, path));
}

// Empties an existing file. Growing it by ftruncate makes all blocks read as zeros without data
// being written.
bool CardImage::create(const std::string& path, uint64_t blocks, std::string* error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ftruncate(fd, off_t(blocks * kBlockSize)) != 0) {
        if (error)
            *error = "card image " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

CardImage::~CardImage() {
    ::close(fd_);
}

bool CardImage::read(uint64_t block, uint8_t* data) {
    if (block >= blocks_) {
        return false;
    }
    ssize_t n = pread(fd_, data, kBlockSize, off_t(block * kBlockSize));
    if (n < 0) {
        return false;
    }
    // A short read, as when the file has shrunk since it was opened, is filled up with zeros.
    std::memset(data + n, 0, kBlockSize - size_t(n));
    return true;
}

bool CardImage::write(uint64_t block, const uint8_t* data) {
    if (block >= blocks_) {
        return false;
    }
    static const uint8_t kZero[kBlockSize] = {};
    // A zero block is skipped only if the old content is known to be zero; otherwise, or if that
    // read fails, it is written so that old data does not survive.
    if (std::memcmp(data, kZero, kBlockSize) == 0) {
        uint8_t old[kBlockSize];
        if (read(block, old) && std::memcmp(old, kZero, kBlockSize) == 0) {
            return true;  // keep holes unallocated
        }
    }
    return pwrite(fd_, data, kBlockSize, off_t(block * kBlockSize)) == ssize_t(kBlockSize);
}

}  // namespace board
