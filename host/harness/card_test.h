// Tests of modules that read and write files through the Storage API: a
// fresh card image per test, the storage service booted on the virtual
// board, the body run as a task with the storage handle.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "core/log.h"
#include "core/record.h"
#include "harness/harness.h"
#include "harness/storage_test_support.h"
#include "lib/storage/storage.h"

namespace card_test {

class CardTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        image_ = storage_test::temp_file("card_" + name + ".img");
        std::remove(image_.c_str());
        storage_test::mkcard("create " + image_ + " 1G");
    }
    void TearDown() override { std::remove(image_.c_str()); }

    // Copies a host file or folder onto the card before the run.
    void put(const std::string& host, const std::string& card_path) {
        storage_test::mkcard("put " + image_ + " '" + host + "' " + card_path);
    }

    harness::Result run(std::function<void(Storage*)> body, int log_level = 0) {
        harness::Options options;
        options.log_level = log_level;
        return run(std::move(body), options);
    }
    // With the caller's board options; the card and the services are this
    // fixture's.
    harness::Result run(std::function<void(Storage*)> body, harness::Options options) {
        options.card_image = image_;
        options.services = harness::services({"StorageSrv", "PowerSrv"});
        return harness::run(
            [&] {
                Storage* storage = (Storage*)quor_record_open(RECORD_STORAGE);
                body(storage);
                quor_record_close(RECORD_STORAGE);
            },
            options);
    }

    std::string image_;
};

inline bool write_file(Storage* storage, const char* path, const std::string& content) {
    File* file = storage_file_alloc(storage);
    bool ok = storage_file_open(file, path, FSAM_WRITE, FSOM_CREATE_ALWAYS) &&
              storage_file_write(file, content.data(), content.size()) == content.size();
    storage_file_free(file);
    return ok;
}

// The file's content; empty when it cannot be opened, which *exists tells
// apart from an empty file.
inline std::string read_file(Storage* storage, const char* path, bool* exists = nullptr) {
    File* file = storage_file_alloc(storage);
    std::string content;
    bool open = storage_file_open(file, path, FSAM_READ, FSOM_OPEN_EXISTING);
    if (open) {
        content.resize(storage_file_size(file));
        content.resize(storage_file_read(file, content.data(), content.size()));
    }
    if (exists != nullptr) {
        *exists = open;
    }
    storage_file_free(file);
    return content;
}

}  // namespace card_test
