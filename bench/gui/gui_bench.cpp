// Full-screen animation through the whole GUI path on each display: the GUI
// service renders on its tick and hands every frame to the display service,
// which drives the panel model. Figures:
//   - frames per second in virtual time (deterministic);
//   - wall time per frame on this machine;
//   - the CPU share rendering would take on the device, estimated from the
//     host's instructions per frame (perf counter; an upper bound: it also
//     counts the simulation around the GUI) at the core's 160 MHz and one
//     instruction per cycle. Code costs no virtual time, so the virtual
//     clock itself cannot show that share.
//   gui_bench [seconds [front|back]]   device CPU share without a hardware
//                                      counter: gui_instructions.sh
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "applications/services/font_registry/font_registry.h"
#include "applications/services/gui/gui.h"
#include "core/kernel.h"
#include "core/record.h"
#include "harness/harness.h"
#include "platform/gfx/lvgl.h"

namespace {

constexpr double kCoreHz = 160e6;

int perf_open() {
    perf_event_attr attr;
    memset(&attr, 0, sizeof(attr));
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof(attr);
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    return static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

uint64_t perf_read(int fd) {
    uint64_t v = 0;
    if (fd < 0 || read(fd, &v, sizeof(v)) != sizeof(v)) {
        return 0;
    }
    return v;
}

uint32_t g_flushes[GuiDisplayIdMax];

void count_flush(lv_event_t* e) {
    g_flushes[reinterpret_cast<uintptr_t>(lv_event_get_user_data(e))]++;
}

void colour_exec(void* var, int32_t v) {
    lv_obj_t* o = static_cast<lv_obj_t*>(var);
    lv_obj_set_style_bg_color(o, lv_color_make(uint8_t(v), uint8_t(255 - v), uint8_t(v * 3)), 0);
}

// A full-screen object whose colour changes every frame.
void animate_full_screen(Gui* gui, GuiDisplayId d) {
    lv_obj_t* root = reinterpret_cast<lv_obj_t*>(
        gui_layer_get_root_widget(gui_get_layer(gui, GuiLayerIdTop), d));
    lv_obj_t* o = lv_obj_create(root);
    lv_obj_set_size(o, LV_PCT(100), LV_PCT(100));
    lv_obj_set_style_bg_opa(o, 255, 0);
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, o);
    lv_anim_set_exec_cb(&a, colour_exec);
    lv_anim_set_values(&a, 0, 255);
    lv_anim_set_duration(&a, 1000);
    lv_anim_set_repeat_count(&a, LV_ANIM_REPEAT_INFINITE);
    lv_anim_start(&a);
    lv_display_add_event_cb(lv_obj_get_display(o), count_flush, LV_EVENT_FLUSH_FINISH,
                            reinterpret_cast<void*>(uintptr_t(d)));
}

struct Run {
    uint32_t frames = 0;
    double virtual_s = 0;
    double wall_s = 0;
    uint64_t instructions = 0;
};

Run measure(GuiDisplayId d, uint32_t seconds, int perf_fd) {
    Run run;
    harness::Options options;
    options.until_ms = 0;
    options.services = [] {
        harness::services({"StorageSrv", "PowerSrv", "BackDisplaySrv", "FrontDisplaySrv"})();
        font_registry_startup(nullptr);
        harness::services({"Gui"})();
    };
    harness::run(
        [&] {
            Gui* gui = static_cast<Gui*>(quor_record_open(RECORD_GUI));
            quor_delay_ms(500);  // the displays come up
            gui_lock(gui);
            animate_full_screen(gui, d);
            gui_unlock(gui);
            quor_delay_ms(100);
            const uint32_t f0 = g_flushes[d];
            const uint64_t t0 = harness::now_ms();
            const uint64_t i0 = perf_read(perf_fd);
            const auto w0 = std::chrono::steady_clock::now();
            quor_delay_ms(seconds * 1000);
            run.wall_s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
            run.instructions = perf_read(perf_fd) - i0;
            run.virtual_s = double(harness::now_ms() - t0) / 1000.0;
            run.frames = g_flushes[d] - f0;
            quor_record_close(RECORD_GUI);
        },
        options);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t seconds = argc > 1 ? uint32_t(atoi(argv[1])) : 10;
    const char* only = argc > 2 ? argv[2] : "";
    const int perf_fd = perf_open();
    const char* names[] = {"front 72x16 RGB888", "back 160x80 L8"};
    for (GuiDisplayId d : {GuiDisplayIdFront, GuiDisplayIdBack}) {
        if (*only != 0 && strcmp(only, d == GuiDisplayIdFront ? "front" : "back") != 0) {
            continue;
        }
        // Each display in its own process: the services boot once per process.
        fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            Run r = measure(d, seconds, perf_fd);
            const double fps = r.frames / r.virtual_s;
            printf("%s: %u frames in %.1f s virtual: %.1f fps; wall %.3f ms/frame", names[d],
                   r.frames, r.virtual_s, fps, r.frames ? 1e3 * r.wall_s / r.frames : 0.0);
            if (r.instructions != 0 && r.frames != 0) {
                const double per_frame = double(r.instructions) / r.frames;
                printf("; %.0f host instructions/frame, est. device CPU share <= %.1f %%\n",
                       per_frame, 100.0 * per_frame * fps / kCoreHz);
            } else {
                printf("; no instruction counter here, CPU share not estimated\n");
            }
            fflush(stdout);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return 0;
}
