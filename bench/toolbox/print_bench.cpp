// Time per call of the formatter against the C library's snprintf, over
// formats of the kind the log and the update code print.
//   print_bench [iterations]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/print.h"

namespace {

// Storing to a volatile makes each call's result count as used, so the compiler cannot drop the
// store from the timed loop.
volatile int sink;

// The index reaches the call so that its arguments can change from one iteration to the next. The
// mean also includes the loop and the store to sink.
template <typename F>
double ns_per_call(long iterations, F&& call) {
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < iterations; i++)
        sink = call(i);
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / (double)iterations;
}

}  // namespace

int main(int argc, char** argv) {
    long iterations = argc > 1 ? atol(argv[1]) : 2000000;
    char buffer[256];

    struct Case {
        const char* name;
        int (*quor)(char*, long);
        int (*libc)(char*, long);
    };
    // Captureless lambdas convert to the plain function pointers of Case, so both formatters pay
    // for the same indirect call. In the "%d" case the offset of 1000000 makes the default run go
    // from -1000000 to 999999, so half of the values need a minus sign.
    const Case cases[] = {
        {"\"%lu [%s] %s\" (log line)",
         [](char* b, long i) {
             return quor_snprintf(b, 256, "%lu [%s] %s", (unsigned long)i, "UpdExecWorker",
                                  "Stage flash write done");
         },
         [](char* b, long i) {
             return snprintf(b, 256, "%lu [%s] %s", (unsigned long)i, "UpdExecWorker",
                             "Stage flash write done");
         }},
        {"\"%d\"", [](char* b, long i) { return quor_snprintf(b, 256, "%d", (int)i - 1000000); },
         [](char* b, long i) { return snprintf(b, 256, "%d", (int)i - 1000000); }},
        {"\"%08lX\"",
         [](char* b, long i) {
             // The multiplier spreads small indices over the hex digits: i = 1 prints 9E3779B1.
             // With a 64-bit unsigned long, i = 2 gives 13C6EF362, which is wider than the minimum
             // of eight.
             return quor_snprintf(b, 256, "%08lX", (unsigned long)i * 2654435761u);
         },
         [](char* b, long i) { return snprintf(b, 256, "%08lX", (unsigned long)i * 2654435761u); }},
        {"\"%s/%s\" (path)",
         [](char* b, long) {
             return quor_snprintf(b, 256, "%s/%s", "/ext/update", "manifest.json");
         },
         [](char* b, long) { return snprintf(b, 256, "%s/%s", "/ext/update", "manifest.json"); }},
        {"\"%-12s|%5u|%+d|%#x\"",
         [](char* b, long i) {
             // For i = 12345 the fields are "name" padded to twelve characters, then 12345, +12345
             // and 0x3039.
             return quor_snprintf(b, 256, "%-12s|%5u|%+d|%#x", "name", (unsigned)i, (int)i,
                                  (unsigned)i);
         },
         [](char* b, long i) {
             return snprintf(b, 256, "%-12s|%5u|%+d|%#x", "name", (unsigned)i, (int)i, (unsigned)i);
         }},
    };

    printf("%-28s %12s %12s %8s\n", "format", "quor ns/call", "libc ns/call", "ratio");
    for (const Case& c : cases) {
        // Same output first, so the figures compare equal work.
        char a[256];
        // One sample value is compared per format. A mismatch ends the program before that format
        // is timed, though rows of earlier formats are already printed.
        c.quor(a, 12345);
        c.libc(buffer, 12345);
        if (strcmp(a, buffer) != 0) {
            fprintf(stderr, "%s: outputs differ: \"%s\" vs \"%s\"\n", c.name, a, buffer);
            return 1;
        }
        double quor = ns_per_call(iterations, [&](long i) { return c.quor(buffer, i); });
        double libc = ns_per_call(iterations, [&](long i) { return c.libc(buffer, i); });
        // A ratio above 1 means that quor_snprintf took longer than the C library.
        printf("%-28s %12.1f %12.1f %8.2f\n", c.name, quor, libc, quor / libc);
    }
    return 0;
}
