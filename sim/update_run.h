// The update run of the simulator: boots the image as the reset handler
// does, then starts the update worker the way the update executor service
// does (allocate, install the progress callback, start) until that service
// is part of the image. Host only.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

struct UpdateProgress {
    bool reported = false;
    char status[128] = {};  // the last status text, line break included
    int stage = 0;
    int percent = 0;
    uint64_t at_ns = 0;
    bool worker_ended = false;  // the worker returned with an error
};

// Progress lines on stderr for a person watching; off when quiet.
void update_run_set_quiet(bool quiet);

// The boot function for rtos_host::run.
void update_run_boot(void*);

// What the worker reported last; valid after the run.
const UpdateProgress& update_run_progress();

// The summary's JSON string value of text.
std::string json_string(const char* text);

}  // namespace sim
