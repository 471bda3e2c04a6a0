#!/usr/bin/env bash
# Our idle cost beside other toolkits' programs of the same job (bench/peers: FLTK, Qt 5
# Widgets; bench/idle/bare-sdl.c), interleaved in one run, as one table with ratios to FLTK:
#   demo, LED on     the demo's main window with btnONOFF switched on at a random moment of
#                    its clock's second (a new moment every round)
#   small program    qx-sdl-smoke --idle-bench (the window through Xlib)
#   small program, SDL window   the same on SDL's window (QX_DESKTOP=sdl), as other desktops
#                    get it
#   demo, LED off    the demo's main window as it opens (two clock panels, no blinking)
# A peer that was not built (its library missing: `make bench` installs them) is left out with
# a message. Usage: bench/idle/peers.sh [BUILD_DIR [ROUNDS [SECONDS]]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
seconds=${3:-30}
bin=$build/bin
peers=$build/bench

# The SDL window shows the 1024 x 768 screen at scale 1 at the top left of the Xvfb screen;
# btnONOFF lies at 442,431 (57 x 49) on it.
click='wid=$(xdotool search --sync --name "^QxTools V 1.0f Demo$" | head -n1);
       eval "$(xdotool getwindowgeometry --shell "$wid")";
       xdotool mousemove --sync $((X + 470)) $((Y + 455)) click 1; xdotool mousemove 0 0'

programs=("demo-led-on=$bin/varuzev" "small-sdl=$bin/qx-sdl-smoke --idle-bench"
          "small-sdl-window=env QX_DESKTOP=sdl $bin/qx-sdl-smoke --idle-bench"
          "demo-led-off=$bin/varuzev")
for p in idle-fltk:fltk idle-qt:qt5 idle-bare-sdl:bare-sdl2; do
    exe=${p%%:*} label=${p#*:}
    if [[ -x "$peers/$exe" ]]; then
        programs+=("$label=$peers/$exe")
    else
        echo "peers: $peers/$exe not built (its library is missing): left out" >&2
    fi
done
baseline=()
[[ -x "$peers/idle-fltk" ]] && baseline=(--baseline fltk)

exec "$root/bench/idle/medians.py" --runs "$rounds" --seconds "$seconds" --parallel \
    --strace-runs 1 "${baseline[@]}" \
    --after "demo-led-on=$click" --measure "demo-led-on=--after-jitter 1" \
    "${programs[@]}"
