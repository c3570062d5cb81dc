// The scene manager: which handlers run, in which order, on the id stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applications/services/gui/scene_manager.h"
#include "harness/harness.h"

namespace {

std::vector<std::string> g_calls;

template <char Id>
struct Handlers {
    static void enter(void*) { g_calls.push_back(std::string("enter ") + Id); }
    static void exit(void*) { g_calls.push_back(std::string("exit ") + Id); }
    static bool event(const SceneManagerEvent* e, void* context) {
        g_calls.push_back(std::string("event ") + Id + " " + std::to_string(e->event));
        EXPECT_EQ(e->type, SceneManagerEventTypeCustom);
        EXPECT_EQ(context, &g_calls);
        return e->event == 7;
    }
};

constexpr uint32_t X = 0, Y = 1, Z = 2;
const Scene kX = {Handlers<'X'>::enter, Handlers<'X'>::exit, Handlers<'X'>::event, 0};
const Scene kY = {Handlers<'Y'>::enter, Handlers<'Y'>::exit, Handlers<'Y'>::event, 16};
const Scene kZ = {Handlers<'Z'>::enter, Handlers<'Z'>::exit, Handlers<'Z'>::event, 4};
const SceneArray kScenes[] = {&kX, &kY, &kZ};

SceneManager* make() {
    g_calls.clear();
    return scene_manager_alloc(kScenes, 3, &g_calls);
}

TEST(SceneManager, FreshManagerHasNoSceneAndRunsNothing) {
    harness::run([] {
        SceneManager* m = make();
        EXPECT_EQ(scene_manager_get_current_scene_id(m), 0xFFFFFFFFu);
        EXPECT_FALSE(scene_manager_replace_current_scene(m, Y));
        EXPECT_FALSE(scene_manager_handle_custom_event(m, 7));
        EXPECT_EQ(scene_manager_get_current_scene_id(m), 0xFFFFFFFFu);
        scene_manager_free(m);
        EXPECT_TRUE(g_calls.empty());
    });
}

TEST(SceneManager, PushReplaceEventsAndFree) {
    harness::run([] {
        SceneManager* m = make();
        scene_manager_next_scene(m, Z);
        // Z current; push X, Y: Z exits, only Y enters.
        const uint32_t ids[] = {X, Y};
        scene_manager_next_scenes(m, ids, 2);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"enter Z", "exit Z", "enter Y"}));
        EXPECT_EQ(scene_manager_get_current_scene_id(m), Y);

        g_calls.clear();
        EXPECT_TRUE(scene_manager_handle_custom_event(m, 7));
        EXPECT_FALSE(scene_manager_handle_custom_event(m, 8));
        // Replacing with itself exits and re-enters; the depth stays.
        EXPECT_TRUE(scene_manager_replace_current_scene(m, Y));
        EXPECT_TRUE(scene_manager_replace_current_scene(m, Z));
        EXPECT_EQ(g_calls, (std::vector<std::string>{"event Y 7", "event Y 8", "exit Y", "enter Y",
                                                     "exit Y", "enter Z"}));
        EXPECT_EQ(scene_manager_get_current_scene_id(m), Z);

        // Only the current scene is exited on free, once.
        g_calls.clear();
        scene_manager_free(m);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"exit Z"}));
    });
}

TEST(SceneManager, SceneDataIsPrivateAndKeptAcrossVisits) {
    harness::run([] {
        SceneManager* m = make();
        scene_manager_next_scene(m, X);
        EXPECT_EQ(scene_manager_get_scene_data(m, X), nullptr);  // no data size
        scene_manager_replace_current_scene(m, Y);
        auto* y = static_cast<uint8_t*>(scene_manager_get_scene_data(m, Y));
        ASSERT_NE(y, nullptr);
        for (int i = 0; i < 16; i++) {
            EXPECT_EQ(y[i], 0);
        }
        y[15] = 0x5A;
        scene_manager_replace_current_scene(m, Z);
        scene_manager_replace_current_scene(m, Y);
        EXPECT_EQ(static_cast<uint8_t*>(scene_manager_get_scene_data(m, Y))[15], 0x5A);
        // The stack grows past any first capacity.
        for (int i = 0; i < 100; i++) {
            scene_manager_next_scene(m, static_cast<uint32_t>(i % 3));
        }
        EXPECT_EQ(scene_manager_get_current_scene_id(m), 99u % 3);
        scene_manager_free(m);
    });
}

TEST(SceneManager, MisuseStopsTheSystem) {
    struct Case {
        const char* name;
        void (*call)();
    } cases[] = {
        {"data of another scene",
         [] {
             SceneManager* m = make();
             scene_manager_next_scene(m, X);
             scene_manager_get_scene_data(m, Y);
         }},
        {"data with no scene", [] { scene_manager_get_scene_data(make(), 0xFFFFFFFFu); }},
        {"id out of range", [] { scene_manager_next_scene(make(), 3); }},
        {"replace out of range",
         [] {
             SceneManager* m = make();
             scene_manager_next_scene(m, X);
             scene_manager_replace_current_scene(m, 3);
         }},
        {"empty id list", [] { scene_manager_next_scenes(make(), nullptr, 0); }},
        {"no scenes", [] { scene_manager_alloc(kScenes, 0, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Options options;
        options.expect_stop = true;
        options.nvm_debug = true;  // a crash halts, so the report is the message
        harness::Result r = harness::run(c.call, options);
        EXPECT_TRUE(harness::is_crash_report(r.report, "quor_check failed"));
    }
}

}  // namespace
