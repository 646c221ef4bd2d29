#!/usr/bin/env python3
"""Lays out levels 9-16 and writes assets/scenes/level9..16.json with their solutions.

Where levels 1-8 teach one piece each, these combine them and each asks for something that a
player tapping to a fixed beat cannot do: a flip that the level rewards (FlipGate shows the way
on), a release timed against something that moves (a pad carried round on a turning arm, a bar
sweeping the gap), or a hold that turns the body upright again before a landing (a portal exit
that tips the body over). `make playtest` measures that: a fixed tap every 1.5-4.0 s at ten phases
finishes none of them.

Built from the pieces of scripts/make-levels.py and scripts/make-portal-levels.py (platforms,
hops, upgrades, trampolines, splitters, slides, portal pairs, the end zone and the stage); the
pieces of its own are below. Edit the layouts at the bottom, run
`python3 scripts/make-skill-levels.py`, then `make playtest` and the level tests.
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def _load(name, file):
    found = importlib.util.spec_from_file_location(name, os.path.join(HERE, file))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


ml = _load("make_levels", "make-levels.py")
pm = _load("make_portal_levels", "make-portal-levels.py")
r3 = ml.r3
G = ml.G
LAYER_PLAYER = ml.LAYER_PLAYER
LAYER_HAZARD = 13   # sweeping bars: the heels do not stick to them, their own relay kills

# The spin as the character's template tunes it (degrees a frame at 60 frames a second).
SPIN_LIMIT, SPIN_ACCEL, SPIN_DAMP = 12.0, 40.0, 0.82


def spin_of_hold(hold, fps=60):
    """How far the body turns (degrees) for a hold of `hold` seconds in the air, the decay after
    the release included."""
    w, turn = 0.0, 0.0
    for _ in range(int(round(hold * fps))):
        w = min(w + SPIN_ACCEL / fps, SPIN_LIMIT)
        turn += w
    while w > 0.01:
        w *= SPIN_DAMP
        turn += w
    return turn


def hold_for_spin(degrees):
    h = 0.0
    while spin_of_hold(h) < degrees:
        h += 1 / 60
    return h


# --- pieces of these levels ----------------------------------------------------------------
def hint(lv, text, y=-235, size=34, name="Hint"):
    """A line of text under the level's title, shown from the load."""
    return lv.add({"name": name, "components": [{"type": "Canvas"}], "children": [
        {"name": "Text", "components": [
            {"type": "Text", "anchor": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, y], "size": [660, 90],
             "text": text, "fontSize": size, "color": "#ffffff", "shadowColor": "#00000066", "wrap": True}]}]})


def flip_bridge(lv, z, top, depth=3.4, width=3.4, x=0.0, flips=1):
    """A platform that is not there until the character has flipped `flips` times in this life of
    the level: FlipGate (listening to the character's OnFlip) shows it, with a chime, a burst and
    a banner. Its outline shows where it will be."""
    name = hidden_platform(lv, "FlipBridge", z, top, depth, width, x)
    lv.add({"name": name + "Gate", "position": r3([x, top + 1.0, z]), "components": [
        {"type": "FlipGate", "flipsNeeded": flips, "OnOpen": [
            {"target": "/" + name + "Gate", "component": "ShowHide", "method": "Show"},
            {"target": "/" + name + "Gate", "component": "AudioSource", "method": "Play"},
            {"target": "/" + name + "Gate", "component": "ParticleBurst", "method": "Emit"},
            {"target": "/FlipBanner", "component": "ShowHide", "method": "ShowBriefly"}]},
        {"type": "ShowHide", "target": "/" + name},
        {"type": "AudioSource", "clip": "sounds/heel_upgrade.wav", "volume": 0.9},
        {"type": "ParticleBurst", "count": 40, "speed": 4, "spreadAngle": 180, "gravity": 3, "lifetime": 0.8,
         "size": 0.15, "colors": ["#ffd166", "#ffffff", "#ef476f"], "seed": lv.pieces}]})
    if not any(o.get("name") == "FlipBanner" for o in lv.objects):
        lv.add({"name": "FlipBanner", "active": False, "components": [
            {"type": "Canvas"}, {"type": "ShowHide", "seconds": 1.2}], "children": [
            {"name": "Text", "components": [
                {"type": "Text", "anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "anchoredPosition": [0, 260],
                 "size": [600, 120], "text": "FLIP!", "fontSize": 96, "bold": True, "color": "#ffd166",
                 "shadowColor": "#00000077"}]}]})


def finish(lv, dh=0.0, portal=False, camera_delay=0.3):
    """The last hop on to the goal, then the stage (with the catch under everything) and the files."""
    if portal:
        pm.hop(lv, dh, depth=4.5, width=4.5, colour="#fdfcdc")
    else:
        ml.hop(lv, dh, depth=4.5, width=4.5, colour="#fdfcdc")
    lv.end_zone(lv.pos[2], lv.pos[1], x=lv.pos[0])
    lv.stage(camera_delay) if not portal else lv.stage()
    lv.write()
    for path in (os.path.join(ml.ROOT, "assets", "scenes", f"level{lv.number}.json"),
                 os.path.join(ml.ROOT, "assets", "solutions", f"level{lv.number}.txt")):
        with open(path) as f:
            text = f.read().replace("scripts/make-levels.py", "scripts/make-skill-levels.py")
        with open(path, "w") as f:
            f.write(text)
    return lv.t


def bounce(lv, pad_drop, shoot, land_dh, hop_note="onto the trampoline", rest=ml.REST, platform=True,
           flip_hold=None, flip_at=0.25):
    """A hop down on to a trampoline pad pad_drop below, which shoots the character (shoot in the
    pad's axes) on to a platform land_dh above the pad. With flip_hold the solution holds that long
    in the flight after the bounce, flip_at seconds after it."""
    z0, y0 = lv.pos[2], lv.pos[1]
    pad_top = y0 - pad_drop
    dz, t = ml.hop_landing(-pad_drop)
    lv.tap(note=hop_note)
    tz = z0 + dz
    lv.trampoline(tz, pad_top, shoot, x=lv.pos[0])
    up, fwd = shoot[1], shoot[2]
    t2 = (up + math.sqrt(up * up - 2 * G * land_dh)) / G
    lv.t += t
    if flip_hold:
        lv.t += flip_at
        lv.tap(hold=flip_hold, note="flip")
        lv.t += t2 - flip_at - flip_hold + rest + 0.5  # a tilted landing straightens first
    else:
        lv.t += t2 + rest
    lv.pos = [lv.pos[0], pad_top + land_dh, tz + fwd * t2]
    if platform:
        lv.platform(lv.pos[2], lv.pos[1], depth=3.6, width=3.6, x=lv.pos[0])
    return tz, pad_top


def nest(lv, obj, parent_path):
    """Moves a piece made by the shared helpers (an object of the scene's top level) under
    parent_path, rewriting the absolute paths its events use."""
    lv.objects.remove(obj)
    old = "/" + obj["name"]
    new = parent_path + "/" + obj["name"]

    def fix(o):
        if isinstance(o, dict):
            return {k: (new + v[len(old):] if isinstance(v, str) and (v == old or v.startswith(old + "/")) else fix(v))
                    for k, v in o.items()}
        if isinstance(o, list):
            return [fix(v) for v in o]
        return o
    return fix(obj)


def carousel(lv, land, top, shoot, period, arrive, radius=3.5, side=1.0):
    """A trampoline pad carried round a hub beside the path on a turning arm (SimpleRotator), one
    turn every `period` seconds, so that it passes under the landing point `land` (x, z) at time
    `arrive` of the level and every period after. The pad turns back against the arm, so its
    launch keeps its direction. The arm turns on game time from the level's load."""
    speed = 360.0 / period
    hub = [land[0] + side * radius, top - 0.25, land[1]]
    psi0 = (-speed * arrive) % 360.0
    # The pad hangs at local (-side * radius, 0, 0) of the arm: at yaw 0 it is on the landing point.
    name = lv.name("Carousel")
    pad = lv.trampoline(0, 0, shoot)
    pad = nest(lv, pad, "/" + name)
    pad["position"] = r3([-side * radius, 0, 0])
    pad["rotation"] = [0, round(-psi0, 4), 0]
    pad["components"].append({"type": "SimpleRotator", "speed": -speed})
    lv.add({"name": name, "position": r3(hub), "rotation": [0, round(psi0, 4), 0],
            "components": [{"type": "SimpleRotator", "speed": speed}],
            "children": [
                pad,
                {"name": "Arm", "position": r3([-side * radius / 2, -0.45, 0]), "scale": r3([radius, 0.18, 0.3]),
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#3a3f58"}]}]},
                {"name": "Hub", "position": [0, -0.45, 0], "scale": [0.7, 0.6, 0.7],
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#ffd166"}]}]},
            ]})
    return name


def carousel_bounce(lv, shoot, land_dh, period, wait, pad_drop=1.5, radius=3.5, side=1.0, note="onto the moving pad"):
    """Waits `wait` seconds more than a plain hop would, then hops down on to a carousel pad that
    is timed to be under the landing point then; the pad throws the character on to a platform
    land_dh above the pad."""
    lv.t += wait
    z0, y0 = lv.pos[2], lv.pos[1]
    pad_top = y0 - pad_drop
    dz, t = ml.hop_landing(-pad_drop)
    arrive = lv.t + 0.18 + t
    if side < 0:
        # Turning this way the pad's back edge comes last under a late landing: the pad is timed
        # a little early, which centres the window of the release (measured with `make playtest`).
        arrive -= 0.12
    carousel(lv, (lv.pos[0], z0 + dz), pad_top, shoot, period, arrive, radius=radius, side=side)
    lv.tap(note=note)
    up, fwd = shoot[1], shoot[2]
    t2 = (up + math.sqrt(up * up - 2 * G * land_dh)) / G
    lv.t += t + t2 + ml.REST
    lv.pos = [lv.pos[0], pad_top + land_dh, z0 + dz + fwd * t2]
    lv.platform(lv.pos[2], lv.pos[1], depth=3.6, width=3.6, x=lv.pos[0])


def flip_slide(lv, flip_hold=0.65, bridge=True, flips=1):
    """A hop down into a slide (the trough and chute of level 3), with a flip in the hop: a slide
    takes the character at any tilt short of head first, so a flip that lands in it is forgiving.
    With bridge, the wide platform the chute drops the character on to is a flip bridge: it is
    only there once the character has flipped."""
    z0, y0 = lv.pos[2], lv.pos[1]
    x = lv.pos[0]
    dz, t = ml.hop_landing(-1.0)
    t_tap = lv.t
    lv.tap(note="into the slide")
    if flip_hold:
        lv.t += 0.15
        lv.tap(hold=flip_hold, note="flip")
    entry_z = z0 + dz
    open_to_camera = (0.6, 0.25, -0.75)
    pts = [(x, y0 - 0.2, entry_z - 2.0), (x, y0 - 1.2, entry_z + 2.0), (x + 0.8, y0 - 3.0, entry_z + 7.0),
           (x + 1.5, y0 - 5.0, entry_z + 11.0), ((x + 1.8, y0 - 7.4, entry_z + 13.6), (0.4, 0.7, -0.6)),
           ((x + 1.8, y0 - 10.4, entry_z + 14.7), open_to_camera), ((x + 1.8, y0 - 13.4, entry_z + 15.6), open_to_camera)]
    lv.slide(pts)
    lv.t = t_tap + 5.0
    # The chute drops the character 2.6 m to the side of its entry (measured): the way on starts
    # there, so that a portal further on is passed through its middle (off the middle, the exit
    # turns the character to face away from the exit's centre, and its hops go askew).
    lv.pos = [x + 2.6, y0 - 16.0, entry_z + 16.8]
    if bridge:
        flip_bridge(lv, lv.pos[2], lv.pos[1], depth=7, width=6, x=x + 2.2, flips=flips)
    else:
        lv.platform(lv.pos[2], lv.pos[1], depth=7, width=6, x=x + 2.2)


def sweeper(lv, z, y, period, blades=3, reach=5.0, hub_x=4.0, height=2.4, phase=0.0, x=0.0):
    """A windmill beside the path: `blades` walls on a hub at hub_x to the side of the path, turning
    once every `period` seconds (SimpleRotator) so that each sweeps across the path at z in turn.
    A wall that touches the character kills it (its own contact relay); the heels do not stick to
    it (layer 13). `y` is the height of the walls' middle, `phase` the hub's yaw at the load."""
    name = lv.name("Sweeper")
    # Either side, the walls cross the path against the character's way, so that one passes it
    # quickly instead of riding along with it.
    speed = 360.0 / period * (1 if hub_x > 0 else -1)
    children = [{"name": "Hub", "position": [0, 0, 0], "scale": [0.8, height + 1.2, 0.8],
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#3a3f58"}]}]}]
    for k in range(blades):
        blade = f"Blade{k + 1}"
        children.append({
            "name": blade, "layer": LAYER_HAZARD, "rotation": [0, round(360.0 * k / blades, 4), 0],
            "children": [{
                "name": "Wall", "layer": LAYER_HAZARD, "position": r3([-(reach / 2 + 0.4), 0, 0]),
                "components": [
                    {"type": "BoxCollider", "size": r3([reach, height, 0.3])},
                    {"type": "OnCollisionEvent", "layerMask": {"layers": [LAYER_PLAYER]}, "OnEnter": [
                        {"target": "/Player", "component": "PMFlipper", "method": "DieQuestionMark"}]}],
                "children": [{"name": "Look", "scale": r3([reach, height, 0.3]),
                              "components": [{"type": "MeshRenderer", "mesh": "Box",
                                              "materials": [{"color": "#ef476f"}]}]}]}]})
    return lv.add({"name": name, "position": r3([x + hub_x, y, z]), "rotation": [0, round(phase, 4), 0],
                   "components": [{"type": "SimpleRotator", "speed": speed}], "children": children})


# The root's highest point above its take-off in a hop from rest (measured in the trace), and the
# top of the body's hit box above the root (the template's capsule: centre 1.08 m, 1.45 m long,
# radius 0.22 m). A heel level stands the root 0.15 m higher, and the whole arc with it.
HOP_APEX = 3.37
HIT_BOX_TOP = 1.805


def heel_carousel_hop(lv, dh, period, wait, radius=3.2, lift=2.0, at=0.5, note="catch the heel as it comes round"):
    """Waits `wait` seconds more than a plain hop would, then hops dh higher through the place
    where a heel upgrade carried round crosses the arc, at `at` of the hop. The upgrade hangs on a
    rod from an arm `lift` metres above it, turning about a hub over the path ahead
    (SimpleRotator, one turn every `period` seconds), so it crosses the path square to it and is
    there at the moment of the hop's passing and every period after. Taking it also shows the
    platform the hop lands on (only its outline is there before): a hop at another moment flies
    through an empty arc and falls. Without that, the heel would be a choice the player (and the
    level solver, which goes on from the earliest hop that lands) could skip without knowing it,
    to be stuck at the part that needs it."""
    lv.t += wait
    z0, y0r = lv.pos[2], lv.pos[1] + ml.root_above(lv.heel)
    dz, t = ml.hop_landing(dh)
    arrive = lv.t + 0.18 + t * at
    cz, cy = ml.along(z0, y0r, t * at)
    x = lv.pos[0]
    speed = 360.0 / period
    psi0 = (-speed * arrive) % 360.0
    name = lv.name("HeelCarousel")
    up = lv.upgrade(cz, cy + 1.0, x=x)   # its sound and sparkle stay where the arc is crossed
    # Taking the heel shows the platform the hop lands on (the upgrade destroys itself, so the
    # ShowHide is on its sound and sparkle's object, which stays).
    fx = "/" + up["name"] + "FX"
    landing = hidden_platform(lv, "HeelBridge", z0 + dz, lv.pos[1] + dh, x=x)
    next(o for o in lv.objects if "/" + o.get("name", "") == fx)["components"].append(
        {"type": "ShowHide", "target": "/" + landing})
    relay = next(c for c in up["components"] if c["type"] == "OnTriggerEvent")
    relay["OnEnter"].insert(0, {"target": fx, "component": "ShowHide", "method": "Show"})
    up = nest(lv, up, "/" + name)
    up["position"] = r3([0, -lift, -radius])
    # The rod goes with the upgrade when it is taken.
    up["children"].append({"name": "Rod", "position": r3([0, lift / 2, 0]), "scale": r3([0.06, lift, 0.06]),
                           "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                                           "materials": [{"color": "#3a3f58"}]}]})
    lv.add({"name": name, "position": r3([x, cy + 1.0 + lift, cz + radius]), "rotation": [0, round(psi0, 4), 0],
            "components": [{"type": "SimpleRotator", "speed": speed}],
            "children": [
                up,
                {"name": "Arm", "position": r3([0, 0, -radius / 2]), "scale": r3([0.14, 0.14, radius]),
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#3a3f58"}]}]},
                {"name": "Hub", "scale": [0.6, 0.4, 0.6],
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#ff4f9a"}]}]},
            ]})
    ml.hop(lv, dh, platform=False, note=note)
    lv.heel += 1
    return name


def hidden_platform(lv, kind, z, top, depth=3.6, width=3.6, x=0.0):
    """A platform that is not there (only its pale outline is) until a ShowHide shows it; returns
    its name."""
    name = lv.name(kind)
    thick = 0.8
    lv.add({"name": name + "Outline", "position": r3([x, top - thick / 2, z]), "scale": r3([width, thick, depth]),
            "components": [{"type": "MeshRenderer", "mesh": "Box", "castShadows": False,
                            "materials": [{"color": "#ffffff40", "unlit": True}]}]})
    lv.add({"name": name, "active": False, "position": r3([x, top - thick / 2, z]),
            "components": [{"type": "BoxCollider", "size": r3([width, thick, depth])}],
            "children": [{"name": "Look", "scale": r3([width, thick, depth]),
                          "components": [{"type": "MeshRenderer", "mesh": "Box",
                                          "materials": [{"color": "#ffd166"}]}]}]})
    return name


def bell_hop(lv, heel_needed, dh=0.0, depth=3.6, width=3.6):
    """A hop under a bell hung over its highest point, on to a platform that is not there (only its
    outline is) until the bell rings. The bell hangs between the reach of the body's hit box at
    heel level heel_needed - 1 and at heel_needed (half a heel piece, 7.5 cm, either way): only
    the taller stack carries the head up to it. The hit box entering the trigger under the bell
    rings it (a chime, a burst, "DING!") and shows the platform before the landing."""
    top0 = lv.pos[1]
    z0, x = lv.pos[2], lv.pos[0]

    def reach(heel):
        return top0 + ml.root_above(heel) + HOP_APEX + HIT_BOX_TOP
    bottom = (reach(heel_needed - 1) + reach(heel_needed)) / 2
    apex_z = z0 + ml.JUMP_FWD * ml.JUMP_UP / G
    ml.hop(lv, dh, platform=False, note="under the bell")
    name = hidden_platform(lv, "BellBridge", lv.pos[2], lv.pos[1], depth=depth, width=width, x=x)
    ding = lv.hint("DING!", seconds=1.2, y=130, size=72)
    bell = lv.name("Bell")
    lv.add({"name": bell, "layer": ml.LAYER_PICKUP, "position": r3([x, bottom, apex_z]), "components": [
        # The trigger's bottom is the bell's mouth; it reaches up into the bell.
        {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 0.6, 1.6], "center": [0, 0.3, 0]},
        {"type": "ShowHide", "target": "/" + name},
        {"type": "AudioSource", "clip": "sounds/heel_upgrade.wav", "volume": 1.0},
        {"type": "ParticleBurst", "count": 40, "speed": 4, "spreadAngle": 180, "gravity": 3, "lifetime": 0.8,
         "size": 0.15, "colors": ["#ffd166", "#ffffff", "#ff4f9a"], "seed": lv.pieces},
        {"type": "OnTriggerEvent", "layerMask": {"layers": [LAYER_PLAYER]}, "OnEnter": [
            {"target": "/" + bell, "component": "ShowHide", "method": "Show"},
            {"target": "/" + bell, "component": "AudioSource", "method": "Play"},
            {"target": "/" + bell, "component": "ParticleBurst", "method": "Emit"},
            ml.Level.hint_call(ding, "ShowBriefly")]}],
        "children": [
            {"name": "Cup", "position": [0, 0.3, 0], "scale": [0.7, 0.6, 0.7],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#ffc300"}]}]},
            {"name": "Crown", "position": [0, 0.65, 0], "scale": [0.45, 0.3, 0.45],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": [{"color": "#ffc300"}]}]},
            {"name": "Rope", "position": [0, 1.3, 0], "scale": [0.05, 1.1, 0.05],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#3a3f58"}]}]},
            {"name": "Beam", "position": [-1.2, 1.85, 0], "scale": [2.6, 0.15, 0.15],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#3a3f58"}]}]},
            {"name": "Post", "position": [-2.5, 1.85 - (bottom - top0 + 3.0) / 2, 0],
             "scale": [0.2, bottom - top0 + 3.0, 0.2],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#3a3f58"}]}]},
        ]})
    return bell


def tilting_portal_hop(lv, exit_offset, tilt, name, at=0.45, land_dh=0.0, press_after=0.25, hold=0.09,
                       rest=1.5, depth=3.6, width=3.6):
    """A hop into a portal pair whose exit leans `tilt` degrees against the entry about the axis
    across the hops: the character comes out upright (the transit stands its root up again) but
    its body and its flight are turned by the pair, the body leaning `tilt` degrees the way it
    goes. Landed like that it dies (beyond the landing test's 26 degrees); a short hold in the air
    turns the body back (a hold turns it against the hops) and it lands upright. Below 26 degrees
    of tilt no hold is needed, and the turn grows with the square of the hold while the spin comes
    up, so a tilt a little over the limit gives the widest window: at 33 degrees holds of two to
    nine frames land. The landing platform is placed where the turned flight comes down."""
    assert lv.travel > 0
    z0, y0 = lv.pos[2], lv.pos[1] + ml.root_above(lv.heel)
    dz, t = ml.hop_landing(0.0)
    zc, tc = z0 + dz * at, t * at
    _, yc = ml.arc_point(tc)
    entry = [lv.pos[0], y0 + yc, zc]
    exit_ = [entry[0] + exit_offset[0], entry[1] + exit_offset[1], entry[2] + exit_offset[2]]
    ein, eout = lv.pair(entry, exit_, 180, name)
    # The exit's own rotation: the pitch first, then the half turn of a straight pair.
    out = next(o for o in lv.objects if o.get("name") == eout)
    out["rotation"] = [-tilt, 180, 0]
    lv.warning(z0, lv.pos[1], "/" + ein + "/Plane", x=lv.pos[0])
    # Said the moment the character comes out, when the hold is due: from behind, a lean the way
    # the hops go is hard to read, and the camera comes out of the exit only as the body lands.
    cue = lv.hint("Hold: stand up!", seconds=1.0, y=130, size=64)
    lv.add({"name": lv.name("Zone"), "position": r3([exit_[0], exit_[1], exit_[2] + 1.0]),
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [3.4, 4.0, 3.0]},
                {"type": "OnTriggerEvent", "layerMask": {"layers": [LAYER_PLAYER]},
                 "OnEnter": [ml.Level.hint_call(cue, "ShowBriefly")]}]})
    lv.tap(note="into the tilting portal")
    release = lv.t
    # The portal sends the root once it is within 1 m of the entry's plane.
    t_send = (dz * at - 1.0) / ml.JUMP_FWD
    _, y_send = ml.arc_point(t_send)
    rel = (y0 + y_send - entry[1], -1.0)                      # (y, z) from the entry's centre
    vel = (ml.JUMP_UP - G * t_send, ml.JUMP_FWD)
    c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))

    def turn(v):
        return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)
    ry, rz = turn(rel)
    vy, vz = turn(vel)
    py, pz = exit_[1] + ry, exit_[2] + rz
    land_top = lv.pos[1] + land_dh + exit_offset[1]
    drop = py - (land_top + ml.root_above(lv.heel))
    t_fall = (vy + math.sqrt(vy * vy + 2 * G * drop)) / G
    land_z = pz + vz * t_fall
    lv.solution.append((release + t_send + press_after, "down pointer  # hold: stand the tilted body up"))
    lv.solution.append((release + t_send + press_after + hold, "up pointer"))
    lv.t = release + t_send + t_fall + rest
    lv.pos = [exit_[0], land_top, land_z]
    lv.landings.append((land_z, land_top, exit_[0]))
    lv.platform(land_z, land_top, depth=depth, width=width, colour="#bde0fe", x=exit_[0])
    return t_fall


LAST = [None]  # the level made last (for scripts that tune its waits)


def loose_boxes(lv, z, top, count=3, x=0.0, spacing=0.7, size=0.5, colour_from=2):
    """Loose boxes (rigid bodies of their own, on the platform layer) standing on a platform top;
    they pass portals too (PortalRBTransit) and the windmills knock them about."""
    for i in range(count):
        name = lv.name("Box")
        lv.add({"name": name, "position": r3([x - 1.0 + (i % 2) * 0.25, top + size / 2 + 0.02 + (i // 2) * size,
                                             z - spacing * (count - 1) / 2 + spacing * i]),
                "components": [{"type": "Rigidbody", "mass": 1},
                               {"type": "BoxCollider", "size": [size, size, size]},
                               {"type": "PortalRBTransit"}],
                "children": [{"name": "Look", "scale": [size, size, size],
                              "components": [{"type": "MeshRenderer", "mesh": "Box",
                                              "materials": [{"color": ml.PALETTE[(colour_from + i) % len(ml.PALETTE)]}]}]}]})


# --- the levels ----------------------------------------------------------------------------
def level9():
    lv = ml.Level(9, "Flip to cross", "a flip on the way into a slide builds the bridge it drops on to",
                  ("#ff6f59", "#ffe3d8"))
    ml.start(lv)
    hint(lv, "Hold in the air to flip. A flip builds the bridge!")
    for dh in [0, 0.8]:
        ml.hop(lv, dh)
    bounce(lv, 1.5, (0, 11.0, 2.6), 2.0)
    flip_slide(lv)
    for i, dh in enumerate([0, 0.6, 0]):
        take_off, z0, y0 = ml.hop(lv, dh)
        if i == 1:
            z, y = ml.along(z0, y0, 0.8)
            lv.splitter(z, y + 1.0, x=lv.pos[0])
    return finish(lv, camera_delay=0.08)


def level10():
    lv = ml.Level(10, "Merry-go-round", "a heel carried round on an arm, a bell only tall heels reach, pads on turning arms",
                  ("#00a6a6", "#d9f7f4"))
    ml.start(lv)
    hint(lv, "Catch the heel as it comes round: only tall heels ring the bell")
    ml.hop(lv, 0)
    heel_carousel_hop(lv, 0.8, period=float(os.environ.get("HEEL10", "4.4")), wait=0.9)
    carousel_bounce(lv, (0, 11.0, 2.6), 2.0, period=5.0, wait=1.3)
    take_off, z0, y0 = ml.hop(lv, 0)
    z, y = ml.along(z0, y0, 0.8)
    lv.splitter(z, y + 1.0, x=lv.pos[0])
    bell_hop(lv, heel_needed=2)
    ml.hop(lv, -0.8)
    carousel_bounce(lv, (0, 11.0, 2.6), 1.2, period=4.0, wait=0.6, side=-1.0)
    ml.hop(lv, 0)
    return finish(lv)


def level11():
    lv = pm.PortalLevel(11, "Flip through", "out of a portal on to a trampoline, then a flip into a slide",
                        ("#6a4c93", "#ece4f7"))
    ml.start(lv)
    hint(lv, "The portal tips you over: hold a moment to stand up")
    for dh in [0, 0.8]:
        pm.hop(lv, dh)
    tilting_portal_hop(lv, tuple(float(c) for c in os.environ.get("EXIT11", "6,3,22").split(",")), float(os.environ.get("TILT11", "33")), "Portal", land_dh=float(os.environ.get("LAND11", "1.8")), press_after=0.15)
    pm.hop(lv, 0)
    bounce(lv, 1.5, (0, 11.0, 2.6), 2.0)
    flip_slide(lv)
    for i, dh in enumerate([0, 0.6, 0]):
        take_off, z0, y0 = pm.hop(lv, dh)
        if i == 1:
            z, y = ml.along(z0, y0, 0.85)
            lv.upgrade(z, y + 1.0, x=lv.pos[0])
            lv.heel += 1
    return finish(lv, portal=True)


def level12():
    lv = ml.Level(12, "Windmill", "turning walls sweep across the gaps, and a pad comes round: jump between them",
                  ("#118ab2", "#dbeff7"))
    ml.start(lv)
    hint(lv, "Watch the walls turn. Jump when one has passed!")
    ml.hop(lv, 0)
    waits = [float(w) for w in os.environ.get("WAITS", "1.12,0.38,1.43").split(",")]
    LAST[0] = lv
    for k, (dh, period, wait) in enumerate([(0.6, 4.2, waits[0]), (0, 4.5, waits[1]), (-0.6, 3.9, waits[2])]):
        lv.t += wait
        take_off, z0, y0 = ml.hop(lv, dh)
        lv.slots = getattr(lv, "slots", []) + [take_off]
        sweeper(lv, (z0 + lv.pos[2]) / 2, y0 + 3.2, period, blades=3, reach=4.1, phase=37.0 * (k + 1),
                hub_x=-4.0)
        ml.hop(lv, 0)
    carousel_bounce(lv, (0, 11.0, 2.6), 1.6, period=4.6, wait=1.0, side=-1.0)
    return finish(lv)


def level13():
    lv = ml.Level(13, "Double twist", "two flips before the slide build the bridge it drops on to",
                  ("#d62246", "#fbe0e6"))
    ml.start(lv)
    hint(lv, "Two flips this time: hold longer in the air")
    for i, dh in enumerate([0, 0.8, 0]):
        take_off, z0, y0 = ml.hop(lv, dh)
        if i == 1:
            z, y = ml.along(z0, y0, 0.85)
            lv.upgrade(z, y + 1.0, x=lv.pos[0])
            lv.heel += 1
    bounce(lv, 1.5, (0, 11.0, 2.6), 2.0)
    flip_slide(lv, flip_hold=float(os.environ.get("HOLD13", "1.15")), flips=2)
    for i, dh in enumerate([0, 0.6]):
        take_off, z0, y0 = ml.hop(lv, dh)
        z, y = ml.along(z0, y0, 0.8)
        lv.splitter(z, y + 1.0, x=lv.pos[0])
    carousel_bounce(lv, (0, 11.0, 2.6), 1.4, period=4.8, wait=0.8, side=-1.0)
    return finish(lv, camera_delay=0.08)


def level14():
    lv = pm.PortalLevel(14, "Windmill portal", "a portal, turning walls past it, and boxes they knock about",
                        ("#264653", "#dde8ec"))
    # The camera looks lower than in the other portal levels (1.0 m under the root, not 0.4 m
    # over it). The pad on its arm sweeps close in front of the platform before it, 1.5 m down:
    # a character thrown back over that platform (a bounce off the pad's edge) had the passing pad
    # come into its path at the bottom of the picture, under Restart, before the camera turned to
    # it. Only the camera's turn changes; where it goes, and so the simulation, does not.
    lv.CAM_LOOK = (1.4, -1.0, -4.5)
    ml.start(lv)
    hint(lv, "Time each jump between the walls")
    waits = [float(w) for w in os.environ.get("WAITS", "0.9,0.22,0.8").split(",")]
    LAST[0] = lv
    pm.hop(lv, 0)
    loose_boxes(lv, lv.pos[2], lv.pos[1])
    pm.hop(lv, 0.8)
    pm.portal_hop(lv, (0, 3.0, 22.0), 180, "Portal")
    for k, (dh, period) in enumerate([(0, 4.4), (0.6, 3.8)]):
        lv.t += waits[k]
        take_off, z0, y0 = pm.hop(lv, dh)
        lv.slots = getattr(lv, "slots", []) + [take_off]
        sweeper(lv, (z0 + lv.pos[2]) / 2, y0 + 3.2, period, blades=3, reach=4.1, phase=50.0 * (k + 1), hub_x=-4.0)
        loose_boxes(lv, lv.pos[2], lv.pos[1], count=2, x=1.6)
        take_off, z0, y0 = pm.hop(lv, 0)
        if k == 0:
            z, y = ml.along(z0, y0, 0.85)
            lv.upgrade(z, y + 1.0, x=lv.pos[0])
            lv.heel += 1
    carousel_bounce(lv, (0, 11.0, 2.6), 1.4, period=5.2, wait=waits[2], side=-1.0)
    return finish(lv, portal=True)


def level15():
    lv = pm.PortalLevel(15, "Pads in a row", "a portal drops the character among pads on turning arms",
                        ("#fb8500", "#fff1dc"))
    ml.start(lv)
    hint(lv, "One pad after another: wait for each to come round")
    pm.hop(lv, 0)
    pm.hop(lv, 0.8)
    pm.portal_hop(lv, (0, 3.0, 22.0), 180, "Portal")
    carousel_bounce(lv, (0, 11.0, 2.6), 1.2, period=5.0, wait=0.9)
    pm.hop(lv, 0)
    carousel_bounce(lv, (0, 11.0, 2.6), 1.2, period=4.2, wait=1.6, side=-1.0)
    take_off, z0, y0 = pm.hop(lv, -0.6)
    z, y = ml.along(z0, y0, 0.8)
    lv.splitter(z, y + 1.0, x=lv.pos[0])
    flip_slide(lv)
    pm.hop(lv, 0)
    return finish(lv, portal=True)


def level16():
    lv = pm.PortalLevel(16, "Grand tour", "everything once more: a flip, a portal, windmills and pads",
                        ("#3a0ca3", "#e4ddff"))
    ml.start(lv)
    hint(lv, "The last one: flip, time, and keep your heels down")
    waits = [float(w) for w in os.environ.get("WAITS", "0.38,1.0").split(",")]
    LAST[0] = lv
    for i, dh in enumerate([0, 0.8]):
        take_off, z0, y0 = pm.hop(lv, dh)
        if i == 1:
            z, y = ml.along(z0, y0, 0.85)
            lv.upgrade(z, y + 1.0, x=lv.pos[0])
            lv.heel += 1
    flip_slide(lv)
    # The chute drops the character 0.9 m short of the bridge's middle (measured), and every hop
    # after it lands as much short of its platform. Here that matters: the hop into the portal
    # would cross the entry late in its arc, leave the exit 0.9 s before the landing, and the
    # camera, which flies in after it, would come out of the exit just over the landing, looking
    # past the character. The way on starts where the character stands.
    lv.pos[2] -= 0.9
    pm.hop(lv, 0)
    pm.portal_hop(lv, (0, 3.0, 22.0), 180, "Portal")
    lv.t += waits[0]
    take_off, z0, y0 = pm.hop(lv, 0)
    lv.slots = [take_off]
    sweeper(lv, (z0 + lv.pos[2]) / 2, y0 + 3.2, 4.2, blades=3, reach=4.1, phase=20.0, hub_x=-4.0)
    take_off, z0, y0 = pm.hop(lv, 0.6)
    z, y = ml.along(z0, y0, 0.8)
    lv.splitter(z, y + 1.0, x=lv.pos[0])
    carousel_bounce(lv, (0, 11.0, 2.6), 1.4, period=4.6, wait=waits[1], side=-1.0)
    return finish(lv, portal=True)


if __name__ == "__main__":
    import sys
    makers = {9: level9, 10: level10, 11: level11, 12: level12, 13: level13, 14: level14, 15: level15,
              16: level16}
    wanted = [int(a) for a in sys.argv[1:]] or sorted(makers)
    for n in wanted:
        seconds = makers[n]()
        print(f"level{n}: solution ends at {seconds:.1f} s")
