// Streams over files on a card, through the storage service.
#include "lib/toolbox/stream/stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "harness/card_test.h"
#include "lib/toolbox/stream/buffered_file_stream.h"
#include "lib/toolbox/stream/file_stream.h"

namespace {

using card_test::read_file;
using card_test::write_file;

enum class Kind { File, Buffered };

Stream* open_stream(Storage* storage, Kind kind, const char* path, FS_AccessMode access,
                    FS_OpenMode mode) {
    Stream* s =
        kind == Kind::File ? file_stream_alloc(storage) : buffered_file_stream_alloc(storage);
    bool ok = kind == Kind::File ? file_stream_open(s, path, access, mode)
                                 : buffered_file_stream_open(s, path, access, mode);
    EXPECT_TRUE(ok) << path;
    return s;
}

void PrintTo(Kind k, std::ostream* os) {
    *os << (k == Kind::File ? "file" : "buffered");
}

class StreamTest : public card_test::CardTest, public testing::WithParamInterface<Kind> {};

std::string line_of(Stream* s, bool* ok) {
    QuorString* line = quor_string_alloc();
    *ok = stream_read_line(s, line);
    std::string text = quor_string_get_cstr(line);
    quor_string_free(line);
    return text;
}

TEST_P(StreamTest, LinesDropCarriageReturnsAndKeepLineFeeds) {
    run([](Storage* storage) {
        std::string long_line(1500, 'x');
        ASSERT_TRUE(write_file(storage, "/ext/lines.txt", "a\r\nb\n\n" + long_line + "\nlast"));
        Stream* s =
            open_stream(storage, GetParam(), "/ext/lines.txt", FSAM_READ, FSOM_OPEN_EXISTING);
        const char* expect[] = {"a\n", "b\n", "\n"};
        bool ok;
        for (const char* e : expect) {
            EXPECT_EQ(line_of(s, &ok), e);
            EXPECT_TRUE(ok);
        }
        EXPECT_EQ(line_of(s, &ok), long_line + "\n");
        EXPECT_EQ(stream_tell(s), 6u + 1501u) << "positioned just after the line feed";
        EXPECT_EQ(line_of(s, &ok), "last");
        EXPECT_TRUE(ok);
        EXPECT_TRUE(stream_eof(s));
        EXPECT_EQ(line_of(s, &ok), "");
        EXPECT_FALSE(ok);
        stream_free(s);
    });
}

TEST_P(StreamTest, CharacterSearchBothWays) {
    run([](Storage* storage) {
        // Line feeds at 0, 5, and 100 (beyond several 32-byte pieces).
        std::string text = "\nabcd\n" + std::string(94, '.') + "\n" + std::string(40, '-');
        ASSERT_TRUE(write_file(storage, "/ext/chars.txt", text));
        Stream* s =
            open_stream(storage, GetParam(), "/ext/chars.txt", FSAM_READ, FSOM_OPEN_EXISTING);
        EXPECT_FALSE(stream_seek_to_char(s, '\n', StreamDirectionBackward));
        EXPECT_EQ(stream_tell(s), 0u);
        // On a line feed, the forward search finds the next one.
        EXPECT_TRUE(stream_seek_to_char(s, '\n', StreamDirectionForward));
        EXPECT_EQ(stream_tell(s), 5u);
        EXPECT_TRUE(stream_seek_to_char(s, '\n', StreamDirectionForward));
        EXPECT_EQ(stream_tell(s), 100u);
        EXPECT_FALSE(stream_seek_to_char(s, '\n', StreamDirectionForward));
        EXPECT_EQ(stream_tell(s), 100u);

        ASSERT_TRUE(stream_seek(s, 0, StreamOffsetFromEnd));
        EXPECT_TRUE(stream_seek_to_char(s, '\n', StreamDirectionBackward));
        EXPECT_EQ(stream_tell(s), 100u);
        EXPECT_TRUE(stream_seek_to_char(s, '\n', StreamDirectionBackward));
        EXPECT_EQ(stream_tell(s), 5u);
        EXPECT_TRUE(stream_seek_to_char(s, '\n', StreamDirectionBackward));
        EXPECT_EQ(stream_tell(s), 0u);
        ASSERT_TRUE(stream_seek(s, 4, StreamOffsetFromStart));
        EXPECT_FALSE(stream_seek_to_char(s, 'z', StreamDirectionBackward));
        EXPECT_EQ(stream_tell(s), 4u);
        stream_free(s);
    });
}

TEST_P(StreamTest, SeeksStopAtTheEnds) {
    run([](Storage* storage) {
        ASSERT_TRUE(write_file(storage, "/ext/100.bin", std::string(100, 'h')));
        Stream* s = open_stream(storage, GetParam(), "/ext/100.bin", FSAM_READ, FSOM_OPEN_EXISTING);
        const struct {
            int32_t offset;
            StreamOffset type;
            bool ok;
            size_t position;
        } cases[] = {
            {110, StreamOffsetFromStart, false, 100}, {40, StreamOffsetFromStart, true, 40},
            {-41, StreamOffsetFromCurrent, false, 0}, {-10, StreamOffsetFromEnd, true, 90},
            {5, StreamOffsetFromCurrent, true, 95},   {1, StreamOffsetFromEnd, false, 100},
            {-100, StreamOffsetFromEnd, true, 0},     {10, (StreamOffset)3, false, 0},
        };
        for (auto& c : cases) {
            EXPECT_EQ(stream_seek(s, c.offset, c.type), c.ok) << c.offset << "/" << c.type;
            EXPECT_EQ(stream_tell(s), c.position) << c.offset << "/" << c.type;
        }
        EXPECT_EQ(stream_size(s), 100u);
        stream_free(s);
    });
}

// Random reads, writes and seeks against a model of the file's bytes: the
// cache must never lose, reorder or invent a byte.
TEST_P(StreamTest, RandomOperationsMatchAModel) {
    run([](Storage* storage) {
        std::string model(3000, 0);
        for (size_t i = 0; i < model.size(); i++) {
            model[i] = char('a' + i % 26);
        }
        ASSERT_TRUE(write_file(storage, "/ext/model.bin", model));
        Stream* s =
            open_stream(storage, GetParam(), "/ext/model.bin", FSAM_READ_WRITE, FSOM_OPEN_EXISTING);
        std::mt19937 rng(GetParam() == Kind::File ? 1 : 2);
        size_t pos = 0;
        for (int step = 0; step < 400; step++) {
            int op = rng() % 4;
            size_t n = rng() % (rng() % 4 == 0 ? 2100 : 40);
            if (op == 0) {
                std::string got(n, 0);
                size_t r = stream_read(s, (uint8_t*)got.data(), n);
                size_t want = std::min(n, model.size() - pos);
                ASSERT_EQ(r, want) << "step " << step;
                ASSERT_EQ(got.substr(0, r), model.substr(pos, r)) << "step " << step;
                pos += r;
            } else if (op == 1) {
                std::string data(n, char('A' + step % 26));
                ASSERT_EQ(stream_write(s, (const uint8_t*)data.data(), n), n);
                if (pos + n > model.size()) {
                    model.resize(pos + n);
                }
                model.replace(pos, n, data);
                pos += n;
            } else {
                int32_t off = (int32_t)(rng() % 200) - 100;
                if (stream_seek(s, off, StreamOffsetFromCurrent)) {
                    pos = (size_t)((int64_t)pos + off);
                } else {
                    pos = off < 0 ? 0 : model.size();
                }
            }
            ASSERT_EQ(stream_tell(s), pos) << "step " << step;
            ASSERT_EQ(stream_size(s), model.size()) << "step " << step;
        }
        stream_free(s);
        EXPECT_EQ(read_file(storage, "/ext/model.bin"), model);
    });
}

bool insert_ab(Stream* stream, const void*) {
    return stream_write(stream, (const uint8_t*)"AB", 2) == 2;
}

TEST_P(StreamTest, DeleteAndInsertRewritesInPlace) {
    run([](Storage* storage) {
        ASSERT_TRUE(write_file(storage, "/ext/d.txt", "0123456789"));
        Stream* s =
            open_stream(storage, GetParam(), "/ext/d.txt", FSAM_READ_WRITE, FSOM_OPEN_EXISTING);
        uint8_t head[3];
        ASSERT_EQ(stream_read(s, head, 3), 3u);
        ASSERT_TRUE(stream_delete_and_insert(s, 4, insert_ab, nullptr));
        EXPECT_EQ(stream_tell(s), 5u);
        // Deleting more than is left deletes the rest.
        ASSERT_TRUE(stream_delete_and_insert(s, 99, nullptr, nullptr));
        EXPECT_EQ(stream_size(s), 5u);
        stream_rewind(s);
        bool ok;
        EXPECT_EQ(line_of(s, &ok), "012AB");
        stream_free(s);
        EXPECT_EQ(storage_common_stat(storage, "/ext/.scratch.pad", nullptr), FSE_NOT_EXIST);

        // Copy stops where the source ends and counts only whole pieces.
        ASSERT_TRUE(write_file(storage, "/ext/src.bin", std::string(1300, 's')));
        Stream* from =
            open_stream(storage, GetParam(), "/ext/src.bin", FSAM_READ, FSOM_OPEN_EXISTING);
        Stream* to =
            open_stream(storage, GetParam(), "/ext/dst.bin", FSAM_WRITE, FSOM_CREATE_ALWAYS);
        EXPECT_EQ(stream_copy(from, to, 1000), 1000u);
        EXPECT_EQ(stream_copy(from, to, 1000), 0u);  // 300 left: not a whole piece
        stream_free(from);
        stream_free(to);
        EXPECT_EQ(read_file(storage, "/ext/dst.bin"), std::string(1000, 's'));
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreamTest, testing::Values(Kind::File, Kind::Buffered),
                         [](const testing::TestParamInfo<Kind>& i) {
                             return i.param == Kind::File ? "File" : "Buffered";
                         });

}  // namespace
