#!/usr/bin/env bash
# Builds everything and runs every test: the host build, the sanitizer build,
# and the image for the chip with its emulated-silicon kernel checks.
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1-} in
    -h | --help)
        cat <<'EOF'
usage: scripts/test.sh
Installs what is missing (scripts/setup.sh), builds the host build, the
sanitizer build, the chip image and the fuzz targets, and runs every suite.
QUOR_JOBS sets the number of parallel jobs (default: every core).
The exit status is 0 when every suite passed.
EOF
        exit 0
        ;;
    "") ;;
    *)
        echo "test.sh: unknown argument '$1' (see scripts/test.sh --help)" >&2
        exit 2
        ;;
esac

scripts/setup.sh

jobs=${QUOR_JOBS:-$(nproc)}
# The four builds are the presets of CMakePresets.json (cmake --preset NAME).
build() { # preset
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
}

# The image for the chip first: the host build's chip-mode tests run it
# (build-arm/quor_updater.elf, the host build's QUOR_CHIP_ELF).
build arm
build host
build asan
# Fuzz targets (clang, libFuzzer): only they are built there.
have_fuzz=0
if command -v clang++ >/dev/null; then
    build fuzz
    have_fuzz=1
fi

status=0
ctest --preset host -j "$jobs" || status=1
ctest --preset asan -j "$jobs" || status=1
ctest --preset arm -j "$jobs" || status=1
if [ $have_fuzz = 1 ]; then
    ctest --preset fuzz -j "$jobs" || status=1
fi
exit $status
