#!/usr/bin/env bash
# The smoke program's idle cost beside a bare SDL program doing the same job (bare-sdl.c),
# medians of several rounds run side by side, with the machine's load.
# Usage: bench/idle/compare.sh [BUILD_DIR [ROUNDS [SECONDS]]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
mkdir -p "$build/bench"
# shellcheck disable=SC2046 # sdl2-config prints several words on purpose
cc -O2 -Wall -Wextra -o "$build/bench/bare-sdl" "$root/bench/idle/bare-sdl.c" \
    $(sdl2-config --cflags --libs)
exec "$root/bench/idle/medians.py" --runs "${2:-5}" --seconds "${3:-30}" --parallel \
    ours="$build/bin/qx-sdl-smoke --idle-bench" bare="$build/bench/bare-sdl"
