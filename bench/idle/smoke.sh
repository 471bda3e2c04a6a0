#!/usr/bin/env bash
# Idle cost of qx-sdl-smoke --idle-bench on a private Xvfb, checked against its goals: at most
# 0.05 % of a core, 16 MiB, 50 ms to the first frame, only the changed rectangles pushed.
# Usage: bench/idle/smoke.sh [BUILD_DIR [SECONDS]]     (scripts/measure-idle explains the figures)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
exec "$root/scripts/measure-idle" --check --seconds "${2:-30}" "$build/bin/qx-sdl-smoke" --idle-bench
