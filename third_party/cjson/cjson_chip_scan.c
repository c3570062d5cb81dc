/* cJSON reads a printed number back with sscanf("%lg") to check it; on the
 * chip strtod does that, without pulling in the C library's stdio. */
#include <stdarg.h>
#include <stdlib.h>

int quor_cjson_sscanf(const char* str, const char* format, ...) {
    (void)format; /* the one format cJSON uses: "%lg" */
    va_list args;
    va_start(args, format);
    double* out = va_arg(args, double*);
    va_end(args);
    char* end = NULL;
    double value = strtod(str, &end);
    if (end == str) {
        return 0;
    }
    *out = value;
    return 1;
}
