/*
 * Builds a thirteen-limb ragdoll and a matching skeleton under a character, from one table of limb
 * designs. Each table row yields a bone, nested under its parent bone, and a limb with a collider
 * and a Rigidbody, placed flat under one ragdoll object and tied to its parent limb by a joint.
 * The pairs of limb and bone are then handed to the character's Puppet as muscles, which drives
 * the limbs towards the bones. The table's order matters, because parents are looked up by index
 * among the parts already made.
 */
#include "engine/ragdoll/humanoid_puppet.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ragdoll/puppet.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

enum class Shape { Box, Capsule, Sphere };

// One limb: where its joint is (character space, standing), its collider below or above the
// joint, its share of the mass, and its limits about the joint's x (the limb's right axis: a
// positive turn swings its lower end backwards), y (along the body) and z (forwards).
struct LimbDesign {
  const char* bone;
  const char* limb;
  // Index of the parent's row in kLimbs, -1 for the root. It must be smaller than the row's own
  // index, since the builder reads the parent's bone and limb from the lists it is still filling.
  int parent;
  Vector3 joint;
  Shape shape;
  Vector3 size;    // box size; capsule (radius, height, -); sphere (radius, -, -)
  Vector3 center;  // of the collider, from the joint
  // The shares add up to 1, so a change to one row needs an opposite change elsewhere to keep the
  // total.
  float mass;      // share of the total
  float lowX, highX, limitY, limitZ;  // degrees; 0 for y or z locks it
};

// clang-format off
const LimbDesign kLimbs[] = {
  {"Hips", "Pelvis", -1, {0, 0.95f, 0}, Shape::Box, {0.30f, 0.20f, 0.18f}, {0, 0, 0}, 0.16f, 0, 0, 0, 0},
  {"Spine", "Chest", 0, {0, 1.07f, 0}, Shape::Capsule, {0.13f, 0.40f, 0}, {0, 0.18f, 0}, 0.20f, -25, 35, 20, 20},
  {"Head", "Head", 1, {0, 1.47f, 0}, Shape::Sphere, {0.11f, 0, 0}, {0, 0.12f, 0}, 0.08f, -40, 40, 45, 25},
  {"LeftUpLeg", "LeftThigh", 0, {-0.10f, 0.88f, 0}, Shape::Capsule, {0.075f, 0.40f, 0}, {0, -0.20f, 0}, 0.12f, -90, 30, 30, 40},
  {"LeftLeg", "LeftCalf", 3, {-0.10f, 0.48f, 0}, Shape::Capsule, {0.06f, 0.38f, 0}, {0, -0.19f, 0}, 0.07f, 0, 140, 0, 0},
  {"LeftFoot", "LeftFoot", 4, {-0.10f, 0.09f, 0}, Shape::Box, {0.10f, 0.07f, 0.24f}, {0, -0.045f, 0.05f}, 0.02f, -40, 40, 10, 20},
  {"RightUpLeg", "RightThigh", 0, {0.10f, 0.88f, 0}, Shape::Capsule, {0.075f, 0.40f, 0}, {0, -0.20f, 0}, 0.12f, -90, 30, 30, 40},
  {"RightLeg", "RightCalf", 6, {0.10f, 0.48f, 0}, Shape::Capsule, {0.06f, 0.38f, 0}, {0, -0.19f, 0}, 0.07f, 0, 140, 0, 0},
  {"RightFoot", "RightFoot", 7, {0.10f, 0.09f, 0}, Shape::Box, {0.10f, 0.07f, 0.24f}, {0, -0.045f, 0.05f}, 0.02f, -40, 40, 10, 20},
  {"LeftArm", "LeftUpperArm", 1, {-0.25f, 1.40f, 0}, Shape::Capsule, {0.05f, 0.30f, 0}, {0, -0.15f, 0}, 0.04f, -90, 60, 60, 85},
  {"LeftForeArm", "LeftForearm", 9, {-0.25f, 1.10f, 0}, Shape::Capsule, {0.045f, 0.28f, 0}, {0, -0.14f, 0}, 0.03f, -140, 0, 0, 0},
  {"RightArm", "RightUpperArm", 1, {0.25f, 1.40f, 0}, Shape::Capsule, {0.05f, 0.30f, 0}, {0, -0.15f, 0}, 0.04f, -90, 60, 60, 85},
  {"RightForeArm", "RightForearm", 11, {0.25f, 1.10f, 0}, Shape::Capsule, {0.045f, 0.28f, 0}, {0, -0.14f, 0}, 0.03f, -140, 0, 0, 0},
};
// clang-format on

// The renderer's primitives: a box of side 1, a sphere of diameter 1, a capsule 2 high and 1 across.
void AddVisual(GameObject& limb, const LimbDesign& design, float s) {
  GameObject& visual = GameObject::Create("Visual");
  // The mesh sits on a child of its own, so its scale does not reach the limb's transform and
  // collider.
  visual.transform().SetParent(&limb.transform(), false);
  visual.transform().SetLocalPosition(design.center * s);
  auto& r = visual.AddComponent<MeshRenderer>();
  switch (design.shape) {
    case Shape::Box:
      r.mesh = MeshKind::Box;
      visual.transform().SetLocalScale(design.size * s);
      break;
    case Shape::Capsule:
      r.mesh = MeshKind::Capsule;
      // The mesh is 2 high, hence half the height: a calf of radius 0.06 and height 0.38 gets the
      // scale (0.12, 0.19, 0.12).
      visual.transform().SetLocalScale(Vector3{2 * design.size.x, design.size.y / 2, 2 * design.size.x} * s);
      break;
    case Shape::Sphere:
      r.mesh = MeshKind::Sphere;
      visual.transform().SetLocalScale(Vector3::One() * (2 * design.size.x * s));
      break;
  }
  const bool skin = design.shape == Shape::Sphere;
  r.material().color = skin ? Color{0.95f, 0.78f, 0.66f, 1} : Color{0.86f, 0.2f, 0.45f, 1};
}

}  // namespace

HumanoidPuppet BuildHumanoidPuppet(GameObject& character, const HumanoidPuppetOptions& options) {
  // A factor on the table's figures, not a length: at 1 the top of the head is at 1.47 + 0.12 +
  // 0.11 = 1.70.
  const float s = options.height;
  HumanoidPuppet out;
  Transform& root = character.transform();

  out.skeleton = &GameObject::Create("Skeleton");
  out.skeleton->transform().SetParent(&root, false);
  out.ragdoll = &GameObject::Create("Ragdoll");
  out.ragdoll->transform().SetParent(&root, false);

  std::vector<PuppetMuscle> muscles;
  for (const LimbDesign& design : kLimbs) {
    const Vector3 local = design.joint * s;
    const int parent = design.parent;

    GameObject& bone = GameObject::Create(design.bone);
    Transform* boneParent = parent < 0 ? &out.skeleton->transform() : &out.bones[static_cast<size_t>(parent)]->transform();
    bone.transform().SetParent(boneParent, false);
    // The table gives joints in character space, not relative to the parent bone, so the pose is
    // set in the world after parenting. A calf at 0.48 under a thigh at 0.88 thus ends up 0.40
    // below it.
    bone.transform().SetPosition(root.TransformPoint(local));
    bone.transform().SetRotation(root.Rotation());

    GameObject& limb = GameObject::Create(design.limb);
    limb.SetLayer(options.layer);
    limb.transform().SetParent(&out.ragdoll->transform(), false);
    // Same pose as the bone, and set before the joint is added, because the joint measures its
    // turn from the pose it was created in.
    limb.transform().SetPositionAndRotation(root.TransformPoint(local), root.Rotation());
    switch (design.shape) {
      case Shape::Box: {
        auto& c = limb.AddComponent<BoxCollider>();
        c.SetSize(design.size * s);
        c.SetCenter(design.center * s);
        break;
      }
      case Shape::Capsule: {
        auto& c = limb.AddComponent<CapsuleCollider>();
        c.SetRadius(design.size.x * s);
        c.SetHeight(design.size.y * s);
        c.SetDirection(1);
        c.SetCenter(design.center * s);
        break;
      }
      case Shape::Sphere: {
        auto& c = limb.AddComponent<SphereCollider>();
        c.SetRadius(design.size.x * s);
        c.SetCenter(design.center * s);
        break;
      }
    }
    if (options.visuals) AddVisual(limb, design, s);
    auto& rb = limb.AddComponent<Rigidbody>();
    // Mass grows with volume: with a totalMass of 70 the pelvis weighs 11.2 at s = 1 and 89.6 at s
    // = 2.
    rb.SetMass(design.mass * options.totalMass * s * s * s);
    rb.SetAngularDrag(0.05f);
    if (parent >= 0) {
      auto& j = limb.AddComponent<ConfigurableJoint>();
      j.SetConnectedBody(out.limbs[static_cast<size_t>(parent)]->GetComponent<Rigidbody>());
      j.SetAnchor({0, 0, 0});
      j.SetAxis({1, 0, 0});
      j.SetSecondaryAxis({0, 1, 0});
      // The limb cannot slide away from its parent; it can only turn about the anchor, which is
      // the limb's own origin.
      for (int axis = 0; axis < 3; ++axis) j.SetMotion(axis, ConfigurableJointMotion::Locked);
      j.SetAngularXMotion(ConfigurableJointMotion::Limited);
      j.SetAngularXLimits(design.lowX, design.highX);
      // Puppet::SetDrives reads these motions: a knee or elbow, with 0 for both y and z, is locked
      // here and so gets no swing motor.
      j.SetAngularYMotion(design.limitY > 0 ? ConfigurableJointMotion::Limited : ConfigurableJointMotion::Locked);
      j.SetAngularYLimit(design.limitY);
      j.SetAngularZMotion(design.limitZ > 0 ? ConfigurableJointMotion::Limited : ConfigurableJointMotion::Locked);
      j.SetAngularZLimit(design.limitZ);
    }
    out.bones.push_back(&bone);
    out.limbs.push_back(&limb);
    // The pelvis comes first, and it has to stay there: Puppet::DriveActive pulls the limb at
    // index 0 to its bone by velocity.
    muscles.push_back({Ref<GameObject>(&limb), Ref<GameObject>(&bone), 1.0f});
  }
  out.puppet = character.GetComponent<Puppet>();
  // A Puppet already on the character is kept with its settings, and only its muscles are
  // replaced.
  if (!out.puppet) out.puppet = &character.AddComponent<Puppet>();
  out.puppet->SetMuscles(std::move(muscles));
  return out;
}

}  // namespace engine
