// Fuzz target: a ".image" file from the card, through the decoder "BIN".
// The input's length picks indexed output and line-by-line reading. A crash,
// a sanitizer report, or an image that info accepts but open declines is a
// finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/gfx/lvgl.h"
#include "tests/fuzz/gfx_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        gfx_fuzz::register_drive();
        lv_bin_decoder_init();
        return true;
    }();
    (void)once;
    const char* path = "/f.image";
    gfx_fuzz::set_file(data, size);
    lv_image_cache_drop(path);
    lv_image_header_t header;
    if (lv_image_decoder_get_info(path, &header) != LV_RESULT_OK) {
        return 0;
    }
    lv_image_decoder_args_t args = {};
    args.use_indexed = (size & 1) != 0;
    args.no_cache = (size & 2) != 0;
    lv_image_decoder_dsc_t dsc;
    if (lv_image_decoder_open(&dsc, path, &args) != LV_RESULT_OK) {
        fprintf(stderr, "info accepted what open declined\n");
        abort();
    }
    volatile uint32_t sum = 0;
    if (dsc.decoded != nullptr) {
        const lv_draw_buf_t* b = dsc.decoded;
        for (uint32_t i = 0; i < b->data_size; i++) {
            sum = sum + b->data[i];
        }
    } else if (header.w > 0 && header.h > 0) {
        int32_t x1 = size > 0 ? data[size - 1] % header.w : 0;
        lv_area_t full = {x1, 0, static_cast<int32_t>(header.w) - 1,
                          static_cast<int32_t>(header.h) - 1};
        lv_area_t line = {0, LV_COORD_MIN, 0, LV_COORD_MIN};
        while (lv_image_decoder_get_area(&dsc, &full, &line) == LV_RESULT_OK) {
            const lv_draw_buf_t* b = dsc.decoded;
            for (uint32_t i = 0; i < b->header.stride; i++) {
                sum = sum + b->data[i];
            }
        }
    }
    lv_image_decoder_close(&dsc);
    lv_image_cache_drop(path);
    return 0;
}
