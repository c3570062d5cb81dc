#include "lib/firmware_applications_u5/applications.h"

// Every row names its service's entry point, so a service missing from the
// build is a link error.
extern "C" {
int32_t storage_srv(void* context);
int32_t power_srv_app(void* context);
int32_t front_display_srv(void* p);
int32_t font_registry_startup(void* arg);
int32_t back_display_srv(void* arg);
int32_t gui_srv(void* arg);
int32_t update_executor_srv(void* arg);
}

const OrvinexInternalApplication ORVINEX_SERVICES[] = {
    {storage_srv, "StorageSrv", "storage", 8192, OrvinexInternalApplicationFlagDefault},
    {power_srv_app, "PowerSrv", "power_srv", 2048, OrvinexInternalApplicationFlagDefault},
    {back_display_srv, "BackDisplaySrv", "back_display", 4096,
     OrvinexInternalApplicationFlagDefault},
    {front_display_srv, "FrontDisplaySrv", "front_display", 4096,
     OrvinexInternalApplicationFlagDefault},
    {gui_srv, "Gui", "gui", 8192, OrvinexInternalApplicationFlagDefault},
    {update_executor_srv, "UpdateExecutorSvc", "update_executor", 4096,
     OrvinexInternalApplicationFlagDefault},
};
const size_t ORVINEX_SERVICES_COUNT = 6;

namespace {
// A hook takes no argument and gives no result; the registry's start-up
// function has the service shape.
void start_font_registry(void) {
    (void)font_registry_startup(nullptr);
}
}  // namespace

const OrvinexInternalOnStartHook ORVINEX_ON_SYSTEM_START[] = {
    {start_font_registry, 1024},
};
const size_t ORVINEX_ON_SYSTEM_START_COUNT = 1;
