// A pin of the MCU as the board wires a device model to it (sim/wiring.h
// holds the board's table). Host only.
#pragma once

namespace board {

struct Pin {
    unsigned port;    // 0 = A, 1 = B, ...
    unsigned number;  // 0..15
    // The alternate function the pin must be routed to, for a line a
    // peripheral drives and the model checks (0 where it does not).
    unsigned af = 0;
};

}  // namespace board
