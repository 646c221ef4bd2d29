// BuildHumanoidPuppet: makes a standard human ragdoll in code under a character object: an
// animated skeleton of bones ("Skeleton/Hips/...") and a ragdoll of thirteen limbs ("Ragdoll/
// Pelvis", ...) with human joint limits, standing on the character's origin and facing its +z,
// and the Puppet that ties them. Tests, benchmarks and tools use it; a level's character can be
// written the same way in its template instead.
//
// Bones and limbs, parent first: Hips/Pelvis, Spine/Chest, Head, LeftUpLeg/LeftThigh,
// LeftLeg/LeftCalf, LeftFoot, the same on the right, LeftArm/LeftUpperArm,
// LeftForeArm/LeftForearm, and the right arm.
#pragma once

#include <vector>

namespace engine {

class GameObject;
class Puppet;

struct HumanoidPuppetOptions {
  float height = 1.0f;  // scale: 1 is about 1.6 m tall
  int layer = 0;        // of the limbs
  float totalMass = 50;
  bool visuals = false;  // a drawn primitive on each limb ("Visual" child), matching its collider
};

struct HumanoidPuppet {
  GameObject* skeleton = nullptr;  // holds the Hips bone
  GameObject* ragdoll = nullptr;   // holds the limbs
  Puppet* puppet = nullptr;        // on the character object
  std::vector<GameObject*> bones;  // in muscle order
  std::vector<GameObject*> limbs;  // in muscle order
};

HumanoidPuppet BuildHumanoidPuppet(GameObject& character, const HumanoidPuppetOptions& options = {});

}  // namespace engine
