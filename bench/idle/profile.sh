#!/usr/bin/env bash
# Where the demo's idle time goes, its LED switched on, on a private Xvfb:
#   perf       `perf record -g` (DWARF call graphs) for SECONDS, into OUT (perf report -i OUT)
#   strace     `strace -tt -f` for SECONDS into OUT: one line per system call, with its time,
#              to see which ticks share a wake-up and what each wake-up calls
#   callgrind  the instructions of SECONDS of idling under valgrind, into OUT
#              (callgrind_annotate --inclusive=yes OUT): exact counts, not samples, so two
#              builds compare on a loaded machine; the cache misses of a cold wake-up are not in
#              them
# Usage: bench/idle/profile.sh perf|strace|callgrind [BUILD_DIR [SECONDS [OUT]]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mode=${1:?perf, strace or callgrind}
build=${2:-$root/build}
seconds=${3:-20}
out=${4:-$PWD/idle-$mode.out}
# shellcheck source=bench/idle/private-display.sh
source "$root/bench/idle/private-display.sh"
start_private_display profile 200
if [[ $mode == callgrind ]]; then
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
        "$build/bin/varuzev" >/dev/null 2>&1 &
else
    "$build/bin/varuzev" >/dev/null 2>&1 &
fi
program=$!
switch_led_on
# The LED's phase moves towards the clock's second until they share a wake-up.
sleep 6
case $mode in
perf) perf record -g --call-graph dwarf -p "$program" -o "$out" -- sleep "$seconds" ;;
strace) timeout "$seconds" strace -tt -f -p "$program" -o "$out" || true ;;
callgrind)
    callgrind_control -i on "$program" >/dev/null
    sleep "$seconds"
    callgrind_control -i off "$program" >/dev/null
    callgrind_control -d "$program" >/dev/null
    sleep 1 ;;
*) echo "profile: perf, strace or callgrind, not $mode" >&2; exit 2 ;;
esac
grep ctxt "/proc/$program/status"
echo "profile: written to $out (callgrind: $out.1)"
