// The SiWx917 co-processor as its serial bootloader shows itself on its UART.
//
// When its reset line rises with the boot-select line driven low, the
// bootloader starts at 115200 baud, prints its menu and answers
// single-character choices. It changes its line speed on request, receives
// an image with a Kermit receiver of its own (type-1 checks, long packets,
// NAK on every corrupt packet and on silence), then "installs" it and
// reports the verdict. What it received is kept per image slot. Fault hooks
// make it misbehave the ways a line and a peer can.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devices/pin.h"

namespace mcu {
class UsartModel;
}

namespace board {

struct Si917Pins {
    Pin reset;        // low holds it in reset
    Pin boot_select;  // low as the reset ends: the bootloader
};

struct Si917Faults {
    bool silent = false;                // prints nothing after a reset
    bool garbage = false;               // noise between its lines of text
    int64_t corrupt_rx_byte = -1;       // flips a bit of the n-th Kermit byte it receives
    int64_t drop_rx_byte = -1;          // loses the n-th Kermit byte it receives
    unsigned nak_storm = 0;             // NAKs that many good data packets
    bool wrong_sequence = false;        // answers the first data packet with a wrong number
    bool install_fails = false;         // reports "Upgradation Failed"
    bool install_silent = false;        // never reports
    bool speed_change_ignored = false;  // keeps 115200 after a speed choice
};

struct Si917Config {
    // Send-Init answer: maximum short and long packet lengths.
    unsigned maxl = 94;
    unsigned maxlx = 9024;
    uint64_t install_ms = 2000;
    // Time from the end of a packet to the start of its answer.
    uint64_t turnaround_ns = 0;
    // Silence before it NAKs the packet it waits for (when the sender
    // announced no time-out).
    uint64_t default_timeout_ms = 2000;
    Si917Faults faults;
};

struct Si917Image {
    std::string kind;  // "NWP" or "M4"
    int slot = -1;
    std::vector<uint8_t> data;
    bool complete = false;   // the transfer ended with a Break
    bool installed = false;  // reported success
};

struct Si917Stats {
    uint64_t packets = 0;
    uint64_t naks_sent = 0;
    uint64_t wire_bytes_in = 0;  // bytes of Kermit traffic it received
    uint64_t first_packet_ns = 0;
    uint64_t break_ns = 0;
};

class Si917Model {
  public:
    // The peer of usart, following the reset and boot-select lines.
    Si917Model(mcu::UsartModel& usart, const Si917Pins& pins);
    Si917Model(const Si917Model&) = delete;
    Si917Model& operator=(const Si917Model&) = delete;

    // Back to power-on (in reset, nothing received), with this behaviour.
    void configure(const Si917Config& config);
    // Misbehaves from now on, keeping everything else; the byte numbers of
    // the Kermit faults count from this call.
    void set_faults(const Si917Faults& faults);
    const Si917Faults& faults() const;

    // Images received, by "NWP0", "M41", ...
    const std::map<std::string, Si917Image>& images() const;
    // Line speed of each Kermit transfer, when its Send-Init arrived.
    const std::vector<uint32_t>& transfer_bauds() const;
    // Speeds chosen at the baud menu.
    const std::vector<uint32_t>& speed_changes() const;
    const Si917Stats& stats() const;
    unsigned resets_to_bootloader() const;
    unsigned resets_to_application() const;
    uint32_t line_baud() const;

    class Impl;

  private:
    Impl* impl_;
};

}  // namespace board
