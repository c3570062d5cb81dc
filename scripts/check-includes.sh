#!/usr/bin/env bash
# The include rule of the README's layout section: which folder's image code
# may include which, and that image code never tests the side it is built
# for (the build picks a port file instead). Host code (*_host.*,
# port_host/, tests, test rigs) is exempt; it alone reaches platform/mcu and
# platform/board.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed() { # folder of the including file -> allowed include prefixes
    case $1 in
    # Pin-level drivers and the rear display's frame-sync line name the board's pins.
    applications/services/back_display/*) echo "applications/ lib/ core/ targets/hal/ targets/stm32u5/quor_hal_gpio.h targets/stm32u5/quor_hal_resources.h" ;;
    applications/*) echo "applications/ lib/ core/ targets/hal/ platform/fatfs/ platform/gfx/lvgl.h" ;;
    lib/lvgl_addons/*) echo "lib/ core/ applications/services/storage/storage.h applications/services/font_registry/font_registry.h platform/gfx/lvgl.h lvgl.h lvgl/lvgl.h" ;;
    lib/drivers/ns4168/* | lib/drivers/ssd1320/*) echo "lib/ core/ targets/hal/ targets/stm32u5/quor_hal_gpio.h targets/stm32u5/quor_hal_resources.h" ;;
    lib/*) echo "lib/ core/ targets/hal/ applications/services/storage/storage.h platform/heatshrink/ platform/microtar/" ;;
    core/*) echo "core/ targets/hal/ platform/rtos/rtos.h" ;;
    targets/hal/*) echo "core/core_defines.h quor_hal_cpu_port.h quor_hal_dma_port.h" ;;
    targets/stm32u5/*) echo "targets/ core/ lib/ platform/rtos/rtos.h platform/rtos/port.h reg_port.h" ;;
    platform/rtos/*) echo "platform/rtos/ targets/hal/quor_hal_cpu.h" ;;
    platform/fatfs/*) echo "platform/fatfs/" ;;
    platform/heatshrink/*) echo "platform/heatshrink/" ;;
    platform/microtar/*) echo "platform/microtar/" ;;
    platform/gfx/*) echo "platform/gfx/ lvgl.h lvgl/lvgl.h" ;;
    esac
}

status=0
while IFS= read -r file; do
    case $file in
    *_test.cpp | *_test.h | *_host.cpp | *_host.h | */port_host/* | *test_support* | *test_rig* | \
        platform/rtos/host.h | platform/rtos/test_hooks.h | platform/fatfs/host_disk.h)
        continue ;;
    esac
    rules=$(allowed "$file")
    while IFS= read -r inc; do
        ok=no
        for prefix in $rules; do
            case $inc in "$prefix"*) ok=yes ;; esac
        done
        # A module's own folder is always allowed.
        case $inc in "$(dirname "$file")"/*) ok=yes ;; esac
        if [ $ok = no ]; then
            echo "$file: includes \"$inc\", which its folder may not"
            status=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
    if grep -nE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*QUOR_(HOST|TARGET_ARM)' "$file"; then
        echo "$file: tests the side it is built for; use a port file per side"
        status=1
    fi
done < <(git ls-files 'applications/*' 'lib/*' 'core/*' 'targets/*' 'platform/rtos/*' \
    'platform/fatfs/*' 'platform/heatshrink/*' 'platform/microtar/*' 'platform/gfx/*' | grep -E '\.(c|cpp|h)$')
exit $status
