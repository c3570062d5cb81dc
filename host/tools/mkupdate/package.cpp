/*
 * Builds the update package in a temporary folder and then puts that folder in the place of --out.
 * begin_package vets --out and makes the folder, write_package fills it, and finish_package moves
 * it in; they run in that order with the same options, and the folder's path is what links them.
 * The folder stays registered with discard_on_failure until finish_package calls keep. The broken
 * option plants one chosen defect in an otherwise normal package, so the checks here step aside
 * for just that case.
 */
#include "tools/mkupdate/package.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/mkupdate/archive.h"
#include "tools/mkupdate/dfuse.h"
#include "tools/mkupdate/files.h"
#include "tools/mkupdate/md5.h"

namespace mkupdate {

namespace {

// Quotes s for the manifest: a"b becomes "a\"b". Bytes from 0x80 up pass through unchanged; the
// cast to unsigned char keeps them from looking negative and being taken for control characters.
std::string json_text(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            fail("control characters are not allowed in names");
        }
        out += c;
    }
    return out + "\"";
}

// The main firmware as the DfuSe file the package carries.
std::vector<uint8_t> firmware_dfu(const Options& o) {
    if (!o.dfu.empty()) {
        std::vector<uint8_t> dfu = read_file(o.dfu, "DfuSe file");
        if (std::string problem = dfu_problem(dfu); !problem.empty()) {
            fail("DfuSe file " + o.dfu + ": " + problem);
        }
        return dfu;
    }
    std::vector<uint8_t> bin = read_file(o.firmware, "firmware");
    if (bin.empty()) {
        fail("firmware " + o.firmware + ": empty");
    }
    const uint32_t address = uint32_t(o.firmware_address);
    std::vector<DfuElement> elements = {{address, bin}};
    if (o.broken == "dfu-misaligned") {
        elements[0].address += kPageSize / 2;
    } else if (o.broken == "dfu-overlap") {
        // The second element rewrites the first one's page: the compare pass fails.
        std::vector<uint8_t> other(bin.size() < kPageSize ? bin.size() : kPageSize);
        for (size_t i = 0; i < other.size(); i++) {
            // Inverting makes each byte differ from the first element's, so the two can't agree
            // anywhere on the shared page.
            other[i] = uint8_t(~bin[i]);
        }
        elements.push_back({address, other});
    }
    std::vector<uint8_t> dfu = build_dfu(elements, o.broken == "dfu-vendor" ? 0x1234 : kDfuVendor);
    if (o.broken == "dfu-crc") {
        dfu[dfu.size() / 2] ^= 0x40;
    }
    // The broken dfu- variants would fail this check by design, so they skip it. Other values of
    // broken, such as stage-crc, still need a valid DfuSe file.
    if (o.broken.rfind("dfu-", 0) != 0) {
        if (std::string problem = dfu_problem(dfu); !problem.empty()) {
            fail("firmware at " + o.address.value_or("") + ": " + problem);
        }
    }
    return dfu;
}

// The resources archive with the resource manifest first; returns its name.
std::string write_resources(const Options& o, const std::string& dir) {
    std::vector<ArchiveEntry> entries = read_tree(o.resources);
    std::string list = "V:0\nT:0\n";
    for (const ArchiveEntry& e : entries) {
        if (e.name == "Manifest") {
            fail("resources: a file named Manifest would replace the resource manifest");
        }
        // A folder gives "D:fonts"; a three-byte file gives "F:", its MD5, then ":3:a.txt".
        list += e.directory ? "D:" + e.name + "\n"
                            : "F:" + md5_hex(e.data) + ":" + std::to_string(e.data.size()) + ":" +
                                  e.name + "\n";
    }
    // Inserted after the loop, so the manifest doesn't list itself, and at the front, so it is the
    // first member of the archive.
    entries.insert(entries.begin(), ArchiveEntry{"Manifest", false, {list.begin(), list.end()}});
    if (o.broken == "tar-escape") {
        entries.push_back({"../escaped.txt", false, {'x'}});
    }
    std::vector<uint8_t> tar = build_tar(entries);
    if (o.broken == "tar-damaged") {
        // The second header's checksum no longer holds.
        size_t second = 512 + (entries[0].data.size() + 511) / 512 * 512;
        // A tar member is a 512-byte header plus its data rounded up to 512. With a 600-byte
        // manifest the data takes 1024, so the second header starts at 1536; its checksum field
        // begins at byte 148.
        tar[second + 148] ^= 0x07;
    }
    const std::string& format = o.resources_format;
    std::string name = format == "gzip"         ? "resources.tar.gz"
                       : format == "heatshrink" ? "resources.tar.hs"
                                                : "resources.tar";
    // This chain must pick the same case as the one for the name above, or the suffix would not
    // match the content. Other format values give a plain tar.
    write_file(dir + "/" + name, format == "gzip"         ? gzip(tar)
                                 : format == "heatshrink" ? heatshrink(tar)
                                                          : tar);
    return name;
}

std::string real_path(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? buf : "";
}

// Both paths must already be resolved, since this compares text. The separator test keeps /a/bc
// out of /a/b, while /a/b/c is inside; the root has no separator after it and is a case of its
// own. An empty folder would match any absolute path, so callers must not rely on the answer for
// one that did not resolve.
bool inside(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            (folder == "/" || path[folder.size()] == '/'));
}

// Removes just the known package files. Failed unlinks are ignored because a package need not hold
// them all; rmdir then refuses a folder with anything else in it. A file newly added to the
// package must also be in package_file_names, or this fails and the next run calls it foreign.
void remove_package_folder(const std::string& dir) {
    for (const std::string& name : package_file_names()) {
        unlink((dir + "/" + name).c_str());
    }
    if (rmdir(dir.c_str()) != 0) {
        fail(dir + ": " + std::strerror(errno));
    }
}

}  // namespace

std::string begin_package(const Options& o) {
    // Normalizing first makes x/../pkg count as pkg, with "." as parent, and lets x/.. be refused
    // as the current folder.
    std::filesystem::path out = std::filesystem::path(o.out).lexically_normal();
    std::string parent = out.has_parent_path() ? out.parent_path().string() : ".";
    std::string base = out.filename().string();
    if (base.empty() || base == "." || base == "..") {
        usage_fail("--out " + o.out + ": name a folder of its own for the package");
    }
    struct stat st;
    if (stat(o.out.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            usage_fail("--out " + o.out + ": a file is in the way; name a folder");
        }
        const std::string real = real_path(o.out), here = real_path(".");
        if (inside(here, real)) {
            usage_fail("--out " + o.out + " holds the current folder; name a folder of its own");
        }
        DIR* d = opendir(o.out.c_str());
        if (!d) {
            fail("--out " + o.out + ": " + std::strerror(errno));
        }
        const std::vector<std::string>& names = package_file_names();
        std::string foreign;
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != ".." && std::find(names.begin(), names.end(), n) == names.end()) {
                foreign = n;
            }
        }
        closedir(d);
        if (!foreign.empty()) {
            usage_fail("--out " + o.out + " holds " + foreign +
                       ", which is not a package file; name a new or empty folder (mkupdate "
                       "replaces the whole folder)");
        }
    } else if (errno != ENOENT) {
        fail("--out " + o.out + ": " + std::strerror(errno));
    }
    if (!o.card.empty()) {
        std::filesystem::path card_dir = std::filesystem::path(o.card).parent_path();
        // The card itself may not exist yet and then would not resolve, so its folder is compared
        // instead.
        const std::string card_real = real_path(card_dir.empty() ? "." : card_dir.string());
        const std::string out_real = real_path(o.out);
        // out_real is empty when --out does not exist yet; nothing can lie in it then.
        if (!out_real.empty() && inside(card_real, out_real)) {
            usage_fail("--card " + o.card + " lies in --out " + o.out +
                       "; keep the card outside the package folder");
        }
    }
    // The same parent keeps both folders on one file system, which rename needs. For a/b the
    // template is a/.b.mkupdate-XXXXXX.
    std::string tmpl = parent + "/." + base + ".mkupdate-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        fail("--out " + o.out + ": cannot make a folder beside it (" + parent +
             "): " + std::strerror(errno));
    }
    std::string dir = buf.data();
    chmod(dir.c_str(), 0755);
    discard_on_failure(dir, true);
    return dir;
}

void finish_package(const Options& o, const std::string& dir) {
    struct stat st;
    if (stat(o.out.c_str(), &st) != 0) {
        if (rename(dir.c_str(), o.out.c_str()) != 0) {
            fail("--out " + o.out + ": " + std::strerror(errno));
        }
        // The temporary name is gone after the rename, so there is nothing left to discard.
        keep(dir);
        return;
    }
    // The new folder and the old one change places in one step; the old goes.
    if (renameat2(AT_FDCWD, dir.c_str(), AT_FDCWD, o.out.c_str(), RENAME_EXCHANGE) != 0) {
        // Where the exchange is not available, the old folder steps aside first, since rename
        // can't replace a folder that has files in it.
        std::string old = dir + ".old";
        if (rename(o.out.c_str(), old.c_str()) != 0 || rename(dir.c_str(), o.out.c_str()) != 0) {
            fail("--out " + o.out + ": " + std::strerror(errno));
        }
        keep(dir);
        remove_package_folder(old);
        return;
    }
    // After the exchange dir names the old package. It stays registered until it has been removed.
    remove_package_folder(dir);
    keep(dir);
}

void write_package(const Options& o, const std::string& dir) {
    std::string manifest =
        "{\n  \"version\": 1,\n  \"target\": " + std::to_string(o.target) + ",\n";
    std::vector<uint8_t> stage = read_file(o.stage, "stage");
    if (stage.empty()) {
        fail("stage " + o.stage + ": empty");
    }
    uint32_t stage_crc = crc32_of(stage.data(), stage.size());
    if (o.broken == "stage-crc") {
        // Only the value in the manifest changes; updater.bin is already right, so the two
        // disagree.
        stage_crc ^= 1;
    }
    write_file(dir + "/updater.bin", stage);
    manifest += "  \"updater_stage\": \"updater.bin\",\n  \"updater_stage_crc32\": " +
                std::to_string(stage_crc) + ",\n";
    if (!o.firmware.empty() || !o.dfu.empty()) {
        write_file(dir + "/firmware.dfu", firmware_dfu(o));
        manifest += "  \"updater_dfu\": \"firmware.dfu\",\n";
    }
    // One row per co-processor image. The paths refer into o, and an empty one leaves out both the
    // file and its manifest line.
    const struct {
        const std::string& path;
        const char* option;
        const char* file;
        const char* key;
    } coproc[] = {{o.radio, "--radio", "radio.rps", "updater_sil_radio_fw"},
                  {o.coproc_fw, "--coproc-fw", "coproc.rps", "updater_sil_fw"}};
    for (const auto& c : coproc) {
        if (c.path.empty()) {
            continue;
        }
        std::vector<uint8_t> image = read_file(c.path, "co-processor image");
        if (image.empty()) {
            fail(std::string(c.option) + " " + c.path + ": empty image");
        }
        write_file(dir + "/" + c.file, image);
        manifest += std::string("  \"") + c.key + "\": \"" + c.file + "\",\n";
    }
    if (!o.resources.empty()) {
        manifest += "  \"updater_resources\": \"" + write_resources(o, dir) + "\",\n";
    }
    // The entries before this each end in a comma and security_flags closes the object without
    // one, so optional entries can come and go without breaking the JSON.
    manifest += "  \"update_name\": " + json_text(o.name) + ",\n" + "  \"security_flags\": 0\n}\n";
    write_file(dir + "/update.json", {manifest.begin(), manifest.end()});
}

}  // namespace mkupdate
