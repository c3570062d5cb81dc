#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ clang clang-format libclang-rt-dev
    libgtest-dev libgmock-dev googletest
    zlib1g-dev libcjson-dev libstb-dev
    gcc-arm-none-eabi libnewlib-arm-none-eabi libstdc++-arm-none-eabi-newlib
    binutils-arm-none-eabi qemu-system-arm
    exfatprogs dosfstools mtools exfat-fuse fdisk dfu-util
    valgrind python3
    libunicorn-dev pkg-config gdb-multiarch
    gkermit ckermit socat tar gzip sigrok-cli
    fonts-dejavu-core fonts-droid-fallback xfonts-base pcf2bdf python3-fonttools
    libcivetweb-dev chromium parallel
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=""
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

# The font converter the asset tool and the font script run (npm registry).
if [ ! -x host/tools/assets/node_modules/.bin/lv_font_conv ]; then
    if ! command -v npm >/dev/null; then
        sudo_cmd=""
        if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
        DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
            nodejs npm >/dev/null
    fi
    (cd host/tools/assets && npm ci --no-audit --no-fund --silent)
fi

# playwright-core drives the distribution's Chromium in the page's test (no
# browser download).
if [ ! -d tests/web/node_modules/playwright-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund --silent)
fi
