#!/usr/bin/env bash
# Counts of an idling program per wake-up, on a private Xvfb: `perf stat` attached for SECONDS,
# divided by the wake-ups (voluntary context switches) of the same stretch; then the distinct
# pages of its memory touched per wake-up (the kernel's referenced bits, cleared through
# /proc/PID/clear_refs and read from smaps after PAGE_SECONDS). Where the machine has no
# performance counters (a VM without a virtual PMU) perf prints the hardware ones as not
# supported.
#   demo   the demo with its LED switched on (BUILD/bin/varuzev)
#   demo-off  the demo as it starts, its LED off: only the clock's wake-ups
#   small  the small program (BUILD/bin/qx-sdl-smoke --idle-bench)
#   fltk   the FLTK peer (BUILD/bench/idle-fltk)
# With PERF_OUT set, a `perf record` of the program's samples (user and kernel, the CPU clock at
# 20 kHz, call graphs) follows into that file.
# Usage: bench/idle/perfstat.sh demo|demo-off|small|fltk [BUILD_DIR [SECONDS]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
what=${1:?demo, demo-off, small or fltk}
build=${2:-$root/build}
seconds=${3:-30}
events=task-clock,context-switches,minor-faults,major-faults,cycles,instructions,cache-misses,dTLB-load-misses,iTLB-load-misses,page-faults
# shellcheck source=bench/idle/private-display.sh
source "$root/bench/idle/private-display.sh"
start_private_display perfstat 300
case $what in
demo | demo-off) "$build/bin/varuzev" >/dev/null 2>&1 & ;;
small) "$build/bin/qx-sdl-smoke" --idle-bench >/dev/null 2>&1 & ;;
fltk) "$build/bench/idle-fltk" >/dev/null 2>&1 & ;;
*) echo "perfstat: demo, demo-off, small or fltk, not $what" >&2; exit 2 ;;
esac
program=$!
if [[ $what == demo ]]; then
    switch_led_on
fi
sleep 6
switches() { awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}' /proc/"$program"/task/*/status; }
before=$(switches)
out=$(mktemp)
perf stat -x, -e "$events" -p "$program" -o "$out" -- sleep "$seconds"
wakeups=$(($(switches) - before))
echo "$what: $wakeups wake-ups in $seconds s"
awk -F, -v n="$wakeups" '
    $1 ~ /^[0-9.]+$/ && $2 == "msec" {printf "%-18s %14.1f us per wake-up\n", $3, $1 * 1000 / n; next}
    $1 ~ /^[0-9.]+$/ {printf "%-18s %14.2f per wake-up\n", $3, $1 / n; next}
    $3 != "" {printf "%-18s %14s\n", $3, $1}' "$out"
rm -f "$out"
# Pages touched by one wake-up: the referenced bits of every mapping cleared while the program
# sleeps, read when it sleeps again; a huge page counts as its 4 KiB pieces. PAGE_ROUNDS
# wake-ups, their median, and the mappings of the last one.
python3 - "$program" "${PAGE_ROUNDS:-9}" "${PAGE_MAPPINGS:-12}" <<'PY'
import glob, statistics, sys, time
pid, rounds = sys.argv[1], int(sys.argv[2])
def switches():
    n = 0
    for f in glob.glob(f"/proc/{pid}/task/*/status"):
        for line in open(f):
            if line.startswith("voluntary_ctxt_switches"):
                n += int(line.split()[1])
    return n
def next_sleep():
    s = switches()
    while switches() == s:
        time.sleep(0.001)
counts, every = [], []
for r in range(rounds):
    # Every other round one wake-up later: wake-ups of two kinds taking turns (the LED alone,
    # the LED with the clock) are both measured.
    for _ in range(1 + r % 2):
        next_sleep()
    open(f"/proc/{pid}/clear_refs", "w").write("1")
    next_sleep()
    maps, name = [], ""
    for line in open(f"/proc/{pid}/smaps"):
        f = line.split()
        if "-" in f[0] and len(f) >= 5 and not f[0].endswith(":"):
            lo, hi = (int(x, 16) for x in f[0].split("-"))
            name = f"{(hi - lo) // 1024:8} KiB {f[1]} " + (f[5] if len(f) > 5 else "[anon]")
        elif f[0] == "Referenced:" and int(f[1]) > 0:
            maps.append((int(f[1]) // 4, name))
    counts.append(sum(n for n, _ in maps))
    every.append(maps)
print(f"{'pages-touched':18} {statistics.median(counts):14.0f} per wake-up "
      f"(median of {rounds}: {min(counts)}-{max(counts)})")
print("each wake-up:", " ".join(str(c) for c in counts))
# Shared libraries' pages also count as referenced when other programs start and read them:
# the rare large wake-ups are those, the median one is the program's own.
median = sorted(range(rounds), key=lambda i: counts[i])[rounds // 2]
print(f"the mappings of a median wake-up ({counts[median]} pages):")
for n, name in sorted(every[median], reverse=True)[:int(sys.argv[3])]:
    print(f"{n:6} {name}")
PY
if [[ -n "${PERF_OUT:-}" ]]; then
    perf record -q -e cpu-clock -F 20000 -g -p "$program" -o "$PERF_OUT" -- sleep "$seconds" 2>/dev/null
    echo "perfstat: samples written to $PERF_OUT"
fi
