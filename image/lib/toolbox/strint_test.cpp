#include "lib/toolbox/strint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

struct Case {
    const char* text;
    uint8_t base;
    StrintParseError error;
    uint32_t value;
    size_t end;  // offset of *end on success
};

TEST(Strint, ToUint32Table) {
    const StrintParseError ok = StrintParseNoError;
    const Case cases[] = {
        {"42", 10, ok, 42, 2},
        {"  +7", 10, ok, 7, 4},
        {"-1", 10, StrintParseSignError, 0, 0},
        {"-0", 10, StrintParseSignError, 0, 0},
        {"+-1", 10, StrintParseSignError, 0, 0},
        {"--1", 0, StrintParseSignError, 0, 0},
        {"4294967295", 10, ok, 4294967295u, 10},
        {"4294967296", 10, StrintParseOverflowError, 0, 0},
        {"99999999999", 10, StrintParseOverflowError, 0, 0},
        {"", 10, StrintParseAbsentError, 0, 0},
        {"   ", 10, StrintParseAbsentError, 0, 0},
        {"abc", 10, StrintParseAbsentError, 0, 0},
        {"+", 10, StrintParseAbsentError, 0, 0},
        {"0", 10, ok, 0, 1},
        {"12ab", 10, ok, 12, 2},
        {"0x1F", 10, ok, 1, 3},
        {"0x1F", 0, ok, 31, 4},
        {"0x1f", 16, ok, 31, 4},
        {"1f", 16, ok, 31, 2},
        {"0xFFFFFFFF", 0, ok, 0xFFFFFFFFu, 10},
        {"0x100000000", 0, StrintParseOverflowError, 0, 0},
        {"0x", 0, StrintParseAbsentError, 0, 0},
        {"0xg", 16, StrintParseAbsentError, 0, 0},
        {"0b101", 0, ok, 5, 5},
        {"0B102", 0, ok, 2, 4},
        {"0b", 2, StrintParseAbsentError, 0, 0},
        {"017", 0, ok, 15, 3},
        {"018", 0, ok, 1, 2},
        {"017", 10, ok, 17, 3},
        {"00", 0, ok, 0, 2},
        {"037777777777", 0, ok, 0xFFFFFFFFu, 12},
        {"040000000000", 0, StrintParseOverflowError, 0, 0},
        {"\t\n\v\f\r 9", 10, ok, 9, 7},
        {"zz", 36, ok, 35 * 36 + 35, 2},
        {"1z141z3", 36, ok, 4294967295u, 7},
        {"1Z141Z4", 36, StrintParseOverflowError, 0, 0},
        {"12 34", 10, ok, 12, 2},
    };
    for (const Case& c : cases) {
        const uint32_t untouched = 0xDEADBEEF;
        uint32_t value = untouched;
        char* end = nullptr;
        StrintParseError error = strint_to_uint32(c.text, &end, &value, c.base);
        EXPECT_EQ(c.error, error) << "'" << c.text << "' base " << (int)c.base;
        if (c.error == StrintParseNoError) {
            EXPECT_EQ(c.value, value) << "'" << c.text << "'";
            EXPECT_EQ(c.text + c.end, end) << "'" << c.text << "'";
        } else {
            // Nothing is stored on failure.
            EXPECT_EQ(untouched, value) << "'" << c.text << "'";
            EXPECT_EQ(nullptr, end) << "'" << c.text << "'";
        }
    }
    // Both outputs are optional.
    EXPECT_EQ(StrintParseNoError, strint_to_uint32("5", nullptr, nullptr, 10));
}

TEST(Strint, InternalSignAndLimits) {
    uint64_t value = 0;
    bool negative = false;
    char* end = nullptr;
    EXPECT_EQ(StrintParseNoError, strint_to_uint64_internal("-2147483648", &end, &value, &negative,
                                                            10, 2147483648u, 2147483647u));
    EXPECT_EQ(2147483648u, value);
    EXPECT_TRUE(negative);
    EXPECT_EQ(StrintParseOverflowError,
              strint_to_uint64_internal("-2147483649", &end, &value, &negative, 10, 2147483648u,
                                        2147483647u));
    EXPECT_EQ(StrintParseOverflowError,
              strint_to_uint64_internal("2147483648", &end, &value, &negative, 10, 2147483648u,
                                        2147483647u));
    EXPECT_EQ(StrintParseNoError, strint_to_uint64_internal("18446744073709551615", &end, &value,
                                                            &negative, 10, UINT64_MAX, UINT64_MAX));
    EXPECT_EQ(UINT64_MAX, value);
    EXPECT_FALSE(negative);
    EXPECT_EQ(StrintParseOverflowError,
              strint_to_uint64_internal("18446744073709551616", &end, &value, &negative, 10,
                                        UINT64_MAX, UINT64_MAX));
}

// Plain decimal and hexadecimal texts have one meaning everywhere, so the C
// library's parser is an independent reference for them.
TEST(Strint, AgreesWithStrtoullOnPlainNumbers) {
    std::mt19937_64 rng(5);
    for (int i = 0; i < 20000; i++) {
        uint64_t v = rng() >> (rng() % 64);
        bool hex = (i % 2) == 1;
        char text[32];
        snprintf(text, sizeof(text), hex ? "%llx" : "%llu", (unsigned long long)v);
        uint8_t base = hex ? 16 : 10;
        unsigned long long expected = strtoull(text, nullptr, base);
        uint32_t value = 0;
        StrintParseError error = strint_to_uint32(text, nullptr, &value, base);
        if (expected > 0xFFFFFFFFull) {
            EXPECT_EQ(StrintParseOverflowError, error) << text;
        } else {
            ASSERT_EQ(StrintParseNoError, error) << text;
            EXPECT_EQ(expected, value) << text;
        }
    }
}

}  // namespace
