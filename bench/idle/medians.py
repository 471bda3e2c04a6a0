#!/usr/bin/env python3
"""medians: runs scripts/measure-idle several times on each program and prints the medians.

Usage: bench/idle/medians.py [--runs N] [--seconds S] [--parallel] [--strace-runs K]
                             [--measure LABEL=ARGS]... [--after LABEL=SHELL]...
                             [--baseline LABEL] LABEL=COMMAND...
  e.g. bench/idle/medians.py ours="build/bin/qx-sdl-smoke --idle-bench" bare=build/bare-sdl
The programs of one round run side by side when --parallel is given (each on its own Xvfb), one
after the other otherwise; rounds alternate the order so that neither always starts on a busier
machine. The one-minute load average is printed beside every round, since other builds share the
machine. --measure gives one program more options of measure-idle, --after a shell command to
run once its first frame is shown (a click, say).
After the timed rounds, K more rounds count the system calls with strace (which slows the
program, so those rounds give only that figure). With --baseline every median is also shown as
a ratio to that program's.
"""
import argparse
import os
import re
import shlex
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIGURES = {
    "first": re.compile(r"first frame:\s+([\d.]+) ms"),
    "cpu": re.compile(r"CPU:\s+([\d.]+) %"),
    "mib": re.compile(r"peak memory:\s+([\d.]+) MiB"),
    "pps": re.compile(r"pixels/s:\s+(\d+) px/s"),
    "wakeups": re.compile(r"wake-ups/s:\s+([\d.]+)"),
}
SYSCALLS = re.compile(r"syscalls/s:\s+([\d.]+) \((.*)\)")
# Column heads of the table, in its order, with their formats.
COLUMNS = [("cpu", "CPU % of a core", "{:.3f}"), ("mib", "peak RSS MiB", "{:.1f}"),
           ("first", "first frame ms", "{:.0f}"), ("syscalls", "syscalls/s", "{:.2f}"),
           ("wakeups", "wake-ups/s", "{:.2f}"), ("pps", "pixels/s", "{:.0f}")]


def parse(text):
    out = {}
    for key, pattern in FIGURES.items():
        m = pattern.search(text)
        out[key] = float(m.group(1)) if m else None
    return out


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def run_round(programs, extra, measure, parallel):
    """Texts of one measure-idle run per program, in the order given."""
    procs = []
    for label, command in programs:
        p = subprocess.Popen(measure + extra.get(label, []) + ["--"] + shlex.split(command),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if not parallel:
            p.wait()
        procs.append((label, p))
    return [(label, p.communicate()[0]) for label, p in procs]


def median_range(values, fmt):
    if not values:
        return "?"
    m = fmt.format(statistics.median(values))
    if len(values) == 1:
        return m
    return f"{m} ({fmt.format(min(values))}-{fmt.format(max(values))})"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=30)
    ap.add_argument("--parallel", action="store_true")
    ap.add_argument("--strace-runs", type=int, default=0)
    ap.add_argument("--measure", action="append", default=[], metavar="LABEL=ARGS")
    ap.add_argument("--after", action="append", default=[], metavar="LABEL=SHELL",
                    help="measure-idle's --after for one program, as one shell command")
    ap.add_argument("--baseline", metavar="LABEL")
    ap.add_argument("programs", nargs="+")
    args = ap.parse_args()
    programs = [p.split("=", 1) for p in args.programs]
    if any(len(p) != 2 for p in programs):
        sys.exit("medians: give LABEL=COMMAND")
    labels = [label for label, _ in programs]
    extra = {}
    for m in args.measure:
        label, _, more = m.partition("=")
        extra.setdefault(label, []).extend(shlex.split(more))
    for m in args.after:
        label, _, command = m.partition("=")
        extra.setdefault(label, []).extend(["--after", command])
    if args.baseline and args.baseline not in labels:
        sys.exit(f"medians: no program {args.baseline} for the baseline")
    measure = [os.path.join(ROOT, "scripts", "measure-idle"), "--seconds", str(args.seconds)]
    results = {label: [] for label in labels}
    calls = {label: [] for label in labels}
    detail = {label: [] for label in labels}
    loads = []
    for run in range(args.runs + args.strace_runs):
        traced = run >= args.runs
        order = programs if run % 2 == 0 else programs[::-1]
        loads.append(load())
        texts = run_round(order, extra, measure + (["--strace"] if traced else []), args.parallel)
        for label, text in texts:
            figures = parse(text)
            if traced:
                m = SYSCALLS.search(text)
                if m:
                    calls[label].append(float(m.group(1)))
                    detail[label].append(m.group(2))
                shown = f"syscalls={m.group(1) if m else None}"
            else:
                results[label].append(figures)
                shown = "  ".join(f"{k}={v}" for k, v in figures.items())
            print(f"{'strace ' if traced else ''}run {run + 1} load {loads[-1]:.1f} {label:10} "
                  f"{shown}", flush=True)
            if figures["first"] is None:
                print(text, file=sys.stderr)
    print(f"load average (1 min) at the rounds: median {statistics.median(loads):.1f}, "
          f"range {min(loads):.1f}-{max(loads):.1f}")

    values = {label: {key: [r[key] for r in results[label] if r[key] is not None]
                      for key in FIGURES} for label in labels}
    for label in labels:
        values[label]["syscalls"] = calls[label]
    if not args.baseline:
        for label in labels:
            row = [f"{key}={median_range(values[label][key], fmt)}" for key, _, fmt in COLUMNS]
            print(f"median {label:10} " + "  ".join(row))
        return

    def ratio(label, key):
        mine, base = values[label][key], values[args.baseline][key]
        if not mine or not base or statistics.median(base) == 0:
            return "?"
        return f"{statistics.median(mine) / statistics.median(base):.2f}"

    print()
    print(f"medians of {args.runs} interleaved rounds of {args.seconds:g} s (range in brackets); "
          f"system calls from {args.strace_runs} round(s) under strace -c -f; "
          f"x = ratio to {args.baseline}")
    width = max(len(label) for label in labels)
    head = f"| {'program':{width}} | " + " | ".join(f"{h} | x" for _, h, _ in COLUMNS) + " |"
    print(head)
    print("|" + "|".join("---" for _ in range(1 + 2 * len(COLUMNS))) + "|")
    for label in labels:
        cells = []
        for key, _, fmt in COLUMNS:
            cells += [median_range(values[label][key], fmt), ratio(label, key)]
        print(f"| {label:{width}} | " + " | ".join(cells) + " |")
    if any(detail.values()):
        print()
        print("system calls per second by name (strace round):")
        for label in labels:
            for d in detail[label]:
                print(f"  {label:{width}}  {d}")


if __name__ == "__main__":
    main()
