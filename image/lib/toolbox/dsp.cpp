#include "lib/toolbox/dsp.h"

#include <math.h>
#include <string.h>

#include "core/check.h"

namespace {

// Bounds the fixed-point table on the stack; the image kernels are 3 x 3.
constexpr size_t dsp_kernel_max = 7;

inline float dsp_abs(float v) {
    return v < 0.0f ? -v : v;
}

}  // namespace

extern "C" {

float dsp_low_pass(float input, float prev_output, float alpha) {
    return alpha * prev_output + (1.0f - alpha) * input;
}

void dsp_2d_kernel_subpixel_translate(size_t kernel_sz, float* kernel, float x, float y) {
    quor_assert(kernel_sz > 2 && (kernel_sz % 2) == 1);
    quor_assert(kernel);
    float reach = (float)(kernel_sz - 1) + 0.001f;
    quor_assert(dsp_abs(x) < reach && dsp_abs(y) < reach);

    size_t h = kernel_sz / 2;
    float a = dsp_abs(x);
    float b = dsp_abs(y);
    long sx = a > 0.001f ? -(long)floorf(x) : 1;
    long sy = b > 0.001f ? -(long)floorf(y) : 1;
    // Step indices stay inside the kernel only for |x|, |y| up to h.
    quor_assert(sx >= -(long)h && sx <= (long)h && sy >= -(long)h && sy <= (long)h);

    auto at = [kernel, kernel_sz, h](long row, long col) -> float& {
        return kernel[(size_t)((long)h + row) * kernel_sz + (size_t)((long)h + col)];
    };
    memset(kernel, 0, kernel_sz * kernel_sz * sizeof(float));
    at(0, 0) = 1.0f;
    at(0, sx) = a;
    at(0, 0) = at(0, 0) * (1.0f - a);
    at(sy, 0) = at(0, 0) * b;
    at(sy, sx) = at(0, sx) * b;
    at(0, 0) = at(0, 0) * (1.0f - b);
    at(0, sx) = at(0, sx) * (1.0f - b);
}

bool dsp_2d_kernel_is_normalized(size_t kernel_sz, float* kernel) {
    quor_assert(kernel);
    float sum = 0.0f;
    for (size_t i = 0; i < kernel_sz * kernel_sz; i++)
        sum += kernel[i];
    return dsp_abs(sum - 1.0f) < 0.001f;
}

uint32_t dsp_2d_kernel_iteration(const uint32_t* source, size_t stride, size_t kernel_sz,
                                 const int32_t* kernel) {
    int32_t sum[4] = {0, 0, 0, 0};
    for (size_t row = 0; row < kernel_sz; row++) {
        const uint32_t* line = source + row * stride;
        for (size_t col = 0; col < kernel_sz; col++) {
            int32_t weight = kernel[row * kernel_sz + col];
            uint32_t pixel = line[col];
            for (int ch = 0; ch < 4; ch++) {
                sum[ch] += weight * (int32_t)((pixel >> (8 * ch)) & 0xFFu);
            }
        }
    }
    uint32_t result = 0;
    for (int ch = 0; ch < 4; ch++)
        result |= (((uint32_t)sum[ch] >> 8) & 0xFFu) << (8 * ch);
    return result;
}

void dsp_2d_kernel_apply(size_t kernel_sz, const float* kernel, DspImageBuffer src,
                         DspImageBuffer dst, int offs_x, int offs_y) {
    quor_assert(kernel_sz != 0 && (kernel_sz % 2) == 1);
    quor_assert(kernel_sz <= dsp_kernel_max);
    quor_assert(kernel);
    quor_assert(dst.width <= src.width && dst.height <= src.height);
    quor_assert(src.channels == 4 && dst.channels == 4);

    int32_t fixed[dsp_kernel_max * dsp_kernel_max];
    for (size_t i = 0; i < kernel_sz * kernel_sz; i++)
        fixed[i] = (int32_t)(kernel[i] * 256.0f);

    for (size_t r = 0; r < dst.height; r++) {
        memset(dst.first_pixel + r * dst.stride * 4, 0, dst.width * 4);
    }

    long h = (long)(kernel_sz / 2);
    long col_begin = offs_x < 0 ? -(long)offs_x : 0;
    long col_end = (long)src.width - offs_x;
    if (col_end > (long)dst.width)
        col_end = (long)dst.width;
    long row_begin = offs_y < 0 ? -(long)offs_y : 0;
    long row_end = (long)src.height - offs_y;
    if (row_end > (long)dst.height)
        row_end = (long)dst.height;

    const uint32_t* src_pixels = (const uint32_t*)(const void*)src.first_pixel;
    uint32_t* dst_pixels = (uint32_t*)(void*)dst.first_pixel;
    for (long r = row_begin; r < row_end; r++) {
        for (long c = col_begin; c < col_end; c++) {
            // The caller's margin of h pixels keeps this window inside its buffer.
            long sx = offs_x + c - h;
            long sy = offs_y + r - h;
            const uint32_t* window = src_pixels + sy * (long)src.stride + sx;
            dst_pixels[(size_t)r * dst.stride + (size_t)c] =
                dsp_2d_kernel_iteration(window, src.stride, kernel_sz, fixed);
        }
    }
}

}  // extern "C"
