#include "tools/mkupdate/staging.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/mkupdate/files.h"

namespace mkupdate {

namespace {

void run_mkcard(const std::vector<std::string>& args, bool must_succeed = true) {
    const char* tool = std::getenv("MKCARD");
    std::string mkcard = tool ? tool : QUOR_MKCARD_PATH;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(mkcard.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!must_succeed) {
            // Allowed to fail (a folder that is not there yet): no message.
            freopen("/dev/null", "w", stderr);
        }
        execv(mkcard.c_str(), argv.data());
        std::fprintf(stderr, "mkupdate: cannot run %s: %s\n", mkcard.c_str(), std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    bool ok =
        pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && must_succeed) {
        fail("staging on the card failed (mkcard " + args[0] + ")");
    }
}

}  // namespace

void stage_on_card(const Options& o, const std::string& package_dir) {
    const std::string& card = o.card;
    const std::string& dir = o.card_dir;
    if (access(card.c_str(), F_OK) != 0) {
        run_mkcard({"create", card, o.card_size});
    }
    // A package staged before under the same folder goes first.
    run_mkcard({"rm", card, dir}, false);
    run_mkcard({"put", card, package_dir, dir});
    char tmp_name[] = "/tmp/mkupdate-XXXXXX";
    int fd = mkstemp(tmp_name);
    if (fd < 0) {
        fail(std::string("temporary file: ") + std::strerror(errno));
    }
    close(fd);
    std::string tmp = tmp_name;
    std::string pointer = dir + "/update.json";
    write_file(tmp, {pointer.begin(), pointer.end()});
    run_mkcard({"put", card, tmp, "/ext/.sys_update.txt"});
    if (!o.no_session) {
        std::string session = o.session_text.value_or("");
        if (session.empty()) {
            auto flag = [&](const char* part) { return o.skip.count(part) ? "false" : "true"; };
            session = std::string("{\n\t\"do_update_u5_firmware\":\t") + flag("firmware") +
                      ",\n\t\"do_update_917_firmware\":\t" + flag("coproc-fw") +
                      ",\n\t\"do_update_917_radio_stack\":\t" + flag("radio") +
                      ",\n\t\"do_update_resources\":\t" + flag("resources") + "\n}";
        }
        write_file(tmp, {session.begin(), session.end()});
        run_mkcard({"put", card, tmp, "/ext/.update_session.json"});
    }
    std::remove(tmp.c_str());
}

}  // namespace mkupdate
