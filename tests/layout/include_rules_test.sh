#!/usr/bin/env bash
# The include rule catches what it must: each case plants one include into a
# copy of the image wing and expects scripts/check-includes.sh to refuse it
# with the planted file's name.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    (cd "$top" && git ls-files -z image scripts | xargs -0 cp --parents -t "$work/tree")
    git -C "$work/tree" init -q
}

expect_refused() { # file, include line, why
    copy
    printf '%s\n' "$2" >>"$work/tree/$1"
    git -C "$work/tree" add -A
    if out=$("$work/tree/scripts/check-includes.sh" "$work/tree" 2>&1); then
        echo "FAIL: $3: $1 with $2 passed the check"
        exit 1
    fi
    case $out in *"$1"*) ;; *) echo "FAIL: $3: the report does not name $1: $out"; exit 1 ;; esac
    echo "ok: $3"
}

copy
git -C "$work/tree" add -A
"$work/tree/scripts/check-includes.sh" "$work/tree" || { echo "FAIL: the tree as it is does not pass"; exit 1; }

expect_refused image/core/log.cpp '#include "mcu/bus.h"' "image code includes the virtual MCU"
expect_refused image/applications/services/power/power.cpp '#include "devices/card_model.h"' "a service includes a device model"
expect_refused image/lib/toolbox/path.cpp '#include "harness/harness.h"' "a library includes the harness"
expect_refused image/core/log.cpp '#include "applications/services/gui/gui.h"' "the runtime climbs into a service"
for driver in lib/drivers/bq25798/bq25798.cpp lib/drivers/ssd1320/ssd1320.cpp lib/drivers/ns4168/ns4168.h \
    applications/services/back_display/back_display.cpp; do
    expect_refused "image/$driver" '#include "targets/stm32u5/quor_hal_gpio.h"' "$driver includes a chip pin header"
    expect_refused "image/$driver" '#include "targets/board/quor_hal_resources.h"' "$driver includes the board's pin map"
done
expect_refused image/targets/stm32u5/quor_hal_sai.cpp '#include "lib/drivers/ns4168/ns4168.h"' "a chip driver includes a device driver"
expect_refused image/core/log.cpp '#if QUOR_HOST' "image code tests its side"
