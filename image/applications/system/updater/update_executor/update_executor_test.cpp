// The executor's scenes on both displays, driven through its progress
// callback as the worker drives it, and its teardown while the worker runs.
#include "applications/system/updater/update_executor/update_executor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "applications/system/updater/update_executor/scenes/update_executor_scene.h"
#include "applications/system/updater/update_executor/update_executor_i.h"
#include "core/kernel.h"
#include "core/thread.h"
#include "harness/golden.h"
#include "harness/gui_test_support.h"
#include "lib/firmware_applications_u5/svc_startup.h"

namespace {

golden::Picture picture(GuiDisplayId display) {
    gui_test::Frame f = gui_test::frame(display);
    return {f.width, f.height, f.rgb};
}

::testing::AssertionResult shows(const std::string& name) {
    // Compares both displays with their golden pictures, so "install_37" stands for
    // install_37_front.png and install_37_back.png. Both comparisons run before the return; when
    // both fail, only the front's message is handed back.
    std::string dir =
        std::string(QUOR_SOURCE_DIR) + "/image/applications/system/updater/update_executor/golden/";
    ::testing::AssertionResult front =
        golden::matches(picture(GuiDisplayIdFront), dir + name + "_front.png");
    ::testing::AssertionResult back =
        golden::matches(picture(GuiDisplayIdBack), dir + name + "_back.png");
    return !front ? front : back;
}

// What a label widget shows: the text of its library label.
std::string text_of(Label* label) {
    return lv_label_get_text(label_get_text_object(label));
}

// Puts the shared pictures and animations where the scenes look for them before the executor is
// shown. Tests that go through run_scenes have no update worker and supply the reports themselves;
// the teardown test uses the same fixture with a real executor.
class UpdateExecutorScenes : public gui_test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();  // the fonts
        put(QUOR_SHARED_ASSETS_DIR "/images", "/ext/apps_assets/shared/images");
        put(QUOR_SHARED_ASSETS_DIR "/animations", "/ext/apps_assets/shared/animations");
    }

    // The executor's user interface without a worker: the test reports.
    void run_scenes(const std::function<void(UpdateExecutor*)>& body) {
        // update_executor_show gets a zeroed executor with only gui filled in: update_task,
        // storage and event_loop are null, and the scenes must manage without them. The executor
        // is a local here, so it has to stay in scope until update_executor_hide has returned.
        run_gui([&](Gui* gui) {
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

// Calls the callback with the arguments in the worker's order, on the test's own thread, then
// settles so that the assertions see the finished scene. The executor only borrows the status, so
// the text must outlive the call; the string literals passed here do.
void report(UpdateExecutor* executor, const char* status, uint8_t stage, uint8_t percent) {
    update_executor_task_on_progress(status, stage, percent, executor);
    gui_test::settle(500);
}

// Fetch the scene data again after a report that may change the scene: a scene that is entered
// anew is also built anew, and an older pointer would refer to the previous one.
UpdateExecutorInstallScene* install(UpdateExecutor* executor) {
    return (UpdateExecutorInstallScene*)scene_manager_get_scene_data(executor->scene_manager,
                                                                     UpdateExecutorSceneIdxInstall);
}

}  // namespace

TEST_F(UpdateExecutorScenes, InstallShowsZeroUntilTheFirstReportThenFollowsThePercentage) {
    run_scenes([](UpdateExecutor* executor) {
        EXPECT_EQ(scene_manager_get_current_scene_id(executor->scene_manager),
                  (uint32_t)UpdateExecutorSceneIdxInstall);
        EXPECT_EQ(text_of(install(executor)->front_percent_label), "0%");
        EXPECT_EQ(text_of(install(executor)->back_percent_label), "0%");
        EXPECT_TRUE(shows("install_0"));

        report(executor, "Checking DFU file", UpdateExecutorTaskStageValidateDFUImage, 37);
        UpdateExecutorInstallScene* scene = install(executor);
        EXPECT_EQ(text_of(scene->front_percent_label), "37%");
        EXPECT_EQ(text_of(scene->back_percent_label), "37%");
        EXPECT_EQ(text_of(scene->back_detail_label), "Checking DFU file");
        EXPECT_TRUE(shows("install_37"));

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
        lv_obj_set_user_data(layout, &mark);
        report(executor, "Loading update manifest", UpdateExecutorTaskStageProgress, 2);
        report(executor, "Writing flash", UpdateExecutorTaskStageFlashWrite, 12);
        EXPECT_EQ(
            lv_obj_get_user_data((lv_obj_t*)flex_layout_get_base(install(executor)->front_layout)),
            &mark);
        EXPECT_EQ(text_of(install(executor)->back_percent_label), "12%");
        EXPECT_EQ(text_of(install(executor)->back_detail_label), "Writing flash");
    });
}

TEST_F(UpdateExecutorScenes, AnErrorShowsTheFailureSceneWithTheStatusOfThatReport) {
    run_scenes([](UpdateExecutor* executor) {
        report(executor, "Checking DFU file", UpdateExecutorTaskStageValidateDFUImage, 3);
        report(executor, "DFU file CRC mismatch\n#[2-100]", UpdateExecutorTaskStageError, 3);
        ASSERT_EQ(scene_manager_get_current_scene_id(executor->scene_manager),
                  (uint32_t)UpdateExecutorSceneIdxFailure);
        auto* scene = (UpdateExecutorFailureScene*)scene_manager_get_scene_data(
            executor->scene_manager, UpdateExecutorSceneIdxFailure);
        EXPECT_EQ(text_of(scene->back_detail_label), "DFU file CRC mismatch\n#[2-100]");
        EXPECT_TRUE(shows("failure"));

        // A second error report keeps the scene as it is.
        static int mark;
        lv_obj_set_user_data((lv_obj_t*)flex_box_get_base(scene->back_box), &mark);
        // The task drops a second error by itself in update_executor_task_set_progress, so the
        // repeat can only be made here, straight through the callback.
        report(executor, "Unknown error\n#[13-3]", UpdateExecutorTaskStageError, 3);
        EXPECT_EQ(lv_obj_get_user_data((lv_obj_t*)flex_box_get_base(scene->back_box)), &mark);
    });
}

// On completion the callback holds its caller for 5.5 s, 2.5 with the success scene and 3 with the
// restarting scene. It therefore runs in a thread of its own, so that the test can look at the
// displays meanwhile.
TEST_F(UpdateExecutorScenes, CompletionShowsSuccessForTwoAndAHalfSecondsThenRestarting) {
    run_scenes([](UpdateExecutor* executor) {
        report(executor, "Extracting resources", UpdateExecutorTaskStageResourcesFileUnpack, 99);
        // The thread takes a plain function pointer, so its lambda cannot capture, and the
        // executor and the result travel through this context. It lives on the test's stack and
        // must outlast the thread, which the join below ensures.
        struct Reporter {
            UpdateExecutor* executor;
            uint32_t returned_at = 0;
        } reporter{executor};
        uint32_t start = quor_get_tick();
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

        quor_delay_ms(1000);
        EXPECT_EQ(scene_manager_get_current_scene_id(executor->scene_manager),
                  (uint32_t)UpdateExecutorSceneIdxSuccess);
        EXPECT_TRUE(shows("success"));
        // The first look, 1000 ms after the start, falls within the success scene; this wait leads
        // to 3000, past the change at 2500 and before the end at 5500.
        quor_delay_ms(2000);
        EXPECT_EQ(scene_manager_get_current_scene_id(executor->scene_manager),
                  (uint32_t)UpdateExecutorSceneIdxReboot);
        EXPECT_TRUE(shows("reboot"));
        quor_thread_join(worker);
        quor_thread_free(worker);
        EXPECT_GE(reporter.returned_at - start, 5500u);
        EXPECT_LT(reporter.returned_at - start, 5510u);
    });
}

// Every label under `obj` on the front display, measured in its own font.
void expect_front_texts_whole(lv_obj_t* obj, const char* scene, int* seen) {
    // Walks the tree to any depth. A label's text must be no wider than its box, lie within x 0 to
    // 72 and have scroll offset 0. seen counts the labels checked, so the caller notices when a
    // scene has none and the checks passed on nothing.
    for (uint32_t i = 0; i < lv_obj_get_child_count(obj); i++) {
        lv_obj_t* child = lv_obj_get_child(obj, int32_t(i));
        if (lv_obj_get_class(child) == &label_lvgl_class) {
            Label* label = (Label*)child;
            lv_obj_t* text = label_get_text_object(label);
            const std::string shown = lv_label_get_text(text);
            const int32_t width = update_executor_scene_text_width(label, shown.c_str());
            EXPECT_LE(width, lv_obj_get_content_width(text)) << scene << ": " << shown;
            EXPECT_GE(text->coords.x1, 0) << scene << ": " << shown;
            EXPECT_LE(text->coords.x1 + width, 72) << scene << ": " << shown;
            EXPECT_EQ(((lv_label_t*)text)->offset, 0) << scene << ": " << shown << " scrolls";
            (*seen)++;
        }
        expect_front_texts_whole(child, scene, seen);
    }
}

TEST_F(UpdateExecutorScenes, EveryFrontTextFitsItsBoxInTheFrontFont) {
    run_scenes([](UpdateExecutor* executor) {
        lv_obj_t* front = &executor->front_container->base;
        report(executor, "Writing 917 Radio FW", UpdateExecutorTaskStage917RadioWrite, 100);
        int seen = 0;
        expect_front_texts_whole(front, "install", &seen);
        EXPECT_EQ(seen, 2);  // the title and the percentage
        EXPECT_TRUE(lv_obj_has_flag(&overlap_fader_get_base(install(executor)->front_fader)->base,
                                    LV_OBJ_FLAG_HIDDEN));
        // The scenes below are entered through the scene manager and not by a report, so the
        // status for the failure scene is set by hand.
        executor->update_status = "DFU file CRC mismatch\n#[2-98]";
        for (uint32_t scene : {UpdateExecutorSceneIdxFailure, UpdateExecutorSceneIdxSuccess,
                               UpdateExecutorSceneIdxReboot}) {
            scene_manager_replace_current_scene(executor->scene_manager, scene);
            gui_test::settle(500);
            seen = 0;
            expect_front_texts_whole(front, std::to_string(scene).c_str(), &seen);
            EXPECT_EQ(seen, 1) << scene;
        }
    });
}

// A text longer than the room beside the picture is held to that room and
// scrolls round, instead of running off the display.
TEST_F(UpdateExecutorScenes, AFrontTextTooLongForTheDisplayScrollsRound) {
    run_scenes([](UpdateExecutor* executor) {
        gui_lock(executor->gui);
        lv_obj_add_flag(lv_obj_get_child(&executor->front_container->base, 0), LV_OBJ_FLAG_HIDDEN);
        FlexBox* row = update_executor_scene_front_row(executor->front_container, 2);
        Widget* picture = widget_alloc(flex_box_get_base(row));
        widget_set_width(picture, 8);
        widget_set_height(picture, 8);
        const char* text = "Обновление успешно завершено";
        Label* label =
            update_executor_scene_front_label(executor, flex_box_get_base(row), 8, 2, text);
        gui_unlock(executor->gui);
        gui_test::settle(100);
        lv_obj_t* shown = label_get_text_object(label);
        // The picture is 8 wide and the gap 2, so the label starts at x = 10. Of the display's 72
        // pixels 62 remain, x 10 to 71, and the text must be wider than that or nothing would
        // scroll.
        EXPECT_GT(update_executor_scene_text_width(label, text), 62);
        EXPECT_EQ(label_get_base(label)->base.coords.x1, 10);
        EXPECT_EQ(label_get_base(label)->base.coords.x2, 71);
        const int32_t first = ((lv_label_t*)shown)->offset;
        gui_test::settle(1000);
        EXPECT_LT(((lv_label_t*)shown)->offset, first);
        gui_lock(executor->gui);
        flex_box_free(row);
        gui_unlock(executor->gui);
    });
}

// At file scope because the observer is a plain function pointer, whose lambda cannot capture a
// local counter.
int reports_seen = 0;

TEST_F(UpdateExecutorScenes, TeardownWaitsForTheWorkerAndNoLateReportReachesTheScenes) {
    // No staged update: the worker runs its manifest checks and fails.
    update_executor_set_observer([](const char*, uint8_t, uint8_t) { reports_seen++; });
    run_gui([](Gui*) {
        // Freed straight after it is created, without waiting for the worker to get anywhere.
        // Reports made while the worker is being joined must not get as far as the observer.
        UpdateExecutor* executor = update_executor_alloc();
        update_executor_free(executor);
        EXPECT_EQ(reports_seen, 0);
    });
    update_executor_set_observer(nullptr);
}

// The whole update with the executor started as the service table starts
// it: the demo package staged on the card, the worker reporting, the GUI
// rendering; pictures taken at the virtual times a person would look.
class UpdateExecutorService : public gui_test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        put(QUOR_SHARED_ASSETS_DIR "/images", "/ext/apps_assets/shared/images");
        put(QUOR_SHARED_ASSETS_DIR "/animations", "/ext/apps_assets/shared/animations");
    }

    // Builds the package with the external tool and puts it on the card image; the output
    // directory is removed only when the tool succeeds. extra goes in last and unquoted, so it can
    // carry an option together with its value.
    void stage(const std::string& extra = "") {
        std::string pkg = std::string(QUOR_DEMO_PACKAGE_DIR);
        std::string out = image_ + "-pkg";
        std::string cmd = std::string(QUOR_MKUPDATE_PATH) + " --out '" + out + "' --stage '" + pkg +
                          "/updater.bin' --firmware '" + pkg + "/firmware.bin' --radio '" + pkg +
                          "/radio.rps' --coproc-fw '" + pkg + "/coproc.rps' --resources '" +
                          QUOR_DEMO_RESOURCES_DIR + "' --card '" + image_ + "' " + extra +
                          " >/dev/null && rm -rf '" + out + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    // status is a string of its own because the worker rewrites the buffer behind the pointer at a
    // later stage. tick is the virtual time at which the report was recorded, after any picture
    // taken for it.
    struct Report {
        std::string status;
        int stage, percent;
        uint32_t tick;
    };
    // A function-local static, because the observer's lambda has no captures and cannot reach the
    // fixture. The list is also still there to be checked after the simulated device has reset.
    static std::vector<Report>& reports() {
        static std::vector<Report> list;
        return list;
    }
    static std::map<std::string, golden::Picture>& pictures() {
        static std::map<std::string, golden::Picture> taken;
        return taken;
    }
    static void take(const std::string& name) {
        pictures()[name + "_front"] = picture(GuiDisplayIdFront);
        pictures()[name + "_back"] = picture(GuiDisplayIdBack);
    }

    // Runs the executor service; body watches from the test task.
    harness::Result run_service(const std::function<void()>& body) {
        // Runs on the worker's thread, so the delays in it hold the worker back while the displays
        // settle on what they were last told to show.
        update_executor_set_observer([](const char* status, uint8_t stage, uint8_t percent) {
            std::vector<Report>& list = reports();
            // What the displays show until this report: the one before it.
            if (list.empty()) {
                quor_delay_ms(200);
                take("service_start");
            } else if (stage != UpdateExecutorTaskStageError && percent >= 30 &&
                       list.back().percent < 30) {
                // Taken at the crossing to 30%. With all four groups chosen the weights add up to
                // 410 and the firmware stages account for 28 of them; the radio write at 64 adds
                // 95, and 123 * 100 / 410 is 30, so the picture falls in the radio write.
                quor_delay_ms(200);
                take("service_radio_write");
            }
            list.push_back({status, stage, percent, quor_get_tick()});
        });
        harness::Options options;
        // A successful update ends in a device reset, which stops the run before body returns,
        // while a failed one simply finishes. The tests read result.stop to tell the two apart.
        options.expect_stop = true;
        harness::Result result = run_gui(
            [&](Gui*) {
                static const OrvinexInternalApplication row = {
                    update_executor_srv, "UpdateExecutorSvc", "update_executor", 4096,
                    OrvinexInternalApplicationFlagDefault};
                ::run_service(&row);
                body();
            },
            options);
        update_executor_set_observer(nullptr);
        return result;
    }

    // Waits in virtual time until the worker has reported stage.
    static uint32_t wait_for(int stage) {
        // Returns the tick stored with the report and not the time it was noticed, which can be
        // some 10 ms later. Callers count their delays from that tick, so the pictures fall at
        // fixed times after the report.
        for (;;) {
            for (const Report& r : reports()) {
                if (r.stage == stage) {
                    return r.tick;
                }
            }
            quor_delay_ms(10);
        }
    }
};

TEST_F(UpdateExecutorService, AWholeUpdateFromTheFirstScreenToTheReset) {
    stage();
    uint32_t completed_at = 0;
    harness::Result result = run_service([&] {
        completed_at = wait_for(UpdateExecutorTaskStageCompleted);
        // 1000 ms after completion is within the 2500 of the success scene; the next 2500 lead to
        // 3500, within the restarting scene that lasts until 5500.
        quor_delay_ms(completed_at + 1000 - quor_get_tick());
        take("service_success");
        quor_delay_ms(2500);
        take("service_reboot");
        for (;;) {
            quor_delay_ms(1000);  // the worker resets the device
        }
    });
    ASSERT_EQ(result.stop, rtos_host::Stop::Reset) << result.report << result.log;
    // Success for 2.5 s, restarting for 3 s, then the session file goes and
    // the device resets 10 ms later.
    EXPECT_GE(result.end_ns / 1'000'000, completed_at + 5510u);
    EXPECT_LT(result.end_ns / 1'000'000, completed_at + 6000u);

    // Once the weights are known the percentage only grows, up to the end.
    ASSERT_GE(reports().size(), 10u);
    EXPECT_EQ(reports().front().percent, 1);
    for (size_t i = 1; i < reports().size(); i++) {
        // Reports made while the manifest is read are left out because the percentage falls there:
        // it is a flat 1 while the total weight is still zero, then 0, as that stage weighs
        // nothing and no other has begun.
        if (reports()[i - 1].stage > UpdateExecutorTaskStageReadManifest) {
            EXPECT_GE(reports()[i].percent, reports()[i - 1].percent) << i;
        }
    }
    EXPECT_EQ(reports().back().stage, UpdateExecutorTaskStageCompleted);
    std::string dir =
        std::string(QUOR_SOURCE_DIR) + "/image/applications/system/updater/update_executor/golden/";
    for (const auto& [name, pic] : pictures()) {
        EXPECT_TRUE(golden::matches(pic, dir + name + ".png"));
    }
    // Four moments, start, radio write, success and reboot, times two displays. The loop above
    // only compares pictures that were taken; this count catches a missing one.
    EXPECT_EQ(pictures().size(), 8u);
}

TEST_F(UpdateExecutorService, AFailureStaysOnTheFailureScreen) {
    stage("--broken dfu-crc");
    harness::Result result = run_service([&] {
        uint32_t failed_at = wait_for(UpdateExecutorTaskStageError);
        quor_delay_ms(failed_at + 3000 - quor_get_tick());
        take("service_failure");
    });
    // Finished and not Reset: the worker returned -1, and update_task_worker_thread_cb resets the
    // device only after a return code of 0.
    ASSERT_EQ(result.stop, rtos_host::Stop::Finished) << result.report << result.log;
    // 2 is the stage of the DFU check and 98 its progress at the failure, which the error table
    // maps to the CRC message through its row 98 to 100.
    EXPECT_EQ(reports().back().status, "DFU file CRC mismatch\n#[2-98]");
    std::string dir =
        std::string(QUOR_SOURCE_DIR) + "/image/applications/system/updater/update_executor/golden/";
    EXPECT_TRUE(
        golden::matches(pictures()["service_failure_front"], dir + "service_failure_front.png"));
    EXPECT_TRUE(
        golden::matches(pictures()["service_failure_back"], dir + "service_failure_back.png"));
}
