#!/usr/bin/env bash
# End-to-end test of the SDL backend: qx-sdl-smoke on a private Xvfb, driven with the real X
# pointer and keyboard. Checks what a person would: the window appears, its pixels are where
# they belong (also at twice the size), clicks arrive in client coordinates, typed text arrives
# as its characters, the first sound plays (SDL opened only for it on the window through Xlib),
# and both Alt+F4 and the desktop's close request end the program with exit code 0.
# QX_DESKTOP=sdl runs the same checks on SDL's window.
# Usage: sdl-smoke.sh path/to/qx-sdl-smoke     Exit 77 (skipped) without Xvfb, xdotool, python3.
set -uo pipefail

smoke=${1:?usage: sdl-smoke.sh path/to/qx-sdl-smoke}
source "$(dirname "${BASH_SOURCE[0]}")/x-session.sh"
# Room for the 1024x768 screen at twice its size.
x_session_start 2200x1700

# Waits up to $2 seconds for a line matching $1 in the program's output.
wait_line() {
    local pattern=$1 secs=$2 i
    for ((i = 0; i < secs * 20; i++)); do
        grep -qx -- "$pattern" "$work/out" && return 0
        sleep 0.05
    done
    return 1
}

# Starts the program and finds its window: sets wid, win_x, win_y, client_x, client_y.
start() {
    : >"$work/out"
    "$smoke" >"$work/out" 2>"$work/err" &
    app_pid=$!
    wid=$(timeout 10 xdotool search --sync --name '^Rauchtest$' | head -n1)
    if [[ -z $wid ]]; then
        echo "FAIL: no window named Rauchtest within 10 s"
        cat "$work/err"
        exit 1
    fi
    if ! wait_line 'client [0-9]* [0-9]* [0-9]* [0-9]*' 10; then
        echo "FAIL: the program did not report its client area"
        exit 1
    fi
    read -r _ client_x client_y client_w client_h < <(grep -m1 '^client ' "$work/out")
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    win_x=$X
    win_y=$Y
    echo "window $wid at $win_x,$win_y ${WIDTH}x$HEIGHT; client $client_x,$client_y ${client_w}x$client_h"
}

# Expects the program to end by itself with exit code 0 within 10 s.
expect_exit() {
    local what=$1 i
    for ((i = 0; i < 200; i++)); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        fail "$what did not end the program"
        kill "$app_pid"
        wait "$app_pid" 2>/dev/null
    else
        wait "$app_pid"
        local rc=$?
        [[ $rc -eq 0 ]] || fail "$what: exit code $rc, 0 expected"
    fi
    app_pid=
}

# $1 factor, $2 $3 window offset of screen pixel 0,0: checks the client colour inside the
# client area, the white label, and that the outside of the window is not client colour.
check_pixels() {
    local f=$1 ox=$2 oy=$3
    local cx=$((win_x + ox + (client_x + 100) * f)) cy=$((win_y + oy + (client_y + 100) * f))
    "${probe[@]}" wait-pixel "$cx" "$cy" 00FF00 5 || fail "factor $f: client colour at $cx,$cy"
    local lx=$((win_x + ox + (client_x + 12) * f)) ly=$((win_y + oy + (client_y + 10) * f))
    [[ $("${probe[@]}" pixel "$lx" "$ly") == FFFFFF ]] || fail "factor $f: white label at $lx,$ly"
    # Just left of the client area (the window frame), and the desktop left of the window.
    local fx=$((win_x + ox + (client_x - 1) * f + f - 1))
    [[ $("${probe[@]}" pixel "$fx" "$cy") != 00FF00 ]] || fail "factor $f: client colour left of the client area"
    local dx=$((win_x + ox + 20 * f))
    [[ $("${probe[@]}" pixel "$dx" "$cy") != 00FF00 ]] || fail "factor $f: client colour on the desktop"
}

# $1 factor, $2 $3 offset, $4 $5 client point: clicks it with the real pointer.
check_click() {
    local f=$1 ox=$2 oy=$3 px=$4 py=$5
    local sx=$((win_x + ox + (client_x + px) * f)) sy=$((win_y + oy + (client_y + py) * f))
    xdotool mousemove "$sx" "$sy" click 1
    wait_line "click $px $py" 5 || fail "factor $f: click at client $px,$py not reported (got: $(grep click "$work/out" | tr '\n' ' '))"
}

echo "== window at its own size, closed with Alt+F4"
start
check_pixels 1 0 0
check_click 1 0 0 50 60
check_click 1 0 0 200 150
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key alt+F4
expect_exit "Alt+F4"

echo "== window enlarged to twice the screen plus a border, closed by the desktop"
start
# 2 * 1024 + 40 wide, 2 * 768 + 20 high: factor 2, black border of 20 and 10 pixels.
xdotool windowmove --sync "$wid" 0 0
xdotool windowsize --sync "$wid" 2088 1556
eval "$(xdotool getwindowgeometry --shell "$wid")"
win_x=$X
win_y=$Y
[[ "${WIDTH}x$HEIGHT" == 2088x1556 ]] || fail "window not resized: ${WIDTH}x$HEIGHT"
check_pixels 2 20 10
[[ $("${probe[@]}" pixel $((win_x + 5)) $((win_y + 5))) == 000000 ]] || fail "factor 2: black border"
check_click 2 20 10 30 40
"${probe[@]}" close "$wid" || fail "the window does not take the desktop's close request"
expect_exit "the desktop's close request"

echo "== typed text, the first sound, closed by SIGTERM"
# SDL's disk driver: the device's samples go to a file, also where there is no sound card.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw
start
xdotool windowfocus --sync "$wid" 2>/dev/null
text=$'aZ1 \xc3\xa4!' # the a-umlaut in UTF-8, E4 in the code page
xdotool type --delay 30 "$text"
wait_line 'char 21' 5 || fail "typed text did not arrive"
typed=$(grep '^char ' "$work/out" | cut -d' ' -f2 | tr '\n' ' ')
[[ $typed == "61 5A 31 20 E4 21 " ]] || fail "typed '$text', got characters: $typed"
sdl_loaded() { grep -q 'libSDL2' "/proc/$app_pid/maps"; }
if [[ ${QX_DESKTOP:-} != sdl ]] && sdl_loaded; then
    fail "SDL is loaded before the first sound"
fi
xdotool mousemove "$((win_x + client_x + 150))" "$((win_y + client_y + 120))" click 3
wait_line 'sound' 5 || fail "the right click did not start the sound"
heard=
for _ in $(seq 100); do
    if [[ -s $work/audio.raw ]] && tr -d '\000' <"$work/audio.raw" | head -c1 | grep -q .; then
        heard=1
        break
    fi
    sleep 0.05
done
[[ -n $heard ]] || fail "the first sound did not reach the audio device"
sdl_loaded || fail "SDL is not loaded after the first sound"
kill -TERM "$app_pid"
expect_exit "SIGTERM"
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE

if [[ -s $work/err ]]; then
    echo "program's error output:"
    cat "$work/err"
fi
if [[ $failures -gt 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
