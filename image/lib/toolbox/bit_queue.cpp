#include "lib/toolbox/bit_queue.h"

#include <string.h>

#include "core/check.h"

extern "C" {

void bit_queue_init(BitQ* bit_queue, const uint8_t* buffer, size_t size_bits) {
    quor_check(bit_queue);
    quor_check(buffer);
    memset(bit_queue, 0, sizeof(*bit_queue));
    bit_queue->buffer = buffer;
    bit_queue->size_bits = size_bits;
    bit_queue->size_bytes = size_bits / 8 + (size_bits % 8 != 0);
}

size_t bit_queue_read(BitQ* bit_queue, size_t width) {
    quor_check(bit_queue);
    quor_check(width <= 32);
    size_t result = 0;
    size_t wanted = width;
    while (wanted > 0 && bit_queue->bit_pos_total < bit_queue->size_bits) {
        if (bit_queue->bit_pos == 8) {
            bit_queue->byte_pos++;
            bit_queue->bit_pos = 0;
        }
        size_t left_in_byte = 8 - bit_queue->bit_pos;
        size_t n = left_in_byte < wanted ? left_in_byte : wanted;
        uint8_t byte = bit_queue->buffer[bit_queue->byte_pos];
        size_t bits = (size_t)(byte >> (left_in_byte - n)) & ((1u << n) - 1u);
        result = (result << n) | bits;
        bit_queue->bit_pos += n;
        bit_queue->bit_pos_total += n;
        wanted -= n;
    }
    return result;
}

bool bit_queue_end(BitQ* bit_queue) {
    quor_check(bit_queue);
    return bit_queue->bit_pos_total >= bit_queue->size_bits;
}

}  // extern "C"
