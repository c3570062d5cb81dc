/*
 * Implements a growable byte string that keeps short text inside its handle and longer text in a
 * heap block. Operations on an existing string first check its contract, then reach the text
 * through accessors that pick the current representation. Setting and appending go through two
 * byte-level helpers, which make room by the growth rule and find their source again if it lay in
 * the block that moved. Formatting writes into the string's own storage first and repeats into a
 * new block when that was too small. Edits finish by setting the size, which also writes the
 * terminator the next contract check looks for.
 */
#include "core/string.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/print.h"
#include "core/string_i.h"

namespace {

// Puts the text in a heap block of `capacity` bytes (more than it needs and
// than the inline form holds).
void m_string_to_heap(QuorString* v, size_t capacity) {
    if (m_string_inline(v)) {
        // The inline text and its length share a union with the heap fields. Both must be read
        // before heap.size is written, and before ptr is set, because a non-null ptr is what marks
        // the string as being on the heap.
        size_t size = m_string_size(v);
        char* block = (char*)malloc(capacity);
        if (block == nullptr)
            abort();
        memcpy(block, v->u.small, size + 1);
        v->ptr = block;
        v->u.heap.size = size;
    } else {
        // realloc carries the text and terminator along, and heap.size stays valid. This branch
        // also serves reserve when it shrinks a block.
        char* block = (char*)realloc(v->ptr, capacity);
        if (block == nullptr)
            abort();
        v->ptr = block;
    }
    v->u.heap.alloc = capacity;
}

// Makes room for n bytes, terminator included, by the growth rule: n plus
// half of n. Keeps the text.
void m_string_fit(QuorString* v, size_t n) {
    size_t capacity = m_string_capacity(v);
    if (n <= capacity)
        return;
    // Appending a seventh byte needs n = 8 and gives a block of 12, so the next four single-byte
    // appends need no allocation.
    size_t grown = n + n / 2;
    if (grown <= capacity)
        abort();
    m_string_to_heap(v, grown);
}

// Sum of sizes where an overflow can only come from a broken caller.
inline size_t m_string_add(size_t a, size_t b) {
    // Written as a subtraction so that the test itself cannot wrap.
    if (b > SIZE_MAX - a)
        abort();
    return a + b;
}

inline bool m_string_points_into(const QuorString* v, const char* p) {
    const char* text = m_string_text(v);
    // Compared as integers because p may belong to an unrelated object, where ordering raw
    // pointers has no defined result. The range covers the whole capacity, so a pointer to the
    // terminator counts as inside.
    uintptr_t at = (uintptr_t)p;
    return at >= (uintptr_t)text && at < (uintptr_t)text + m_string_capacity(v);
}

void m_string_set_bytes(QuorString* v, const char* bytes, size_t n) {
    // Growing may move the block the bytes come from.
    size_t offset = m_string_points_into(v, bytes) ? (size_t)(bytes - m_string_text(v)) : SIZE_MAX;
    m_string_fit(v, m_string_add(n, 1));
    if (offset != SIZE_MAX)
        bytes = m_string_text(v) + offset;
    // The ranges can overlap when the source is part of this string: setting a 20-byte text to its
    // own tail at offset 16 moves 4 bytes to the front.
    memmove(m_string_text(v), bytes, n);
    m_string_set_size(v, n);
}

void m_string_cat_bytes(QuorString* v, const char* bytes, size_t n) {
    size_t size = m_string_size(v);
    size_t offset = m_string_points_into(v, bytes) ? (size_t)(bytes - m_string_text(v)) : SIZE_MAX;
    // Appending "abcd" to itself asks for 4 + 4 + 1 = 9 bytes and gets 13. The text moves to the
    // heap, and the source is found again at offset 0 of the new block.
    m_string_fit(v, m_string_add(m_string_add(size, n), 1));
    if (offset != SIZE_MAX)
        bytes = m_string_text(v) + offset;
    memmove(m_string_text(v) + size, bytes, n);
    m_string_set_size(v, size + n);
}

// Leaves a valid empty inline string, not a dangling one, so reset can hand it back for further
// use while free goes on to drop the handle.
void m_string_release(QuorString* v) {
    if (!m_string_inline(v))
        free(v->ptr);
    m_string_init(v);
}

}  // namespace

extern "C" {

QuorString* quor_string_alloc(void) {
    QuorString* v = (QuorString*)malloc(sizeof(QuorString));
    if (v == nullptr)
        abort();
    m_string_init(v);
    return v;
}

QuorString* quor_string_alloc_set_str(const char* cstr) {
    QuorString* v = quor_string_alloc();
    quor_string_set_str(v, cstr);
    return v;
}

QuorString* quor_string_alloc_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    QuorString* v = quor_string_alloc_vprintf(format, args);
    va_end(args);
    return v;
}

QuorString* quor_string_alloc_vprintf(const char* format, va_list args) {
    QuorString* v = quor_string_alloc();
    quor_string_vprintf(v, format, args);
    return v;
}

// Unlike the C library's free, this crashes on a null handle. The text block goes first because
// its address is stored in the handle.
void quor_string_free(QuorString* v) {
    m_string_contract(v);
    m_string_release(v);
    free(v);
}

void quor_string_reset(QuorString* v) {
    m_string_contract(v);
    m_string_release(v);
}

void quor_string_reserve(QuorString* v, size_t alloc) {
    m_string_contract(v);
    size_t size = m_string_size(v);
    // Room for the present text is the lower limit, so a small request shrinks the block but never
    // cuts the text.
    size_t capacity = alloc > size + 1 ? alloc : size + 1;
    if (capacity <= QUOR_STRING_INLINE_CAPACITY) {
        if (!m_string_inline(v)) {
            // m_string_init clears ptr, so the block's address is saved first. The block is freed
            // only after its bytes, at most 6, are back in the handle.
            char* block = v->ptr;
            m_string_init(v);
            memcpy(v->u.small, block, size);
            m_string_set_size(v, size);
            free(block);
        }
        return;
    }
    // Bypasses the growth rule: a 20-byte text reserved with 0 ends up with exactly 21 bytes.
    m_string_to_heap(v, capacity);
}

const char* quor_string_get_cstr(const QuorString* v) {
    m_string_contract(v);
    // For short text this points into the handle itself, so a later move to the heap invalidates
    // it just as a reallocation would.
    return m_string_text(v);
}

size_t quor_string_size(const QuorString* v) {
    m_string_contract(v);
    return m_string_size(v);
}

bool quor_string_empty(const QuorString* v) {
    m_string_contract(v);
    return m_string_size(v) == 0;
}

char quor_string_get_char(const QuorString* v, size_t index) {
    m_string_contract(v);
    quor_string_contract(index < m_string_size(v));
    return m_string_text(v)[index];
}

void quor_string_set(QuorString* v, const QuorString* source) {
    m_string_contract(v);
    m_string_contract(source);
    if (v == source)
        return;
    m_string_set_bytes(v, m_string_text(source), m_string_size(source));
}

void quor_string_set_str(QuorString* v, const char* cstr) {
    m_string_contract(v);
    quor_string_contract(cstr != M_STRING_NULL);
    m_string_set_bytes(v, cstr, strlen(cstr));
}

void quor_string_set_strn(QuorString* v, const char* str, size_t n) {
    m_string_contract(v);
    quor_string_contract(str != M_STRING_NULL);
    // At most n bytes of str are examined, so it needs no terminator within them. ("abcdef", 3)
    // stores 3 bytes and ("ab", 10) stores 2.
    m_string_set_bytes(v, str, m_bounded_length(str, n));
}

void quor_string_cat(QuorString* v, const QuorString* v2) {
    m_string_contract(v);
    m_string_contract(v2);
    // v and v2 may be the same string: the length is read before anything grows, and the helper
    // follows the text if it moves.
    m_string_cat_bytes(v, m_string_text(v2), m_string_size(v2));
}

void quor_string_cat_str(QuorString* v, const char* str) {
    m_string_contract(v);
    quor_string_contract(str != M_STRING_NULL);
    m_string_cat_bytes(v, str, strlen(str));
}

void quor_string_push_back(QuorString* v, char c) {
    m_string_contract(v);
    // Passes an explicit length of 1, so a zero byte is stored like any other, which the
    // strlen-based functions cannot do.
    m_string_cat_bytes(v, &c, 1);
}

int quor_string_printf(QuorString* v, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = quor_string_vprintf(v, format, args);
    va_end(args);
    return result;
}

int quor_string_vprintf(QuorString* v, const char* format, va_list args) {
    m_string_contract(v);
    quor_string_contract(format != M_STRING_NULL);
    va_list again;
    // The first pass uses up args, so a possible second pass needs its own copy.
    va_copy(again, args);
    int length = quor_vsnprintf(m_string_text(v), m_string_capacity(v), format, args);
    if (length < 0) {
        va_end(again);
        // The failed pass may have overwritten the old text and its terminator; emptying the
        // string makes it meet the contract again.
        m_string_set_size(v, 0);
        return length;
    }
    // The length counts the full result even when it was cut off. A result of 40 bytes in an
    // inline string needs 41, more than 7, and leads to a block of 61.
    size_t needed = m_string_add((size_t)length, 1);
    size_t capacity = m_string_capacity(v);
    if (needed > capacity) {
        // A fresh block, freed old one only afterwards: an argument that
        // points into this string stays readable during the second pass.
        size_t grown = needed + needed / 2;
        if (grown <= capacity)
            abort();
        char* block = (char*)malloc(grown);
        if (block == nullptr)
            abort();
        int second = quor_vsnprintf(block, grown, format, again);
        // Both passes must agree on a result that fits; otherwise the length stored below would
        // not match the block.
        quor_string_contract(second >= 0 && (size_t)second < grown);
        // Must be asked before ptr is replaced, since afterwards the string looks as if it were on
        // the heap and the old block's address is gone.
        if (!m_string_inline(v))
            free(v->ptr);
        v->ptr = block;
        v->u.heap.alloc = grown;
        length = second;
    }
    va_end(again);
    m_string_set_size(v, (size_t)length);
    return length;
}

int quor_string_cat_printf(QuorString* v, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = quor_string_cat_vprintf(v, format, args);
    va_end(args);
    return result;
}

int quor_string_cat_vprintf(QuorString* v, const char* format, va_list args) {
    m_string_contract(v);
    // Formatting into a separate string keeps v untouched if it fails, and keeps arguments that
    // point into v readable until the append.
    QuorString* part = quor_string_alloc();
    int length = quor_string_vprintf(part, format, args);
    if (length >= 0)
        quor_string_cat(v, part);
    quor_string_free(part);
    return length;
}

int quor_string_cmp(const QuorString* s1, const QuorString* s2) {
    m_string_contract(s1);
    m_string_contract(s2);
    size_t n1 = m_string_size(s1);
    size_t n2 = m_string_size(s2);
    // Compares the common length only, embedded zeros included. On a tie the shorter text is
    // smaller: "ab" and "abc" agree over 2 bytes and give -1.
    int order = memcmp(m_string_text(s1), m_string_text(s2), n1 < n2 ? n1 : n2);
    if (order != 0)
        return order;
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

int quor_string_cmp_str(const QuorString* s1, const char* str) {
    m_string_contract(s1);
    quor_string_contract(str != M_STRING_NULL);
    size_t n1 = m_string_size(s1);
    size_t n2 = strlen(str);
    // str ends at its first zero, but s1 may contain zeros: a two-byte "a\0" compares greater than
    // "a".
    int order = memcmp(m_string_text(s1), str, n1 < n2 ? n1 : n2);
    if (order != 0)
        return order;
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

bool quor_string_start_with_str(const QuorString* v, const char* str) {
    m_string_contract(v);
    quor_string_contract(str != M_STRING_NULL);
    size_t n = strlen(str);
    return n <= m_string_size(v) && memcmp(m_string_text(v), str, n) == 0;
}

bool quor_string_end_with_str(const QuorString* v, const char* str) {
    m_string_contract(v);
    quor_string_contract(str != M_STRING_NULL);
    size_t n = strlen(str);
    size_t size = m_string_size(v);
    // The length test comes first, because size - n would wrap for a suffix longer than the text.
    return n <= size && memcmp(m_string_text(v) + size - n, str, n) == 0;
}

size_t quor_string_search_str(const QuorString* v, const char* needle, size_t start) {
    m_string_contract(v);
    quor_string_contract(needle != M_STRING_NULL);
    size_t size = m_string_size(v);
    quor_string_contract(M_STRING_INDEX_IN(start, m_string_size(v) + 1));
    size_t n = strlen(needle);
    const char* text = m_string_text(v);
    // Stops once fewer than n bytes remain: in the 9-byte "a/bb/a/bb", searching "bb" from 8
    // leaves one byte and fails. An empty needle matches at start, unless start equals the length.
    for (size_t at = start; at < size && n <= size - at; at++) {
        if (memcmp(text + at, needle, n) == 0)
            return at;
    }
    return QUOR_STRING_FAILURE;
}

size_t quor_string_search_char(const QuorString* v, char c, size_t start) {
    m_string_contract(v);
    quor_string_contract(M_STRING_INDEX_IN(start, m_string_size(v) + 1));
    const char* text = m_string_text(v);
    const void* found = memchr(text + start, c, m_string_size(v) - start);
    return found == nullptr ? QUOR_STRING_FAILURE : (size_t)((const char*)found - text);
}

size_t quor_string_search_rchar(const QuorString* v, char c, size_t start) {
    m_string_contract(v);
    quor_string_contract(M_STRING_INDEX_IN(start, m_string_size(v) + 1));
    const char* text = m_string_text(v);
    // at stays one past the byte under test, so the countdown ends at start without an unsigned
    // index passing below 0.
    for (size_t at = m_string_size(v); at > start; at--) {
        if (text[at - 1] == c)
            return at - 1;
    }
    return QUOR_STRING_FAILURE;
}

void quor_string_left(QuorString* v, size_t index) {
    m_string_contract(v);
    // Only the length shrinks. The block and its capacity stay until reserve or reset.
    if (index < m_string_size(v))
        m_string_set_size(v, index);
}

void quor_string_right(QuorString* v, size_t index) {
    m_string_contract(v);
    size_t size = m_string_size(v);
    if (index >= size) {
        m_string_set_size(v, 0);
        return;
    }
    char* text = m_string_text(v);
    memmove(text, text + index, size - index);
    m_string_set_size(v, size - index);
}

void quor_string_replace_at(QuorString* v, size_t pos, size_t len, const char* str2) {
    m_string_contract(v);
    quor_string_contract(str2 != M_STRING_NULL);
    size_t size = m_string_size(v);
    // Avoids pos + len, which could wrap. Checking len first keeps the subtraction from wrapping
    // too.
    quor_string_contract(len <= m_string_size(v) && pos <= m_string_size(v) - len);

    // A replacement taken from the string itself would move under our feet.
    char* copy = nullptr;
    size_t n = strlen(str2);
    if (m_string_points_into(v, str2)) {
        copy = (char*)malloc(n + 1);
        if (copy == nullptr)
            abort();
        memcpy(copy, str2, n);
        str2 = copy;
    }
    size_t new_size = m_string_add(size - len, n);
    m_string_fit(v, m_string_add(new_size, 1));
    char* text = m_string_text(v);
    // The tail has to move before the replacement is written, or a longer one would overwrite it.
    // Putting "longer" over "old" in "/ext/old/file" moves the 5-byte tail from 8 to 11.
    memmove(text + pos + n, text + pos + len, size - pos - len);
    memcpy(text + pos, str2, n);
    m_string_set_size(v, new_size);
    free(copy);
}

void quor_string_trim(QuorString* v, const char* charac) {
    m_string_contract(v);
    quor_string_contract(charac != M_STRING_NULL);
    char* text = m_string_text(v);
    size_t size = m_string_size(v);
    // strchr would also find the set's terminator, which is never a member.
    auto in_set = [charac](char c) { return c != '\0' && strchr(charac, c) != nullptr; };
    // The end is trimmed first and then limits the front scan, so a text made only of set members
    // gives 0 bytes. With a space as the set, "  a b  " gives end 5 and begin 2, and 3 bytes move
    // to the front.
    size_t end = size;
    while (end > 0 && in_set(text[end - 1]))
        end--;
    size_t begin = 0;
    while (begin < end && in_set(text[begin]))
        begin++;
    memmove(text, text + begin, end - begin);
    m_string_set_size(v, end - begin);
}

}  // extern "C"
