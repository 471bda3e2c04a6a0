#!/usr/bin/env bash
# End-to-end test of the demo on a real X server: varuzev on a private Xvfb, driven with the
# real X pointer and keyboard. The main window appears with its pixels, a click on the first
# two-state button changes it, the three demo windows open with real clicks
# and close with Alt+S and Alt+F4, and Alt+S (the close button's accelerator) ends the program
# with exit code 0.
# Usage: varuzev.sh path/to/varuzev     Exit 77 (skipped) without Xvfb, xdotool, python3.
set -uo pipefail

demo=${1:?usage: varuzev.sh path/to/varuzev}
source "$(dirname "${BASH_SOURCE[0]}")/x-session.sh"
x_session_start 1280x1024

"$demo" >"$work/out" 2>"$work/err" &
app_pid=$!
wid=$(timeout 10 xdotool search --sync --name '^QxTools V 1.0f Demo$' | head -n1)
if [[ -z $wid ]]; then
    echo "FAIL: no desktop window named after the main window within 10 s"
    cat "$work/err"
    exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "desktop window $wid at $X,$Y ${WIDTH}x$HEIGHT"

# The virtual screen is shown at scale 1: its pixel (x, y) is at (X + x, Y + y). The main
# window is centred on the 1024 x 768 screen at 310,252 (404 x 264); its caption bar is the
# active caption colour and QxBiBtn1 lies at 338,431 (89 x 50).
"${probe[@]}" wait-pixel $((X + 400)) $((Y + 262)) 000080 5 || fail "the main window's caption bar"
[[ $("${probe[@]}" pixel $((X + 100)) $((Y + 100))) == C0C0C0 ]] || fail "the desktop around the window"

button=($((X + 338)) $((Y + 431)) 89 50)
before=$("${probe[@]}" digest "${button[@]}")
xdotool mousemove --sync $((X + 338 + 44)) $((Y + 431 + 25)) click 1
changed=
for _ in $(seq 50); do
    after=$("${probe[@]}" digest "${button[@]}")
    [[ $after != "$before" ]] && { changed=1; break; }
    sleep 0.05
done
[[ -n $changed ]] || fail "a click on QxBiBtn1 did not change it"

# Opens a demo window with a real click on its button (screen x, y of the button's centre) and
# waits for its caption bar (screen x, y inside the bar, left of the title) to turn active.
open_window() {
    local what=$1 bx=$2 by=$3 cx=$4 cy=$5
    xdotool mousemove --sync $((X + bx)) $((Y + by)) click 1
    "${probe[@]}" wait-pixel $((X + cx)) $((Y + cy)) 000080 5 || fail "$what did not open"
}
# The animation window opens centred at 190,144 (643 x 480): its light shows green at 450,207.
open_window "the animation window" 638 315 230 153
"${probe[@]}" wait-pixel $((X + 475)) $((Y + 244)) 00FF00 5 || fail "the traffic light's green lamp"
xdotool key --window "$wid" alt+s
"${probe[@]}" wait-pixel $((X + 400)) $((Y + 262)) 000080 5 || fail "Alt+S did not close the animation window"
# The picture window opens centred at 192,145 (640 x 478 with its dialog frame); it closes with
# its close button's Alt+S.
open_window "the picture window" 638 371 230 155
xdotool key --window "$wid" alt+s
"${probe[@]}" wait-pixel $((X + 400)) $((Y + 262)) 000080 5 || fail "Alt+S did not close the picture window"
# The miscellaneous window at 230,110 (472 x 300); it closes with Alt+F4.
open_window "the miscellaneous window" 638 427 270 119
xdotool key --window "$wid" alt+F4
"${probe[@]}" wait-pixel $((X + 400)) $((Y + 262)) 000080 5 || fail "Alt+F4 did not close the miscellaneous window"

xdotool key --window "$wid" alt+s
for _ in $(seq 200); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "Alt+S did not end the program"
else
    wait "$app_pid"
    rc=$?
    [[ $rc -eq 0 ]] || { fail "exit code $rc after Alt+S, 0 expected"; cat "$work/err" "$work/out"; }
fi
app_pid=
# The walker's steps went to the sound device or, without one, to the silent sink: either way
# nothing about it on stderr (ALSA's library prints its configuration errors there).
if grep -q 'ALSA lib' "$work/err"; then
    fail "ALSA's messages reached stderr"
fi
if ((failures)); then
    echo "program's error output:"
    cat "$work/err"
    echo "$failures check(s) failed"
    exit 1
fi
echo "ok"
