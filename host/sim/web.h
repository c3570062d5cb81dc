// A page for the running simulation in a browser, served on 127.0.0.1 only:
// both displays live, the device log, the update's progress, and controls
// that act on the board. Host only.
//
// The server's threads never touch the board: a command is queued and
// applied on the core by a background event every kPollNs of virtual time,
// through the same model calls the command-line faults use.
#pragma once

#include <cstdint>
#include <string>

#include "sim/options.h"
#include "sim/screens.h"

namespace sim {

constexpr uint64_t kWebPollNs = 10'000'000;

// Starts the server on 127.0.0.1:port (0: any free port) and prints the
// page's address on stderr. False, with *error, when it cannot listen.
bool web_start(int port, Options* options, std::string* error);
// The port it listens on (after web_start).
int web_port();
// Blocks until a page is connected (the run starts then, so a person sees it
// from the boot on) or the process is asked to stop. False: stop.
bool web_wait_for_page();
// Inside each run, from its boot code: the command poll.
void web_arm();
// The run ended: its summary line goes to the page.
void web_run_ended(const std::string& summary);
// After a run: blocks until the page asks for a restart (true) or to quit,
// or the process is asked to stop (false).
bool web_wait_restart();
void web_stop();

// What the server pushes, fed by the simulator.
void web_log_byte(uint8_t byte);
void web_frame(const char* display, const Screen& screen, uint64_t at_ns);

}  // namespace sim
