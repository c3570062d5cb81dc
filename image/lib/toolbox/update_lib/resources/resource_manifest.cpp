#include "lib/toolbox/update_lib/resources/resource_manifest.h"

#include "core/check.h"
#include "core/memmgr.h"
#include "lib/toolbox/hex.h"
#include "lib/toolbox/stream/buffered_file_stream.h"
#include "lib/toolbox/stream/stream.h"
#include "lib/toolbox/strint.h"

namespace {

constexpr size_t kHashDigits = 32;
const char* const kTrimSet = " \t\r\n";

enum class Line {
    Entry,  // the entry holds the line
    Skip,   // not an entry
    Stop,   // a malformed size: nothing further is read
};

}  // namespace

struct ResourceManifestReader {
    Storage* storage;
    Stream* stream;
    QuorString* linebuf;
    ResourceManifestEntry entry;
    // The line the last backward read returned and where it left the
    // stream: the next one goes on before it while the stream is still there.
    size_t previous_start;
    size_t previous_end;
    bool stopped;  // a malformed size ended forward reading
};

namespace {

void entry_reset(ResourceManifestEntry* entry) {
    entry->type = ResourceManifestEntryTypeUnknown;
    quor_string_reset(entry->name);
    entry->size = 0;
    memset(entry->hash, 0, sizeof entry->hash);
}

Line parse_file_line(ResourceManifestReader* reader) {
    QuorString* line = reader->linebuf;
    if (quor_string_search_char(line, ':', 0) != kHashDigits) {
        return Line::Skip;
    }
    const char* text = quor_string_get_cstr(line);
    for (size_t i = 0; i < sizeof reader->entry.hash; i++) {
        hex_char_to_uint8(text[2 * i], text[2 * i + 1], &reader->entry.hash[i]);
    }
    quor_string_right(line, kHashDigits + 1);
    text = quor_string_get_cstr(line);
    char* end = nullptr;
    if (strint_to_uint32(text, &end, &reader->entry.size, 10) != StrintParseNoError) {
        return Line::Stop;
    }
    size_t colon = quor_string_search_char(line, ':', (size_t)(end - text));
    if (colon == QUOR_STRING_FAILURE) {
        quor_string_reset(line);
    } else {
        quor_string_right(line, colon + 1);
    }
    quor_string_set(reader->entry.name, line);
    reader->entry.type = ResourceManifestEntryTypeFile;
    return Line::Entry;
}

// Reads the line at the stream's position into the entry.
Line read_line(ResourceManifestReader* reader, bool* at_end) {
    entry_reset(&reader->entry);
    *at_end = !stream_read_line(reader->stream, reader->linebuf);
    if (*at_end) {
        return Line::Stop;
    }
    QuorString* line = reader->linebuf;
    quor_string_trim(line, kTrimSet);
    if (quor_string_empty(line)) {
        return Line::Skip;
    }
    ResourceManifestEntryType type;
    switch (quor_string_get_char(line, 0)) {
        case 'V':
            type = ResourceManifestEntryTypeVersion;
            break;
        case 'T':
            type = ResourceManifestEntryTypeTimestamp;
            break;
        case 'D':
            type = ResourceManifestEntryTypeDirectory;
            break;
        case 'F':
            type = ResourceManifestEntryTypeFile;
            break;
        default:
            return Line::Skip;
    }
    quor_string_right(line, 2);  // the type and its separator
    if (type == ResourceManifestEntryTypeFile) {
        return parse_file_line(reader);
    }
    quor_string_set(reader->entry.name, line);
    reader->entry.type = type;
    return Line::Entry;
}

// Start of the line holding the byte before position (0 for the first).
size_t line_start_before(Stream* stream, size_t position) {
    quor_check(stream_seek(stream, (int32_t)(position - 1), StreamOffsetFromStart));
    return stream_seek_to_char(stream, '\n', StreamDirectionBackward) ? stream_tell(stream) + 1 : 0;
}

}  // namespace

ResourceManifestReader* resource_manifest_reader_alloc(Storage* storage) {
    ResourceManifestReader* reader =
        (ResourceManifestReader*)calloc(1, sizeof(ResourceManifestReader));
    reader->storage = storage;
    reader->stream = buffered_file_stream_alloc(storage);
    reader->linebuf = quor_string_alloc();
    reader->entry.name = quor_string_alloc();
    reader->previous_end = SIZE_MAX;
    return reader;
}

void resource_manifest_reader_free(ResourceManifestReader* reader) {
    quor_assert(reader);
    quor_string_free(reader->linebuf);
    quor_string_free(reader->entry.name);
    buffered_file_stream_close(reader->stream);
    stream_free(reader->stream);
    free(reader);
}

bool resource_manifest_reader_open(ResourceManifestReader* reader, const char* filename) {
    quor_assert(reader);
    reader->previous_end = SIZE_MAX;
    reader->stopped = false;
    return buffered_file_stream_open(reader->stream, filename, FSAM_READ, FSOM_OPEN_EXISTING);
}

ResourceManifestEntry* resource_manifest_reader_next(ResourceManifestReader* reader) {
    quor_assert(reader);
    bool at_end;
    while (!reader->stopped) {
        switch (read_line(reader, &at_end)) {
            case Line::Entry:
                return &reader->entry;
            case Line::Skip:
                continue;
            case Line::Stop:
                reader->stopped = !at_end;
                return nullptr;
        }
    }
    entry_reset(&reader->entry);
    return nullptr;
}

// Walks back line by line, so that blank and skipped lines are passed over
// here as well and every entry is met once. A line with a bad size (where
// forward reading stopped) is passed over too.
ResourceManifestEntry* resource_manifest_reader_previous(ResourceManifestReader* reader) {
    quor_assert(reader);
    Stream* stream = reader->stream;
    size_t origin = stream_tell(stream);
    // At the end, the last line is wanted; elsewhere the stream sits just
    // after the line last returned, which is stepped over.
    size_t line = origin;
    if (origin == reader->previous_end) {
        line = reader->previous_start;
    } else if (!stream_eof(stream) && line > 0) {
        line = line_start_before(stream, line);
    }
    while (line > 0) {
        size_t start = line_start_before(stream, line);
        quor_check(stream_seek(stream, (int32_t)start, StreamOffsetFromStart));
        bool at_end;
        Line result = read_line(reader, &at_end);
        if (result == Line::Entry) {
            reader->previous_start = start;
            reader->previous_end = stream_tell(stream);
            return &reader->entry;
        }
        line = start;
    }
    entry_reset(&reader->entry);
    stream_seek(stream, (int32_t)origin, StreamOffsetFromStart);
    return nullptr;
}

bool resource_manifest_rewind(ResourceManifestReader* reader) {
    quor_assert(reader);
    reader->previous_end = SIZE_MAX;
    reader->stopped = false;
    return stream_seek(reader->stream, 0, StreamOffsetFromStart);
}
