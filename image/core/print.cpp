#include "core/print.h"

#include <limits.h>
#include <stdint.h>
#include <string.h>

namespace {

// strnlen is POSIX, not part of the chip's strict C library.
size_t bounded_length(const char* text, size_t limit) {
    const void* end = memchr(text, '\0', limit);
    return end == nullptr ? limit : (size_t)((const char*)end - text);
}

// Where the output goes: a bounded buffer or a byte callback. Counts every
// byte the full output has, also those that do not fit.
struct Sink {
    char* buffer;
    size_t limit;  // bytes of buffer that may hold output (terminator excluded)
    QuorPrintOut out;
    void* context;
    size_t count;
    bool failed;

    // The result is an int, so output beyond INT_MAX cannot be reported.
    bool room(size_t n) {
        if (failed || n > (size_t)INT_MAX - count) {
            failed = true;
            return false;
        }
        return true;
    }

    void put(char c) {
        if (!room(1))
            return;
        if (out) {
            out(c, context);
        } else if (count < limit) {
            buffer[count] = c;
        }
        count++;
    }

    void fill(char c, size_t n) {
        if (!room(n))
            return;
        if (out) {
            for (size_t i = 0; i < n; i++)
                out(c, context);
        } else if (count < limit) {
            size_t fit = limit - count < n ? limit - count : n;
            memset(buffer + count, c, fit);
        }
        count += n;
    }

    void write(const char* text, size_t n) {
        if (!room(n))
            return;
        if (out) {
            for (size_t i = 0; i < n; i++)
                out(text[i], context);
        } else if (count < limit) {
            size_t fit = limit - count < n ? limit - count : n;
            memcpy(buffer + count, text, fit);
        }
        count += n;
    }
};

enum : unsigned {
    FlagLeft = 1u << 0,
    FlagPlus = 1u << 1,
    FlagSpace = 1u << 2,
    FlagAlt = 1u << 3,
    FlagZero = 1u << 4,
};

enum class Length { None, Char, Short, Long, LongLong, Max, Size, Ptrdiff };

struct Spec {
    unsigned flags;
    size_t width;
    bool has_precision;
    size_t precision;
};

void pad_field(Sink& sink, const Spec& spec, size_t used, bool before) {
    if (spec.width <= used)
        return;
    bool left = (spec.flags & FlagLeft) != 0;
    if (left != before)
        sink.fill(' ', spec.width - used);
}

// Writes the digits of v backwards, ending before end; returns their count
// (none for 0). Power-of-two bases shift instead of dividing.
template <typename T>
size_t to_digits(T v, unsigned base, const char* digit_set, char* end) {
    char* p = end;
    if (base == 10) {
        for (; v != 0; v /= 10)
            *--p = digit_set[v % 10];
    } else {
        unsigned shift = base == 16 ? 4 : base == 8 ? 3 : 1;
        T mask = (T)(base - 1);
        for (; v != 0; v >>= shift)
            *--p = digit_set[v & mask];
    }
    return (size_t)(end - p);
}

// One integer field: [spaces][prefix][zeros][digits][spaces].
void put_integer(Sink& sink, Spec spec, uintmax_t magnitude, bool negative, bool is_signed,
                 unsigned base, bool upper) {
    static const char lower_digits[] = "0123456789abcdef";
    static const char upper_digits[] = "0123456789ABCDEF";
    const char* digit_set = upper ? upper_digits : lower_digits;

    char digits[sizeof(uintmax_t) * CHAR_BIT];
    // 32-bit arithmetic whenever the value allows: 64-bit division is a
    // library call on the chip.
    size_t len = magnitude <= UINT32_MAX
                     ? to_digits((uint32_t)magnitude, base, digit_set, digits + sizeof(digits))
                     : to_digits(magnitude, base, digit_set, digits + sizeof(digits));
    if (magnitude == 0 && !(spec.has_precision && spec.precision == 0)) {
        digits[sizeof(digits) - 1] = '0';
        len = 1;
    }
    const char* first = digits + sizeof(digits) - len;

    size_t precision = spec.has_precision ? spec.precision : 0;
    // The alternate octal form guarantees a leading zero digit.
    if (base == 8 && (spec.flags & FlagAlt) && (len == 0 || first[0] != '0') && precision <= len) {
        precision = len + 1;
    }
    size_t zeros = precision > len ? precision - len : 0;

    char prefix[2];
    size_t prefix_len = 0;
    if (is_signed) {
        if (negative) {
            prefix[prefix_len++] = '-';
        } else if (spec.flags & FlagPlus) {
            prefix[prefix_len++] = '+';
        } else if (spec.flags & FlagSpace) {
            prefix[prefix_len++] = ' ';
        }
    } else if ((spec.flags & FlagAlt) && magnitude != 0 && (base == 16 || base == 2)) {
        prefix[prefix_len++] = '0';
        prefix[prefix_len++] = base == 2 ? 'b' : (upper ? 'X' : 'x');
    }

    size_t used = prefix_len + zeros + len;
    // Zero padding fills the width only without a precision and without '-'.
    if ((spec.flags & FlagZero) && !(spec.flags & FlagLeft) && !spec.has_precision &&
        spec.width > used) {
        zeros += spec.width - used;
        used = spec.width;
    }
    pad_field(sink, spec, used, true);
    sink.write(prefix, prefix_len);
    sink.fill('0', zeros);
    sink.write(first, len);
    pad_field(sink, spec, used, false);
}

// Reads a decimal number; false when it does not fit an int.
bool parse_number(const char*& p, size_t& value) {
    value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (size_t)(*p - '0');
        if (value > (size_t)INT_MAX)
            return false;
        p++;
    }
    return true;
}

int format(Sink& sink, const char* format, va_list args) {
    const char* p = format;
    while (*p != '\0' && !sink.failed) {
        if (*p != '%') {
            const char* run = p;
            while (*p != '\0' && *p != '%')
                p++;
            sink.write(run, (size_t)(p - run));
            continue;
        }
        p++;

        Spec spec = {0, 0, false, 0};
        for (;; p++) {
            if (*p == '-') {
                spec.flags |= FlagLeft;
            } else if (*p == '+') {
                spec.flags |= FlagPlus;
            } else if (*p == ' ') {
                spec.flags |= FlagSpace;
            } else if (*p == '#') {
                spec.flags |= FlagAlt;
            } else if (*p == '0') {
                spec.flags |= FlagZero;
            } else {
                break;
            }
        }

        if (*p == '*') {
            int w = va_arg(args, int);
            if (w < 0) {
                spec.flags |= FlagLeft;
                spec.width = (size_t)(0u - (unsigned)w);
            } else {
                spec.width = (size_t)w;
            }
            p++;
        } else if (!parse_number(p, spec.width)) {
            sink.failed = true;
            break;
        }

        if (*p == '.') {
            p++;
            spec.has_precision = true;
            if (*p == '*') {
                int prec = va_arg(args, int);
                spec.precision = prec < 0 ? 0 : (size_t)prec;
                p++;
            } else if (!parse_number(p, spec.precision)) {
                sink.failed = true;
                break;
            }
        }

        Length length = Length::None;
        switch (*p) {
            case 'h':
                p++;
                length = Length::Short;
                if (*p == 'h') {
                    p++;
                    length = Length::Char;
                }
                break;
            case 'l':
                p++;
                length = Length::Long;
                if (*p == 'l') {
                    p++;
                    length = Length::LongLong;
                }
                break;
            case 'j':
                p++;
                length = Length::Max;
                break;
            case 'z':
                p++;
                length = Length::Size;
                break;
            case 't':
                p++;
                length = Length::Ptrdiff;
                break;
            default:
                break;
        }

        char conversion = *p;
        if (conversion == '\0')
            break;
        p++;

        switch (conversion) {
            case 'd':
            case 'i': {
                intmax_t value;
                switch (length) {
                    case Length::Char:
                        value = (signed char)va_arg(args, int);
                        break;
                    case Length::Short:
                        value = (short)va_arg(args, int);
                        break;
                    case Length::Long:
                        value = va_arg(args, long);
                        break;
                    case Length::LongLong:
                        value = va_arg(args, long long);
                        break;
                    case Length::Max:
                        value = va_arg(args, intmax_t);
                        break;
                    case Length::Size:
                        // The signed type of size_t's width.
                        value = (intmax_t)(ptrdiff_t)va_arg(args, size_t);
                        break;
                    case Length::Ptrdiff:
                        value = va_arg(args, ptrdiff_t);
                        break;
                    default:
                        value = va_arg(args, int);
                        break;
                }
                uintmax_t magnitude =
                    value < 0 ? (uintmax_t)0 - (uintmax_t)value : (uintmax_t)value;
                put_integer(sink, spec, magnitude, value < 0, true, 10, false);
                break;
            }
            case 'u':
            case 'x':
            case 'X':
            case 'o':
            case 'b': {
                uintmax_t value;
                switch (length) {
                    case Length::Char:
                        value = (unsigned char)va_arg(args, unsigned);
                        break;
                    case Length::Short:
                        value = (unsigned short)va_arg(args, unsigned);
                        break;
                    case Length::Long:
                        value = va_arg(args, unsigned long);
                        break;
                    case Length::LongLong:
                        value = va_arg(args, unsigned long long);
                        break;
                    case Length::Max:
                        value = va_arg(args, uintmax_t);
                        break;
                    case Length::Size:
                        value = va_arg(args, size_t);
                        break;
                    case Length::Ptrdiff:
                        // The unsigned type of ptrdiff_t's width.
                        value = (size_t)va_arg(args, ptrdiff_t);
                        break;
                    default:
                        value = va_arg(args, unsigned);
                        break;
                }
                unsigned base = conversion == 'u'   ? 10
                                : conversion == 'o' ? 8
                                : conversion == 'b' ? 2
                                                    : 16;
                put_integer(sink, spec, value, false, false, base, conversion == 'X');
                break;
            }
            case 'p': {
                // At least 8 digits: the whole address on the chip, and never
                // a truncated one on a 64-bit host.
                Spec pointer = {spec.flags & FlagLeft, spec.width, true, 8};
                uintptr_t value = (uintptr_t)va_arg(args, void*);
                put_integer(sink, pointer, value, false, false, 16, true);
                break;
            }
            case 'c': {
                char c = (char)va_arg(args, int);
                pad_field(sink, spec, 1, true);
                sink.put(c);
                pad_field(sink, spec, 1, false);
                break;
            }
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr)
                    text = "(null)";
                // Never reads beyond the precision: the text need not be terminated.
                size_t len =
                    spec.has_precision ? bounded_length(text, spec.precision) : strlen(text);
                pad_field(sink, spec, len, true);
                sink.write(text, len);
                pad_field(sink, spec, len, false);
                break;
            }
            case '%':
                sink.put('%');
                break;
            default:
                // No floating point and no %n: the letter stands for itself.
                sink.put(conversion);
                break;
        }
    }
    if (sink.failed)
        return -1;
    return (int)sink.count;
}

int format_buffer(char* buffer, size_t size, const char* fmt, va_list args) {
    Sink sink = {buffer, size == 0 ? 0 : size - 1, nullptr, nullptr, 0, false};
    int result = format(sink, fmt, args);
    if (size != 0)
        buffer[sink.count < sink.limit ? sink.count : sink.limit] = '\0';
    return result;
}

}  // namespace

extern "C" {

int quor_vprintf_out(QuorPrintOut out, void* context, const char* fmt, va_list args) {
    Sink sink = {nullptr, 0, out, context, 0, false};
    return format(sink, fmt, args);
}

int quor_printf_out(QuorPrintOut out, void* context, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int result = quor_vprintf_out(out, context, fmt, args);
    va_end(args);
    return result;
}

int quor_vsnprintf(char* buffer, size_t size, const char* fmt, va_list args) {
    return format_buffer(buffer, size, fmt, args);
}

int quor_snprintf(char* buffer, size_t size, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int result = format_buffer(buffer, size, fmt, args);
    va_end(args);
    return result;
}

int quor_vsprintf(char* buffer, const char* fmt, va_list args) {
    return format_buffer(buffer, SIZE_MAX, fmt, args);
}

int quor_sprintf(char* buffer, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int result = format_buffer(buffer, SIZE_MAX, fmt, args);
    va_end(args);
    return result;
}

}  // extern "C"

// The C library's own sprintf family, for the chip's link with --wrap, so
// that library code and ours print alike and no second formatter is linked
// in (unreferenced elsewhere).
extern "C" {

int __wrap_vsnprintf(char* buffer, size_t size, const char* fmt, va_list args)
    __attribute__((alias("quor_vsnprintf")));
int __wrap_snprintf(char* buffer, size_t size, const char* fmt, ...)
    __attribute__((alias("quor_snprintf")));
int __wrap_vsprintf(char* buffer, const char* fmt, va_list args)
    __attribute__((alias("quor_vsprintf")));
int __wrap_sprintf(char* buffer, const char* fmt, ...) __attribute__((alias("quor_sprintf")));

}  // extern "C"
