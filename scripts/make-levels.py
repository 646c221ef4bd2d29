#!/usr/bin/env python3
"""Lays out levels 1-5 and writes assets/scenes/level1..5.json (and the splitter's stripe texture).

The levels are built from a handful of pieces (platforms, heel upgrades, a slide, trampolines,
splitter gates, the end zone) placed along +z, with the hop arcs of the character computed from
its jump speeds so that each hop lands in the middle of the next platform. Edit the layouts at
the bottom, run `python3 scripts/make-levels.py`, then replay the solutions (`make test`).
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
G = 9.81

# The character's jump, as the template sets it: launch speeds and where the hop lands. HOP_Z and
# HOP_T are measured (a hop from flat ground, root to root), the rest follows from them.
JUMP_UP = 8.0       # m/s, jump.y
JUMP_FWD = 4.0      # m/s, jump.x (against the root's forward axis, which faces -z here)
ROOT_ABOVE_FEET = 1.0  # root height above the surface the heels stick to (measured)
HEEL_STEP = 0.0     # root rises this much per heel level above 1

# Layers: 8 the character's root (the end zone's and the relays' filter).
LAYER_PLAYER = 8
LAYER_SLIDE = 9
LAYER_BOUNCY = 10
LAYER_PICKUP = 2   # triggers: heel upgrades, splitters

PALETTE = ["#ffd166", "#06d6a0", "#ef476f", "#118ab2", "#f78c6b", "#83d483", "#c77dff"]


def hop_landing(dh, up=None, fwd=None):
    """Horizontal travel and air time of a hop that lands dh higher than it took off."""
    up = JUMP_UP if up is None else up
    fwd = JUMP_FWD if fwd is None else fwd
    disc = up * up - 2 * G * dh
    if disc < 0:
        raise ValueError(f"a hop cannot rise {dh} m")
    t = (up + math.sqrt(disc)) / G
    return fwd * t, t


def arc_point(t, up=None, fwd=None):
    up = JUMP_UP if up is None else up
    fwd = JUMP_FWD if fwd is None else fwd
    return fwd * t, up * t - 0.5 * G * t * t


def look_rotation(forward, up=(0, 1, 0)):
    """Quaternion [x, y, z, w] whose forward (+z) is along `forward`, up near `up`."""
    def norm(v):
        l = math.sqrt(sum(c * c for c in v))
        return [c / l for c in v]

    def cross(a, b):
        return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]

    f = norm(forward)
    r = norm(cross(up, f))
    u = cross(f, r)
    m00, m01, m02 = r[0], u[0], f[0]
    m10, m11, m12 = r[1], u[1], f[1]
    m20, m21, m22 = r[2], u[2], f[2]
    tr = m00 + m11 + m22
    if tr > 0:
        s = math.sqrt(tr + 1.0) * 2
        w, x, y, z = 0.25 * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s
    elif m00 > m11 and m00 > m22:
        s = math.sqrt(1.0 + m00 - m11 - m22) * 2
        w, x, y, z = (m21 - m12) / s, 0.25 * s, (m01 + m10) / s, (m02 + m20) / s
    elif m11 > m22:
        s = math.sqrt(1.0 + m11 - m00 - m22) * 2
        w, x, y, z = (m02 - m20) / s, (m01 + m10) / s, 0.25 * s, (m12 + m21) / s
    else:
        s = math.sqrt(1.0 + m22 - m00 - m11) * 2
        w, x, y, z = (m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25 * s
    return [round(x, 6), round(y, 6), round(z, 6), round(w, 6)]


def r3(v):
    return [round(c, 4) for c in v]


class Level:
    def __init__(self, number, title, subtitle, sky):
        self.number = number
        self.title = title
        self.subtitle = subtitle
        self.sky = sky
        self.objects = []
        self.solution = []  # (time, text)
        self.t = 0.0
        self.pieces = 0
        self.pos = [0.0, 0.0, 0.0]  # the character's feet
        self.heel = 1

    def name(self, kind):
        self.pieces += 1
        return f"{kind}{self.pieces}"

    def add(self, obj):
        self.objects.append(obj)
        return obj

    # --- pieces -------------------------------------------------------------------------
    def platform(self, z, top, depth=3.2, width=3.2, colour=None, x=0.0):
        colour = colour or PALETTE[self.pieces % len(PALETTE)]
        thick = 0.8
        return self.add({
            "name": self.name("Platform"),
            "position": r3([x, top - thick / 2, z]),
            "components": [{"type": "BoxCollider", "size": r3([width, thick, depth])}],
            "children": [
                {"name": "Look", "scale": r3([width, thick, depth]),
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": colour}]}]},
                {"name": "Rim", "position": [0, thick / 2 + 0.01, 0], "scale": r3([width - 0.3, 0.04, depth - 0.3]),
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "castShadows": False,
                                 "materials": [{"color": "#ffffff55"}]}]},
            ],
        })
