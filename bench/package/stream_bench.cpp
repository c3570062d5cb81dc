// stream_bench: wall-time figures of the compressed-stream decoder.
//
// 1. Heatshrink: the resource archive of the w13/l6 vector decoded again
//    and again (reset between passes) to about 15 MB, decode only: through
//    the compressed-stream decoder and through the bare LZSS decoder.
// 2. Gzip: a tar of about 15 MB, gzip-compressed by zlib, walked by the tar
//    reader over the compressed-stream decoder, each entry's data read in
//    16 KiB pieces and discarded; against plain zlib inflation of the same
//    stream. The ratio of the two wall times is the decoder's and tar
//    reader's overhead.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/toolbox/compress.h"
#include "platform/heatshrink/heatshrink_decoder.h"
#include "platform/microtar/microtar.h"
#include "platform/microtar/tar_test_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
// Each of the two figure functions loads its vectors, prepares about 15 MiB of work and has best
// time two ways of decoding the same compressed bytes. Input comes from memory through Source,
// whose position is advanced by the read callback and has to be set back whenever a decoder
// restarts. In the gzip part kCompressOps joins the tar reader to the decoder, so the tar walk
// pulls data through tar reader, decoder and Source in turn. Decoded bytes land in reused buffers
// and are only counted, not compared.
constexpr size_t kTarget = 15u << 20;
constexpr int kRounds = 5;  // best of

// A file that cannot be opened yields an empty vector, not an error, so callers need to check the
// size.
Bytes load(const char* name) {
    std::ifstream f(std::string(QUOR_HEATSHRINK_FIXTURES) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Source {
    const Bytes* data;
    size_t pos = 0;
};

// Hands out at most what is left and returns 0 once the data is used up. The position lives in
// Source, so a decoder reset alone does not rewind it.
int32_t source_read(void* context, uint8_t* buffer, size_t size) {
    Source* s = (Source*)context;
    size_t n = std::min(size, s->data->size() - s->pos);
    memcpy(buffer, s->data->data() + s->pos, n);
    s->pos += n;
    return (int32_t)n;
}

// Best-of wall time of fn, which returns the bytes it produced.
template <typename Fn>
double best(Fn fn, size_t* produced) {
    // Starts far above any real run so that the first round replaces it. The minimum is kept
    // because outside load can only make a round slower. The byte count is that of the last round.
    double t = 1e9;
    for (int i = 0; i < kRounds; i++) {
        Clock::time_point start = Clock::now();
        *produced = fn();
        t = std::min(t, seconds_since(start));
    }
    return t;
}

void heatshrink_figures() {
    Bytes file = load("res_ustar_w13_l6.tar.hs");
    Bytes content = load("res_ustar.tar");
    // Seven bytes are the header skipped below, and the content size is a divisor, so both have to
    // be ruled out before going on.
    if (file.size() < 7 || content.empty()) {
        fprintf(stderr, "heatshrink vectors missing\n");
        return;
    }
    Bytes body(file.begin() + 7, file.end());
    // Rounds up past the target: content of 1,000,000 bytes gives 15 + 1 = 16 passes.
    const size_t passes = kTarget / content.size() + 1;
    Bytes out(16384);

    size_t produced = 0;
    double t_decoder = best(
        [&] {
            Source src{&body};
            // Bytes 5 and 6 of the header carry the window and lookahead sizes, so the decoder
            // follows the vector and not fixed constants.
            CompressConfigHeatshrink config = {file[5], file[6], 16384};
            CompressStreamDecoder* d =
                compress_stream_decoder_alloc(CompressTypeHeatshrink, &config, source_read, &src);
            size_t total = 0;
            for (size_t p = 0; p < passes; p++) {
                // Both steps are needed for a new pass: the source goes back to the first
                // compressed byte and the decoder drops its old state.
                src.pos = 0;
                compress_stream_decoder_reset(d);
                // Asks for exactly the known content size in pieces of up to 16,384 bytes, the
                // last one usually smaller, so a short read means a decoding error and not the
                // end.
                for (size_t left = content.size(); left > 0;) {
                    size_t n = std::min(left, out.size());
                    if (compress_stream_decoder_read(d, out.data(), n) != (int32_t)n) {
                        fprintf(stderr, "decode failed\n");
                        return total;
                    }
                    left -= n;
                    total += n;
                }
            }
            compress_stream_decoder_free(d);
            return total;
        },
        &produced);
    size_t produced_raw = 0;
    double t_raw = best(
        [&] {
            HeatshrinkDecoder* d = heatshrink_decoder_alloc(16384, file[5], file[6]);
            size_t total = 0;
            for (size_t p = 0; p < passes; p++) {
                heatshrink_decoder_reset(d);
                size_t at = 0;
                HeatshrinkPollResult r;
                do {
                    size_t n = 0;
                    if (at < body.size()) {
                        // The decoder may accept only part of the input; n says how much, and the
                        // rest is offered again on the next turn.
                        heatshrink_decoder_sink(d, body.data() + at, body.size() - at, &n);
                        at += n;
                    }
                    // Output has to be drained until poll stops reporting more, which makes room
                    // for the next sink. Here n is reused for the bytes produced.
                    do {
                        r = heatshrink_decoder_poll(d, out.data(), out.size(), &n);
                        total += n;
                    } while (r == HeatshrinkPollMore);
                } while (at < body.size());
            }
            heatshrink_decoder_free(d);
            return total;
        },
        &produced_raw);
    printf("heatshrink w%u/l%u, %zu passes of %zu bytes\n", file[5], file[6], passes,
           content.size());
    printf("  compressed-stream decoder: %zu bytes in %.4f s = %.1f MB/s\n", produced, t_decoder,
           produced / t_decoder / 1e6);
    printf("  bare LZSS decoder:         %zu bytes in %.4f s = %.1f MB/s\n", produced_raw, t_raw,
           produced_raw / t_raw / 1e6);
}

Bytes gzip_compress(const Bytes& in) {
    z_stream zs = {};
    // Window bits of 31 are 15 for the largest window plus 16, which makes zlib write a gzip
    // wrapper instead of its own.
    deflateInit2(&zs, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // Sized to the worst case so that a single deflate call with Z_FINISH can complete; the buffer
    // is cut to the real length afterwards.
    Bytes out(deflateBound(&zs, in.size()));
    zs.next_in = (Bytef*)in.data();
    zs.avail_in = (uInt)in.size();
    zs.next_out = out.data();
    zs.avail_out = (uInt)out.size();
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

struct TarSource {
    CompressStreamDecoder* decoder;
    Source* source;
};

// The reader only goes through read and seek here. The write entry is null because the archive is
// opened for reading, and the close entry does nothing because gzip_figures frees the decoder
// itself.
const mtar_ops_t kCompressOps = {
    [](void* s, void* data, unsigned size) -> int {
        int32_t n = compress_stream_decoder_read(((TarSource*)s)->decoder, (uint8_t*)data, size);
        return n < 0 ? MTAR_EREADFAIL : (int)n;
    },
    nullptr,
    [](void* s, unsigned offset) -> int {
        TarSource* t = (TarSource*)s;
        // Going back to the start means rewinding the source as well as resetting the decoder;
        // other offsets are left to the decoder's own seek.
        if (offset == 0) {
            t->source->pos = 0;
            return compress_stream_decoder_reset(t->decoder) ? 0 : MTAR_ESEEKFAIL;
        }
        return compress_stream_decoder_seek(t->decoder, offset) ? 0 : MTAR_ESEEKFAIL;
    },
    [](void*) -> int { return 0; },
};

void gzip_figures() {
    Bytes content = load("res_ustar.tar");
    tar_test::Writer writer;
    size_t members = kTarget / content.size() + 1;
    for (size_t i = 0; i < members; i++) {
        writer.entry("res/part" + std::to_string(i) + ".tar",
                     std::string(content.begin(), content.end()));
    }
    Bytes tar = writer.finish();
    Bytes packed = gzip_compress(tar);
    Bytes scratch(1 << 16);

    size_t inflated = 0;
    double t_zlib = best(
        [&] {
            z_stream zs = {};
            inflateInit2(&zs, 31);
            zs.next_in = packed.data();
            zs.avail_in = (uInt)packed.size();
            int r;
            // All input is supplied at once and the same 64 KiB are overwritten each turn. The
            // loop leaves on the stream end or on any error, and total_out still holds the full
            // count.
            do {
                zs.next_out = scratch.data();
                zs.avail_out = (uInt)scratch.size();
                r = inflate(&zs, Z_NO_FLUSH);
            } while (r == Z_OK);
            size_t total = zs.total_out;
            inflateEnd(&zs);
            return total;
        },
        &inflated);

    size_t walked = 0;
    double t_tar = best(
        [&] {
            // Source and decoder are new in each round, so allocation and release are part of the
            // measured time, as they are for zlib above.
            Source src{&packed};
            TarSource ts{
                compress_stream_decoder_alloc(CompressTypeGzip, nullptr, source_read, &src), &src};
            mtar_t mtar;
            mtar_init(&mtar, MTAR_READ, &kCompressOps, &ts);
            struct Walk {
                Bytes buffer = Bytes(16384);
                size_t bytes = 0;
            } walk;
            // Captures nothing so that it converts to a plain function pointer; its state arrives
            // through p instead.
            auto cb = [](mtar_t* t, const mtar_header_t*, void* p) -> int {
                Walk* w = (Walk*)p;
                while (!mtar_eof_data(t)) {
                    int n = mtar_read_data(t, w->buffer.data(), (unsigned)w->buffer.size());
                    // Zero bytes before the end of an entry also counts as failure, otherwise a
                    // truncated stream would loop here forever.
                    if (n <= 0) {
                        return -1;
                    }
                    w->bytes += (size_t)n;
                }
                return 0;
            };
            if (mtar_foreach(&mtar, cb, &walk) != 0) {
                fprintf(stderr, "tar walk failed\n");
            }
            compress_stream_decoder_free(ts.decoder);
            return walk.bytes;
        },
        &walked);
    printf("gzip: %zu-byte tar (%zu entries) as %zu compressed bytes\n", tar.size(), members,
           packed.size());
    printf("  plain zlib inflation:           %.4f s (%zu bytes, %.1f MB/s)\n", t_zlib, inflated,
           inflated / t_zlib / 1e6);
    // The rate uses the whole tar size, not the data bytes walked, because headers and padding go
    // through the decoder too.
    printf("  decoder + tar reader, discarded: %.4f s (%zu data bytes, %.1f MB/s of tar)\n", t_tar,
           walked, tar.size() / t_tar / 1e6);
    printf("  ratio decoder+tar / zlib:       %.3f\n", t_tar / t_zlib);
}

}  // namespace

int main() {
    printf("stream_bench: wall time, best of %d runs each\n", kRounds);
    heatshrink_figures();
    gzip_figures();
    return 0;
}
