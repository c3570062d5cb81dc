#include "lib/toolbox/path.h"

#include "core/check.h"

namespace {

const char* const path_whitespace = " \n\r\t";

}  // namespace

namespace {

// The components of a path as spans of its text.
struct PathParts {
    static constexpr size_t kMax = 32;
    const char* start[kMax];
    size_t len[kMax];
    size_t count;
};

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// False when the path has more components than fit.
bool path_parts(const char* path, PathParts* parts) {
    parts->count = 0;
    for (const char* p = path; *p;) {
        while (is_separator(*p)) {
            p++;
        }
        const char* begin = p;
        while (*p && !is_separator(*p)) {
            p++;
        }
        size_t len = (size_t)(p - begin);
        while (len > 0 && (begin[len - 1] == '.' || begin[len - 1] == ' ') &&
               !(len == 2 && begin[0] == '.' && begin[1] == '.')) {
            len--;
        }
        if (len == 0) {
            continue;
        }
        if (len == 2 && begin[0] == '.' && begin[1] == '.') {
            if (parts->count > 0) {
                parts->count--;
            }
            continue;
        }
        if (parts->count == PathParts::kMax) {
            return false;
        }
        parts->start[parts->count] = begin;
        parts->len[parts->count] = len;
        parts->count++;
    }
    return true;
}

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

bool parts_equal(const PathParts& a, const PathParts& b) {
    for (size_t i = 0; i < a.count; i++) {
        if (a.len[i] != b.len[i]) {
            return false;
        }
        for (size_t k = 0; k < a.len[i]; k++) {
            if (fold(a.start[i][k]) != fold(b.start[i][k])) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" {

void path_cleanup(QuorString* path) {
    quor_check(path);
    quor_string_trim(path, path_whitespace);
    size_t size = quor_string_size(path);
    while (size > 1 && quor_string_get_char(path, size - 1) == '/')
        size--;
    quor_string_left(path, size);
}

void path_extract_dirname(const char* path, QuorString* dirname) {
    quor_check(path);
    quor_check(dirname);
    quor_string_set_str(dirname, path);
    path_cleanup(dirname);
    size_t last = quor_string_search_rchar(dirname, '/', 0);
    if (last != QUOR_STRING_FAILURE)
        quor_string_left(dirname, last);
}

void path_append(QuorString* path, const char* suffix) {
    quor_check(path);
    quor_check(suffix);
    path_cleanup(path);
    QuorString* part = quor_string_alloc_set_str(suffix);
    quor_string_trim(part, path_whitespace);
    quor_string_trim(part, "/");
    if (quor_string_cmp_str(path, "/") == 0) {
        quor_string_cat(path, part);
    } else if (quor_string_empty(path)) {
        quor_string_set(path, part);
    } else {
        quor_string_push_back(path, '/');
        quor_string_cat(path, part);
    }
    quor_string_free(part);
}

void path_concat(const char* path, const char* suffix, QuorString* out_path) {
    quor_check(path);
    quor_check(suffix);
    quor_check(out_path);
    quor_string_set_str(out_path, path);
    path_append(out_path, suffix);
}

bool path_has_parent_component(const char* path) {
    quor_check(path);
    const char* part = path;
    for (const char* p = path;; p++) {
        if (*p == '/' || *p == '\\' || *p == 0) {
            if (p - part == 2 && part[0] == '.' && part[1] == '.') {
                return true;
            }
            if (*p == 0) {
                return false;
            }
            part = p + 1;
        }
    }
}

bool path_same_file(const char* a, const char* b) {
    quor_check(a && b);
    PathParts pa, pb;
    return path_parts(a, &pa) && path_parts(b, &pb) && pa.count == pb.count && parts_equal(pa, pb);
}

}  // extern "C"
