// The binary image decoder "BIN": ".image" files and compiled-in image
// descriptors. A file is checked against its header before anything is
// decoded, and info declines whatever open would decline.
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

// Turns images from a file or an in-memory descriptor into draw buffers. The info callback
// supplies the header, open decodes from dsc->header and so needs it filled in first, and close
// releases what decoder_data_t still holds. Indexed pixels normally become ARGB8888 and alpha ones
// A8, while RGB rows keep their stored form. With no_cache, open only prepares indexed and RGB
// files, and get_area then delivers one line per call. Source lets the decoders use the same
// positions for files and memory.
constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kCompressHeaderSize = 12;
// A decoded image larger than this would not fit the image cache.
constexpr uint64_t kMaxDecodedBytes = LV_IMAGE_CACHE_DEF_SIZE;

// State carried from open to get_area and close through dsc->user_data. It starts zeroed, so a
// field that open did not reach is null.
struct decoder_data_t {
    // Stays open until close, because get_area reads its lines from it.
    lv_fs_file_t* f;
    uint32_t* palette;
    uint8_t* opa;
    struct {
        uint32_t method;
        uint32_t compressed_size;
        uint32_t decompressed_size;
        const uint8_t* data;
    } compressed;
    // Null again once the cache has taken the image, so that close does not free it.
    lv_draw_buf_t* decoded;
    lv_draw_buf_t* decompressed;
    // Only a wrapper round the descriptor's pixels; close frees the wrapper and leaves the pixels
    // alone.
    lv_draw_buf_t* c_array;
    // One line high, and reused from line to line by get_area.
    lv_draw_buf_t* decoded_partial;
};

bool is_rgb(uint32_t cf) {
    // Depends on the enum order: each format numbered between these two counts as RGB.
    return cf >= LV_COLOR_FORMAT_RGB888 && cf <= LV_COLOR_FORMAT_RGB565A8;
}
bool is_indexed(uint32_t cf) {
    return lv_color_format_is_indexed(static_cast<lv_color_format_t>(cf));
}
bool is_alpha(uint32_t cf) {
    return lv_color_format_is_alpha_only(static_cast<lv_color_format_t>(cf));
}

bool is_image_file(const void* src) {
    // The comparison is case sensitive and expects the extension without its dot.
    return strcmp(lv_fs_get_ext(static_cast<const char*>(src)), "image") == 0;
}

// Bytes of the pixel rows (both planes of RGB565A8).
uint64_t pixel_bytes(const lv_image_header_t& h) {
    // Widened before multiplying, so that the size checks see the true product and not a wrapped
    // one.
    uint64_t n = static_cast<uint64_t>(h.stride) * h.h;
    if (h.cf == LV_COLOR_FORMAT_RGB565A8) {
        // The alpha plane has one byte per pixel against two for colour, hence half the stride. A
        // stride of 200 over 50 rows gives 10000 + 5000 bytes.
        n += static_cast<uint64_t>(h.stride / 2) * h.h;
    }
    return n;
}

// Size after decoding, which can far exceed the stored size: at 1 bit per pixel, 800x480 takes
// 48000 bytes of rows but 1536000 once expanded to four bytes per pixel.
uint64_t decoded_bytes(const lv_image_header_t& h) {
    if (is_indexed(h.cf)) {
        return static_cast<uint64_t>(h.w) * h.h * 4;
    }
    if (is_alpha(h.cf)) {
        return static_cast<uint64_t>(h.w) * h.h;
    }
    return pixel_bytes(h);
}

uint32_t palette_bytes(uint32_t cf) {
    // Entries take four bytes each, so 16 of them make 64.
    return lv_color_format_palette_size(static_cast<lv_color_format_t>(cf)) * 4;
}

// Measures by seeking to the end, then puts the position back. After a failure the position may be
// anywhere.
bool file_size(lv_fs_file_t* f, uint32_t* size) {
    uint32_t keep = 0;
    return lv_fs_tell(f, &keep) == LV_FS_RES_OK &&
           lv_fs_seek(f, 0, LV_FS_SEEK_END) == LV_FS_RES_OK &&
           lv_fs_tell(f, size) == LV_FS_RES_OK &&
           lv_fs_seek(f, keep, LV_FS_SEEK_SET) == LV_FS_RES_OK;
}

bool read_at(lv_fs_file_t* f, uint32_t pos, void* buf, uint32_t len, uint32_t* got) {
    *got = 0;
    // Seeks each time, so callers need not care where the last read stopped. A short read counts
    // as failure, with got holding the count for the log.
    return lv_fs_seek(f, pos, LV_FS_SEEK_SET) == LV_FS_RES_OK &&
           lv_fs_read(f, buf, len, got) == LV_FS_RES_OK && *got == len;
}

// Checks a file's header against the file: what open would decline.
bool check_file_header(const char* path, lv_fs_file_t* f, const lv_image_header_t& h) {
    // Declining here means that decode_compressed is reached only for descriptors.
    if (h.flags & LV_IMAGE_FLAGS_COMPRESSED) {
        LV_LOG_WARN("Compressed image %s: no decompressor", path);
        return false;
    }
    if (!is_indexed(h.cf) && !is_alpha(h.cf) && !is_rgb(h.cf)) {
        LV_LOG_WARN("CF: %d is not supported", static_cast<int>(h.cf));
        return false;
    }
    uint32_t min_stride = lv_draw_buf_width_to_stride(h.w, static_cast<lv_color_format_t>(h.cf));
    // A wider stride passes as row padding; a narrower one would let the pixel loops run past the
    // end of a row.
    if (h.stride < min_stride) {
        LV_LOG_WARN("Stride %u too small for width %u", static_cast<unsigned>(h.stride),
                    static_cast<unsigned>(h.w));
        return false;
    }
    uint32_t size = 0;
    if (!file_size(f, &size)) {
        LV_LOG_WARN("Failed to get file to size");
        return false;
    }
    uint64_t need = kHeaderSize + palette_bytes(h.cf) + pixel_bytes(h);
    // For 16 colours, stride 50 and 20 rows, the need is 12 + 64 + 1000 = 1076 bytes; extra bytes
    // at the end are accepted. As size has 32 bits, passing also means the row total fits the
    // uint32_t casts in the decoders.
    if (size < need) {
        LV_LOG_WARN("Image file too short: %lu < %lu", static_cast<unsigned long>(size),
                    static_cast<unsigned long>(need));
        return false;
    }
    if (decoded_bytes(h) > kMaxDecodedBytes) {
        LV_LOG_WARN("Image too large to decode: %ux%u", static_cast<unsigned>(h.w),
                    static_cast<unsigned>(h.h));
        return false;
    }
    return true;
}

// A source of bytes: the open file or a descriptor's data.
struct Source {
    // When null, read copies from data instead.
    lv_fs_file_t* f;
    const uint8_t* data;
    uint32_t data_size;

    // Takes file positions in both cases, so for a descriptor position 12 is data[0] and position
    // 76 is data[64].
    bool read(uint32_t pos, void* buf, uint32_t len, uint32_t* got) {
        if (f != nullptr) {
            return read_at(f, pos, buf, len, got);
        }
        // Descriptor data starts after the header the file would have.
        *got = 0;
        if (pos < kHeaderSize) {
            return false;
        }
        uint64_t at = pos - kHeaderSize;
        // Keeps the subtraction below from wrapping; a position right at the end is let through
        // and yields no bytes.
        if (at > data_size) {
            return false;
        }
        // Copies what there is: with 10 bytes left and 20 asked for, got is 10 and the result
        // false.
        uint32_t n = static_cast<uint32_t>(data_size - at < len ? data_size - at : len);
        memcpy(buf, data + at, n);
        *got = n;
        return n == len;
    }
};

// Reads the palette, then the rows, and replaces each pixel's index with its colour. With
// use_indexed, the palette and rows are copied unexpanded instead.
lv_result_t decode_indexed(lv_image_decoder_dsc_t* dsc, decoder_data_t* dd, Source& src) {
    const lv_image_header_t& h = dsc->header;
    uint32_t pal_size = palette_bytes(h.cf);
    uint32_t bpp = lv_color_format_get_bpp(static_cast<lv_color_format_t>(h.cf));
    auto* palette = static_cast<uint32_t*>(lv_malloc(pal_size));
    LV_ASSERT_MALLOC(palette);
    uint32_t got = 0;
    if (!src.read(kHeaderSize, palette, pal_size, &got)) {
        LV_LOG_WARN("Read palette failed: %d, with len: %lu, expected: %lu", 0,
                    static_cast<unsigned long>(got), static_cast<unsigned long>(pal_size));
        lv_free(palette);
        return LV_RESULT_INVALID;
    }
    // The palette belongs to dd from here, so the failure returns below do not free it;
    // lv_bin_decoder_close does.
    dd->palette = palette;
    uint32_t rows = static_cast<uint32_t>(pixel_bytes(h));
    if (dsc->args.use_indexed) {
        lv_draw_buf_t* out =
            lv_draw_buf_create(h.w, h.h, static_cast<lv_color_format_t>(h.cf), h.stride);
        if (out == nullptr) {
            LV_LOG_ERROR("Draw buffer alloc failed");
            return LV_RESULT_INVALID;
        }
        // The indexed buffer holds the palette first and the rows straight after, in the same
        // order as the source.
        memcpy(out->data, palette, pal_size);
        if (!src.read(kHeaderSize + pal_size, out->data + pal_size, rows, &got)) {
            LV_LOG_WARN("Read indexed image failed: %d, with len: %lu, expected: %lu", 0,
                        static_cast<unsigned long>(got), static_cast<unsigned long>(rows));
            lv_draw_buf_destroy(out);
            return LV_RESULT_INVALID;
        }
        dd->decoded = out;
        // Points into the buffer, so it is good only as long as that buffer lives.
        dsc->palette = reinterpret_cast<const uint32_t*>(out->data);
        // Counted in entries, not bytes.
        dsc->palette_size = pal_size / 4;
        return LV_RESULT_OK;
    }
    // The rows the header promises, not whatever follows in the file.
    auto* indexed = static_cast<uint8_t*>(lv_malloc(rows));
    if (indexed == nullptr) {
        LV_LOG_ERROR("Draw buffer alloc failed");
        return LV_RESULT_INVALID;
    }
    if (!src.read(kHeaderSize + pal_size, indexed, rows, &got)) {
        LV_LOG_WARN("Read indexed image failed: %d, with len: %lu, expected: %lu", 0,
                    static_cast<unsigned long>(got), static_cast<unsigned long>(rows));
        lv_free(indexed);
        return LV_RESULT_INVALID;
    }
    lv_draw_buf_t* out = lv_draw_buf_create(h.w, h.h, LV_COLOR_FORMAT_ARGB8888, 0);
    if (out == nullptr) {
        LV_LOG_ERROR("No memory for indexed image");
        lv_free(indexed);
        return LV_RESULT_INVALID;
    }
    for (uint32_t y = 0; y < h.h; y++) {
        // Input rows follow the header's stride, output rows the one chosen by lv_draw_buf_create,
        // so the two must not be mixed.
        const uint8_t* in = indexed + y * h.stride;
        auto* o = reinterpret_cast<uint32_t*>(out->data + y * out->header.stride);
        for (uint32_t x = 0; x < h.w; x++) {
            uint32_t bit = x * bpp;
            // Pixels are packed from the top bit down. With 2 bits per pixel, x = 5 starts at bit
            // 10, which is byte 1 shifted right by 8 - 2 - 2 = 4 and masked with 3.
            uint32_t v = (in[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
            memcpy(&o[x], &palette[v], 4);
        }
    }
    lv_free(indexed);
    dd->decoded = out;
    return LV_RESULT_OK;
}

// Expands packed alpha values to one byte per pixel, unpacking bits in the same order as
// decode_indexed.
lv_result_t decode_alpha(lv_image_decoder_dsc_t* dsc, decoder_data_t* dd, Source& src) {
    const lv_image_header_t& h = dsc->header;
    uint32_t bpp = lv_color_format_get_bpp(static_cast<lv_color_format_t>(h.cf));
    uint32_t rows = static_cast<uint32_t>(pixel_bytes(h));
    auto* in = static_cast<uint8_t*>(lv_malloc(rows));
    LV_ASSERT_MALLOC(in);
    uint32_t got = 0;
    if (!src.read(kHeaderSize, in, rows, &got)) {
        LV_LOG_WARN("Read alpha image failed: %lu of %lu", static_cast<unsigned long>(got),
                    static_cast<unsigned long>(rows));
        lv_free(in);
        return LV_RESULT_INVALID;
    }
    lv_draw_buf_t* out = lv_draw_buf_create(h.w, h.h, LV_COLOR_FORMAT_A8, 0);
    if (out == nullptr) {
        lv_free(in);
        return LV_RESULT_INVALID;
    }
    uint32_t maxv = (1u << bpp) - 1;
    for (uint32_t y = 0; y < h.h; y++) {
        for (uint32_t x = 0; x < h.w; x++) {
            uint32_t bit = x * bpp;
            uint32_t v = (in[y * h.stride + bit / 8] >> (8 - bpp - bit % 8)) & maxv;
            // Scales to the full range, so the highest value gives 255 at any depth: 5 of 15
            // becomes 85, and 8-bit values stay as they are.
            out->data[y * out->header.stride + x] = static_cast<uint8_t>((v * 255) / maxv);
        }
    }
    lv_free(in);
    dd->decoded = out;
    return LV_RESULT_OK;
}

lv_result_t decode_rgb(lv_image_decoder_dsc_t* dsc, decoder_data_t* dd, Source& src) {
    const lv_image_header_t& h = dsc->header;
    // Asking for the header's own stride makes the buffer match the stored layout, so a single
    // read can fill it, including both planes of RGB565A8.
    lv_draw_buf_t* out =
        lv_draw_buf_create(h.w, h.h, static_cast<lv_color_format_t>(h.cf), h.stride);
    if (out == nullptr) {
        return LV_RESULT_INVALID;
    }
    uint32_t rows = static_cast<uint32_t>(pixel_bytes(h));
    uint32_t got = 0;
    if (!src.read(kHeaderSize, out->data, rows, &got)) {
        LV_LOG_WARN("Read image failed: %lu of %lu", static_cast<unsigned long>(got),
                    static_cast<unsigned long>(rows));
        lv_draw_buf_destroy(out);
        return LV_RESULT_INVALID;
    }
    dd->decoded = out;
    return LV_RESULT_OK;
}

// Checks the payload's own header against the sizes known from outside, then returns
// LV_RESULT_INVALID for each method; only the logged reason differs.
lv_result_t decode_compressed(lv_image_decoder_dsc_t* dsc, decoder_data_t* dd, Source& src,
                              uint32_t total_size) {
    uint8_t ch[kCompressHeaderSize];
    uint32_t got = 0;
    if (!src.read(kHeaderSize, ch, sizeof(ch), &got)) {
        LV_LOG_WARN("Read compressed header failed: %d, with len: %lu, expected: %lu", 0,
                    static_cast<unsigned long>(got), static_cast<unsigned long>(sizeof(ch)));
        return LV_RESULT_INVALID;
    }
    // Builds a little-endian word byte by byte, whatever the host's order: 10 01 00 00 in hex
    // gives 272.
    auto u32 = [&ch](int i) {
        return static_cast<uint32_t>(ch[i] | (ch[i + 1] << 8) | (ch[i + 2] << 16) |
                                     (ch[i + 3] << 24));
    };
    // Only the low four bits name the method.
    dd->compressed.method = u32(0) & 0xF;
    dd->compressed.compressed_size = u32(4);
    dd->compressed.decompressed_size = u32(8);
    // The comparison keeps a short input from wrapping: a total of 124 leaves 100, a total of 20
    // leaves 0.
    uint32_t remaining = total_size > kHeaderSize + kCompressHeaderSize
                             ? total_size - kHeaderSize - kCompressHeaderSize
                             : 0;
    if (dd->compressed.compressed_size != remaining) {
        LV_LOG_WARN("Compressed size mismatch: %lu != %lu",
                    static_cast<unsigned long>(dd->compressed.compressed_size),
                    static_cast<unsigned long>(remaining));
        return LV_RESULT_INVALID;
    }
    uint64_t expect = pixel_bytes(dsc->header);
    // Only a larger size is refused, as it would not fit the pixel rows the header describes.
    if (dd->compressed.decompressed_size > expect) {
        LV_LOG_ERROR("Decompressed size mismatch: %lu > %lu",
                     static_cast<unsigned long>(dd->compressed.decompressed_size),
                     static_cast<unsigned long>(expect));
        return LV_RESULT_INVALID;
    }
    switch (dd->compressed.method) {
        case LV_IMAGE_COMPRESS_RLE:
            LV_LOG_WARN("RLE decompress is not enabled");
            break;
        case LV_IMAGE_COMPRESS_LZ4:
            LV_LOG_WARN("LZ4 decompress is not enabled");
            break;
        default:
            LV_LOG_WARN("Unknown compression method: %d", static_cast<int>(dd->compressed.method));
            break;
    }
    LV_LOG_WARN("Decompress failed");
    return LV_RESULT_INVALID;
}

decoder_data_t* get_data(lv_image_decoder_dsc_t* dsc) {
    // Allocates on the first call only; later calls get the same state back.
    if (dsc->user_data == nullptr) {
        dsc->user_data = lv_malloc_zeroed(sizeof(decoder_data_t));
        LV_ASSERT_MALLOC(dsc->user_data);
    }
    return static_cast<decoder_data_t*>(dsc->user_data);
}

// Cache the whole decoded image (the cache then owns it).
lv_result_t finish_whole(lv_image_decoder_dsc_t* dsc, decoder_data_t* dd, bool in_place) {
    // Copied before post-processing, so that step can see that the colours are already multiplied.
    dd->decoded->header.flags |= dsc->header.flags & LV_IMAGE_FLAGS_PREMULTIPLIED;
    lv_draw_buf_t* post = lv_image_decoder_post_process(dsc, dd->decoded);
    // Post-processing may hand back a different buffer. The old one is then destroyed, and dd
    // takes the new one so that close frees the right buffer.
    if (post != dd->decoded) {
        lv_draw_buf_destroy(dd->decoded);
        dd->decoded = post;
    }
    // Set before caching, so dsc still reaches the pixels after dd->decoded is cleared below.
    dsc->decoded = dd->decoded;
    // When caching is skipped, dd keeps the buffer and close frees it.
    if (in_place || dsc->args.no_cache || dsc->args.use_indexed || !lv_image_cache_is_enabled()) {
        return LV_RESULT_OK;
    }
    if (!lv_image_cache_add(dsc, dd->decoded)) {
        return LV_RESULT_INVALID;
    }
    dd->decoded = nullptr;  // the cache's now
    dsc->cached = true;
    return LV_RESULT_OK;
}

}  // namespace

extern "C" {

void lv_bin_decoder_init(void) {
    lv_image_decoder_t* d = lv_image_decoder_create();
    LV_ASSERT_MSG(d != NULL, "Out of memory");
    lv_image_decoder_set_info_cb(d, lv_bin_decoder_info);
    lv_image_decoder_set_open_cb(d, lv_bin_decoder_open);
    lv_image_decoder_set_get_area_cb(d, lv_bin_decoder_get_area);
    lv_image_decoder_set_close_cb(d, lv_bin_decoder_close);
    d->name = "BIN";
}

// Fills the header by kind of source: copied from a descriptor, unpacked and checked for a file,
// and a fixed 1x1 A8 for a symbol.
lv_result_t lv_bin_decoder_info(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc,
                                lv_image_header_t* header) {
    const void* src = dsc->src;
    lv_image_src_t type = lv_image_src_get_type(src);
    if (type == LV_IMAGE_SRC_VARIABLE) {
        memcpy(header, &static_cast<const lv_image_dsc_t*>(src)->header, sizeof(*header));
    } else if (type == LV_IMAGE_SRC_FILE) {
        // Looks at the extension first, so files of other kinds are turned down without being
        // opened.
        if (!is_image_file(src)) {
            return LV_RESULT_INVALID;
        }
        lv_fs_file_t f;
        if (lv_fs_open(&f, static_cast<const char*>(src), LV_FS_MODE_RD) != LV_FS_RES_OK) {
            return LV_RESULT_INVALID;
        }
        uint8_t raw[kHeaderSize];
        uint32_t got = 0;
        lv_fs_res_t res = lv_fs_read(&f, raw, sizeof(raw), &got);
        if (res != LV_FS_RES_OK || got != sizeof(raw)) {
            LV_LOG_WARN("Read file header failed: %d with len: %lu, expected: %zu",
                        static_cast<int>(res), static_cast<unsigned long>(got), sizeof(raw));
            lv_fs_close(&f);
            return LV_RESULT_INVALID;
        }
        memset(header, 0, sizeof(*header));
        header->magic = raw[0];
        header->cf = raw[1];
        header->flags = raw[2] | (raw[3] << 8);
        // Fields are stored low byte first: 40 01 in hex gives a width of 320.
        header->w = raw[4] | (raw[5] << 8);
        header->h = raw[6] | (raw[7] << 8);
        header->stride = raw[8] | (raw[9] << 8);
        header->reserved_2 = raw[10] | (raw[11] << 8);
        // Without the magic, the first byte is taken as the colour format of the legacy layout,
        // and the other fields stay as read.
        if (header->magic != LV_IMAGE_HEADER_MAGIC) {
            header->cf = raw[0];
            header->magic = LV_IMAGE_HEADER_MAGIC;
            LV_LOG_WARN("Legacy bin image detected: %s", static_cast<const char*>(src));
        }
        header->flags |= LV_IMAGE_FLAGS_MODIFIABLE;
        // An unknown format skips the file check and is reported further down, after the file is
        // closed.
        bool ok = header->cf == LV_COLOR_FORMAT_UNKNOWN ||
                  check_file_header(static_cast<const char*>(src), &f, *header);
        lv_fs_close(&f);
        if (!ok) {
            return LV_RESULT_INVALID;
        }
    } else if (type == LV_IMAGE_SRC_SYMBOL) {
        memset(header, 0, sizeof(*header));
        header->w = 1;
        header->h = 1;
        header->cf = LV_COLOR_FORMAT_A8;
    } else {
        LV_LOG_WARN("Image get info found unknown src type");
        return LV_RESULT_INVALID;
    }
    if (header->cf == LV_COLOR_FORMAT_UNKNOWN) {
        LV_LOG_WARN("Image color format is unknown");
        return LV_RESULT_INVALID;
    }
    // File headers have the magic by now, so this concerns descriptors and symbols: without it,
    // the premultiplied flag is not relied on.
    if (header->magic != LV_IMAGE_HEADER_MAGIC) {
        header->flags &= ~LV_IMAGE_FLAGS_PREMULTIPLIED;
    }
    return LV_RESULT_OK;
}

// Chooses between three outcomes: a file prepared for reading by line, an image decoded whole, or
// a descriptor's pixels used where they lie.
lv_result_t lv_bin_decoder_open(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc) {
    const lv_image_header_t& h = dsc->header;
    if (dsc->src_type == LV_IMAGE_SRC_FILE) {
        if (!is_image_file(dsc->src)) {
            return LV_RESULT_INVALID;
        }
        decoder_data_t* dd = get_data(dsc);
        dd->f = static_cast<lv_fs_file_t*>(lv_malloc_zeroed(sizeof(lv_fs_file_t)));
        LV_ASSERT_MALLOC(dd->f);
        lv_fs_res_t res = lv_fs_open(dd->f, static_cast<const char*>(dsc->src), LV_FS_MODE_RD);
        if (res != LV_FS_RES_OK) {
            LV_LOG_WARN("Open file failed: %d", static_cast<int>(res));
            lv_free(dd->f);
            // Cleared so that close does not try to close a file that never opened.
            dd->f = nullptr;
            return LV_RESULT_INVALID;
        }
        // The header may have changed since info looked at it.
        if (!check_file_header(static_cast<const char*>(dsc->src), dd->f, h)) {
            return LV_RESULT_INVALID;
        }
        Source src{dd->f, nullptr, 0};
        // Alpha formats are decoded whole even with no_cache, because get_area does not handle
        // them; so are images wanted with use_indexed.
        if (dsc->args.no_cache && (is_indexed(h.cf) || is_rgb(h.cf)) && !dsc->args.use_indexed) {
            // Read line by line on demand; indexed lines need the palette.
            if (is_indexed(h.cf)) {
                uint32_t pal_size = palette_bytes(h.cf);
                dd->palette = static_cast<uint32_t*>(lv_malloc(pal_size));
                LV_ASSERT_MALLOC(dd->palette);
                uint32_t got = 0;
                if (!src.read(kHeaderSize, dd->palette, pal_size, &got)) {
                    LV_LOG_WARN("Read palette failed: %d, with len: %lu, expected: %lu", 0,
                                static_cast<unsigned long>(got),
                                static_cast<unsigned long>(pal_size));
                    return LV_RESULT_INVALID;
                }
            }
            // Succeeds with dsc->decoded not set here; the pixels come from get_area.
            return LV_RESULT_OK;
        }
        lv_result_t r;
        if (is_indexed(h.cf)) {
            r = decode_indexed(dsc, dd, src);
        } else if (is_alpha(h.cf)) {
            r = decode_alpha(dsc, dd, src);
        } else if (is_rgb(h.cf)) {
            r = decode_rgb(dsc, dd, src);
        } else {
            r = LV_RESULT_INVALID;
        }
        return r == LV_RESULT_OK ? finish_whole(dsc, dd, false) : r;
    }
    if (dsc->src_type != LV_IMAGE_SRC_VARIABLE) {
        return LV_RESULT_INVALID;
    }
    const auto* img = static_cast<const lv_image_dsc_t*>(dsc->src);
    if (img->data == nullptr) {
        return LV_RESULT_INVALID;
    }
    decoder_data_t* dd = get_data(dsc);
    Source src{nullptr, img->data, img->data_size};
    lv_image_header_t hh = h;
    // A zero stride means rows without a stated width, so it is computed. Writing it to
    // dsc->header matters, because the decoders read the stride from there and not from hh.
    if (hh.stride == 0) {
        hh.stride = lv_draw_buf_width_to_stride(hh.w, static_cast<lv_color_format_t>(hh.cf));
        dsc->header.stride = hh.stride;
    }
    lv_result_t r;
    if (h.flags & LV_IMAGE_FLAGS_COMPRESSED) {
        // The header size is added because decode_compressed counts in file positions and takes it
        // off again.
        return decode_compressed(dsc, dd, src, img->data_size + kHeaderSize);
    }
    if (is_indexed(h.cf) || is_alpha(h.cf)) {
        // Turns down descriptors whose data cannot hold the palette and rows, before buffers are
        // allocated for them.
        if (img->data_size < palette_bytes(h.cf) + pixel_bytes(hh)) {
            return LV_RESULT_INVALID;
        }
        r = is_indexed(h.cf) ? decode_indexed(dsc, dd, src) : decode_alpha(dsc, dd, src);
        return r == LV_RESULT_OK ? finish_whole(dsc, dd, false) : r;
    }
    // Other formats are used in place.
    auto* view = static_cast<lv_draw_buf_t*>(lv_malloc_zeroed(sizeof(lv_draw_buf_t)));
    LV_ASSERT_MALLOC(view);
    view->header = hh;
    // The pixels belong to the descriptor, so the view must not be marked as owning allocated
    // memory.
    view->header.flags &= ~LV_IMAGE_FLAGS_ALLOCATED;
    view->data = const_cast<uint8_t*>(img->data);
    view->data_size = img->data_size;
    dd->c_array = view;
    dsc->decoded = view;
    return LV_RESULT_OK;
}

// Works as an iterator. The caller sets decoded_area->y1 to LV_COORD_MIN and repeats the call with
// the same areas until LV_RESULT_INVALID, which marks the end as well as a failure. Rows 10 to 12
// take three calls that deliver a line each and a fourth that ends it.
lv_result_t lv_bin_decoder_get_area(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc,
                                    const lv_area_t* full_area, lv_area_t* decoded_area) {
    const lv_image_header_t& h = dsc->header;
    if (!is_indexed(h.cf) && !is_rgb(h.cf)) {
        LV_LOG_WARN("CF: %d is not supported", static_cast<int>(h.cf));
        return LV_RESULT_INVALID;
    }
    auto* dd = static_cast<decoder_data_t*>(dsc->user_data);
    // Descriptor sources have no open file, so they cannot be read by line.
    if (dd == nullptr || dd->f == nullptr) {
        LV_LOG_WARN("Unexpected null decoder data");
        return LV_RESULT_INVALID;
    }
    // Coordinates are inclusive, hence >= against the width and height. An area with y2 less than
    // y1 passes here but ends at the row test below.
    if (full_area->x1 < 0 || full_area->y1 < 0 || full_area->x2 >= static_cast<int32_t>(h.w) ||
        full_area->y2 >= static_cast<int32_t>(h.h) || full_area->x2 < full_area->x1) {
        return LV_RESULT_INVALID;
    }
    uint32_t w = static_cast<uint32_t>(lv_area_get_width(full_area));
    if (decoded_area->y1 == LV_COORD_MIN) {
        lv_color_format_t cf =
            is_indexed(h.cf) ? LV_COLOR_FORMAT_ARGB8888 : static_cast<lv_color_format_t>(h.cf);
        // Reuses the buffer of an earlier area if it can be reshaped to this width; a null result
        // leads to a new one.
        lv_draw_buf_t* b = lv_draw_buf_reshape(dd->decoded_partial, cf, w, 1, 0);
        if (b == nullptr) {
            lv_draw_buf_destroy(dd->decoded_partial);
            b = lv_draw_buf_create(w, 1, cf, 0);
        }
        dd->decoded_partial = b;
        *decoded_area = *full_area;
        // Narrows the result to the first line; later calls move it down by one.
        decoded_area->y2 = decoded_area->y1;
    } else {
        decoded_area->y1++;
        decoded_area->y2++;
    }
    if (decoded_area->y1 > full_area->y2) {
        return LV_RESULT_INVALID;
    }
    lv_draw_buf_t* out = dd->decoded_partial;
    uint32_t bpp = lv_color_format_get_bpp(static_cast<lv_color_format_t>(h.cf));
    uint32_t line = static_cast<uint32_t>(decoded_area->y1);
    uint32_t x1 = static_cast<uint32_t>(decoded_area->x1);
    uint32_t got = 0;
    if (is_indexed(h.cf)) {
        // Exactly the bytes holding pixels x1..x2, however they straddle bytes.
        uint32_t first_bit = x1 * bpp;
        uint32_t last_bit = (x1 + w) * bpp - 1;
        // With 4 bits per pixel, x1 = 3 and w = 4, the bits run from 12 to 27, so bytes 1 to 3 are
        // read.
        uint32_t len = last_bit / 8 - first_bit / 8 + 1;
        uint32_t pos = kHeaderSize + palette_bytes(h.cf) + line * h.stride + first_bit / 8;
        uint8_t small[64];
        // Short lines use the stack and avoid an allocation per line; 64 bytes hold 128 pixels at
        // 4 bits each when x1 is even.
        uint8_t* buf = len <= sizeof(small) ? small : static_cast<uint8_t*>(lv_malloc(len));
        LV_ASSERT_MALLOC(buf);
        bool ok = read_at(dd->f, pos, buf, len, &got);
        if (ok) {
            auto* o = reinterpret_cast<uint32_t*>(out->data);
            // Counts from the first byte read, not from the start of the row: bit 12 of the row is
            // bit 4 of buf.
            uint32_t bit = first_bit % 8;
            for (uint32_t x = 0; x < w; x++, bit += bpp) {
                uint32_t v = (buf[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                memcpy(&o[x], &dd->palette[v], 4);
            }
        }
        // Freed before the result is tested, so a failed read does not leak the buffer.
        if (buf != small) {
            lv_free(buf);
        }
        if (!ok) {
            return LV_RESULT_INVALID;
        }
    } else {
        uint32_t len = w * bpp / 8;
        uint32_t pos = kHeaderSize + line * h.stride + x1 * bpp / 8;
        if (!read_at(dd->f, pos, out->data, len, &got)) {
            return LV_RESULT_INVALID;
        }
        if (h.cf == LV_COLOR_FORMAT_RGB565A8) {
            uint32_t apos = kHeaderSize + h.h * h.stride + line * (h.stride / 2) + x1;
            // The output is one line high, so its alpha starts after a single colour stride.
            if (!read_at(dd->f, apos, out->data + out->header.stride, w, &got)) {
                return LV_RESULT_INVALID;
            }
        }
    }
    dsc->decoded = out;
    return LV_RESULT_OK;
}

void lv_bin_decoder_close(lv_image_decoder_t* decoder, lv_image_decoder_dsc_t* dsc) {
    auto* dd = static_cast<decoder_data_t*>(dsc->user_data);
    // Nothing was set up for this descriptor, or it has been closed already.
    if (dd == nullptr) {
        return;
    }
    lv_draw_buf_destroy(dd->decoded_partial);
    if (dd->f != nullptr) {
        // The file has to be closed before the memory of its handle is freed.
        lv_fs_close(dd->f);
        lv_free(dd->f);
    }
    lv_draw_buf_destroy(dd->decoded);
    lv_draw_buf_destroy(dd->decompressed);
    lv_free(dd->c_array);
    lv_free(dd->palette);
    lv_free(dd);
    // Makes a second close return early instead of freeing twice.
    dsc->user_data = nullptr;
    dsc->decoded = nullptr;
}

}  // extern "C"
