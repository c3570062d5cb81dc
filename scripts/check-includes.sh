#!/usr/bin/env bash
# The include rule of the README's "where is what" section.
#
# Image code (image/) is named from image/ ("core/log.h"), host code from
# host/ ("mcu/bus.h"). Image code never includes host code, each image folder
# includes only the folders its row names, and image code never tests the side
# it is built for (the build picks a port file instead). Host halves
# (*_host.*, port_host/, side_host/) and tests (*_test.*) sit beside their
# module and are exempt; everything under host/ may include anything.
#
#   scripts/check-includes.sh [ROOT]   (ROOT: a tree to check, default this one)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Folder of the including file (relative to image/) -> allowed include prefixes.
allowed() {
    case $1 in
    applications/*) echo "applications/ lib/ core/ targets/hal/ platform/fatfs/ platform/gfx/lvgl.h" ;;
    lib/lvgl_addons/*) echo "lib/ core/ applications/services/font_registry/font_registry.h platform/gfx/lvgl.h lvgl.h lvgl/lvgl.h" ;;
    # Device drivers get their pins and bus from the board's wiring table
    # through the seam (targets/hal/quor_hal_wiring.h), never from the chip
    # or the board.
    lib/drivers/*) echo "lib/ core/ targets/hal/" ;;
    lib/*) echo "lib/ core/ targets/hal/ platform/heatshrink/ platform/microtar/" ;;
    core/*) echo "core/ targets/hal/ platform/rtos/rtos.h" ;;
    targets/hal/*) echo "core/core_defines.h quor_hal_cpu_side.h quor_hal_dma_side.h" ;;
    targets/board/*) echo "targets/ core/ lib/firmware_applications_u5/svc_startup.h lib/version/version.h lib/drivers/ns4168/ns4168.h platform/rtos/rtos.h" ;;
    # The chip's drivers: the seams, the chip's own headers, the board's pin
    # map, and the few library headers named here (the cycle-counter timers,
    # the version record, the RTC's calendar helpers).
    targets/stm32u5/*) echo "targets/ core/ lib/toolbox/timers.h lib/version/version.h lib/utz/utz.h lib/datetime/datetime.h platform/rtos/rtos.h platform/rtos/port.h reg_side.h" ;;
    platform/rtos/*) echo "platform/rtos/ targets/hal/quor_hal_cpu.h" ;;
    platform/fatfs/*) echo "platform/fatfs/" ;;
    platform/heatshrink/*) echo "platform/heatshrink/" ;;
    platform/microtar/*) echo "platform/microtar/" ;;
    platform/gfx/*) echo "platform/gfx/ lvgl.h lvgl/lvgl.h" ;;
    *) echo "" ;;
    esac
}

status=0
while IFS= read -r path; do
    file=${path#image/}
    case $file in
    *_test.cpp | *_test.h | *_host.cpp | *_host.h | */port_host/* | */side_host/*)
        continue ;;
    esac
    rules=$(allowed "$file")
    while IFS= read -r inc; do
        [ -n "$inc" ] || continue
        case $inc in
        mcu/* | devices/* | sim/* | harness/* | tools/* | tests/* | bench/*)
            echo "image/$file: includes \"$inc\", host code, which image code may not"
            status=1
            continue ;;
        esac
        ok=no
        for prefix in $rules; do
            case $inc in "$prefix"*) ok=yes ;; esac
        done
        # A module's own folder is always allowed.
        case $inc in "$(dirname "$file")"/*) ok=yes ;; esac
        if [ $ok = no ]; then
            echo "image/$file: includes \"$inc\", which its folder may not"
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$path")
    if grep -nE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*QUOR_(HOST|TARGET_ARM)' "$path"; then
        echo "image/$file: tests the side it is built for; use a port file per side"
        status=1
    fi
done < <(git ls-files 'image/*' | grep -E '\.(c|cpp|h)$')

# Host-only files by name belong beside their module or in host/; model code,
# simulator hooks and test support never sit in an image folder.
while IFS= read -r path; do
    echo "$path: test support or a model in an image folder; it belongs in host/"
    status=1
done < <(git ls-files 'image/*' | grep -E '(_test_support|_test_rig|_model)\.(cpp|h)$' || true)
exit $status
