#!/usr/bin/env bash
# Runs an example program headless through its own script and checks the log.
#   run-example.sh PROGRAM SCRIPT EXPECT [DRIVE]
# SCRIPT runs in a scratch folder, after a line `drive DRIVE` when DRIVE is given; every line
# of EXPECT is an extended regular expression that some line of the log must match.
set -euo pipefail
program=$1 script=$2 expect=$3 drive=${4:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/qx-example.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
{
    [[ -n "$drive" ]] && echo "drive $drive"
    cat "$script"
} >"$work/script.txt"
if ! (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" --script script.txt >log.txt 2>err.txt); then
    cat "$work/log.txt" "$work/err.txt" >&2
    echo "run-example: $(basename "$program") failed" >&2
    exit 1
fi
status=0
while IFS= read -r pattern; do
    [[ -z "$pattern" ]] && continue
    grep -Eq -- "$pattern" "$work/log.txt" || { echo "run-example: no line matches $pattern" >&2; status=1; }
done <"$expect"
if [[ $status -ne 0 ]]; then cat "$work/log.txt" >&2; exit 1; fi
echo "run-example: $(basename "$program"): $(wc -l <"$work/log.txt") log lines as expected"
