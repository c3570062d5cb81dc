/*
 * Serves reads, seeks and size queries from one caller-owned buffer through a single shared File
 * and position. A target calls memory_file_set first, then optionally memory_file_fail_after, and
 * hands the returned File to the parser. Reads advance both the position and a running total,
 * which is held against the read limit. Opening by path, writing and removing are refused.
 */
#include "tests/fuzz/memory_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/check.h"
#include "core/log.h"
#include "core/record.h"

namespace {

File g_file;
const uint8_t* g_data;
size_t g_size;
uint64_t g_position;
size_t g_read_limit = SIZE_MAX;
size_t g_read_total;

}  // namespace

namespace fuzz {

File* memory_file_set(const uint8_t* data, size_t size) {
    // The bytes are not copied, so the buffer must outlive every read.
    g_data = data;
    g_size = size;
    g_position = 0;
    g_read_total = 0;
    // Lifts an earlier limit, so memory_file_fail_after has to follow this call.
    g_read_limit = SIZE_MAX;
    return &g_file;
}

void memory_file_fail_after(size_t bytes) {
    g_read_limit = bytes;
}

}  // namespace fuzz

extern "C" {

bool storage_file_is_open(File* file) {
    return file == &g_file;
}

// As the file system does for a file open for reading: clamped to its end.
bool storage_file_seek(File* file, uint32_t offset, bool from_start) {
    uint64_t to = from_start ? offset : g_position + offset;
    // Keeping the position within the size stops the subtraction in storage_file_read from
    // wrapping.
    g_position = to < g_size ? to : g_size;
    return true;
}

uint64_t storage_file_tell(File* file) {
    return g_position;
}

uint64_t storage_file_size(File* file) {
    return g_size;
}

size_t storage_file_read(File* file, void* buff, size_t to_read) {
    size_t left = g_size - g_position;
    // With a limit of 100 and 90 bytes already read, 10 remain, so a 64-byte request returns 10
    // and the next 0. Capping the total keeps the result from wrapping if the limit is set below
    // it.
    size_t budget = g_read_limit - (g_read_total < g_read_limit ? g_read_total : g_read_limit);
    size_t n = to_read < left ? to_read : left;
    n = n < budget ? n : budget;
    std::memcpy(buff, g_data + g_position, n);
    g_position += n;
    g_read_total += n;
    return n;
}

// The configuration-file half of the JSON helper shares its source with the
// manifest parser; the parsers under test never open a file by path, so
// opening one fails here.
void* quor_record_open(const char* name) {
    return nullptr;
}

void quor_record_close(const char* name) {}

File* storage_file_alloc(Storage* storage) {
    return &g_file;
}

void storage_file_free(File* file) {}

bool storage_file_open(File* file, const char* path, FS_AccessMode access_mode,
                       FS_OpenMode open_mode) {
    return false;
}

bool storage_file_close(File* file) {
    return true;
}

size_t storage_file_write(File* file, const void* buff, size_t to_write) {
    return 0;
}

FS_Error storage_common_remove(Storage* storage, const char* path) {
    return FSE_NOT_EXIST;
}

void quor_log_print_format(QuorLogLevel level, const char* tag, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    // Formatting still reads the arguments, so a bad string pointer in a log call shows up here;
    // longer lines are cut to the buffer.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
}

QUOR_HAL_CPU_CRASH_ENTRY(__quor_crash_implementation) {
    // The message can be one of these markers rather than text, so they are translated before %s
    // reads it.
    const char* text = message == QUOR_CRASH_MESSAGE_FATAL    ? "fatal"
                       : message == QUOR_CRASH_MESSAGE_CHECK  ? "quor_check failed"
                       : message == QUOR_CRASH_MESSAGE_ASSERT ? "quor_assert failed"
                                                              : message;
    std::fprintf(stderr, "crash: %s at %s:%d\n", text, file, line);
    std::abort();
}

}  // extern "C"
