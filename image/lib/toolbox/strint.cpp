#include "lib/toolbox/strint.h"

#include <stddef.h>

#include "core/check.h"

namespace {

bool strint_is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Digit value in bases up to 36, or 36 for anything else.
unsigned strint_digit(char c) {
    if (c >= '0' && c <= '9')
        return (unsigned)(c - '0');
    if (c >= 'A' && c <= 'Z')
        return (unsigned)(c - 'A') + 10;
    if (c >= 'a' && c <= 'z')
        return (unsigned)(c - 'a') + 10;
    return 36;
}

}  // namespace

extern "C" {

StrintParseError strint_to_uint64_internal(const char* str, char** end, uint64_t* abs_out,
                                           bool* negative_out, uint8_t base,
                                           uint64_t max_abs_negative, uint64_t max_positive) {
    quor_check(str);
    quor_check(base == 0 || (base >= 2 && base <= 36));

    const char* p = str;
    while (strint_is_space(*p))
        p++;

    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }
    if (*p == '+' || *p == '-')
        return StrintParseSignError;
    if (negative && max_abs_negative == 0)
        return StrintParseSignError;

    unsigned detected = 10;
    bool lone_zero = false;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        detected = 16;
        p += 2;
    } else if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B')) {
        detected = 2;
        p += 2;
    } else if (p[0] == '0') {
        detected = 8;
        lone_zero = true;
        p++;
    }
    unsigned radix = base == 0 ? detected : base;

    uint64_t limit = negative ? max_abs_negative : max_positive;
    uint64_t value = 0;
    bool any_digit = false;
    for (;; p++) {
        unsigned digit = strint_digit(*p);
        if (digit >= radix)
            break;
        if (value > limit / radix)
            return StrintParseOverflowError;
        value *= radix;
        if (digit > limit || value > limit - digit)
            return StrintParseOverflowError;
        value += digit;
        any_digit = true;
    }
    if (!any_digit && !lone_zero)
        return StrintParseAbsentError;

    if (abs_out)
        *abs_out = value;
    if (negative_out)
        *negative_out = negative;
    if (end)
        *end = (char*)p;
    return StrintParseNoError;
}

StrintParseError strint_to_uint32(const char* str, char** end, uint32_t* out, uint8_t base) {
    uint64_t value;
    StrintParseError error =
        strint_to_uint64_internal(str, end, &value, nullptr, base, 0, UINT32_MAX);
    if (error == StrintParseNoError && out)
        *out = (uint32_t)value;
    return error;
}

}  // extern "C"
