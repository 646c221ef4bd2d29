#!/usr/bin/env python3
"""Writes assets/templates/character.json, the player's character, from the humanoid ragdoll's
proportions (the same table as engine/ragdoll/humanoid_puppet.cpp) and the character's tuning.

Run it after changing the layout or the tuning below; the output is the file levels instance.
Object paths inside the template (levels wire to them):
  .                       root: Rigidbody, CapsuleCollider, PMFlipper, Puppet, Animator, relays
  Flag                    the shared BoolCondition
  Shoes                   StickyShoes
  Body                    the flipping body (pivot at the hips)
  Body/Skeleton/Hips/...  the animated target; LeftFoot/LeftShoe/LeftHeel(/Bottom), same on the right
  Ragdoll/<limb>          the puppet's limbs (Pelvis, Chest, Head, LeftThigh, ...)
  Positioner              the slide's SplinePositioner
  Feedback/<name>         sounds and effects (Jump, Land, Flip, Death, Dust, Sparkle, Poof)
  LevelLabel/Text         the level number
  DeathLabel              DeathReason and its text: why the character died, for a moment
"""
import json
import os

# --- layers (see docs/game-design.md) ---
PLAYER_LAYER = 8      # the root; the end zone reacts to it
LIMB_LAYER = 9        # ragdoll limbs: ignore the root's colliders
PLATFORM_LAYERS = [0]  # heels stick to these; body contacts here are landings
SLIDE_LAYER = 10

# --- tuning (values, figures and reasons in docs/game-design.md) ---
JUMP = [3.6, 8.2, 0]           # x against the root's forward (the hop goes backwards), y up; m/s
ANGULAR_LIMIT = 12.0           # degrees a frame
ANGULAR_ACCELERATION = 40.0    # degrees a frame gained per second
ANGULAR_DAMPER = 0.82          # per frame without spin-up
ROOT_MASS = 60.0
PUPPET_MASS = 50.0
HEEL_HEIGHT = 0.15
STAND_FOOT_PITCH = 30.0        # degrees the standing pose points the feet (toes down)
HIP_HEIGHT = 1.0               # body pivot above the root (the root is at the heel tips)
MODEL_YAW = 180                # the model (skeleton, limbs) turned inside the root to face its hops

# The humanoid builder's limbs: bone, limb, parent, joint (standing), shape, size, centre, mass
# share, x limits, y limit, z limit.
LIMBS = [
    ("Hips", "Pelvis", -1, (0, 0.95, 0), "Box", (0.30, 0.20, 0.18), (0, 0, 0), 0.16, 0, 0, 0, 0),
    ("Spine", "Chest", 0, (0, 1.07, 0), "Capsule", (0.13, 0.40, 0), (0, 0.18, 0), 0.20, -25, 35, 20, 20),
    ("Head", "Head", 1, (0, 1.47, 0), "Sphere", (0.11, 0, 0), (0, 0.12, 0), 0.08, -40, 40, 45, 25),
    ("LeftUpLeg", "LeftThigh", 0, (-0.10, 0.88, 0), "Capsule", (0.075, 0.40, 0), (0, -0.20, 0), 0.12, -90, 30, 30, 40),
    ("LeftLeg", "LeftCalf", 3, (-0.10, 0.48, 0), "Capsule", (0.06, 0.38, 0), (0, -0.19, 0), 0.07, 0, 140, 0, 0),
    ("LeftFoot", "LeftFoot", 4, (-0.10, 0.09, 0), "Box", (0.10, 0.07, 0.24), (0, -0.045, 0.05), 0.02, -40, 40, 10, 20),
    ("RightUpLeg", "RightThigh", 0, (0.10, 0.88, 0), "Capsule", (0.075, 0.40, 0), (0, -0.20, 0), 0.12, -90, 30, 30, 40),
    ("RightLeg", "RightCalf", 6, (0.10, 0.48, 0), "Capsule", (0.06, 0.38, 0), (0, -0.19, 0), 0.07, 0, 140, 0, 0),
    ("RightFoot", "RightFoot", 7, (0.10, 0.09, 0), "Box", (0.10, 0.07, 0.24), (0, -0.045, 0.05), 0.02, -40, 40, 10, 20),
    ("LeftArm", "LeftUpperArm", 1, (-0.25, 1.40, 0), "Capsule", (0.05, 0.30, 0), (0, -0.15, 0), 0.04, -90, 60, 60, 85),
    ("LeftForeArm", "LeftForearm", 9, (-0.25, 1.10, 0), "Capsule", (0.045, 0.28, 0), (0, -0.14, 0), 0.03, -140, 0, 0, 0),
    ("RightArm", "RightUpperArm", 1, (0.25, 1.40, 0), "Capsule", (0.05, 0.30, 0), (0, -0.15, 0), 0.04, -90, 60, 60, 85),
    ("RightForeArm", "RightForearm", 11, (0.25, 1.10, 0), "Capsule", (0.045, 0.28, 0), (0, -0.14, 0), 0.03, -140, 0, 0, 0),
]

SKIN = "#f2c7a8"
SUIT = "#e2336f"
SHOE = "#2b2d42"
HEEL = "#ffcf3f"

# Where the skeleton stands above the root: the heel tips at the root's origin. The foot's sole is
# 0.08 below its bone; the heel hangs below the back of the sole.
SOLE_BELOW_FOOT = 0.08
SKELETON_Y = HEEL_HEIGHT + SOLE_BELOW_FOOT - LIMBS[5][3][1]


def r(v):
    return [round(x, 4) for x in v]


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def bone_path(i):
    names = []
    while i >= 0:
        names.append(LIMBS[i][0])
        i = LIMBS[i][2]
    return "Body/Skeleton/" + "/".join(reversed(names))


def visual(shape, size, center, color):
    if shape == "Box":
        scale = size
        mesh = "Box"
    elif shape == "Capsule":
        scale = (2 * size[0], size[1] / 2, 2 * size[0])
        mesh = "Capsule"
    else:
        scale = (2 * size[0],) * 3
        mesh = "Sphere"
    return {"name": "Visual", "position": r(center), "scale": r(scale),
            "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [{"color": color}]}]}


def collider(shape, size, center):
    if shape == "Box":
        return {"type": "BoxCollider", "size": r(size), "center": r(center)}
    if shape == "Capsule":
        return {"type": "CapsuleCollider", "radius": size[0], "height": size[1], "direction": 1, "center": r(center)}
    return {"type": "SphereCollider", "radius": size[0], "center": r(center)}


def heel(side, foot_path):
    # A heel piece: its origin at the back of the shoe's sole, its collider and look below, its
    # bottom marker at the tip. The relay hands its contacts to the landing test, then the shoes.
    return {
        # Turned against the standing pose's pointed foot, so that the piece and the copies stacked
        # under it hang straight down while the character stands.
        "name": side + "Heel", "position": [0, -SOLE_BELOW_FOOT, -0.04], "rotation": [-STAND_FOOT_PITCH, 0, 0],
        "components": [
            {"type": "HeelPart", "_bottomT": foot_path + "/" + side + "Heel/Bottom"},
            {"type": "BoxCollider", "size": [0.06, HEEL_HEIGHT, 0.06], "center": [0, -HEEL_HEIGHT / 2, 0]},
            # The landing is judged before the shoes stick: heels that touch down more than about
            # 26 degrees off the surface's normal kill. Stuck first, they spared any tilt the
            # heels could reach (up to about 60 degrees sideways), and the root, frozen where the
            # tilted heels touched, stood so low that the straightened legs sank into the platform.
            {"type": "OnCollisionEvent", "layerMask": {"layers": PLATFORM_LAYERS}, "OnEnter": [
                {"target": ".", "component": "PMFlipper", "method": "CheckAngle"},
                {"target": "Shoes", "component": "StickyShoes", "method": "OnCollisionEC"}]},
        ],
        "children": [
            {"name": "Look", "position": [0, -HEEL_HEIGHT / 2, 0], "scale": [0.065, HEEL_HEIGHT, 0.065],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": HEEL}]}]},
            {"name": "Bottom", "position": [0, -HEEL_HEIGHT, 0]},
        ],
    }


def skeleton():
    bones = []
    for i, (bone, limb, parent, joint, shape, size, center, *_rest) in enumerate(LIMBS):
        local = joint if parent < 0 else sub(joint, LIMBS[parent][3])
        bones.append({"name": bone, "position": r(local), "children": []})
    for i, (bone, limb, parent, *_rest) in enumerate(LIMBS):
        if parent >= 0:
            bones[parent]["children"].append(bones[i])
    for side, index in (("Left", 5), ("Right", 8)):
        foot = bones[index]
        foot["children"].append(heel(side, bone_path(index)))
    # Turned half a turn inside the body: the root faces against its hops (jump.x > 0, and the
    # portals turn it to face away from the exit), so the model has to face the other way to be
    # seen walking forwards.
    return {"name": "Skeleton", "position": [0, round(SKELETON_Y - HIP_HEIGHT, 4), 0], "rotation": [0, MODEL_YAW, 0],
            "children": [bones[0]]}


def ragdoll():
    limbs = []
    names = [l[1] for l in LIMBS]
    for i, (bone, limb, parent, joint, shape, size, center, mass, lowX, highX, limY, limZ) in enumerate(LIMBS):
        comps = [collider(shape, size, center),
                 {"type": "Rigidbody", "mass": round(mass * PUPPET_MASS, 3), "angularDrag": 0.05}]
        if parent >= 0:
            comps.append({
                "type": "ConfigurableJoint", "connectedBody": "Ragdoll/" + names[parent],
                "anchor": [0, 0, 0], "axis": [1, 0, 0], "secondaryAxis": [0, 1, 0],
                "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
                "angularXMotion": "Limited", "lowAngularXLimit": lowX, "highAngularXLimit": highX,
                "angularYMotion": "Limited" if limY > 0 else "Locked", "angularYLimit": limY,
                "angularZMotion": "Limited" if limZ > 0 else "Locked", "angularZLimit": limZ})
        color = SKIN if shape == "Sphere" or "Forearm" in limb else SUIT
        if "Foot" in limb:
            color = SHOE
        # Where the turned skeleton puts the limb's bone.
        limbs.append({"name": limb, "layer": LIMB_LAYER,
                      "position": r([-joint[0], joint[1] + SKELETON_Y, -joint[2]]), "rotation": [0, MODEL_YAW, 0],
                      "components": comps, "children": [visual(shape, size, center, color)]})
    return {"name": "Ragdoll", "children": limbs}


def pose(**bones):
    return {("Body/Skeleton/" + k.replace("__", "/")): {"euler": v} for k, v in bones.items()}


def P(path):
    """A bone's path from the animator's object (the root)."""
    for i, l in enumerate(LIMBS):
        if l[0] == path:
            return bone_path(i)
    raise KeyError(path)


def state_pose(d):
    return {P(k): {"euler": v} for k, v in d.items()}


def animator():
    stand = {"LeftArm": [0, 0, -12], "RightArm": [0, 0, 12], "LeftForeArm": [-15, 0, 0], "RightForeArm": [-15, 0, 0],
             "LeftFoot": [STAND_FOOT_PITCH, 0, 0], "RightFoot": [STAND_FOOT_PITCH, 0, 0]}
    # Braced, not crouched: the skeleton hangs from the hips, so bent knees would lift the heels
    # off the surface they stick to.
    clinch = {"Spine": [30, 0, 0], "Head": [-20, 0, 0],
              "LeftUpLeg": [-22, 0, 0], "RightUpLeg": [-22, 0, 0], "LeftLeg": [40, 0, 0], "RightLeg": [40, 0, 0],
              "LeftFoot": [12, 0, 0], "RightFoot": [12, 0, 0],
              "LeftArm": [-40, 0, -30], "RightArm": [-40, 0, 30], "LeftForeArm": [-70, 0, 0], "RightForeArm": [-70, 0, 0]}
    # A layout, not a tuck: the body curls and the arms hug it, but the legs stay nearly straight.
    # The heels must keep hanging at the root whatever the pose: the body's hit box starts 0.36 m
    # above the heel tips, and tucked legs (heels pulled up to the hips) let it touch a platform
    # first, so that a landing in the spin pose either stood on the hit box for good (the heels in
    # the air, never sticking) or, once the heels stuck in the tuck, froze the root so low that the
    # stretched legs sank into the platform.
    spin = {"Spine": [35, 0, 0], "Head": [-25, 0, 0],
            "LeftUpLeg": [-18, 0, 0], "RightUpLeg": [-18, 0, 0], "LeftLeg": [22, 0, 0], "RightLeg": [22, 0, 0],
            "LeftFoot": [18, 0, 0], "RightFoot": [18, 0, 0],
            "LeftArm": [-80, 0, -10], "RightArm": [-80, 0, 10], "LeftForeArm": [-110, 0, 0], "RightForeArm": [-110, 0, 0]}
    # Keeping its balance on the heels: arms out, rocking, the chest swaying against them.
    struggle_a = dict(stand, Spine=[4, 0, 5], LeftArm=[-15, 0, -70], RightArm=[15, 0, 55],
                      LeftForeArm=[-30, 0, 0], RightForeArm=[-15, 0, 0])
    struggle_b = dict(stand, Spine=[4, 0, -5], LeftArm=[15, 0, -55], RightArm=[-15, 0, 70],
                      LeftForeArm=[-15, 0, 0], RightForeArm=[-30, 0, 0])
    return {
        "type": "Animator", "crossFade": 0.12, "parameters": ["Spin", "Clinch", "Struggle"],
        "states": [
            {"name": "Spin", "when": {"Spin": True}, "pose": state_pose(spin)},
            {"name": "Clinch", "when": {"Clinch": True}, "pose": state_pose(clinch)},
            {"name": "Struggle", "when": {"Struggle": True}, "loop": True, "keys": [
                {"duration": 0.3, "pose": state_pose(struggle_a)},
                {"duration": 0.3, "pose": state_pose(struggle_b)}]},
            {"name": "Stand", "pose": state_pose(stand)},
        ],
    }


def feedback():
    def sound(name, clip, volume=0.8):
        return {"name": name, "components": [{"type": "AudioSource", "clip": "sounds/" + clip, "volume": volume}]}

    def burst(name, position, colors, count, speed, direction, spread, life, size, gravity):
        return {"name": name, "position": position, "components": [{
            "type": "ParticleBurst", "count": count, "speed": speed, "direction": direction, "spreadAngle": spread,
            "lifetime": life, "size": size, "gravity": gravity, "colors": colors}]}

    return {"name": "Feedback", "children": [
        sound("Jump", "jump.wav"), sound("Land", "land.wav"), sound("Flip", "flip.wav"),
        sound("Death", "death.wav", 1.0), sound("Launch", "slide_launch.wav"),
        burst("Dust", [0, 0.05, 0], ["#f4ead5", "#d9cdb4"], 14, 2.2, [0, 1, 0], 80, 0.45, 0.12, -2),
        burst("Sparkle", [0, HIP_HEIGHT, 0], ["#fff27a", "#ffffff", "#7ae7ff"], 16, 3.5, [0, 1, 0], 180, 0.5, 0.08, 0),
        burst("Poof", [0, HIP_HEIGHT, 0], ["#ff4d6d", "#ffffff", "#2b2d42"], 28, 4.5, [0, 1, 0], 180, 0.7, 0.14, -6),
    ]}


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def character():
    flipper = {
        "type": "PMFlipper",
        "OnJump": [call("Shoes", "StickyShoes", "Release"), call(".", "PMFlipper", "SetStruggleFalse"),
                   call("Feedback/Jump", "AudioSource", "Play"), call("Feedback/Dust", "ParticleBurst", "Emit")],
        "OnSlide": [call("Feedback/Launch", "AudioSource", "Play")],
        "OnStopSlide": [call("Feedback/Launch", "AudioSource", "Play"), call("Feedback/Sparkle", "ParticleBurst", "Emit")],
        # The limp ragdoll falls on its own: the animated skeleton (and the heels on it) goes.
        # A hidden body may still be spun by a held tap and counted: dead, it celebrates no flip.
        "OnDeath": [call("DeathLabel", "DeathReason", "Explain"), call("DeathLabel", "ShowHide", "ShowBriefly"),
                    call(".", "PMFlipper", "Die"), call("Body", "GameObject", "SetActive", False),
                    call("Feedback/Flip", "AudioSource", "SetVolume", 0.0),
                    call("Feedback/Sparkle", "GameObject", "SetActive", False), call("Feedback/Death", "AudioSource", "Play"),
                    call("Feedback/Poof", "ParticleBurst", "Emit")],
        "OnFlip": [call("Feedback/Flip", "AudioSource", "Play"), call("Feedback/Sparkle", "ParticleBurst", "Emit")],
        "isFeetAttached": "Flag",
        "jump": JUMP,
        "shoes": "Shoes",
        "_puppet": ".",
        "_rb": ".",
        "_animator": ".",
        "_angularLimit": ANGULAR_LIMIT,
        "_angularAcceleration": ANGULAR_ACCELERATION,
        "_angularDamper": ANGULAR_DAMPER,
        "_feetT": "Body/Skeleton/Hips",
        "_bodyT": "Body",
        "_slideLayer": {"layers": [SLIDE_LAYER]},
        "_positioner": "Positioner",
        "_collider": ".",
        "lvltxt": "LevelLabel/Text",
    }
    muscles = [{"body": "Ragdoll/" + l[1], "target": bone_path(i)} for i, l in enumerate(LIMBS)]
    return {
        "name": "Character", "layer": PLAYER_LAYER,
        "components": [
            {"type": "Rigidbody", "mass": ROOT_MASS, "constraints": "FreezeRotation"},
            {"type": "CapsuleCollider", "radius": 0.22, "height": 1.45, "direction": 1, "center": [0, 1.08, 0]},
            flipper,
            # The body's own contacts with platforms are landings too (heel contacts reach it first
            # through the heels' relay, so a landing on the heels is judged there).
            {"type": "OnCollisionEvent", "layerMask": {"layers": PLATFORM_LAYERS}, "OnEnter": [
                call(".", "PMFlipper", "CheckAngle")]},
            {"type": "Puppet", "mode": "Kinematic", "muscles": muscles, "pinTime": 0.05, "blendTime": 0.08},
            animator(),
            {"type": "PhysicsSettings", "ignoredLayerPairs": [[PLAYER_LAYER, LIMB_LAYER]]},
            # Drawn between its last two physics steps, so that it glides at any frame rate.
            {"type": "DrawInterpolation"},
        ],
        "children": [
            {"name": "Flag", "components": [{"type": "BoolCondition"}]},
            {"name": "Shoes", "components": [{
                "type": "StickyShoes",
                "OnAttach": [call(".", "PMFlipper", "FeetAttached"), call("Feedback/Land", "AudioSource", "Play"),
                             call("Feedback/Dust", "ParticleBurst", "Emit")],
                "isAttachedBool": "Flag", "_rb": ".", "_puppet": ".",
                "_leftHeel": "Body/Skeleton/Hips/LeftUpLeg/LeftLeg/LeftFoot/LeftHeel",
                "_rightHeel": "Body/Skeleton/Hips/RightUpLeg/RightLeg/RightFoot/RightHeel",
                "_level": 1}]},
            {"name": "Body", "position": [0, HIP_HEIGHT, 0], "children": [skeleton()]},
            ragdoll(),
            {"name": "Positioner", "components": [{"type": "SplinePositioner"}]},
            feedback(),
            # Why the character died, for a moment after the death (until the reload).
            {"name": "DeathLabel", "components": [
                {"type": "Canvas"},
                {"type": "DeathReason", "_body": "Body", "_text": "DeathLabel/Text"},
                {"type": "ShowHide", "target": "DeathLabel/Text", "seconds": 2.8}], "children": [
                {"name": "Text", "active": False, "components": [{
                    "type": "Text", "anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "anchoredPosition": [0, 110],
                    "size": [640, 140], "text": "", "fontSize": 52, "bold": True, "color": "#ffe066",
                    "shadowColor": "#000000aa"}]}]},
            {"name": "LevelLabel", "components": [{"type": "Canvas"}], "children": [
                {"name": "Text", "components": [{
                    "type": "Text", "anchor": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -70],
                    "size": [600, 90], "text": "LEVEL 1", "fontSize": 64, "bold": True, "color": "#ffffff",
                    "shadowColor": "#00000055"}]}]},
        ],
    }


HEADER = """// The player's character. Written by scripts/make-character.py (edit the script, not this file):
// the root flies on a rotation-frozen rigid body with PMFlipper; Body flips with the animated
// skeleton under it; the puppet's limbs (Ragdoll/*, layer 9) follow the skeleton; heels under both
// shoes stick to platforms (layer 0) through their relays, and slides are on layer 10.
// Paths levels wire to: "Shoes" (StickyShoes), "Flag", "Body", "Ragdoll/<limb>", "Positioner",
// "Feedback/<name>", "LevelLabel/Text", "DeathLabel" (DeathReason). Layout and tuning: docs/game-design.md.
"""

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "assets", "templates", "character.json")
    with open(out, "w") as f:
        f.write(HEADER)
        f.write(json.dumps(character(), indent=1))
        f.write("\n")
    print("wrote", os.path.normpath(out))
