// The LED driver chain's serial stream: the gamma and index tables and the
// encoding of frames and register writes (two bits per data clock: the odd
// one on LE, the even one on SDI, most significant first).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FRONT_DISPLAY_WIDTH 72
#define FRONT_DISPLAY_HEIGHT 16
#define FRONT_DISPLAY_FRAME_SIZE (FRONT_DISPLAY_WIDTH * FRONT_DISPLAY_HEIGHT * 3)
#define FRONT_DISPLAY_STREAM_SIZE 13824
#define FRONT_DISPLAY_REG_WRITE_SIZE 40

// Commands: how many data clocks LE stays high at the end of a word.
typedef enum {
    LedDriverCmdNone = 0,
    LedDriverCmdDataLatch = 1,
    LedDriverCmdWriteCfg5Dbg = 2,
    LedDriverCmdVsync = 3,
    LedDriverCmdWriteCfg1 = 4,
    LedDriverCmdReadCfg1 = 5,
    LedDriverCmdWriteCfg2 = 6,
    LedDriverCmdReadCfg2 = 7,
    LedDriverCmdWriteCfg3 = 8,
    LedDriverCmdReadCfg3 = 9,
    LedDriverCmdWriteCfg4 = 10,
    LedDriverCmdReadCfg4 = 11,
    LedDriverCmdEnOp = 12,
    LedDriverCmdDisOp = 13,
    LedDriverCmdPreactive = 14,
    LedDriverCmdMbist = 15,
} LedDriverCommand;

void front_display_gamma_lut_generate(uint16_t* lut, uint8_t brightness);
void front_display_index_lut_generate(uint16_t* lut);
// Preactive, then the three values (red, green, blue chips) for every section.
void led_driver_encode_reg(uint8_t* out, LedDriverCommand cmd, const uint16_t data[3]);
// 384 groups of three pixels, nine words each, the last carrying a data latch.
void led_driver_encode_buffer(uint8_t* out, const uint8_t* frame, const uint16_t* gamma,
                              const uint16_t* index);
void led_driver_encode_empty_buffer(uint8_t* out);

#ifdef __cplusplus
}
#endif
