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
JUMP_UP = 8.2       # m/s, jump.y
JUMP_FWD = 3.6      # m/s, jump.x: the hop goes against the root's forward axis, +z here
ROOT_ABOVE_FEET = 0.0  # root height above the surface the heels stick to (measured)

# Layers, as the character's template has them: 0 platforms (heels stick, landings are judged),
# 8 the character's root (the end zone's and the relays' filter), 9 its limbs, 10 slides.
# Trampolines are on a layer of their own, so that heels do not stick to them; pickups and
# splitters are triggers.
LAYER_PLAYER = 8
LAYER_SLIDE = 10
LAYER_BOUNCY = 11
LAYER_PICKUP = 12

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


def spline_points(points):
    """Control points as the scene file writes them: (x, y, z) with world up, or ((x, y, z), up)."""
    out = []
    for p in points:
        if len(p) == 2:
            up = p[1]
            l = math.sqrt(sum(c * c for c in up))
            out.append({"position": r3(p[0]), "up": r3([c / l for c in up])})
        else:
            out.append(r3(p))
    return out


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
        self.landings = []  # (z, top, x) of the platform each hop lands on, in order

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

    def ramp(self, z, top, tilt, depth=4.0, width=3.2, colour="#ffb703", x=0.0, travel=1):
        """A platform whose top rises at `tilt` degrees the way the hops go (travel +1: along +z,
        -1: along -z), its surface through (x, top, z): its normal leans back against the hops, the
        way a hold in the air turns the body, so landing on it asks for a hold of about tilt
        degrees of turn (an upright landing is too tilted)."""
        a = math.radians(tilt)
        normal = [0.0, math.cos(a), -travel * math.sin(a)]
        along_ = [0.0, math.sin(a), travel * math.cos(a)]
        thick = 0.8
        centre = [x - normal[0] * thick / 2, top - normal[1] * thick / 2, z - normal[2] * thick / 2]
        return self.add({
            "name": self.name("Ramp"), "position": r3(centre), "rotation": look_rotation(along_, normal),
            "components": [{"type": "BoxCollider", "size": r3([width, thick, depth])}],
            "children": [
                {"name": "Look", "scale": r3([width, thick, depth]),
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": colour}]}]},
                {"name": "Rim", "position": [0, thick / 2 + 0.01, 0], "scale": r3([width - 0.3, 0.04, depth - 0.3]),
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "castShadows": False,
                                 "materials": [{"color": "#ffffff55"}]}]},
            ],
        })

    def upgrade(self, z, y, x=0.0):
        """A heel upgrade floating at (x, y, z): the root passing through it raises the stack."""
        name = self.name("HeelUpgrade")
        fx = name + "FX"
        self.add({
            "name": fx, "position": r3([x, y, z]),
            "components": [
                {"type": "AudioSource", "clip": "sounds/heel_upgrade.wav", "volume": 0.9},
                {"type": "ParticleBurst", "count": 24, "speed": 3.5, "spreadAngle": 180, "gravity": 2,
                 "lifetime": 0.6, "size": 0.12, "colors": ["#fff3b0", "#ffd166", "#ffffff"], "seed": self.pieces},
            ],
        })
        return self.add({
            "name": name, "layer": LAYER_PICKUP, "position": r3([x, y, z]),
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 1.6]},
                {"type": "HeelUpgrade"},
                {"type": "OnTriggerEvent", "layerMask": {"layers": [LAYER_PLAYER]}, "OnEnter": [
                    {"target": "/" + fx, "component": "AudioSource", "method": "Play"},
                    {"target": "/" + fx, "component": "ParticleBurst", "method": "Emit"},
                    {"target": "/" + name, "component": "HeelUpgrade", "method": "Enter"},
                ]},
            ],
            "children": [
                {"name": "Heel", "rotation": [0, 45, 0], "scale": [0.35, 0.7, 0.35],
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#ff4f9a"}]}]},
                {"name": "Glow", "scale": [0.9, 0.9, 0.9],
                 "components": [{"type": "MeshRenderer", "mesh": "Sphere", "castShadows": False,
                                 "materials": [{"color": "#fff3b055"}]}]},
            ],
        })

    def trampoline(self, z, top, shoot, x=0.0, tilt=0.0, radius=1.5):
        """A trampoline pad whose top is at `top`; shoot is its launch speed in its own axes."""
        name = self.name("Trampoline")
        return self.add({
            "name": name, "layer": LAYER_BOUNCY, "position": r3([x, top - 0.25, z]), "rotation": [tilt, 0, 0],
            "components": [
                {"type": "BoxCollider", "size": r3([radius * 2, 0.5, radius * 2])},
                {"type": "Trampoline", "shootSpeed": r3(shoot)},
                {"type": "OnCollisionEvent", "layerMask": {"layers": [LAYER_PLAYER]}, "OnEnter": [
                    {"target": "/" + name, "component": "Trampoline", "method": "Shoot"},
                    {"target": "/" + name + "/Boing", "component": "AudioSource", "method": "Play"},
                    {"target": "/" + name + "/Boing", "component": "ParticleBurst", "method": "Emit"},
                    {"target": "/" + name + "/Flash", "component": "ShowHide", "method": "ShowBriefly"},
                ]},
            ],
            "children": [
                {"name": "Pad", "scale": r3([radius * 2, 0.25, radius * 2]),
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#2ec4b6"}]}]},
                {"name": "Legs", "position": [0, -0.6, 0], "scale": r3([radius * 1.6, 0.4, radius * 1.6]),
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#3a3f58"}]}]},
                {"name": "Boing", "position": [0, 0.3, 0], "components": [
                    {"type": "AudioSource", "clip": "sounds/bounce.wav"},
                    {"type": "ParticleBurst", "count": 18, "speed": 4, "spreadAngle": 75, "lifetime": 0.5,
                     "size": 0.14, "colors": ["#ffffff", "#cbf3f0"], "seed": self.pieces}]},
                {"name": "Flash", "active": False, "position": [0, 0.27, 0], "scale": r3([radius * 2.1, 0.03, radius * 2.1]),
                 "components": [{"type": "ShowHide", "seconds": 0.15},
                                {"type": "MeshRenderer", "mesh": "Cylinder", "castShadows": False,
                                 "materials": [{"color": "#ffffffcc", "unlit": True}]}]},
            ],
        })

    def splitter(self, z, y, x=0.0, size=2.6):
        """A splitter pane standing across the hop arc at (x, y, z); the root flying through it
        plays the splitter's rising note."""
        name = self.name("Splitter")
        return self.add({
            "name": name, "layer": LAYER_PICKUP, "position": r3([x, y, z]),
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 7.5]},  # scaled with the pane
                {"type": "MeshRenderer", "mesh": "Box", "castShadows": False, "materials": [
                    {"color": "#7bdff2aa"},
                    {"color": "#ffffffaa", "mainTexture": "textures/splitter-stripes.png", "mainTextureScale": [2, 1]}]},
                {"type": "AudioSource", "clip": "sounds/splitter.wav", "volume": 0.9},
                {"type": "Splitter", "_as": "/" + name},
                {"type": "OnTriggerEvent", "layerMask": {"layers": [LAYER_PLAYER]}, "OnEnter": [
                    {"target": "/" + name, "component": "Splitter", "method": "PlayEffect"},
                    {"target": "/" + name + "/Shards", "component": "ParticleBurst", "method": "Emit"},
                    {"target": "/" + name + "/Flash", "component": "ShowHide", "method": "ShowBriefly"},
                ]},
            ],
            "scale": r3([size, size, 0.08]),
            "children": [
                {"name": "Shards", "components": [
                    {"type": "ParticleBurst", "count": 30, "speed": 5, "spreadAngle": 180, "lifetime": 0.7,
                     "size": 0.16, "direction": [0, 0, 1], "colors": ["#7bdff2", "#b2f7ef", "#ffffff"],
                     "seed": self.pieces}]},
                {"name": "Flash", "active": False, "scale": [1.05, 1.05, 1.2],
                 "components": [{"type": "ShowHide", "seconds": 0.12},
                                {"type": "MeshRenderer", "mesh": "Box", "castShadows": False,
                                 "materials": [{"color": "#ffffffdd", "unlit": True}]}]},
            ],
        })

    def slide(self, points, radius=1.6, colour="#ff9f1c", look_lift=0.75):
        """A slide along world points (a trough), on the slide layer, used once per load.

        The character rides 0.8 above the slide's floor with its body a metre above its root, so
        the trough that is drawn lies look_lift higher than the one it collides with: the
        character is seen lying in the trough rather than flying over it."""
        name = self.name("Slide")
        shape = {"radius": radius, "arcDegrees": 120, "sides": 12, "stepLength": 0.6, "doubleSided": True}
        self.add({
            "name": name + "Look", "position": [0, look_lift, 0],
            "components": [
                {"type": "Spline", "points": spline_points(points)},
                {"type": "MeshRenderer", "materials": [{"color": colour}]},
                dict({"type": "SlideMesh"}, **shape),
            ],
        })
        return self.add({
            "name": name, "layer": LAYER_SLIDE,
            "components": [
                {"type": "Spline", "points": spline_points(points)},
                {"type": "MeshCollider"},
                dict({"type": "SlideMesh"}, **shape),
                {"type": "Slide", "spline": "/" + name},
            ],
        })

    def end_zone(self, z, top, x=0.0):
        """The goal on the last platform: the end zone loads the next level one real second after
        the character's root enters; the same moment counts the win, throws confetti and slows
        time for a moment."""
        self.add({
            "name": "Goal", "position": r3([x, top, z]),
            "components": [
                {"type": "AudioSource", "clip": "sounds/win.wav"},
                {"type": "ParticleBurst", "count": 90, "speed": 7, "speedSpread": 0.6, "spreadAngle": 50,
                 "gravity": 6, "lifetime": 1.8, "size": 0.16,
                 "colors": ["#ef476f", "#ffd166", "#06d6a0", "#118ab2", "#ffffff", "#c77dff"], "seed": 5},
            ],
            "children": [
                {"name": "Flag", "position": [1.2, 1.2, 0.9], "scale": [0.08, 1.2, 0.08],
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#ffffff"}]}]},
                {"name": "Banner", "position": [1.2, 2.05, 1.35], "scale": [0.04, 0.55, 0.9],
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#ef476f"}]}]},
                {"name": "Pad", "position": [0, 0.02, 0], "scale": [2.4, 0.02, 2.4],
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "castShadows": False,
                                 "materials": [{"color": "#ffffffb0"}]}]},
            ],
        })
        # The zone is a thin slab at the platform's top: the root's hit box (0.36 m above the heel
        # tips, and 0.15 m higher for every heel level above 1) enters it only as the heels touch
        # down, so the slow motion starts with the character standing. A zone reaching higher
        # started it in the air, where a press spins the body at full speed a frame while it falls
        # at a third of the speed, and the landing killed the character in its celebration.
        reach = 0.5 + HEEL_PIECE * max(0, self.heel - 1)
        return self.add({
            "name": "EndZone", "position": r3([x, top + (reach - 0.2) / 2, z]),
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": r3([3, reach + 0.2, 3])},
                {"type": "EndZone"},
                {"type": "OnTriggerEvent", "layerMask": {"layers": [LAYER_PLAYER]}, "OnEnter": [
                    {"target": "/Player", "component": "PMFlipper", "method": "Win"},
                    {"target": "/Goal", "component": "ParticleBurst", "method": "Emit"},
                    {"target": "/Goal", "component": "AudioSource", "method": "Play"},
                    # A short slow motion: a third of normal speed, eased in over 0.15 s, until the
                    # next level loads a real second later (the level manager restores speed).
                    {"target": "/Level", "component": "TimeManager", "method": "AddLayer", "args": [0.15, 0.35]},
                ]},
            ],
        })

    def catch_below(self, depth=8.0, margin=30.0):
        """A wide trigger under everything placed so far: a character that falls off the level dies
        there (and the level reloads 3 s later) instead of falling for ever."""
        points = [o["position"] for o in self.objects if "position" in o]
        xs, ys, zs = [p[0] for p in points], [p[1] for p in points], [p[2] for p in points]
        size = [max(xs) - min(xs) + 2 * margin, 4.0, max(zs) - min(zs) + 2 * margin]
        centre = [(max(xs) + min(xs)) / 2, min(ys) - depth - 2.0, (max(zs) + min(zs)) / 2]
        return self.add({
            "name": "Catch", "position": r3(centre),
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": r3(size)},
                {"type": "OnTriggerEvent", "layerMask": {"layers": [LAYER_PLAYER]}, "OnEnter": [
                    {"target": "/Player", "component": "PMFlipper", "method": "DieQuestionMark"},
                    {"target": "/Player/DeathLabel", "component": "DeathReason", "method": "ExplainFall"}]},
            ],
        })

    # --- teaching: texts on screen, shown and hidden by the level's events -------------------
    HINT_Y = 250  # canvas units above the screen's centre: under the title, over the character

    def hint(self, text, shown=False, seconds=3.5, y=None, size=44):
        """A text on screen, hidden unless `shown`; returns its object's path. Show, Hide and
        ShowBriefly (for `seconds` of game time) are the listeners that drive it (hint_call)."""
        name = self.name("Hint")
        self.add({
            "name": name,
            "components": [{"type": "Canvas"}, {"type": "ShowHide", "target": "/" + name + "/Text", "seconds": seconds}],
            "children": [{"name": "Text", "active": shown, "components": [{
                "type": "Text", "anchor": [0.5, 0.5], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, Level.HINT_Y if y is None else y], "size": [660, 150], "text": text,
                "fontSize": size, "bold": True, "color": "#ffffff", "shadowColor": "#000000aa"}]}],
        })
        return "/" + name

    @staticmethod
    def hint_call(path, method):
        """A listener that shows (Show, ShowBriefly) or hides (Hide) the hint at path."""
        return {"target": path, "component": "ShowHide", "method": method}

    def zone(self, z, top, listeners, x=0.0, depth=3.0, width=3.4):
        """A trigger over a platform: the character's root entering it calls the listeners."""
        name = self.name("Zone")
        return self.add({
            "name": name, "position": r3([x, top + 1.5, z]),
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": r3([width, 3.0, depth])},
                {"type": "OnTriggerEvent", "layerMask": {"layers": [LAYER_PLAYER]}, "OnEnter": listeners},
            ],
        })

    def on_character(self, event, listeners, component="PMFlipper", path="."):
        """Adds listeners to one of the character's events, after the template's own."""
        player = next(o for o in self.objects if o.get("name") == "Player")
        own = template_listeners(component, event, path)
        sets = player.setdefault("set", [])
        for entry in sets:
            if entry["path"] == path and entry["type"] == component and entry["field"] == event:
                entry["value"] += listeners
                return
        sets.append({"path": path, "type": component, "field": event, "value": own + listeners})

    # --- the player and the view ---------------------------------------------------------
    CAMERA_OFFSET = (6.0, 6.0, -8.0)   # from the character's root
    CAMERA_LOOK = (-1.4, 0.2, 4.5)     # the point it looks at, from the root: ahead, at heel height

    def character(self, x, y, z):
        # The root faces -z, against its hops (the model inside it faces +z, the way it goes).
        self.start = [x, y, z]
        return self.add({
            "template": "templates/character.json", "name": "Player", "position": r3([x, y, z]),
            "rotation": [0, 180, 0],
        })

    def stage(self, delay=0.3):
        self.catch_below()
        x, y, z = self.start
        off, look = Level.CAMERA_OFFSET, Level.CAMERA_LOOK
        cam = [x + off[0], y + off[1], z + off[2]]
        forward = [look[0] - off[0], look[1] - off[1], look[2] - off[2]]
        self.objects[0:0] = [
            {"name": "Level", "components": [
                {"type": "LastSceneSaver"}, {"type": "LevelManager"}, {"type": "TimeManager"}]},
            {"name": "Camera", "tag": "MainCamera", "position": r3(cam), "rotation": look_rotation(forward),
             "components": [
                 {"type": "Camera", "fieldOfView": 55, "skyTopColor": self.sky[0], "backgroundColor": self.sky[1]},
                 {"type": "CameraFollowerXZ", "_target": "/Player", "_delay": delay, "_lookAtIt": False}]},
            # A high sun, so that the character's shadow falls close under it and shows its height
            # over a platform from the camera behind it; a strong one, so that it reads on a lit top.
            {"name": "Sun", "rotation": [72, -35, 0],
             "components": [{"type": "Light", "intensity": 1.15, "shadowStrength": 0.85, "shadowDistance": 45}]},
            {"template": "templates/hud.json",
             "set": [{"path": "Title", "type": "Text", "field": "text", "value": self.title},
                     {"path": "Title", "type": "Text", "field": "anchoredPosition", "value": [0, -150]},
                     {"path": "Title", "type": "Text", "field": "fontSize", "value": 40}]},
        ]

    # --- the solution --------------------------------------------------------------------
    def wait(self, seconds):
        self.t += seconds

    def tap(self, hold=0.18, note=""):
        """A press and, hold seconds later, the release that jumps."""
        self.solution.append((self.t, "down pointer" + (f"  # {note}" if note else "")))
        self.t += hold
        self.solution.append((self.t, "up pointer"))

    def write(self):
        doc = {"name": f"level{self.number}", "objects": self.objects}
        header = f"// Level {self.number}: {self.subtitle}\n// Written by scripts/make-levels.py (edit the script, not this file).\n"
        path = os.path.join(ROOT, "assets", "scenes", f"level{self.number}.json")
        with open(path, "w") as f:
            f.write(header)
            json.dump(doc, f, indent=1)
            f.write("\n")
        lines = [f"# Level {self.number}: {self.subtitle}",
                 "# Times in seconds from the load of the level; each tap is a press and the release that jumps.",
                 "# Written by scripts/make-levels.py."]
        lines += [f"{t:.2f} {what}" for t, what in self.solution]
        spath = os.path.join(ROOT, "assets", "solutions", f"level{self.number}.txt")
        os.makedirs(os.path.dirname(spath), exist_ok=True)
        with open(spath, "w") as f:
            f.write("\n".join(lines) + "\n")


def template_listeners(component, event, path="."):
    """The listeners the character's template gives one of its events, with their targets made
    absolute for a level whose character is "/Player"."""
    with open(os.path.join(ROOT, "assets", "templates", "character.json")) as f:
        text = "".join(line for line in f if not line.lstrip().startswith("//"))
    obj = json.loads(text)
    for part in [p for p in path.split("/") if p not in ("", ".")]:
        obj = next(c for c in obj.get("children", []) if c["name"] == part)
    comp = next(c for c in obj["components"] if c["type"] == component)
    out = []
    for listener in comp.get(event, []):
        listener = dict(listener)
        t = listener["target"]
        listener["target"] = "/Player" if t == "." else t if t.startswith("/") else "/Player/" + t
        out.append(listener)
    return out


def stripes_png(path, w=64, h=8):
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            on = (x // 8) % 2 == 0
            row += bytes([255, 255, 255, 200 if on else 0])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# --- the hop ------------------------------------------------------------------------------
HEEL_PIECE = 0.15   # a heel copy's height: the root stands this much higher per level above 1
SINK = 0.07         # the root settles this far below the top when the heels stick (measured)
REST = 0.75         # seconds on a platform between landing and the next press


def root_above(level):
    return HEEL_PIECE * (level - 1) - SINK


def hop(lv, dh, depth=3.2, width=3.2, colour=None, platform=True, rest=REST, note=""):
    """Taps once and lands dh higher (platform top to platform top); returns (t0, z0, y0) of
    the take-off so that pieces can be placed along the arc."""
    z0, y0 = lv.pos[2], lv.pos[1] + root_above(lv.heel)
    dz, t = hop_landing(dh)
    t0 = lv.t
    lv.tap(note=note)
    take_off = lv.t  # the release
    lv.t = take_off + t + rest
    lv.pos = [lv.pos[0], lv.pos[1] + dh, z0 + dz]
    lv.landings.append((lv.pos[2], lv.pos[1], lv.pos[0]))
    if platform:
        lv.platform(z0 + dz, lv.pos[1], depth=depth, width=width, colour=colour, x=lv.pos[0])
    return take_off, z0, y0


def along(take_off_z, take_off_y, t):
    dz, dy = arc_point(t)
    return take_off_z + dz, take_off_y + dy


def start(lv, depth=5.0):
    lv.platform(0.8, 0, depth=depth, width=4.0, colour="#fdfcdc")
    lv.character(0, 0.05, 0)
    lv.pos = [0.0, 0.0, 0.0]
    lv.t = 1.2  # let the feet stick and the camera settle


def finish(lv, dh=0.0, camera_delay=0.3, before_stage=None):
    hop(lv, dh, depth=4.5, width=4.5, colour="#fdfcdc")
    lv.end_zone(lv.pos[2], lv.pos[1], x=lv.pos[0])
    if before_stage:
        before_stage()
    lv.stage(camera_delay)
    lv.write()
    return lv.t


def teach(lv, after_hop, text, seconds=3.5):
    """A hint shown for a while when the character reaches the platform of hop `after_hop`."""
    h = lv.hint(text, seconds=seconds)
    z, top, x = lv.landings[after_hop]
    lv.zone(z, top, [Level.hint_call(h, "ShowBriefly")], x=x)
    return h


def level1():
    lv = Level(1, "Hop across", "flat hops from platform to platform", ("#4d9de0", "#d5ecfb"))
    start(lv)
    for dh in [0, 0, 0.8, 0, -0.8, 0, 1.2, 0, -1.2]:
        hop(lv, dh)
    # Taught as it goes: the first jump hides "Tap to jump"; the first landings say what the heels do.
    tap = lv.hint("Tap to jump", shown=True)
    teach(lv, 0, "Your heels stick where they land")
    teach(lv, 2, "Stand still, then tap again")
    teach(lv, 5, "Land on your heels, upright")
    end = finish(lv, before_stage=lambda: lv.on_character("OnJump", [Level.hint_call(tap, "Hide")]))
    return end


def level2():
    lv = Level(2, "Taller heels", "heel upgrades raise the stack under both shoes", ("#e15554", "#fbe3d5"))
    start(lv)
    heels = lv.hint("Jump through the heels to stack them", shown=True)
    for i, dh in enumerate([0, 0, 0.6, 0, 0.6, 0, -0.6, 0, 0]):
        take_off, z0, y0 = hop(lv, dh)
        if i in (1, 3, 5, 7):
            z, y = along(z0, y0, 0.85)
            up = lv.upgrade(z, y + 1.0, x=lv.pos[0])
            if i == 1:
                # The first one taken hides the hint and says what it did.
                taller = lv.hint("Taller heels!", seconds=1.5)
                relay = next(c for c in up["components"] if c["type"] == "OnTriggerEvent")
                relay["OnEnter"] += [Level.hint_call(heels, "Hide"), Level.hint_call(taller, "ShowBriefly")]
            lv.heel += 1
    return finish(lv)


def level3():
    lv = Level(3, "Slide!", "a slide carries the character and shoots it off its end", ("#3bb273", "#e2f6d9"))
    start(lv)
    for dh in [0, 1.0, 1.0]:
        hop(lv, dh)
    # The slide: from just past the last platform, down and round, ending on a short ramp.
    z0, y0 = lv.pos[2], lv.pos[1]
    dz, t = hop_landing(-1.0)
    lv.tap(note="into the slide")
    entry_z = z0 + dz
    # Down the trough, then a steep chute: the character rides feet first with its up axis
    # against the slide's direction, so a chute that ends falling steeply launches it nearly
    # upright, straight down on to the landing platform.
    # The chute's trough opens towards the camera (up and to the right, behind), so that the
    # character is seen riding down it rather than hidden behind its outer wall.
    open_to_camera = (0.6, 0.25, -0.75)
    pts = [(0, y0 - 0.2, entry_z - 2.0), (0, y0 - 1.2, entry_z + 2.0), (0.8, y0 - 3.0, entry_z + 7.0),
           (1.5, y0 - 5.0, entry_z + 11.0), ((1.8, y0 - 7.4, entry_z + 13.6), (0.4, 0.7, -0.6)),
           ((1.8, y0 - 10.4, entry_z + 14.7), open_to_camera), ((1.8, y0 - 13.4, entry_z + 15.6), open_to_camera)]
    lv.slide(pts)
    teach(lv, 2, "A slide! Let go of the screen and ride it")
    lv.t += 5.0
    lv.pos = [1.8, y0 - 16.0, entry_z + 16.8]
    lv.platform(lv.pos[2], lv.pos[1], depth=7, width=6, x=1.8)
    for dh in [0, 0.5, 0]:
        hop(lv, dh)
    # A quicker camera: the slide runs at 20 m/s and drops 16 m, which a lazier one loses.
    return finish(lv, camera_delay=0.08)


def level4():
    lv = Level(4, "Bounce", "a trampoline launches an upright landing and kills a tilted one", ("#7768ae", "#ece6fa"))
    start(lv)
    for dh in [0, 0]:
        hop(lv, dh)
    teach(lv, 1, "Land upright on the pad")
    # The first bounce gives time in the air: the flip is taught there, and praised when it lands.
    flip = lv.hint("Hold in the air to flip, let go before you land", seconds=2.5)
    praise = lv.hint("Flip!", seconds=1.2, y=130, size=64)
    for k in range(2):
        # Down onto a trampoline pad, which throws the character up and on to a high platform.
        z0, y0 = lv.pos[2], lv.pos[1]
        pad_top = y0 - 1.5
        dz, t = hop_landing(-1.5)
        lv.tap(note="onto the trampoline")
        tz = z0 + dz
        shoot = (0, 11.0, 2.6)
        pad = lv.trampoline(tz, pad_top, shoot)
        if k == 0:
            relay = next(c for c in pad["components"] if c["type"] == "OnCollisionEvent")
            relay["OnEnter"].append(Level.hint_call(flip, "ShowBriefly"))
        land_dh = 2.0
        up, fwd = shoot[1], shoot[2]
        t2 = (up + math.sqrt(up * up - 2 * G * land_dh)) / G
        lv.t += t + t2 + REST
        lv.pos = [0.0, pad_top + land_dh, tz + fwd * t2]
        lv.platform(lv.pos[2], lv.pos[1], depth=3.6, width=3.6)
        lv.landings.append((lv.pos[2], lv.pos[1], lv.pos[0]))
        hop(lv, 0)
    return finish(lv, before_stage=lambda: lv.on_character("OnFlip", [Level.hint_call(praise, "ShowBriefly")]))


def level5():
    lv = Level(5, "Splitters", "splitter panes ring higher with every one the character flies through",
               ("#f18f01", "#fdebd3"))
    start(lv)
    for i, dh in enumerate([0, 0, 0, 0.6, 0, 0, -0.6, 0, 0]):
        take_off, z0, y0 = hop(lv, dh)
        if i >= 1:
            z, y = along(z0, y0, 0.8)
            lv.splitter(z, y + 1.0, x=lv.pos[0])
    # Flips are for show here: each one counted is praised; the first hides the invitation.
    invite = teach(lv, 1, "Hold in the air to flip through a pane, let go before you land", seconds=4)
    praise = lv.hint("Flip!", seconds=1.2, y=130, size=64)
    return finish(lv, before_stage=lambda: lv.on_character(
        "OnFlip", [Level.hint_call(invite, "Hide"), Level.hint_call(praise, "ShowBriefly")]))


if __name__ == "__main__":
    stripes_png(os.path.join(ROOT, "assets", "textures", "splitter-stripes.png"))
    for make in (level1, level2, level3, level4, level5):
        seconds = make()
        print(f"{make.__name__}: solution ends at {seconds:.1f} s")
