// A GDB remote-protocol server for chip mode on 127.0.0.1: registers,
// memory, software breakpoints, single step, continue and interrupt (^C).
// While the debugger holds the core, virtual time stands still: the run
// only goes on when gdb continues or steps. Host only.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/rtos/port_host/host.h"

namespace iss {

class ElfFile;

class GdbServer {
  public:
    ~GdbServer();
    bool listen(int port, std::string* error);
    // Blocks until gdb connects, then serves it until it continues.
    void wait_attach(uc_engine* uc, const ElfFile* elf);
    bool attached() const { return client_ >= 0; }
    // Runs the core from pc for at most max_cycles (roughly, by blocks),
    // stopping at breakpoints and for a single step; serves gdb while the
    // core is held. Returns what uc_emu_start returned.
    uc_err run(uc_engine* uc, uint32_t pc, uint64_t max_cycles);
    // The core stopped with a signal (a bkpt instruction): serve gdb.
    void on_stop(uc_engine* uc, int signal);
    // The run ended: tell gdb (exit code or signal) and close.
    void finish(const rtos_host::RunResult& result);

  private:
    void serve(uc_engine* uc, int signal);
    bool handle(uc_engine* uc, const std::string& packet, int signal);
    std::string read_packet();
    void send(const std::string& payload);
    bool poll_interrupt();

    int listener_ = -1;
    int client_ = -1;
    std::set<uint32_t> breakpoints_;
    bool stepping_ = false;
    bool resume_ = false;
    std::vector<uc_hook> hooks_;
    std::string pending_;
};

}  // namespace iss
