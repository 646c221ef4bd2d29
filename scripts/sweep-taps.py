#!/usr/bin/env python3
"""How wide each tap of a level's solution is: replays the solution headless with one tap moved
(its press and release together, and separately its release alone, which changes the hold) in
steps of 0.01 s each way, until the level no longer finishes without a death. Prints, per tap,
the range of shifts that still finish and its width; the narrowest one is the level's figure in
docs/game-design.md.

  python3 scripts/sweep-taps.py [--game build/release/app/heelwalker] [--taps 3,9] LEVEL [LEVEL...]
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STEP = 0.01
LIMIT = 0.4


def read_solution(level):
    events = []
    with open(os.path.join(ROOT, "assets", "solutions", f"level{level}.txt")) as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                t, kind, key = line.split()[:3]
                events.append([float(t), kind, key])
    return events


def taps(events):
    """(press index, release index) of each pointer tap."""
    out, down = [], None
    for i, (_, kind, _) in enumerate(events):
        if kind == "down":
            down = i
        elif kind == "up" and down is not None:
            out.append((down, i))
            down = None
    return out


def finishes(game, level, events):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        for t, kind, key in sorted(events, key=lambda e: e[0]):
            f.write(f"{max(0.0, t):.4f} {kind} {key}\n")
        path = f.name
    try:
        seconds = max(e[0] for e in events) + 6
        out = subprocess.run([game, "--headless", "--scene", str(level), "--seconds", f"{seconds:.2f}", "--input", path],
                             capture_output=True, text=True, timeout=120).stdout
    finally:
        os.unlink(path)
    loads = re.findall(r"(\d+) \(", out.split("scenes loaded:")[-1])
    # Finished: the next level is the first load after the level's own.
    return len(loads) >= 2 and loads[1] == str(level + 1)


def edge(game, level, events, press, release, sign, move_press):
    """The last shift in direction `sign` that still finishes."""
    shift = 0.0
    while shift + STEP <= LIMIT + 1e-9:
        trial = [list(e) for e in events]
        s = sign * (shift + STEP)
        if move_press:
            trial[press][0] += s
        trial[release][0] += s
        if move_press is False and trial[release][0] <= trial[press][0]:
            break
        if not finishes(game, level, trial):
            break
        shift += STEP
    return sign * shift


def sweep(game, level, only=None):
    events = read_solution(level)
    if not finishes(game, level, events):
        return level, None
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for n, (p, r) in enumerate(taps(events)):
            if only and n + 1 not in only:
                continue
            for move_press in (True, False):
                for sign in (-1, 1):
                    jobs.append((n, move_press, sign, pool.submit(edge, game, level, events, p, r, sign, move_press)))
        results = {}
        for n, move_press, sign, fut in jobs:
            results[(n, move_press, sign)] = fut.result()
    rows = []
    for n, (p, r) in enumerate(taps(events)):
        if (n, True, -1) not in results:
            continue
        lo, hi = results[(n, True, -1)], results[(n, True, 1)]
        hlo, hhi = results[(n, False, -1)], results[(n, False, 1)]
        rows.append((n + 1, events[p][0], events[r][0] - events[p][0], lo, hi, hlo, hhi))
    return level, rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "app", "heelwalker"))
    ap.add_argument("--taps", default="", help="only these taps (1-based, comma-separated)")
    ap.add_argument("levels", nargs="+", type=int)
    a = ap.parse_args()
    only = {int(n) for n in a.taps.split(",") if n}
    for level in a.levels:
        _, rows = sweep(a.game, level, only)
        if rows is None:
            print(f"level {level}: the solution does not finish")
            continue
        narrowest = None
        print(f"level {level}: tap, pressed at, held; shifts of the tap that finish; of its release alone")
        for n, t, hold, lo, hi, hlo, hhi in rows:
            w, hw = hi - lo, hhi - hlo
            print(f"  {n:2d} {t:6.2f} s {hold:.2f} s  tap {lo:+.2f}..{hi:+.2f} ({w:.2f} s)  release {hlo:+.2f}..{hhi:+.2f} ({hw:.2f} s)")
            for width in (w, hw):
                narrowest = width if narrowest is None else min(narrowest, width)
        print(f"  narrowest window: {narrowest:.2f} s (steps of {STEP} s, searched to ±{LIMIT} s)")


if __name__ == "__main__":
    main()
