/*
 * Serves a web page on the local machine that shows a running simulation and controls it. Server
 * threads only queue the page's commands; poll(), which schedules itself again in virtual time,
 * applies them on the core and holds the board while the page pauses it. In the other direction
 * the core leaves log bytes, frames, notes and the latest state in the shared Web object, and the
 * sender thread passes them on at a limited rate. web_start() comes first, then
 * web_wait_for_page(); web_arm() begins polling in each run, and web_run_ended() and
 * web_wait_restart() lead to the next one.
 */
#include "sim/web.h"

#include <civetweb.h>
#include <cjson/cJSON.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "devices/card_slot.h"
#include "devices/siwx917_model.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "sim/board.h"
#include "sim/update_run.h"

namespace sim {

extern const char kWebPage[];  // web_page.cpp, made from web_page.html by the build

namespace {

// In bytes; a message of exactly this length is still accepted.
constexpr size_t kMaxCommand = 4096;
// The pause after each round of the sender, which limits it to about 30 rounds a second.
constexpr auto kSendPeriod = std::chrono::milliseconds(33);

// The newest picture of one display. A later frame replaces one that has not been sent, so a slow
// page skips pictures instead of falling behind. pending marks a picture still to be sent; seen
// stays set once there has been one, so that a page connecting later can be given it.
struct Frame {
    Screen screen;
    uint64_t ms = 0;
    bool pending = false;
    bool seen = false;
};

// State shared by the core, the server's threads and the sender. m guards the queues and the run
// control, and send_m guards the page's connection, so that m need not be held during the sender's
// network writes.
struct Web {
    mg_context* ctx = nullptr;
    int port = 0;
    Options* options = nullptr;

    // Queues between the core and the server's threads.
    std::mutex m;
    std::condition_variable wake_core;
    std::condition_variable wake_sender;
    std::deque<std::string> commands;
    std::string log;                // device log not sent yet
    std::deque<std::string> notes;  // errors, notices, summaries, in order
    std::string state;              // the latest state message
    bool state_pending = false;
    Frame front, back;
    std::string summary;  // of the last run, for a page that comes later
    bool page_connected = false;
    bool sender_stop = false;

    // The page's connection: only the sender writes to it, under send_m.
    std::mutex send_m;
    mg_connection* page = nullptr;
    std::thread sender;

    // Run control, on the core (under m where the server can see it).
    bool running = false;
    bool paused = false;
    // Set by the step command and used up by the next pass through poll().
    bool step = false;
    bool restart = false;
    bool quit = false;
    std::string pace = "realtime";
};

// Made on first use and never deleted, so its mutexes and condition variables stay valid for a
// thread that is still running while the process exits.
Web& w() {
    static Web* web = new Web();
    return *web;
}

std::atomic<bool> g_signalled{false};

// Does nothing but set the flag, since a condition variable must not be notified from a signal
// handler. The waiting loops therefore wake every 100 ms to look at it.
void on_signal(int) {
    g_signalled = true;
}

std::string json_text(const std::string& text) {
    return json_string(text.c_str());
}

// Under w().m.
void note(const std::string& type, const std::string& text) {
    // text is escaped but type is not, so type has to be a plain word such as "error" or "notice".
    w().notes.push_back("{\"type\":\"" + type + "\",\"text\":" + json_text(text) + "}");
    w().wake_sender.notify_one();
}

// 0.0 stands for "fast", which means no pacing against the wall clock. A name that is not listed
// gives the same value, so the pace command checks names before storing them.
double pace_value(const std::string& pace) {
    if (pace == "realtime") {
        return 1.0;
    }
    if (pace == "x10") {
        return 10.0;
    }
    return 0.0;
}

// Under w().m.
void publish_state() {
    Web& web = w();
    const UpdateProgress& p = update_run_progress();
    char head[160];
    // Ends inside the opening quote of the pace value, which the line after it completes.
    std::snprintf(head, sizeof head,
                  "{\"type\":\"state\",\"ms\":%llu,\"stage\":%d,\"percent\":%d,\"paused\":%s,"
                  "\"running\":%s,\"pace\":\"",
                  static_cast<unsigned long long>(mcu::now_ns() / 1'000'000ull), p.stage, p.percent,
                  web.paused ? "true" : "false", web.running ? "true" : "false");
    // Replaces a state that has not gone out yet: the page needs the latest one, not each one in
    // between.
    web.state = head + web.pace + "\",\"status\":" + json_string(p.status) + "}";
    web.state_pending = true;
    web.wake_sender.notify_one();
}

// ---- Commands (on the core, under w().m) ------------------------------------------------

bool parse_coproc_fault(const std::string& kind, board::Si917Faults* faults) {
    // Changes one member and leaves the others as they came in, so the caller decides which
    // earlier faults stay. An unknown kind returns false with nothing changed.
    if (kind == "silence") {
        faults->silent = true;
    } else if (kind == "install-fail") {
        faults->install_fails = true;
    } else if (kind == "no-verdict") {
        faults->install_silent = true;
    } else if (kind == "corrupt") {
        // The next Kermit byte it receives arrives damaged.
        faults->corrupt_rx_byte = 0;
    } else {
        return false;
    }
    return true;
}

// Carries out one command on the core's thread, with w().m held by the caller. Each branch either
// changes the board or the run control, or answers with an error note; bad input never ends the
// run.
void apply(const std::string& text) {
    Web& web = w();
    cJSON* root = cJSON_ParseWithLength(text.data(), text.size());
    // Text that does not parse gives a null root. cmd is then null too, and cJSON_IsString() is
    // false for null, so one check covers bad JSON, a missing member and a wrong type.
    const cJSON* cmd = root ? cJSON_GetObjectItemCaseSensitive(root, "cmd") : nullptr;
    if (!cJSON_IsString(cmd)) {
        note("error", "not a command: a JSON object with \"cmd\" is expected");
        cJSON_Delete(root);
        return;
    }
    const std::string name = cmd->valuestring;
    const uint64_t now = mcu::now_ns();
    const std::string at = " at " + std::to_string(now / 1'000'000ull) + " ms";
    // A missing member or one that is not a string gives an empty text, which the branches below
    // then turn down as unknown.
    auto text_of = [&](const char* key) -> std::string {
        const cJSON* v = cJSON_GetObjectItemCaseSensitive(root, key);
        return cJSON_IsString(v) ? v->valuestring : "";
    };
    // These act on a live board and are refused after the run. resume, pace, restart and quit are
    // not in the list, as they only touch run control.
    const bool board_commands = name == "power-cut" || name == "card-dead" || name == "coproc" ||
                                name == "usb" || name == "battery" || name == "pause" ||
                                name == "step";
    if (board_commands && !web.running) {
        note("error", name + ": the run has ended (restart it first)");
    } else if (name == "power-cut") {
        // outcome_of() compares the end of the run with this time, so recording it here is what
        // makes the run count as a power cut.
        web.options->faults.power_cut_ns = now;
        // The card is told only if there is one; the run ends at the cut either way.
        if (board::CardModel* card = sim::card_slot().card()) {
            card->set_power_cut({{}, now, 256});
        }
        // The run ends here, as --power-cut-at ends it.
        mcu::processor::set_time_limit(now);
        note("notice", "power cut" + at);
    } else if (name == "card-dead") {
        if (board::CardModel* card = sim::card_slot().card()) {
            card->set_fault({board::CardFault::Silent, {}, now});
            note("notice", "the card stops answering" + at);
        } else {
            note("error", "card-dead: there is no card in the slot");
        }
    } else if (name == "coproc") {
        board::Si917Model& coproc = sim::coprocessor();
        board::Si917Faults faults = coproc.faults();
        // The byte faults are cleared so that an earlier one is not armed again together with the
        // new fault. The other faults are carried over and add up from command to command.
        faults.corrupt_rx_byte = faults.drop_rx_byte = -1;
        const std::string kind = text_of("fault");
        if (!parse_coproc_fault(kind, &faults)) {
            note("error", "coproc: fault '" + kind +
                              "' unknown (silence, install-fail, no-verdict, corrupt)");
        } else {
            coproc.set_faults(faults);
            note("notice", "co-processor fault " + kind + at);
        }
    } else if (name == "usb") {
        const std::string source = text_of("source");
        board::UsbcSourceConfig config;
        if (source == "none") {
            usbc_source().unplug();
            charger().set_vbus(0);
            note("notice", "USB-C unplugged" + at);
        } else if ((source == "5v" || source == "pd-9v" || source == "pps") &&
                   board::usbc_source_preset(source, &config)) {
            // Unplugs first, so that changing from one source to another starts from an unplugged
            // port.
            usbc_source().unplug();
            usbc_source().plug(config);
            note("notice", "USB-C source " + source + " plugged in" + at);
        } else {
            note("error", "usb: source '" + source + "' unknown (none, 5v, pd-9v, pps)");
        }
    } else if (name == "battery") {
        // mv is either the string "none" or a whole number. 3700 is accepted, while 3700.5 fails
        // because it differs from its own integer part.
        const cJSON* mv = cJSON_GetObjectItemCaseSensitive(root, "mv");
        if (text_of("mv") == "none") {
            battery().remove();
            note("notice", "battery removed" + at);
        } else if (cJSON_IsNumber(mv) && mv->valuedouble >= 2000 && mv->valuedouble <= 4400 &&
                   mv->valuedouble == static_cast<int>(mv->valuedouble)) {
            battery().insert(static_cast<uint32_t>(mv->valuedouble));
            note("notice", "battery at " + std::to_string(mv->valueint) + " mV" + at);
        } else {
            note("error", "battery: 2000 to 4400 (mV), or \"none\"");
        }
    } else if (name == "pause") {
        // Only sets the flag; the loop in poll(), which called this, then does the waiting.
        web.paused = true;
    } else if (name == "resume") {
        web.paused = false;
    } else if (name == "step") {
        // Lets the board go for one tick and leaves it paused, so the poll after that tick holds
        // it again.
        web.paused = true;
        web.step = true;
    } else if (name == "pace") {
        const std::string value = text_of("value");
        if (value == "realtime" || value == "x10" || value == "fast") {
            // Kept even when no run is going, since web_arm() applies it to the next one.
            web.pace = value;
            if (web.running) {
                mcu::processor::set_pace(pace_value(value));
            }
        } else {
            note("error", "pace: '" + value + "' unknown (realtime, x10, fast)");
        }
    } else if (name == "restart") {
        if (web.running) {
            note("error", "restart: the run is still going");
        } else {
            web.restart = true;
        }
    } else if (name == "quit") {
        web.quit = true;
        if (web.running) {
            // A limit of the present moment ends the run. With no run going, web_wait_restart()
            // sees the flag instead.
            mcu::processor::set_time_limit(now);
        }
    } else {
        note("error", "unknown command '" + name + "'");
    }
    // Freed only here because text_of() reads from the tree in the branches above.
    cJSON_Delete(root);
}

// The meeting point of page and board, called on the core at scheduled points of virtual time. It
// books its own next call at the end, so polling lasts as long as virtual time moves on.
void poll() {
    Web& web = w();
    bool was_paused;
    {
        std::unique_lock<std::mutex> lock(web.m);
        was_paused = web.paused;
        for (;;) {
            // Commands are applied before the state is published, so the page sees their effect in
            // the same round. This repeats after each wake while paused, which is how resume and
            // step get through.
            while (!web.commands.empty()) {
                std::string text = std::move(web.commands.front());
                web.commands.pop_front();
                apply(text);
            }
            publish_state();
            // step and quit leave the loop although paused is still set.
            if (!web.paused || web.step || web.quit) {
                break;
            }
            // Virtual time stands still while the page holds the board.
            web.wake_core.wait_for(lock, std::chrono::milliseconds(100));
            // A signal must also end a run that is paused, and it cannot wake this wait itself.
            if (g_signalled) {
                web.quit = true;
                mcu::processor::set_time_limit(mcu::now_ns());
                break;
            }
        }
        // The same for a run that is not paused and so never reached the wait above.
        if (g_signalled && !web.quit) {
            web.quit = true;
            mcu::processor::set_time_limit(mcu::now_ns());
        }
        // Read and cleared together, so one step command releases the board once.
        const bool stepping = web.step;
        web.step = false;
        // A step is one tick of virtual time.
        uint64_t next = stepping ? 1'000'000 : kWebPollNs;
        if (was_paused && !web.paused) {
            mcu::processor::set_pace(pace_value(web.pace));  // the wall clock starts afresh
        }
        // After a step taken at 5 ms the next call comes at 6 ms, finds paused still set and waits
        // there.
        mcu::schedule_background_at(mcu::now_ns() + next, poll);
    }
}

// ---- The server's side -------------------------------------------------------------------

int page_handler(mg_connection* conn, void*) {
    const mg_request_info* info = mg_get_request_info(conn);
    // Paths other than these two get a 404, so a mistyped address does not show the page.
    if (std::strcmp(info->local_uri, "/") != 0 &&
        std::strcmp(info->local_uri, "/index.html") != 0) {
        mg_send_http_error(conn, 404, "%s", "not found");
        return 404;
    }
    const size_t size = std::strlen(kWebPage);
    // The length is that of the text written next. no-store keeps the browser from showing a page
    // cached from another build of the simulator.
    mg_printf(conn,
              "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
              "Content-Length: %zu\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n",
              size);
    mg_write(conn, kWebPage, size);
    // A status other than 0 tells civetweb that the request has been answered.
    return 200;
}

int ws_connect(const mg_connection*, void*) {
    return 0;  // accept; a second page is told why it is refused once it is ready
}

// Under send_m.
void send_text(mg_connection* conn, const std::string& text) {
    mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size());
}

// Sends one picture as a binary message: a display byte, four bytes of milliseconds, two each of
// width and height, then the RGB bytes. A 160 × 80 picture takes 9 + 38400 = 38409 bytes.
void send_frame(mg_connection* conn, uint8_t display, const Frame& f) {
    std::string bytes(9 + f.screen.rgb.size(), '\0');
    bytes[0] = static_cast<char>(display);
    // Only the low 32 bits are sent, so the time shown wraps after about 49.7 days of virtual
    // time.
    const uint32_t ms = static_cast<uint32_t>(f.ms);
    for (int i = 0; i < 4; i++) {
        // Shifting puts the lowest byte first whatever the byte order of the host, and the page
        // has to read it that way.
        bytes[1 + i] = static_cast<char>(ms >> (8 * i));
    }
    bytes[5] = static_cast<char>(f.screen.width & 0xFF);
    bytes[6] = static_cast<char>(f.screen.width >> 8);
    bytes[7] = static_cast<char>(f.screen.height & 0xFF);
    bytes[8] = static_cast<char>(f.screen.height >> 8);
    std::memcpy(&bytes[9], f.screen.rgb.data(), f.screen.rgb.size());
    mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_BINARY, bytes.data(), bytes.size());
}

void ws_ready(mg_connection* conn, void*) {
    Web& web = w();
    std::lock_guard<std::mutex> send_lock(web.send_m);
    // One page at a time: the first keeps the connection, and a later one is told why before it is
    // closed.
    if (web.page != nullptr) {
        send_text(conn,
                  "{\"type\":\"error\",\"text\":\"another page is already connected to "
                  "this simulation; close it first\"}");
        mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "", 0);
        return;
    }
    web.page = conn;
    std::lock_guard<std::mutex> lock(web.m);
    // Sent while send_m is still held, so the sender cannot get another message in ahead of it.
    send_text(conn,
              "{\"type\":\"hello\",\"poll_ms\":" + std::to_string(kWebPollNs / 1'000'000) + "}");
    // What a page that comes late has missed.
    if (!web.state.empty()) {
        web.state_pending = true;
    }
    // seen makes the last picture go out again, but not an empty one for a display that has drawn
    // nothing.
    web.front.pending = web.front.seen;
    web.back.pending = web.back.seen;
    if (!web.summary.empty()) {
        web.notes.push_back(web.summary);
    }
    // Not cleared when the page leaves: it only tells web_wait_for_page() that the run may start.
    web.page_connected = true;
    web.wake_core.notify_all();
    web.wake_sender.notify_one();
}

// Runs on a server thread, so commands are queued here and not carried out. A return of 1 keeps
// the connection open and 0 closes it.
int ws_data(mg_connection* conn, int bits, char* data, size_t size, void*) {
    Web& web = w();
    {
        std::lock_guard<std::mutex> send_lock(web.send_m);
        // Turns away what a refused second page may still send.
        if (conn != web.page) {
            return 0;
        }
    }
    // The low four bits hold the opcode and the top bit marks a final fragment: 0x81 is a complete
    // text message with opcode 1.
    const int opcode = bits & 0xF;
    if (opcode == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE) {
        return 0;
    }
    if (opcode == MG_WEBSOCKET_OPCODE_PING || opcode == MG_WEBSOCKET_OPCODE_PONG) {
        return 1;
    }
    std::lock_guard<std::mutex> lock(web.m);
    if (opcode != MG_WEBSOCKET_OPCODE_TEXT) {
        note("error", "commands are JSON text messages");
    } else if (size > kMaxCommand) {
        note("error", "command too long (" + std::to_string(size) + " bytes; at most " +
                          std::to_string(kMaxCommand) + ")");
    } else {
        // Copied, because the buffer belongs to the server and is valid only during this call.
        web.commands.emplace_back(data, size);
        // Wakes the core if it waits in a paused poll() or in web_wait_restart(); a running board
        // finds the command at its next poll.
        web.wake_core.notify_all();
    }
    return 1;
}

void ws_close(const mg_connection* conn, void*) {
    Web& web = w();
    std::lock_guard<std::mutex> send_lock(web.send_m);
    // A refused page closes too, and that must not drop the connection of the accepted one. Taking
    // send_m makes the close wait until a round of sending is over.
    if (conn == web.page) {
        web.page = nullptr;
    }
}

// Takes what is waiting under m, then writes it under send_m alone, so a slow connection does not
// hold up the core as it adds log bytes or frames.
void sender_loop() {
    Web& web = w();
    for (;;) {
        std::string log, state;
        std::deque<std::string> notes;
        Frame front, back;
        {
            std::unique_lock<std::mutex> lock(web.m);
            web.wake_sender.wait(lock, [&] {
                return web.sender_stop || !web.log.empty() || !web.notes.empty() ||
                       web.state_pending || web.front.pending || web.back.pending;
            });
            // When asked to stop, it first sends the log and notes still waiting, so the page gets
            // the end of the run.
            if (web.sender_stop && web.log.empty() && web.notes.empty()) {
                return;
            }
            bool nobody;
            {
                std::lock_guard<std::mutex> send_lock(web.send_m);
                nobody = web.page == nullptr;
            }
            if (nobody) {
                // Nobody to tell: the log waits for the page (it gets it whole),
                // the rest is sent afresh when one connects.
                web.notes.clear();
                web.state_pending = false;
                web.front.pending = web.back.pending = false;
                if (web.sender_stop) {
                    return;
                }
                // Unlocked before sleeping, or the core would stand still for the whole period.
                lock.unlock();
                std::this_thread::sleep_for(kSendPeriod);
                continue;
            }
            // Swapping with an empty string takes the log and clears the queue in one step,
            // without a copy.
            log.swap(web.log);
            notes.swap(web.notes);
            if (web.state_pending) {
                state = web.state;
                web.state_pending = false;
            }
            if (web.front.pending) {
                // Copied before the flag is cleared, so the copy's own pending flag tells the
                // sending part below that there is a picture.
                front = web.front;
                web.front.pending = false;
            }
            if (web.back.pending) {
                back = web.back;
                web.back.pending = false;
            }
        }
        {
            std::lock_guard<std::mutex> send_lock(web.send_m);
            // Checked again, as the page may have closed after send_m was released above.
            if (web.page != nullptr) {
                if (!log.empty()) {
                    send_text(web.page, "{\"type\":\"log\",\"text\":" + json_text(log) + "}");
                }
                if (front.pending) {
                    send_frame(web.page, 0, front);
                }
                if (back.pending) {
                    send_frame(web.page, 1, back);
                }
                if (!state.empty()) {
                    send_text(web.page, state);
                }
                for (const std::string& n : notes) {
                    send_text(web.page, n);
                }
            }
        }
        // What arrives during this pause goes out together in the next round.
        std::this_thread::sleep_for(kSendPeriod);
    }
}

}  // namespace

// Starts the server, then the sender thread, and takes over the stop signals last. It returns
// false with *error set when the port cannot be opened or read back.
bool web_start(int port, Options* options, std::string* error) {
    Web& web = w();
    web.options = options;
    // The page knows three paces, so other values are fitted to them: 2.0 becomes "realtime", 10
    // and above "x10", and 0 or less "fast".
    web.pace = options->run.pace >= 10.0 ? "x10" : options->run.pace > 0 ? "realtime" : "fast";
    mg_init_library(MG_FEATURES_WEBSOCKET);
    // Bound to the loopback address, so only programs on this machine can connect.
    const std::string ports = "127.0.0.1:" + std::to_string(port);
    const char* config[] = {"listening_ports",          ports.c_str(), "num_threads", "4",
                            "enable_directory_listing", "no",          nullptr};
    mg_callbacks callbacks{};
    web.ctx = mg_start(&callbacks, nullptr, config);
    if (web.ctx == nullptr) {
        *error = "cannot serve the page on " + ports + " (is the port in use?)";
        return false;
    }
    mg_set_request_handler(web.ctx, "/", page_handler, nullptr);
    mg_set_websocket_handler(web.ctx, "/ws", ws_connect, ws_ready, ws_data, ws_close, nullptr);
    // Asks the server for the port in use, since a port of 0 lets the system choose one.
    mg_server_port listening[1] = {};
    if (mg_get_server_ports(web.ctx, 1, listening) < 1) {
        *error = "cannot tell which port the page is served on";
        return false;
    }
    web.port = listening[0].port;
    web.sender = std::thread(sender_loop);
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::fprintf(stderr,
                 "quor-sim: the page is at http://127.0.0.1:%d/ (the run starts when it opens)\n",
                 web.port);
    return true;
}

int web_port() {
    return w().port;
}

// Holds back the first run until a page has connected, so that it can follow from the start.
// Returns false if a signal came first, in which case no run should begin.
bool web_wait_for_page() {
    Web& web = w();
    std::unique_lock<std::mutex> lock(web.m);
    while (!web.page_connected && !g_signalled) {
        web.wake_core.wait_for(lock, std::chrono::milliseconds(100));
    }
    web.running = !g_signalled;
    return web.running;
}

void web_arm() {
    // Called from the boot code: what it touches is the simulator's, in host memory.
    mcu::processor::HostScope host;
    Web& web = w();
    // Without a started server this does nothing, so the boot code can call it in runs that have
    // no page.
    if (web.ctx == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(web.m);
        web.running = true;
        web.restart = false;
        // A restart keeps the pace the page chose.
        mcu::processor::set_pace(pace_value(web.pace));
    }
    // Due at once, so commands already queued are applied at the start of the run.
    mcu::schedule_background_at(mcu::now_ns(), poll);
}

// Called on the core after a run. summary must be a JSON object, as it is embedded without quotes
// or escaping.
void web_run_ended(const std::string& summary) {
    Web& web = w();
    std::lock_guard<std::mutex> lock(web.m);
    web.running = false;
    // Cleared so that a restarted run does not begin on hold.
    web.paused = false;
    // Cuts the line breaks at the end of the summary. For an empty text the search gives npos, and
    // npos + 1 is 0, so the result stays empty.
    web.summary = "{\"type\":\"summary\",\"summary\":" +
                  summary.substr(0, summary.find_last_not_of('\n') + 1) + "}";
    publish_state();
    // Queued for the page that is there now; web.summary keeps a copy for one that connects later.
    web.notes.push_back(web.summary);
    web.wake_sender.notify_one();
}

// Blocks between runs and answers commands meanwhile. Returns true when another run should start,
// false when the program should end.
bool web_wait_restart() {
    Web& web = w();
    std::unique_lock<std::mutex> lock(web.m);
    for (;;) {
        while (!web.commands.empty()) {
            std::string text = std::move(web.commands.front());
            web.commands.pop_front();
            // running is false here, so apply() turns down the board commands and accepts restart.
            apply(text);
        }
        if (web.restart || web.quit || g_signalled) {
            break;
        }
        web.wake_core.wait_for(lock, std::chrono::milliseconds(100));
    }
    // quit and a signal win over a restart that was asked for at the same time.
    const bool again = web.restart && !web.quit && !g_signalled;
    web.restart = false;
    if (again) {
        // The old result would mislead a page that connects during the new run.
        web.summary.clear();
    }
    return again;
}

void web_stop() {
    Web& web = w();
    if (web.ctx == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(web.m);
        web.sender_stop = true;
        web.wake_sender.notify_one();
    }
    // Joined before the server stops, because the sender still writes to a connection that
    // mg_stop() closes.
    web.sender.join();
    mg_stop(web.ctx);
    // Makes a second call return at once, and web_arm() do nothing.
    web.ctx = nullptr;
}

void web_log_byte(uint8_t byte) {
    // Host memory, whoever prints: the image's heap figures stay its own.
    mcu::processor::HostScope host;
    Web& web = w();
    std::lock_guard<std::mutex> lock(web.m);
    web.log.push_back(static_cast<char>(byte));
    // Waking the sender at line ends only saves a wake for each byte; the rest of an unfinished
    // line goes out whenever something else wakes it.
    if (byte == '\n') {
        web.wake_sender.notify_one();
    }
}

void web_frame(const char* display, const Screen& screen, uint64_t at_ns) {
    Web& web = w();
    std::lock_guard<std::mutex> lock(web.m);
    // A name other than "front" counts as the back display.
    Frame& f = std::strcmp(display, "front") == 0 ? web.front : web.back;
    f.screen = screen;
    f.ms = at_ns / 1'000'000ull;
    f.pending = true;
    f.seen = true;
    web.wake_sender.notify_one();
}

}  // namespace sim
