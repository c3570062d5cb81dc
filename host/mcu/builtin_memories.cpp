// The backup SRAM, and the six USARTs with USART6's bytes going to the
// console (or a capture) as the image writes them.
#include <cstdio>
#include <string>
#include <vector>

#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "mcu/pwr_model.h"
#include "mcu/rcc_model.h"
#include "mcu/usart_model.h"

namespace mcu {
namespace {

class BkpSramModel : public Peripheral {
  public:
    // With this gate declared, the bus refuses an access while the BKPSRAM clock bit in AHB1ENR is
    // off.
    BkpSramModel() { declare_clock_gate({RccModel::AHB1ENR, 0, 1u << 28, "BKPSRAM"}); }
    uint32_t read(uint32_t off, unsigned size) override {
        check(off, size, false);
        uint32_t v = 0;
        for (unsigned i = 0; i < size; i++) {
            // The lowest address holds the lowest byte: 78 56 34 12 reads as 0x12345678 as a word
            // and 0x5678 as a halfword.
            v |= static_cast<uint32_t>(bytes[off + i]) << (8 * i);
        }
        return v;
    }
    void write(uint32_t off, uint32_t v, unsigned size) override {
        // Comes before the protection test, so a bad access is reported even when the write would
        // have been ignored.
        check(off, size, true);
        // Like the rest of the backup domain it ignores writes until its
        // protection is removed (PWR DBPR.DBP).
        if (!pwr_model().backup_writable()) {
            return;
        }
        for (unsigned i = 0; i < size; i++) {
            bytes[off + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    }
    // Battery-backed: a system reset keeps the content.
    void reset() override {}

    uint8_t bytes[kBkpSramSize] = {};

  private:
    // Accesses must be naturally aligned: a word at offset 6 fails, a halfword there passes.
    // bus_unimplemented does not return, so the byte loops after this call stay inside the array.
    void check(uint32_t off, unsigned size, bool write) {
        if (off + size > kBkpSramSize || (off % size) != 0) {
            bus_unimplemented("BKPSRAM (access out of range or unaligned)", kBkpSramBase + off,
                              write);
        }
    }
};

// The first call creates the model and attaches it to the bus; later calls return the same one,
// which is never freed.
BkpSramModel& bkp() {
    static BkpSramModel* m = [] {
        auto* model = new BkpSramModel();
        bus_attach(kBkpSramBase, kBkpSramSize, model, "BKPSRAM");
        return model;
    }();
    return *m;
}

// A sink replaces stdout, while capturing adds a copy whichever of the two is in use.
struct LogOutput {
    std::function<void(uint8_t)> sink;
    bool capturing = false;
    std::string captured;
    bool line_open = false;  // the last byte ended no line

    void deliver(uint8_t byte) {
        if (capturing) {
            captured.push_back(static_cast<char>(byte));
        }
        line_open = byte != '\n';
        if (sink) {
            sink(byte);
        } else {
            std::fputc(byte, stdout);
            if (byte == '\n') {
                std::fflush(stdout);
            }
        }
    }
};

LogOutput& log_output() {
    static LogOutput* out = new LogOutput();
    return *out;
}

constexpr unsigned kLogPort = 5;  // USART6

}  // namespace

void processor::attach_memories_and_log_port() {
    for (unsigned i = 0; i < UsartModel::kPorts; i++) {
        usart_model(i);
    }
    // log_output() is looked up for each byte, so a sink or capture set after this call still
    // takes effect.
    usart_model(kLogPort).on_write = [](uint8_t byte) { log_output().deliver(byte); };
    // Called for its side effect: it puts the backup SRAM's window on the bus before the image
    // touches it.
    bkp();
}

// An empty function sends the bytes back to stdout.
void usart6_set_sink(std::function<void(uint8_t)> sink) {
    log_output().sink = std::move(sink);
}

// Drops what an earlier capture held. Capturing then stays on, and usart6_captured returns a copy
// without clearing it.
void usart6_capture_start() {
    log_output().capturing = true;
    log_output().captured.clear();
}

bool usart6_console_line_open() {
    return log_output().line_open;
}

std::string usart6_captured() {
    return log_output().captured;
}

// Direct access for host code: it bypasses the clock gate, the range check and the write
// protection.
uint8_t* bkpsram() {
    return bkp().bytes;
}

namespace {
std::vector<std::function<void()>>& backup_domain_listeners() {
    static auto* listeners = new std::vector<std::function<void()>>();
    return *listeners;
}
}  // namespace

void on_backup_domain_loss(std::function<void()> fn) {
    backup_domain_listeners().push_back(std::move(fn));
}

// Zeroes the content unless the PWR model reports backup retention. Unlike bkpsram_clear, it
// resets no other model and calls no listeners.
void bkpsram_power_down() {
    if (!pwr_model().backup_retention()) {
        for (auto& b : bkp().bytes) {
            b = 0;
        }
    }
}

void bkpsram_clear() {
    for (auto& b : bkp().bytes) {
        b = 0;
    }
    rcc_model().backup_domain_reset();
    pwr_model().backup_domain_reset();
    // The listeners run last, in order of registration, so they see the SRAM and both models
    // already reset. They must not register another listener from here, since that could move the
    // vector being walked.
    for (auto& listener : backup_domain_listeners()) {
        listener();
    }
}

}  // namespace mcu
