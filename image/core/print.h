// The system's compact formatter. Every printf-style call of the image ends
// here (the chip build routes the C library's sprintf family to it).
// Supported: flags - + space # 0; width and precision as numbers or *;
// lengths hh h l ll j z t; conversions d i u x X o b c s p %%.
// Differences from the C library: no floating point (f, e, g and any other
// unknown conversion letter are copied as the letter, consuming no
// argument), %b prints binary, %p prints 8 upper-case hex digits.
#pragma once

#include <stdarg.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Type-checks calls; %b is not known to every compiler's checker, so callers
// that print binary go through the v-variants.
#define QUOR_PRINTF_FORMAT(fmt_index, args_index) \
    __attribute__((format(printf, fmt_index, args_index)))

// Receives the output one byte at a time.
typedef void (*QuorPrintOut)(char c, void* context);

// Returns the length the full output has; the terminator is not passed to out.
int quor_vprintf_out(QuorPrintOut out, void* context, const char* format, va_list args);
int quor_printf_out(QuorPrintOut out, void* context, const char* format, ...)
    QUOR_PRINTF_FORMAT(3, 4);

// Truncate to size bytes, always terminated when size is not 0; return the
// length the full output would have.
int quor_vsnprintf(char* buffer, size_t size, const char* format, va_list args);
int quor_snprintf(char* buffer, size_t size, const char* format, ...) QUOR_PRINTF_FORMAT(3, 4);
// Without a size bound.
int quor_vsprintf(char* buffer, const char* format, va_list args);
int quor_sprintf(char* buffer, const char* format, ...) QUOR_PRINTF_FORMAT(2, 3);

#ifdef __cplusplus
}
#endif
