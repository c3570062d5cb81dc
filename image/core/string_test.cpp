/*
 * Checks the strings through their public functions, with two host-only queries that reveal the
 * capacity and whether the text is inline. Most tests hold their strings in a small owning wrapper
 * and compare the content with a std::string built from pointer and length, so embedded zeros
 * count. Those tests call the functions directly. The contract tests at the end instead run each
 * body under the harness, because a broken contract stops the whole system, and then search the
 * log for the failed condition.
 */
#include "core/string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "harness/harness.h"

// The public header does not declare these two, so they are repeated here. With C linkage the
// linker does not compare parameter types, so the signatures have to be kept in step with the host
// definitions by hand.
extern "C" size_t quor_string_capacity_host(const QuorString* v);
extern "C" bool quor_string_is_inline_host(const QuorString* v);

namespace {

// Owns a string for the length of a test.
struct Str {
    QuorString* s;
    // Construction goes through set_str, so the starting text ends at its first zero byte. Tests
    // that need an embedded zero add it with push_back.
    explicit Str(const char* text = "") : s(quor_string_alloc_set_str(text)) {}
    ~Str() { quor_string_free(s); }
    // A copy would hold the same handle and free it a second time.
    Str(const Str&) = delete;
    Str& operator=(const Str&) = delete;
    // Uses the stored size, not the terminator, so bytes after an embedded zero are compared too.
    std::string text() const { return std::string(quor_string_get_cstr(s), quor_string_size(s)); }
    // Lets a Str be passed straight to the C functions. Ownership stays here, so a test must not
    // free the handle itself.
    operator QuorString*() const { return s; }
};

// Without the compiler's format checks, which reject the failing formats.
int vprintf_into(QuorString* s, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = quor_string_vprintf(s, fmt, args);
    va_end(args);
    return n;
}

int cat_vprintf_into(QuorString* s, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = quor_string_cat_vprintf(s, fmt, args);
    va_end(args);
    return n;
}

TEST(StringRepresentation, ShortTextsStayInlineAndGrowthIsHalfAgain) {
    Str s;
    EXPECT_TRUE(quor_string_is_inline_host(s));
    EXPECT_EQ(7u, quor_string_capacity_host(s));

    // Length after the append -> capacity: n needed (length + 1) gives n + n / 2.
    struct Step {
        size_t length;
        size_t capacity;
    };
    // Rows sit on both sides of a growth: 6 bytes still fit inline, the 7th needs 8 and gives 12,
    // the 12th needs 13 and gives 19, the 19th needs 20 and gives 30, the 30th needs 31 and gives
    // 46.
    const Step steps[] = {{6, 7}, {7, 12}, {11, 12}, {12, 19}, {18, 19}, {19, 30}, {30, 46}};
    std::string model;
    size_t step = 0;
    for (size_t length = 1; length <= 30; length++) {
        char c = (char)('a' + length % 26);
        quor_string_push_back(s, c);
        model.push_back(c);
        ASSERT_EQ(model, s.text());
        ASSERT_EQ(length <= 6, quor_string_is_inline_host(s)) << length;
        // The bound is tested first, so the table is not read past its end once the last row has
        // matched.
        if (step < sizeof(steps) / sizeof(steps[0]) && steps[step].length == length) {
            EXPECT_EQ(steps[step].capacity, quor_string_capacity_host(s)) << "length " << length;
            step++;
        }
    }
    // Proves that every row was reached; a skipped length would otherwise pass unnoticed.
    EXPECT_EQ(sizeof(steps) / sizeof(steps[0]), step);
}

TEST(StringRepresentation, RepeatedAppendsReallocateLogarithmically) {
    Str s;
    size_t changes = 0;
    size_t capacity = quor_string_capacity_host(s);
    for (int i = 0; i < 100000; i++) {
        quor_string_push_back(s, (char)('0' + i % 10));
        // The capacity changes only when a block is allocated or resized, so counting its changes
        // counts the reallocations.
        if (quor_string_capacity_host(s) != capacity) {
            changes++;
            capacity = quor_string_capacity_host(s);
        }
    }
    EXPECT_EQ(100000u, quor_string_size(s));
    // 1.5 ** 25 > 100000.
    EXPECT_LE(changes, 26u);
}

TEST(StringRepresentation, ReserveSetsTheExactCapacity) {
    Str twenty("0123456789abcdefghij");
    quor_string_reserve(twenty, 0);
    // Building the string asked for 21 bytes and got 31 by the growth rule. Reserving 0 gives the
    // surplus back and keeps room for the terminator.
    EXPECT_EQ(21u, quor_string_capacity_host(twenty));
    quor_string_reserve(twenty, 64);
    EXPECT_EQ(64u, quor_string_capacity_host(twenty));
    EXPECT_EQ("0123456789abcdefghij", twenty.text());

    // Back inline once the capacity would be 7 or less.
    Str three("0123456789");
    quor_string_left(three, 3);
    // Cutting to 3 bytes leaves the text in its heap block. Only the reserve below moves it back,
    // since 3 + 1 is within the inline capacity.
    EXPECT_FALSE(quor_string_is_inline_host(three));
    quor_string_reserve(three, 0);
    EXPECT_TRUE(quor_string_is_inline_host(three));
    EXPECT_EQ("012", three.text());

    Str small("ab");
    quor_string_reserve(small, 100);
    EXPECT_FALSE(quor_string_is_inline_host(small));
    EXPECT_EQ(100u, quor_string_capacity_host(small));
    EXPECT_EQ("ab", small.text());
    // Exactly 7 is the largest request that still returns to the handle.
    quor_string_reserve(small, 7);
    EXPECT_TRUE(quor_string_is_inline_host(small));
    EXPECT_EQ("ab", small.text());
}

TEST(StringRepresentation, ResetReturnsToEmptyInline) {
    Str s("a text long enough for the heap");
    quor_string_reset(s);
    EXPECT_TRUE(quor_string_empty(s));
    EXPECT_TRUE(quor_string_is_inline_host(s));
    EXPECT_STREQ("", quor_string_get_cstr(s));
    // A reset string remains usable without a new allocation of the handle.
    quor_string_cat_str(s, "again");
    EXPECT_EQ("again", s.text());
}

TEST(StringSetAndAppend, CopiesAndAppends) {
    Str s;
    quor_string_set_str(s, "hello");
    quor_string_cat_str(s, ", world");
    EXPECT_EQ("hello, world", s.text());
    quor_string_set_strn(s, "abcdef", 3);
    EXPECT_EQ("abc", s.text());
    // A limit beyond the text's end must not read past its terminator.
    quor_string_set_strn(s, "ab", 10);
    EXPECT_EQ("ab", s.text());

    Str other("other text");
    quor_string_set(s, other);
    EXPECT_EQ("other text", s.text());
    // Setting a string to itself is accepted and leaves the content alone.
    quor_string_set(s, s);
    EXPECT_EQ("other text", s.text());
    quor_string_cat(s, other);
    EXPECT_EQ("other textother text", s.text());
    EXPECT_EQ("other text", other.text());

    // Bytes are bytes: an embedded zero counts.
    Str bytes("a");
    quor_string_push_back(bytes, '\0');
    quor_string_push_back(bytes, 'b');
    EXPECT_EQ(3u, quor_string_size(bytes));
    Str copy;
    quor_string_set(copy, bytes);
    // The explicit length of 3 is needed, because a std::string made from the bare literal would
    // stop at the zero.
    EXPECT_EQ(std::string("a\0b", 3), copy.text());
}

TEST(StringSetAndAppend, SourcesInsideTheStringItself) {
    // Appending itself moves it from inline to the heap: the source moves too.
    Str s("abcd");
    quor_string_cat(s, s);
    EXPECT_EQ("abcdabcd", s.text());
    // Now the text is on the heap with room for 13 bytes, and 8 + 8 + 1 = 17 are needed, so this
    // covers a source in a block that is reallocated.
    quor_string_cat(s, s);
    EXPECT_EQ("abcdabcdabcdabcd", s.text());

    // Points at the last four of 16 bytes. The 21 bytes needed fit in the 25 available, so here
    // the source stays where it is.
    quor_string_cat_str(s, quor_string_get_cstr(s) + 12);
    EXPECT_EQ("abcdabcdabcdabcdabcd", s.text());

    // The source is the tail of the text being replaced, and its 4 bytes move down to the start.
    quor_string_set_str(s, quor_string_get_cstr(s) + 16);
    EXPECT_EQ("abcd", s.text());

    Str r("0123456789");
    // The third byte is replaced by the whole original text, giving "01", then "0123456789", then
    // "3456789". The string grows while it is also the source, so the replacement has to be read
    // from a copy.
    quor_string_replace_at(r, 2, 1, quor_string_get_cstr(r));
    EXPECT_EQ("0101234567893456789", r.text());
}

TEST(StringPrintf, FormatsReplacesAndGrows) {
    Str s("old content");
    EXPECT_EQ(2, quor_string_printf(s, "%d", 42));
    EXPECT_EQ("42", s.text());

    // Needs 501 bytes, far beyond what the earlier text left as capacity, so the result comes from
    // the second pass.
    EXPECT_EQ(500, quor_string_printf(s, "%0500d", 7));
    EXPECT_EQ(std::string(499, '0') + "7", s.text());

    // From inline straight to a large result (second pass).
    Str fresh;
    // 19 + 1 + 20 characters make 40, while the empty string offers only 7 bytes to the first
    // pass.
    EXPECT_EQ(40,
              quor_string_printf(fresh, "%s-%s", "0123456789abcdefghi", "0123456789abcdefghij"));
    EXPECT_EQ("0123456789abcdefghi-0123456789abcdefghij", fresh.text());
    EXPECT_GT(quor_string_capacity_host(fresh), 40u);

    QuorString* made = quor_string_alloc_printf("%s=%u", "count", 12u);
    EXPECT_STREQ("count=12", quor_string_get_cstr(made));
    quor_string_free(made);
}

TEST(StringPrintf, AppendReturnsTheAppendedLength) {
    Str s("/ext");
    // Counts "/update" alone, 7 bytes, although the string is then 11 long.
    EXPECT_EQ(7, quor_string_cat_printf(s, "/%s", "update"));
    EXPECT_EQ("/ext/update", s.text());
    EXPECT_EQ(0, quor_string_cat_printf(s, "%s", ""));
    EXPECT_EQ("/ext/update", s.text());
}

TEST(StringPrintf, FormattingFailureEmptiesTheString) {
    Str s("keep me?");
    // The width alone fills the largest int, so the digit after it makes the length impossible to
    // return and formatting has to fail.
    EXPECT_LT(vprintf_into(s, "%2147483647d%d", 1, 2), 0);
    EXPECT_TRUE(quor_string_empty(s));

    // Appending a failed format leaves the string as it was.
    Str t("stays");
    // Here the failure stays in the temporary string that receives the formatted part, so nothing
    // is appended.
    EXPECT_LT(cat_vprintf_into(t, "%2147483647d%d", 1, 2), 0);
    EXPECT_EQ("stays", t.text());
}

TEST(StringCompare, ByteWiseUnsignedAndPrefixSmaller) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // The pairs with \x80 and \xff would come out reversed if bytes were compared as signed char.
    // The last pair differs only in its final byte, with both texts on the heap.
    const Case cases[] = {
        {"", "", 0},
        {"abc", "abc", 0},
        {"abc", "abd", -1},
        {"abd", "abc", 1},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"", "a", -1},
        {"\x80", "a", 1},
        {"a\xff", "a\x01", 1},
        {"/ext/a", "/ext", 1},
        {"longer text here", "longer text herf", -1},
    };
    // Only the sign is compared, because memcmp promises no particular magnitude.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        Str a(c.a);
        Str b(c.b);
        EXPECT_EQ(c.sign, sign(quor_string_cmp(a, b))) << c.a << " vs " << c.b;
        // The same table drives both comparison functions, so they cannot drift apart in their
        // ordering.
        EXPECT_EQ(c.sign, sign(quor_string_cmp_str(a, c.b))) << c.a << " vs " << c.b;
    }
}

TEST(StringCompare, StartAndEnd) {
    Str s("/ext/update.tar");
    EXPECT_TRUE(quor_string_start_with_str(s, ""));
    EXPECT_TRUE(quor_string_start_with_str(s, "/ext"));
    EXPECT_TRUE(quor_string_start_with_str(s, "/ext/update.tar"));
    // Prefixes and suffixes longer than the text must give false without comparing bytes outside
    // it.
    EXPECT_FALSE(quor_string_start_with_str(s, "/ext/update.tar.gz"));
    EXPECT_FALSE(quor_string_start_with_str(s, "/bkp"));
    EXPECT_TRUE(quor_string_end_with_str(s, ".tar"));
    EXPECT_TRUE(quor_string_end_with_str(s, ""));
    EXPECT_FALSE(quor_string_end_with_str(s, "x/ext/update.tar"));
    EXPECT_FALSE(quor_string_end_with_str(s, ".gz"));
}

TEST(StringSearch, PositionsOrFailure) {
    Str s("a/bb/a/bb");
    const size_t len = quor_string_size(s);
    struct Case {
        const char* needle;
        size_t start;
        size_t expected;
    };
    // The text is 9 bytes with "bb" at 2 and 7. Starting at 3 skips the first match, 8 leaves too
    // few bytes for another, and a start equal to the length is allowed but finds nothing.
    const Case str_cases[] = {
        {"bb", 0, 2},
        {"bb", 3, 7},
        {"bb", 8, QUOR_STRING_FAILURE},
        {"a/bb/a/bb", 0, 0},
        {"a/bb/a/bbx", 0, QUOR_STRING_FAILURE},
        {"zz", 0, QUOR_STRING_FAILURE},
        {"b", len, QUOR_STRING_FAILURE},
    };
    for (const Case& c : str_cases) {
        EXPECT_EQ(c.expected, quor_string_search_str(s, c.needle, c.start))
            << c.needle << " from " << c.start;
    }
    EXPECT_EQ(1u, quor_string_search_char(s, '/', 0));
    EXPECT_EQ(4u, quor_string_search_char(s, '/', 2));
    EXPECT_EQ(QUOR_STRING_FAILURE, quor_string_search_char(s, 'z', 0));
    EXPECT_EQ(QUOR_STRING_FAILURE, quor_string_search_char(s, 'b', len));
    EXPECT_EQ(6u, quor_string_search_rchar(s, '/', 0));
    // The start itself is included: the last slash, at 6, is found from 6 but no longer from 7.
    EXPECT_EQ(6u, quor_string_search_rchar(s, '/', 6));
    EXPECT_EQ(QUOR_STRING_FAILURE, quor_string_search_rchar(s, '/', 7));
    EXPECT_EQ(QUOR_STRING_FAILURE, quor_string_search_rchar(s, 'a', len));
    EXPECT_EQ('/', quor_string_get_char(s, 1));
    EXPECT_EQ('b', quor_string_get_char(s, len - 1));
}

TEST(StringEdit, LeftRightReplaceTrim) {
    Str s("0123456789");
    quor_string_left(s, 15);
    EXPECT_EQ("0123456789", s.text());
    quor_string_left(s, 8);
    EXPECT_EQ("01234567", s.text());
    quor_string_right(s, 2);
    EXPECT_EQ("234567", s.text());
    // Dropping exactly as many bytes as remain gives an empty string, not a contract failure.
    quor_string_right(s, 6);
    EXPECT_EQ("", s.text());

    struct Replace {
        const char* text;
        size_t pos;
        size_t len;
        const char* with;
        const char* expected;
    };
    // The rows cover a replacement of equal length, a longer one, a removal, an append at the very
    // end, a full clear and an insertion at the front. The last one also pushes an inline text
    // onto the heap: 13 bytes need 14.
    const Replace replaces[] = {
        {"/ext/old/file", 5, 3, "new", "/ext/new/file"},
        {"/ext/old/file", 5, 3, "longer", "/ext/longer/file"},
        {"/ext/old/file", 4, 4, "", "/ext/file"},
        {"abc", 3, 0, "def", "abcdef"},
        {"abc", 0, 3, "", ""},
        {"abc", 0, 0, "0123456789", "0123456789abc"},
    };
    for (const Replace& r : replaces) {
        Str t(r.text);
        quor_string_replace_at(t, r.pos, r.len, r.with);
        EXPECT_EQ(r.expected, t.text()) << r.text << " @" << r.pos << "+" << r.len;
    }

    struct Trim {
        const char* text;
        const char* set;
        const char* expected;
    };
    // The rows include texts that vanish completely, an inner space that has to stay, an empty
    // set, and a set whose order differs from the order in the text.
    const Trim trims[] = {
        {"  a b  ", " ", "a b"}, {"\r\n/ext/\t", " \n\r\t", "/ext/"},
        {"//", "/", ""},         {"    ", " ", ""},
        {"abc", "", "abc"},      {"xxabcxx", "x", "abc"},
        {"abc", "xyz", "abc"},
    };
    for (const Trim& t : trims) {
        Str u(t.text);
        quor_string_trim(u, t.set);
        EXPECT_EQ(t.expected, u.text()) << "'" << t.text << "' by '" << t.set << "'";
    }
    // The set's terminator is not a member: embedded zeros stay.
    Str z("a");
    quor_string_push_back(z, '\0');
    quor_string_trim(z, "b");
    EXPECT_EQ(2u, quor_string_size(z));
}

// A broken contract stops the system, and the crash message is the text of
// the condition that failed. One boot per case: the crash path keeps its
// state for a debugger.
struct ContractCase {
    const char* name;
    // A plain function pointer, so the bodies below cannot capture anything and each creates the
    // string it misuses.
    void (*body)();
    const char* message;
};

// Found by GoogleTest through the parameter's type; failures then show the case's name instead of
// its raw bytes.
void PrintTo(const ContractCase& c, std::ostream* os) {
    *os << c.name;
}

class StringContracts : public ::testing::TestWithParam<ContractCase> {};

TEST_P(StringContracts, CrashMessageIsTheFailedCondition) {
    harness::Options options;
    options.expect_stop = true;
    options.nvm_debug = true;  // halt rather than reboot
    harness::Result result = harness::run(GetParam().body, options);
    EXPECT_EQ(rtos_host::Stop::Halted, result.stop);
    // Including the "] " before the message ties the match to where the message begins, so a
    // longer condition that merely ends in the same text does not pass.
    EXPECT_NE(std::string::npos, result.log.find(std::string("] ") + GetParam().message))
        << result.report << "\n"
        << result.log;
}

// The messages are the conditions after macro expansion, so M_STRING_NULL appears as ((void *)0).
// Rewording a condition in the string code, even without changing its meaning, requires the same
// change here.
const ContractCase contract_cases[] = {
    {"NullHandle", [] { quor_string_size(nullptr); }, "v != ((void *)0)"},
    {"NullText", [] { quor_string_set_str(quor_string_alloc(), nullptr); }, "cstr != ((void *)0)"},
    {"GetCharAtTheLength", [] { quor_string_get_char(quor_string_alloc_set_str("abc"), 3); },
     "index < m_string_size(v)"},
    {"SearchStartBeyondTheLength",
     [] { quor_string_search_char(quor_string_alloc_set_str("abc"), 'a', 4); },
     "(start) >= ((start)-(start)) && (start) < (m_string_size(v) + 1)"},
    {"ReplaceRangeBeyondTheEnd",
     [] { quor_string_replace_at(quor_string_alloc_set_str("abc"), 2, 2, "x"); },
     "len <= m_string_size(v) && pos <= m_string_size(v) - len"},
    {"TerminatorOverwrittenByTheCaller",
     [] {
         // The text is too long for the handle, so the overwritten terminator lies in the heap
         // block. The damage goes unnoticed until push_back checks its contract, before it appends
         // anything.
         QuorString* s = quor_string_alloc_set_str("a longer text");
         ((char*)quor_string_get_cstr(s))[quor_string_size(s)] = 'x';
         quor_string_push_back(s, 'y');
     },
     "m_string_text(v)[m_string_size(v)] == 0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StringContracts, ::testing::ValuesIn(contract_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
