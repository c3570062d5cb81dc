#include "lib/firmware_applications_u5/applications.h"

// Services and hooks land module by module; a weak reference stays null until
// its module is linked into the image, and the start code then skips the row.
extern "C" {
int32_t storage_srv(void* context) __attribute__((weak));
int32_t power_srv_app(void* context) __attribute__((weak));
int32_t back_display_srv(void* context) __attribute__((weak));
int32_t front_display_srv(void* context) __attribute__((weak));
int32_t gui_srv(void* context) __attribute__((weak));
int32_t update_executor_srv(void* context) __attribute__((weak));
void font_registry_startup(void) __attribute__((weak));
}

const OrvinexInternalApplication ORVINEX_SERVICES[] = {
    {storage_srv, "StorageSrv", "storage", 8192, OrvinexInternalApplicationFlagDefault},
    {power_srv_app, "PowerSrv", "power_srv", 2048, OrvinexInternalApplicationFlagDefault},
    {back_display_srv, "BackDisplaySrv", "back_display", 4096,
     OrvinexInternalApplicationFlagDefault},
    {front_display_srv, "FrontDisplaySrv", "front_display", 4096,
     OrvinexInternalApplicationFlagDefault},
    {gui_srv, "Gui", "gui", 8192, OrvinexInternalApplicationFlagDefault},
    {update_executor_srv, "UpdateExecutorSvc", "update_executor", 2048,
     OrvinexInternalApplicationFlagDefault},
};
const size_t ORVINEX_SERVICES_COUNT = 6;

const OrvinexInternalOnStartHook ORVINEX_ON_SYSTEM_START[] = {
    {font_registry_startup, 1024},
};
const size_t ORVINEX_ON_SYSTEM_START_COUNT = 1;
