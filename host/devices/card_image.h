// A card image: a plain file of N * 512 bytes standing for the card's
// blocks. Opened read/write in place; blocks are read and written where they
// lie, so a sparse file stays sparse (writing zeros over a hole is skipped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace board {

class CardImage {
  public:
    static constexpr size_t kBlockSize = 512;

    // nullptr with *error set when the file is missing, not writable, empty
    // or not a whole number of blocks.
    static std::unique_ptr<CardImage> open(const std::string& path, std::string* error);
    // A new sparse image of `blocks` zero blocks (replaces an existing file).
    static bool create(const std::string& path, uint64_t blocks, std::string* error);

    ~CardImage();
    CardImage(const CardImage&) = delete;
    CardImage& operator=(const CardImage&) = delete;

    uint64_t blocks() const { return blocks_; }
    const std::string& path() const { return path_; }
    bool read(uint64_t block, uint8_t* data);
    bool write(uint64_t block, const uint8_t* data);

  private:
    CardImage(int fd, uint64_t blocks, std::string path)
        : fd_(fd), blocks_(blocks), path_(std::move(path)) {}
    int fd_;
    uint64_t blocks_;
    std::string path_;
};

}  // namespace board
