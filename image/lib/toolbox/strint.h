// Strict integer parsing: the whole range is checked, and nothing is stored
// unless the text is a valid number.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    StrintParseNoError = 0,
    StrintParseSignError = 1,      // a second sign, or "-" where none is allowed
    StrintParseAbsentError = 2,    // no digit
    StrintParseOverflowError = 3,  // beyond the limit
} StrintParseError;

// Leading white space, one optional sign, then a prefix "0x"/"0X" (16),
// "0b"/"0B" (2) or "0" (8), then digits. The prefix is consumed in any case;
// its base is used only when base is 0. base: 0 or 2 to 36. end (may be
// null) receives the first character after the number.
StrintParseError strint_to_uint32(const char* str, char** end, uint32_t* out, uint8_t base);

// The shared parser: abs_out gets the absolute value, negative_out the sign.
// max_abs_negative 0 forbids negative numbers.
StrintParseError strint_to_uint64_internal(const char* str, char** end, uint64_t* abs_out,
                                           bool* negative_out, uint8_t base,
                                           uint64_t max_abs_negative, uint64_t max_positive);

#ifdef __cplusplus
}
#endif
