#!/usr/bin/env python3
"""Rates every level's shipped solution with `heelwalker --rate` and writes the table into the
"Ratings" section of docs/game-design.md (between its ratings markers).

    python3 scripts/rate-levels.py [--binary build/release/app/heelwalker] [--jobs 4] [--print]

Each level of the build list (neither the launch scene nor the finale) is rated: the narrowest
window of a press or release (how far it may move, the others fixed, with the level still finished
without a death), the share of 10 and of 100 seeded replays with every time moved by up to ±0.03 s
and ±0.1 s that finish, and the level's length. --print writes the table to standard output only.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BEGIN = "<!-- ratings:begin (scripts/rate-levels.py writes this table) -->"
END = "<!-- ratings:end -->"


def build_list():
    with open(os.path.join(ROOT, "assets", "build.json")) as f:
        return json.load(f)["scenes"]


def title_of(scene):
    """The level's title as its HUD shows it, else its first comment line."""
    path = os.path.join(ROOT, "assets", scene)
    with open(path) as f:
        text = f.read()
    first = text.splitlines()[0] if text else ""
    marker = '"field": "text",'
    at = text.find(marker)
    if at >= 0:
        value = text.find('"value":', at)
        if value >= 0:
            start = text.find('"', value + len('"value":')) + 1
            return text[start:text.find('"', start)]
    return first.lstrip("/ ").split(":", 1)[-1].strip()


def rate(binary, index, jobs):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "rating.json")
        run = subprocess.run([binary, "--rate", str(index), "--jobs", str(jobs), "--json", out],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if not os.path.exists(out):
            return None, (run.stderr.strip().splitlines() or ["no rating"])[-1]
        with open(out) as f:
            return json.load(f), None


def share(rating, shift, replays):
    for j in rating["jitter"]:
        if abs(j["shift"] - shift) < 1e-9 and j["replays"] == replays:
            return "%d of %d" % (j["finished"], j["replays"])
    return "-"


def table(binary, jobs):
    scenes = build_list()
    lines = ["| level | title | length | presses and releases | narrowest window | ±0.03 s: of 10, of 100 | ±0.1 s: of 10, of 100 |",
             "|---|---|---:|---:|---|---:|---:|"]
    for index in range(1, len(scenes) - 1):
        scene = scenes[index]
        print("rating %s ..." % scene, file=sys.stderr, flush=True)
        rating, why = rate(binary, index, jobs)
        name = "%d" % index
        if rating is None:
            lines.append("| %s | %s | - | - | not rated: %s | - | - |" % (name, title_of(scene), why))
            continue
        if not rating["finished"]:
            lines.append("| %s | %s | - | %d | the solution does not finish (%s) | - | - |"
                         % (name, title_of(scene), rating["events"], rating["end"]))
            continue
        narrow = "-"
        if rating["narrowest"]:
            n = rating["narrowest"]
            w = next(x for x in rating["windows"] if x["event"] == n["event"])
            narrow = "%.2f s (%s %d at %.2f s: %.2f to %.2f s)" % (n["window"], w["kind"], w["event"], w["time"],
                                                                 w["earliest"], w["latest"])
        lines.append("| %s | %s | %.2f s | %d | %s | %s, %s | %s, %s |" % (
            name, title_of(scene), rating["length"], rating["events"], narrow,
            share(rating, 0.03, 10), share(rating, 0.03, 100), share(rating, 0.1, 10), share(rating, 0.1, 100)))
    return "\n".join(lines) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "app", "heelwalker"))
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--print", action="store_true", help="write the table to standard output only")
    args = p.parse_args()
    text = table(args.binary, args.jobs)
    if args.print:
        sys.stdout.write(text)
        return
    doc = os.path.join(ROOT, "docs", "game-design.md")
    with open(doc) as f:
        content = f.read()
    if BEGIN not in content or END not in content:
        sys.exit("docs/game-design.md has no ratings markers")
    head, rest = content.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    with open(doc, "w") as f:
        f.write(head + BEGIN + "\n" + text + END + tail)
    print("docs/game-design.md: ratings of %d levels written" % (text.count("\n") - 2), file=sys.stderr)


if __name__ == "__main__":
    main()
