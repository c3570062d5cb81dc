// Host only: an observer of the state of charge the power service shows
// (its smoothed estimate, in percent), for the simulator's summary. It runs
// in the power service's thread, on the simulated core.
#pragma once

#include <cstdint>

namespace power_host {

using Observer = void (*)(uint8_t charge);

// nullptr: none.
void set_observer(Observer observer);

}  // namespace power_host
