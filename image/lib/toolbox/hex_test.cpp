#include "lib/toolbox/hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Hex, EveryCharacterAsNibble) {
    for (int c = 0; c < 256; c++) {
        uint8_t nibble = 0xEE;
        bool ok = hex_char_to_hex_nibble((char)c, &nibble);
        int expected = (c >= '0' && c <= '9')   ? c - '0'
                       : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                       : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                : -1;
        EXPECT_EQ(expected >= 0, ok) << c;
        EXPECT_EQ(expected >= 0 ? expected : 0xEE, nibble) << c;
    }
}

TEST(Hex, PairToByte) {
    uint8_t value = 0x11;
    EXPECT_TRUE(hex_char_to_uint8('a', 'F', &value));
    EXPECT_EQ(0xAF, value);
    EXPECT_TRUE(hex_char_to_uint8('0', '7', &value));
    EXPECT_EQ(0x07, value);
    EXPECT_FALSE(hex_char_to_uint8('g', '0', &value));
    EXPECT_FALSE(hex_char_to_uint8('0', 'g', &value));
    EXPECT_EQ(0x07, value);
}

TEST(Hex, TextToBytes) {
    struct Case {
        const char* text;
        bool result;
        std::vector<uint8_t> written;  // bytes expected at the start of the output
    };
    const Case cases[] = {
        {"0aFf", true, {0x0A, 0xFF}},
        {"0g", false, {}},
        {"", false, {}},
        {"a", false, {}},
        {"123", true, {0x12}},  // a single trailing character is ignored
        {"12zz34", false, {0x12}},
        {"deadBEEF", true, {0xDE, 0xAD, 0xBE, 0xEF}},
    };
    for (const Case& c : cases) {
        // Exactly the room the text can fill, so a write too far is caught.
        size_t room = strlen(c.text) / 2;
        std::vector<uint8_t> out(room + 1, 0x5A);
        // Exact-size copy of the text: reading past its end is caught too.
        std::vector<char> text(c.text, c.text + strlen(c.text) + 1);
        EXPECT_EQ(c.result, hex_chars_to_uint8(text.data(), out.data())) << c.text;
        for (size_t i = 0; i < c.written.size(); i++)
            EXPECT_EQ(c.written[i], out[i]) << c.text;
        EXPECT_EQ(0x5A, out[room]) << c.text;
    }
}

}  // namespace
