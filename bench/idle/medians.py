#!/usr/bin/env python3
"""medians: runs scripts/measure-idle several times on each program and prints the medians.

Usage: bench/idle/medians.py [--runs N] [--seconds S] [--parallel] LABEL=COMMAND [LABEL=COMMAND...]
  e.g. bench/idle/medians.py ours="build/bin/qx-sdl-smoke --idle-bench" bare=build/bare-sdl
The programs of one round run side by side when --parallel is given, one after the other
otherwise; rounds alternate the order so that neither always starts on a busier machine. The
one-minute load average is printed beside every round, since other builds share the machine.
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
}


def parse(text):
    out = {}
    for key, pattern in FIGURES.items():
        m = pattern.search(text)
        out[key] = float(m.group(1)) if m else None
    return out


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=30)
    ap.add_argument("--parallel", action="store_true")
    ap.add_argument("programs", nargs="+")
    args = ap.parse_args()
    programs = [p.split("=", 1) for p in args.programs]
    if any(len(p) != 2 for p in programs):
        sys.exit("medians: give LABEL=COMMAND")
    measure = [os.path.join(ROOT, "scripts", "measure-idle"), "--seconds", str(args.seconds)]
    results = {label: [] for label, _ in programs}
    loads = []
    for run in range(args.runs):
        order = programs if run % 2 == 0 else programs[::-1]
        loads.append(load())
        procs = []
        for label, command in order:
            p = subprocess.Popen(measure + ["--"] + shlex.split(command), stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True)
            if not args.parallel:
                p.wait()
            procs.append((label, p))
        for label, p in procs:
            text = p.communicate()[0]
            figures = parse(text)
            results[label].append(figures)
            shown = "  ".join(f"{k}={v}" for k, v in figures.items())
            print(f"run {run + 1} load {loads[-1]:.1f} {label:8} {shown}", flush=True)
            if figures["first"] is None:
                print(text, file=sys.stderr)
    print(f"load average (1 min) at the rounds: median {statistics.median(loads):.1f}, "
          f"range {min(loads):.1f}-{max(loads):.1f}")
    for label, runs in results.items():
        row = []
        for key in FIGURES:
            values = [r[key] for r in runs if r[key] is not None]
            row.append(f"{key}={statistics.median(values):.3f}" if values else f"{key}=?")
        print(f"median {label:8} " + "  ".join(row))


if __name__ == "__main__":
    main()
