// The active ragdoll in real physics worlds: a humanoid puppet on a floor, in each mode and state,
// teleported, and switched while it touches things.
#include "engine/ragdoll/puppet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/humanoid_puppet.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

constexpr double kStep = 0.01;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

RigidPose PoseOf(const Transform& t) { return {t.Position(), t.Rotation()}; }
RigidPose BodyPose(const Rigidbody& rb) { return {rb.Position(), rb.Rotation()}; }

// Calls a function from a contact callback of the object it sits on.
struct ContactHook : Component {
  std::function<void()> onEnter;
  void OnCollisionEnter(const Collision&) override {
    if (onEnter) onEnter();
  }
};

class PuppetWorld : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // A fresh engine with an empty scene and a floor.
  void Reset() {
    e.reset();
    e = std::make_unique<hwtest::TestEngine>();
    e->LoadSceneText(R"({"objects": []})");
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    character = &GameObject::Create("Character");
  }

  HumanoidPuppet Build(Vector3 at, PuppetMode mode) {
    character->transform().SetPosition(at);
    HumanoidPuppet h = BuildHumanoidPuppet(*character);
    h.puppet->SetMode(mode);
    return h;
  }
  void Steps(int n) { e->Frames(n, kStep); }

  // A pose well inside the limits: knees and hips bent a little, arms forwards and out, head turned.
  static void HoldPose(HumanoidPuppet& h) {
    auto turn = [&](const char* bone, Vector3 euler) {
      for (GameObject* b : h.bones)
        if (b->Name() == bone) b->transform().SetLocalRotation(Quaternion::Euler(euler));
    };
    turn("Spine", {8, 0, 0});
    turn("Head", {0, 20, 0});
    turn("LeftUpLeg", {-15, 0, 0});
    turn("LeftLeg", {25, 0, 0});
    turn("LeftFoot", {-10, 0, 0});
    turn("RightUpLeg", {-15, 0, 0});
    turn("RightLeg", {25, 0, 0});
    turn("RightFoot", {-10, 0, 0});
    turn("LeftArm", {-40, 0, -20});
    turn("LeftForeArm", {-50, 0, 0});
    turn("RightArm", {-30, 0, 25});
    turn("RightForeArm", {-60, 0, 0});
  }

  // Largest angle (degrees) between a jointed limb's rotation relative to its parent limb and
  // the same relation between their targets.
  static float WorstJointError(const Puppet& p, float* mean = nullptr) {
    float worst = 0, sum = 0;
    int n = 0;
    for (int i = 0; i < p.MuscleCount(); ++i) {
      const int parent = p.ParentLimb(i);
      if (parent < 0) continue;
      const Quaternion rel = BodyPose(*p.LimbBody(parent)).rotation.Inverse() * BodyPose(*p.LimbBody(i)).rotation;
      const Quaternion want = p.TargetPose(parent).rotation.Inverse() * p.TargetPose(i).rotation;
      const float a = Quaternion::Angle(rel, want);
      worst = std::max(worst, a);
      sum += a;
      ++n;
    }
    if (mean) *mean = sum / static_cast<float>(n);
    return worst;
  }

  // Largest distance between a joint's anchor as the child limb has it and as the parent has it.
  static float WorstSeparation(const Puppet& p, const std::vector<Vector3>& anchorInParent) {
    float worst = 0;
    for (int i = 0; i < p.MuscleCount(); ++i) {
      const int parent = p.ParentLimb(i);
      if (parent < 0) continue;
      const Vector3 inParent = BodyPose(*p.LimbBody(parent)).Apply(anchorInParent[static_cast<size_t>(i)]);
      worst = std::max(worst, Vector3::Distance(BodyPose(*p.LimbBody(i)).position, inParent));
    }
    return worst;
  }
  static std::vector<Vector3> Anchors(const Puppet& p) {
    std::vector<Vector3> out(static_cast<size_t>(p.MuscleCount()));
    for (int i = 0; i < p.MuscleCount(); ++i)
      if (p.ParentLimb(i) >= 0)
        out[static_cast<size_t>(i)] =
            PoseOf(p.LimbBody(p.ParentLimb(i))->transform()).Inverse().Apply(p.LimbBody(i)->transform().Position());
    return out;
  }
  static float FastestLimb(const Puppet& p) {
    float v = 0;
    for (int i = 0; i < p.MuscleCount(); ++i) v = std::max(v, p.LimbBody(i)->Velocity().Magnitude());
    return v;
  }

  std::unique_ptr<hwtest::TestEngine> e;
  GameObject* character = nullptr;
};

TEST_F(PuppetWorld, KinematicLimbsSitOnTheirBonesAfterEachStep) {
  HumanoidPuppet h = Build({0, 0, 0}, PuppetMode::Kinematic);
  ASSERT_EQ(h.puppet->MuscleCount(), 13);
  HoldPose(h);
  for (int round = 0; round < 2; ++round) {
    Steps(1);
    for (int i = 0; i < h.puppet->MuscleCount(); ++i) {
      const RigidPose want = h.puppet->TargetPose(i);
      const Rigidbody& rb = *h.puppet->LimbBody(i);
      EXPECT_TRUE(rb.IsKinematic());
      // Both what is drawn and what the simulation has.
      for (const RigidPose& got : {PoseOf(rb.transform()), BodyPose(rb)}) {
        EXPECT_LT(Vector3::Distance(got.position, want.position), 1e-4) << h.limbs[size_t(i)]->Name();
        EXPECT_LT(Quaternion::Angle(got.rotation, want.rotation), 0.01f) << h.limbs[size_t(i)]->Name();
      }
    }
    // The character moves and turns: the limbs go with their bones.
    character->transform().SetPositionAndRotation({2, 0.5f, 1}, Quaternion::Euler(0, 40, 0));
  }
}

TEST_F(PuppetWorld, ActivePuppetStandsAndHoldsItsPose) {
  HumanoidPuppet h = Build({0, 0, 0}, PuppetMode::Active);
  HoldPose(h);
  const std::vector<Vector3> anchors = Anchors(*h.puppet);
  Steps(200);
  float mean = 0;
  const float worst = WorstJointError(*h.puppet, &mean);
  EXPECT_LT(mean, 3.0f);
  EXPECT_LT(worst, 6.0f);
  EXPECT_LT(Vector3::Distance(BodyPose(*h.puppet->LimbBody(0)).position, h.puppet->TargetPose(0).position), 0.03f);
  EXPECT_LT(WorstSeparation(*h.puppet, anchors), 0.01f);
  EXPECT_LT(FastestLimb(*h.puppet), 0.2f);  // at rest, not jittering
  for (int i = 0; i < h.puppet->MuscleCount(); ++i) EXPECT_FALSE(h.puppet->LimbBody(i)->IsKinematic());
}

TEST_F(PuppetWorld, DropsFromThreeMetresInEachModeWithoutComingApart) {
  for (PuppetState state : {PuppetState::Alive, PuppetState::Dead}) {
    SCOPED_TRACE(state == PuppetState::Alive ? "active" : "dead");
    Reset();
    HumanoidPuppet h = Build({0, 3, 0}, PuppetMode::Active);
    h.puppet->SetState(state);
    HoldPose(h);
    const std::vector<Vector3> anchors = Anchors(*h.puppet);
    float worstSeparation = 0, settledSeparation = 0;
    for (int i = 0; i < 300; ++i) {
      // The animated character falls freely onto the floor; a dead puppet simply falls.
      const double t = (i + 1) * kStep;
      character->transform().SetPosition({0, float(std::max(0.0, 3 - 0.5 * 9.81 * t * t)), 0});
      Steps(1);
      for (int k = 0; k < h.puppet->MuscleCount(); ++k) {
        ASSERT_TRUE(Finite(h.puppet->LimbBody(k)->Position())) << "step " << i;
        ASSERT_TRUE(Finite(h.puppet->LimbBody(k)->Velocity())) << "step " << i;
      }
      const float sep = WorstSeparation(*h.puppet, anchors);
      worstSeparation = std::max(worstSeparation, sep);
      if (i >= 250) settledSeparation = std::max(settledSeparation, sep);
    }
    // The solver gives a little in the step of a 7.7 m/s impact, and the joints close again.
    EXPECT_LT(worstSeparation, 0.12f);
    EXPECT_LT(settledSeparation, 0.005f);
    float lowest = 10, highest = -10;
    for (int k = 0; k < h.puppet->MuscleCount(); ++k) {
      lowest = std::min(lowest, h.puppet->LimbBody(k)->Position().y);
      highest = std::max(highest, h.puppet->LimbBody(k)->Position().y);
    }
    EXPECT_GT(lowest, -0.05f);  // nothing fell through the floor
    if (state == PuppetState::Alive) {
      EXPECT_LT(WorstJointError(*h.puppet), 8.0f);  // standing in its pose again
      EXPECT_GT(highest, 1.2f);
    } else {
      EXPECT_LT(highest, 0.6f);  // limp: lying on the floor
      for (int k = 0; k < h.puppet->MuscleCount(); ++k) {
        if (ConfigurableJoint* j = h.puppet->LimbJoint(k)) {
          EXPECT_FALSE(j->AngularXDrive().Active());
          EXPECT_FALSE(j->AngularYZDrive().Active());
        }
      }
    }
  }
}

TEST_F(PuppetWorld, TeleportCarriesThePoseAndTheVelocitiesWithTheRoot) {
  for (bool rootMovedFirst : {false, true}) {
    SCOPED_TRACE(rootMovedFirst ? "root moved before the teleport" : "root moved by the teleport");
    Reset();
    HumanoidPuppet h = Build({0, 0, 0}, PuppetMode::Active);
    HoldPose(h);
    Steps(50);
    Puppet& p = *h.puppet;
    for (int i = 0; i < p.MuscleCount(); ++i) {
      p.LimbBody(i)->SetVelocity({1, 2, 3 + float(i)});
      p.LimbBody(i)->SetAngularVelocity({0.5f, 0, -0.25f});
    }
    const RigidPose pelvis = BodyPose(*p.LimbBody(0));
    std::vector<RigidPose> relative;
    for (int i = 0; i < p.MuscleCount(); ++i) relative.push_back(pelvis.Inverse() * BodyPose(*p.LimbBody(i)));
    const RigidPose rootToPelvisTarget = PoseOf(character->transform()).Inverse() * p.TargetPose(0);

    const Vector3 to{10, 5, -3};
    const Quaternion turn = Quaternion::Euler(0, 90, 30);
    if (rootMovedFirst) character->transform().SetPositionAndRotation(to, turn);
    p.Teleport(to, turn, true);

    EXPECT_LT(Vector3::Distance(character->transform().Position(), to), 1e-5);
    const RigidPose newPelvis = PoseOf(p.LimbBody(0)->transform());
    const RigidPose wantPelvis = RigidPose{to, turn} * rootToPelvisTarget;
    EXPECT_LT(Vector3::Distance(newPelvis.position, wantPelvis.position), 1e-4);
    EXPECT_LT(Quaternion::Angle(newPelvis.rotation, wantPelvis.rotation), 0.02f);
    const Quaternion carried = newPelvis.rotation * pelvis.rotation.Inverse();
    for (int i = 0; i < p.MuscleCount(); ++i) {
      const RigidPose rel = newPelvis.Inverse() * PoseOf(p.LimbBody(i)->transform());
      EXPECT_LT(Vector3::Distance(rel.position, relative[size_t(i)].position), 1e-4);
      EXPECT_LT(Quaternion::Angle(rel.rotation, relative[size_t(i)].rotation), 0.02f);
      const Vector3 v = carried * Vector3{1, 2, 3 + float(i)};
      EXPECT_LT(Vector3::Distance(p.LimbBody(i)->Velocity(), v), 1e-3);
      EXPECT_LT(Vector3::Distance(p.LimbBody(i)->AngularVelocity(), carried * Vector3{0.5f, 0, -0.25f}), 1e-3);
    }
    // The simulation takes the new poses at the next step (it does not pull the limbs back).
    for (int i = 0; i < p.MuscleCount(); ++i) {
      p.LimbBody(i)->SetVelocity({});
      p.LimbBody(i)->SetAngularVelocity({});
    }
    Steps(1);
    EXPECT_LT(Vector3::Distance(BodyPose(*p.LimbBody(0)).position, wantPelvis.position), 0.05f);
  }
}

TEST_F(PuppetWorld, SwitchingModesInContactStartsFromWhereTheLimbsAre) {
  HumanoidPuppet h = Build({0, 0, 0}, PuppetMode::Active);
  Puppet& p = *h.puppet;
  // The puppet dies and lies on the floor, far from its bones.
  p.SetState(PuppetState::Dead);
  Steps(150);
  ASSERT_LT(BodyPose(*p.LimbBody(0)).position.y, 0.5f);

  // Back to life as kinematic, from a contact callback of a foot touching the floor: read back at
  // once, applied at the next step, and the limbs blend from the floor to their bones.
  ContactHook& hook = h.limbs[5]->AddComponent<ContactHook>();
  bool called = false;
  hook.onEnter = [&] {
    if (called) return;
    called = true;
    p.SetState(PuppetState::Alive);
    p.SetMode(PuppetMode::Kinematic);
    EXPECT_EQ(p.State(), PuppetState::Alive);
    EXPECT_EQ(p.Mode(), PuppetMode::Kinematic);
  };
  // A foot kicked up a little comes down again: a fresh contact.
  h.limbs[5]->GetComponent<Rigidbody>()->SetVelocity({0, 1.5f, 0});
  for (int i = 0; i < 100 && !called; ++i) Steps(1);
  ASSERT_TRUE(called);
  std::vector<RigidPose> before;
  for (int k = 0; k < p.MuscleCount(); ++k) before.push_back(PoseOf(p.LimbBody(k)->transform()));
  Steps(1);
  for (int k = 0; k < p.MuscleCount(); ++k) {
    EXPECT_TRUE(p.LimbBody(k)->IsKinematic());
    // One step of a 0.1 s blend covers a tenth of the way (limbs lie within ~1.6 m of their bones).
    EXPECT_LT(Vector3::Distance(PoseOf(p.LimbBody(k)->transform()).position, before[size_t(k)].position), 0.2f)
        << h.limbs[size_t(k)]->Name();
  }
  Steps(15);
  for (int k = 0; k < p.MuscleCount(); ++k)
    EXPECT_LT(Vector3::Distance(PoseOf(p.LimbBody(k)->transform()).position, p.TargetPose(k).position), 1e-4);

  // Standing, feet on the floor, a loose crate 4 cm in front of the toes: kinematic <-> active
  // every 0.2 s throws neither the limbs nor the crate.
  GameObject& crate = GameObject::Create("Crate");
  crate.transform().SetPosition({0, 0.2f, 0.36f});
  crate.AddComponent<BoxCollider>().SetSize({0.6f, 0.4f, 0.3f});
  Rigidbody& crateBody = crate.AddComponent<Rigidbody>();
  crateBody.SetMass(5);
  Steps(20);
  float fastestLimb = 0, fastestCrate = 0;
  for (int round = 0; round < 10; ++round) {
    p.SetMode(round % 2 == 0 ? PuppetMode::Active : PuppetMode::Kinematic);
    for (int i = 0; i < 20; ++i) {
      Steps(1);
      fastestLimb = std::max(fastestLimb, FastestLimb(p));
      fastestCrate = std::max(fastestCrate, crateBody.Velocity().Magnitude());
    }
  }
  EXPECT_LT(fastestLimb, 1.5f);
  EXPECT_LT(fastestCrate, 0.5f);
}

}  // namespace

namespace {

TEST_F(PuppetWorld, KinematicTeleportDoesNotHitWhatIsAtTheExit) {
  HumanoidPuppet h = Build({0, 0, -20}, PuppetMode::Kinematic);
  Steps(5);
  // A crate standing where the puppet lands, 20 m ahead, a few millimetres into its toes.
  GameObject& crate = GameObject::Create("Crate");
  crate.transform().SetPosition({0, 0.3f, 0.315f});
  crate.AddComponent<BoxCollider>().SetSize({0.6f, 0.6f, 0.3f});
  Rigidbody& crateBody = crate.AddComponent<Rigidbody>();
  crateBody.SetMass(5);
  Steps(20);
  h.puppet->Teleport({0, 0, 0}, Quaternion::Identity(), true);
  float fastest = 0;
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    fastest = std::max(fastest, crateBody.Velocity().Magnitude());
  }
  // Landing 20 m away in one step must not count as moving at 2000 m/s into the crate.
  EXPECT_LT(fastest, 0.5f);
  for (int i = 0; i < h.puppet->MuscleCount(); ++i)
    EXPECT_LT(Vector3::Distance(h.puppet->LimbBody(i)->Position(), h.puppet->TargetPose(i).position), 1e-4);
}

}  // namespace

namespace {

TEST_F(PuppetWorld, ALimbDestroyedAtRunTimeRetiresThePuppetInsteadOfCrashing) {
  HumanoidPuppet h = Build({0, 0, 0}, PuppetMode::Kinematic);
  Steps(5);
  hwtest::LogCapture log;
  Destroy(h.limbs[10]);  // a forearm, with its joint
  Steps(5);
  EXPECT_TRUE(log.Contains("destroyed"));
  EXPECT_EQ(h.puppet->MuscleCount(), 0);
  h.puppet->SetMode(PuppetMode::Active);
  h.puppet->Teleport({1, 0, 0}, Quaternion::Identity(), true);
  Steps(5);
  EXPECT_LT(Vector3::Distance(character->transform().Position(), {1, 0, 0}), 1e-6);
}

}  // namespace

namespace {

TEST_F(PuppetWorld, LeavingKinematicKeepsTheMotionTheLimbsHad) {
  // Carried through the air at 2 m/s, then let go limp: the limbs fly on rather than stop dead.
  HumanoidPuppet h = Build({0, 1, 0}, PuppetMode::Kinematic);
  for (int i = 0; i < 30; ++i) {
    character->transform().SetPosition({0.02f * float(i + 1), 1, 0});
    Steps(1);
  }
  h.puppet->SetState(PuppetState::Dead);
  Steps(1);
  for (int k = 0; k < h.puppet->MuscleCount(); ++k) {
    const Vector3 v = h.puppet->LimbBody(k)->Velocity();
    EXPECT_FALSE(h.puppet->LimbBody(k)->IsKinematic());
    EXPECT_NEAR(v.x, 2.0f, 0.2f) << h.limbs[size_t(k)]->Name();
    EXPECT_NEAR(v.z, 0.0f, 0.2f) << h.limbs[size_t(k)]->Name();
  }
}

}  // namespace

namespace {

TEST_F(PuppetWorld, APinTimeOfZeroPullsTheRootLimbInOneStep) {
  // A file may say "pinTime": 0 (pull as hard as it can); that is one step, not a division by zero.
  HumanoidPuppet h = Build({0, 0, 0}, PuppetMode::Active);
  h.puppet->pinTime = 0;
  HoldPose(h);
  Steps(50);
  for (int k = 0; k < h.puppet->MuscleCount(); ++k) {
    ASSERT_TRUE(Finite(h.puppet->LimbBody(k)->Position())) << h.limbs[size_t(k)]->Name();
    ASSERT_TRUE(Finite(h.puppet->LimbBody(k)->Velocity())) << h.limbs[size_t(k)]->Name();
  }
  EXPECT_LT(Vector3::Distance(BodyPose(*h.puppet->LimbBody(0)).position, h.puppet->TargetPose(0).position), 0.03f);
}

}  // namespace
