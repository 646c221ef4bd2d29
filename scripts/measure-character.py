#!/usr/bin/env python3
"""Measures the character's jump cycle from headless traces on a flat test level, for tuning
(figures in docs/game-design.md). Usage: scripts/measure-character.py [path/to/heelwalker]

It builds a throwaway assets folder with one flat level holding the shipped character template,
plays input timelines headless at 60 frames a second, and reads the trace's "player" entries.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "app", "heelwalker")

LEVEL = {
    "name": "flat",
    "objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [9, 2.2, 3.5], "rotation": [6, -90, 0],
         "components": [{"type": "Camera", "fieldOfView": 50}]},
        {"name": "Floor", "position": [0, -0.25, 0], "components": [{"type": "BoxCollider", "size": [6, 0.5, 200]}]},
        # Turned as the levels turn it: the root faces -z, its hops go along +z.
        {"template": "templates/character.json", "name": "Character", "position": [0, 0.3, 0], "rotation": [0, 180, 0]},
    ],
}


def run(timeline, seconds):
    with tempfile.TemporaryDirectory() as d:
        os.makedirs(os.path.join(d, "scenes"))
        os.symlink(os.path.join(ROOT, "assets", "templates"), os.path.join(d, "templates"))
        os.symlink(os.path.join(ROOT, "assets", "sounds"), os.path.join(d, "sounds"))
        with open(os.path.join(d, "scenes", "flat.json"), "w") as f:
            json.dump(LEVEL, f)
        with open(os.path.join(d, "build.json"), "w") as f:
            json.dump({"scenes": ["scenes/flat.json"]}, f)
        with open(os.path.join(d, "input.txt"), "w") as f:
            f.write(timeline)
        trace = os.path.join(d, "trace.jsonl")
        subprocess.run([GAME, "--headless", "--assets", d, "--scene", "0", "--seconds", str(seconds),
                        "--input", os.path.join(d, "input.txt"), "--trace", trace, "--data-dir", os.path.join(d, "data")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        frames = [json.loads(l) for l in open(trace)]
    return [f for f in frames if "player" in f]


def events(f):
    return [e["event"] for e in f["events"]]


def tilt(f):
    up = f["player"]["up"]
    return math.degrees(math.acos(max(-1.0, min(1.0, up[1]))))


def hop(hold_from=None, hold_for=0.0, t0=1.0):
    """Press at t0, release 0.2 s later (a jump); optionally hold again in the air."""
    lines = [f"{t0} down space", f"{t0 + 0.2:.3f} up space"]
    if hold_from is not None:
        lines += [f"{t0 + 0.2 + hold_from:.3f} down space", f"{t0 + 0.2 + hold_from + hold_for:.3f} up space"]
    frames = run("\n".join(lines) + "\n", t0 + 5.5)
    jump = next(i for i, f in enumerate(frames) if "OnJump" in events(f))
    land = next((i for i in range(jump + 1, len(frames)) if frames[i]["player"]["attached"] or frames[i]["player"]["dead"]), None)
    start = frames[jump]["player"]["position"]
    apex = max(f["player"]["position"][1] for f in frames[jump:land]) - start[1]
    end = frames[land]["player"]["position"]
    flips = sum(events(f).count("OnFlip") for f in frames[jump:land + 1])
    dead = any(f["player"]["dead"] for f in frames[land:land + 3])
    # Straightening: from the landing until the body stops turning back (the rotation angle reads
    # 0 within about 0.16 degree).
    straight = None if dead else next((i - land for i in range(land, len(frames)) if tilt(frames[i]) <= 0.2), None)
    return {
        "apex": apex, "air": frames[land]["time"] - frames[jump]["time"], "travel": end[2] - start[2],
        "flips": flips, "dead": dead, "landingTilt": tilt(frames[land]),
        "straighten": None if straight is None else straight / 60.0,
    }


def spin():
    """Holds from just after take-off to near the apex, then lets go: turn time at the limit,
    spin-up time, and how fast and how far the spin dies after the release."""
    frames = run("1.0 down space\n1.2 up space\n1.25 down space\n1.95 up space\n", 3.0)
    def angle(f):
        up = f["player"]["up"]
        return math.degrees(math.atan2(up[2], up[1]))
    steps = []
    for a, b in zip(frames, frames[1:]):
        d = angle(b) - angle(a)
        d = (d + 180) % 360 - 180
        steps.append((b["time"], d))
    held = [d for t, d in steps if 1.26 < t <= 1.95]
    start = next(t for t, d in steps if t > 1.25 and abs(d) > 0)
    at_limit = next(t for t, d in steps if t > 1.25 and abs(abs(d) - max(abs(x) for x in held)) < 1e-3)
    after = [d for t, d in steps if t > 1.95]
    stop = next(i for i, d in enumerate(after) if abs(d) < 0.5)
    return {"spinUp": at_limit - start, "turnAtLimit": 360.0 / max(abs(x) for x in held) / 60.0,
            "stopsWithin": stop / 60.0, "turnAfterRelease": abs(sum(after[:stop]))}


def main():
    fmt = lambda r: {k: round(v, 3) if isinstance(v, float) else v for k, v in r.items()}
    print("plain hop:", fmt(hop()))
    print("spin:", fmt(spin()))
    for hold in [0.3 + 0.025 * i for i in range(33)]:
        print(f"hold {hold:.3f} s:", fmt(hop(hold_from=0.05, hold_for=hold)))


if __name__ == "__main__":
    main()
