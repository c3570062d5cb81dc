// The Kermit sender sends files to G-Kermit and C-Kermit over a pty pair
// made by socat; each file must arrive byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "applications/system/updater/helpers/fkermit/kermit.h"
#include "harness/harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The command is a shell template rather than an argument list, since gkermit takes the pty as
// redirected input and output while kermit takes it as an option.
struct Receiver {
    const char* name;
    const char* program;
    // The receiver's command line; %s is its end of the pty pair.
    std::string command(const std::string& tty) const {
        std::string c = command_format;
        // Each search starts again from the beginning, so the loop ends only if tty itself holds
        // no "%s". The gkermit line goes round twice, the ckermit line once.
        for (size_t at; (at = c.find("%s")) != std::string::npos;) {
            c.replace(at, 2, tty);
        }
        return c;
    }
    const char* command_format;
};

// The leading exec replaces the shell, so the pid spawn() returns is the receiver's own and stop()
// signals the receiver, not a shell around it.
const Receiver kReceivers[] = {
    {"gkermit", "gkermit", "exec gkermit -q -i -w -P -r < %s > %s"},
    {"ckermit", "kermit", "exec kermit -Y -B -q -l %s -b 921600 -i -w -r"},
};

// The child works in dir, which is where the receiver puts its file. It leaves through _exit, so a
// failed start never runs the test process's exit handlers or flushes its copied stdio buffers.
pid_t spawn(const std::string& command, const std::string& dir) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        int null = open("/dev/null", O_RDWR);
        dup2(null, 2);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    // A pid of -1 means the process is already reaped or was never forked; kill(-1) would signal
    // every process the user may reach.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

struct Session {
    const Bytes* file;
    size_t pos = 0;
    int fd = -1;
};

// Gives out the file in order from pos, with a short count at its end and 0 after that.
size_t source_read(void* context, uint8_t* buffer, size_t size) {
    Session* s = static_cast<Session*>(context);
    size_t n = std::min(size, s->file->size() - s->pos);
    std::copy_n(s->file->begin() + s->pos, n, buffer);
    s->pos += n;
    return n;
}

size_t line_write(void* context, const uint8_t* data, size_t size) {
    Session* s = static_cast<Session*>(context);
    size_t done = 0;
    // A pty may take only part of the data, so the rest is offered again; an error shows as a
    // count below size.
    while (done < size) {
        ssize_t n = write(s->fd, data + done, size - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

const KermitIo kIo = {source_read, line_write};

// The defaults read as failure, so an early return from send_file() fails the caller's checks.
struct Result {
    bool sender_ok = false;
    bool done = false;
    uint32_t max_ext = 0;
    Bytes received;
    std::string log;
};

// The sender runs in a task of the simulated device; the line is the host's pty.
Result send_file(const Receiver& receiver, const Bytes& file, const std::string& tag) {
    Result result;
    std::string dir = testing::TempDir() + "kermit_" + std::to_string(getpid()) + "_" + tag;
    std::string ours = dir + "/ours", theirs = dir + "/theirs";
    mkdir(dir.c_str(), 0700);
    // Both receivers use the same directory for a given tag within one process, so a file left by
    // the previous one could pass for this transfer's.
    unlink((dir + "/FIRMWA.RPS").c_str());
    unlink((dir + "/firmwa.rps").c_str());
    pid_t relay =
        spawn("exec socat pty,raw,echo=0,link=" + ours + " pty,raw,echo=0,link=" + theirs, dir);
    // Waits up to 200 x 10 ms, about 2 seconds, for socat to make both links; the receiver is
    // started only afterwards because it opens one of them.
    for (int i = 0; i < 200 && (access(ours.c_str(), F_OK) || access(theirs.c_str(), F_OK)); i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int fd = open(ours.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0) << "socat gave no pty";
    if (fd < 0) {
        stop(relay);
        return result;
    }
    termios t;
    tcgetattr(fd, &t);
    // Without raw mode the terminal layer could translate, echo or act on bytes of the packets.
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    pid_t peer = spawn(receiver.command(theirs), dir);

    harness::Result run = harness::run([&] {
        Session s{&file, 0, fd};
        Kermit* k = kermit_alloc(&kIo, &s);
        kermit_start(k, 5);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool ok = true;
        bool answered = false;
        int quiet_polls = 0;
        while (ok && kermit_is_active(k) && std::chrono::steady_clock::now() < deadline) {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                // A receiver that was not listening yet missed the Send-Init:
                // start over, as the updater's next attempt would.
                if (!answered && ++quiet_polls == 10) {
                    quiet_polls = 0;
                    kermit_reset_state(k);
                    kermit_start(k, 5);
                }
                continue;
            }
            // From the first sign of life on, silence no longer restarts the transfer; before it,
            // ten polls of 100 ms bring a restart about once a second.
            answered = true;
            uint8_t buffer[512];
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                ok = kermit_feed_serial_data(k, buffer, static_cast<size_t>(n));
            }
        }
        result.sender_ok = ok;
        result.done = !kermit_is_active(k);
        result.max_ext = kermit_get_max_ext_packet_length(k);
        kermit_free(k);
    });
    result.log = run.log;

    // The receiver closes the file when it has seen the Break.
    int status = 0;
    // Gives the receiver about 3 seconds to exit by itself, with the line still open. Once it is
    // reaped, peer becomes -1 and stop() does nothing.
    for (int i = 0; i < 300; i++) {
        if (waitpid(peer, &status, WNOHANG) == peer) {
            peer = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop(peer);
    close(fd);
    stop(relay);
    // C-Kermit lowers the case of the names it receives.
    std::ifstream in(dir + "/FIRMWA.RPS", std::ios::binary);
    if (!in) {
        in.open(dir + "/firmwa.rps", std::ios::binary);
    }
    result.received.assign(std::istreambuf_iterator<char>(in), {});
    return result;
}

// The same n and seed give the same bytes, so a test can build the expected file again. Seed 1
// first becomes 1015568748, whose top byte is 60.
Bytes random_bytes(size_t n, uint32_t seed) {
    Bytes b(n);
    for (auto& v : b) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint8_t>(seed >> 24);
    }
    return b;
}

class KermitInterop : public testing::TestWithParam<Receiver> {};

TEST_P(KermitInterop, FilesArriveByteForByte) {
    const Receiver& r = GetParam();
    if (system((std::string("command -v ") + r.program + " >/dev/null").c_str()) != 0) {
        GTEST_SKIP() << r.program << " is not installed";
    }
    Result first = send_file(r, random_bytes(30000, 1), "random");
    // This must hold before going on, because the sizes of the other cases come from this
    // transfer's max_ext.
    ASSERT_TRUE(first.sender_ok && first.done) << first.log;
    EXPECT_EQ(first.received, random_bytes(30000, 1));
    // A data packet carries (max - 1) / 2 bytes of source.
    size_t capacity = (first.max_ext - 1) / 2;
    struct Case {
        const char* name;
        Bytes file;
    };
    // If max_ext were 95, capacity would be 47: the files around the packet boundary would have
    // 46, 47 and 48 bytes, and "full" 95.
    std::vector<Case> cases = {
        {"zeros", Bytes(6000, 0x00)},
        {"ones", Bytes(6000, 0xFF)},
        {"empty", Bytes()},
        {"below", random_bytes(capacity - 1, 2)},
        {"at", random_bytes(capacity, 3)},
        {"above", random_bytes(capacity + 1, 4)},
        // Prefixed bytes fill a packet to its very last allowed byte.
        {"full", Bytes(capacity * 2 + 1, 0x0D)},
    };
    for (const Case& c : cases) {
        Result res = send_file(r, c.file, c.name);
        EXPECT_TRUE(res.sender_ok && res.done) << r.name << " " << c.name;
        EXPECT_EQ(res.received, c.file) << r.name << " " << c.name;
    }
}

// The receiver's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Receivers, KermitInterop, testing::ValuesIn(kReceivers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
