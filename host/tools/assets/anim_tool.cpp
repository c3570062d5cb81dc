// ".anim" files from a folder of PNG frames. The first frame of every
// section is stored whole, because playback may enter a section from any
// picture; every other frame holds only the pixels that differ from the
// frame before, with the smallest of the mask and pixel encodings.
#include "tools/assets/anim_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <stb/stb_image.h>

namespace anim_tool {
namespace {

// Stored in header byte 11 and used by info() to index its format names, so the values are part of
// the file format.
enum ColorFormat : uint8_t { kBgr = 0, kGray4 = 1, kBgra = 2 };
// Goes into the upper half of a frame record's first byte. The order matters: build() treats
// values from kRleFirstBlack upwards as carrying mask bits.
enum Mask : uint8_t { kNone = 0, kAll = 1, kRleFirstBlack = 2, kRleFirstWhite = 3, kBitmap = 4 };
// The values double as indices into the choices array in encode_frame().
enum PixelEncoding : uint8_t { kRaw = 0, kRle = 1, kQoi = 2 };

// 8 bytes of magic, 4 single bytes, two 16-bit maxima, 2 single bytes and four 32-bit numbers: 8 +
// 4 + 4 + 2 + 16 = 34.
constexpr size_t kHeader = 34;

// Both ends are inclusive frame numbers, counted from 0 in the sorted file order.
struct Section {
    uint32_t start;
    uint32_t end;
    std::string name;
};

// A frame's pixels as stored: BGRA, with gray already at 4 bits.
using Picture = std::vector<uint32_t>;

// Little-endian, and bits above the low 16 are dropped, so callers must have checked the range.
void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
uint32_t le16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
uint32_t le32(const uint8_t* p) {
    // The top byte is widened before the shift because 0x80 or more shifted by 24 does not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Packs bits from the most significant end of each byte; unused bits of the last byte stay 0.
// After put(5, 3) the single byte is 0xA0 and count is 3. The count is in bits, not bytes, and
// that is what a frame record stores.
struct BitWriter {
    std::vector<uint8_t> bytes;
    size_t count = 0;
    void put(uint32_t value, int width) {
        for (int i = width - 1; i >= 0; i--) {
            if (count % 8 == 0) {
                bytes.push_back(0);
            }
            if ((value >> i) & 1) {
                bytes.back() |= static_cast<uint8_t>(0x80 >> (count % 8));
            }
            count++;
        }
    }
};

// Runs of 3 bits, 7 escaping to an 8-bit length; a longer run is split by
// empty runs of the other state.
BitWriter rle_mask(const std::vector<bool>& changed, bool first) {
    // For the flags 0, 0, 1, starting with false gives runs 2 and 1 in 6 bits. Starting with true
    // needs an empty run first, so 0, 2, 1 take 9 bits. This is why encode_frame() tries both.
    BitWriter w;
    size_t i = 0;
    bool state = first;
    while (i < changed.size()) {
        size_t n = 0;
        while (i + n < changed.size() && changed[i + n] == state) {
            n++;
        }
        i += n;
        while (true) {
            // A run of 300 is written as 255, an empty run, then 45: 11 + 3 + 11 = 25 bits. A run
            // of exactly 255 leaves n at 0 and gets no empty run after it.
            size_t run = std::min<size_t>(n, 255);
            if (run < 7) {
                w.put(static_cast<uint32_t>(run), 3);
            } else {
                w.put(7, 3);
                w.put(static_cast<uint32_t>(run), 8);
            }
            n -= run;
            if (n == 0) {
                break;
            }
            w.put(0, 3);  // an empty run of the other state
        }
        state = !state;
    }
    return w;
}

// Gray packs two pixels into a byte, the earlier one in the upper half; an odd count leaves the
// last lower half 0. The positions are those in the list of changed pixels, not in the frame.
std::vector<uint8_t> raw_values(const Picture& px, uint8_t cf) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < px.size(); i++) {
        uint32_t p = px[i];
        if (cf == kGray4) {
            uint8_t nibble = static_cast<uint8_t>((p & 0xFF) >> 4);
            if (i % 2 == 0) {
                out.push_back(static_cast<uint8_t>(nibble << 4));
            } else {
                out.back() |= nibble;
            }
            continue;
        }
        // A pixel word is 0xAARRGGBB, so taking the low byte first yields B, G, R and, for BGRA,
        // A.
        for (int k = 0; k < (cf == kBgr ? 3 : 4); k++) {
            out.push_back(static_cast<uint8_t>(p >> (8 * k)));
        }
    }
    return out;
}

// A count byte below 0x80 repeats the one block after it; with the top bit set, the low 7 bits
// count literal blocks that follow. With one-byte blocks, 5 5 5 9 becomes 03 05 81 09. For gray a
// block is a byte, thus a pair of pixels.
std::vector<uint8_t> rle_values(const std::vector<uint8_t>& raw, size_t block) {
    std::vector<uint8_t> out;
    size_t blocks = raw.size() / block;
    auto same = [&](size_t a, size_t b) {
        return memcmp(&raw[a * block], &raw[b * block], block) == 0;
    };
    size_t i = 0;
    while (i < blocks) {
        size_t rep = 1;
        // The top bit tells a repeat from a literal, so either kind holds at most 127 blocks.
        while (i + rep < blocks && rep < 127 && same(i, i + rep)) {
            rep++;
        }
        if (rep >= 2) {
            out.push_back(static_cast<uint8_t>(rep));
            out.insert(out.end(), raw.begin() + i * block, raw.begin() + (i + 1) * block);
            i += rep;
            continue;
        }
        size_t lit = 1;
        // The literal stops before a block that equals its successor, leaving that pair to become
        // a repeat: 1 2 3 3 gives 82 01 02, then 02 03.
        while (i + lit < blocks && lit < 127 &&
               !(i + lit + 1 < blocks && same(i + lit, i + lit + 1))) {
            lit++;
        }
        out.push_back(static_cast<uint8_t>(0x80 | lit));
        out.insert(out.end(), raw.begin() + i * block, raw.begin() + (i + lit) * block);
        i += lit;
    }
    return out;
}

// The published QOI chunk stream, without header and end marker.
std::vector<uint8_t> qoi_values(const Picture& px) {
    std::vector<uint8_t> out;
    // The zeroed table and the opaque black previous pixel are the state a QOI decoder starts
    // from. They are set up anew for each frame, so frames decode independently of each other's
    // QOI state.
    uint32_t index[64] = {};
    uint8_t prev[4] = {0, 0, 0, 255};  // r, g, b, a
    size_t run = 0;
    for (size_t i = 0; i < px.size(); i++) {
        uint8_t c[4] = {static_cast<uint8_t>(px[i] >> 16), static_cast<uint8_t>(px[i] >> 8),
                        static_cast<uint8_t>(px[i]), static_cast<uint8_t>(px[i] >> 24)};
        if (memcmp(c, prev, 4) == 0) {
            run++;
            // A run stops at 62 because 63 and 64 would encode as 0xFE and 0xFF, the tags of the
            // literal chunks. The last pixel also ends it, as no later pixel would write it out.
            if (run == 62 || i + 1 == px.size()) {
                out.push_back(static_cast<uint8_t>(0xC0 | (run - 1)));
                run = 0;
            }
            continue;
        }
        if (run > 0) {
            out.push_back(static_cast<uint8_t>(0xC0 | (run - 1)));
            run = 0;
        }
        uint32_t packed = c[0] | (c[1] << 8) | (c[2] << 16) | (static_cast<uint32_t>(c[3]) << 24);
        // The slot is below 64, so the index chunk's two top bits are 00.
        size_t pos = (c[0] * 3 + c[1] * 5 + c[2] * 7 + c[3] * 11) % 64;
        if (index[pos] == packed) {
            out.push_back(static_cast<uint8_t>(pos));
        } else {
            index[pos] = packed;
            if (c[3] == prev[3]) {
                // Differences wrap at 8 bits: going from 255 to 0 counts as +1, which fits the
                // short chunks.
                int dr = static_cast<int8_t>(c[0] - prev[0]);
                int dg = static_cast<int8_t>(c[1] - prev[1]);
                int db = static_cast<int8_t>(c[2] - prev[2]);
                int dr_dg = dr - dg;
                int db_dg = db - dg;
                // Each difference is stored plus 2 in two bits: 1, 0, -1 for red, green, blue
                // gives 0x40 | 0x30 | 0x08 | 0x01 = 0x79.
                if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                    out.push_back(
                        static_cast<uint8_t>(0x40 | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
                } else if (dg >= -32 && dg <= 31 && dr_dg >= -8 && dr_dg <= 7 && db_dg >= -8 &&
                           db_dg <= 7) {
                    // Red and blue are stored relative to green's change. Differences of 12, 10, 7
                    // give 2 and -3 around 10, so the bytes are 0xAA and 0xA5.
                    out.push_back(static_cast<uint8_t>(0x80 | (dg + 32)));
                    out.push_back(static_cast<uint8_t>((dr_dg + 8) << 4 | (db_dg + 8)));
                } else {
                    out.insert(out.end(), {0xFE, c[0], c[1], c[2]});
                }
            } else {
                // None of the shorter chunks can change alpha, so a new alpha costs all four
                // channels.
                out.insert(out.end(), {0xFF, c[0], c[1], c[2], c[3]});
            }
        }
        memcpy(prev, c, 4);
    }
    return out;
}

// Gray pixels decode to nibble * 16: QOI must carry exactly that.
Picture as_decoded(const Picture& px, uint8_t cf) {
    if (cf != kGray4) {
        return px;
    }
    Picture out;
    for (uint32_t p : px) {
        uint32_t g = (p & 0xFF) >> 4 << 4;
        out.push_back(0xFF000000u | g << 16 | g << 8 | g);
    }
    return out;
}

// The mask stays empty for kNone and kAll, which need no bits. The fields are meaningful only
// after encode_frame() returned true.
struct Encoded {
    uint8_t mask_enc;
    uint8_t pixel_enc;
    BitWriter mask;
    std::vector<uint8_t> pixels;
};

// Passing null for before marks all the pixels as changed, which gives a whole frame. On false,
// *why holds the reason and *e may be partly filled.
bool encode_frame(const Picture& now, const Picture* before, uint8_t cf, Encoded* e,
                  std::string* why) {
    std::vector<bool> changed(now.size());
    Picture values;
    for (size_t i = 0; i < now.size(); i++) {
        changed[i] = before == nullptr || (*before)[i] != now[i];
        if (changed[i]) {
            values.push_back(now[i]);
        }
    }
    // The smallest mask.
    size_t n = values.size();
    // An unchanged frame also has empty pixel data; raw is then chosen at size 0, and the record
    // is just its 5-byte head.
    if (n == 0) {
        e->mask_enc = kNone;
    } else if (n == now.size()) {
        e->mask_enc = kAll;
    } else {
        BitWriter bitmap;
        for (bool c : changed) {
            bitmap.put(c ? 1 : 0, 1);
        }
        BitWriter black = rle_mask(changed, false);
        BitWriter white = rle_mask(changed, true);
        e->mask_enc = kBitmap;
        e->mask = bitmap;
        // Sizes are compared in bits and a tie keeps the earlier choice, so the bitmap wins over
        // an equally long run-length mask.
        if (black.count < e->mask.count) {
            e->mask_enc = kRleFirstBlack, e->mask = black;
        }
        if (white.count < e->mask.count) {
            e->mask_enc = kRleFirstWhite, e->mask = white;
        }
        // The bitmap has one bit per pixel and is the upper bound here. At build()'s largest size,
        // 255 x 255, that is 65025 bits, still within 16 bits.
        if (e->mask.count > 0xFFFF) {
            *why = "mask too long for the format";
            return false;
        }
    }
    // The smallest pixel block that fits the 16-bit length.
    std::vector<uint8_t> raw = raw_values(values, cf);
    std::vector<uint8_t> choices[3] = {raw,
                                       rle_values(raw, cf == kBgr     ? 3
                                                       : cf == kGray4 ? 1
                                                                      : 4),
                                       qoi_values(as_decoded(values, cf))};
    // 0xFF means that no encoding has fitted yet; e->pixels is compared only after one has.
    e->pixel_enc = 0xFF;
    for (uint8_t k = 0; k < 3; k++) {
        // Raw BGRA at 255 x 255 would be 260100 bytes, so a large frame depends on compressing to
        // 65535 or less. Equal sizes keep the lower index, raw first.
        if (choices[k].size() <= 0xFFFF &&
            (e->pixel_enc == 0xFF || choices[k].size() < e->pixels.size())) {
            e->pixel_enc = k;
            e->pixels = choices[k];
        }
    }
    if (e->pixel_enc == 0xFF) {
        *why = "frame too large for the format's 16-bit pixel length";
        return false;
    }
    return true;
}

bool load_picture(const std::string& path, uint8_t cf, int* w, int* h, Picture* out) {
    int n;
    // The final 4 makes the library deliver RGBA whatever channels the file has; the buffer must
    // be released with stbi_image_free().
    unsigned char* px = stbi_load(path.c_str(), w, h, &n, 4);
    if (px == nullptr) {
        return false;
    }
    out->resize(static_cast<size_t>(*w) * *h);
    for (size_t i = 0; i < out->size(); i++) {
        const unsigned char* p = px + i * 4;
        uint32_t r = p[0], g = p[1], b = p[2], a = p[3];
        // Detail the format cannot store is removed here, before frames are compared, so it never
        // marks a pixel as changed: gray loses its low 4 bits, and alpha is forced to 255 outside
        // BGRA.
        if (cf == kGray4) {
            // The weights add up to 256, so white stays 255 before the low bits are cleared, which
            // leaves 240.
            uint32_t y = ((r * 77 + g * 151 + b * 28) >> 8) >> 4 << 4;
            (*out)[i] = 0xFF000000u | y << 16 | y << 8 | y;
        } else {
            (*out)[i] = (cf == kBgr ? 0xFFu : a) << 24 | r << 16 | g << 8 | b;
        }
    }
    stbi_image_free(px);
    return true;
}

// Exit status 2 marks a bad command line; build() returns 1 for failures in the input or output.
int usage(const std::string& why) {
    fprintf(stderr, "quor-assets: anim: %s (see quor-assets --help)\n", why.c_str());
    return 2;
}

}  // namespace

// Expects argv to begin at DIR. All frames are loaded and encoded in memory before the output is
// opened, so an input error leaves an existing output file untouched.
int build(int argc, char** argv) {
    if (argc < 2) {
        return usage("takes DIR OUT.anim [options]");
    }
    std::string dir = argv[0];
    std::string out_path = argv[1];
    uint8_t cf = kBgra;
    unsigned fps = 10;
    std::vector<Section> sections;
    for (int i = 2; i < argc; i++) {
        std::string opt = argv[i];
        if (opt != "--format" && opt != "--fps" && opt != "--section") {
            return usage("unknown option '" + opt + "'");
        }
        if (i + 1 >= argc) {
            return usage(opt + " needs a value");
        }
        std::string val = argv[++i];
        if (opt == "--format") {
            cf = val == "BGR888"     ? kBgr
                 : val == "GRAY4"    ? kGray4
                 : val == "BGRA8888" ? kBgra
                                     : 0xFF;
            if (cf == 0xFF) {
                return usage("unknown format " + val + " (BGR888, GRAY4 or BGRA8888)");
            }
        } else if (opt == "--fps") {
            // The digit test rules out signs and spaces, and three digits keep the number small.
            // The assignment comes last, so fps changes only after those tests; 255 is the most
            // its header byte holds.
            if (val.empty() || val.size() > 3 ||
                val.find_first_not_of("0123456789") != std::string::npos ||
                (fps = static_cast<unsigned>(strtoul(val.c_str(), nullptr, 10))) > 255) {
                return usage("--fps " + val + ": a decimal number, 0-255");
            }
        } else if (opt == "--section") {
            // Searching from the right lets a name contain colons: "a:b:3-7" is section "a:b",
            // frames 3 to 7.
            size_t colon = val.rfind(':');
            unsigned first;
            unsigned last;
            if (colon == std::string::npos || colon == 0 ||
                sscanf(val.c_str() + colon + 1, "%u-%u", &first, &last) != 2 || first > last) {
                return usage("bad section " + val + " (NAME:FIRST-LAST)");
            }
            sections.push_back({first, last, val.substr(0, colon)});
        }
    }

    std::vector<std::string> files;
    std::error_code ec;
    // If the directory cannot be opened, the loop runs zero times and ec is reported below, ahead
    // of the "no PNG frames" case.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (entry.is_regular_file() && ext == ".png") {
            files.push_back(entry.path().string());
        }
    }
    if (ec) {
        fprintf(stderr, "quor-assets: %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    if (files.empty()) {
        fprintf(stderr, "quor-assets: no PNG frames in %s\n", dir.c_str());
        return 1;
    }
    // Directory order is unspecified, so sorting fixes the frame numbers. It compares text:
    // "10.png" comes before "2.png" unless the numbers are zero-padded.
    std::sort(files.begin(), files.end());
    std::vector<Picture> frames(files.size());
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < files.size(); i++) {
        int w;
        int h;
        if (!load_picture(files[i], cf, &w, &h, &frames[i])) {
            fprintf(stderr, "quor-assets: %s: not a PNG the tool can read (%s)\n", files[i].c_str(),
                    stbi_failure_reason());
            return 1;
        }
        if (i == 0) {
            width = w, height = h;
        }
        // Width and height get one header byte each, and encode_frame() indexes both pictures
        // alike, so the sizes must agree.
        if (w != width || h != height || w > 255 || h > 255) {
            fprintf(stderr, "%s: %d x %d; every frame must have the first's size, at most 255\n",
                    files[i].c_str(), w, h);
            return 1;
        }
    }
    uint32_t count = static_cast<uint32_t>(frames.size());
    // "default" must come first and span all the frames, as info() checks. The list of files is
    // not empty here, so count - 1 cannot wrap.
    sections.insert(sections.begin(), {0, count - 1, "default"});
    std::set<uint32_t> whole;
    for (const Section& s : sections) {
        // Parsing ensured start <= end, so this one test also keeps start in range for the offset
        // lookup later.
        if (s.end >= count) {
            fprintf(stderr, "section %s ends past the last frame %u\n", s.name.c_str(), count - 1);
            return 1;
        }
        whole.insert(s.start);
    }

    std::vector<std::vector<uint8_t>> records;
    uint32_t max_mask = 0;
    uint32_t max_pixels = 0;
    for (uint32_t i = 0; i < count; i++) {
        Encoded e;
        std::string why;
        // Frame 0 is in the set through "default", so frames[i - 1] is never evaluated for i = 0.
        if (!encode_frame(frames[i], whole.count(i) ? nullptr : &frames[i - 1], cf, &e, &why)) {
            fprintf(stderr, "%s: %s\n", files[i].c_str(), why.c_str());
            return 1;
        }
        // A bitmap mask with QOI pixels gives 0x42. The mask length that follows is in bits, the
        // pixel length in bytes.
        std::vector<uint8_t> r = {static_cast<uint8_t>(e.mask_enc << 4 | e.pixel_enc)};
        put16(r, static_cast<uint32_t>(e.mask.count));
        put16(r, static_cast<uint32_t>(e.pixels.size()));
        r.insert(r.end(), e.mask.bytes.begin(), e.mask.bytes.end());
        r.insert(r.end(), e.pixels.begin(), e.pixels.end());
        records.push_back(r);
        // The header's two maxima cover only data that needs decoding: kNone and kAll have no mask
        // bits, and raw pixels are left out below.
        if (e.mask_enc >= kRleFirstBlack) {
            max_mask = std::max<uint32_t>(max_mask, static_cast<uint32_t>(e.mask.count));
        }
        if (e.pixel_enc != kRaw) {
            max_pixels = std::max<uint32_t>(max_pixels, static_cast<uint32_t>(e.pixels.size()));
        }
    }

    size_t sections_len = 0;
    for (const Section& s : sections) {
        // Three 32-bit numbers and the name's closing 0 make 13 bytes besides the name.
        sections_len += 13 + s.name.size();
    }
    std::vector<uint32_t> offsets;
    // Offsets count from the start of the file. With only "default", the sections take 20 bytes
    // and frame 0 begins at 54.
    uint32_t at = static_cast<uint32_t>(kHeader + sections_len);
    size_t frames_len = 0;
    for (const auto& r : records) {
        offsets.push_back(at + static_cast<uint32_t>(frames_len));
        frames_len += r.size();
    }
    std::vector<uint8_t> file(reinterpret_cast<const uint8_t*>("bicycle1"),
                              reinterpret_cast<const uint8_t*>("bicycle1") + 8);
    // info() reads these fields at fixed positions, so their order and widths must change together
    // with it.
    file.insert(file.end(), {0, static_cast<uint8_t>(width), static_cast<uint8_t>(height), cf});
    put16(file, max_mask);
    put16(file, max_pixels);
    file.insert(file.end(), {static_cast<uint8_t>(fps), 0});
    put32(file, static_cast<uint32_t>(sections_len));
    put32(file, static_cast<uint32_t>(frames_len));
    put32(file, static_cast<uint32_t>(sections.size()));
    put32(file, count);
    for (const Section& s : sections) {
        put32(file, s.start);
        put32(file, s.end);
        // The offset leads to a frame stored whole, so decoding can begin there without the frame
        // before.
        put32(file, offsets[s.start]);
        file.insert(file.end(), s.name.begin(), s.name.end());
        file.push_back(0);
    }
    for (const auto& r : records) {
        file.insert(file.end(), r.begin(), r.end());
    }
    FILE* out = fopen(out_path.c_str(), "wb");
    bool ok = out && fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose() is called whenever the file was opened, even after a short write, and its result
    // counts because buffered data may fail only then. A partial file is removed.
    if (!out || fclose(out) != 0 || !ok) {
        fprintf(stderr, "quor-assets: cannot write %s: %s\n", out_path.c_str(), strerror(errno));
        if (out) {
            remove(out_path.c_str());
        }
        return 1;
    }
    return 0;
}

bool is_anim(const std::vector<uint8_t>& f) {
    // The size is tested first so that memcmp() never reads beyond a short file.
    return f.size() >= 8 && memcmp(f.data(), "bicycle1", 8) == 0;
}

// The checks the device makes when it opens the file, and the frame chain.
int info(const char* path, const std::vector<uint8_t>& f) {
    auto fail = [path](const std::string& why) {
        printf("%s: not a usable animation: %s\n", path, why.c_str());
        return 1;
    };
    if (f.size() < kHeader) {
        return fail("shorter than the 34-byte header");
    }
    uint32_t w = f[9], h = f[10], cf = f[11];
    uint32_t sec_len = le32(&f[18]), frames_len = le32(&f[22]);
    uint32_t sec_count = le32(&f[26]), count = le32(&f[30]);
    // Limiting cf to 2 also keeps the format name lookup in bounds.
    if (f[8] != 0 || cf > 2 || w == 0 || h == 0 || sec_count == 0 || count == 0) {
        return fail("header field out of range");
    }
    // The sum is made in 64 bits so that huge lengths cannot wrap round to the file's size. Once
    // it holds, both chunks lie inside the file.
    if (static_cast<uint64_t>(kHeader) + sec_len + frames_len != f.size()) {
        return fail("size is not 34 + the two chunk lengths");
    }
    // The closing 0 guarantees that reading a name below ends within the chunk.
    if (sec_len < 13 || f[kHeader + sec_len - 1] != 0) {
        return fail("sections chunk too short or not ending in 0");
    }
    static const char* kFormats[] = {"BGR888", "GRAY4", "BGRA8888"};
    printf("%s: animation, %u x %u, %s, %u fps, %u frames\n", path, w, h, kFormats[cf], f[16],
           count);
    uint32_t frames_at = static_cast<uint32_t>(kHeader + sec_len);
    size_t at = kHeader;
    uint32_t records = 0;
    // A name ends at or before the chunk's last byte, so at never passes the chunk's end and the
    // unsigned subtraction cannot wrap.
    while (kHeader + sec_len - at >= 13) {
        const uint8_t* r = &f[at];
        std::string name(reinterpret_cast<const char*>(r + 12));
        uint32_t start = le32(r), end = le32(r + 4), offs = le32(r + 8);
        if (records == 0 &&
            (name != "default" || start != 0 || end != count - 1 || offs != frames_at)) {
            return fail("the first section is not \"default\" over every frame");
        }
        // The counter rises inside the test, so one record more than the header announced is
        // refused.
        if (++records > sec_count || start > end || end >= count || offs < frames_at ||
            offs >= f.size()) {
            return fail("section \"" + name + "\" outside the frames");
        }
        printf("  section %s: frames %u-%u\n", name.c_str(), start, end);
        at += 13 + name.size();
    }
    // Walk the frame records: each must end inside the frames chunk.
    size_t p = frames_at;
    for (uint32_t i = 0; i < count; i++) {
        // The 5-byte head must be present before its two lengths are read.
        if (p + 5 > f.size()) {
            return fail("frame " + std::to_string(i) + " past the end of the file");
        }
        // Mask bits round up to whole bytes, so 9 bits take 2. A record running past the end is
        // caught by the next turn's test or, for the last one, by the comparison after the loop.
        p += 5 + (le16(&f[p + 1]) + 7) / 8 + le16(&f[p + 3]);
    }
    if (p != f.size()) {
        return fail("frame records do not fill the frames chunk");
    }
    return 0;
}

}  // namespace anim_tool
