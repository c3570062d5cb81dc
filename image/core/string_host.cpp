#include "core/string_i.h"

// The representation is hidden from callers; the host tests check it.
extern "C" {

size_t quor_string_capacity_host(const QuorString* v) {
    m_string_contract(v);
    return m_string_capacity(v);
}

bool quor_string_is_inline_host(const QuorString* v) {
    m_string_contract(v);
    return m_string_inline(v);
}

}  // extern "C"
