// From reset to the running services.
#pragma once

#include <stdint.h>

#include "lib/version/version.h"

#if defined(QUOR_HOST)
// The host program (simulator, tests) owns main(); the reset handler calls the
// image's under this name.
#define main quor_image_main
#endif

#ifdef __cplusplus
extern "C" {
#endif

int main(void);
int32_t init_task(void* context);
void orvinex_init(void);
void orvinex_print_version(const char* target, const Version* version);

#ifdef __cplusplus
}
#endif
