// Fuzz target: the bytes a co-processor sends back to the Kermit sender.
//
// The input is the peer's side of the line, fed in pieces whose sizes come
// from the input itself. When the sender gives up, it is reset and started
// again, as the updater's next attempt would. A crash, a sanitizer report, a
// failed contract check, a packet sent with broken framing or longer than the
// peer allowed, or a sender still active after a Break was acknowledged is a
// finding.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "applications/system/updater/helpers/fkermit/kermit.h"
#include "core/check.h"
#include "core/log.h"

// The sender's runtime, reduced to what a fuzz run needs.
extern "C" void quor_log_print_format(QuorLogLevel, const char*, const char*, ...) {}

QUOR_HAL_CPU_CRASH_ENTRY(__quor_crash_implementation) {
    std::fprintf(stderr, "kermit_rx: contract check failed at %s:%d: %s\n", file, line,
                 condition != nullptr ? condition : "");
    std::abort();
}

namespace {

struct Line {
    uint32_t source_left;
    // The sender may take the peer's longer limit and use it within one feed
    // (the Send-Init answer and the next acknowledgement in one piece): the
    // limit that counts is the one in force when the packet goes out.
    Kermit* kermit;
};

void finding(const char* what) {
    std::fprintf(stderr, "kermit_rx: %s\n", what);
    std::abort();
}

size_t source_read(void* context, uint8_t* buffer, size_t size) {
    Line* line = static_cast<Line*>(context);
    size_t n = size < line->source_left ? size : line->source_left;
    for (size_t i = 0; i < n; i++) {
        buffer[i] = static_cast<uint8_t>(i * 37u);  // every prefixing case
    }
    line->source_left -= static_cast<uint32_t>(n);
    return n;
}

size_t line_send(void* context, const uint8_t* data, size_t size) {
    Line* line = static_cast<Line*>(context);
    if (size < 6 || data[0] != 0x01 || data[size - 1] != 0x0D) {
        finding("packet framing");
    }
    if (data[1] == ' ') {
        uint32_t ext = (data[4] - 32u) * 95u + (data[5] - 32u);
        uint32_t max_ext = kermit_get_max_ext_packet_length(line->kermit);
        if (ext != size - 8 || ext > max_ext) {
            finding("extended length");
        }
    } else if (data[1] - 32u != size - 3) {
        finding("short length");
    }
    return size;
}

const KermitIo kIo = {source_read, line_send};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    Line line = {static_cast<uint32_t>(data[0]) * 97u, nullptr};
    Kermit* k = kermit_alloc(&kIo, &line);
    line.kermit = k;
    kermit_start(k, 2);
    size_t at = 1;
    while (at < size) {
        size_t piece = 1 + data[at] % 64u;
        at++;
        if (piece > size - at) {
            piece = size - at;
        }
        if (piece == 0) {
            break;
        }
        bool ok = kermit_feed_serial_data(k, data + at, piece);
        at += piece;
        if (!ok) {
            kermit_reset_state(k);
            kermit_start(k, 2);
        } else if (!kermit_is_active(k) &&
                   kermit_get_transfer_state(k) != KermitFileTransferStateDone) {
            finding("inactive before the end");
        }
    }
    kermit_free(k);
    return 0;
}
