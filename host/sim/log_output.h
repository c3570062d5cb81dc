// The device's log (USART6) on stdout, as the host expects it: colour codes
// only where they are shown (a terminal, unless asked), LF line ends in files
// unless the raw bytes are asked for. On a terminal both stay as sent.
#pragma once

#include <cstdint>

namespace sim {

// keep_color: the ANSI colour sequences pass; keep_crlf: CR LF stays CR LF.
void log_output_start(bool keep_color, bool keep_crlf);
// Every byte as the device sent it also goes to tap (the web page's log).
void log_output_set_tap(void (*tap)(uint8_t byte));
// A CR held back to see whether LF follows goes out.
void log_output_finish();

}  // namespace sim
