// Draw buffers, the image decoder interface and the image cache (decoded
// images by bytes, headers by count).
#include <string.h>

#include "platform/gfx/lv_internal.h"

namespace {

lv_image_decoder_t* g_decoders;

// An entry owns its decoded buffer and, for anything but a variable source, its key. Both are
// released by cache_evict, so an entry must not be cleared any other way while it is used.
struct CacheEntry {
    void* key;  // a copy of the path, or the descriptor's address
    lv_image_src_t type;
    lv_draw_buf_t* decoded;
    lv_image_decoder_t* decoder;
    lv_image_header_t header;
    uint32_t size;
    uint32_t last_use;
    bool used;
};
constexpr uint32_t kCacheSlots = 32;
CacheEntry g_cache[kCacheSlots];
// Sum of the size fields of the used entries in g_cache. Only pixel data is counted, not keys or
// structs.
uint32_t g_cache_bytes;
uint32_t g_cache_max = LV_IMAGE_CACHE_DEF_SIZE;
// Shared by both caches and raised on each insert or hit, so a smaller last_use means less
// recently used.
uint32_t g_use_counter;

struct HeaderEntry {
    void* key;
    lv_image_src_t type;
    lv_image_header_t header;
    uint32_t last_use;
    bool used;
};
HeaderEntry g_headers[LV_IMAGE_HEADER_CACHE_DEF_CNT];

// Variable sources match by address, while paths and symbols match by content. Two equal path
// strings at different addresses therefore hit the same entry.
bool key_eq(const void* key, lv_image_src_t type, const void* src, lv_image_src_t src_type) {
    if (type != src_type) {
        return false;
    }
    if (type == LV_IMAGE_SRC_VARIABLE) {
        return key == src;
    }
    return strcmp(static_cast<const char*>(key), static_cast<const char*>(src)) == 0;
}

// Strings are duplicated so that the entry outlives the caller's buffer. A variable source stays a
// borrowed pointer, which is why key_free skips it.
void* key_make(const void* src, lv_image_src_t type) {
    if (type == LV_IMAGE_SRC_VARIABLE) {
        return const_cast<void*>(src);
    }
    return lv_strdup(static_cast<const char*>(src));
}

void key_free(void* key, lv_image_src_t type) {
    if (type != LV_IMAGE_SRC_VARIABLE) {
        lv_free(key);
    }
}

// The byte count has to be reduced before the entry is reset, because the reset also clears
// e.size.
void cache_evict(CacheEntry& e) {
    lv_draw_buf_destroy(e.decoded);
    key_free(e.key, e.type);
    g_cache_bytes -= e.size;
    e = CacheEntry{};
}

CacheEntry* cache_find(const void* src, lv_image_src_t type) {
    for (CacheEntry& e : g_cache) {
        if (e.used && key_eq(e.key, e.type, src, type)) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace

extern "C" {

// Rounds up to whole bytes: 10 pixels at 1 bit give (10 + 7) / 8 = 2. The product is 64-bit so
// that a large width cannot wrap.
uint32_t lv_draw_buf_width_to_stride(uint32_t w, lv_color_format_t cf) {
    uint32_t bpp = lv_color_format_get_bpp(cf);
    return static_cast<uint32_t>((static_cast<uint64_t>(w) * bpp + 7) / 8);
}

// A stride of 0 asks for the natural one. Returns null when the pixel data would exceed 0x7FFFFFFF
// bytes; the sum is kept in 64 bits so this test sees the true size.
lv_draw_buf_t* lv_draw_buf_create(uint32_t w, uint32_t h, lv_color_format_t cf, uint32_t stride) {
    if (stride == 0) {
        stride = lv_draw_buf_width_to_stride(w, cf);
    }
    uint64_t size = static_cast<uint64_t>(stride) * h;
    // The alpha plane follows the colour plane with one byte for each two-byte pixel, hence half
    // the stride. A stride of 20 and 4 rows need 80 + 40 = 120 bytes.
    if (cf == LV_COLOR_FORMAT_RGB565A8) {
        size += static_cast<uint64_t>(stride / 2) * h;
    }
    // Each palette entry takes 4 bytes in the same allocation as the pixels.
    size += lv_color_format_palette_size(cf) * 4;
    if (size > 0x7FFFFFFFu) {
        return nullptr;
    }
    auto* b = static_cast<lv_draw_buf_t*>(lv_malloc_zeroed(sizeof(lv_draw_buf_t)));
    LV_ASSERT_MALLOC(b);
    b->data = static_cast<uint8_t*>(lv_malloc_zeroed(static_cast<size_t>(size)));
    LV_ASSERT_MALLOC(b->data);
    b->unaligned_data = b->data;
    b->data_size = static_cast<uint32_t>(size);
    b->header.magic = LV_IMAGE_HEADER_MAGIC;
    b->header.cf = cf;
    b->header.flags = LV_IMAGE_FLAGS_ALLOCATED | LV_IMAGE_FLAGS_MODIFIABLE;
    b->header.w = w;
    b->header.h = h;
    b->header.stride = stride;
    return b;
}

void lv_draw_buf_destroy(lv_draw_buf_t* buf) {
    if (buf == nullptr) {
        return;
    }
    // Pixels are freed only when the flag says the buffer owns them. The struct itself is freed
    // regardless, so it must come from lv_malloc or a relative of it.
    if (buf->header.flags & LV_IMAGE_FLAGS_ALLOCATED) {
        lv_free(buf->unaligned_data);
    }
    lv_free(buf);
}

// Relabels an existing buffer without touching its pixels, or creates one when given null.
lv_draw_buf_t* lv_draw_buf_reshape(lv_draw_buf_t* buf, lv_color_format_t cf, uint32_t w, uint32_t h,
                                   uint32_t stride) {
    if (stride == 0) {
        stride = lv_draw_buf_width_to_stride(w, cf);
    }
    if (buf == nullptr) {
        return lv_draw_buf_create(w, h, cf, stride);
    }
    uint64_t need = static_cast<uint64_t>(stride) * h;
    // On null the old buffer is unchanged and still belongs to the caller. data_size is never
    // lowered by a reshape, so a buffer made smaller can later grow back to its full capacity.
    if (need > buf->data_size) {
        return nullptr;
    }
    buf->header.cf = cf;
    buf->header.w = w;
    buf->header.h = h;
    buf->header.stride = stride;
    return buf;
}

// Despite the name this divides the alpha out, in place. Buffers without the premultiplied flag,
// or in a format other than ARGB8888, are left alone and still report OK.
lv_result_t lv_draw_buf_premultiply(lv_draw_buf_t* buf) {
    if (buf == nullptr || (buf->header.flags & LV_IMAGE_FLAGS_PREMULTIPLIED) == 0 ||
        buf->header.cf != LV_COLOR_FORMAT_ARGB8888) {
        return LV_RESULT_OK;
    }
    // Premultiplied pixels are turned back into straight alpha, which the
    // renderer blends.
    for (uint32_t y = 0; y < buf->header.h; y++) {
        uint8_t* p = buf->data + y * buf->header.stride;
        for (uint32_t x = 0; x < buf->header.w; x++, p += 4) {
            // Alpha 0 would divide by zero, and alpha 255 leaves the colour as it is.
            if (p[3] != 0 && p[3] != 255) {
                for (int k = 0; k < 3; k++) {
                    // With alpha 128, a channel of 64 becomes 64 * 255 / 128 = 127. A channel
                    // larger than its alpha, such as 200 with alpha 100, gives 510 and is clamped
                    // to 255.
                    uint32_t v = (p[k] * 255u) / p[3];
                    p[k] = static_cast<uint8_t>(v > 255 ? 255 : v);
                }
            }
        }
    }
    // Clearing the flag keeps a second call from dividing the same pixels again.
    buf->header.flags &= ~LV_IMAGE_FLAGS_PREMULTIPLIED;
    return LV_RESULT_OK;
}

// Judges by the first byte alone: a path starting with '/' (0x2F) is a file, a byte from 0x80 up
// is a symbol, and anything below 0x20 is taken as a descriptor.
lv_image_src_t lv_image_src_get_type(const void* src) {
    if (src == nullptr) {
        return LV_IMAGE_SRC_UNKNOWN;
    }
    uint8_t b = *static_cast<const uint8_t*>(src);
    if (b >= 0x20 && b <= 0x7F) {
        return LV_IMAGE_SRC_FILE;
    }
    if (b >= 0x80) {
        return LV_IMAGE_SRC_SYMBOL;
    }
    return LV_IMAGE_SRC_VARIABLE;
}

lv_image_decoder_t* lv_image_decoder_create(void) {
    auto* d = static_cast<lv_image_decoder_t*>(lv_malloc_zeroed(sizeof(lv_image_decoder_t)));
    LV_ASSERT_MALLOC(d);
    // Registration order is look-up order.
    lv_image_decoder_t** p = &g_decoders;
    // p walks the link fields rather than the nodes, so an empty list needs no special case.
    while (*p != nullptr) {
        p = &(*p)->next;
    }
    *p = d;
    return d;
}

void lv_image_decoder_delete(lv_image_decoder_t* decoder) {
    for (lv_image_decoder_t** p = &g_decoders; *p != nullptr; p = &(*p)->next) {
        if (*p == decoder) {
            *p = decoder->next;
            break;
        }
    }
    lv_free(decoder);
}

void lv_image_decoder_set_info_cb(lv_image_decoder_t* d, lv_image_decoder_info_f_t cb) {
    d->info_cb = cb;
}
void lv_image_decoder_set_open_cb(lv_image_decoder_t* d, lv_image_decoder_open_f_t cb) {
    d->open_cb = cb;
}
void lv_image_decoder_set_get_area_cb(lv_image_decoder_t* d, lv_image_decoder_get_area_cb_t cb) {
    d->get_area_cb = cb;
}
void lv_image_decoder_set_close_cb(lv_image_decoder_t* d, lv_image_decoder_close_f_t cb) {
    d->close_cb = cb;
}
// Null starts the walk at the first decoder; the last one yields null.
lv_image_decoder_t* lv_image_decoder_get_next(lv_image_decoder_t* decoder) {
    return decoder == nullptr ? g_decoders : decoder->next;
}

// Answers from the header cache if it can, otherwise asks the decoders in order and stores the
// first success. Failures are not stored, so an unsupported source is offered to the decoders
// again on each call.
lv_result_t lv_image_decoder_get_info(const void* src, lv_image_header_t* header) {
    memset(header, 0, sizeof(*header));
    lv_image_src_t type = lv_image_src_get_type(src);
    if (type == LV_IMAGE_SRC_UNKNOWN) {
        return LV_RESULT_INVALID;
    }
    for (HeaderEntry& e : g_headers) {
        if (e.used && key_eq(e.key, e.type, src, type)) {
            e.last_use = ++g_use_counter;
            *header = e.header;
            return LV_RESULT_OK;
        }
    }
    lv_image_decoder_dsc_t dsc;
    memset(&dsc, 0, sizeof(dsc));
    dsc.src = src;
    dsc.src_type = type;
    for (lv_image_decoder_t* d = g_decoders; d != nullptr; d = d->next) {
        if (d->info_cb == nullptr) {
            continue;
        }
        dsc.decoder = d;
        if (d->info_cb(d, &dsc, header) == LV_RESULT_OK) {
            if (type != LV_IMAGE_SRC_SYMBOL) {
                // Takes the first free slot, or else the one with the smallest last_use.
                HeaderEntry* slot = &g_headers[0];
                for (HeaderEntry& e : g_headers) {
                    if (!e.used) {
                        slot = &e;
                        break;
                    }
                    if (e.last_use < slot->last_use) {
                        slot = &e;
                    }
                }
                // The old key must go before the slot is overwritten, or its string would leak.
                if (slot->used) {
                    key_free(slot->key, slot->type);
                }
                *slot = {key_make(src, type), type, *header, ++g_use_counter, true};
            }
            return LV_RESULT_OK;
        }
    }
    return LV_RESULT_INVALID;
}

lv_result_t lv_image_decoder_open(lv_image_decoder_dsc_t* dsc, const void* src,
                                  const lv_image_decoder_args_t* args) {
    // Wipes the whole descriptor, so one that is still open has to be closed before it is reused
    // here.
    memset(dsc, 0, sizeof(*dsc));
    dsc->src = src;
    dsc->src_type = lv_image_src_get_type(src);
    if (args != nullptr) {
        dsc->args = *args;
    }
    if (dsc->src_type == LV_IMAGE_SRC_UNKNOWN) {
        return LV_RESULT_INVALID;
    }
    // Requests for indexed output or without caching skip the look-up and always reach a decoder.
    if (!dsc->args.use_indexed && !dsc->args.no_cache) {
        CacheEntry* e = cache_find(src, dsc->src_type);
        if (e != nullptr) {
            e->last_use = ++g_use_counter;
            dsc->decoder = e->decoder;
            dsc->header = e->header;
            // The buffer still belongs to the cache. The cached flag tells the decoder's close
            // callback so, and makes lv_image_decoder_get_area refuse.
            dsc->decoded = e->decoded;
            dsc->cached = true;
            return LV_RESULT_OK;
        }
    }
    for (lv_image_decoder_t* d = g_decoders; d != nullptr; d = d->next) {
        if (d->info_cb == nullptr || d->open_cb == nullptr) {
            continue;
        }
        dsc->decoder = d;
        // Called directly rather than through lv_image_decoder_get_info, so the decoder sees this
        // very descriptor, with its arguments, before its open callback runs.
        if (d->info_cb(d, dsc, &dsc->header) != LV_RESULT_OK) {
            continue;
        }
        if (d->open_cb(d, dsc) == LV_RESULT_OK) {
            return LV_RESULT_OK;
        }
        // Whatever the decoder left behind, it frees.
        if (d->close_cb != nullptr) {
            d->close_cb(d, dsc);
        }
        // The next decoder must not find the pointers of the one that failed.
        dsc->decoded = nullptr;
        dsc->user_data = nullptr;
    }
    dsc->decoder = nullptr;
    return LV_RESULT_INVALID;
}

lv_result_t lv_image_decoder_get_area(lv_image_decoder_dsc_t* dsc, const lv_area_t* full_area,
                                      lv_area_t* decoded_area) {
    if (dsc->decoder == nullptr || dsc->decoder->get_area_cb == nullptr || dsc->cached) {
        return LV_RESULT_INVALID;
    }
    return dsc->decoder->get_area_cb(dsc->decoder, dsc, full_area, decoded_area);
}

void lv_image_decoder_close(lv_image_decoder_dsc_t* dsc) {
    // A decoder frees what it opened also when the cache took the image.
    if (dsc->decoder != nullptr && dsc->decoder->close_cb != nullptr) {
        dsc->decoder->close_cb(dsc->decoder, dsc);
    }
    // With no decoder set, a second close does nothing.
    dsc->decoder = nullptr;
}

lv_draw_buf_t* lv_image_decoder_post_process(lv_image_decoder_dsc_t* dsc, lv_draw_buf_t* decoded) {
    // Natural strides need no alignment here; premultiplied input is undone.
    lv_draw_buf_premultiply(decoded);
    return decoded;
}

bool lv_image_cache_is_enabled(void) {
    return g_cache_max > 0;
}
void lv_image_cache_set_max_size(uint32_t bytes) {
    g_cache_max = bytes;
    // Evicts in slot order, not by age, and stops once the total fits the new limit.
    for (CacheEntry& e : g_cache) {
        if (e.used && g_cache_bytes > g_cache_max) {
            cache_evict(e);
        }
    }
}

// On true the cache owns the buffer and will destroy it on eviction; on false it has kept no
// reference and the caller remains responsible.
bool lv_image_cache_add(const lv_image_decoder_dsc_t* dsc, const lv_draw_buf_t* decoded) {
    if (g_cache_max == 0 || decoded == nullptr) {
        return false;
    }
    uint32_t size = decoded->data_size;
    // Refused before anything is evicted, since emptying the whole cache would not make room.
    if (size > g_cache_max) {
        return false;
    }
    // A source has at most one entry, so an earlier image for it is replaced.
    CacheEntry* existing = cache_find(dsc->src, dsc->src_type);
    if (existing != nullptr) {
        cache_evict(*existing);
    }
    // Least recently used go first, until it fits and a slot is free.
    for (;;) {
        CacheEntry* free_slot = nullptr;
        CacheEntry* oldest = nullptr;
        for (CacheEntry& e : g_cache) {
            if (!e.used) {
                free_slot = free_slot != nullptr ? free_slot : &e;
            } else if (oldest == nullptr || e.last_use < oldest->last_use) {
                oldest = &e;
            }
        }
        // Both conditions must hold. With a limit of 100 and entries of 50 (oldest) and 40, adding
        // 30 fails at 120, evicts the 50, then fits at 70.
        if (free_slot != nullptr && g_cache_bytes + size <= g_cache_max) {
            *free_slot = {key_make(dsc->src, dsc->src_type),
                          dsc->src_type,
                          const_cast<lv_draw_buf_t*>(decoded),
                          dsc->decoder,
                          dsc->header,
                          size,
                          ++g_use_counter,
                          true};
            g_cache_bytes += size;
            return true;
        }
        if (oldest == nullptr) {
            return false;
        }
        cache_evict(*oldest);
    }
}

// Does not refresh last_use, so a look-up here gives no protection from eviction. The returned
// buffer stays owned by the cache.
const lv_draw_buf_t* lv_image_cache_get(const void* src, lv_image_src_t src_type) {
    CacheEntry* e = cache_find(src, src_type);
    return e != nullptr ? e->decoded : nullptr;
}

// Forgets both the pixels and the header of a source. Variable sources are matched by address, so
// changed content at the same address keeps hitting the old entries until this is called.
void lv_image_cache_drop(const void* src) {
    lv_image_src_t type = lv_image_src_get_type(src);
    if (type == LV_IMAGE_SRC_UNKNOWN) {
        return;
    }
    CacheEntry* e = cache_find(src, type);
    if (e != nullptr) {
        cache_evict(*e);
    }
    for (HeaderEntry& h : g_headers) {
        if (h.used && key_eq(h.key, h.type, src, type)) {
            key_free(h.key, h.type);
            h = HeaderEntry{};
        }
    }
}

uint32_t lv_image_cache_get_size(void) {
    return g_cache_bytes;
}

}  // extern "C"

namespace lv {

void image_decoder_init() {}

void image_decoder_deinit() {
    for (CacheEntry& e : g_cache) {
        if (e.used) {
            cache_evict(e);
        }
    }
    for (HeaderEntry& h : g_headers) {
        if (h.used) {
            key_free(h.key, h.type);
            h = HeaderEntry{};
        }
    }
    // Each delete unlinks the head and moves g_decoders on, which ends the loop.
    while (g_decoders != nullptr) {
        lv_image_decoder_delete(g_decoders);
    }
}

}  // namespace lv
