// Scenes of an application: a table of handler sets and a stack of scene
// ids whose top is the current scene. No locking and no graphics of its own.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum : uint8_t {
    SceneManagerEventTypeCustom = 0,
    SceneManagerEventTypeBack = 1,
    SceneManagerEventTypeTick = 2,
} SceneManagerEventType;

typedef struct {
    SceneManagerEventType type;
    uint32_t event;
} SceneManagerEvent;

typedef void (*SceneEnterCallback)(void* context);
typedef void (*SceneExitCallback)(void* context);
typedef bool (*SceneEventCallback)(const SceneManagerEvent* event, void* context);

typedef struct {
    SceneEnterCallback enter_callback;
    SceneExitCallback exit_callback;
    SceneEventCallback event_callback;
    size_t data_size;
} Scene;

typedef const Scene* SceneArray;
typedef void SceneData;
typedef struct SceneManager SceneManager;

#define SCENE_MANAGER_NO_SCENE 0xFFFFFFFFu

SceneManager* scene_manager_alloc(const SceneArray* scenes, uint32_t scene_count, void* context);
// Exits the current scene (only that one) first.
void scene_manager_free(SceneManager* instance);
void scene_manager_next_scene(SceneManager* instance, uint32_t scene_id);
// Pushes every id; only the last one is entered.
void scene_manager_next_scenes(SceneManager* instance, const uint32_t* scene_ids,
                               size_t scene_ids_count);
// False, with no handler run, when there is no current scene.
bool scene_manager_replace_current_scene(SceneManager* instance, uint32_t scene_id);
bool scene_manager_handle_custom_event(SceneManager* instance, uint32_t custom_event);
// SCENE_MANAGER_NO_SCENE before the first scene.
uint32_t scene_manager_get_current_scene_id(const SceneManager* instance);
// Only for the current scene; null when it has no data.
SceneData* scene_manager_get_scene_data(const SceneManager* instance, uint32_t scene_id);

#ifdef __cplusplus
}
#endif
