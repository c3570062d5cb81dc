// The graphics library's file-system driver over the Storage API: letter
// 'C', the default one, so plain storage paths work unchanged.
#pragma once

#include "platform/gfx/lvgl.h"

#ifdef __cplusplus
extern "C" {
#endif

// Once, after lv_init: opens the "storage" record (waiting for it) and
// registers the driver.
void lv_storage_driver_init(void);

extern lv_fs_drv_t lv_storage_fs_driver;

#ifdef __cplusplus
}
#endif
