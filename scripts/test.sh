#!/usr/bin/env bash
# Builds everything and runs every test: the host build, the sanitizer build,
# and the image for the chip with its emulated-silicon kernel checks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=${QUOR_JOBS:-$(nproc)}
build() { # dir, extra cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# The image for the chip first: the host build's chip-mode tests run it
# (build-arm/quor_updater.elf, QUOR_CHIP_ELF).
build build-arm -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_TOOLCHAIN_FILE=cmake/arm-none-eabi.cmake
build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
build build-asan -DCMAKE_BUILD_TYPE=Debug -DQUOR_SANITIZE=ON
# Fuzz targets (clang, libFuzzer): only they are built there.
if command -v clang++ >/dev/null; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DQUOR_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$jobs" --target quor_fuzz
fi

status=0
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300 || status=1
ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600 || status=1
if [ -f build-arm/CTestTestfile.cmake ]; then
    ctest --test-dir build-arm -j "$jobs" --output-on-failure --timeout 300 || status=1
fi
if [ -f build-fuzz/CTestTestfile.cmake ]; then
    ctest --test-dir build-fuzz -L fuzz -j "$jobs" --output-on-failure --timeout 300 || status=1
fi
exit $status
