#!/usr/bin/env python3
"""Frame time against units per side, for the spatial index and its two baselines (the plain-array
walk and the registry walk), as an SVG (log-log axes).

Reads the JSON lines that bench/run/battle_run.cpp prints (one battle per line), writes the plot:

    python3 bench/plot_frame_times.py bench/frame_times.jsonl bench/frame_times.svg

Python's standard library only.
"""

import json
import math
import sys

WIDTH, HEIGHT = 640, 420
LEFT, RIGHT, TOP, BOTTOM = 70, 150, 30, 55
COLOURS = {"indexed": "#1f77b4", "plain": "#ff7f0e", "reference": "#d62728"}
LABELS = {"indexed": "spatial index", "plain": "plain-array walk", "reference": "registry walk"}
GOAL_MS = 2.0


def read_runs(path):
    series = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            if not line.strip():
                continue
            try:
                run = json.loads(line)
                point = (int(run["per_side"]), float(run["ms_per_frame"]))
                series.setdefault(str(run["search"]), []).append(point)
            except (ValueError, KeyError, TypeError) as error:
                sys.exit(f"{path}:{number}: not a battle run line ({error})")
    if not series:
        sys.exit(f"{path}: no battle runs in it")
    return {name: sorted(points) for name, points in series.items()}


def decades(low, high):
    """Tick values 1, 2, 5 times powers of ten between low and high."""
    ticks = []
    for exponent in range(math.floor(math.log10(low)), math.ceil(math.log10(high)) + 1):
        for step in (1, 2, 5):
            value = step * 10.0**exponent
            if low <= value <= high:
                ticks.append(value)
    return ticks


def plot(series):
    xs = [x for points in series.values() for x, _ in points]
    ys = [y for points in series.values() for _, y in points] + [GOAL_MS]
    x_low, x_high = min(xs) / 1.2, max(xs) * 1.2
    y_low, y_high = min(ys) / 1.5, max(ys) * 1.5

    def to_x(value):
        share = math.log(value / x_low) / math.log(x_high / x_low)
        return LEFT + share * (WIDTH - LEFT - RIGHT)

    def to_y(value):
        share = math.log(value / y_low) / math.log(y_high / y_low)
        return HEIGHT - BOTTOM - share * (HEIGHT - TOP - BOTTOM)

    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        'font-family="sans-serif" font-size="12">',
        f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>',
        f'<text x="{LEFT}" y="18" font-size="14">Battle frame time against units per side '
        "(log-log)</text>",
    ]
    for value in sorted(set(xs)):
        x = to_x(value)
        out.append(f'<line x1="{x:.1f}" y1="{TOP}" x2="{x:.1f}" y2="{HEIGHT - BOTTOM}" '
                   'stroke="#e4e4e4"/>')
        out.append(f'<text x="{x:.1f}" y="{HEIGHT - BOTTOM + 16}" text-anchor="middle">'
                   f"{value}</text>")
    for value in decades(y_low, y_high):
        y = to_y(value)
        out.append(f'<line x1="{LEFT}" y1="{y:.1f}" x2="{WIDTH - RIGHT}" y2="{y:.1f}" '
                   'stroke="#e4e4e4"/>')
        out.append(f'<text x="{LEFT - 6}" y="{y + 4:.1f}" text-anchor="end">{value:g}</text>')
    out.append(f'<text x="{(LEFT + WIDTH - RIGHT) / 2}" y="{HEIGHT - 15}" '
               'text-anchor="middle">units per side</text>')
    out.append(f'<text x="18" y="{(TOP + HEIGHT - BOTTOM) / 2}" text-anchor="middle" '
               f'transform="rotate(-90 18 {(TOP + HEIGHT - BOTTOM) / 2})">ms per frame</text>')
    goal = to_y(GOAL_MS)
    out.append(f'<line x1="{LEFT}" y1="{goal:.1f}" x2="{WIDTH - RIGHT}" y2="{goal:.1f}" '
               'stroke="#2ca02c" stroke-dasharray="6 4"/>')
    out.append(f'<text x="{WIDTH - RIGHT + 8}" y="{goal + 4:.1f}" fill="#2ca02c">'
               f"goal {GOAL_MS:g} ms</text>")
    for row, (name, points) in enumerate(sorted(series.items())):
        colour = COLOURS.get(name, "#555555")
        path = " ".join(f"{to_x(x):.1f},{to_y(y):.1f}" for x, y in points)
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        for x, y in points:
            out.append(f'<circle cx="{to_x(x):.1f}" cy="{to_y(y):.1f}" r="3.5" '
                       f'fill="{colour}"><title>{name}: {x} per side, {y:.2f} ms</title>'
                       "</circle>")
        legend_y = TOP + 20 + 20 * row
        out.append(f'<line x1="{WIDTH - RIGHT + 8}" y1="{legend_y}" x2="{WIDTH - RIGHT + 28}" '
                   f'y2="{legend_y}" stroke="{colour}" stroke-width="2"/>')
        out.append(f'<text x="{WIDTH - RIGHT + 34}" y="{legend_y + 4}">'
                   f"{LABELS.get(name, name)}</text>")
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: plot_frame_times.py RUNS.jsonl OUT.svg")
    svg = plot(read_runs(argv[1]))
    with open(argv[2], "w", encoding="utf-8") as out:
        out.write(svg)


if __name__ == "__main__":
    main(sys.argv)
