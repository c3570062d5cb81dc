// The executor's scenes on both displays, driven through its progress
// callback as the worker drives it, and its teardown while the worker runs.
#include "applications/system/updater/update_executor/update_executor.h"

#include <gtest/gtest.h>

#include <string>

#include "applications/services/gui/gui_test_support.h"
#include "applications/system/updater/update_executor/scenes/update_executor_scene.h"
#include "applications/system/updater/update_executor/update_executor_host.h"
#include "applications/system/updater/update_executor/update_executor_i.h"
#include "core/kernel.h"
#include "core/thread.h"
#include "tests/harness/golden.h"

namespace {

// Takes the current frame of one display and repacks it in the form the golden comparison expects.
golden::Picture picture(GuiDisplayId display) {
    gui_test::Frame f = gui_test::frame(display);
    return {f.width, f.height, f.rgb};
}

::testing::AssertionResult shows(const std::string& name) {
    std::string dir =
        std::string(QUOR_SOURCE_DIR) + "/applications/system/updater/update_executor/golden/";
    ::testing::AssertionResult front =
        golden::matches(picture(GuiDisplayIdFront), dir + name + "_front.png");
    ::testing::AssertionResult back =
        golden::matches(picture(GuiDisplayIdBack), dir + name + "_back.png");
    // Both displays have been compared by now. A mismatch on the front is reported first;
    // otherwise the result for the back decides, so success needs both.
    return !front ? front : back;
}

// What a label widget shows: the text of its library label.
std::string text_of(Label* label) {
    // Returned as a std::string, so the text is copied and stays valid when the label changes
    // later.
    return lv_label_get_text(label_get_text_object(label));
}

// Runs the executor's scenes inside the GUI test environment with the shared images in place,
// without starting an update worker.
class UpdateExecutorScenes : public gui_test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();  // the fonts
        put(QUOR_SHARED_ASSETS_DIR "/images", "/ext/apps_assets/shared/images");
    }

    // The executor's user interface without a worker: the test reports.
    void run_scenes(const std::function<void(UpdateExecutor*)>& body) {
        run_gui([&](Gui* gui) {
            // Everything but the GUI stays zero. The executor lives on this stack frame, so it
            // must be hidden, and the GUI given time to settle, before the lambda returns.
            UpdateExecutor executor = {};
            executor.gui = gui;
            update_executor_show(&executor);
            gui_test::settle();
            body(&executor);
            update_executor_hide(&executor);
            gui_test::settle();
        });
    }
};

// Plays the worker's part: calls the progress callback directly with the executor as its context,
// then gives the GUI time to process and draw before the caller checks anything. Not suited to the
// completion stage, whose callback holds its caller for seconds.
void report(UpdateExecutor* executor, const char* status, uint8_t stage, uint8_t percent) {
    update_executor_task_on_progress(status, stage, percent, executor);
    gui_test::settle(500);
}

// Fetches the scene data by index; the cast is right only for the install scene. Tests call it
// again after a report instead of keeping the pointer, since a scene built anew could have
// different data.
UpdateExecutorInstallScene* install(UpdateExecutor* executor) {
    return (UpdateExecutorInstallScene*)scene_manager_get_scene_data(executor->scene_manager,
                                                                     UpdateExecutorSceneIdxInstall);
}

}  // namespace

TEST_F(UpdateExecutorScenes, InstallShowsZeroUntilTheFirstReportThenFollowsThePercentage) {
    run_scenes([](UpdateExecutor* executor) {
        EXPECT_EQ(scene_manager_get_current_scene_id(executor->scene_manager),
                  (uint32_t)UpdateExecutorSceneIdxInstall);
        // Nothing has been reported yet, so the zero comes from the scene's own initial state.
        EXPECT_EQ(text_of(install(executor)->front_percent_label), "0%");
        EXPECT_EQ(text_of(install(executor)->back_percent_label), "0%");
        EXPECT_TRUE(shows("install_0"));

        report(executor, "Checking DFU file", UpdateExecutorTaskStageValidateDFUImage, 37);
        UpdateExecutorInstallScene* scene = install(executor);
        EXPECT_EQ(text_of(scene->front_percent_label), "37%");
        EXPECT_EQ(text_of(scene->back_percent_label), "37%");
        EXPECT_EQ(text_of(scene->back_detail_label), "Checking DFU file");
        EXPECT_TRUE(shows("install_37"));

        // Jumps from 37 straight to 100 in a different stage; the picture also covers the widest
        // percentage text.
        report(executor, "Writing 917 Radio FW", UpdateExecutorTaskStage917RadioWrite, 100);
        EXPECT_TRUE(shows("install_100"));
    });
}

TEST_F(UpdateExecutorScenes, ReportsOfTheSameKindOnlyUpdateTheScene) {
    run_scenes([](UpdateExecutor* executor) {
        report(executor, "Loading update manifest", UpdateExecutorTaskStageReadManifest, 1);
        // A re-entered scene would be built anew, without this mark.
        static int mark;
        lv_obj_t* layout = (lv_obj_t*)flex_layout_get_base(install(executor)->front_layout);
        // The address of the static serves as a unique tag on the layout object. Being static, it
        // stays valid for as long as the object may hold it.
        lv_obj_set_user_data(layout, &mark);
        report(executor, "Loading update manifest", UpdateExecutorTaskStageProgress, 2);
        report(executor, "Writing flash", UpdateExecutorTaskStageFlashWrite, 12);
        // The layout is looked up again, not taken from the earlier pointer, because a rebuilt
        // scene would have replaced it. The same tag proves the same object, and the label checks
        // below prove that the reports still arrived.
        EXPECT_EQ(
            lv_obj_get_user_data((lv_obj_t*)flex_layout_get_base(install(executor)->front_layout)),
            &mark);
        EXPECT_EQ(text_of(install(executor)->back_percent_label), "12%");
        EXPECT_EQ(text_of(install(executor)->back_detail_label), "Writing flash");
    });
}

TEST_F(UpdateExecutorScenes, AnErrorShowsTheFailureSceneWithTheStatusOfThatReport) {
    run_scenes([](UpdateExecutor* executor) {
        // An ordinary report comes first, so a failure scene that picked up the previous status
        // would show "Checking DFU file" and fail the check.
        report(executor, "Checking DFU file", UpdateExecutorTaskStageValidateDFUImage, 3);
        report(executor, "DFU file CRC mismatch\n#[2-100]", UpdateExecutorTaskStageError, 3);
        ASSERT_EQ(scene_manager_get_current_scene_id(executor->scene_manager),
                  (uint32_t)UpdateExecutorSceneIdxFailure);
        auto* scene = (UpdateExecutorFailureScene*)scene_manager_get_scene_data(
            executor->scene_manager, UpdateExecutorSceneIdxFailure);
        // The status must arrive unchanged, line break and bracketed code included.
        EXPECT_EQ(text_of(scene->back_detail_label), "DFU file CRC mismatch\n#[2-100]");
        EXPECT_TRUE(shows("failure"));

        // A second error report keeps the scene as it is.
        static int mark;
        lv_obj_set_user_data((lv_obj_t*)flex_box_get_base(scene->back_box), &mark);
        // The text differs from the first error on purpose of the check: entering the scene again
        // would create a new box without the tag.
        report(executor, "Unknown error\n#[13-3]", UpdateExecutorTaskStageError, 3);
        EXPECT_EQ(lv_obj_get_user_data((lv_obj_t*)flex_box_get_base(scene->back_box)), &mark);
    });
}

TEST_F(UpdateExecutorScenes, CompletionShowsSuccessForTwoAndAHalfSecondsThenRestarting) {
    run_scenes([](UpdateExecutor* executor) {
        report(executor, "Extracting resources", UpdateExecutorTaskStageResourcesFileUnpack, 99);
        // Shared between the test and the worker thread. The worker writes returned_at once, after
        // the callback has come back, and the test reads it only after the join.
        struct Reporter {
            UpdateExecutor* executor;
            uint32_t returned_at = 0;
        } reporter{executor};
        uint32_t start = quor_get_tick();
        // The completion callback does not return until both closing scenes have had their time,
        // so it runs on a thread of its own while the test watches the displays.
        QuorThread* worker = quor_thread_alloc_ex(
            "UpdateWorker", 5120,
            [](void* context) -> int32_t {
                auto* r = (Reporter*)context;
                update_executor_task_on_progress("Restarting...", UpdateExecutorTaskStageCompleted,
                                                 99, r->executor);
                r->returned_at = quor_get_tick();
                return 0;
            },
            &reporter);
        quor_thread_start(worker);

        // Looks at the displays 1000 ms after the start, inside the 2500 ms of the success scene,
        // and again at about 3000 ms, when the restarting scene has taken over.
        quor_delay_ms(1000);
        EXPECT_EQ(scene_manager_get_current_scene_id(executor->scene_manager),
                  (uint32_t)UpdateExecutorSceneIdxSuccess);
        EXPECT_TRUE(shows("success"));
        quor_delay_ms(2000);
        EXPECT_EQ(scene_manager_get_current_scene_id(executor->scene_manager),
                  (uint32_t)UpdateExecutorSceneIdxReboot);
        EXPECT_TRUE(shows("reboot"));
        // The join must come before returned_at is read and before reporter, which the thread
        // points to, goes out of scope.
        quor_thread_join(worker);
        quor_thread_free(worker);
        // The 2500 ms of success leave 3000 ms for the restarting scene, 5500 in total. The upper
        // limit allows less than 10 ticks of delay, so an extra wait in the callback would be
        // noticed.
        EXPECT_GE(reporter.returned_at - start, 5500u);
        EXPECT_LT(reporter.returned_at - start, 5510u);
    });
}

// At file scope because the observer lambda captures nothing. It is not reset anywhere, so a
// second test using it would have to clear it first.
int reports_seen = 0;

TEST_F(UpdateExecutorScenes, TeardownWaitsForTheWorkerAndNoLateReportReachesTheScenes) {
    // No staged update: the worker runs its manifest checks and fails.
    update_executor_host::set_observer([](const char*, uint8_t, uint8_t) { reports_seen++; });
    run_gui([](Gui*) {
        UpdateExecutor* executor = update_executor_alloc();
        // Freed directly after the allocation, with no delay in between, so the teardown meets a
        // worker that has had little or no time to run.
        update_executor_free(executor);
        // Read after the free has returned: not one report may have reached the observer while the
        // executor was built and taken down.
        EXPECT_EQ(reports_seen, 0);
    });
    // The observer is set outside the run and would otherwise stay in place for the tests that
    // follow.
    update_executor_host::set_observer(nullptr);
}
