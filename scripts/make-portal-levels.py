#!/usr/bin/env python3
"""Lays out the portal levels 6-8 and writes assets/scenes/level6..8.json with their solutions.

They are built from the pieces of scripts/make-levels.py (platforms, hops, the end zone, the hud),
plus portal pairs (templates/portal.json and templates/portal_exit.json), the warning volume
before each entry and the follow camera that passes the portals after the character.

A portal sends its traveller to the point mirrored through the pair: with the exit turned half a
turn against the entry, a pair is a plain jump in space (the hop goes on from the exit as it would
have from the entry); with both facing the same way, the character comes out heading back the way
it came. After a teleport the character's root faces away from the exit and its hops go against
its forward axis (jump.x > 0, the model turned inside it), so here as in the other levels the root
faces -z and hops go along +z.

Edit the layouts at the bottom, run `python3 scripts/make-portal-levels.py`, then replay the
solutions (`make test`).
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_levels", os.path.join(HERE, "make-levels.py"))
ml = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ml)

r3 = ml.r3
PORTAL_H = 4.0            # the opening's height (templates/portal.json)
LAYER_PLAYER = ml.LAYER_PLAYER


class PortalLevel(ml.Level):
    """A level whose character passes portals and whose camera is the follow camera."""

    # Offsets from the root in the root's own axes; the root faces -z, so (-6, 6, 8) is the
    # world offset (6, 6, -8) of the other levels' camera.
    CAM_TARGET = (-5.0, 5.0, 10.0)
    CAM_LOOK = (1.4, 0.4, -4.5)

    def __init__(self, *a, **k):
        super().__init__(*a, **k)
        self.travel = 1.0  # +1: hops go along +z; -1: along -z (after a turning pair)

    def character(self, x, y, z):
        self.start = [x, y, z]
        return self.add({
            "template": "templates/character.json", "name": "Player", "position": r3([x, y, z]),
            "rotation": [0, 180, 0],
            "components": [{"type": "PortalRagdollTransit", "_flipper": "/Player", "_camTarget": "/Player/CamTarget",
                            "_bodyT": "/Player/Body", "_pelvisT": "/Player/Ragdoll/Pelvis", "_puppet": "/Player"}],
            "children": [{"name": "CamTarget", "position": list(self.CAM_TARGET)},
                         {"name": "CamLook", "position": list(self.CAM_LOOK)}],
        })

    def stage(self, delay=0.3):
        """The other levels' stage (level object, sun, hud), with the follow camera in place of
        theirs."""
        super().stage(delay)
        x, y, z = self.start
        off = (-self.CAM_TARGET[0], self.CAM_TARGET[1], -self.CAM_TARGET[2])
        look = (-self.CAM_LOOK[0], self.CAM_LOOK[1], -self.CAM_LOOK[2])
        cam = [x + off[0], y + off[1], z + off[2]]
        forward = [look[0] - off[0], look[1] - off[1], look[2] - off[2]]
        i = next(k for k, o in enumerate(self.objects) if o.get("name") == "Camera")
        self.objects[i:i + 1] = [
            # The follow camera: a portal traveller of its own (the kinematic trigger sphere is what
            # the entry's volume sees), with a virtual camera framing the character for the offset
            # chase and a brain that stays off unless a level switches it on.
            {"name": "Camera", "tag": "MainCamera", "position": r3(cam), "rotation": ml.look_rotation(forward),
             "components": [
                 {"type": "Camera", "fieldOfView": 55, "skyTopColor": self.sky[0], "backgroundColor": self.sky[1]},
                 {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                 {"type": "SphereCollider", "isTrigger": True, "radius": 0.3},
                 {"type": "CameraBrain", "enabled": False},
                 # It moves in the physics steps: seen from between its last two step poses.
                 {"type": "DrawInterpolation"},
                 {"type": "CameraScript", "_target": "/Player", "_lerpSpeed": 1.5, "_transitLerpSpeed": 0.5, "_flyInSpeed": 16,
                  "_transitLerpFactor": 0.5, "_targetTransform": "/Player/CamTarget",
                  "_targetLookTransform": "/Player/CamLook", "_tempLookT": "/Player/CamLook",
                  "_brain": "/Camera", "_mainVCam": "/VCam",
                  "_flowerRB": {"object": "/Player", "component": "Rigidbody"}}]},
            {"name": "VCam", "position": r3(cam),
             "components": [{"type": "VirtualCamera", "follow": "/Player", "lookAt": "/Player",
                             "followOffset": r3(off), "damping": 3}]},
        ]

    def pair(self, entry_pos, exit_pos, exit_yaw, name):
        """An entry facing +z (travellers come from -z) and its exit turned by exit_yaw about
        world up, with the warning volume over the platform before the entry."""
        ein, eout = name + "In", name + "Out"
        self.add({"template": "templates/portal.json", "name": ein, "position": r3(entry_pos),
                  "rotation": [0, 0 if self.travel > 0 else 180, 0],
                  "set": [{"type": "Portal", "field": "partner", "value": "/" + eout}]})
        self.add({"template": "templates/portal_exit.json", "name": eout, "position": r3(exit_pos),
                  "rotation": [0, exit_yaw, 0],
                  "set": [{"type": "Portal", "field": "partner", "value": "/" + ein}]})
        return ein, eout

    def warning(self, z, top, plane, x=0.0, depth=3.4):
        """The volume over a platform that warns the character's traveller (and so the camera)
        that the next hop goes into the portal whose entry plane is `plane`."""
        name = self.name("CameraTrigger")
        return self.add({
            "name": name, "position": r3([x, top + 1.5, z]),
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": r3([3.4, 3.0, depth])},
                {"type": "CameraTrigger", "_entryPlane": plane},
                {"type": "OnTriggerEvent", "layerMask": {"layers": [LAYER_PLAYER]}, "OnEnter": [
                    {"target": "/" + name, "component": "CameraTrigger", "method": "ActivateCamTransition"}]},
            ],
        })


def portal_hop(lv, exit_offset, exit_yaw_turn, name, at=0.45, dh=0.0, rest=ml.REST, depth=3.2, width=3.2):
    """A hop into an entry standing across its arc at `at` of the hop's length, out of an exit at
    exit_offset from the entry (the hop carries on from there) and lands dh higher. exit_yaw_turn:
    180 keeps the heading, 0 turns the character round."""
    s = lv.travel
    z0, y0 = lv.pos[2], lv.pos[1] + ml.root_above(lv.heel)
    dz, t = ml.hop_landing(dh)
    # Where the root crosses the entry plane, and the entry's centre there.
    zc = z0 + s * dz * at
    tc = t * at
    _, yc = ml.arc_point(tc)
    entry = [lv.pos[0], y0 + yc, zc]
    exit_ = [entry[0] + exit_offset[0], entry[1] + exit_offset[1], entry[2] + exit_offset[2]]
    entry_yaw = 0 if s > 0 else 180
    ein, eout = lv.pair(entry, exit_, entry_yaw + exit_yaw_turn, name)
    lv.warning(z0, lv.pos[1], "/" + ein + "/Plane", x=lv.pos[0])
    lv.tap(note="into the portal")
    lv.t += t + rest
    # The rest of the arc, from the exit: mirrored through the pair.
    rest_dz = dz - dz * at
    if exit_yaw_turn % 360 == 180:
        land = [exit_[0], lv.pos[1] + dh + exit_offset[1], exit_[2] + s * rest_dz]
    else:
        lv.travel = -s
        land = [exit_[0], lv.pos[1] + dh + exit_offset[1], exit_[2] - s * rest_dz]
    lv.pos = land
    lv.platform(land[2], land[1], depth=depth, width=width, colour="#bde0fe", x=land[0])


def hop(lv, dh, **k):
    """A plain hop in the current heading."""
    if lv.travel > 0:
        return ml.hop(lv, dh, **k)
    z0 = lv.pos[2]
    res = ml.hop(lv, dh, platform=False, **{a: b for a, b in k.items() if a != "colour"})
    # ml.hop moved along +z: mirror the move.
    lv.pos[2] = z0 - (lv.pos[2] - z0)
    lv.platform(lv.pos[2], lv.pos[1], depth=k.get("depth", 3.2), width=k.get("width", 3.2),
                colour=k.get("colour"), x=lv.pos[0])
    return res


def finish(lv, dh=0.0):
    hop(lv, dh, depth=4.5, width=4.5, colour="#fdfcdc")
    lv.end_zone(lv.pos[2], lv.pos[1], x=lv.pos[0])
    lv.stage()
    lv.write()
    for path in (os.path.join(ml.ROOT, "assets", "scenes", f"level{lv.number}.json"),
                 os.path.join(ml.ROOT, "assets", "solutions", f"level{lv.number}.txt")):
        with open(path) as f:
            text = f.read().replace("scripts/make-levels.py", "scripts/make-portal-levels.py")
        with open(path, "w") as f:
            f.write(text)
    return lv.t


def level6():
    lv = PortalLevel(6, "Through the portal", "a straight portal pair: the hop goes on from the exit",
                     ("#5e60ce", "#e0e7ff"))
    ml.start(lv)
    for dh in [0, 0.8, 0]:
        hop(lv, dh)
    portal_hop(lv, (0, 3.0, 24.0), 180, "Portal")
    for dh in [0, -0.8, 0, 0.8]:
        hop(lv, dh)
    return finish(lv)


def level7():
    lv = PortalLevel(7, "Turn around", "a portal pair that sends the character back the way it came, onto a ramp",
                     ("#f4845f", "#fde2d4"))
    ml.start(lv)
    for dh in [0, 0.8, 0, 0]:
        hop(lv, dh)
    portal_hop(lv, (9.0, 2.0, 40.0), 0, "Portal")
    # Coming back the other way, the hold still leans the body back against the hops.
    hop(lv, 0)
    ml.teach(lv, len(lv.landings) - 1, "A ramp! Hold a moment in the air to lean onto it")
    ramp_hop(lv, -0.8)
    hop(lv, 0)
    return finish(lv)


# Where the root stands after a landing on a ramp, from the hop's nominal landing point on the
# ramp's surface (measured in the trace): the tilted heels touch first, ahead of and above the root.
RAMP_ROOT = (-0.11, 0.17)  # (dz, dy)


def ramp_hop(lv, dh, tilt=36.0, press_at=0.72, hold=0.10, rest=1.5):
    """A tap, then a hold near the apex that turns the body about `tilt` degrees, onto a ramp of
    that tilt whose surface passes through the hop's landing point dh higher."""
    s = lv.travel
    z0 = lv.pos[2]
    dz, t = ml.hop_landing(dh)
    lv.tap(note="onto the ramp")
    take_off = lv.t
    lv.solution.append((take_off + press_at, "down pointer  # hold: lean back onto the ramp"))
    lv.solution.append((take_off + press_at + hold, "up pointer"))
    lz, ly = z0 + s * dz, lv.pos[1] + dh
    lv.ramp(lz, ly, tilt, x=lv.pos[0], travel=s)
    lv.landings.append((lz, ly, lv.pos[0]))
    lv.t = take_off + t + rest
    lv.pos = [lv.pos[0], ly + RAMP_ROOT[1], lz + s * RAMP_ROOT[0]]


def loose_boxes(lv):
    """Three boxes sliding down a chute beside the lane into the lower part of the last pair's
    entry: they pass the pair too and fall past the character's narrow landing on to a tray."""
    entry = next(o for o in lv.objects if o.get("name") == "PortalIn")["position"]
    exit_ = next(o for o in lv.objects if o.get("name") == "PortalOut")["position"]
    # A chute beside the lane, sloping down at 35 degrees into the lower part of the opening.
    x, slope, length, thick = -1.2, 35.0, 7.0, 0.2
    y_end, z_end = entry[1] - 1.3, entry[2] - 0.6      # the chute's lower end, on its surface
    tan = math.tan(math.radians(slope))
    dz = math.cos(math.radians(slope)) * length
    zc = z_end - dz / 2
    yc = y_end + (dz / 2) * tan - thick / 2 / math.cos(math.radians(slope))
    lv.add({"name": "Chute", "position": r3([x, yc, zc]), "rotation": [slope, 0, 0],
            "components": [{"type": "BoxCollider", "size": [0.8, thick, length]}],
            "children": [{"name": "Look", "scale": [0.8, thick, length],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#8d99ae"}]}]}]})
    down = [0, -math.sin(math.radians(slope)), math.cos(math.radians(slope))]
    for i in range(3):
        z = z_end - dz + 0.8 + 1.2 * i
        y = y_end + (z_end - z) * tan + 0.35
        lv.add({"name": f"Box{i + 1}", "position": r3([x, y, z]), "rotation": [slope, 0, 0],
                "components": [{"type": "Rigidbody", "mass": 1, "velocity": r3([c * 3.0 for c in down])},
                               {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                               {"type": "PortalRBTransit"}],
                "children": [{"name": "Look", "scale": [0.5, 0.5, 0.5],
                              "components": [{"type": "MeshRenderer", "mesh": "Box",
                                              "materials": [{"color": ml.PALETTE[i + 2]}]}]}]})
    lv.add({"name": "Tray", "position": r3([x - 0.3, lv.pos[1] - 3.0, exit_[2] + 5.0]),
            "components": [{"type": "BoxCollider", "size": [2.2, 0.4, 10.0]}],
            "children": [{"name": "Look", "scale": [2.2, 0.4, 10.0],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#adb5bd"}]}]}]})


def level8():
    lv = PortalLevel(8, "Lean in", "ramps that only a body turned onto them lands on; a portal between them that boxes pass too",
                     ("#2a9d8f", "#d8f3dc"))
    ml.start(lv)
    hop(lv, 0)
    lean = ml.teach(lv, 0, "A ramp! Hold a moment in the air to lean onto it")
    ramp_hop(lv, 0)
    hop(lv, 0)
    hop(lv, 0.8)
    # The character's landing after the exit is kept narrow so that the boxes, which pass the
    # opening beside the character's lane, fall past it on to the tray below.
    portal_hop(lv, (0, 2.0, 22.0), 180, "Portal", width=1.8)
    loose_boxes(lv)
    hop(lv, 0)
    ramp_hop(lv, -0.8)
    hop(lv, 0)
    return finish(lv)


if __name__ == "__main__":
    for make in (level6, level7, level8):
        seconds = make()
        print(f"{make.__name__}: solution ends at {seconds:.1f} s")
