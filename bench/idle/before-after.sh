#!/usr/bin/env bash
# Two builds of ours beside FLTK in one interleaved run (the demo with its LED switched on at a
# random moment, and the small program), with ratios to FLTK: what a change did to the idle
# cost, measured in the same run as the peer it is compared to.
# Usage: bench/idle/before-after.sh BEFORE_BUILD AFTER_BUILD [ROUNDS [SECONDS]]
#   e.g. git worktree add /tmp/before HEAD~3 && cmake -S /tmp/before -B /tmp/before/build -G Ninja
#        && cmake --build /tmp/before/build --target varuzev qx-sdl-smoke
#        && bench/idle/before-after.sh /tmp/before/build build 11 30
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
before=${1:?the build before}
after=${2:?the build after}
fltk=$after/bench/idle-fltk
[[ -x "$fltk" ]] || fltk=$before/bench/idle-fltk
[[ -x "$fltk" ]] || { echo "before-after: idle-fltk is built in neither build" >&2; exit 1; }
# btnONOFF lies at 442,431 (57 x 49) on the 1024 x 768 screen shown at the window's top left.
click='wid=$(xdotool search --sync --name "^QxTools V 1.0f Demo$" | head -n1);
       eval "$(xdotool getwindowgeometry --shell "$wid")";
       xdotool mousemove --sync $((X + 470)) $((Y + 455)) click 1; xdotool mousemove 0 0'
exec "$root/bench/idle/medians.py" --runs "${3:-11}" --seconds "${4:-30}" --parallel \
    --strace-runs 1 --baseline fltk \
    --after "demo-led-on-before=$click" --measure "demo-led-on-before=--after-jitter 1" \
    --after "demo-led-on-after=$click" --measure "demo-led-on-after=--after-jitter 1" \
    "demo-led-on-before=$before/bin/varuzev" "demo-led-on-after=$after/bin/varuzev" \
    "small-before=$before/bin/qx-sdl-smoke --idle-bench" \
    "small-after=$after/bin/qx-sdl-smoke --idle-bench" "fltk=$fltk"
