# Sourced by the idle scripts that drive one program themselves (profile.sh, perfstat.sh).
#   start_private_display NAME FIRST   a private Xvfb on the first free display from FIRST on,
#                                      exported as DISPLAY; it and $program (the pid the caller
#                                      sets) are killed when the script exits
#   switch_led_on                      clicks btnONOFF in the demo's main window, so that its LED
#                                      blinks
program=
xvfb=
# Each step may fail (a program already gone, its exit status from wait): under set -e a failed
# step must not end the trap before Xvfb is stopped.
stop_private_display() {
    if [[ -n "$program" ]]; then kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; fi
    if [[ -n "$xvfb" ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
}

start_private_display() {
    local name=$1 first=$2 n display=
    for n in $(seq "$first" $((first + 99))); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { display=:$n; break; }
    done
    [[ -n "$display" ]] || { echo "$name: no free display number" >&2; exit 1; }
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap stop_private_display EXIT
    sleep 1
    export DISPLAY=$display SDL_VIDEODRIVER=x11
}

switch_led_on() {
    # btnONOFF lies at 442,431 (57 x 49) on the 1024 x 768 screen shown at the window's top left.
    local wid X Y
    wid=$(xdotool search --sync --name "^QxTools V 1.0f Demo$" | head -n1)
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    sleep 2
    xdotool mousemove --sync $((X + 470)) $((Y + 455)) click 1
    xdotool mousemove 0 0
}
