// The dynamic byte string: paths, names, log lines, replies. Always
// zero-terminated; texts of up to 6 bytes live inside the handle (no heap
// block). Lengths and positions count bytes; no character set is implied.
// A string has no lock: one thread at a time, ownership moves with messages.
// Contract violations (null handle or text, index out of range) crash with
// the failed condition as message; running out of room calls abort.
#pragma once

#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>

#include "core/print.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuorString QuorString;

// What the searches return when nothing is found.
#define QUOR_STRING_FAILURE ((size_t)-1)

QuorString* quor_string_alloc(void);
QuorString* quor_string_alloc_set_str(const char* cstr);
QuorString* quor_string_alloc_printf(const char* format, ...) QUOR_PRINTF_FORMAT(1, 2);
QuorString* quor_string_alloc_vprintf(const char* format, va_list args);
void quor_string_free(QuorString* s);

// Releases any heap block; the string becomes empty.
void quor_string_reset(QuorString* s);
// Capacity becomes exactly max(alloc, length + 1); 7 or less moves the text
// back inside the handle.
void quor_string_reserve(QuorString* s, size_t alloc);

// Valid until the next change of the string.
const char* quor_string_get_cstr(const QuorString* s);
size_t quor_string_size(const QuorString* s);
bool quor_string_empty(const QuorString* s);
// index < length.
char quor_string_get_char(const QuorString* v, size_t index);

// No effect when source is s itself.
void quor_string_set(QuorString* s, const QuorString* source);
void quor_string_set_str(QuorString* s, const char* cstr);
// The first min(n, strlen(str)) bytes of str.
void quor_string_set_strn(QuorString* s, const char* str, size_t n);
void quor_string_cat(QuorString* v, const QuorString* v2);
void quor_string_cat_str(QuorString* v, const char* str);
void quor_string_push_back(QuorString* v, char c);

// Replace the content; returns the formatted length, or a negative value
// (string left empty) when formatting fails. The arguments must not point
// into v itself (v is the output buffer); cat_printf has no such limit.
int quor_string_printf(QuorString* v, const char* format, ...) QUOR_PRINTF_FORMAT(2, 3);
int quor_string_vprintf(QuorString* v, const char* format, va_list args);
// Append; returns the length of the appended part, not the new total.
int quor_string_cat_printf(QuorString* v, const char* format, ...) QUOR_PRINTF_FORMAT(2, 3);
int quor_string_cat_vprintf(QuorString* v, const char* format, va_list args);

// Byte-wise, unsigned; a proper prefix compares smaller.
int quor_string_cmp(const QuorString* s1, const QuorString* s2);
int quor_string_cmp_str(const QuorString* s1, const char* str);
// An empty str matches.
bool quor_string_start_with_str(const QuorString* v, const char* str);
bool quor_string_end_with_str(const QuorString* v, const char* str);

// Searches at or after start (start <= length; equal finds nothing).
// Return a position or QUOR_STRING_FAILURE.
size_t quor_string_search_str(const QuorString* v, const char* needle, size_t start);
size_t quor_string_search_char(const QuorString* v, char c, size_t start);
// The last occurrence of c at or after start.
size_t quor_string_search_rchar(const QuorString* v, char c, size_t start);

// Keep the first index bytes (no change when index >= length).
void quor_string_left(QuorString* v, size_t index);
// Drop the first index bytes (empty when index >= length).
void quor_string_right(QuorString* v, size_t index);
// Replace len bytes at pos with str2; pos + len <= length.
void quor_string_replace_at(QuorString* v, size_t pos, size_t len, const char* str2);
// Remove from both ends every byte that occurs in the zero-terminated set.
void quor_string_trim(QuorString* v, const char* charac);

#ifdef __cplusplus
}
#endif
