// Memory-backed stand-ins for the Storage API calls the package library
// makes, plus the log and crash entries of the core runtime: a contract
// check that fires is a finding.
#include "tests/fuzz/fuzz_storage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/check.h"
#include "core/kernel.h"
#include "core/log.h"
#include "lib/storage/storage.h"

namespace fuzz_storage {
namespace {

// State of one successfully opened file. It keeps the path rather than a pointer to the bytes, so
// each call looks the contents up in g_files again and sees what other handles wrote.
struct Handle {
    std::string path;
    size_t pos = 0;
    bool write = false;
};

std::map<std::string, std::string> g_files;
std::set<std::string> g_dirs;
// Keyed by the caller's File address. An entry exists only between a successful open and the
// close, so a missing entry is how the calls below recognise an unusable handle.
std::map<File*, Handle> g_open;
std::string g_root;

void check_confined(const std::string& path) {
    if (g_root.empty()) {
        return;
    }
    // The added slash keeps siblings out: with root "/ext/a", "/ext/a/b" passes and "/ext/ab" does
    // not.
    bool inside = path == g_root || path.rfind(g_root + "/", 0) == 0;
    // A path such as "/ext/a/../b" passes the prefix test yet leaves the root, so ".." components
    // are looked for separately. A name like "..b" is still allowed.
    if (!inside || path.find("/../") != std::string::npos || path.ends_with("/..")) {
        fprintf(stderr, "write outside %s: %s\n", g_root.c_str(), path.c_str());
        abort();
    }
}

Handle* handle(File* file) {
    auto it = g_open.find(file);
    return it == g_open.end() ? nullptr : &it->second;
}

}  // namespace

void reset() {
    g_files.clear();
    // Opening a new file requires its parent in g_dirs, so "/ext" must be there from the start.
    // The root is cleared too, so confine_writes has to be called after reset.
    g_dirs = {"/ext"};
    g_open.clear();
    g_root.clear();
}
// Adds no parent folder and skips the confinement check; storage_file_open accepts such a file
// because it asks for a parent only when the file is new.
void put(const std::string& path, const std::string& content) {
    g_files[path] = content;
}
std::map<std::string, std::string>& files() {
    return g_files;
}
std::set<std::string>& dirs() {
    return g_dirs;
}
void confine_writes(const std::string& root) {
    g_root = root;
}

}  // namespace fuzz_storage

using namespace fuzz_storage;

extern "C" {

void quor_log_print_format(QuorLogLevel, const char*, const char*, ...) {}

void quor_delay_ms(uint32_t) {}  // no other task to wait for

QUOR_HAL_CPU_CRASH_ENTRY(__quor_crash_implementation) {
    // The message may be a small marker number instead of a pointer to text, and printing that
    // with %s would read a bad address.
    fprintf(stderr, "crash: %s at %s:%d\n", (uintptr_t)message < 3 ? "contract check" : message,
            file, line);
    abort();
}

const char* storage_error_get_desc(FS_Error) {
    return "error";
}

File* storage_file_alloc(Storage* storage) {
    // The zeroed type has to equal FileTypeClosed, or the first open would abort.
    File* file = (File*)calloc(1, sizeof(File));
    file->storage = storage;
    return file;
}

bool storage_file_close(File* file) {
    bool was = file->type != FileTypeClosed;
    g_open.erase(file);
    file->type = FileTypeClosed;
    return was;
}

void storage_file_free(File* file) {
    // Drops the g_open entry before the memory goes, since a later allocation may reuse the same
    // address as a key.
    storage_file_close(file);
    free(file);
}

bool storage_file_is_open(File* file) {
    return file->type != FileTypeClosed;
}

FS_Error storage_file_get_error(File* file) {
    return file->error_id;
}

bool storage_file_open(File* file, const char* path, FS_AccessMode access, FS_OpenMode mode) {
    if (file->type != FileTypeClosed) {
        abort();  // the real service refuses a second open of one handle
    }
    // Set before the checks, so a refused open also counts as open: the caller must close the
    // handle before trying again, or the test above aborts.
    file->type = FileTypeOpenFile;
    std::string p = path;
    bool exists = g_files.count(p) != 0;
    if (access & FSAM_WRITE) {
        // Comes before the existence checks, so even an open that would be refused aborts when its
        // path is outside the root.
        check_confined(p);
    }
    if ((mode & FSOM_OPEN_EXISTING) && !exists) {
        file->error_id = FSE_NOT_EXIST;
        return false;
    }
    // As the file system refuses it: a folder is not opened as a file.
    if (g_dirs.count(p)) {
        file->error_id = FSE_DENIED;
        return false;
    }
    if ((mode & FSOM_CREATE_NEW) && exists) {
        file->error_id = FSE_EXIST;
        return false;
    }
    // "/ext/a/b.txt" gives "/ext/a".
    std::string parent = p.substr(0, p.rfind('/'));
    if (!exists && !g_dirs.count(parent)) {
        file->error_id = FSE_NOT_EXIST;
        return false;
    }
    if (mode & FSOM_CREATE_ALWAYS) {
        g_files[p].clear();
    } else {
        // The lookup itself creates an empty file when there is none and leaves existing contents
        // alone.
        g_files[p];
    }
    g_open[file] = {p, 0, (access & FSAM_WRITE) != 0};
    file->error_id = FSE_OK;
    return true;
}

size_t storage_file_read(File* file, void* buff, size_t to_read) {
    Handle* h = handle(file);
    if (!h) {
        file->error_id = FSE_INVALID_PARAMETER;
        return 0;
    }
    const std::string& data = g_files[h->path];
    // With 10 bytes and position 8, a request for 4 returns 2. The comparison comes first because
    // the position can lie past the end after another handle truncates, and the subtraction would
    // wrap.
    size_t n = h->pos < data.size() ? std::min(to_read, data.size() - h->pos) : 0;
    memcpy(buff, data.data() + h->pos, n);
    h->pos += n;
    file->error_id = FSE_OK;
    return n;
}

size_t storage_file_write(File* file, const void* buff, size_t to_write) {
    Handle* h = handle(file);
    if (!h || !h->write) {
        file->error_id = FSE_DENIED;
        return 0;
    }
    std::string& data = g_files[h->path];
    if (data.size() < h->pos + to_write) {
        // Only grows the file: writing 4 bytes at position 8 of 10 gives 12, while an overwrite in
        // the middle keeps the tail.
        data.resize(h->pos + to_write);
    }
    memcpy(data.data() + h->pos, buff, to_write);
    h->pos += to_write;
    return to_write;
}

bool storage_file_seek(File* file, uint32_t offset, bool from_start) {
    Handle* h = handle(file);
    if (!h) {
        return false;
    }
    size_t target = from_start ? offset : h->pos + offset;
    // Stops at the end of the file, so a seek never extends it.
    h->pos = std::min(target, g_files[h->path].size());
    return true;
}

uint64_t storage_file_tell(File* file) {
    Handle* h = handle(file);
    return h ? h->pos : 0;
}

uint64_t storage_file_size(File* file) {
    Handle* h = handle(file);
    return h ? g_files[h->path].size() : 0;
}

bool storage_file_eof(File* file) {
    Handle* h = handle(file);
    return !h || h->pos >= g_files[h->path].size();
}

bool storage_file_truncate(File* file) {
    Handle* h = handle(file);
    if (!h || !h->write) {
        return false;
    }
    g_files[h->path].resize(h->pos);
    return true;
}

bool storage_simply_mkpath(Storage*, const char* path) {
    std::string p = path;
    // Trailing slashes would otherwise end up in the stored name, and lookups by the plain path
    // would miss the folder.
    while (p.size() > 1 && p.back() == '/') {
        p.pop_back();
    }
    check_confined(p);
    // Registers each prefix in turn: "/ext/a/b" adds "/ext", "/ext/a" and "/ext/a/b". Starting at
    // 1 skips the leading slash. Folders added before a blocking file is met stay.
    for (size_t at = p.find('/', 1);; at = p.find('/', at + 1)) {
        std::string prefix = at == std::string::npos ? p : p.substr(0, at);
        if (g_files.count(prefix)) {
            return false;  // a file stands in the way
        }
        g_dirs.insert(prefix);
        if (at == std::string::npos) {
            break;
        }
    }
    return true;
}

FS_Error storage_common_remove(Storage*, const char* path) {
    return g_files.erase(path) || g_dirs.erase(path) ? FSE_OK : FSE_NOT_EXIST;
}

FS_Error storage_common_stat(Storage*, const char* path, FileInfo* info) {
    if (g_files.count(path) || g_dirs.count(path)) {
        return FSE_OK;
    }
    return FSE_NOT_EXIST;
}

void storage_get_next_filename(Storage*, const char*, const char* filename, const char*,
                               QuorString* nextfilename, uint8_t) {
    // Hands the wanted name back without searching for a free one, so it may already be taken.
    quor_string_set_str(nextfilename, filename);
}

}  // extern "C"
