#include "core/print.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// Formats through the v-entry point, so that the compiler's format checker
// does not reject the conversions on purpose unknown to the C library.
std::string format(const char* fmt, ...) {
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    int n = quor_vsnprintf(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    EXPECT_GE(n, 0) << fmt;
    EXPECT_LT(n, (int)sizeof(buffer)) << fmt;
    return n < 0 ? std::string() : std::string(buffer, (size_t)n);
}

int format_len(char* buffer, size_t size, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = quor_vsnprintf(buffer, size, fmt, args);
    va_end(args);
    return n;
}

// One conversion of the differential test.
struct Conversion {
    std::string text;  // e.g. "%-*.3llx"
    int star_width;    // -1: no '*' width
    bool has_star_width;
    int star_precision;
    bool has_star_precision;
    char length;  // 0, 'H' (hh), 'h', 'l', 'L' (ll), 'j', 'z', 't'
    char conv;
};

class Generator {
  public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }
    bool chance(uint32_t percent) { return below(100) < percent; }
    uint64_t bits() { return ((uint64_t)rng_() << 32) | rng_(); }

    // Values around the edges of every width, and plain random ones.
    uint64_t value() {
        static const uint64_t edges[] = {0,
                                         1,
                                         7,
                                         8,
                                         9,
                                         10,
                                         15,
                                         16,
                                         127,
                                         128,
                                         255,
                                         256,
                                         32767,
                                         32768,
                                         65535,
                                         65536,
                                         0x7FFFFFFFu,
                                         0x80000000u,
                                         0xFFFFFFFFu,
                                         0x100000000ull,
                                         0x7FFFFFFFFFFFFFFFull,
                                         0x8000000000000000ull,
                                         0xFFFFFFFFFFFFFFFFull};
        switch (below(4)) {
            case 0:
                return edges[below(sizeof(edges) / sizeof(edges[0]))];
            case 1:
                return (uint64_t)0 - edges[below(sizeof(edges) / sizeof(edges[0]))];
            case 2:
                return bits() >> below(64);
            default:
                return bits();
        }
    }

    Conversion conversion() {
        static const char conversions[] = "diuxXocs%";
        Conversion c{};
        c.conv = conversions[below(sizeof(conversions) - 1)];
        c.text = "%";
        if (c.conv == '%') {
            c.text += '%';
            return c;
        }
        bool integer = c.conv != 'c' && c.conv != 's';
        bool is_signed = c.conv == 'd' || c.conv == 'i';
        // Only combinations whose meaning the C standard defines.
        if (chance(30))
            c.text += '-';
        if (is_signed && chance(25))
            c.text += '+';
        if (is_signed && chance(25))
            c.text += ' ';
        if ((c.conv == 'x' || c.conv == 'X' || c.conv == 'o') && chance(30))
            c.text += '#';
        if (integer && chance(30))
            c.text += '0';
        if (chance(15)) {
            c.text += '*';
            c.has_star_width = true;
            c.star_width = (int)below(41) - 20;
        } else if (chance(50)) {
            c.text += std::to_string(below(25));
        }
        if (c.conv != 'c' && chance(40)) {
            c.text += '.';
            if (chance(30)) {
                c.text += '*';
                c.has_star_precision = true;
                c.star_precision = (int)below(25);
            } else if (chance(80)) {
                c.text += std::to_string(below(25));
            }
        }
        if (integer) {
            static const char lengths[] = {0, 'H', 'h', 'l', 'L', 'j', 'z', 't'};
            c.length = lengths[below(sizeof(lengths))];
            switch (c.length) {
                case 'H':
                    c.text += "hh";
                    break;
                case 'L':
                    c.text += "ll";
                    break;
                case 0:
                    break;
                default:
                    c.text += c.length;
                    break;
            }
        }
        c.text += c.conv;
        return c;
    }

    std::string literal() {
        static const char pieces[] = "ab -+#0.*xyz/:|%";
        std::string s;
        size_t n = below(6);
        for (size_t i = 0; i < n; i++) {
            char ch = pieces[below(sizeof(pieces) - 1)];
            s += ch;
            if (ch == '%')
                s += '%';
        }
        return s;
    }

    const char* text() {
        static const char* const texts[] = {"",
                                            "a",
                                            "hello",
                                            "with space",
                                            "0123456789abcdef",
                                            "/ext/update/manifest.json",
                                            "\xff\x80 bytes"};
        return texts[below(sizeof(texts) / sizeof(texts[0]))];
    }

  private:
    std::mt19937 rng_;
};

// Calls f with the star arguments and the value of one conversion, typed as
// the C library expects them.
template <typename F>
void with_arguments(Generator& gen, const Conversion& c, F&& f) {
    auto with_stars = [&](auto value) {
        if (c.has_star_width && c.has_star_precision) {
            f(c.star_width, c.star_precision, value);
        } else if (c.has_star_width) {
            f(c.star_width, value);
        } else if (c.has_star_precision) {
            f(c.star_precision, value);
        } else {
            f(value);
        }
    };
    uint64_t v = gen.value();
    bool is_signed = c.conv == 'd' || c.conv == 'i';
    switch (c.conv) {
        case '%':
            f();
            return;
        case 'c':
            with_stars((int)(unsigned char)gen.below(256));
            return;
        case 's':
            with_stars(gen.text());
            return;
        default:
            break;
    }
    switch (c.length) {
        case 'l':
            is_signed ? with_stars((long)v) : with_stars((unsigned long)v);
            break;
        case 'L':
            is_signed ? with_stars((long long)v) : with_stars((unsigned long long)v);
            break;
        case 'j':
            is_signed ? with_stars((intmax_t)v) : with_stars((uintmax_t)v);
            break;
        case 'z':
            is_signed ? with_stars((ptrdiff_t)v) : with_stars((size_t)v);
            break;
        case 't':
            is_signed ? with_stars((ptrdiff_t)v) : with_stars((size_t)v);
            break;
        default:
            is_signed ? with_stars((int)v) : with_stars((unsigned)v);
            break;
    }
}

constexpr size_t kGuarded = 300;

TEST(PrintDifferential, MatchesTheCLibraryOverGeneratedFormats) {
    Generator gen(20261222);
    for (int round = 0; round < 20000; round++) {
        Conversion first = gen.conversion();
        Conversion second = gen.conversion();
        std::string fmt = gen.literal() + first.text + gen.literal() + second.text + gen.literal();
        // Sizes around the interesting boundaries, the full one included.
        size_t size = gen.chance(50) ? gen.below(40) : 280;

        with_arguments(gen, first, [&](auto... a) {
            with_arguments(gen, second, [&](auto... b) {
                char expected[kGuarded];
                char actual[kGuarded];
                memset(expected, 0xA5, sizeof(expected));
                memset(actual, 0xA5, sizeof(actual));
                int want = snprintf(size ? expected : nullptr, size, fmt.c_str(), a..., b...);
                int got = format_len(size ? actual : nullptr, size, fmt.c_str(), a..., b...);
                ASSERT_EQ(want, got) << "format \"" << fmt << "\" size " << size;
                ASSERT_EQ(0, memcmp(expected, actual, sizeof(expected)))
                    << "format \"" << fmt << "\" size " << size << "\n expected \""
                    << std::string(expected, std::min(size, (size_t)want)) << "\"\n actual   \""
                    << std::string(actual, std::min(size, (size_t)got)) << "\"";
            });
        });
        if (HasFatalFailure())
            return;
    }
}

TEST(PrintDifferential, UnboundedAndCallbackFormsAgree) {
    const long long big = -1234567890123LL;
    char expected[128];
    char actual[128];
    int want = sprintf(expected, "[%5s|%-6d|%#o|%+lld|%c%%]", "ab", -42, 8u, big, 'z');
    int got = quor_sprintf(actual, "[%5s|%-6d|%#o|%+lld|%c%%]", "ab", -42, 8u, big, 'z');
    EXPECT_EQ(want, got);
    EXPECT_STREQ(expected, actual);

    std::string collected;
    auto collect = [](char c, void* context) { static_cast<std::string*>(context)->push_back(c); };
    got =
        quor_printf_out(collect, &collected, "[%5s|%-6d|%#o|%+lld|%c%%]", "ab", -42, 8u, big, 'z');
    EXPECT_EQ(want, got);
    EXPECT_EQ(std::string(expected), collected);
}

// Where the formatter deliberately differs from the C library.
TEST(PrintDifferences, FloatingPointLettersStandForThemselvesAndTakeNoArgument) {
    EXPECT_EQ("f|42", format("%f|%d", 42));
    EXPECT_EQ("e|7", format("%5.2e|%d", 7));
    EXPECT_EQ("g G E F a", format("%g %G %E %F %a"));
    EXPECT_EQ("f", format("%lf"));
    // No %n: nothing is written through an argument.
    EXPECT_EQ("n3", format("%n%d", 3));
}

TEST(PrintDifferences, PointerIsEightUpperCaseHexDigits) {
    EXPECT_EQ("00000000", format("%p", (void*)nullptr));
    EXPECT_EQ("0000ABCD", format("%p", (void*)0xABCD));
    EXPECT_EQ("[    DEADBEEF]", format("[%12p]", (void*)0xDEADBEEFu));
    EXPECT_EQ("[0000BEEF  ]", format("[%-10p]", (void*)0xBEEF));

    // On a 64-bit host the whole address is printed, never a truncated one.
    int local = 0;
    char expected[32];
    snprintf(expected, sizeof(expected), "%08jX", (uintmax_t)(uintptr_t)&local);
    EXPECT_EQ(expected, format("%p", (void*)&local));
}

TEST(PrintDifferences, BinaryConversion) {
    struct Case {
        const char* fmt;
        unsigned long long value;
        const char* expected;
    };
    const Case cases[] = {
        {"%b", 5, "101"},        {"%b", 0, "0"},          {"%#b", 5, "0b101"},
        {"%#b", 0, "0"},         {"%08b", 5, "00000101"}, {"%#010b", 5, "0b00000101"},
        {"%-6b|", 3, "11    |"}, {"%.0b", 0, ""},         {"%.4b", 1, "0001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, format(c.fmt, (unsigned)c.value)) << c.fmt;
    }
    EXPECT_EQ("11111111", format("%hhb", 0x1FFu));
    EXPECT_EQ(std::string(64, '1'), format("%llb", ~0ULL));
    EXPECT_EQ("1" + std::string(31, '0'), format("%b", 0x80000000u));
}

TEST(PrintDifferences, NegativeStarPrecisionCountsAsZero) {
    // The C library would treat it as absent.
    EXPECT_EQ("[]", format("[%.*d]", -1, 0));
    EXPECT_EQ("[]", format("[%.*s]", -3, "abc"));
    EXPECT_EQ("[ 12]", format("[%3.*d]", -5, 12));
}

TEST(PrintEdges, TextIsReadOnlyUpToThePrecision) {
    // Not terminated: reading one byte too far is caught by the sanitizer.
    char* raw = new char[3]{'a', 'b', 'c'};
    EXPECT_EQ("[abc]", format("[%.3s]", raw));
    EXPECT_EQ("[  ab]", format("[%4.2s]", raw));
    delete[] raw;
    EXPECT_EQ("(null)", format("%s", (const char*)nullptr));
}

TEST(PrintEdges, SizeBoundsAndTermination) {
    EXPECT_EQ(5, quor_snprintf(nullptr, 0, "%d", 12345));

    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(5, quor_snprintf(buffer, 1, "%d", 12345));
    EXPECT_EQ('\0', buffer[0]);
    EXPECT_EQ('x', buffer[1]);

    EXPECT_EQ(5, quor_snprintf(buffer, 3, "%d", 12345));
    EXPECT_STREQ("12", buffer);
    EXPECT_EQ('x', buffer[3]);
}

TEST(PrintEdges, OutputBeyondIntRangeFails) {
    char buffer[8];
    // Exactly INT_MAX bytes are still reportable.
    EXPECT_EQ(INT_MAX, quor_snprintf(buffer, sizeof(buffer), "%2147483647d", 1));
    EXPECT_STREQ("       ", buffer);

    const char* failing[] = {"%2147483647d%d", "%2147483648d", "%.2147483648d"};
    for (const char* fmt : failing) {
        memset(buffer, 'x', sizeof(buffer));
        EXPECT_EQ(-1, format_len(buffer, sizeof(buffer), fmt, 1, 2)) << fmt;
        // Terminated even when failing.
        EXPECT_NE(nullptr, memchr(buffer, '\0', sizeof(buffer))) << fmt;
    }
}

TEST(PrintEdges, IncompleteConversionAtTheEnd) {
    EXPECT_EQ("abc", format("abc%"));
    EXPECT_EQ("abc", format("abc%-08l"));
}

}  // namespace
