// USART6, the log port: enough of the USART for polled transmission (with
// or without the FIFO), the enable acknowledgements and the flush requests.
// Reception is not wired: nothing drives the log port's RX line.
#include <cstdio>
#include <deque>
#include <string>

#include "platform/mcu/core.h"
#include "platform/mcu/mcu.h"

namespace mcu {
namespace {

constexpr uint32_t kBase = 0x40006400u;
constexpr uint32_t kCr1Ue = 1u << 0;
constexpr uint32_t kCr1Re = 1u << 2;
constexpr uint32_t kCr1Te = 1u << 3;
constexpr uint32_t kCr1Over8 = 1u << 15;
constexpr uint32_t kCr1Fifoen = 1u << 29;
constexpr uint32_t kIsrTc = 1u << 6;
constexpr uint32_t kIsrTxe = 1u << 7;
constexpr uint32_t kIsrTeack = 1u << 21;
constexpr uint32_t kIsrReack = 1u << 22;
constexpr uint32_t kIsrTxfe = 1u << 23;
constexpr unsigned kFifoDepth = 8;
constexpr uint32_t kPrescDiv[12] = {1, 2, 4, 6, 8, 10, 12, 16, 32, 64, 128, 256};

// Splits output from timing: a byte reaches the sink as soon as TDR is written, while busy_,
// queued_ and one pending event only model how long the line would take, so that TXE, TXFE and TC
// behave for polling code. The sink and the capture are host settings and survive reset().
class Usart6Model : public Peripheral {
  public:
    uint32_t read(uint32_t off, unsigned) override {
        switch (off) {
            case 0x00:
                return cr1_;
            case 0x04:
                return cr2_;
            case 0x08:
                return cr3_;
            case 0x0C:
                return brr_;
            case 0x1C:
                return isr();
            case 0x24:
                return 0;  // nothing is ever received
            case 0x2C:
                return presc_;
        }
        bus_unimplemented("USART6", kBase + off, false);
    }

    void write(uint32_t off, uint32_t v, unsigned) override {
        switch (off) {
            case 0x00:
                // Clearing UE aborts the byte on the line as well as those queued.
                if (!(v & kCr1Ue)) {
                    drop_transmission();
                }
                cr1_ = v;
                return;
            case 0x04:
                cr2_ = v;
                return;
            case 0x08:
                cr3_ = v;
                return;
            case 0x0C:
                brr_ = v & 0xFFFFu;
                return;
            case 0x18:
                if (v & (1u << 4)) {  // TXFRQ: drop what waits in the FIFO
                    // The byte already shifting is not in the queue, so it still runs to its end
                    // and TC waits for it.
                    queued_.clear();
                }
                return;
            case 0x20:
                if (v & kIsrTc) {
                    // Hides TC until another byte is accepted or the transmission is dropped; the
                    // transmitter's real state is untouched.
                    tc_cleared_ = true;
                }
                return;
            case 0x28:
                transmit(static_cast<uint8_t>(v));
                return;
            case 0x2C:
                presc_ = v & 0xFu;
                return;
        }
        bus_unimplemented("USART6", kBase + off, true);
    }

    void reset() override {
        drop_transmission();
        cr1_ = cr2_ = cr3_ = brr_ = presc_ = 0;
    }

    std::function<void(uint8_t)> sink;
    bool capturing = false;
    std::string captured;

  private:
    bool enabled_tx() const { return (cr1_ & kCr1Ue) && (cr1_ & kCr1Te); }
    // Without the FIFO the single slot stands for TDR itself, beside the byte being shifted.
    unsigned depth() const { return (cr1_ & kCr1Fifoen) ? kFifoDepth : 1u; }

    uint32_t isr() const {
        uint32_t v = 0;
        if (cr1_ & kCr1Ue) {
            v |= (cr1_ & kCr1Te) ? kIsrTeack : 0u;
            v |= (cr1_ & kCr1Re) ? kIsrReack : 0u;
        }
        // The shifting byte does not count, so TXE is set again right after the first write to an
        // idle port.
        if (queued_.size() < depth()) {
            v |= kIsrTxe;
        }
        if (queued_.empty()) {
            v |= kIsrTxfe;
        }
        if (!busy_ && queued_.empty() && !tc_cleared_) {
            v |= kIsrTc;
        }
        return v;
    }

    // Example: 160 MHz, prescaler 1 and BRR 1389 give 10 * 1389 cycles, or 86812 ns after
    // truncation.
    uint64_t byte_ns() const {
        // Prescaler values 12 to 15 all divide by 256, which also keeps the index inside the
        // table.
        uint32_t div = kPrescDiv[presc_ < 12 ? presc_ : 11];
        uint64_t clk = core_clock_hz() / div;
        uint64_t brr = brr_;
        if (cr1_ & kCr1Over8) {
            // With OVER8 the low three BRR bits hold the fraction shifted right by one, so 0x1B2
            // becomes 0x1B4, and the doubled clock accounts for 8 samples per bit.
            brr = (brr & ~0xFull) | ((brr & 0x7u) << 1);
            clk *= 2;
        }
        // A zero divisor would give a zero-length byte; a nominal 1000 ns keeps time moving.
        if (brr == 0) {
            return 1000;
        }
        // Ten bit times (start, 8 data, stop).
        return 10ull * 1000000000ull * brr / clk;
    }

    void transmit(uint8_t byte) {
        if (!enabled_tx()) {
            return;  // the chip ignores TDR while the transmitter is off
        }
        deliver(byte);
        tc_cleared_ = false;
        // An idle line takes the byte straight into shifting without queueing it, so start_next()
        // must not pop anything.
        if (!busy_) {
            start_next(true);
        } else if (queued_.size() < depth()) {
            queued_.push_back(byte);
        }
    }

    // With fresh false, the byte on the line has just ended: the next queued one takes its place,
    // or the line goes idle. The popped value is not needed, as it was delivered when written.
    void start_next(bool fresh) {
        if (!fresh) {
            if (queued_.empty()) {
                busy_ = false;
                return;
            }
            queued_.pop_front();
        }
        busy_ = true;
        event_ = schedule_in(byte_ns(), [this] {
            event_ = 0;
            start_next(false);
        });
    }

    // The event must be cancelled too, or it would later call start_next() and disturb a
    // transmission begun in the meantime.
    void drop_transmission() {
        if (event_ != 0) {
            cancel(event_);
            event_ = 0;
        }
        busy_ = false;
        queued_.clear();
        tc_cleared_ = false;
    }

    void deliver(uint8_t byte) {
        if (capturing) {
            captured.push_back(static_cast<char>(byte));
        }
        // A sink replaces the console, while a capture works alongside either. Console output is
        // flushed at each newline.
        if (sink) {
            sink(byte);
        } else {
            std::fputc(byte, stdout);
            if (byte == '\n') {
                std::fflush(stdout);
            }
        }
    }

    uint32_t cr1_ = 0, cr2_ = 0, cr3_ = 0, brr_ = 0, presc_ = 0;
    std::deque<uint8_t> queued_;
    bool busy_ = false;
    bool tc_cleared_ = false;
    EventId event_ = 0;
};

Usart6Model& usart6() {
    static Usart6Model* m = [] {
        // Never freed, because the bus keeps using the model for the life of the process.
        auto* model = new Usart6Model();
        bus_attach(kBase, 0x400u, model, "USART6");
        return model;
    }();
    return *m;
}

class BkpSramModel : public Peripheral {
  public:
    uint32_t read(uint32_t off, unsigned size) override {
        check(off, size, false);
        uint32_t v = 0;
        // Little-endian: writing 0x11223344 at offset 0 stores 44 33 22 11, and a byte read at
        // offset 1 returns 0x33.
        for (unsigned i = 0; i < size; i++) {
            v |= static_cast<uint32_t>(bytes[off + i]) << (8 * i);
        }
        return v;
    }
    void write(uint32_t off, uint32_t v, unsigned size) override {
        check(off, size, true);
        for (unsigned i = 0; i < size; i++) {
            bytes[off + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    }
    // Battery-backed: a system reset keeps the content.
    void reset() override {}

    uint8_t bytes[kBkpSramSize] = {};

  private:
    void check(uint32_t off, unsigned size, bool write) {
        // A word at 0x7FC just fits, since 0x7FC + 4 is 0x800; one at 0x7FE fails both tests.
        if (off + size > kBkpSramSize || (off % size) != 0) {
            bus_unimplemented("BKPSRAM (access out of range or unaligned)", kBkpSramBase + off,
                              write);
        }
    }
};

BkpSramModel& bkp() {
    static BkpSramModel* m = [] {
        auto* model = new BkpSramModel();
        bus_attach(kBkpSramBase, kBkpSramSize, model, "BKPSRAM");
        return model;
    }();
    return *m;
}

}  // namespace

// Calling each accessor once is enough, as the first call builds the model and attaches it to the
// bus.
void core::attach_memories_and_log_port() {
    usart6();
    bkp();
}

void usart6_set_sink(std::function<void(uint8_t)> sink) {
    usart6().sink = std::move(sink);
}

// Capturing stays on from here; a later call only empties the buffer.
void usart6_capture_start() {
    usart6().capturing = true;
    usart6().captured.clear();
}

// Returns a copy and leaves the capture running, so later calls include these bytes again.
std::string usart6_captured() {
    return usart6().captured;
}

// Direct access to the model's array, without the range and alignment checks of a bus access.
uint8_t* bkpsram() {
    return bkp().bytes;
}

void bkpsram_clear() {
    // Zeroed in place, so pointers from bkpsram() stay valid.
    for (auto& b : bkp().bytes) {
        b = 0;
    }
}

}  // namespace mcu
