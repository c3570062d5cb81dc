// Host only: an observer of every report the executor receives, for the
// simulator's progress lines and summary and for tests. It runs in the
// worker thread, on the simulated core.
#pragma once

#include <cstdint>

namespace update_executor_host {

using Observer = void (*)(const char* status, uint8_t stage, uint8_t percent);

// nullptr: none.
void set_observer(Observer observer);

}  // namespace update_executor_host
