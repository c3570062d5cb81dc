// A first-order low-pass filter and small convolution kernels for 32-bit
// (4 x 8-bit channel) images.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    uint8_t* first_pixel;
    size_t width;
    size_t stride;  // row pitch in pixels
    size_t height;
    size_t channels;  // bytes per pixel; the kernels need 4
} DspImageBuffer;

// alpha * prev_output + (1 - alpha) * input.
float dsp_low_pass(float input, float prev_output, float alpha);

// A kernel_sz x kernel_sz row-major kernel that moves an image by (x, y) of a
// pixel; for x, y in (-1, 0] it is the bilinear kernel. kernel_sz odd, > 2.
void dsp_2d_kernel_subpixel_translate(size_t kernel_sz, float* kernel, float x, float y);

// The weights sum to 1 within 0.001.
bool dsp_2d_kernel_is_normalized(size_t kernel_sz, float* kernel);

// dst(c, r) = kernel applied to the window of src centred on
// (offs_x + c, offs_y + r). The window reaches kernel_sz / 2 pixels beyond
// src's area, so src needs that margin. Pixels without a source stay 0.
void dsp_2d_kernel_apply(size_t kernel_sz, const float* kernel, DspImageBuffer src,
                         DspImageBuffer dst, int offs_x, int offs_y);

// One output pixel from the window starting at source (8.8 fixed-point weights).
uint32_t dsp_2d_kernel_iteration(const uint32_t* source, size_t stride, size_t kernel_sz,
                                 const int32_t* kernel);

#ifdef __cplusplus
}
#endif
