#include "applications/services/gui/scene_manager.h"

#include <stdlib.h>
#include <string.h>

#include "core/check.h"

namespace {

// Growable id array; its invariants guard every operation.
struct SceneIdStack {
    size_t size;
    size_t capacity;
    uint32_t* storage;
};

void stack_check(const SceneIdStack* s) {
    quor_assert(s->size <= s->capacity);
    quor_assert(s->storage != nullptr || (s->size == 0 && s->capacity == 0));
}

void stack_push(SceneIdStack* s, uint32_t id) {
    stack_check(s);
    if (s->size == s->capacity) {
        size_t capacity = s->capacity == 0 ? 4 : s->capacity * 2;
        auto* storage = static_cast<uint32_t*>(realloc(s->storage, capacity * sizeof(uint32_t)));
        quor_assert(storage);
        s->storage = storage;
        s->capacity = capacity;
    }
    s->storage[s->size++] = id;
}

bool stack_top(const SceneIdStack* s, uint32_t* id) {
    stack_check(s);
    if (s->size == 0) {
        return false;
    }
    *id = s->storage[s->size - 1];
    return true;
}

void stack_clear(SceneIdStack* s) {
    stack_check(s);
    free(s->storage);
    *s = SceneIdStack{};
}

}  // namespace

struct SceneManager {
    const SceneArray* scenes;
    SceneData** scene_data;
    uint32_t scene_count;
    SceneIdStack scene_id_stack;
    void* context;
};

namespace {

const Scene* scene(const SceneManager* m, uint32_t id) {
    return m->scenes[id];
}

void exit_current(SceneManager* m) {
    uint32_t id;
    if (stack_top(&m->scene_id_stack, &id)) {
        scene(m, id)->exit_callback(m->context);
    }
}

}  // namespace

extern "C" {

SceneManager* scene_manager_alloc(const SceneArray* scenes, uint32_t scene_count, void* context) {
    quor_check(scenes);
    quor_check(scene_count > 0);
    auto* m = static_cast<SceneManager*>(calloc(1, sizeof(SceneManager)));
    m->scenes = scenes;
    m->scene_count = scene_count;
    m->context = context;
    m->scene_data = static_cast<SceneData**>(calloc(scene_count, sizeof(SceneData*)));
    for (uint32_t i = 0; i < scene_count; i++) {
        if (scenes[i]->data_size != 0) {
            m->scene_data[i] = calloc(1, scenes[i]->data_size);
        }
    }
    return m;
}

void scene_manager_free(SceneManager* instance) {
    quor_check(instance);
    exit_current(instance);
    stack_clear(&instance->scene_id_stack);
    for (uint32_t i = 0; i < instance->scene_count; i++) {
        free(instance->scene_data[i]);
    }
    free(instance->scene_data);
    free(instance);
}

void scene_manager_next_scenes(SceneManager* instance, const uint32_t* scene_ids,
                               size_t scene_ids_count) {
    quor_check(instance);
    quor_check(scene_ids);
    quor_check(scene_ids_count > 0);
    // Every id is checked before any handler runs, so a bad list changes nothing.
    for (size_t i = 0; i < scene_ids_count; i++) {
        quor_check(scene_ids[i] < instance->scene_count);
    }
    exit_current(instance);
    for (size_t i = 0; i < scene_ids_count; i++) {
        stack_push(&instance->scene_id_stack, scene_ids[i]);
    }
    scene(instance, scene_ids[scene_ids_count - 1])->enter_callback(instance->context);
}

void scene_manager_next_scene(SceneManager* instance, uint32_t scene_id) {
    scene_manager_next_scenes(instance, &scene_id, 1);
}

bool scene_manager_replace_current_scene(SceneManager* instance, uint32_t scene_id) {
    quor_check(instance);
    quor_check(scene_id < instance->scene_count);
    SceneIdStack* s = &instance->scene_id_stack;
    uint32_t current;
    if (!stack_top(s, &current)) {
        return false;
    }
    scene(instance, current)->exit_callback(instance->context);
    s->storage[s->size - 1] = scene_id;
    scene(instance, scene_id)->enter_callback(instance->context);
    return true;
}

bool scene_manager_handle_custom_event(SceneManager* instance, uint32_t custom_event) {
    quor_check(instance);
    const SceneManagerEvent event = {SceneManagerEventTypeCustom, custom_event};
    uint32_t current;
    if (!stack_top(&instance->scene_id_stack, &current)) {
        return false;
    }
    return scene(instance, current)->event_callback(&event, instance->context);
}

uint32_t scene_manager_get_current_scene_id(const SceneManager* instance) {
    quor_check(instance);
    uint32_t current;
    return stack_top(&instance->scene_id_stack, &current) ? current : SCENE_MANAGER_NO_SCENE;
}

SceneData* scene_manager_get_scene_data(const SceneManager* instance, uint32_t scene_id) {
    quor_check(instance);
    quor_check(scene_id < instance->scene_count);
    quor_check(scene_id == scene_manager_get_current_scene_id(instance));
    return instance->scene_data[scene_id];
}

}  // extern "C"
