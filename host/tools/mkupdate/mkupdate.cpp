// mkupdate: writes an update package folder the device accepts and, with
// --card, stages it on a card image (package, pointer file, session file).
// Run with --help for the options.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/heatshrink/heatshrink_encoder.h"

namespace {

constexpr uint32_t kFlashBase = 0x08000000u;
constexpr uint32_t kPageSize = 8192;
// Page numbers travel as 8 bits: the first 2 MiB of flash are addressable.
constexpr uint32_t kFlashWritableEnd = kFlashBase + 256 * kPageSize;
constexpr uint16_t kVendor = 0x0483, kProduct = 0xDF11, kDevice = 0xFFFF;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "mkupdate: %s\n", message.c_str());
    std::exit(1);
}

void help(FILE* out) {
    std::fprintf(
        out,
        "usage: mkupdate --out DIR --stage FILE [options]\n"
        "Writes an update package folder: update.json (the manifest), the updater stage,\n"
        "firmware.dfu, radio.rps, coproc.rps and resources.tar (each when given).\n"
        "  --stage FILE          the updater stage image (its CRC goes into the manifest)\n"
        "  --firmware BIN        main firmware as a raw binary, packed into a DfuSe file\n"
        "  --address ADDR        where --firmware goes (default 0x08000000; a multiple of\n"
        "                        8192 below 0x08200000)\n"
        "  --dfu FILE            a ready DfuSe file instead of --firmware (checked)\n"
        "  --radio FILE          SiWx917 radio-stack image\n"
        "  --coproc-fw FILE      SiWx917 application image\n"
        "  --resources DIR       folder unpacked into /ext; a resource manifest is added\n"
        "  --resources-format F  tar (default: the updater opens the archive as plain tar),\n"
        "                        gzip or heatshrink (for other readers of the package)\n"
        "  --target N            hardware target (default 21)\n"
        "  --name TEXT           display name of the update\n"
        "  --card IMAGE          stage the package on IMAGE (made when missing)\n"
        "  --card-size SIZE      size of a new card image (default 1G; over 256M)\n"
        "  --card-dir PATH       package folder on the card (default /ext/update)\n"
        "  --skip PART           session flag false: firmware, coproc-fw, radio, resources\n"
        "                        (repeatable)\n"
        "  --session-text TEXT   write TEXT as the session file instead\n"
        "  --no-session          stage no session file\n"
        "  --broken KIND         write a package the device refuses, for tests:\n"
        "                        dfu-crc, dfu-vendor, dfu-misaligned, dfu-overlap,\n"
        "                        stage-crc, tar-damaged, tar-escape\n");
}

std::vector<uint8_t> read_file(const std::string& path, const char* what) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        fail(std::string(what) + " " + path + ": " + std::strerror(errno));
    }
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
        data.insert(data.end(), buf, buf + n);
    }
    bool error = std::ferror(file);
    std::fclose(file);
    if (error) {
        fail(std::string(what) + " " + path + ": read error");
    }
    return data;
}

void write_file(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        fail(path + ": " + std::strerror(errno));
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    if (std::fclose(file) != 0 || !ok) {
        fail(path + ": write error");
    }
}

void put_le(std::vector<uint8_t>& out, uint32_t value, unsigned bytes) {
    for (unsigned i = 0; i < bytes; i++) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

uint32_t get_le(const std::vector<uint8_t>& in, size_t at, unsigned bytes) {
    uint32_t v = 0;
    for (unsigned i = 0; i < bytes; i++) {
        v |= uint32_t(in[at + i]) << (8 * i);
    }
    return v;
}

uint32_t crc32_of(const uint8_t* data, size_t n) {
    return uint32_t(crc32(0, data, uInt(n)));
}

struct Element {
    uint32_t address;
    std::vector<uint8_t> data;
};

// DfuSe: prefix, one target, the elements, the suffix with the device's ids.
std::vector<uint8_t> build_dfu(const std::vector<Element>& elements, uint16_t vendor) {
    std::vector<uint8_t> body;
    for (const Element& e : elements) {
        put_le(body, e.address, 4);
        put_le(body, uint32_t(e.data.size()), 4);
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    std::vector<uint8_t> file = {'D', 'f', 'u', 'S', 'e', 1};
    put_le(file, uint32_t(11 + 274 + body.size()), 4);
    file.push_back(1);
    const char sig[] = "Target";
    file.insert(file.end(), sig, sig + 6);
    file.push_back(0);  // alternate setting
    file.push_back(1);  // named
    file.insert(file.end(), 3, 0);
    std::string name = "Firmware";
    name.resize(255, '\0');
    file.insert(file.end(), name.begin(), name.end());
    put_le(file, uint32_t(body.size()), 4);
    put_le(file, uint32_t(elements.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    put_le(file, kDevice, 2);
    put_le(file, kProduct, 2);
    put_le(file, vendor, 2);
    put_le(file, 0x011A, 2);
    file.push_back('U');
    file.push_back('F');
    file.push_back('D');
    file.push_back(16);
    // The stored CRC is the register over every byte before it, not inverted.
    put_le(file, ~crc32_of(file.data(), file.size()), 4);
    return file;
}

// The checks the device makes on a DfuSe file, with the first broken rule.
std::string dfu_problem(const std::vector<uint8_t>& f) {
    if (f.size() < 11 + 16) {
        return "too short for a DfuSe file";
    }
    if (std::memcmp(f.data(), "DfuSe", 5) != 0 || f[5] != 1) {
        return "no DfuSe version 1 prefix";
    }
    if (get_le(f, 6, 4) != f.size() - 16) {
        return "the prefix's image size is not the file size minus 16";
    }
    if (f[10] == 0) {
        return "no targets";
    }
    size_t s = f.size() - 16;
    if (f[s + 11] != 16 || get_le(f, s + 6, 2) != 0x011A) {
        return "the suffix is not a DFU 1.1a suffix of 16 bytes";
    }
    if (get_le(f, s + 4, 2) != kVendor || get_le(f, s + 2, 2) != kProduct ||
        get_le(f, s, 2) != kDevice) {
        return "the suffix is not for this device (vendor 0483, product DF11, device FFFF)";
    }
    if (crc32_of(f.data(), f.size()) != 0xFFFFFFFFu) {
        return "the suffix CRC does not match the file";
    }
    // Elements: page-aligned, inside the writable flash.
    size_t at = 11;
    for (unsigned t = 0; t < f[10]; t++) {
        if (at + 274 > s) {
            return "a target prefix runs past the data";
        }
        uint32_t elements = get_le(f, at + 270, 4);
        at += 274;
        for (uint32_t e = 0; e < elements; e++) {
            if (at + 8 > s) {
                return "an element header runs past the data";
            }
            uint32_t address = get_le(f, at, 4);
            uint32_t size = get_le(f, at + 4, 4);
            if (address % kPageSize != 0) {
                return "an element does not start on an 8192-byte page";
            }
            if (address < kFlashBase || uint64_t(address) + size >= kFlashWritableEnd) {
                return "an element lies outside the first 2 MiB of flash";
            }
            at += 8 + uint64_t(size);
            if (at > s) {
                return "an element's data runs past the file";
            }
        }
    }
    return "";
}

// ---- MD5 for the resource manifest's content hashes -------------------------------------

struct Md5 {
    uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    void block(const uint8_t* p) {
        static const uint32_t k[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
            0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
            0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
            0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
            0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
            0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
            0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
            0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
            0xeb86d391};
        static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t w[16];
        for (int i = 0; i < 16; i++) {
            w[i] = uint32_t(p[4 * i]) | uint32_t(p[4 * i + 1]) << 8 | uint32_t(p[4 * i + 2]) << 16 |
                   uint32_t(p[4 * i + 3]) << 24;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (int i = 0; i < 64; i++) {
            uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            uint32_t t = d;
            d = c;
            c = b;
            uint32_t x = a + f + k[i] + w[g];
            b = b + ((x << r[i]) | (x >> (32 - r[i])));
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
    std::string hex(const std::vector<uint8_t>& data) {
        std::vector<uint8_t> m = data;
        uint64_t bits = uint64_t(data.size()) * 8;
        m.push_back(0x80);
        while (m.size() % 64 != 56) {
            m.push_back(0);
        }
        for (int i = 0; i < 8; i++) {
            m.push_back(uint8_t(bits >> (8 * i)));
        }
        for (size_t i = 0; i < m.size(); i += 64) {
            block(&m[i]);
        }
        std::string out;
        char buf[3];
        for (uint32_t v : h) {
            for (int i = 0; i < 4; i++) {
                std::snprintf(buf, sizeof buf, "%02x", unsigned(v >> (8 * i)) & 0xFF);
                out += buf;
            }
        }
        return out;
    }
};

// ---- Resources: a ustar archive with the resource manifest first -------------------------

struct Entry {
    std::string name;  // relative, "/"-separated
    bool directory;
    std::vector<uint8_t> data;
};

void walk(const std::string& root, const std::string& rel, std::vector<Entry>* out) {
    std::string path = rel.empty() ? root : root + "/" + rel;
    DIR* dir = opendir(path.c_str());
    if (!dir) {
        fail("resources " + path + ": " + std::strerror(errno));
    }
    std::vector<std::string> names;
    while (dirent* d = readdir(dir)) {
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
            names.push_back(d->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string child = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (stat((root + "/" + child).c_str(), &st) != 0) {
            fail("resources " + child + ": " + std::strerror(errno));
        }
        if (S_ISDIR(st.st_mode)) {
            out->push_back({child, true, {}});
            walk(root, child, out);
        } else if (S_ISREG(st.st_mode)) {
            out->push_back({child, false, read_file(root + "/" + child, "resource")});
        } else {
            fail("resources " + child + ": neither a file nor a folder");
        }
    }
}

void tar_header(std::vector<uint8_t>& out, const std::string& name, bool directory, size_t size) {
    uint8_t h[512] = {};
    std::string stored = directory ? name + "/" : name;
    if (stored.size() > 100) {
        fail("resource name longer than 100 bytes, the archive cannot hold it: " + name);
    }
    std::memcpy(h, stored.data(), stored.size());
    std::snprintf(reinterpret_cast<char*>(h + 100), 8, "%07o", directory ? 0755 : 0644);
    std::snprintf(reinterpret_cast<char*>(h + 108), 8, "%07o", 0);
    std::snprintf(reinterpret_cast<char*>(h + 116), 8, "%07o", 0);
    std::snprintf(reinterpret_cast<char*>(h + 124), 12, "%011lo", (unsigned long)size);
    std::snprintf(reinterpret_cast<char*>(h + 136), 12, "%011o", 0);
    h[156] = directory ? '5' : '0';
    std::memcpy(h + 257, "ustar", 6);
    h[263] = '0';
    h[264] = '0';
    std::memset(h + 148, ' ', 8);
    unsigned sum = 0;
    for (uint8_t b : h) {
        sum += b;
    }
    std::snprintf(reinterpret_cast<char*>(h + 148), 8, "%06o", sum);
    out.insert(out.end(), h, h + 512);
}

std::vector<uint8_t> build_tar(const std::vector<Entry>& entries) {
    std::vector<uint8_t> out;
    for (const Entry& e : entries) {
        tar_header(out, e.name, e.directory, e.data.size());
        out.insert(out.end(), e.data.begin(), e.data.end());
        out.resize((out.size() + 511) / 512 * 512, 0);
    }
    out.resize(out.size() + 1024, 0);
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream z = {};
    if (deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        fail("zlib: cannot start compressing");
    }
    std::vector<uint8_t> out(deflateBound(&z, uLong(in.size())) + 64);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        fail("zlib: compression failed");
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The heatshrink archive: the 7-byte stream header, then the stream.
std::vector<uint8_t> heatshrink(const std::vector<uint8_t>& in) {
    constexpr uint8_t kWindow = 12, kLookahead = 4;
    std::vector<uint8_t> out = {'H', 'S', 'D', 'S', 1, kWindow, kLookahead};
    std::vector<uint8_t> body(in.size() * 9 / 8 + 16);
    size_t n =
        heatshrink_encode(kWindow, kLookahead, in.data(), in.size(), body.data(), body.size());
    if (n == 0) {
        fail("heatshrink: encoding failed");
    }
    out.insert(out.end(), body.begin(), body.begin() + long(n));
    return out;
}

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

bool parse_number(const std::string& text, unsigned long max, unsigned long* out) {
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || errno != 0 || v > max || text[0] == '-') {
        return false;
    }
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    std::set<std::string> skip;
    bool no_session = false;
    const std::set<std::string> valued = {
        "--out",       "--stage",     "--firmware",         "--address",     "--dfu",  "--radio",
        "--coproc-fw", "--resources", "--resources-format", "--target",      "--name", "--card",
        "--card-dir",  "--card-size", "--broken",           "--session-text"};
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help(stdout);
            return 0;
        }
        if (arg == "--no-session") {
            no_session = true;
        } else if (arg == "--skip") {
            if (i + 1 >= argc) {
                fail("--skip needs a part (firmware, coproc-fw, radio, resources)");
            }
            std::string part = argv[++i];
            if (part != "firmware" && part != "coproc-fw" && part != "radio" &&
                part != "resources") {
                fail("--skip " + part + ": not one of firmware, coproc-fw, radio, resources");
            }
            skip.insert(part);
        } else if (valued.count(arg)) {
            if (i + 1 >= argc) {
                fail(arg + " needs a value");
            }
            opt[arg] = argv[++i];
        } else {
            help(stderr);
            fail("unknown option '" + arg + "'");
        }
    }
    if (!opt.count("--out")) {
        fail("--out DIR is required (see --help)");
    }
    if (!opt.count("--stage")) {
        fail("--stage FILE is required: the manifest carries the stage image's CRC");
    }
    if (opt.count("--firmware") && opt.count("--dfu")) {
        fail("--firmware and --dfu both given; the package holds one main firmware");
    }
    const std::string broken = opt.count("--broken") ? opt["--broken"] : "";
    const std::set<std::string> kinds = {
        "",          "dfu-crc",     "dfu-vendor", "dfu-misaligned", "dfu-overlap",
        "stage-crc", "tar-damaged", "tar-escape"};
    if (!kinds.count(broken)) {
        fail("--broken " + broken + ": unknown kind (see --help)");
    }
    unsigned long target = 21;
    if (opt.count("--target") && !parse_number(opt["--target"], 255, &target)) {
        fail("--target " + opt["--target"] + ": not a hardware target 0..255");
    }
    const std::string out = opt["--out"];
    if (mkdir(out.c_str(), 0755) != 0 && errno != EEXIST) {
        fail(out + ": " + std::strerror(errno));
    }

    std::string manifest = "{\n  \"version\": 1,\n  \"target\": " + std::to_string(target) + ",\n";
    // Stage.
    std::vector<uint8_t> stage = read_file(opt["--stage"], "stage");
    if (stage.empty()) {
        fail("stage " + opt["--stage"] + ": empty");
    }
    uint32_t stage_crc = crc32_of(stage.data(), stage.size());
    if (broken == "stage-crc") {
        stage_crc ^= 1;
    }
    write_file(out + "/updater.bin", stage);
    manifest += "  \"updater_stage\": \"updater.bin\",\n  \"updater_stage_crc32\": " +
                std::to_string(stage_crc) + ",\n";

    // Main firmware.
    bool dfu_kind = broken.rfind("dfu-", 0) == 0;
    if (dfu_kind && !opt.count("--firmware")) {
        fail("--broken " + broken + " needs --firmware");
    }
    if (opt.count("--firmware") || opt.count("--dfu")) {
        std::vector<uint8_t> dfu;
        if (opt.count("--firmware")) {
            unsigned long address = kFlashBase;
            if (opt.count("--address") && !parse_number(opt["--address"], 0xFFFFFFFFul, &address)) {
                fail("--address " + opt["--address"] + ": not an address");
            }
            std::vector<uint8_t> bin = read_file(opt["--firmware"], "firmware");
            if (bin.empty()) {
                fail("firmware " + opt["--firmware"] + ": empty");
            }
            std::vector<Element> elements = {{uint32_t(address), bin}};
            if (broken == "dfu-misaligned") {
                elements[0].address += kPageSize / 2;
            } else if (broken == "dfu-overlap") {
                // The second element rewrites the first one's page: the compare pass fails.
                std::vector<uint8_t> other(bin.size() < kPageSize ? bin.size() : kPageSize);
                for (size_t i = 0; i < other.size(); i++) {
                    other[i] = uint8_t(~bin[i]);
                }
                elements.push_back({uint32_t(address), other});
            }
            dfu = build_dfu(elements, broken == "dfu-vendor" ? 0x1234 : kVendor);
            if (broken == "dfu-crc") {
                dfu[dfu.size() / 2] ^= 0x40;
            }
        } else {
            dfu = read_file(opt["--dfu"], "DfuSe file");
        }
        std::string problem = dfu_problem(dfu);
        if (dfu_kind) {
            problem.clear();
        }
        if (!problem.empty()) {
            fail(std::string(opt.count("--dfu") ? "DfuSe file " + opt["--dfu"]
                                                : "firmware at " + opt["--address"]) +
                 ": " + problem);
        }
        write_file(out + "/firmware.dfu", dfu);
        manifest += "  \"updater_dfu\": \"firmware.dfu\",\n";
    }
    // Co-processor images.
    const struct {
        const char* option;
        const char* file;
        const char* key;
    } coproc[] = {{"--radio", "radio.rps", "updater_sil_radio_fw"},
                  {"--coproc-fw", "coproc.rps", "updater_sil_fw"}};
    for (const auto& c : coproc) {
        if (!opt.count(c.option)) {
            continue;
        }
        std::vector<uint8_t> image = read_file(opt[c.option], "co-processor image");
        if (image.empty()) {
            fail(std::string(c.option) + " " + opt[c.option] + ": empty image");
        }
        write_file(out + "/" + c.file, image);
        manifest += std::string("  \"") + c.key + "\": \"" + c.file + "\",\n";
    }
    // Resources.
    if (opt.count("--resources")) {
        std::string format = opt.count("--resources-format") ? opt["--resources-format"] : "tar";
        if (format != "tar" && format != "gzip" && format != "heatshrink") {
            fail("--resources-format " + format + ": tar, gzip or heatshrink");
        }
        std::vector<Entry> entries;
        walk(opt["--resources"], "", &entries);
        std::string list = "V:0\nT:0\n";
        for (const Entry& e : entries) {
            if (e.name == "Manifest") {
                fail("resources: a file named Manifest would replace the resource manifest");
            }
            list += e.directory ? "D:" + e.name + "\n"
                                : "F:" + Md5().hex(e.data) + ":" + std::to_string(e.data.size()) +
                                      ":" + e.name + "\n";
        }
        entries.insert(entries.begin(), Entry{"Manifest", false, {list.begin(), list.end()}});
        if (broken == "tar-escape") {
            entries.push_back({"../escaped.txt", false, {'x'}});
        }
        std::vector<uint8_t> tar = build_tar(entries);
        if (broken == "tar-damaged") {
            // The second header's checksum no longer holds.
            size_t second = 512 + (entries[0].data.size() + 511) / 512 * 512;
            tar[second + 148] ^= 0x07;
        }
        std::string name = format == "gzip"         ? "resources.tar.gz"
                           : format == "heatshrink" ? "resources.tar.hs"
                                                    : "resources.tar";
        write_file(out + "/" + name, format == "gzip"         ? gzip(tar)
                                     : format == "heatshrink" ? heatshrink(tar)
                                                              : tar);
        manifest += "  \"updater_resources\": \"" + name + "\",\n";
    }
    manifest += "  \"update_name\": " + json_text(opt.count("--name") ? opt["--name"] : "update") +
                ",\n" + "  \"security_flags\": 0\n}\n";
    write_file(out + "/update.json", {manifest.begin(), manifest.end()});

    if (!opt.count("--card")) {
        return 0;
    }
    std::string card = opt["--card"];
    std::string dir = opt.count("--card-dir") ? opt["--card-dir"] : "/ext/update";
    if (dir.rfind("/ext/", 0) != 0 || dir.size() <= 5 || dir.back() == '/') {
        fail("--card-dir " + dir + ": a folder under /ext");
    }
    if (access(card.c_str(), F_OK) != 0) {
        run_mkcard({"create", card, opt.count("--card-size") ? opt["--card-size"] : "1G"});
    }
    // A package staged before under the same folder goes first.
    run_mkcard({"rm", card, dir}, false);
    run_mkcard({"put", card, out, dir});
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
    if (!no_session) {
        std::string session = opt.count("--session-text") ? opt["--session-text"] : "";
        if (session.empty()) {
            auto flag = [&](const char* part) { return skip.count(part) ? "false" : "true"; };
            session = std::string("{\n\t\"do_update_u5_firmware\":\t") + flag("firmware") +
                      ",\n\t\"do_update_917_firmware\":\t" + flag("coproc-fw") +
                      ",\n\t\"do_update_917_radio_stack\":\t" + flag("radio") +
                      ",\n\t\"do_update_resources\":\t" + flag("resources") + "\n}";
        }
        write_file(tmp, {session.begin(), session.end()});
        run_mkcard({"put", card, tmp, "/ext/.update_session.json"});
    }
    std::remove(tmp.c_str());
    return 0;
}
