/*
 * Speaks gdb's remote protocol over one loopback TCP connection and drives a Unicorn core on its
 * behalf. After listen and wait_attach, the caller's run executes the core until something stops
 * it, and serve then blocks, passing packets to handle until gdb resumes. handle does not run the
 * core itself: it sets resume_ to end serve's loop, and stepping_ for the next run to consume.
 * Breakpoints are Unicorn code hooks that report through g_break, which the whole process shares,
 * so it suits one running core at a time.
 */
#include "iss/gdb_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "iss/elf_file.h"

namespace iss {
namespace {

// The M-profile core registers gdb expects: r0-r15, then xPSR as number 25.
const char kTargetXml[] =
    "<?xml version=\"1.0\"?><!DOCTYPE target SYSTEM \"gdb-target.dtd\">"
    "<target version=\"1.0\"><architecture>arm</architecture>"
    "<feature name=\"org.gnu.gdb.arm.m-profile\">"
    "<reg name=\"r0\" bitsize=\"32\" regnum=\"0\"/><reg name=\"r1\" bitsize=\"32\"/>"
    "<reg name=\"r2\" bitsize=\"32\"/><reg name=\"r3\" bitsize=\"32\"/>"
    "<reg name=\"r4\" bitsize=\"32\"/><reg name=\"r5\" bitsize=\"32\"/>"
    "<reg name=\"r6\" bitsize=\"32\"/><reg name=\"r7\" bitsize=\"32\"/>"
    "<reg name=\"r8\" bitsize=\"32\"/><reg name=\"r9\" bitsize=\"32\"/>"
    "<reg name=\"r10\" bitsize=\"32\"/><reg name=\"r11\" bitsize=\"32\"/>"
    "<reg name=\"r12\" bitsize=\"32\"/><reg name=\"sp\" bitsize=\"32\" type=\"data_ptr\"/>"
    "<reg name=\"lr\" bitsize=\"32\"/><reg name=\"pc\" bitsize=\"32\" type=\"code_ptr\"/>"
    "<reg name=\"xpsr\" bitsize=\"32\" regnum=\"25\"/></feature></target>";

// Counts the values in a g or G packet, where xPSR sits at position 16. In p and P packets it goes
// by its number from the target description, 25, and 16 is refused.
constexpr int kRegs = 17;
constexpr char kXfer[] = "qXfer:features:read:target.xml:";

// Relies on Unicorn numbering R0 to R12 consecutively. Returns -1 for a number with no register.
int uc_reg_of(int n) {
    if (n >= 0 && n <= 12) {
        return UC_ARM_REG_R0 + n;
    }
    switch (n) {
        case 13:
            return UC_ARM_REG_SP;
        case 14:
            return UC_ARM_REG_LR;
        case 15:
            return UC_ARM_REG_PC;
        case 16:
        case 25:
            return UC_ARM_REG_XPSR;
    }
    return -1;
}

// gdb expects register values in target byte order, lowest byte first: 0x08000101 becomes
// "01010008".
std::string hex_le(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF,
                  v >> 24);
    return buf;
}

// Hex digits of s from at (len at most; npos: to the end or a non-digit).
uint32_t hex(const std::string& s, size_t at, size_t len = std::string::npos) {
    // substr throws when the start lies past the end, so a missing field reads as 0 instead.
    if (at >= s.size()) {
        return 0;
    }
    std::string digits = s.substr(at, len);
    return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
}

// The inverse of hex_le: "01010008" gives 0x08000101. If the digits run out, the remaining high
// bytes stay zero.
uint32_t parse_le(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && at + 2 * i + 2 <= s.size(); i++) {
        v |= hex(s, at + 2 * i, 2) << (8 * i);
    }
    return v;
}

// Guards M packets as well as m. The end is computed in 64 bits so that it cannot wrap: 4 bytes at
// 0x2026FFFE would end at 0x20270002 and are refused.
bool readable(uint32_t address, uint32_t len) {
    // Memory only: a debugger's read of a register would change the device.
    return (address >= 0x20000000u && uint64_t(address) + len <= 0x20270000u) ||
           (address >= 0x0BF90000u && uint64_t(address) + len <= 0x0BFA0000u);
}

std::map<uc_engine*, GdbServer*>& servers() {
    static auto* m = new std::map<uc_engine*, GdbServer*>();
    return *m;
}

// 0xFFFFFFFF means nothing to skip. It is odd, and breakpoint addresses have bit 0 cleared, so it
// can't equal one.
struct BreakState {
    bool hit = false;
    uint32_t skip = 0xFFFFFFFFu;  // the breakpoint being resumed from
};
BreakState g_break;

// Unicorn calls this before the instruction executes, so resuming at a breakpoint would stop again
// without moving. The skip works once: resumed from 0x08000100, the first call lets the
// instruction run, and coming round a loop to it again stops.
void on_breakpoint(uc_engine* uc, uint64_t address, uint32_t, void*) {
    if (static_cast<uint32_t>(address) == g_break.skip) {
        g_break.skip = 0xFFFFFFFFu;
        return;
    }
    g_break.hit = true;
    uc_emu_stop(uc);
}

}  // namespace

GdbServer::~GdbServer() {
    if (client_ >= 0) {
        close(client_);
    }
    if (listener_ >= 0) {
        close(listener_);
    }
}

bool GdbServer::listen(int port, std::string* error) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // Lets a new run bind the port while connections of the previous one still linger in the
    // kernel.
    int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 1) != 0) {
        *error = "cannot listen for the debugger on 127.0.0.1:" + std::to_string(port) + ": " +
                 std::strerror(errno);
        return false;
    }
    // Port 0 asks the system to pick a free port, so the number to print is read back from the
    // socket.
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    std::fprintf(stderr, "quor-sim: waiting for the debugger on 127.0.0.1:%d\n",
                 ntohs(addr.sin_port));
    return true;
}

// If accept fails, client_ stays -1 and attached() remains false.
void GdbServer::wait_attach(uc_engine* uc, const ElfFile*) {
    client_ = accept(listener_, nullptr, nullptr);
    if (client_ < 0) {
        return;
    }
    // The protocol is a string of tiny requests and replies, which Nagle's algorithm would hold
    // back.
    int one = 1;
    setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    servers()[uc] = this;
    serve(uc, 5);
}

// Returns a packet's payload, or "\x03" for an interrupt, which arrives as a bare byte outside any
// packet. A lost connection gives "" with client_ set to -1; an empty packet gives "" too, so
// callers must test client_ to tell them apart.
std::string GdbServer::read_packet() {
    for (;;) {
        char c;
        if (recv(client_, &c, 1, 0) != 1) {
            close(client_);
            client_ = -1;
            return "";
        }
        if (c == 0x03) {
            return "\x03";
        }
        if (c != '$') {
            continue;  // acks
        }
        std::string data;
        while (recv(client_, &c, 1, 0) == 1 && c != '#') {
            data += c;
        }
        char sum[2];
        // TCP may deliver the two checksum digits separately; MSG_WAITALL waits for both.
        if (recv(client_, sum, 2, MSG_WAITALL) != 2) {
            close(client_);
            client_ = -1;
            return "";
        }
        ::send(client_, "+", 1, MSG_NOSIGNAL);
        return data;
    }
}

// Frames the payload with the sum of its bytes modulo 256: "OK" is 0x4F + 0x4B = 0x9A and goes out
// as "$OK#9a". MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that
// would end the process.
void GdbServer::send(const std::string& payload) {
    unsigned sum = 0;
    for (char c : payload) {
        sum += static_cast<unsigned char>(c);
    }
    char tail[4];
    std::snprintf(tail, sizeof tail, "#%02x", sum & 0xFF);
    std::string packet = "$" + payload + tail;
    ::send(client_, packet.data(), packet.size(), MSG_NOSIGNAL);
    // The acknowledgement comes back before anything else gdb sends.
    char ack;
    // Peeks first and consumes the byte only if it is '+', so an interrupt or the start of a
    // packet stays queued for read_packet.
    recv(client_, &ack, 1, MSG_PEEK) == 1 && ack == '+' && recv(client_, &ack, 1, 0) == 1;
}

// The zero timeout keeps this from blocking a running core. A byte other than ^C is left in the
// socket for read_packet.
bool GdbServer::poll_interrupt() {
    pollfd p = {client_, POLLIN, 0};
    if (client_ < 0 || poll(&p, 1, 0) != 1) {
        return false;
    }
    char c;
    if (recv(client_, &c, 1, MSG_PEEK) == 1 && c == 0x03) {
        recv(client_, &c, 1, 0);
        return true;
    }
    return false;
}

// Holds the core until gdb resumes it, the connection ends or gdb kills the run. An empty pending_
// marks the first call, when gdb has not resumed anything and will ask with "?"; on later calls
// its continue or step is still waiting for this stop report.
void GdbServer::serve(uc_engine* uc, int signal) {
    char stop[8];
    std::snprintf(stop, sizeof stop, "S%02x", signal);
    if (!pending_.empty()) {
        send(stop);
    }
    pending_ = stop;
    // Still true from the last continue or step; without this the loop would end before reading a
    // packet.
    resume_ = false;
    while (client_ >= 0 && !resume_) {
        std::string packet = read_packet();
        if (client_ < 0) {
            break;
        }
        if (!handle(uc, packet, signal)) {
            break;
        }
    }
}

// Answers one packet. False, returned for "k", ends serve's loop; "c" and "s" end it through
// resume_, and "D" by closing the client. "c" and "s" get no reply here, because their answer is
// the stop report that the next serve sends.
bool GdbServer::handle(uc_engine* uc, const std::string& p, int signal) {
    char stop[8];
    std::snprintf(stop, sizeof stop, "S%02x", signal);
    if (p == "\x03") {
        send(stop);
        return true;
    }
    if (p == "?") {
        send(stop);
    } else if (p.rfind("qSupported", 0) == 0) {
        send("PacketSize=4000;qXfer:features:read+");
    } else if (p.rfind(kXfer, 0) == 0) {
        const size_t from = sizeof kXfer - 1;
        size_t comma = p.find(',', from);
        size_t off = hex(p, from, comma - from);
        size_t len = comma == std::string::npos ? 0 : hex(p, comma + 1);
        std::string xml = kTargetXml;
        if (off >= xml.size()) {
            send("l");
        } else {
            std::string part = xml.substr(off, len);
            // "m" tells gdb to ask for more and "l" marks the last piece. A request ending in
            // "0,100" gets "m" and the first 0x100 characters, then gdb asks again from 100.
            send((off + part.size() >= xml.size() ? "l" : "m") + part);
        }
    } else if (p == "qAttached") {
        send("1");
    } else if (p[0] == 'H') {
        send("OK");
    } else if (p == "g") {
        std::string out;
        for (int i = 0; i < kRegs; i++) {
            uint32_t v = 0;
            uc_reg_read(uc, uc_reg_of(i), &v);
            out += hex_le(v);
        }
        send(out);
    } else if (p[0] == 'G') {
        // Each register takes 8 digits after the 'G', so r1 starts at index 9. A short packet
        // leaves the remaining registers untouched.
        for (size_t i = 0; i < size_t(kRegs) && 1 + 8 * i + 8 <= p.size(); i++) {
            uint32_t v = parse_le(p, 1 + 8 * i);
            // Unicorn takes bit 0 of a written pc as the Thumb state, and an M-profile core runs
            // nothing but Thumb code.
            if (i == 15) {
                v |= 1u;
            }
            uc_reg_write(uc, uc_reg_of(i), &v);
        }
        send("OK");
    } else if (p[0] == 'p') {
        int n = static_cast<int>(hex(p, 1));
        int r = uc_reg_of(n == 16 ? -1 : n);
        uint32_t v = 0;
        if (r < 0) {
            send("E01");
        } else {
            uc_reg_read(uc, r, &v);
            send(hex_le(v));
        }
    } else if (p[0] == 'P') {
        size_t eq = p.find('=');
        // "Pf=01010008" writes 0x08000101 to register 15, the pc.
        int n = static_cast<int>(hex(p, 1, eq - 1));
        int r = uc_reg_of(n == 16 ? -1 : n);
        if (r < 0) {
            send("E01");
        } else {
            uint32_t v = parse_le(p, eq + 1);
            if (n == 15) {
                v |= 1u;
            }
            uc_reg_write(uc, r, &v);
            send("OK");
        }
    } else if (p[0] == 'm') {
        size_t comma = p.find(',');
        uint32_t address = hex(p, 1, comma - 1);
        uint32_t len = comma == std::string::npos ? 0 : hex(p, comma + 1);
        std::string bytes(len, '\0');
        // 0x2000 bytes become 0x4000 hex digits, the packet size announced in the qSupported
        // reply, which is also in hex.
        if (len > 0x2000 || !readable(address, len) ||
            uc_mem_read(uc, address, bytes.data(), len) != UC_ERR_OK) {
            send("E14");
        } else {
            std::string out;
            char h[3];
            for (unsigned char c : bytes) {
                std::snprintf(h, sizeof h, "%02x", c);
                out += h;
            }
            send(out);
        }
    } else if (p[0] == 'M') {
        size_t comma = p.find(','), colon = p.find(':');
        uint32_t address = hex(p, 1, comma - 1);
        uint32_t len = comma == std::string::npos ? 0 : hex(p, comma + 1, colon - comma - 1);
        std::string bytes;
        for (uint32_t i = 0; i < len && colon + 1 + 2 * i + 2 <= p.size(); i++) {
            bytes += static_cast<char>(hex(p, colon + 1 + 2 * i, 2));
        }
        // The length is compared before writing, so a packet with too few digits changes no
        // memory.
        bool ok = readable(address, len) && bytes.size() == len &&
                  uc_mem_write(uc, address, bytes.data(), len) == UC_ERR_OK;
        send(ok ? "OK" : "E14");
    } else if (p.rfind("Z0,", 0) == 0 || p.rfind("z0,", 0) == 0) {
        size_t comma = p.find(',', 3);
        // Bit 0 is dropped because the hooks and g_break.skip work with even instruction
        // addresses.
        uint32_t address = hex(p, 3, comma - 3) & ~1u;
        if (p[0] == 'Z') {
            breakpoints_.insert(address);
        } else {
            breakpoints_.erase(address);
        }
        // One hook per breakpoint, laid anew: the core stops only there.
        for (uc_hook h : hooks_) {
            uc_hook_del(uc, h);
        }
        hooks_.clear();
        for (uint32_t at : breakpoints_) {
            uc_hook h;
            if (uc_hook_add(uc, &h, UC_HOOK_CODE, reinterpret_cast<void*>(on_breakpoint), nullptr,
                            at, at) == UC_ERR_OK) {
                hooks_.push_back(h);
            }
        }
        send("OK");
    } else if (p[0] == 'c') {
        resume_ = true;
    } else if (p[0] == 's') {
        stepping_ = true;
        resume_ = true;
    } else if (p == "D") {
        send("OK");
        close(client_);
        client_ = -1;
    } else if (p == "k") {
        close(client_);
        client_ = -1;
        return false;
    } else {
        // An empty reply is the protocol's way of saying a request is not supported, and gdb then
        // does without it.
        send("");
    }
    return true;
}

uc_err GdbServer::run(uc_engine* uc, uint32_t pc, uint64_t max_cycles) {
    (void)max_cycles;
    if (poll_interrupt()) {
        serve(uc, 2);
    }
    // gdb may have changed the pc while the core was held, so the register takes precedence over
    // the argument.
    uc_reg_read(uc, UC_ARM_REG_PC, &pc);
    if (stepping_) {
        // Cleared before serve, because a further "s" handled there sets it again for the next
        // run.
        stepping_ = false;
        // The last argument limits execution to one instruction; the end address is one the core
        // is not expected to reach.
        uc_err err = uc_emu_start(uc, pc | 1u, 0xFFFFFFFFu, 0, 1);
        serve(uc, 5);
        return err;
    }
    g_break.hit = false;
    g_break.skip = breakpoints_.count(pc & ~1u) ? (pc & ~1u) : 0xFFFFFFFFu;
    uc_err err = uc_emu_start(uc, pc | 1u, 0xFFFFFFFFu, 0, 0);
    // Any other stop goes back to the caller unserved; on_stop is there for it to hand the core to
    // gdb.
    if (g_break.hit) {
        g_break.hit = false;
        serve(uc, 5);
    }
    return err;
}

void GdbServer::on_stop(uc_engine* uc, int signal) {
    serve(uc, signal);
}

// Reports the end as an exit status: a reset counts as 0 ("W00"), other stops give their enum
// value. Setting client_ to -1 keeps the destructor from closing the descriptor again.
void GdbServer::finish(const rtos_host::RunResult& result) {
    if (client_ < 0) {
        return;
    }
    char text[8];
    std::snprintf(text, sizeof text, "W%02x",
                  result.stop == rtos_host::Stop::Reset ? 0 : static_cast<int>(result.stop));
    send(text);
    close(client_);
    client_ = -1;
}

}  // namespace iss
