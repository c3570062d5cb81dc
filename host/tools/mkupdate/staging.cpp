/*
 * Puts a finished package on a card image by running the mkcard tool once per step. For a regular
 * file or a card that does not exist yet, the steps work on a temporary file beside it, which a
 * final rename puts in place; other existing targets are changed directly. The package goes on
 * before the pointer that names it, and the session file follows unless it is turned off.
 * Temporary files are registered for removal until keep releases them.
 */
#include "tools/mkupdate/staging.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/mkupdate/files.h"

namespace mkupdate {

namespace {

// Runs the tool and waits for it. MKCARD in the environment overrides the built-in path; execv
// does not search PATH, so it must be a real path. args must not be empty, as args[0] names the
// step in the error message.
void run_mkcard(const std::vector<std::string>& args, bool must_succeed = true) {
    const char* tool = std::getenv("MKCARD");
    std::string mkcard = tool ? tool : QUOR_MKCARD_PATH;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(mkcard.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // Empties the stdio buffers before the fork, so the child inherits no pending output and the
    // tool's own output comes after ours.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!must_succeed) {
            // Allowed to fail (a folder that is not there yet): no message.
            freopen("/dev/null", "w", stderr);
        }
        execv(mkcard.c_str(), argv.data());
        std::fprintf(stderr, "mkupdate: cannot run %s: %s\n", mkcard.c_str(), std::strerror(errno));
        // _exit skips the exit handlers and stdio flushing, which belong to the parent.
        _exit(127);
    }
    int status = 0;
    bool ok =
        pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && must_succeed) {
        fail("staging on the card failed (mkcard " + args[0] +
             "); the card and --out are as they were");
    }
}

// The card's copy beside it, on which the staging works: a reflink where the
// file system offers one, else the data without the holes.
void copy_card(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY);
    if (in < 0) {
        fail("--card " + from + ": " + std::strerror(errno));
    }
    // No O_CREAT: the caller has already made the file with mkstemp.
    int out = open(to.c_str(), O_WRONLY | O_TRUNC);
    struct stat st = {};
    bool ok = out >= 0 && fstat(in, &st) == 0;
    if (ok && ioctl(out, FICLONE, in) != 0) {
        // Setting the full size first lets skipped ranges read as zeros. With data at 0-1 MiB and
        // 3-4 MiB of an 8 MiB card, the loop copies those two ranges, then SEEK_DATA finds no more
        // and ends it.
        ok = ftruncate(out, st.st_size) == 0;
        std::vector<char> buf(1 << 20);
        for (off_t at = 0; ok && at < st.st_size;) {
            off_t data = lseek(in, at, SEEK_DATA);
            if (data < 0) {
                break;  // only a hole is left
            }
            off_t hole = lseek(in, data, SEEK_HOLE);
            for (off_t pos = data; ok && pos < hole;) {
                ssize_t n =
                    pread(in, buf.data(), size_t(std::min<off_t>(hole - pos, buf.size())), pos);
                ok = n > 0 && pwrite(out, buf.data(), size_t(n), pos) == n;
                pos += n > 0 ? n : 0;
            }
            at = hole;
        }
    }
    // Saved before the closes, which may change errno.
    int e = errno;
    close(in);
    if (out >= 0 && close(out) != 0) {
        ok = false;
    }
    if (!ok) {
        fail("--card " + from + ": cannot copy it for the staging (" + std::strerror(e) + ")");
    }
    // mkstemp makes the file private to its owner; the copy takes over the card's permissions.
    chmod(to.c_str(), st.st_mode & 07777);
}

}  // namespace

void stage_on_card(const Options& o, const std::string& package_dir) {
    // The staging works on a copy that replaces the card only once every step
    // has worked: a package that does not fit leaves the old one and its
    // pointer as they were. A device node is staged in place.
    struct stat st;
    const bool exists = stat(o.card.c_str(), &st) == 0;
    std::string target = o.card;
    if (exists) {
        char real[PATH_MAX];
        if (!realpath(o.card.c_str(), real)) {
            fail("--card " + o.card + ": " + std::strerror(errno));
        }
        // With the link resolved, the final rename replaces the file it points to and leaves the
        // link alone.
        target = real;
    }
    std::string card = target;
    if (!exists || S_ISREG(st.st_mode)) {
        // card.img gives ".", img/card.img gives "img", and /card.img gives "/" because the length
        // is at least 1.
        std::string parent = target.find('/') == std::string::npos
                                 ? "."
                                 : target.substr(0, std::max<size_t>(target.rfind('/'), 1));
        std::string base = target.substr(target.rfind('/') + 1);
        std::string tmpl = parent + "/." + base + ".mkupdate-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        int fd = mkstemp(buf.data());
        if (fd < 0) {
            fail("--card " + o.card + ": cannot make its copy beside it: " + std::strerror(errno));
        }
        close(fd);
        card = buf.data();
        discard_on_failure(card, false);
        if (exists) {
            copy_card(target, card);
        } else {
            // mkstemp only reserved a name; create gets a path where no file exists.
            unlink(card.c_str());
            run_mkcard({"create", card, o.card_size});
        }
    }
    const std::string& dir = o.card_dir;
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
    discard_on_failure(tmp, false);
    // With the default card folder this is /ext/update/update.json, a path on the card.
    std::string pointer = dir + "/update.json";
    write_file(tmp, {pointer.begin(), pointer.end()});
    run_mkcard({"put", card, tmp, "/ext/.sys_update.txt"});
    if (!o.no_session) {
        std::string session = o.session_text.value_or("");
        if (session.empty()) {
            // Parts are on unless skipped: a skip set holding "radio" turns only the radio line to
            // false.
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
    keep(tmp);
    // They are equal when the card was staged in place, and then there is nothing to rename.
    if (card != target) {
        if (rename(card.c_str(), target.c_str()) != 0) {
            fail("--card " + o.card + ": " + std::strerror(errno));
        }
        keep(card);
    }
}

}  // namespace mkupdate
