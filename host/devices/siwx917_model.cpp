/*
 * Plays the serial bootloader of a SiWx917 module on the far side of a USART, as a state machine
 * driven by received bytes, reset edges and scheduled callbacks. A rising reset edge with the
 * boot-select line driven low leads to the banner, then the menu, where the host may change the
 * line speed or choose an image slot. A Kermit receiver then collects the image, acknowledges
 * packet by packet and reports the installation before returning to the menu. Replies pass through
 * one transmit queue paced at the line speed. A generation counter, raised at each reset, cancels
 * work still scheduled from before it.
 */
#include "devices/siwx917_model.h"

#include <cmath>
#include <deque>

#include "mcu/gpio_model.h"
#include "mcu/mcu.h"
#include "mcu/usart_model.h"

namespace board {

namespace {

constexpr uint32_t kBootBaud = 115200;
// From the end of the reset to the bootloader's first line.
constexpr uint64_t kBootNs = 60'000'000ull;

constexpr const char* kBanner = "\r\n\r\nSiWx917 serial bootloader\r\nEnter 'U' to use UART\r\n";
constexpr const char* kMenu =
    "\r\nWELCOME TO BOOTLOADER\r\n"
    "BootLoader Version 1.0.3\r\n"
    "1 Load Default Wireless Firmware\r\n"
    "A Load Wireless Firmware (Image No : 0-f)\r\n"
    "B Burn Wireless Firmware (Image No : 0-f)\r\n"
    "4 Burn M4 Image (Image No : 1-f)\r\n"
    "K Check Wireless Firmware Integrity\r\n"
    "b Change UART Baud Rate\r\n"
    "Enter Next Command\r\n";
constexpr const char* kSpeedMenu =
    "\r\n0 9600\r\n1 38400\r\n2 230400\r\n3 460800\r\n4 921600\r\n5 115200\r\n";

// 0 means the key is no valid choice; the caller then stays in the speed menu.
uint32_t speed_of(char choice) {
    switch (choice) {
        case '0':
            return 9600;
        case '1':
            return 38400;
        case '2':
            return 230400;
        case '3':
            return 460800;
        case '4':
            return 921600;
        case '5':
            return 115200;
    }
    return 0;
}

// Kermit's one-character check: bits 6 and 7 are folded into the low six, then 32 makes it
// printable. An ACK for sequence 0 sums 35 + 32 + 89 = 156; 156 + 2 = 158, its low six bits are
// 30, and the check is 62, '>'.
uint8_t check1(uint32_t sum) {
    sum &= 0xFF;
    return static_cast<uint8_t>(((sum + ((sum >> 6) & 3)) & 63) + 32);
}

// What a received byte means depends on this state alone. Reset, Application and Installing ignore
// input.
enum class State {
    Reset,
    Application,
    WaitLeader,
    Menu,
    SpeedMenu,
    WaitNewLeader,
    ImageNumber,
    Kermit,
    Installing,
};

}  // namespace

class Si917Model::Impl {
  public:
    Impl(mcu::UsartModel& usart, const Si917Pins& pins) : usart(usart), pins(pins) {
        usart.set_peer([this](uint8_t b, uint32_t baud) { on_byte(b, baud); });
        mcu::gpio_model().on_output([this](unsigned port, unsigned pin, bool level) {
            // this-> is needed because plain pins would name the constructor's parameter, which
            // the lambda does not capture.
            if (port == this->pins.reset.port && pin == this->pins.reset.number) {
                on_reset_line(level);
            }
        });
    }

    // Wipes the records and holds the module in reset. It boots only when the reset line is next
    // reported high, so configure must come before the reset pulse.
    void configure(const Si917Config& c) {
        config = c;
        images.clear();
        transfer_bauds.clear();
        speed_changes.clear();
        stats = {};
        to_bootloader = to_application = 0;
        enter_reset();
    }

    // ---- Lines ------------------------------------------------------------------

    void on_reset_line(bool level) {
        if (!level) {
            enter_reset();
            return;
        }
        // A high level reported while the module already runs must not boot it again.
        if (state != State::Reset) {
            return;
        }
        generation++;
        // The boot ROM reads the boot-select line as the reset ends.
        auto swo = mcu::gpio_model().pin(pins.boot_select.port, pins.boot_select.number);
        // Only a pin set as output and driven low selects the bootloader; in any other mode it
        // counts as high and the application starts.
        bool select_low = swo.mode == mcu::GpioModel::Output && !swo.output;
        if (!select_low) {
            to_application++;
            state = State::Application;
            return;
        }
        to_bootloader++;
        // The state changes before the banner is due, so a 'U' is accepted during the boot delay
        // already.
        state = State::WaitLeader;
        if (!config.faults.silent) {
            say_after(kBootNs, kBanner);
        }
    }

    void enter_reset() {
        // Voids whatever is still scheduled: the byte on the wire, delayed replies, the packet
        // timeout and a running installation. The speed falls back to 115200 even after a speed
        // change.
        generation++;
        state = State::Reset;
        baud = kBootBaud;
        tx_queue.clear();
        tx_busy = false;
        rx_reset();
    }

    // Bytes go out one frame after the other at the current line speed.
    void say(const std::string& text) {
        if (config.faults.silent || state == State::Reset) {
            return;
        }
        for (char c : text) {
            // The garbage fault adds five bytes after each line feed. Their top bit is set, so
            // they lie in 0x80 to 0xFF and cannot be mistaken for a packet mark or a carriage
            // return. The sequence is computed from a fixed start, so runs repeat.
            if (config.faults.garbage && c == '\n') {
                tx_queue.push_back('\n');
                for (int i = 0; i < 5; i++) {
                    noise = noise * 1103515245u + 12345u;
                    uint8_t b = static_cast<uint8_t>(0x80u | ((noise >> 16) & 0x7Fu));
                    tx_queue.push_back(b);
                }
                continue;
            }
            tx_queue.push_back(static_cast<uint8_t>(c));
        }
        // When a byte is already on its way, its callback picks up the new text; a second chain
        // would send bytes at twice the line speed.
        if (!tx_busy) {
            send_next();
        }
    }

    void say_after(uint64_t delay_ns, std::string text) {
        uint64_t gen = generation;
        mcu::schedule_in(delay_ns, [this, gen, text] {
            if (gen == generation) {
                say(text);
            }
        });
    }

    // Sends one byte and schedules itself until the queue is empty. A byte takes ten bit times,
    // 86805 ns at 115200, and is delivered when they are over. The rate is fixed as the byte
    // starts, so a speed change affects the next one.
    void send_next() {
        if (tx_queue.empty()) {
            tx_busy = false;
            return;
        }
        tx_busy = true;
        uint8_t b = tx_queue.front();
        tx_queue.pop_front();
        uint64_t gen = generation;
        uint32_t rate = baud;
        mcu::schedule_in(10ull * 1'000'000'000ull / rate, [this, gen, b, rate] {
            // tx_busy must be left alone here: enter_reset has cleared it, and a new chain may be
            // running by now.
            if (gen != generation) {
                return;
            }
            usart.line_receive(b, rate);
            send_next();
        });
    }

    // A byte from the MCU; one sent at another rate arrives as some other byte.
    void on_byte(uint8_t b, uint32_t sender_baud) {
        // Rates within 3 percent count as equal, 3456 either way at 115200. Beyond that the byte
        // is scrambled: 'U' (0x55) becomes 0x6B, 'k'. A result that happens to be 'U' or the
        // packet mark is replaced, so a wrong rate cannot pass for a leader or start a packet.
        if (std::fabs(double(sender_baud) - baud) > 0.03 * baud) {
            b = static_cast<uint8_t>(b * 0x6Du ^ 0x5Au);
            if (b == 'U' || b == 0x01) {
                b = '?';
            }
        }
        switch (state) {
            case State::Reset:
            case State::Application:
            case State::Installing:
                return;
            case State::WaitLeader:
                if (b == 'U') {
                    state = State::Menu;
                    say(kMenu);
                }
                return;
            case State::Menu:
                menu_choice(static_cast<char>(b));
                return;
            case State::SpeedMenu: {
                uint32_t rate = speed_of(static_cast<char>(b));
                if (!rate) {
                    return;
                }
                // Noted even when the fault below keeps the old speed. In that case a 'U' sent at
                // the newly chosen rate arrives scrambled and the state stays at WaitNewLeader.
                speed_changes.push_back(rate);
                state = State::WaitNewLeader;
                if (!config.faults.speed_change_ignored) {
                    baud = rate;
                }
                return;
            }
            case State::WaitNewLeader:
                if (b == 'U') {
                    // The host has proved the new speed by sending 'U' at it; this reply already
                    // goes out at that speed.
                    state = State::Menu;
                    say(std::string("U\r\nBaud Rate was updated successfully!\r\n") + kMenu);
                }
                return;
            case State::ImageNumber:
                image_number(static_cast<char>(b));
                return;
            case State::Kermit:
                kermit_byte(b);
                return;
        }
    }

    // Acts on three keys only, although the menu text lists more; the others leave the state as it
    // is.
    void menu_choice(char c) {
        switch (c) {
            case 'b':
                state = State::SpeedMenu;
                say(kSpeedMenu);
                return;
            case 'B':
                image_kind = "NWP";
                state = State::ImageNumber;
                say("B\r\nEnter Wireless Image No(0-f)\r\n");
                return;
            case '4':
                image_kind = "M4";
                state = State::ImageNumber;
                say("4\r\nEnter M4 Image No(1-f)\r\n");
                return;
            default:
                return;  // leaders and unknown keys are ignored
        }
    }

    // Takes one lowercase hex digit, so 'c' is slot 12 and 'C' is ignored. Slot 0 exists for NWP
    // images only. After a refused key the module keeps waiting for a number.
    void image_number(char c) {
        int slot = -1;
        if (c >= '0' && c <= '9') {
            slot = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            slot = c - 'a' + 10;
        }
        if (slot < 0 || (image_kind == "M4" && slot == 0)) {
            return;
        }
        image_slot = slot;
        state = State::Kermit;
        rx_reset();
        expected_seq = 0;
        last_answer.clear();
        // The fault budgets are loaded afresh for each transfer, and the byte count restarts so
        // that fault positions count from the transfer's first byte.
        naks_left = config.faults.nak_storm;
        wrong_seq_left = config.faults.wrong_sequence;
        kermit_bytes = 0;
        timeout_ns = config.default_timeout_ms * 1'000'000ull;
        current = {};
        current.kind = image_kind;
        current.slot = slot;
        say(std::string(1, c) + (image_kind == "NWP" ? "\r\nSend NWP firmware(*.rps) "
                                                     : "\r\nSend MCU firmware(*.rps)"));
    }

    // ---- Kermit receiver ----------------------------------------------------------

    void rx_reset() {
        pkt.clear();
        in_packet = false;
    }

    // A later call or a finished transfer makes an older timer stale through timeout_generation, a
    // reset through generation. When a timer does fire, its NAK goes through answer, which arms
    // the next one, so the NAK repeats until the host sends again. The first timer starts with the
    // first packet mark.
    void arm_timeout() {
        uint64_t gen = ++timeout_generation;
        uint64_t g = generation;
        mcu::schedule_in(timeout_ns, [this, gen, g] {
            if (gen != timeout_generation || g != generation || state != State::Kermit) {
                return;
            }
            rx_reset();
            nak(expected_seq);
        });
    }

    void kermit_byte(uint8_t b) {
        // Dropped bytes are counted too, so the fault positions refer to bytes on the wire. A
        // negative position matches none.
        uint64_t n = kermit_bytes++;
        stats.wire_bytes_in++;
        if (int64_t(n) == config.faults.drop_rx_byte) {
            return;
        }
        if (int64_t(n) == config.faults.corrupt_rx_byte) {
            // Done before the mark is looked for, so a damaged mark (0x01 becomes 0x05) loses the
            // start of its packet.
            b ^= 0x04;
        }
        // A mark starts a new packet even in the middle of another, which lets the receiver find
        // its place again after lost bytes. Control characters in the data are sent quoted, so a
        // bare 0x01 does not occur there.
        if (b == 0x01) {
            pkt.assign(1, b);
            in_packet = true;
            arm_timeout();
            return;
        }
        if (!in_packet) {
            return;
        }
        pkt.push_back(b);
        size_t need = packet_size();
        if (need && pkt.size() >= need) {
            in_packet = false;
            packet_done();
        }
    }

    // Whole size of the packet being received; 0 while its header is incomplete.
    size_t packet_size() const {
        if (pkt.size() < 2) {
            return 0;
        }
        unsigned len = pkt[1] - 32u;
        if (pkt[1] < 32) {
            return 2;  // broken: ends here, fails its check
        }
        if (len != 0) {
            // LEN counts what follows it up to the check. An empty packet has LEN '#', which is 3,
            // and is 2 + 3 + 1 = 6 bytes in all.
            return 2 + len + 1;  // mark, LEN, then seq..check, EOL
        }
        if (pkt.size() < 7) {
            return 0;
        }
        // A LEN of zero announces a long packet, whose length is two base-95 digits: '*' and ' '
        // give 10 * 95 + 0 = 950, so 958 bytes with the seven-byte header and the end of line.
        unsigned ext = (pkt[4] - 32u) * 95u + (pkt[5] - 32u);
        return 7 + ext + 1;
    }

    void packet_done() {
        // Broken packets and repeats count as well.
        stats.packets++;
        if (stats.first_packet_ns == 0) {
            stats.first_packet_ns = mcu::now_ns();
        }
        const std::vector<uint8_t>& p = pkt;
        // Six bytes is the smallest whole packet. This test comes first because the fields below
        // are read by index.
        bool ok = p.size() >= 6 && p.back() == 0x0D;
        int seq = ok ? (p[2] - 32) & 63 : -1;
        char type = ok ? static_cast<char>(p[3]) : 0;
        std::vector<uint8_t> data;
        if (ok && p[1] == ' ') {
            uint32_t hsum = p[1] + p[2] + p[3] + p[4] + p[5];
            unsigned ext = (p[4] - 32u) * 95u + (p[5] - 32u);
            // The header has a check of its own, over LEN up to the second length digit. The
            // length covers the final check, hence at least 1; anything longer than maxlx, the
            // limit offered in the answer to 'S', is refused.
            ok = check1(hsum) == p[6] && ext >= 1 && ext <= config.maxlx;
            if (ok) {
                data.assign(p.begin() + 7, p.end() - 2);
            }
        } else if (ok) {
            data.assign(p.begin() + 4, p.end() - 2);
        }
        if (ok) {
            uint32_t sum = 0;
            // Sums LEN up to the last data byte, including the header check of a long packet;
            // mark, check and end of line stay out.
            for (size_t i = 1; i + 2 < p.size(); i++) {
                sum += p[i];
            }
            ok = check1(sum) == p[p.size() - 2];
        }
        if (!ok) {
            nak(expected_seq);
            return;
        }
        // Sequence numbers run modulo 64, so 0 is preceded by 63. A repeated packet gets the
        // stored answer and is not decoded again, which would append its data twice. With no
        // answer stored yet, a first packet numbered 63 is refused.
        int previous = (expected_seq + 63) % 64;
        if (seq == previous && !last_answer.empty()) {
            answer(last_answer);  // our answer was lost: say it again
            return;
        }
        if (seq != expected_seq) {
            nak(expected_seq);
            return;
        }
        std::string ack_data;
        switch (type) {
            case 'S': {
                transfer_bauds.push_back(baud);
                if (data.size() > 1 && data[1] > 32) {
                    // The sender's wish for the timeout, in seconds offset by 32: '%' is 37 and
                    // means 5 s. It applies from the acknowledgement of this packet on.
                    timeout_ns = uint64_t(data[1] - 32) * 1'000'000'000ull;
                }
                // These are the receiver's parameters in Kermit's order, numbers offset by 32. '-'
                // stands for 13, the carriage return that ends a packet, and '#' is the quote
                // character decode expects. The last two give maxlx in base 95: 2000 becomes 21
                // and 5, sent as '5' and '%'.
                ack_data = {char(config.maxl + 32),
                            '"',
                            ' ',
                            '@',
                            '-',
                            '#',
                            'N',
                            '1',
                            ' ',
                            '"',
                            ' ',
                            char(config.maxlx / 95 + 32),
                            char(config.maxlx % 95 + 32)};
                break;
            }
            case 'F':
                break;
            case 'D':
                // The sequence does not advance here, so the host must resend the same packet
                // until the budget is used up.
                if (naks_left > 0) {
                    naks_left--;
                    nak(seq);
                    return;
                }
                // Happens once per transfer. The data is dropped while expected_seq moves on, so a
                // resend of this packet is met with the same wrong ACK from last_answer.
                if (wrong_seq_left) {
                    wrong_seq_left = false;
                    expected_seq = (expected_seq + 1) % 64;
                    ack((seq + 5) % 64, "");
                    return;
                }
                decode(data);
                break;
            case 'Z':
                break;
            case 'B':
                stats.break_ns = mcu::now_ns();
                current.complete = true;
                break;
            default:
                nak(expected_seq);
                return;
        }
        expected_seq = (expected_seq + 1) % 64;
        ack(seq, ack_data);
        // Comes after ack so that the last acknowledgement is queued before the state leaves
        // Kermit.
        if (type == 'B') {
            finish_transfer();
        }
    }

    void decode(const std::vector<uint8_t>& data) {
        for (size_t i = 0; i < data.size(); i++) {
            uint8_t c = data[i];
            // '#' quotes the next byte. "#M" gives 0x4D ^ 0x40 = 0x0D and "#?" gives 0x7F, while
            // "##" is outside the range and stays a plain '#'. The range test ignores bit 7 but
            // the result keeps it, so 0xCD becomes 0x8D.
            if (c == '#' && i + 1 < data.size()) {
                c = data[++i];
                uint8_t low = c & 0x7F;
                if ((low >= 0x3F && low <= 0x5F)) {
                    c ^= 0x40;
                }
            }
            current.data.push_back(c);
        }
    }

    void finish_transfer() {
        state = State::Installing;
        // Kind and slot run together: slot 10 of an NWP image is "NWP10", slot 1 of an M4 image
        // "M41". A later transfer to the same slot replaces the entry.
        std::string key = current.kind + std::to_string(current.slot);
        images[key] = current;
        timeout_generation++;
        // The module then stays in Installing, deaf to input, until a reset.
        if (config.faults.install_silent) {
            return;
        }
        uint64_t gen = generation;
        mcu::schedule_in(config.install_ms * 1'000'000ull, [this, gen, key] {
            if (gen != generation) {
                return;
            }
            // Read when the installation ends, so a fault set while it runs still counts.
            bool fail = config.faults.install_fails;
            images[key].installed = !fail;
            state = State::Menu;
            say(fail ? "\r\nUpgradation Failed\r\n" : "\r\nUpgradation Successful\r\n");
        });
    }

    std::vector<uint8_t> short_packet(int seq, char type, const std::string& data) {
        std::vector<uint8_t> p;
        p.reserve(data.size() + 6);
        p.push_back(0x01);
        // LEN covers sequence, type and check besides the data, plus 32 to make it printable. The
        // data must be short enough for the sum to fit a byte.
        p.push_back(uint8_t(data.size() + 3 + 32));
        p.push_back(uint8_t(seq + 32));
        p.push_back(uint8_t(type));
        for (char c : data) {
            p.push_back(static_cast<uint8_t>(c));
        }
        uint32_t sum = 0;
        for (size_t i = 1; i < p.size(); i++) {
            sum += p[i];
        }
        p.push_back(check1(sum));
        p.push_back(0x0D);
        return p;
    }

    void ack(int seq, const std::string& data) {
        // Kept for the case that the host misses it and repeats its packet. nak stores nothing, so
        // the last ACK survives any NAKs in between.
        last_answer = short_packet(seq, 'Y', data);
        answer(last_answer);
    }

    void nak(int seq) {
        stats.naks_sent++;
        answer(short_packet(seq, 'N', ""));
    }

    void answer(const std::vector<uint8_t>& p) {
        // The timeout starts when the answer is decided, before the turnaround delay and the
        // sending time.
        arm_timeout();
        std::string text(p.begin(), p.end());
        if (config.turnaround_ns) {
            say_after(config.turnaround_ns, text);
        } else {
            say(text);
        }
    }

    Si917Config config;
    State state = State::Reset;
    uint32_t baud = kBootBaud;
    // Callbacks capture this value when scheduled and do nothing if it has changed by the time
    // they run.
    uint64_t generation = 0;
    uint64_t timeout_generation = 0;
    uint64_t timeout_ns = 0;
    std::deque<uint8_t> tx_queue;
    bool tx_busy = false;
    uint32_t noise = 1;
    std::string image_kind;
    int image_slot = -1;
    std::vector<uint8_t> pkt;
    bool in_packet = false;
    int expected_seq = 0;
    mcu::UsartModel& usart;
    const Si917Pins pins;
    std::vector<uint8_t> last_answer;
    unsigned naks_left = 0;
    bool wrong_seq_left = false;
    uint64_t kermit_bytes = 0;
    Si917Image current;
    std::map<std::string, Si917Image> images;
    std::vector<uint32_t> transfer_bauds;
    std::vector<uint32_t> speed_changes;
    Si917Stats stats;
    unsigned to_bootloader = 0;
    unsigned to_application = 0;
};

Si917Model::Si917Model(mcu::UsartModel& usart, const Si917Pins& pins)
    : impl_(new Impl(usart, pins)) {}

void Si917Model::configure(const Si917Config& config) {
    impl_->configure(config);
}
// Byte positions are given relative to now and stored relative to the start of the transfer: with
// 500 bytes received, position 10 becomes 510, and faults() returns the shifted value. The NAK and
// wrong-sequence faults are copied into counters when an image number is accepted, so setting them
// during a transfer affects only the next one.
void Si917Model::set_faults(const Si917Faults& faults) {
    Si917Faults f = faults;
    const int64_t received = int64_t(impl_->kermit_bytes);
    if (f.corrupt_rx_byte >= 0) {
        f.corrupt_rx_byte += received;
    }
    if (f.drop_rx_byte >= 0) {
        f.drop_rx_byte += received;
    }
    impl_->config.faults = f;
}
const Si917Faults& Si917Model::faults() const {
    return impl_->config.faults;
}
const std::map<std::string, Si917Image>& Si917Model::images() const {
    return impl_->images;
}
const std::vector<uint32_t>& Si917Model::transfer_bauds() const {
    return impl_->transfer_bauds;
}
const std::vector<uint32_t>& Si917Model::speed_changes() const {
    return impl_->speed_changes;
}
const Si917Stats& Si917Model::stats() const {
    return impl_->stats;
}
unsigned Si917Model::resets_to_bootloader() const {
    return impl_->to_bootloader;
}
unsigned Si917Model::resets_to_application() const {
    return impl_->to_application;
}
uint32_t Si917Model::line_baud() const {
    return impl_->baud;
}

}  // namespace board
