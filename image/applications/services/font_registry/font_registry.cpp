#include "applications/services/font_registry/font_registry.h"

#include <string.h>

#include <stb/stb_ds.h>

#include "core/check.h"
#include "core/log.h"
#include "core/mutex.h"
#include "core/record.h"
#include "lib/lvgl_addons/lv_fonts.h"
#include "lib/storage/storage.h"

#define TAG "FontRegistry"

namespace {

// More loaded files than this start eviction.
constexpr ptrdiff_t kCacheLimit = 7;

struct FontRegistryLoadedFontValue {
    lv_font_t* loaded_data;
    size_t references;
    size_t last_access;
    size_t estimated_memory_size;
};

struct FontRegistryLoadedFont {
    char* key;
    FontRegistryLoadedFontValue value;
};

struct FontRegistryBaked {
    const char* simulated_path;
    const lv_font_t* font;
};

const FontRegistryBaked font_registry_baked[] = {
    {"/ext/apps_assets/shared/fonts/zent_regular_5.font", &lv_font_zent_regular_5},
    {"/ext/apps_assets/shared/fonts/zent_regular_9.font", &lv_font_zent_regular_9},
    {"/ext/apps_assets/shared/fonts/zent_regular_7.font", &lv_font_zent_regular_7},
};

void lock(FontRegistry* r);
void unlock(FontRegistry* r);

}  // namespace

struct FontRegistry {
    Storage* storage;
    QuorMutex* mutex;
    FontRegistryLoadedFont* loaded_fonts;
    size_t access_counter;
};

namespace {

void lock(FontRegistry* r) {
    quor_check(quor_mutex_acquire(r->mutex, QuorWaitForever) == QuorStatusOk);
}
void unlock(FontRegistry* r) {
    quor_check(quor_mutex_release(r->mutex) == QuorStatusOk);
}

void font_registry_cache_evict(FontRegistry* r) {
    ptrdiff_t n = shlen(r->loaded_fonts);
    if (n <= kCacheLimit) {
        return;
    }
    ptrdiff_t victim = -1;
    for (ptrdiff_t i = 0; i < n; i++) {
        const FontRegistryLoadedFontValue& v = r->loaded_fonts[i].value;
        if (v.references == 0 &&
            (victim < 0 || v.last_access < r->loaded_fonts[victim].value.last_access)) {
            victim = i;
        }
    }
    if (victim < 0) {
        return;
    }
    FontRegistryLoadedFont& e = r->loaded_fonts[victim];
    QUOR_LOG_T(TAG, "Font \"%s\": evicting from cache", e.key);
    lv_binfont_destroy(e.value.loaded_data);
    quor_check(shdel(r->loaded_fonts, e.key) != 0);
}

const lv_font_t* baked_font(const char* path) {
    for (const FontRegistryBaked& b : font_registry_baked) {
        if (strcmp(b.simulated_path, path) == 0) {
            return b.font;
        }
    }
    return nullptr;
}

}  // namespace

extern "C" {

FontRegistry* font_registry_alloc(void) {
    auto* r = static_cast<FontRegistry*>(malloc(sizeof(FontRegistry)));
    r->storage = static_cast<Storage*>(quor_record_open(RECORD_STORAGE));
    r->mutex = quor_mutex_alloc(QuorMutexTypeNormal);
    r->loaded_fonts = nullptr;
    sh_new_strdup(r->loaded_fonts);
    r->access_counter = 0;
    return r;
}

int32_t font_registry_startup(void* arg) {
    lv_font_set_default(&lv_font_zent_regular_5);
    quor_record_create(RECORD_FONT_REGISTRY, font_registry_alloc());
    return 0;
}

const lv_font_t* font_registry_load_font(FontRegistry* instance, const char* font_path) {
    quor_check(instance != nullptr);
    quor_check(font_path != nullptr);
    lock(instance);
    const lv_font_t* baked = baked_font(font_path);
    if (baked != nullptr) {
        QUOR_LOG_T(TAG, "Font \"%s\": baked", font_path);
        unlock(instance);
        return baked;
    }
    ptrdiff_t idx = shgeti(instance->loaded_fonts, font_path);
    if (idx >= 0) {
        FontRegistryLoadedFontValue& v = instance->loaded_fonts[idx].value;
        v.references++;
        v.last_access = ++instance->access_counter;
        QUOR_LOG_T(TAG, "Font \"%s\": references=%zu (+1)", font_path, v.references);
        const lv_font_t* font = v.loaded_data;
        unlock(instance);
        return font;
    }
    lv_font_t* font = lv_binfont_create(font_path);
    if (font == nullptr) {
        QUOR_LOG_W(TAG, "Font \"%s\" failed to load, using default", font_path);
        unlock(instance);
        return &lv_font_zent_regular_5;
    }
    FontRegistryLoadedFontValue v = {font, 1, ++instance->access_counter, 0};
    shput(instance->loaded_fonts, font_path, v);
    QUOR_LOG_T(TAG, "Font \"%s\": references=1 (newly loaded)", font_path);
    font_registry_cache_evict(instance);
    unlock(instance);

    // The size is read without the mutex; the entry is looked up again, as
    // the table may have moved or dropped it meanwhile.
    FileInfo info = {};
    FS_Error err = storage_common_stat(instance->storage, font_path, &info);
    size_t size = err == FSE_OK ? static_cast<uint32_t>(info.size) : 0;
    lock(instance);
    idx = shgeti(instance->loaded_fonts, font_path);
    if (idx >= 0 && instance->loaded_fonts[idx].value.loaded_data == font) {
        instance->loaded_fonts[idx].value.estimated_memory_size = size;
    }
    unlock(instance);
    return font;
}

void font_registry_unload_font(FontRegistry* instance, const lv_font_t* font) {
    quor_check(instance != nullptr);
    quor_check(font != nullptr);
    for (const FontRegistryBaked& b : font_registry_baked) {
        if (b.font == font) {
            return;
        }
    }
    lock(instance);
    ptrdiff_t n = shlen(instance->loaded_fonts);
    for (ptrdiff_t i = 0; i < n; i++) {
        FontRegistryLoadedFont& e = instance->loaded_fonts[i];
        if (e.value.loaded_data == font) {
            e.value.references--;
            QUOR_LOG_T(TAG, "Font \"%s\": references=%zu (-1)", e.key, e.value.references);
            font_registry_cache_evict(instance);
            unlock(instance);
            return;
        }
    }
    quor_crash("Font provided to `unload` is not loaded in this FontRegistry");
}

bool font_registry_get_entry(FontRegistry* instance, const char* font_path, size_t* references,
                             size_t* estimated_memory_size) {
    lock(instance);
    ptrdiff_t idx = shgeti(instance->loaded_fonts, font_path);
    if (idx >= 0) {
        *references = instance->loaded_fonts[idx].value.references;
        *estimated_memory_size = instance->loaded_fonts[idx].value.estimated_memory_size;
    }
    unlock(instance);
    return idx >= 0;
}

size_t font_registry_get_loaded_count(FontRegistry* instance) {
    lock(instance);
    size_t n = static_cast<size_t>(shlen(instance->loaded_fonts));
    unlock(instance);
    return n;
}

}  // extern "C"
