// Hexadecimal digits to values. Invalid input leaves the output unchanged.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// 0-9, A-F, a-f; nibble must be present.
bool hex_char_to_hex_nibble(char c, uint8_t* nibble);

bool hex_char_to_uint8(char hi, char low, uint8_t* value);

// Consecutive digit pairs into consecutive bytes, up to the first invalid
// pair (bytes before it are written). False for texts shorter than two
// characters and for an invalid pair; a single trailing character is ignored.
// value must have room for strlen(value_str) / 2 bytes.
bool hex_chars_to_uint8(const char* value_str, uint8_t* value);

#ifdef __cplusplus
}
#endif
