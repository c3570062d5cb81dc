// Random words from the chip's true random number generator; seeds the C
// library's pseudo-random generator at start-up.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Main phase: bus and kernel clock (HSI48), the users' mutex, srand().
void quor_hal_random_init(void);

// One word; thread context only (it takes a mutex). Seed errors that
// conditioning resets do not cure stop the system.
uint32_t quor_hal_random_get(void);

// The steps of quor_hal_random_get.
void quor_hal_random_enable(void);
void quor_hal_random_disable(void);
uint32_t quor_hal_random_read_rng(void);

#ifdef __cplusplus
}
#endif
