#!/usr/bin/env python3
"""Start-up and peak memory of labelon's window, measured from outside on an X display.

Runs each command under first_paint (ms from exec to the first drawing into the
window), interleaved round by round, and reports the median first paint, the
median peak resident memory and the ratios that matter:
  usage: window_bench.py FIRST_PAINT BIN_DIR SOURCE_DIR [ROUNDS]
With LABELON_BEFORE=PROGRAM, an earlier labelon is measured beside them.
"""
import os
import statistics
import subprocess
import sys

first_paint, bindir, source = sys.argv[1:4]
rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 15

cases = {
    "menu-bar window": [f"{bindir}/startup_menu_window"],
    "labelon, 24 labels in mm": [f"{bindir}/labelon", f"{source}/tests/definition/data/sheet.sjis.txt"],
    "labelon, 24 labels in 0.1 mm": [f"{bindir}/labelon", f"{source}/examples/default.txt"],
    "labelon, 2147483647 x 2147483647 labels": [f"{bindir}/labelon", f"{source}/bench/data/largest_grid.txt"],
}

before = os.environ.get("LABELON_BEFORE")
if before:
    cases["earlier labelon, 24 labels in mm"] = [before, f"{source}/tests/definition/data/sheet.sjis.txt"]
    cases["earlier labelon, 24 labels in 0.1 mm"] = [before, f"{source}/examples/default.txt"]


def run(command):
    """ms to the first paint and peak resident KiB of the program."""
    process = subprocess.Popen([first_paint, "-q", "400", *command],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = process.stdout.read()
    _, _, usage = os.wait4(process.pid, 0)
    fields = out.split()
    return float(fields[fields.index("first") + 1]), usage.ru_maxrss


first = {name: [] for name in cases}
memory = {name: [] for name in cases}
for round_ in range(rounds):
    for name, command in cases.items():
        ms, kib = run(command)
        first[name].append(ms)
        memory[name].append(kib)

median = {name: statistics.median(values) for name, values in first.items()}
peak = {name: statistics.median(values) for name, values in memory.items()}
for name in cases:
    print(f"{name:42s} first paint {median[name]:7.1f} ms   peak memory {peak[name] / 1024:6.1f} MiB")
print()
print(f"start-up, labelon / menu-bar window:          {median['labelon, 24 labels in mm'] / median['menu-bar window']:.2f}x (goal <= 1.1)")
print(f"first paint, largest grid / 24 labels in mm:  {median['labelon, 2147483647 x 2147483647 labels'] / median['labelon, 24 labels in mm']:.2f}x (goal <= 1.5)")
print(f"peak memory, 0.1 mm sheet / mm sheet:         {peak['labelon, 24 labels in 0.1 mm'] / peak['labelon, 24 labels in mm']:.2f}x (goal <= 1.2)")
if before:
    print(f"start-up, labelon / earlier labelon:          {median['labelon, 24 labels in mm'] / median['earlier labelon, 24 labels in mm']:.2f}x")
    print(f"start-up, earlier labelon / menu-bar window:  {median['earlier labelon, 24 labels in mm'] / median['menu-bar window']:.2f}x")

