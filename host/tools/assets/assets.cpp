// quor-assets: makes the device's asset files.
//
//   quor-assets image IN.png OUT.image [FORMAT]   PNG to a binary image
//       FORMAT: ARGB8888 (default), XRGB8888, RGB888, RGB565, ARGB8565,
//       RGB565A8, A8, I1, I2, I4, I8 (indexed: the PNG's colours must fit)
//   quor-assets png IN.image OUT.png              a binary image back to PNG
//   quor-assets font IN.ttf OUT.font SIZE BPP RANGES   through lv_font_conv
//   quor-assets anim DIR OUT.anim [--format BGR888|GRAY4|BGRA8888] [--fps N]
//       [--section NAME:FIRST-LAST]...            PNG frames to an animation
//   quor-assets info FILE                         what an asset file holds
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/assets/anim_tool.h"

namespace {

// Turns PNGs into binary images and back, has fonts made by an external converter, and describes
// finished files; main picks the command and passes its result on as the exit code. Both picture
// directions share one table that ties a format's name to its header code and pixel size. A binary
// image is a 12-byte header, a palette for indexed formats, the rows, and for RGB565A8 a separate
// alpha plane. Code that reads such a file must call parse_image first, since the pixel loops do
// no bounds checks of their own. Animations are handed to anim_tool.
struct Format {
    const char* name;
    uint8_t cf;
    uint32_t bpp;
};
// The last number is bits per pixel in the main rows. RGB565A8 therefore says 16, and its extra
// alpha byte per pixel is added wherever sizes are computed.
const Format kFormats[] = {
    {"I1", 0x07, 1},      {"I2", 0x08, 2},        {"I4", 0x09, 4},        {"I8", 0x0A, 8},
    {"A1", 0x0B, 1},      {"A2", 0x0C, 2},        {"A4", 0x0D, 4},        {"A8", 0x0E, 8},
    {"L8", 0x06, 8},      {"RGB888", 0x0F, 24},   {"ARGB8888", 0x10, 32}, {"XRGB8888", 0x11, 32},
    {"RGB565", 0x12, 16}, {"ARGB8565", 0x13, 24}, {"RGB565A8", 0x14, 16},
};

// The match is exact, including case; null means unknown.
const Format* by_name(const std::string& n) {
    for (const Format& f : kFormats) {
        if (n == f.name) {
            return &f;
        }
    }
    return nullptr;
}
// Null for a code outside the table. Once parse_image has accepted a header the result cannot be
// null, which to_png and info rely on.
const Format* by_cf(uint8_t cf) {
    for (const Format& f : kFormats) {
        if (cf == f.cf) {
            return &f;
        }
    }
    return nullptr;
}

// The codes of I1 to I8 are consecutive, so a range check is enough. These formats carry a palette
// of 4 << bpp bytes.
bool indexed(uint8_t cf) {
    return cf >= 0x07 && cf <= 0x0A;
}
bool alpha_only(uint8_t cf) {
    return cf >= 0x0B && cf <= 0x0E;
}

// A regular file's bytes; false with the reason printed.
bool read_file(const char* path, std::vector<uint8_t>* data) {
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
    }
    FILE* f = S_ISDIR(st.st_mode) ? nullptr : fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "quor-assets: %s: %s\n", path, strerror(errno));
        return false;
    }
    data->clear();
    uint8_t buf[65536];
    size_t n;
    // fread returns 0 both at the end and on failure; ferror tells them apart, and must be asked
    // before fclose ends the stream.
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        data->insert(data->end(), buf, buf + n);
    }
    bool error = ferror(f);
    fclose(f);
    if (error) {
        fprintf(stderr, "quor-assets: %s: %s\n", path, strerror(errno));
    }
    return !error;
}

bool write_file(const char* path, const std::vector<uint8_t>& data) {
    FILE* f = fopen(path, "wb");
    if (f == nullptr) {
        fprintf(stderr, "quor-assets: cannot write %s: %s\n", path, strerror(errno));
        return false;
    }
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // Buffered bytes may reach the disk as late as fclose, so its result counts too. It stands
    // first in the condition so that the file is closed even after a short write; a partial file
    // is then removed.
    if (fclose(f) != 0 || !ok) {
        fprintf(stderr, "quor-assets: cannot write %s: %s\n", path, strerror(errno));
        remove(path);
        return false;
    }
    return true;
}

// Returns the exit code for wrong usage, so callers can return the call itself.
int usage_error(const std::string& why) {
    fprintf(stderr, "quor-assets: %s (see quor-assets --help)\n", why.c_str());
    return 2;
}

// stb's reason, or the system's when the file itself cannot be opened.
std::string png_problem(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0) {
        return strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return strerror(EISDIR);
    }
    return std::string("not a PNG the tool can read: ") + stbi_failure_reason();
}

// Low byte first. Higher bits are dropped silently, so callers check the range beforehand.
void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

// Checks that everything fits the header before packing. Nothing is written to disk until the
// whole file stands in memory, so a refused picture leaves an existing output untouched.
int image(const char* in, const char* out, const char* fmt_name) {
    const Format* fmt = by_name(fmt_name);
    if (fmt == nullptr) {
        std::string names;
        for (const Format& f : kFormats) {
            names += names.empty() ? f.name : std::string(", ") + f.name;
        }
        return usage_error(std::string("unknown format ") + fmt_name + " (" + names + ")");
    }
    int w;
    int h;
    int n;
    // The 4 asks for RGBA whatever the PNG holds; n receives the original channel count, which is
    // not needed.
    unsigned char* px = stbi_load(in, &w, &h, &n, 4);
    if (px == nullptr) {
        fprintf(stderr, "quor-assets: %s: %s\n", in, png_problem(in).c_str());
        return 1;
    }
    if (w > 0xFFFF || h > 0xFFFF) {
        stbi_image_free(px);
        fprintf(stderr, "quor-assets: %s: larger than 65535 pixels a side\n", in);
        return 1;
    }
    // Rounded up to whole bytes: 20 pixels of I1 take 3. The limit below bites before the width
    // limit for wide formats: ARGB8888 ends at 16383 pixels, 65532 bytes.
    uint32_t stride = (static_cast<uint32_t>(w) * fmt->bpp + 7) / 8;
    if (stride > 0xFFFF) {
        stbi_image_free(px);
        fprintf(stderr, "quor-assets: %s: too wide for the format's 16-bit stride\n", in);
        return 1;
    }
    // Two bytes of zero flags follow the code. With the four 16-bit values after them, the last a
    // zero filler, the header comes to 12 bytes.
    std::vector<uint8_t> file = {0x19, fmt->cf, 0, 0};
    put16(file, w);
    put16(file, h);
    put16(file, stride);
    put16(file, 0);
    std::vector<uint32_t> palette;
    std::map<uint32_t, uint32_t> index;
    // Colours get their index in order of first appearance; emplace refuses a duplicate, so the
    // palette grows just for new ones. Alpha is part of the key: transparent pixels with different
    // hidden colours take separate entries.
    if (indexed(fmt->cf)) {
        for (int i = 0; i < w * h; i++) {
            const unsigned char* p = px + i * 4;
            uint32_t bgra = p[2] | (p[1] << 8) | (p[0] << 16) | (static_cast<uint32_t>(p[3]) << 24);
            if (index.emplace(bgra, palette.size()).second) {
                palette.push_back(bgra);
            }
        }
        if (palette.size() > (1u << fmt->bpp)) {
            stbi_image_free(px);
            fprintf(stderr, "quor-assets: %s: %zu colours do not fit %s\n", in, palette.size(),
                    fmt->name);
            return 1;
        }
        // Readers work out where the rows start from the format alone, so the palette is padded to
        // full size. I4 has 16 entries, 64 bytes, and its rows begin at byte 76.
        palette.resize(1u << fmt->bpp, 0);
        for (uint32_t c : palette) {
            // Blue sits in the key's low byte, so this writes B, G, R, A.
            for (int k = 0; k < 4; k++) {
                file.push_back(static_cast<uint8_t>(c >> (8 * k)));
            }
        }
    }
    size_t rows_at = file.size();
    // The zero fill matters: pixels under 8 bits are OR-ed into their byte. Half an RGB565 stride
    // is one byte per pixel, the width of an alpha row.
    file.resize(rows_at + stride * h + (fmt->cf == 0x14 ? stride / 2 * h : 0), 0);
    for (int y = 0; y < h; y++) {
        uint8_t* row = &file[rows_at + y * stride];
        for (int x = 0; x < w; x++) {
            const unsigned char* p = px + (y * w + x) * 4;
            uint8_t r = p[0], g = p[1], b = p[2], a = p[3];
            // The low bits are cut off, not rounded: 255, 128, 0 becomes 31, 32, 0, packed as
            // 0xFC00.
            uint16_t c565 = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            // A8 fills whole bytes and goes through the switch below. I8 stays here because its
            // value needs the palette lookup.
            if (indexed(fmt->cf) || (alpha_only(fmt->cf) && fmt->bpp < 8)) {
                uint32_t v;
                if (indexed(fmt->cf)) {
                    // The key must be built exactly as in the palette pass; then the colour is
                    // always found and the map does not grow.
                    v = index[b | (g << 8) | (r << 16) | (static_cast<uint32_t>(a) << 24)];
                } else {
                    // Scales with rounding to nearest. For A2, alpha 128 gives (384 + 127) / 255 =
                    // 2 and alpha 127 gives 1.
                    v = (a * ((1u << fmt->bpp) - 1) + 127) / 255;
                }
                uint32_t bit = x * fmt->bpp;
                // The leftmost pixel takes the highest bits. In I2, pixel 5 starts at bit 10, so
                // it goes into byte 1 shifted left by 4. Sizes of 1, 2, 4 and 8 bits divide a byte
                // evenly, so no pixel straddles two.
                row[bit / 8] |= static_cast<uint8_t>(v << (8 - fmt->bpp - bit % 8));
                continue;
            }
            switch (fmt->cf) {
                case 0x0E:
                    row[x] = a;
                    break;
                case 0x06:
                    row[x] = static_cast<uint8_t>((r * 77 + g * 151 + b * 28) >> 8);
                    break;
                case 0x0F:
                    row[x * 3] = b, row[x * 3 + 1] = g, row[x * 3 + 2] = r;
                    break;
                case 0x10:
                case 0x11:
                    row[x * 4] = b, row[x * 4 + 1] = g, row[x * 4 + 2] = r;
                    // XRGB8888 has the same layout but its fourth byte is fixed, dropping the
                    // PNG's alpha.
                    row[x * 4 + 3] = fmt->cf == 0x10 ? a : 0xFF;
                    break;
                case 0x12:
                case 0x14:
                    row[x * 2] = static_cast<uint8_t>(c565), row[x * 2 + 1] = c565 >> 8;
                    if (fmt->cf == 0x14) {
                        // The alpha plane begins after the last colour row, not after each row.
                        file[rows_at + stride * h + y * (stride / 2) + x] = a;
                    }
                    break;
                case 0x13:
                    row[x * 3] = static_cast<uint8_t>(c565), row[x * 3 + 1] = c565 >> 8;
                    row[x * 3 + 2] = a;
                    break;
            }
        }
    }
    stbi_image_free(px);
    return write_file(out, file) ? 0 : 1;
}

struct Header {
    uint8_t magic, cf;
    uint16_t flags, w, h, stride;
};

// Checks the header against the file as the device's decoder does.
bool parse_image(const std::vector<uint8_t>& f, Header* hd, std::string* why) {
    if (f.size() < 12) {
        *why = "shorter than the 12-byte header";
        return false;
    }
    // Assembled byte by byte, so neither alignment nor the host's byte order matters.
    auto u16 = [&f](size_t at) { return static_cast<uint16_t>(f[at] | (f[at + 1] << 8)); };
    *hd = {f[0], f[1], u16(2), u16(4), u16(6), u16(8)};
    // Without the leading 0x19 the first byte is itself taken as the format code, while the other
    // fields keep their places. A PNG given by mistake starts with 0x89 and is declined as colour
    // format 137.
    if (hd->magic != 0x19) {
        hd->cf = f[0];
    }
    const Format* fmt = by_cf(hd->cf);
    // The table holds 0x06 so that image can write it, but reading it is declined here.
    if (fmt == nullptr || hd->cf == 0x06) {
        *why = "colour format " + std::to_string(hd->cf) + " not supported";
        return false;
    }
    if (hd->flags & 0x0008) {
        *why = "compressed";
        return false;
    }
    uint64_t min_stride = (static_cast<uint64_t>(hd->w) * fmt->bpp + 7) / 8;
    // A larger stride is accepted as row padding, so readers must step by the stride and not by
    // the width.
    if (hd->stride < min_stride) {
        *why = "stride smaller than the width needs";
        return false;
    }
    // The factor 3/2 adds the alpha plane. RGB565A8 at 10 x 4 has stride 20: 12 + 80 * 3 / 2 = 132
    // bytes. Surplus bytes at the end are tolerated.
    uint64_t need = 12 + (indexed(hd->cf) ? (4u << fmt->bpp) : 0) +
                    static_cast<uint64_t>(hd->stride) * hd->h * (hd->cf == 0x14 ? 3 : 2) / 2;
    if (f.size() < need) {
        *why = "shorter than its header says (" + std::to_string(need) + " bytes)";
        return false;
    }
    return true;
}

// The reverse of image. Formats with fewer bits do not give back the exact PNG, since the dropped
// bits are gone.
int to_png(const char* in, const char* out) {
    std::vector<uint8_t> f;
    if (!read_file(in, &f)) {
        return 1;
    }
    Header hd;
    std::string why;
    if (!parse_image(f, &hd, &why)) {
        fprintf(stderr, "quor-assets: %s: %s\n", in, why.c_str());
        return 1;
    }
    const Format* fmt = by_cf(hd.cf);
    size_t pal = indexed(hd.cf) ? (4u << fmt->bpp) : 0;
    const uint8_t* rows = f.data() + 12 + pal;
    std::vector<uint8_t> rgba(static_cast<size_t>(hd.w) * hd.h * 4);
    for (uint32_t y = 0; y < hd.h; y++) {
        const uint8_t* row = rows + y * hd.stride;
        for (uint32_t x = 0; x < hd.w; x++) {
            uint8_t* o = &rgba[(y * hd.w + x) * 4];
            // These defaults stand for what a format lacks: alpha-only pictures come out black
            // with varying alpha, and RGB ones opaque.
            uint8_t r = 0, g = 0, b = 0, a = 255;
            // Stretches 5 and 6 bits to the full range so that the maximum becomes 255 again. A
            // red of 128 was stored as 16 and returns as 16 * 255 / 31 = 131.
            auto c565 = [&](const uint8_t* p) {
                uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
                r = static_cast<uint8_t>(((v >> 11) & 0x1F) * 255 / 31);
                g = static_cast<uint8_t>(((v >> 5) & 0x3F) * 255 / 63);
                b = static_cast<uint8_t>((v & 0x1F) * 255 / 31);
            };
            if (indexed(hd.cf) || alpha_only(hd.cf)) {
                uint32_t bit = x * fmt->bpp;
                // Undoes the packing in image: shift the pixel down, then mask off its neighbours.
                // At 8 bits the shift is 0 and the mask 255.
                uint32_t v = (row[bit / 8] >> (8 - fmt->bpp - bit % 8)) & ((1u << fmt->bpp) - 1);
                if (indexed(hd.cf)) {
                    const uint8_t* e = f.data() + 12 + v * 4;
                    b = e[0], g = e[1], r = e[2], a = e[3];
                } else {
                    // The largest value maps to 255; in A2, 2 becomes 170. A8 passes through
                    // unchanged.
                    a = static_cast<uint8_t>(v * 255 / ((1u << fmt->bpp) - 1));
                }
            } else if (hd.cf == 0x0F) {
                b = row[x * 3], g = row[x * 3 + 1], r = row[x * 3 + 2];
            } else if (hd.cf == 0x10 || hd.cf == 0x11) {
                b = row[x * 4], g = row[x * 4 + 1], r = row[x * 4 + 2];
                a = hd.cf == 0x10 ? row[x * 4 + 3] : 255;
            } else if (hd.cf == 0x12 || hd.cf == 0x14) {
                c565(row + x * 2);
                if (hd.cf == 0x14) {
                    a = rows[hd.stride * hd.h + y * (hd.stride / 2) + x];
                }
            } else if (hd.cf == 0x13) {
                c565(row + x * 3);
                a = row[x * 3 + 2];
            }
            o[0] = r, o[1] = g, o[2] = b, o[3] = a;
        }
    }
    if (!stbi_write_png(out, hd.w, hd.h, 4, rgba.data(), hd.w * 4)) {
        fprintf(stderr, "quor-assets: cannot write %s: %s\n", out, strerror(errno));
        remove(out);
        return 1;
    }
    return 0;
}

// The converter runs with an argument vector, never through a shell: no
// argument is ever read as a command.
int font(const char* in, const char* out, const char* size, const char* bpp, const char* ranges) {
    const std::string sz = size, depth = bpp, rg = ranges;
    // The length and digit checks come before stoi, which would throw on text or on a number too
    // large. Leading zeros are allowed, but 0 and 000 are refused.
    if (sz.empty() || sz.size() > 3 || sz.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(sz) < 1) {
        return usage_error("font: SIZE " + sz + ": a decimal number of pixels, 1-999");
    }
    if (depth != "1" && depth != "2" && depth != "4" && depth != "8") {
        return usage_error("font: BPP " + depth + ": 1, 2, 4 or 8");
    }
    // Just the characters are checked here; whether they form proper ranges is left to the
    // converter.
    if (rg.empty() || rg.find_first_not_of("0123456789abcdefABCDEFx,-") != std::string::npos) {
        return usage_error("font: RANGES " + rg +
                           ": code points and ranges such as 0x20-0x7E,0x410");
    }
    struct stat st;
    if (stat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        fprintf(stderr, "quor-assets: %s: %s\n", in,
                S_ISDIR(st.st_mode) ? strerror(EISDIR) : strerror(errno));
        return 1;
    }
    // The environment variable takes precedence over the path set at build time.
    const char* conv = getenv("LV_FONT_CONV");
    std::string tool = conv != nullptr ? conv : QUOR_LV_FONT_CONV;
    std::vector<std::string> args = {tool,           "--font",   in,      "-r",  rg,
                                     "--size",       sz,         "--bpp", depth, "--no-compress",
                                     "--no-kerning", "--format", "bin",   "-o",  out};
    // The pointers lead into the strings of args, so args must stay alive and unchanged until the
    // spawn. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A name without a slash is looked up in PATH. The error comes back as the return value, not
    // in errno, hence strerror(rc).
    int rc = posix_spawnp(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        fprintf(stderr, "quor-assets: cannot run %s: %s\n", tool.c_str(), strerror(rc));
        return 1;
    }
    int status = 0;
    // Death by a signal counts as failure too, and WEXITSTATUS means something just after a normal
    // exit. Whatever was written by then is removed.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "quor-assets: %s failed on %s\n", tool.c_str(), in);
        remove(out);
        return 1;
    }
    return 0;
}

// Tries the kinds by signature, animation and then font; the rest is judged as an image, whose
// older header has no fixed mark. A declined file is a finding, so it is printed to standard
// output, still with exit code 1.
int info(const char* path) {
    std::vector<uint8_t> f;
    if (!read_file(path, &f)) {
        return 1;
    }
    if (anim_tool::is_anim(f)) {
        return anim_tool::info(path, f);
    }
    // The size check must come first: the comparison reads bytes 4 to 7.
    if (f.size() >= 8 && memcmp(&f[4], "head", 4) == 0) {
        if (f.size() < 48) {
            printf("%s: font, head table cut short\n", path);
            return 1;
        }
        auto u16 = [&f](size_t at) { return static_cast<uint16_t>(f[at] | (f[at + 1] << 8)); };
        int ascent = u16(16);
        int descent = static_cast<int16_t>(u16(18));
        printf("%s: font, size %u, line height %d, base line %d, %u bpp, %s\n", path, u16(14),
               ascent - descent, -descent, f[37], f[41] ? "compressed" : "not compressed");
        return 0;
    }
    Header hd;
    std::string why;
    if (!parse_image(f, &hd, &why)) {
        printf("%s: not a usable image: %s\n", path, why.c_str());
        return 1;
    }
    printf("%s: image, %s, %u x %u, stride %u, flags 0x%04x%s\n", path, by_cf(hd.cf)->name, hd.w,
           hd.h, hd.stride, hd.flags, hd.magic != 0x19 ? ", legacy header" : "");
    return 0;
}

const char kUsage[] =
    "usage: quor-assets image IN.png OUT.image [FORMAT]\n"
    "       quor-assets png IN.image OUT.png\n"
    "       quor-assets font IN.ttf OUT.font SIZE BPP RANGES\n"
    "       quor-assets anim DIR OUT.anim [--format BGR888|GRAY4|BGRA8888] [--fps N]\n"
    "                        [--section NAME:FIRST-LAST]...\n"
    "       quor-assets info FILE\n";

void help() {
    printf("%s", kUsage);
    printf(
        "Makes the pictures, fonts and animations the device reads from its card.\n"
        "  image  a PNG to a binary image; FORMAT ARGB8888 (default), XRGB8888, RGB888,\n"
        "         RGB565, ARGB8565, RGB565A8, A1-A8, I1-I8 (indexed: the PNG's colours\n"
        "         must fit)\n"
        "  png    a binary image back to PNG\n"
        "  font   a TrueType font through lv_font_conv: SIZE in pixels, BPP 1, 2, 4 or\n"
        "         8, RANGES such as 0x20-0x7E,0x410-0x44F\n"
        "  anim   a folder of PNG frames (name order) to an animation\n"
        "  info   what an asset file holds, or why the device would decline it\n"
        "exit status: 0 done, 1 failed (or info: the device would decline it), 2 usage\n");
}

}  // namespace

// argc includes the program's name and the command, so the counts below are two more than the
// command's own arguments. A wrong count falls through to the hints at the end.
int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        help();
        return 0;
    }
    if (cmd == "image" && (argc == 4 || argc == 5)) {
        return image(argv[2], argv[3], argc == 5 ? argv[4] : "ARGB8888");
    }
    if (cmd == "png" && argc == 4) {
        return to_png(argv[2], argv[3]);
    }
    if (cmd == "font" && argc == 7) {
        return font(argv[2], argv[3], argv[4], argv[5], argv[6]);
    }
    if (cmd == "anim" && argc >= 2) {
        // Takes any number of arguments and leaves checking them to build, so anim has no entry in
        // the table below.
        return anim_tool::build(argc - 2, argv + 2);
    }
    if (cmd == "info" && argc == 3) {
        return info(argv[2]);
    }
    const char* shapes[][2] = {{"image", "IN.png OUT.image [FORMAT]"},
                               {"png", "IN.image OUT.png"},
                               {"font", "IN.ttf OUT.font SIZE BPP RANGES"},
                               {"info", "FILE"}};
    // Reached with a known command only if its argument count was wrong, so the answer shows the
    // expected form instead of calling it unknown.
    for (const auto& shape : shapes) {
        if (cmd == shape[0]) {
            return usage_error(cmd + " takes " + shape[1]);
        }
    }
    return usage_error(cmd.empty() ? "a command is needed" : "unknown command '" + cmd + "'");
}
