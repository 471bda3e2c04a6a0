#!/usr/bin/env bash
# The start-up of a program (RunProgram): --help, a command line it does not take, and
# --script FILE running the same executable headless, without any display.
#   program-args.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
fail() {
    echo "program-args: $*" >&2
    exit 1
}
run() { # run EXPECTED_CODE ARGS...: the program without a display, output in $work/out
    local want=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$program" "$@" >"$work/out" 2>&1
    local code=$?
    [[ $code -eq $want ]] || { cat "$work/out" >&2; fail "$* gave exit code $code, not $want"; }
}

run 0 --help
grep -q -- '--script FILE' "$work/out" || fail "--help does not name --script"
run 2 --bogus
grep -q '^usage:' "$work/out" || fail "a wrong option does not show the usage"
run 2 --script "$work/missing.txt"
printf 'start\nwait 1500\ndump\n' >"$work/run.txt"
run 0 --script "$work/run.txt"
grep -Eq '^frm[A-Za-z]+: TfrmMain .*"QxTools V 1.0f Demo"$' "$work/out" ||
    { cat "$work/out" >&2; fail "--script did not run the program headless"; }
echo "program-args: passed"
