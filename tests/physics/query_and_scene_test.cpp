// Raycasts and overlaps with layer sets, physics components read from a scene file, and bodies
// kept across scene loads.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

using engine::LayerMask;
using engine::Physics::OverlapSphere;
using engine::Physics::Raycast;
using engine::RaycastHit;

// Checks physics queries, and bodies in scenes loaded from JSON text, against figures worked out
// by hand. The ray tests set unit boxes along one axis from the origin, so an expected distance is
// a box's centre less half a unit, and layers and the trigger flag decide which boxes count. The
// later tests advance the simulation before they look, since they judge by the height a body has
// reached or by contacts a HookRecorder has noted. The last two also load another scene midway, to
// see what starts afresh and what is carried over.
TEST_F(PhysicsTest, RaycastsAndOverlapsSeeOnlyTheirLayers) {
  GameObject& near = Box("Near", {0, 0, 2}, {1, 1, 1}, false);
  near.SetLayer(3);
  GameObject& far = Box("Far", {0, 0, 6}, {1, 1, 1}, false);
  far.SetLayer(31);
  GameObject& zone = Box("Zone", {0, 0, 4}, {1, 1, 1}, false);
  zone.GetComponent<engine::Collider>()->SetIsTrigger(true);

  struct Case {
    LayerMask mask;
    bool hitTriggers;
    const char* expect;  // nullptr: no hit
    float distance;
  };
  // The first three rows peel the boxes away one by one: Near's face at 2 - 0.5 = 1.5, Zone's at
  // 3.5 once layer 3 is masked out, Far's at 5.5 once triggers are refused too. The fourth reaches
  // Far by naming its layer alone, past both nearer boxes, and an empty mask must find nothing.
  const Case cases[] = {
      {LayerMask::All(), true, "Near", 1.5f},
      {LayerMask(~(1u << 3)), true, "Zone", 3.5f},
      {LayerMask(~(1u << 3)), false, "Far", 5.5f},
      {LayerMask::Of(31), true, "Far", 5.5f},
      {LayerMask(0), true, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, c.mask, c.hitTriggers);
    if (!c.expect) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found) << c.expect;
    EXPECT_EQ(hit.collider->gameObject().Name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  }
  // Near's face is at 1.5, so this ray ends 0.1 short of it.
  EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 1.4f)) << "out of reach";

  // The sphere spans z from 1.4 to 6.6, enough to reach into Near, which ends at 2.5, and Far,
  // which begins at 5.5, with Zone around its centre.
  auto all = OverlapSphere({0, 0, 4}, 2.6f);
  ASSERT_EQ(all.size(), 3u);
  auto solid = OverlapSphere({0, 0, 4}, 2.6f, LayerMask::All(), false);
  EXPECT_EQ(solid.size(), 2u);
  auto only31 = OverlapSphere({0, 0, 4}, 2.6f, LayerMask::Of(31));
  ASSERT_EQ(only31.size(), 1u);
  EXPECT_EQ(only31[0], far.GetComponent<engine::Collider>());
}

// Far is made before the ties but lies behind them, so hits listed in order of creation would
// fail. The distances are 2.5 for both ties, 3.5 for Zone, 5.5 for Far and 8.5 for Other.
TEST_F(PhysicsTest, RaycastAllGivesEveryHitNearestFirstAndTiesInIdOrder) {
  // Along +x: a box at 6, two in the same place at 3 (the same distance: the older first), a trigger
  // at 4 and a box at 9 on layer 7.
  Box("Far", {6, 0, 0}, {1, 1, 1}, false);
  GameObject& tieA = Box("TieA", {3, 0, 0}, {1, 1, 1}, false);
  Box("TieB", {3, 0, 0}, {1, 1, 1}, false);
  GameObject& zone = Box("Zone", {4, 0, 0}, {1, 1, 1}, false);
  zone.GetComponent<engine::Collider>()->SetIsTrigger(true);
  GameObject& other = Box("Other", {9, 0, 0}, {1, 1, 1}, false);
  other.SetLayer(7);
  Steps(1);
  const auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> n;
    for (const RaycastHit& h : hits) n.push_back(h.collider->gameObject().Name());
    return n;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(engine::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20)),
            (Names{"TieA", "TieB", "Zone", "Far", "Other"}));
  EXPECT_EQ(names(engine::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20, LayerMask::All(), false)),
            (Names{"TieA", "TieB", "Far", "Other"}));
  // Other is ruled out twice here, by its layer and by its distance of 8.5 against a reach of 7;
  // Far at 5.5 is still within it.
  EXPECT_EQ(names(engine::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 7, LayerMask(~(1u << 7)))),
            (Names{"TieA", "TieB", "Zone", "Far"}));
  // Into kept storage: the same hits, what it held before gone; nothing for a ray of no direction.
  std::vector<RaycastHit> kept(3);
  // The vector comes in with three blank hits and must leave with exactly four, so appending to
  // the old entries would fail the comparison.
  engine::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20, kept, LayerMask::All(), false);
  EXPECT_EQ(names(kept), (Names{"TieA", "TieB", "Far", "Other"}));
  EXPECT_EQ(kept[0].collider, tieA.GetComponent<engine::Collider>());
  EXPECT_NEAR(kept[0].distance, 2.5f, 1e-4f);
  // Four hits are still in the vector at this point, so finding it empty shows that a ray without
  // direction clears it too.
  engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, 20, kept);
  EXPECT_TRUE(kept.empty());
}

// The ramp is the plane y = x. The ball first touches it near x = 0.18, z = 0, then rolls towards
// -x across the diagonal x = z, the edge both triangles share. A single enter therefore also means
// that passing from one triangle to the other does not count as a new contact.
TEST_F(PhysicsTest, MeshColliderFilledFromCodeCarriesABody) {
  // A ramp of two triangles, tilted 45° about z.
  GameObject& ramp = GameObject::Create("Ramp");
  auto& mesh = ramp.AddComponent<engine::MeshCollider>();
  mesh.SetMesh({{-5, -5, -5}, {5, 5, -5}, {5, 5, 5}, {-5, -5, 5}}, {0, 1, 2, 0, 2, 3});
  // Indices 1 and 2 point past the only vertex. The ball still lands on the ramp afterwards, so
  // the refused call must leave the earlier mesh in place.
  EXPECT_THROW(mesh.SetMesh({{0, 0, 0}}, {0, 1, 2}), std::invalid_argument);
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({0, 2, 0});
  ball.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
  ball.AddComponent<Rigidbody>();
  auto& hooks = ball.AddComponent<HookRecorder>();
  Steps(150);
  EXPECT_EQ(hooks.enter, 1);
  ASSERT_GT(hooks.last.contactCount(), 0);
  // The normal points out of the ramp towards the ball that receives the hook: up and to the left,
  // (-0.7071, 0.7071, 0).
  Vector3 n = hooks.last.GetContact(0).normal;
  EXPECT_NEAR(n.x, -0.7071f, 0.01f);
  EXPECT_NEAR(n.y, 0.7071f, 0.01f);
  EXPECT_LT(ball.transform().Position().x, -0.5f) << "rolls down the slope";
}

TEST_F(PhysicsTest, SceneFileSetsBodiesCollidersJointsAndTheCollisionMatrix) {
  engine.LoadSceneText(R"({
    "objects": [
      {"name": "Settings", "components": [{"type": "PhysicsSettings", "ignoredLayerPairs": [[8, 9]]}]},
      {"name": "Floor", "layer": 8, "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Ghost", "layer": 9, "position": [3, 1, 0],
       "components": [{"type": "SphereCollider", "radius": 0.5},
                      {"type": "Rigidbody", "mass": 2, "drag": 0.5, "interpolation": "Interpolate",
                       "constraints": ["FreezeRotationX", "FreezeRotationZ"]}]},
      {"name": "Hanger", "position": [-3, 4, 0],
       "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 1},
                      {"type": "Rigidbody"},
                      {"type": "ConfigurableJoint", "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
                       "angularXMotion": "Locked", "angularYMotion": "Locked", "angularZMotion": "Locked",
                       "slerpDrive": [100, 1, 50], "rotationDriveMode": "Slerp"}]}
    ]})");
  // One second in all, long enough for Ghost to drop well past the floor despite its drag.
  engine.Frames(100, 0.01);
  GameObject* ghost = GameObject::Find("Ghost");
  GameObject* hanger = GameObject::Find("Hanger");
  ASSERT_TRUE(ghost && hanger);
  auto* rb = ghost->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->Mass(), 2);
  EXPECT_EQ(rb->Interpolation(), engine::RigidbodyInterpolation::Interpolate);
  // FreezeRotationZ is the second name in the list, so this fails if only the first one is kept.
  EXPECT_TRUE(engine::HasFlag(rb->Constraints(), engine::RigidbodyConstraints::FreezeRotationZ));
  // Had the floor stopped it, the sphere of radius 0.5 would rest at y = 0.5.
  EXPECT_LT(ghost->transform().Position().y, -1) << "layers 8 and 9 do not collide in this scene";
  EXPECT_NEAR(hanger->transform().Position().y, 4, 0.01f) << "welded by its joint";
  auto* joint = hanger->GetComponent<engine::ConfigurableJoint>();
  EXPECT_FLOAT_EQ(joint->SlerpDrive().positionSpring, 100);

  // The next scene starts from a matrix where everything collides again.
  engine.LoadSceneText(R"({"objects": [{"name": "Floor", "layer": 8, "position": [0, -0.5, 0],
      "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})");
  // The second scene has no PhysicsSettings object, so the pair ignored by the first must have
  // been reset by the load itself.
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 9));
}

TEST_F(PhysicsTest, BodyKeptAcrossLoadsMovesIntoTheNextLevelsWorld) {
  engine.LoadSceneText(R"({"objects": [{"name": "Floor", "position": [0, -0.5, 0],
      "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})");
  GameObject& keeper = Box("Keeper", {0, 0.5f, 0}, {1, 1, 1}, true);
  // Without this mark the load below would destroy the box, and the references to it and its
  // recorder would dangle.
  engine::DontDestroyOnLoad(keeper);
  auto& hooks = keeper.AddComponent<HookRecorder>();
  Steps(20);
  ASSERT_EQ(hooks.enter, 1);
  // The next level has its floor lower down: the kept box falls onto it and lands there.
  engine.LoadSceneText(R"({"objects": [{"name": "Floor2", "position": [0, -3.5, 0],
      "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})");
  Steps(200);
  // The new floor's top is at -3.5 + 0.5 = -3, and half the box's height puts its centre at -2.5.
  EXPECT_NEAR(keeper.transform().Position().y, -2.5f, 0.05f);
  // The recorder came along with the box, so its last entry must name the new floor and not a
  // leftover contact with the old one.
  EXPECT_EQ(hooks.log.back(), "stay Floor2");
}

}  // namespace
}  // namespace hwtest
