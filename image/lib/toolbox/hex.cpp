#include "lib/toolbox/hex.h"

#include "core/check.h"

extern "C" {

bool hex_char_to_hex_nibble(char c, uint8_t* nibble) {
    quor_check(nibble);
    if (c >= '0' && c <= '9') {
        *nibble = (uint8_t)(c - '0');
    } else if (c >= 'A' && c <= 'F') {
        *nibble = (uint8_t)(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
        *nibble = (uint8_t)(c - 'a' + 10);
    } else {
        return false;
    }
    return true;
}

bool hex_char_to_uint8(char hi, char low, uint8_t* value) {
    quor_check(value);
    uint8_t hi_nibble;
    uint8_t low_nibble;
    if (!hex_char_to_hex_nibble(hi, &hi_nibble) || !hex_char_to_hex_nibble(low, &low_nibble)) {
        return false;
    }
    *value = (uint8_t)(hi_nibble * 16 + low_nibble);
    return true;
}

bool hex_chars_to_uint8(const char* value_str, uint8_t* value) {
    quor_check(value_str);
    quor_check(value);
    bool result = false;
    // Checking one character at a time never reads past the terminator.
    while (value_str[0] != '\0' && value_str[1] != '\0') {
        result = hex_char_to_uint8(value_str[0], value_str[1], value);
        if (!result)
            break;
        value_str += 2;
        value++;
    }
    return result;
}

}  // extern "C"
