// Fonts by path: compiled-in fonts for the three most used paths, file
// fonts loaded once, shared by reference count and cached until more than
// seven are loaded. Never fails: an unloadable path yields the default font.
#pragma once

#include "platform/gfx/lvgl.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RECORD_FONT_REGISTRY "font_registry"

typedef struct FontRegistry FontRegistry;

// Start-up hook: creates the registry and publishes "font_registry".
int32_t font_registry_startup(void* arg);

// Pair every load with one unload of the returned font.
const lv_font_t* font_registry_load_font(FontRegistry* instance, const char* font_path);
void font_registry_unload_font(FontRegistry* instance, const lv_font_t* font);

// For tests and diagnostics: references and recorded size of a loaded path;
// false when the path is not in the table.
bool font_registry_get_entry(FontRegistry* instance, const char* font_path, size_t* references,
                             size_t* estimated_memory_size);
size_t font_registry_get_loaded_count(FontRegistry* instance);
// The registry without publishing it (tests).
FontRegistry* font_registry_alloc(void);

#ifdef __cplusplus
}
#endif
