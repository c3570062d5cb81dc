// DfuSe files from the card through the reader into the flash model: the
// CRC and header checks, the element walk with its edge cases, and files
// made by dfu-util's packer.
#include "lib/toolbox/update_lib/dfu_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "harness/dfu_test_support.h"
#include "harness/update_lib_test_support.h"
#include "mcu/flash_model.h"

namespace {

using dfu_test::build;
using dfu_test::Element;
using dfu_test::pattern;
using update_test::write_file;

// Start of the flash as the elements address it. Page numbers in these tests are (address - kBase)
// / kPage, so 0x08004000 is page 2.
constexpr uint32_t kBase = 0x08000000u;
constexpr uint32_t kPage = 8192u;
const DfuValidationParams kDevice = {0x0483, 0xDF11, 0xFFFF};
const char* kPath = "/ext/firmware.dfu";

// The erase counts and the erased-page checks below rely on SetUp putting the flash model back to
// its power-on state, since the model is one object shared by the tests of a process.
class DfuFileTest : public update_test::CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        mcu::flash_model().power_on_reset();
    }
    // In one run (the storage service starts once per process): writes
    // each file to the card and calls body with its index and the file open.
    harness::Result with_files(const std::vector<std::string>& contents,
                               std::function<void(size_t, File*)> body) {
        return run([&](Storage* storage) {
            for (size_t i = 0; i < contents.size(); i++) {
                ASSERT_TRUE(write_file(storage, kPath, contents[i]));
                File* file = storage_file_alloc(storage);
                ASSERT_TRUE(storage_file_open(file, kPath, FSAM_READ, FSOM_OPEN_EXISTING));
                // An ASSERT that fails inside body returns from body alone, so the handle is still
                // freed and the next file still gets its turn. An ASSERT failing in this lambda
                // ends the loop, and the remaining files are not tried.
                body(i, file);
                storage_file_free(file);
            }
        });
    }
    harness::Result with_file(const std::string& content, std::function<void(File*)> body) {
        return with_files({content}, [&](size_t, File* f) { body(f); });
    }
};

// Plain index into the model's array without a range check: the address must lie from kBase up to
// the end of the flash. An address below kBase would wrap to a huge offset.
const uint8_t* flash_at(uint32_t address) {
    return mcu::flash_model().array() + (address - kBase);
}

// Compares just data.size() bytes, so it says nothing about what follows them; a test that cares
// about the rest of a page checks it separately.
bool flash_holds(uint32_t address, const std::string& data) {
    return std::memcmp(flash_at(address), data.data(), data.size()) == 0;
}

// Erased flash reads as 0xFF, so one other byte in the 8192 is enough to call the page written.
// Takes a page number, not an address.
bool page_erased(uint32_t page) {
    const uint8_t* p = flash_at(kBase + page * kPage);
    for (uint32_t i = 0; i < kPage; i++) {
        if (p[i] != 0xFF) {
            return false;
        }
    }
    return true;
}

// The firmware step as the update worker takes it: CRC, headers, the write
// pass, then the compare pass.
void install(File* f, uint8_t expected_targets) {
    // A failed ASSERT returns from install only, and the calling test goes on. The same open file
    // serves all four steps with no seek between them, so each step has to find its own starting
    // position.
    ASSERT_TRUE(dfu_file_validate_crc(f, nullptr, nullptr));
    uint8_t targets = dfu_file_validate_headers(f, &kDevice);
    ASSERT_EQ(targets, expected_targets);
    DfuUpdateTask write = dfu_test::program_task();
    EXPECT_TRUE(dfu_file_process_targets(&write, f, targets));
    // Has to come after the write pass: it compares the file with what that pass left in the
    // flash.
    DfuUpdateTask compare = dfu_test::compare_task();
    EXPECT_TRUE(dfu_file_process_targets(&compare, f, targets));
}

TEST_F(DfuFileTest, HeaderCheckRefusesEveryFieldThatIsNotThisDevices) {
    // Two targets with one element each, so an accepted file gives 2 and a refused one 0.
    const std::string good = build({{{kBase, pattern(100, 1)}}, {{kBase + kPage, pattern(9, 2)}}});
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        unsigned bytes;
        uint8_t targets;
    };
    const size_t suffix = good.size() - 16;
    // Each row overwrites one field at a byte offset with a little-endian value. The right image
    // size is the file size less the 16 suffix bytes: a 700-byte file needs 684, and the three
    // size rows would write 683, 685 and 700. The row "good" writes back the 'D' that is already
    // there.
    const Case cases[] = {
        {"good", 0, 'D', 1, 2},
        {"signature", 4, 'E', 1, 0},
        {"version", 5, 2, 1, 0},
        {"image size one less", 6, uint32_t(good.size() - 17), 4, 0},
        {"image size one more", 6, uint32_t(good.size() - 15), 4, 0},
        {"image size with the suffix", 6, uint32_t(good.size()), 4, 0},
        {"no targets", 10, 0, 1, 0},
        {"device", suffix + 0, 0x0000, 2, 0},
        {"product", suffix + 2, 0xDF12, 2, 0},
        {"vendor", suffix + 4, 0x0484, 2, 0},
        {"DFU version", suffix + 6, 0x0100, 2, 0},
        {"suffix signature is not examined", suffix + 8, 'X' | 'Y' << 8, 2, 2},
        {"suffix length", suffix + 11, 15, 1, 0},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        files.push_back(good);
        dfu_test::set_le(files.back(), c.at, c.value, c.bytes);
        // The CRC is made again after the change. Without this the patched files would fail the
        // CRC check, which is expected to pass for every row, so a refusal can only come from the
        // header check.
        dfu_test::seal(files.back());
    }
    with_files(files, [&](size_t i, File* f) {
        EXPECT_TRUE(dfu_file_validate_crc(f, nullptr, nullptr)) << cases[i].name;
        EXPECT_EQ(dfu_file_validate_headers(f, &kDevice), cases[i].targets) << cases[i].name;
    });
}

TEST_F(DfuFileTest, HeaderCheckRefusesFilesTooShortOrNotOpen) {
    // The third string needs its explicit length because it contains zero bytes. It is 5 + 1 + 4 +
    // 1 = 11 bytes, a complete file prefix announcing one target, with no room for the suffix.
    const std::vector<std::string> shorts = {"", "DfuSe",
                                             std::string("DfuSe\x01\x00\x00\x00\x00\x01", 11)};
    with_files(shorts, [&](size_t, File* f) {
        EXPECT_FALSE(dfu_file_validate_crc(f, nullptr, nullptr));
        EXPECT_EQ(dfu_file_validate_headers(f, &kDevice), 0);
        // Closes the file but keeps the handle, which with_files frees afterwards. The header
        // check has to answer 0 for a handle with no open file as well.
        storage_file_close(f);
        EXPECT_EQ(dfu_file_validate_headers(f, &kDevice), 0);
    });
}

struct Progress {
    std::vector<uint8_t> values;
    // Static so that it fits the plain function pointer of the progress callback; the object
    // travels in context, which must therefore point to a Progress.
    static void record(uint8_t value, void* context) {
        static_cast<Progress*>(context)->values.push_back(value);
    }
};

TEST_F(DfuFileTest, CrcCoversTheWholeFileAndReportsItsProgress) {
    std::string file = build({{{kBase, pattern(40000, 3)}}});
    std::vector<std::string> files = {file};
    // One bit is flipped per copy and the CRC is not made again: in the first byte, early in the
    // element's data (which starts at 11 + 274 + 8 = 293), in the middle, and in the last byte,
    // which belongs to the stored CRC itself. File 0 stays intact and is the only one that may
    // pass.
    for (size_t at : {size_t(0), size_t(300), file.size() / 2, file.size() - 1}) {
        files.push_back(file);
        files.back()[at] ^= 0x01;
    }
    with_files(files, [&](size_t i, File* f) {
        Progress p;
        EXPECT_EQ(dfu_file_validate_crc(f, Progress::record, &p), i == 0) << i;
        ASSERT_FALSE(p.values.empty());
        // Progress is expected from the damaged files too. The final report may fall a little
        // short of 100, but the values must never go down.
        EXPECT_GE(p.values.back(), 98);
        for (size_t k = 1; k < p.values.size(); k++) {
            EXPECT_LE(p.values[k - 1], p.values[k]);
        }
    });
}

// Records what the page task is handed.
struct Block {
    uint8_t page;
    uint16_t length;
};
// The page callback has no context parameter, so its records go to a variable outside the test,
// which has to be cleared before each use.
std::vector<Block> blocks;
// Returning true tells the walk that the page succeeded, so it goes on to the next block.
bool record_block(uint8_t page, const uint8_t*, uint16_t length) {
    blocks.push_back({page, length});
    return true;
}

TEST_F(DfuFileTest, ElementsAreHandedOverPageByPageFromEachPagesStart) {
    std::string file = build({{{kBase, pattern(8193, 4)}, {kBase + 4 * kPage, pattern(16384, 5)}},
                              {{kBase + 9 * kPage, pattern(10, 6)}}});
    with_file(file, [&](File* f) {
        blocks.clear();
        Progress p;
        DfuUpdateTask task = {record_block, Progress::record, dfu_test::address_in_flash, &p};
        EXPECT_TRUE(dfu_file_process_targets(&task, f, 2));
        ASSERT_EQ(blocks.size(), 5u);
        // 8193 bytes from page 0 make a full block and one of a single byte. 16384 bytes from page
        // 4 make two full blocks with no empty third one, and the second target's 10 bytes make
        // one short block.
        const Block want[] = {{0, 8192}, {1, 1}, {4, 8192}, {5, 8192}, {9, 10}};
        for (size_t i = 0; i < 5; i++) {
            EXPECT_EQ(blocks[i].page, want[i].page) << i;
            EXPECT_EQ(blocks[i].length, want[i].length) << i;
        }
        // Per element 0 .. 100.
        const std::vector<uint8_t> progress = {0, 99, 100, 0, 50, 100, 0, 100};
        // The percentages are rounded down within each element: 8192 of 8193 bytes gives 99, 8192
        // of 16384 gives 50, and the 10-byte element goes straight from 0 to 100.
        EXPECT_EQ(p.values, progress);
    });
}

// The whole path: the write pass programs the flash model, the compare pass
// reads it back, and a changed byte in the flash fails the compare.
TEST_F(DfuFileTest, WriteThenComparePassesProgramAndVerifyTheFlash) {
    const std::string a = pattern(3 * kPage + 100, 7), b = pattern(200, 8), c = pattern(kPage, 9);
    std::string file = build({{{kBase, a}, {kBase + 10 * kPage, b}}, {{kBase + 255 * kPage, c}}});
    with_file(file, [&](File* f) {
        install(f, 2);
        // Flips a bit in the last of b's 200 bytes, straight in the array, so a compare that
        // stopped one byte early would still pass. The second flip below restores the byte for the
        // checks after the run.
        mcu::flash_model().array()[10 * kPage + 199] ^= 0x40;
        DfuUpdateTask compare = dfu_test::compare_task();
        EXPECT_FALSE(dfu_file_process_targets(&compare, f, 2));
        mcu::flash_model().array()[10 * kPage + 199] ^= 0x40;
    });
    EXPECT_TRUE(flash_holds(kBase, a));
    EXPECT_TRUE(flash_holds(kBase + 10 * kPage, b));
    EXPECT_TRUE(flash_holds(kBase + 255 * kPage, c));
    // The first byte after a in its last, partly filled page: the rest of that page must read as
    // erased.
    EXPECT_EQ(flash_at(kBase + 3 * kPage + 100)[0], 0xFF);
    EXPECT_TRUE(page_erased(4));
    // a covers 3 * 8192 + 100 bytes and so four pages, b and c one page each. The compare passes
    // must add no erase.
    EXPECT_EQ(mcu::flash_model().counters().page_erases, 4u + 1u + 1u);
}

TEST_F(DfuFileTest, ElementsOutsideTheFlashAreSteppedOverAndMisalignedOnesFail) {
    const uint32_t end = 0x08400000u;  // 4096 KiB part
    struct Case {
        const char* name;
        std::vector<Element> first;
        bool result;
        bool second_written;  // the element after it
        const char* log;
    };
    // Page 256 starts at 0x08200000, still inside the 512-page flash, but its number no longer
    // fits the 8-bit page argument. The last row starts on page 255 and needs one byte of page
    // 256. A null log means that no message is looked for.
    const Case cases[] = {
        {"in RAM: skipped",
         {{0x20000000u, pattern(5000, 10)}},
         true,
         true,
         "Update task address callback failed for element at 0x20000000, size 5000, skipping"},
        {"ends exactly at the flash end: skipped",
         {{end - kPage, pattern(kPage, 11)}},
         true,
         true,
         "element at 0x083FE000, size 8192, skipping"},
        {"not page aligned: fails", {{kBase + 4096, pattern(100, 12)}}, false, false, nullptr},
        {"beyond page 255: fails",
         {{kBase + 256 * kPage, pattern(100, 13)}},
         false,
         false,
         "beyond page 255"},
        {"across page 255: fails, nothing written",
         {{kBase + 255 * kPage, pattern(kPage + 1, 14)}},
         false,
         false,
         nullptr},
    };
    const std::string second = pattern(300, 15);
    std::vector<std::string> files;
    for (const Case& c : cases) {
        std::vector<Element> elements = c.first;
        // Placed behind the element under test in the same target. It is reached only if a skipped
        // element's data is stepped over by exactly its size, and it must stay unwritten when the
        // walk fails.
        elements.push_back({kBase + 2 * kPage, second});
        files.push_back(build({elements}));
    }
    harness::Result r = with_files(files, [&](size_t i, File* f) {
        const Case& c = cases[i];
        // Page 2 is written by the rows that skip, so without a reset it would still hold the data
        // when a failing row expects it not to.
        mcu::flash_model().power_on_reset();
        DfuUpdateTask write = dfu_test::program_task();
        EXPECT_EQ(dfu_file_process_targets(&write, f, 1), c.result) << c.name;
        EXPECT_EQ(flash_holds(kBase + 2 * kPage, second), c.second_written) << c.name;
        // For the row that crosses page 255 this shows that the range is refused before the first
        // of its two pages is programmed.
        EXPECT_TRUE(page_erased(255)) << c.name;
        EXPECT_TRUE(page_erased(1)) << c.name;
    });
    for (const Case& c : cases) {
        // The log covers the whole run, all rows together, so it can be searched only after
        // with_files has returned.
        if (c.log != nullptr) {
            EXPECT_NE(r.log.find(c.log), std::string::npos) << c.name << "\n" << r.log;
        }
    }
}

TEST_F(DfuFileTest, AnElementWhoseEndWrapsPastFourGigabytesIsOutsideTheFlash) {
    // 0x08002000 + 0xFFFFF000 wraps to 0x08001000, inside the flash.
    std::string file = build({{{kBase + kPage, pattern(100, 16)}}});
    // The first element's header follows the 11-byte file prefix and the 274-byte target prefix:
    // address first, size 4 bytes later. Here 0x08004000 + 0xFFFFF000 is 0x108003000, whose low 32
    // bits, 0x08003000, look like an end inside the flash.
    dfu_test::set_le(file, 11 + 274, kBase + 2 * kPage, 4);
    dfu_test::set_le(file, 11 + 274 + 4, 0xFFFFF000u, 4);
    dfu_test::seal(file);
    harness::Result r = with_file(file, [&](File* f) {
        DfuUpdateTask write = dfu_test::program_task();
        // Skipping is no failure, even though the claimed size reaches far beyond the end of the
        // file.
        EXPECT_TRUE(dfu_file_process_targets(&write, f, 1));
    });
    EXPECT_EQ(mcu::flash_model().counters().page_erases, 0u);
    EXPECT_NE(r.log.find("skipping"), std::string::npos);
}

TEST_F(DfuFileTest, DeclaringMoreThanTheFileHoldsEndsThePassAtTheShortRead) {
    const std::string a = pattern(500, 17);
    std::string file = build({{{kBase, a}}});
    // Five targets, and ten elements in the one that is there.
    file[10] = 5;
    // The element count sits 270 bytes into the target prefix, just before the first element.
    dfu_test::set_le(file, 11 + 270, 10, 4);
    dfu_test::seal(file);
    with_file(file, [&](File* f) {
        DfuUpdateTask write = dfu_test::program_task();
        // Running out of file where another element or target was announced ends the pass with
        // success, and the element that was there stays programmed.
        EXPECT_TRUE(dfu_file_process_targets(&write, f, 5));
    });
    EXPECT_TRUE(flash_holds(kBase, a));
}

TEST_F(DfuFileTest, AnElementLongerThanItsDataFailsWithoutAPartialPage) {
    // The element claims more than the file holds: its second block would
    // be the suffix and a fraction of a page.
    std::string file = build({{{kBase, pattern(kPage + 100, 18)}}});
    // Claims 24576 bytes where 8292 are present. The first block is complete; for the second only
    // 100 data bytes and the 16 suffix bytes remain.
    dfu_test::set_le(file, 11 + 274 + 4, 3 * kPage, 4);
    dfu_test::seal(file);
    with_file(file, [&](File* f) {
        DfuUpdateTask write = dfu_test::program_task();
        EXPECT_FALSE(dfu_file_process_targets(&write, f, 1));
    });
    // The full page written before the failure stays in the flash; nothing is rolled back.
    EXPECT_FALSE(page_erased(0));
    EXPECT_TRUE(page_erased(1));
}

// ---- Files made by dfu-util's packer ---------------------------------------------

std::string host_read(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Packs the binaries with dfuse-pack; each is "address:content".
std::string dfuse_pack(const std::vector<Element>& elements) {
    std::string args;
    for (size_t i = 0; i < elements.size(); i++) {
        std::string bin = storage_test::temp_file("dfu_in" + std::to_string(i) + ".bin");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the packer is started.
        std::ofstream(bin, std::ios::binary) << elements[i].data;
        char address[16];
        std::snprintf(address, sizeof address, "0x%08X", elements[i].address);
        args += std::string(" -b ") + address + ":" + bin;
    }
    std::string out = storage_test::temp_file("dfu_out.dfu");
    int status = 0;
    std::string text = storage_test::shell("dfuse-pack" + args + " " + out, &status);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a failure the temporary files are still removed.
    EXPECT_EQ(status, 0) << text;
    std::string file = host_read(out);
    std::remove(out.c_str());
    for (size_t i = 0; i < elements.size(); i++) {
        std::remove(storage_test::temp_file("dfu_in" + std::to_string(i) + ".bin").c_str());
    }
    return file;
}

// What the device requires of the packer's output: the image size without
// the suffix and bcdDevice 0xFFFF, with the CRC made again.
std::string as_device_requires(std::string file) {
    dfu_test::set_le(file, 6, uint32_t(file.size() - 16), 4);
    dfu_test::set_le(file, file.size() - 16, 0xFFFF, 2);
    // Must come last, as the CRC covers both fields changed above.
    dfu_test::seal(file);
    return file;
}

// The parameter is the number of elements. WithParamInterface is used since TestWithParam would
// bring in a second testing::Test base besides the one from DfuFileTest.
class DfusePackTest : public DfuFileTest, public testing::WithParamInterface<int> {};

TEST_P(DfusePackTest, PackedFilesAreRefusedAsProducedAndProgramWhenMadeConforming) {
    std::vector<Element> elements = {{kBase, pattern(2 * kPage + 77, 20)}};
    if (GetParam() > 1) {
        elements.push_back({kBase + 5 * kPage, pattern(kPage, 21)});
        elements.push_back({kBase + 100 * kPage, pattern(3, 22)});
    }
    const std::string produced = dfuse_pack(elements);
    // Also protects as_device_requires, whose size - 16 would wrap around for a shorter file.
    ASSERT_GT(produced.size(), 16u);
    const std::string fixed = as_device_requires(produced);
    run([&](Storage* storage) {
        ASSERT_TRUE(write_file(storage, "/ext/produced.dfu", produced));
        ASSERT_TRUE(write_file(storage, kPath, fixed));
        File* f = storage_file_alloc(storage);
        ASSERT_TRUE(storage_file_open(f, "/ext/produced.dfu", FSAM_READ, FSOM_OPEN_EXISTING));
        EXPECT_TRUE(dfu_file_validate_crc(f, nullptr, nullptr));  // its own CRC is right
        EXPECT_EQ(dfu_file_validate_headers(f, &kDevice), 0);
        storage_file_close(f);

        ASSERT_TRUE(storage_file_open(f, kPath, FSAM_READ, FSOM_OPEN_EXISTING));
        // All the binaries are expected in a single target, whatever their number.
        install(f, 1);
        storage_file_free(f);
    });
    // Page for page: each binary's bytes, the rest of its last page erased,
    // every other page untouched.
    std::vector<bool> covered(512, false);
    for (const Element& e : elements) {
        uint32_t first = (e.address - kBase) / kPage;
        // Rounded up: 2 * 8192 + 77 = 16461 bytes take 3 pages.
        uint32_t pages = uint32_t((e.data.size() + kPage - 1) / kPage);
        for (uint32_t p = first; p < first + pages; p++) {
            covered[p] = true;
            // Starts as an erased page, then its front is replaced by this page's share of the
            // data. For the third page of the 16461-byte element, from is 16384 and 77 bytes are
            // replaced, leaving 8115 at 0xFF.
            std::string expect(kPage, '\xFF');
            size_t from = size_t(p - first) * kPage;
            expect.replace(0, std::min<size_t>(kPage, e.data.size() - from),
                           e.data.substr(from, kPage));
            EXPECT_TRUE(flash_holds(kBase + p * kPage, expect)) << "page " << p;
        }
    }
    for (uint32_t p = 0; p < 512; p++) {
        if (!covered[p]) {
            // ASSERT stops at the first wrong page instead of reporting up to 512 of them.
            ASSERT_TRUE(page_erased(p)) << "page " << p;
        }
    }
}

// One element, or three: the test adds its two further elements for a parameter above 1.
INSTANTIATE_TEST_SUITE_P(Elements, DfusePackTest, testing::Values(1, 3));

}  // namespace
