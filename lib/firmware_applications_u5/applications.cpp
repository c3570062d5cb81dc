/*
 * Fills the tables of services and start hooks that the start code walks. For each module a build
 * flag either declares the entry function and maps a macro to it, or maps the macro to nullptr.
 * The tables use only these macros, so their rows and order are the same in every build.
 */
#include "lib/firmware_applications_u5/applications.h"

// The build says which services and hooks exist (QUOR_HAVE_<NAME>); a row whose
// module is not built holds a null entry, and the start code skips it.
extern "C" {
#if QUOR_HAVE_STORAGE_SRV
// C linkage carries no parameter types, so a definition with a different signature would still
// link; keep the two in step by hand.
int32_t storage_srv(void* context);
#define STORAGE_SRV storage_srv
#else
// A flag the build leaves undefined counts as 0 in #if and also ends up here.
#define STORAGE_SRV nullptr
#endif
#if QUOR_HAVE_POWER_SRV
int32_t power_srv_app(void* context);
#define POWER_SRV power_srv_app
#else
#define POWER_SRV nullptr
#endif
#if QUOR_HAVE_BACK_DISPLAY_SRV
int32_t back_display_srv(void* context);
#define BACK_DISPLAY_SRV back_display_srv
#else
#define BACK_DISPLAY_SRV nullptr
#endif
#if QUOR_HAVE_FRONT_DISPLAY_SRV
int32_t front_display_srv(void* context);
#define FRONT_DISPLAY_SRV front_display_srv
#else
#define FRONT_DISPLAY_SRV nullptr
#endif
#if QUOR_HAVE_GUI_SRV
int32_t gui_srv(void* context);
#define GUI_SRV gui_srv
#else
#define GUI_SRV nullptr
#endif
#if QUOR_HAVE_UPDATE_EXECUTOR_SRV
int32_t update_executor_srv(void* context);
#define UPDATE_EXECUTOR_SRV update_executor_srv
#else
#define UPDATE_EXECUTOR_SRV nullptr
#endif
#if QUOR_HAVE_FONT_REGISTRY_STARTUP
void font_registry_startup(void);
#define FONT_REGISTRY_STARTUP font_registry_startup
#else
#define FONT_REGISTRY_STARTUP nullptr
#endif
}

const OrvinexInternalApplication ORVINEX_SERVICES[] = {
    {STORAGE_SRV, "StorageSrv", "storage", 8192, OrvinexInternalApplicationFlagDefault},
    {POWER_SRV, "PowerSrv", "power_srv", 2048, OrvinexInternalApplicationFlagDefault},
    {BACK_DISPLAY_SRV, "BackDisplaySrv", "back_display", 4096,
     OrvinexInternalApplicationFlagDefault},
    {FRONT_DISPLAY_SRV, "FrontDisplaySrv", "front_display", 4096,
     OrvinexInternalApplicationFlagDefault},
    {GUI_SRV, "Gui", "gui", 8192, OrvinexInternalApplicationFlagDefault},
    {UPDATE_EXECUTOR_SRV, "UpdateExecutorSvc", "update_executor", 2048,
     OrvinexInternalApplicationFlagDefault},
};
// Counts rows, null ones included: with only the GUI built it is still 6. Change it together with
// the table.
const size_t ORVINEX_SERVICES_COUNT = 6;

const OrvinexInternalOnStartHook ORVINEX_ON_SYSTEM_START[] = {
    {FONT_REGISTRY_STARTUP, 1024},
};
const size_t ORVINEX_ON_SYSTEM_START_COUNT = 1;
