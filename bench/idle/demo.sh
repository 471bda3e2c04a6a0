#!/usr/bin/env bash
# Idle cost of the demo VARUZEV on a private Xvfb with its main window open and the second
# two-state button (btnONOFF) switched on, so that its LED blinks; checked against the demo's
# goals: at most 0.06 % of a core, 24 MiB, 80 ms to the first frame, only the changed
# rectangles pushed (the clock panel's 137 x 25 once a second, the 10 x 39 LED twice).
# Usage: bench/idle/demo.sh [BUILD_DIR [SECONDS]]     (scripts/measure-idle explains the figures)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
# The SDL window shows the 1024 x 768 screen at scale 1 at the top left of the Xvfb screen;
# btnONOFF lies at 442,431 (57 x 49) on it.
click='wid=$(xdotool search --sync --name "^QxTools V 1.0f Demo$" | head -n1);
       eval "$(xdotool getwindowgeometry --shell "$wid")";
       xdotool mousemove --sync $((X + 470)) $((Y + 455)) click 1; xdotool mousemove 0 0'
exec "$root/scripts/measure-idle" --check --seconds "${2:-30}" --after "$click" \
    --goal-cpu 0.06 --goal-mib 24 --goal-ms 80 --goal-pps 4205 "$build/bin/varuzev"
