/*
 * Passes the device's USART6 bytes to stdout through a filter that can drop escape sequences and
 * turn CR LF into LF. The sink set by log_output_start feeds each byte to the one shared filter,
 * whose state carries over between bytes, and then gives the raw byte to the tap.
 * log_output_finish belongs after the last byte, as a CR may still be held back.
 */
#include "sim/log_output.h"

#include <cstdint>
#include <cstdio>

#include "mcu/mcu.h"
#include "sim/update_run.h"

namespace sim {

namespace {

struct Filter {
    bool keep_color = true;
    bool keep_crlf = true;
    bool held_cr = false;
    bool at_line_start = true;
    enum { Text, Escape, Csi } state = Text;

    void put(uint8_t byte) {
        if (at_line_start) {
            update_run_progress_clear();  // the live progress line makes way
            at_line_start = false;
        }
        std::fputc(byte, stdout);
        if (byte == '\n') {
            // The finished line is flushed before the progress line is drawn again, so the two
            // keep their order.
            std::fflush(stdout);
            at_line_start = true;
            update_run_progress_redraw();
        }
    }

    void text(uint8_t byte) {
        if (keep_crlf) {
            put(byte);
            return;
        }
        // A CR waits for the next byte: CR LF becomes LF, while a CR before anything else is still
        // written. CR CR LF comes out as CR LF.
        if (held_cr) {
            held_cr = false;
            if (byte != '\n') {
                put('\r');
            }
        }
        if (byte == '\r') {
            held_cr = true;
        } else {
            put(byte);
        }
    }

    // ESC [ parameters, then one final byte in 0x40-0x7E; ESC and one byte else.
    void deliver(uint8_t byte) {
        if (keep_color) {
            text(byte);
            return;
        }
        switch (state) {
            case Text:
                if (byte == 0x1B) {
                    state = Escape;
                } else {
                    text(byte);
                }
                break;
            case Escape:
                state = byte == '[' ? Csi : Text;
                break;
            case Csi:
                // In ESC [ 3 1 m, the digits lie below 0x40 and are dropped; m is 0x6D and ends
                // the sequence, also dropped.
                if (byte >= 0x40 && byte <= 0x7E) {
                    state = Text;
                }
                break;
        }
    }
};

Filter filter;
void (*tap)(uint8_t) = nullptr;

}  // namespace

void log_output_start(bool keep_color, bool keep_crlf) {
    // Starts from fresh state, so a half-read sequence or held CR of an earlier run is forgotten.
    filter = Filter{};
    filter.keep_color = keep_color;
    filter.keep_crlf = keep_crlf;
    mcu::usart6_set_sink([](uint8_t byte) {
        filter.deliver(byte);
        if (tap) {
            tap(byte);
        }
    });
}

void log_output_set_tap(void (*value)(uint8_t byte)) {
    tap = value;
}

void log_output_finish() {
    if (filter.held_cr) {
        filter.held_cr = false;
        filter.put('\r');
    }
    std::fflush(stdout);
}

}  // namespace sim
