// The ragdoll manager in a real physics scene: one falling body with its limbs carried along, a
// ragdoll whose limbs fall apart while the main body hangs still, and the way back.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/simple_rotator.h"
#include "ozk_utils/ragdoll_manager.h"
#include "tests/game/comps_fixture.h"

namespace {

using engine::Collider;
using engine::Rigidbody;
using engine::RigidbodyInterpolation;
using Ozk::Utils::RagdollManager;

// Builds the scene, with the flag going only into the manager's _isActive. The floor's top is at y
// 0 (centre -0.5, height 1), so the character's 1.8 tall box comes to rest with its centre at 0.9.
// Head and Legs are jointed to Torso; the two sensors are triggers with no body. The null in
// _destroyOnActivation is there on purpose: activation has to get past an empty entry.
std::string Scene(bool startActive) {
  return R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Holder", "children": [
     {"name": "Character", "position": [0, 2, 0], "components": [
       {"type": "Rigidbody", "mass": 5, "constraints": "FreezeRotation"}, {"type": "BoxCollider", "size": [0.6, 1.8, 0.4]},
       {"type": "SimpleRotator", "speed": 0}],
      "children": [{"name": "Rig", "components": [{"type": "RagdollManager", "_isActive": )" +
         std::string(startActive ? "true" : "false") + R"(,
          "_mainRB": "/Holder/Character", "_selfCollider": "/Holder/Character",
          "_destroyOnActivation": [{"object": "/Holder/Character", "component": "SimpleRotator"}, null]}],
        "children": [
         {"name": "Torso", "position": [0, 0.3, 0], "components": [
           {"type": "Rigidbody", "drag": 0.7}, {"type": "BoxCollider", "size": [0.4, 0.6, 0.25]}]},
         {"name": "Head", "position": [0, 0.8, 0], "components": [
           {"type": "Rigidbody", "drag": 0.7}, {"type": "SphereCollider", "radius": 0.15},
           {"type": "ConfigurableJoint", "connectedBody": "/Holder/Character/Rig/Torso", "anchor": [0, -0.2, 0],
            "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]},
         {"name": "Legs", "position": [0, -0.45, 0], "components": [
           {"type": "Rigidbody", "drag": 0.7}, {"type": "BoxCollider", "size": [0.3, 0.8, 0.2]},
           {"type": "ConfigurableJoint", "connectedBody": "/Holder/Character/Rig/Torso", "anchor": [0, 0.4, 0],
            "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]},
         {"name": "Sensor", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]},
         {"name": "OffSensor", "components": [{"type": "SphereCollider", "isTrigger": true, "enabled": false}]}
        ]}]}
    ]}
  ]})";
}

class RagdollManagerTest : public compstest::CompsTest {
 protected:
  // Found once: activating moves the rig to the scene's root.
  RagdollManager& M() {
    if (!m_) m_ = &Get<RagdollManager>("Holder/Character/Rig");
    return *m_;
  }
  // Null until the first M() call, which must come while the rig still hangs under
  // Holder/Character, because the path no longer leads there after Activate. Each test gets a new
  // fixture object and so starts with null again.
  RagdollManager* m_ = nullptr;
  // Searches below the rig instead of from the scene's root, so the same limb is found before and
  // after the rig moves. The result is dereferenced unchecked: a misspelt limb name crashes the
  // test instead of failing it.
  Rigidbody& Body(const std::string& limb) { return *M().gameObject().transform().Find(limb)->gameObject().GetComponent<Rigidbody>(); }
  Collider& Col(const std::string& limb) { return *M().gameObject().transform().Find(limb)->gameObject().GetComponent<Collider>(); }
  Rigidbody& Main() { return Get<Rigidbody>("Holder/Character"); }
  Collider& Self() { return Get<Collider>("Holder/Character"); }
  // The complete inactive state: limbs kinematic, not interpolated and without collision, with the
  // main body simulated in their place. It has to hold both at start and after Deactivate, and the
  // trace text tells which of the two failed.
  void ExpectOneBody(const char* when) {
    SCOPED_TRACE(when);
    for (const char* limb : {"Torso", "Head", "Legs"}) {
      EXPECT_TRUE(Body(limb).IsKinematic()) << limb;
      EXPECT_EQ(Body(limb).Interpolation(), RigidbodyInterpolation::None) << limb;
      EXPECT_FALSE(Col(limb).Enabled()) << limb;
    }
    EXPECT_FALSE(Main().IsKinematic());
    EXPECT_TRUE(Self().Enabled());
  }
  // One trigger starts enabled and the other disabled, so switching all colliders on or all of
  // them off would show in one of the two.
  void ExpectTriggersUntouched() {
    EXPECT_TRUE(Col("Sensor").Enabled());
    EXPECT_FALSE(Col("OffSensor").Enabled());
  }
};

TEST_F(RagdollManagerTest, InactiveTheCharacterFallsAsOneBodyCarryingItsLimbs) {
  Load(Scene(false));
  Run(1.5);
  ExpectOneBody("at start");
  ExpectTriggersUntouched();
  // Three bodies are Torso, Head and Legs; the main body sits above the rig and is not counted.
  // Five colliders are those of the limbs plus both triggers, so the list also holds colliders
  // that are never switched, even the disabled one.
  EXPECT_EQ(M().Bodies().size(), 3u);
  EXPECT_EQ(M().Colliders().size(), 5u);
  EXPECT_NEAR(Main().Position().y, 0.9f, 0.05f) << "standing on the floor";
  // The head's local height is 0.8 and the character cannot rotate, so the offset stays exact for
  // as long as the kinematic limb follows its parent.
  EXPECT_NEAR(Body("Head").gameObject().transform().Position().y, Main().Position().y + 0.8f, 1e-3);
  EXPECT_FLOAT_EQ(Body("Torso").Drag(), 0.7f) << "no drag is changed while inactive";
}

TEST_F(RagdollManagerTest, ActivatedTheLimbsFallApartWhileTheMainBodyHangsStill) {
  Load(Scene(false));
  Run(1.5);
  // Taken at rest, before activation. The main body loses its collider, so if it were still
  // simulated it would sink through the floor during the runs below and miss this height.
  const float mainY = Main().Position().y;
  // The argument becomes the drag of each limb, replacing the scene's 0.7.
  M().Activate(2);
  for (const char* limb : {"Torso", "Head", "Legs"}) {
    EXPECT_FALSE(Body(limb).IsKinematic()) << limb;
    EXPECT_EQ(Body(limb).Interpolation(), RigidbodyInterpolation::Interpolate) << limb;
    EXPECT_FLOAT_EQ(Body(limb).Drag(), 2) << limb;
    EXPECT_TRUE(Col(limb).Enabled()) << limb;
  }
  EXPECT_TRUE(Main().IsKinematic());
  EXPECT_FALSE(Self().Enabled());
  ExpectTriggersUntouched();
  EXPECT_EQ(M().transform().Parent(), nullptr) << "the ragdoll is a root object now";
  // The removal of the listed component is checked only after some frames have run, so the test
  // demands nothing about the moment of the call itself.
  Run(0.1);
  EXPECT_EQ(Obj("Holder/Character").GetComponent<SimpleRotator>(), nullptr) << "the listed component is gone";
  Run(2);
  // The limbs lie on the floor, the main body stays where it was.
  EXPECT_LT(Body("Head").Position().y, 0.5f);
  // The path now starts at the scene's root, and it leads to the same Rigidbody as before: the rig
  // was moved, not copied.
  EXPECT_EQ(Obj("Rig/Head").GetComponent<Rigidbody>(), &Body("Head"));
  EXPECT_NEAR(Main().Position().y, mainY, 1e-4);

  // Deactivate brings back the switches of bodies and colliders but neither the old drag nor the
  // old parent, so it is not a full undo of Activate.
  M().Deactivate();
  ExpectOneBody("after Deactivate");
  ExpectTriggersUntouched();
  EXPECT_FLOAT_EQ(Body("Legs").Drag(), 2) << "the drag stays";
  EXPECT_EQ(M().transform().Parent(), nullptr) << "not re-attached";
  M().Activate(0.5f);  // again: every step runs again, with the new drag
  EXPECT_FLOAT_EQ(Body("Legs").Drag(), 0.5f);
}

TEST_F(RagdollManagerTest, ABodyAddedAfterStartIsNotSwitched) {
  Load(Scene(false));
  // Lets the manager start before the late body exists; a body present by then could be gathered
  // with the limbs.
  Frame();
  engine::GameObject& late = engine::GameObject::Create("Late");
  late.transform().SetParent(&M().transform());
  Rigidbody& extra = late.AddComponent<Rigidbody>();
  // Activation makes the gathered limbs non-kinematic, so a kinematic start is what makes a
  // wrongly switched body visible.
  extra.SetIsKinematic(true);
  M().Activate(2);
  EXPECT_TRUE(extra.IsKinematic());
}

TEST_F(RagdollManagerTest, StartingActiveFromTheSceneGivesDragZeroAndDestroysNothing) {
  Load(Scene(true));
  Run(0.1);
  EXPECT_FALSE(Body("Torso").IsKinematic());
  // The limbs are loose without any call from the test, and their drag of 0.7 from the scene has
  // been overwritten with 0.
  EXPECT_FLOAT_EQ(Body("Torso").Drag(), 0);
  EXPECT_TRUE(Main().IsKinematic());
  // Unlike a call to Activate, starting active leaves the listed component alive and the rig under
  // its character.
  EXPECT_NE(Obj("Holder/Character").GetComponent<SimpleRotator>(), nullptr);
  EXPECT_NE(M().transform().Parent(), nullptr);
}

}  // namespace
