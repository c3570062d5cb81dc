#!/usr/bin/env bash
# Regenerates the ".font" files the updater's scenes load from the card
# (zent_regular_5/7/9, one bit per pixel like the compiled-in fonts) with
# quor-assets from DejaVu Sans (fonts-dejavu-core; licence in LICENSE.md).
# Needs a host build (build/tools/assets/quor-assets) and lv_font_conv
# (scripts/setup.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/../.."

assets=build/tools/assets/quor-assets
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
for size in 5 7 9; do
    "$assets" font "$dejavu" assets/fonts/zent_regular_$size.font "$size" 1 0x20-0x7E,0xA0-0xFF
done
