// quor-assets: PNG to ".image" and back, the device's decoder on its output,
// fonts through lv_font_conv, and what info reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "harness/gfx_test_support.h"

namespace {

// The process id in the name keeps test processes that run at the same time from using each
// other's files.
std::string tmp(const std::string& name) {
    return testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

// Runs cmd through the shell with stderr folded into stdout, so the returned text holds error
// lines too. The status is -1 when the shell could not be started or did not exit normally.
std::string sh(const std::string& cmd, int* status) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    char buf[512];
    size_t n;
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) {
        out.append(buf, n);
    }
    int rc = p ? pclose(p) : -1;
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// A wrong status is recorded with the tool's output and the test goes on, so callers can still
// look for a message in the returned text. The arguments reach a shell unquoted, so paths in them
// must hold no spaces or shell characters.
std::string tool(const std::string& args, int expect = 0) {
    int status = 0;
    std::string out = sh(std::string(QUOR_ASSETS_PATH) + " " + args, &status);
    EXPECT_EQ(status, expect) << args << ": " << out;
    return out;
}

// 7 x 5 pixels, ten colours, some transparent.
std::vector<uint8_t> picture(bool opaque) {
    std::vector<uint8_t> px(7 * 5 * 4);
    for (int i = 0; i < 35; i++) {
        // 3 and 10 share no factor, so the steps pass through all ten values before repeating:
        // pixels 0 to 4 get 0, 3, 6, 9, 2.
        int c = (i * 3) % 10;
        px[i * 4] = static_cast<uint8_t>(c * 25);
        px[i * 4 + 1] = static_cast<uint8_t>(255 - c * 20);
        px[i * 4 + 2] = static_cast<uint8_t>(c * 7);
        // Without opaque, the colours 0, 3, 6 and 9 get alpha 0 but keep their red, green and
        // blue. Colour 9, for instance, is 225, 75, 63 under alpha 0.
        px[i * 4 + 3] = opaque || c % 3 ? 255 : 0;
    }
    return px;
}

// Asks for four channels whatever the file holds, so a PNG without alpha comes back with 255
// there. A file that cannot be read gives an empty vector, which fails the comparison with the
// picture.
std::vector<uint8_t> load_rgba(const std::string& path) {
    int w, h, n;
    unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 4);
    std::vector<uint8_t> v;
    if (p != nullptr) {
        v.assign(p, p + w * h * 4);
        stbi_image_free(p);
    }
    return v;
}

TEST(Assets, LosslessFormatsRoundTripToTheirPng) {
    const struct {
        const char* format;
        // XRGB8888 and RGB888 keep no alpha, so only an opaque picture can survive them. The ten
        // colours fit the 16 palette entries of I4.
        bool opaque;
    } cases[] = {
        {"ARGB8888", false}, {"XRGB8888", true}, {"RGB888", true}, {"I4", false}, {"I8", false}};
    for (const auto& c : cases) {
        std::vector<uint8_t> px = picture(c.opaque);
        std::string png = tmp(std::string("in_") + c.format + ".png");
        std::string img = tmp(std::string("out_") + c.format + ".image");
        std::string back = tmp(std::string("back_") + c.format + ".png");
        ASSERT_TRUE(stbi_write_png(png.c_str(), 7, 5, 4, px.data(), 7 * 4));
        tool("image " + png + " " + img + " " + c.format);
        tool("png " + img + " " + back);
        // The comparison covers the colour bytes of transparent pixels as well, so a conversion
        // that blanks them fails here.
        EXPECT_EQ(load_rgba(back), px) << c.format;
        EXPECT_NE(tool("info " + img).find(std::string(c.format) + ", 7 x 5"), std::string::npos);
        std::remove(png.c_str());
        std::remove(img.c_str());
        std::remove(back.c_str());
    }
}

TEST(Assets, TooManyColoursForIndexedAndDamagedFilesAreRefused) {
    std::vector<uint8_t> px = picture(false);
    std::string png = tmp("many.png");
    std::string img = tmp("many.image");
    ASSERT_TRUE(stbi_write_png(png.c_str(), 7, 5, 4, px.data(), 7 * 4));
    // I2 has two bits a pixel, so four palette entries, and the picture has ten colours.
    tool("image " + png + " " + img + " I2", 1);
    tool("image " + png + " " + img + " RGB565");
    FILE* f = fopen(img.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // The RGB565 pixels alone need 7 * 5 * 2 = 70 bytes, so 20 bytes cannot hold the image the
    // header announces.
    ASSERT_EQ(ftruncate(fileno(f), 20), 0);
    fclose(f);
    EXPECT_NE(tool("info " + img, 1).find("shorter than its header says"), std::string::npos);
    std::remove(png.c_str());
    std::remove(img.c_str());
}

// What the device decodes from the tool's file is the PNG's pixels.
TEST(Assets, DeviceDecoderReadsTheToolsImages) {
    std::vector<uint8_t> px = picture(false);
    std::string png = tmp("dev.png");
    std::string img = tmp("dev.image");
    ASSERT_TRUE(stbi_write_png(png.c_str(), 7, 5, 4, px.data(), 7 * 4));
    tool("image " + png + " " + img + " I4");
    std::vector<uint8_t> file = gfx_test::read_host_file(img);
    gfx_test::run([&] {
        gfx_test::files()["/dev.image"] = file;
        lv_image_decoder_dsc_t dsc;
        lv_image_decoder_args_t args = {};
        ASSERT_EQ(lv_image_decoder_open(&dsc, "/dev.image", &args), LV_RESULT_OK);
        ASSERT_EQ(dsc.decoded->header.cf, LV_COLOR_FORMAT_ARGB8888);
        for (int i = 0; i < 35; i++) {
            // Rows are found through the stride, as they may be padded. Pixel 10 is row 1, column
            // 3, at stride + 12. ARGB8888 lies in memory as blue, green, red, alpha, hence d[2]
            // against the PNG's first byte.
            const uint8_t* d =
                dsc.decoded->data + (i / 7) * dsc.decoded->header.stride + (i % 7) * 4;
            EXPECT_EQ(d[2], px[i * 4]) << i;
            EXPECT_EQ(d[1], px[i * 4 + 1]) << i;
            EXPECT_EQ(d[0], px[i * 4 + 2]) << i;
            EXPECT_EQ(d[3], px[i * 4 + 3]) << i;
        }
        lv_image_decoder_close(&dsc);
    });
    std::remove(png.c_str());
    std::remove(img.c_str());
}

TEST(Assets, FontsThroughTheConverter) {
    std::string out = tmp("t.font");
    // Needs this font installed on the host. Two ranges are asked for so that the glyph check
    // below can use one from the second.
    tool("font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf " + out +
         " 12 2 0x20-0x7E,0x410-0x44F");
    EXPECT_NE(tool("info " + out).find("line height"), std::string::npos);
    std::vector<uint8_t> bytes = gfx_test::read_host_file(out);
    gfx_test::run([&] {
        lv_font_t* f =
            lv_binfont_create_from_buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_NE(f, nullptr);
        EXPECT_GT(lv_font_get_glyph_width(f, 0x416, 0), 0);  // Ж
        lv_binfont_destroy(f);
    });
    std::remove(out.c_str());
}

}  // namespace
