#!/usr/bin/env python3
"""Runs rvfit-corpus natively and under Node at once and compares the outputs line by line.

usage: compare_corpus.py NATIVE_TOOL NODE WEB_TOOL.js PER_PLANET

On the first differing case both lines are shown, then every curve point where the two builds
differ (from a --points run of that case in each). Exit code 0 when all lines agree.
"""
import subprocess
import sys
import time


def start(command):
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def finish(process, name):
    out, err = process.communicate()
    if process.returncode != 0:
        sys.exit(f"{name} failed with exit code {process.returncode}: {err.strip()}")
    return out.splitlines(), err.strip()


def case_arguments(line):
    """PLANET and the five positions of an output line."""
    fields = line.split(" ")
    positions = fields[1].removeprefix("positions=").split(",")
    return [fields[0], *positions]


def show_point_differences(native, web, line):
    arguments = ["--points", *case_arguments(line)]
    native_points, _ = finish(start(native + arguments), "native --points")
    web_points, _ = finish(start(web + arguments), "web --points")
    native_points, web_points = native_points[1:], web_points[1:]
    print(f"points: {len(native_points)} native, {len(web_points)} web")
    for k in range(max(len(native_points), len(web_points))):
        a = native_points[k] if k < len(native_points) else "-"
        b = web_points[k] if k < len(web_points) else "-"
        if a != b:
            print(f"  point {k + 1}: native {a}  web {b}")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    native_tool, node, web_tool, per_planet = sys.argv[1:]
    native = [native_tool]
    web = [node, "--no-experimental-fetch", web_tool]
    corpus = ["--per-planet", per_planet]
    began = time.monotonic()
    native_run, web_run = start(native + corpus), start(web + corpus)
    native_lines, _ = finish(native_run, "native")
    web_lines, web_note = finish(web_run, "web")
    print(f"{len(native_lines)} cases in {time.monotonic() - began:.1f} s; web: {web_note}")
    if len(native_lines) != len(web_lines):
        print(f"{len(native_lines)} native lines, {len(web_lines)} web lines")
    for number, (a, b) in enumerate(zip(native_lines, web_lines), start=1):
        if a != b:
            print(f"case {number} differs\n  native: {a}\n  web:    {b}")
            show_point_differences(native, web, a)
            return 1
    return 0 if len(native_lines) == len(web_lines) and native_lines else 1


if __name__ == "__main__":
    sys.exit(main())
