// Inside the strings: the handle's layout and the checks every operation
// makes, shared by the module and its host half.
#pragma once

#include <stddef.h>
#include <string.h>

#include "core/check.h"
#include "core/string.h"

// Texts of up to 6 bytes live in the handle: the text, its terminator and,
// in the last byte, the length. ptr is null while the text is inline.
#define QUOR_STRING_INLINE_CAPACITY 7

struct QuorString {
    char* ptr;
    union {
        struct {
            size_t size;
            size_t alloc;
        } heap;
        char small[QUOR_STRING_INLINE_CAPACITY + 1];
    } u;
};

// A failed contract stops the system with the condition's text as message;
// the condition is expanded first, so the message shows what was tested.
#define M_STRING_TEXT_(...) #__VA_ARGS__
#define M_STRING_TEXT(...) M_STRING_TEXT_(__VA_ARGS__)
#define quor_string_contract(condition)             \
    do {                                            \
        if (!(condition)) {                         \
            __quor_crash(M_STRING_TEXT(condition)); \
        }                                           \
    } while (0)

// Spelled out so that the crash messages read the same on every compiler.
// clang-format off
#define M_STRING_NULL ((void *)0)
#define M_STRING_INDEX_IN(index, bound) (index) >= ((index)-(index)) && (index) < (bound)
// clang-format on

namespace {

// strnlen is POSIX, not part of the chip's strict C library.
inline size_t m_bounded_length(const char* text, size_t limit) {
    const void* end = memchr(text, '\0', limit);
    return end == nullptr ? limit : (size_t)((const char*)end - text);
}

inline bool m_string_inline(const QuorString* v) {
    return v->ptr == nullptr;
}

inline size_t m_string_size(const QuorString* v) {
    return m_string_inline(v) ? (size_t)(unsigned char)v->u.small[QUOR_STRING_INLINE_CAPACITY]
                              : v->u.heap.size;
}

inline size_t m_string_capacity(const QuorString* v) {
    return m_string_inline(v) ? QUOR_STRING_INLINE_CAPACITY : v->u.heap.alloc;
}

inline char* m_string_text(QuorString* v) {
    return m_string_inline(v) ? v->u.small : v->ptr;
}

inline const char* m_string_text(const QuorString* v) {
    return m_string_inline(v) ? v->u.small : v->ptr;
}

// Sets the length and the terminator; the length must be below the capacity.
inline void m_string_set_size(QuorString* v, size_t size) {
    if (m_string_inline(v)) {
        v->u.small[QUOR_STRING_INLINE_CAPACITY] = (char)size;
        v->u.small[size] = '\0';
    } else {
        v->u.heap.size = size;
        v->ptr[size] = '\0';
    }
}

inline void m_string_init(QuorString* v) {
    v->ptr = nullptr;
    memset(v->u.small, 0, sizeof(v->u.small));
}

// Every operation that reads a string checks these first.
inline void m_string_contract(const QuorString* v) {
    quor_string_contract(v != M_STRING_NULL);
    quor_string_contract(m_string_size(v) < m_string_capacity(v));
    quor_string_contract(m_string_text(v)[m_string_size(v)] == 0);
}

}  // namespace
