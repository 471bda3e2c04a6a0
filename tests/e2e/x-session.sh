# Sourced by the end-to-end tests: a private Xvfb for one program under test.
#   x_session_start WxH    skips (exit 77) without Xvfb, xdotool or python3; sets work (a
#                          scratch folder), DISPLAY and the environment SDL and the sanitizers
#                          need; app_pid names the program for the cleanup at exit.
#   fail TEXT              counts a failed check.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
probe=("python3" "$here/xprobe.py")
work=
xvfb_pid=
app_pid=
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

x_session_cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    [[ -n $work ]] && rm -rf "$work"
}

x_session_start() {
    local tool
    for tool in Xvfb xdotool python3; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool not found (scripts/install-deps installs it)"
            exit 77
        fi
    done
    work=$(mktemp -d)
    trap x_session_cleanup EXIT
    # -noreset: a test that closes its last connection and opens another finds the server
    # still there, not in the middle of its reset.
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -br -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.05
    done
    if [[ ! -s $work/display ]]; then
        echo "FAIL: Xvfb did not start"
        cat "$work/xvfb.log"
        exit 1
    fi
    export DISPLAY=":$(head -n1 "$work/display")"
    export SDL_VIDEODRIVER=x11
    unset WAYLAND_DISPLAY
    # Sanitizer builds: what the desktop libraries keep until exit is theirs.
    export LSAN_OPTIONS="suppressions=$here/lsan-sdl.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}
