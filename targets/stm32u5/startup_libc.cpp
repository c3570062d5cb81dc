// The C library's formatted-output entry points, served by the image's own
// formatter so that every printf-style call formats the same way (and the
// library's floating-point formatter never gets linked). Chip build only: on
// the host the C library stays the host's.
#if !defined(QUOR_HOST)

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

#include "core/print.h"

extern "C" {

int vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    return quor_vsnprintf(buffer, size, format, args);
}

int vsprintf(char* buffer, const char* format, va_list args) {
    return quor_vsprintf(buffer, format, args);
}

int snprintf(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = quor_vsnprintf(buffer, size, format, args);
    va_end(args);
    return length;
}

int sprintf(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = quor_vsprintf(buffer, format, args);
    va_end(args);
    return length;
}
}

#endif
