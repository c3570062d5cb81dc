#include "lib/toolbox/path.h"

#include "core/check.h"

namespace {

const char* const path_whitespace = " \n\r\t";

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

}  // extern "C"
