#include "lib/toolbox/dsp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Dsp, LowPass) {
    EXPECT_FLOAT_EQ(9.0f + 0.1f * 20.0f, dsp_low_pass(20.0f, 10.0f, 0.9f));
    EXPECT_FLOAT_EQ(5.0f, dsp_low_pass(5.0f, 100.0f, 0.0f));
    EXPECT_FLOAT_EQ(100.0f, dsp_low_pass(5.0f, 100.0f, 1.0f));
}

TEST(Dsp, SubpixelKernelIsBilinear) {
    float k[9];
    dsp_2d_kernel_subpixel_translate(3, k, -0.25f, -0.5f);
    const float a = 0.25f;
    const float b = 0.5f;
    const float expected[9] = {0, 0, 0, 0, (1 - a) * (1 - b), a * (1 - b), 0, (1 - a) * b, a * b};
    for (int i = 0; i < 9; i++)
        EXPECT_FLOAT_EQ(expected[i], k[i]) << i;
    EXPECT_TRUE(dsp_2d_kernel_is_normalized(3, k));

    dsp_2d_kernel_subpixel_translate(3, k, 0.0f, 0.0f);
    const float identity[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < 9; i++)
        EXPECT_FLOAT_EQ(identity[i], k[i]) << i;

    k[4] = 0.99f;
    EXPECT_FALSE(dsp_2d_kernel_is_normalized(3, k));
    k[4] = 0.9995f;
    EXPECT_TRUE(dsp_2d_kernel_is_normalized(3, k));
}

// A source of w x h pixels with a one-pixel margin on every side.
struct Image {
    size_t width;
    size_t height;
    size_t stride;
    std::vector<uint32_t> pixels;  // (width + 2) x (height + 2)
    Image(size_t w, size_t h) : width(w), height(h), stride(w + 2), pixels((w + 2) * (h + 2), 0) {}
    uint32_t& at(long x, long y) { return pixels[(size_t)(y + 1) * stride + (size_t)(x + 1)]; }
    DspImageBuffer buffer() { return {(uint8_t*)&at(0, 0), width, stride, height, 4}; }
};

TEST(Dsp, ApplyIdentityCopiesWithOffsetAndClipping) {
    Image src(4, 3);
    for (long y = 0; y < 3; y++) {
        for (long x = 0; x < 4; x++)
            src.at(x, y) = 0x01020304u * (uint32_t)(1 + x + 4 * y);
    }
    float k[9];
    dsp_2d_kernel_subpixel_translate(3, k, 0.0f, 0.0f);

    std::vector<uint32_t> out(4 * 3, 0xFFFFFFFFu);
    DspImageBuffer dst = {(uint8_t*)out.data(), 4, 4, 3, 4};
    dsp_2d_kernel_apply(3, k, src.buffer(), dst, 0, 0);
    for (long y = 0; y < 3; y++) {
        for (long x = 0; x < 4; x++) {
            EXPECT_EQ(src.at(x, y), out[(size_t)(y * 4 + x)]) << x << "," << y;
        }
    }

    // Shifted by one column and one row: the uncovered edge stays 0.
    dsp_2d_kernel_apply(3, k, src.buffer(), dst, 1, 1);
    for (long y = 0; y < 3; y++) {
        for (long x = 0; x < 4; x++) {
            uint32_t expected = (x + 1 < 4 && y + 1 < 3) ? src.at(x + 1, y + 1) : 0;
            EXPECT_EQ(expected, out[(size_t)(y * 4 + x)]) << x << "," << y;
        }
    }
    dsp_2d_kernel_apply(3, k, src.buffer(), dst, -2, 0);
    EXPECT_EQ(0u, out[0]);
    EXPECT_EQ(0u, out[1]);
    EXPECT_EQ(src.at(0, 0), out[2]);
    EXPECT_EQ(src.at(1, 0), out[3]);
}

TEST(Dsp, ApplyBlendsInFixedPoint) {
    Image src(2, 1);
    src.at(0, 0) = 0x00000000u;
    src.at(1, 0) = 0xFF804020u;
    float k[9];
    // Half a pixel: the centre and its right neighbour weigh 128/256 each.
    dsp_2d_kernel_subpixel_translate(3, k, -0.5f, 0.0f);
    uint32_t out[2] = {1, 1};
    DspImageBuffer dst = {(uint8_t*)out, 2, 2, 1, 4};
    dsp_2d_kernel_apply(3, k, src.buffer(), dst, 0, 0);
    EXPECT_EQ(0x7F402010u, out[0]);
    // The margin right of the last pixel is 0.
    EXPECT_EQ(0x7F402010u, out[1]);
}

}  // namespace
