#!/usr/bin/env bash
# Peak memory of the desktop demo playing a 32 MB WAV (8 bit, 11025 Hz, mono: 50 minutes):
# the demo runs on a private Xvfb from a scratch prefix whose drive folder holds that file as
# WALK.WAV, the animation window opens with a real click, the walker plays its step every
# half second for SECONDS, then both windows close. Prints the peak resident set size from
# /usr/bin/time -v. SDL's dummy audio driver stands in where there is no sound device.
# Usage: bench/sound/big-wav.sh path/to/varuzev [SECONDS]   (WAV_FRAMES: another length)
set -uo pipefail
demo=${1:?usage: big-wav.sh path/to/varuzev [SECONDS]}
seconds=${2:-6}
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/x-session.sh"
x_session_start 1280x1024

mkdir -p "$work/prefix/bin" "$work/prefix/share/qxtools/drive"
cp "$demo" "$work/prefix/bin/varuzev"
python3 - "$work/prefix/share/qxtools/drive/WALK.WAV" "${WAV_FRAMES:-33000000}" <<'PY'
import math, struct, sys
rate, frames = 11025, int(sys.argv[2])
period = bytes(128 + int(60 * math.sin(2 * math.pi * 441 * i / rate)) for i in range(rate // 441))
data = (period * (frames // len(period) + 1))[:frames]
with open(sys.argv[1], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + frames) + b"WAVEfmt ")
    f.write(struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8))
    f.write(b"data" + struct.pack("<I", frames) + data)
PY
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
/usr/bin/time -v -o "$work/time" "$work/prefix/bin/varuzev" >"$work/out" 2>"$work/err" &
app_pid=$!
wid=$(timeout 10 xdotool search --sync --name '^QxTools V 1.0f Demo$' | head -n1)
[[ -n $wid ]] || { echo "FAIL: no main window"; cat "$work/err"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The animation window's button, as in tests/e2e/varuzev.sh.
xdotool mousemove --sync $((X + 638)) $((Y + 315)) click 1
"${probe[@]}" wait-pixel $((X + 230)) $((Y + 153)) 000080 10 || fail "the animation window did not open"
sleep "$seconds"
xdotool key --window "$wid" alt+s
"${probe[@]}" wait-pixel $((X + 400)) $((Y + 262)) 000080 10 || fail "the animation window did not close"
xdotool key --window "$wid" alt+s
wait "$app_pid"
app_pid=
grep -E "Maximum resident|Elapsed|Exit status" "$work/time"
grep -v '^$' "$work/err" | head -5
[[ $failures -eq 0 ]]
