/*
 * Supplies random words from the hardware generator, which is clocked by HSI48 and switched on
 * just for the time of a read. Enable takes a mutex and disable gives it back, so one caller at a
 * time owns the generator between them. Init has to run first: it starts the clock, creates the
 * mutex and then draws a word to seed rand().
 */
#include "targets/hal/quor_hal_random.h"

#include <stdlib.h>

#include "core/check.h"
#include "core/mutex.h"
#include "targets/hal/quor_hal_bus.h"
#include "targets/stm32u5/reg.h"

namespace {

constexpr uint32_t kRngBase = 0x420C0800u;
constexpr uint32_t kRngCr = kRngBase + 0x00u;
constexpr uint32_t kRngSr = kRngBase + 0x04u;
constexpr uint32_t kRngDr = kRngBase + 0x08u;
constexpr uint32_t kCrRngEn = 1u << 2;
constexpr uint32_t kCrCondRst = 1u << 30;
constexpr uint32_t kSrDrdy = 1u << 0;
constexpr uint32_t kSrCecs = 1u << 1;
constexpr uint32_t kSrSecs = 1u << 2;
constexpr uint32_t kSrCeis = 1u << 5;
constexpr uint32_t kSrSeis = 1u << 6;

constexpr uint32_t kRccBase = 0x46020C00u;
constexpr uint32_t kRccCr = kRccBase + 0x000u;
constexpr uint32_t kRccCcipr2 = kRccBase + 0x0E4u;
constexpr uint32_t kCrHsi48On = 1u << 12;
constexpr uint32_t kCrHsi48Rdy = 1u << 13;
constexpr uint32_t kCcipr2RngSelMask = 3u << 12;  // 0: HSI48

// Seed errors in a row before the conditioning is reset, and resets before
// the generator counts as broken: without a bound the Init thread would spin
// for ever on a generator that never recovers.
constexpr unsigned kSeedErrorsPerReset = 3;
constexpr unsigned kConditioningResets = 3;
constexpr unsigned kWordsDiscarded = 12;

QuorMutex* quor_hal_rng_mutex = nullptr;

void reset_conditioning() {
    quor_reg_set(kRngCr, kCrCondRst);
    quor_reg_clear(kRngCr, kCrCondRst);
}

}  // namespace

extern "C" {

void quor_hal_random_init(void) {
    quor_hal_bus_enable(QuorHalBusRNG);
    // Nothing else switches HSI48 on, and the read loop waits on its clock.
    quor_reg_set(kRccCr, kCrHsi48On);
    while (!(quor_reg_read32(kRccCr) & kCrHsi48Rdy)) {
    }
    // The generator is moved to HSI48 only once that clock is ready.
    quor_reg_modify(kRccCcipr2, kCcipr2RngSelMask, 0);
    quor_hal_rng_mutex = quor_mutex_alloc(QuorMutexTypeNormal);
    srand(quor_hal_random_get());
}

void quor_hal_random_enable(void) {
    quor_check(quor_mutex_acquire(quor_hal_rng_mutex, QuorWaitForever) == QuorStatusOk);
    quor_reg_set(kRngCr, kCrRngEn);
}

void quor_hal_random_disable(void) {
    // Switched off before the release; the other way round, this could turn off the generator
    // under its next owner.
    quor_reg_clear(kRngCr, kCrRngEn);
    quor_check(quor_mutex_release(quor_hal_rng_mutex) == QuorStatusOk);
}

// The generator must be enabled, or no word ever becomes ready.
uint32_t quor_hal_random_read_rng(void) {
    unsigned seed_errors = 0;
    unsigned resets = 0;
    for (;;) {
        const uint32_t sr = quor_reg_read32(kRngSr);
        if (sr & (kSrCecs | kSrCeis)) {
            // Flags clear by writing zero, so the ones in all other bits leave a seed error
            // standing.
            quor_reg_write32(kRngSr, ~kSrCeis);
        }
        if (sr & (kSrSecs | kSrSeis)) {
            quor_reg_write32(kRngSr, ~kSrSeis);
            for (unsigned i = 0; i < kWordsDiscarded; i++) {
                (void)quor_reg_read32(kRngDr);
            }
            // Errors 3, 6 and 9 each reset the conditioning; the twelfth finds three resets spent
            // and crashes.
            if (++seed_errors == kSeedErrorsPerReset) {
                if (resets == kConditioningResets) {
                    quor_crash("RNG seed error: conditioning resets did not clear it");
                }
                reset_conditioning();
                resets++;
                seed_errors = 0;
            }
            // The status read above is stale by now, so its ready bit must not be used.
            continue;
        }
        if (sr & kSrDrdy) {
            return quor_reg_read32(kRngDr);
        }
    }
}

uint32_t quor_hal_random_get(void) {
    quor_hal_random_enable();
    const uint32_t word = quor_hal_random_read_rng();
    quor_hal_random_disable();
    return word;
}
}
