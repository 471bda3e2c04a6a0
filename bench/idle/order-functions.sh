#!/usr/bin/env bash
# Writes the list of functions an idle wake-up runs, which the linker places side by side
# (cmake/idle-functions.order): the demo with its LED switched on and the small program, each
# under callgrind on a private Xvfb for SECONDS, their functions of our own code with the most
# instructions first. A wake-up after half a second of sleep finds its code gone from the
# caches; spread over the whole program it touches some sixty pages, placed together a third of
# that. Run it again when the idle path changed much; a name no longer found is passed over.
# Usage: bench/idle/order-functions.sh [BUILD_DIR [SECONDS [OUT]]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
seconds=${2:-20}
out=${3:-$root/cmake/idle-functions.order}
work=$(mktemp -d)
# shellcheck source=bench/idle/private-display.sh
source "$root/bench/idle/private-display.sh"
start_private_display order-functions 300
trap 'stop_private_display; rm -rf "$work"' EXIT

record() { # NAME PROGRAM [ARGS...]: one program's calls, into $work/NAME.out
    local name=$1
    shift
    valgrind --tool=callgrind --instr-atstart=no --dump-instr=yes --compress-pos=no \
        --compress-strings=no --demangle=no --callgrind-out-file="$work/$name.out" \
        "$@" >/dev/null 2>&1 &
    program=$!
    sleep 8 # started under valgrind, first frame shown
    if [[ $name == demo ]]; then switch_led_on; fi
    sleep 4
    callgrind_control -i on "$program" >/dev/null 2>&1
    sleep "$seconds"
    callgrind_control -i off "$program" >/dev/null 2>&1
    callgrind_control -d "$program" >/dev/null 2>&1
    sleep 2
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
}
record demo "$build/bin/varuzev"
record small "$build/bin/qx-sdl-smoke" --idle-bench

python3 - "$out" "$work"/demo.out.1 varuzev "$work"/small.out.1 qx-sdl-smoke <<'PY'
import collections, sys
# callgrind's dump with --dump-instr=yes --compress-pos=no: "ob=" and "fn=" name the object and
# function of the cost lines that follow ("ADDRESS LINE COST"); the line after a "calls=" line
# is the call's inclusive cost, not the caller's own.
names, seen = [], set()
args = sys.argv[2:]
for path, program in zip(args[::2], args[1::2]):
    ob = fn = ""
    after_call = False
    own = collections.Counter()
    for line in open(path, errors="replace"):
        if line.startswith("ob="):
            ob = line[3:].strip().rsplit("/", 1)[-1]
        elif line.startswith("fn="):
            fn = line[3:].strip().split("'")[0]  # callgrind's "'2" marks a recursion level
        elif line.startswith("calls="):
            after_call = True
        elif line.startswith("0x"):
            fields = line.split()
            if not after_call and ob == program and len(fields) > 2:
                own[fn] += int(fields[2])
            after_call = False
    for fn, _ in own.most_common():
        if fn not in seen:
            seen.add(fn)
            names.append(fn)
if len(names) < 20:
    sys.exit(f"order-functions: only {len(names)} functions recorded; is the display working?")
with open(sys.argv[1], "w") as f:
    f.write("# Written by bench/idle/order-functions.sh: the sections of the functions an idle\n"
            "# wake-up runs, most instructions first.\n")
    for fn in names:
        f.write(f".text.{fn}\n")
print(f"order-functions: {len(names)} functions written to {sys.argv[1]}")
PY
