// From reset to the running services.
#pragma once

#include <stdint.h>

#include "lib/version/version.h"

// On the host the program (simulator, tests) owns main(); the build renames
// the image's to quor_image_main there.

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
