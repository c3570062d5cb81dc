// The page's WebSocket without a browser: quor-sim --web as a program, spoken
// to by civetweb's client and by a raw socket.
#include <arpa/inet.h>
#include <civetweb.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string work_dir(const std::string& name) {
    std::string dir = std::string(QUOR_TEST_WORK) + "/" + name;
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    return dir;
}

// quor-sim with its stdout and stderr in files.
struct Sim {
    pid_t pid = -1;
    std::string out, err;

    Sim(const std::string& dir, std::vector<std::string> args)
        : out(dir + "/stdout"), err(dir + "/stderr") {
        args.insert(args.begin(), QUOR_SIM);
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        EXPECT_EQ(posix_spawn(&pid, QUOR_SIM, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Sim() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    int port() {
        for (int i = 0; i < 200; i++) {
            std::string text = read_file(err);
            size_t at = text.find("http://127.0.0.1:");
            if (at != std::string::npos) {
                return std::atoi(text.c_str() + at + 17);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ADD_FAILURE() << "no address from quor-sim: " << read_file(err);
        return -1;
    }
    int wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// A page without a browser: the text messages it receives.
struct Client {
    mg_connection* conn = nullptr;
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> texts;
    bool closed = false;

    explicit Client(int port) {
        char error[256] = {};
        conn = mg_connect_websocket_client("127.0.0.1", port, 0, error, sizeof error, "/ws",
                                           nullptr, on_data, on_close, this);
        EXPECT_NE(conn, nullptr) << error;
    }
    ~Client() {
        if (conn) {
            mg_close_connection(conn);
        }
    }
    static int on_data(mg_connection*, int bits, char* data, size_t size, void* self) {
        Client* c = static_cast<Client*>(self);
        if ((bits & 0xF) == MG_WEBSOCKET_OPCODE_TEXT) {
            std::lock_guard<std::mutex> lock(c->m);
            c->texts.emplace_back(data, size);
            c->cv.notify_all();
        }
        return 1;
    }
    static void on_close(const mg_connection*, void* self) {
        Client* c = static_cast<Client*>(self);
        std::lock_guard<std::mutex> lock(c->m);
        c->closed = true;
        c->cv.notify_all();
    }
    void send(const std::string& text, int opcode = MG_WEBSOCKET_OPCODE_TEXT) {
        mg_websocket_client_write(conn, opcode, text.data(), text.size());
    }
    // Waits until a message containing every one of the words arrives.
    bool wait_for(const std::vector<std::string>& words, int seconds = 20) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(seconds), [&] {
            for (const std::string& t : texts) {
                bool all = true;
                for (const std::string& w : words) {
                    all = all && t.find(w) != std::string::npos;
                }
                if (all) {
                    return true;
                }
            }
            return false;
        });
    }
    bool wait_closed(int seconds = 10) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(seconds), [&] { return closed; });
    }
};

struct Refusal {
    const char* command;
    const char* words;  // in the error message
};

TEST(WebProtocol, BadCommandsAreRefusedWithAMessageAndTheRunGoesOn) {
    const std::string dir = work_dir("bad-commands");
    Sim sim(dir, {"--card", QUOR_DEMO_CARD, "--card-out", dir + "/card.img", "--quiet", "--until",
                  "3s", "--web=0"});
    // At the wall clock's pace, the run outlasts the refusals.
    Client page(sim.port());
    const Refusal refusals[] = {
        {"not json at all", "not a command"},
        {R"({"cmd":"fly"})", "unknown command 'fly'"},
        {R"({"cmd":7})", "not a command"},
        {R"({"cmd":"battery","mv":99999})", "battery: 2000 to 4400"},
        {R"({"cmd":"battery","mv":3800.5})", "battery: 2000 to 4400"},
        {R"({"cmd":"usb","source":"12v"})", "usb: source '12v' unknown"},
        {R"({"cmd":"coproc","fault":"melt"})", "coproc: fault 'melt' unknown"},
        {R"({"cmd":"pace","value":"warp"})", "pace: 'warp' unknown"},
        {R"({"cmd":"restart"})", "restart: the run is still going"},
    };
    for (const Refusal& r : refusals) {
        page.send(r.command);
        EXPECT_TRUE(page.wait_for({"\"type\":\"error\"", r.words})) << r.command;
    }
    page.send("binary", MG_WEBSOCKET_OPCODE_BINARY);
    EXPECT_TRUE(page.wait_for({"commands are JSON text messages"}));
    page.send(std::string(5000, 'x'));
    EXPECT_TRUE(page.wait_for({"command too long (5000 bytes; at most 4096)"}));
    // The run went on to its end as if nothing had been said.
    EXPECT_TRUE(page.wait_for({"\"type\":\"summary\"", "\"outcome\":\"time-limit\""}));
    page.send(R"({"cmd":"power-cut"})");
    EXPECT_TRUE(page.wait_for({"power-cut: the run has ended"}));
    page.send(R"({"cmd":"quit"})");
    EXPECT_EQ(sim.wait(), 5);
}

TEST(WebProtocol, ASecondPageIsRefusedAndTheFirstKeepsTheBoard) {
    const std::string dir = work_dir("second-page");
    Sim sim(dir, {"--card", QUOR_DEMO_CARD, "--card-out", dir + "/card.img", "--quiet", "--until",
                  "2s", "--web=0"});
    const int port = sim.port();
    Client first(port);
    ASSERT_TRUE(first.wait_for({"\"type\":\"hello\""}));
    Client second(port);
    EXPECT_TRUE(second.wait_for({"another page is already connected"}));
    EXPECT_TRUE(second.wait_closed());
    first.send(R"({"cmd":"pace","value":"fast"})");
    EXPECT_TRUE(first.wait_for({"\"type\":\"log\""}));
    EXPECT_TRUE(first.wait_for({"\"outcome\":\"time-limit\""}));
    first.send(R"({"cmd":"quit"})");
    EXPECT_EQ(sim.wait(), 5);
}

// A WebSocket frame from a client: masked, as the protocol wants.
std::string client_frame(const std::string& text) {
    std::string f;
    f += char(0x81);
    f += char(0x80 | text.size());  // short texts only
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    f.append(mask, 4);
    for (size_t i = 0; i < text.size(); i++) {
        f += char(text[i] ^ mask[i % 4]);
    }
    return f;
}

TEST(WebProtocol, APageThatLeavesMidFrameLeavesTheRunAsWithoutThePage) {
    // The same update without the page, then with one that sets the pace and
    // goes away in the middle of a frame: log, summary, flash and card agree.
    // Both runs on the same paths, so that nothing but the page differs.
    const std::string plain = work_dir("plain"), web = work_dir("web"), run = work_dir("run");
    const std::vector<std::string> args = {"--card",           QUOR_DEMO_CARD, "--card-out",
                                           run + "/card.img",  "--quiet",      "--flash-out",
                                           run + "/flash.bin", "--coproc-out", run + "/coproc"};
    {
        Sim sim(plain, args);
        EXPECT_EQ(sim.wait(), 0) << read_file(sim.err);
        std::system(("mv '" + run + "'/* '" + plain + "'").c_str());
    }
    std::vector<std::string> web_args = args;
    web_args.push_back("--web=0");
    Sim sim(web, web_args);
    const int port = sim.port();
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    const std::string hello =
        "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    ASSERT_EQ(write(fd, hello.data(), hello.size()), ssize_t(hello.size()));
    std::string answer;
    char buf[4096];
    while (answer.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = read(fd, buf, sizeof buf);
        ASSERT_GT(n, 0);
        answer.append(buf, size_t(n));
    }
    ASSERT_NE(answer.find("101"), std::string::npos) << answer;
    const std::string pace = client_frame(R"({"cmd":"pace","value":"fast"})");
    ASSERT_EQ(write(fd, pace.data(), pace.size()), ssize_t(pace.size()));
    // Half a frame: a header that promises 100 bytes, then two of them.
    const char half[] = {char(0x81), char(0x80 | 100), 1, 2, 3, 4, 'a', 'b'};
    ASSERT_EQ(write(fd, half, sizeof half), ssize_t(sizeof half));
    close(fd);
    // The run goes on without anyone; another page ends the process after it.
    // Until the server has seen the first page go, a new one is refused.
    std::unique_ptr<Client> last;
    for (int attempt = 0; attempt < 100 && !last; attempt++) {
        auto page = std::make_unique<Client>(port);
        if (page->wait_for({"\"type\":\"hello\""}, 2)) {
            last = std::move(page);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    ASSERT_TRUE(last) << "no page accepted after the first left";
    EXPECT_TRUE(last->wait_for({"\"outcome\":\"completed\""}, 120));
    last->send(R"({"cmd":"quit"})");
    EXPECT_EQ(sim.wait(), 0) << read_file(sim.err);
    std::system(("mv '" + run + "'/* '" + web + "'").c_str());
    EXPECT_EQ(read_file(web + "/stdout"), read_file(plain + "/stdout"));
    EXPECT_EQ(read_file(web + "/flash.bin"), read_file(plain + "/flash.bin"));
    EXPECT_EQ(std::system(("cmp -s '" + web + "/card.img' '" + plain + "/card.img'").c_str()), 0);
    EXPECT_EQ(read_file(web + "/coproc/M41.bin"), read_file(plain + "/coproc/M41.bin"));
    EXPECT_FALSE(read_file(plain + "/coproc/M41.bin").empty());
}

}  // namespace
