// The update run of the simulator: boots the image as the reset handler
// does; its update executor service starts the worker and shows the update
// on both displays. Host only.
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
    bool worker_ended = false;    // the worker failed and the run was ended after it
    int device_soc_percent = -1;  // the power service's last estimate; -1: none yet
};

// Progress on stderr for a person watching: none; a line each time the stage
// or the whole percentage changes (a pipe or file); one line redrawn in place
// (a terminal); or a line for every report, repeats included.
enum class ProgressMode { Off, Changes, Live, Every };
void update_run_set_progress(ProgressMode mode);

// The live line makes way for a device log line on the same terminal, and
// comes back after it.
void update_run_progress_clear();
// overwritten: something else was drawn over the live line.
void update_run_progress_redraw(bool overwritten = false);
// After the run: the live line is cleared for the closing lines.
void update_run_progress_finish();

// How long the run goes on after the worker reports an error, so that the
// failure screen is drawn (and captured) before it ends.
void update_run_set_failure_linger_ms(uint32_t ms);

// A report the update executor received from the worker (chip mode hands
// them over as the image makes them; the host build observes them itself).
// Forgets earlier reports when called with reset first.
void update_run_note_progress(const char* status, uint8_t stage, uint8_t percent);
void update_run_reset_progress();
// The simulator's own observers of a run (pictures, the web page): armed
// once the run's virtual time has begun.
void update_run_arm_observers();

// The boot function for rtos_host::run.
void update_run_boot(void*);

// What the worker reported last; valid after the run.
const UpdateProgress& update_run_progress();

// The summary's JSON string value of text.
std::string json_string(const char* text);

}  // namespace sim
