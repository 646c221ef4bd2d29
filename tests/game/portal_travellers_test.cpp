// The portal travellers in real Bullet worlds: a loose body and the character's root passing a
// real portal pair, the character's lockout in real time, and the camera warning.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/portal/portal.h"
#include "engine/ragdoll/humanoid_puppet.h"
#include "engine/ragdoll/puppet.h"
#include "ozk_vantrel/camera_trigger.h"
#include "ozk_vantrel/portal_ragdoll_transit.h"
#include "ozk_vantrel/portal_rb_transit.h"
#include "rilv_utils/time_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;
using Ozk::Vantrel::CameraTrigger;
using Ozk::Vantrel::PortalRagdollTransit;
using Ozk::Vantrel::PortalRBTransit;

namespace {

bool Near(Vector3 a, Vector3 b, float tol = 1e-3f) { return Vector3::Distance(a, b) < tol; }

class Travellers : public ::testing::Test {
 protected:
  // A pair: A with a trigger reaching 3 m to each side of its plane, B with none (travellers
  // that come out of B are not sent back).
  void Pair(Vector3 aPos, Quaternion aRot, Vector3 bPos, Quaternion bRot) {
    GameObject& a = GameObject::Create("A");
    a.transform().SetPositionAndRotation(aPos, aRot);
    auto& box = a.AddComponent<BoxCollider>();
    box.SetSize({4, 4, 6});
    box.SetIsTrigger(true);
    GameObject& b = GameObject::Create("B");
    b.transform().SetPositionAndRotation(bPos, bRot);
    A = &a.AddComponent<Portal>();
    B = &b.AddComponent<Portal>();
    A->partner.Reset(B);
    B->partner.Reset(A);
  }

  PortalRBTransit& Box(Vector3 at, Vector3 velocity) {
    GameObject& o = GameObject::Create("Box");
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(velocity);
    return o.AddComponent<PortalRBTransit>();
  }

  // The character's root: a body without gravity, its flipping body as a child, and a ragdoll of
  // its own that the traveller carries along.
  PortalRagdollTransit& Character(Vector3 at, Vector3 velocity) {
    GameObject& root = GameObject::Create("Player");
    root.transform().SetPosition(at);
    root.AddComponent<SphereCollider>().SetRadius(0.3f);
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(velocity);
    body = &GameObject::Create("Body");
    body->transform().SetParent(&root.transform(), false);
    body->transform().SetLocalPosition({0, 0.5f, 0});
    body->transform().SetLocalRotation(Quaternion::AngleAxis(30, Vector3::Right()));
    GameObject& rig = GameObject::Create("Rig");
    rig.transform().SetPosition(at + Vector3{0, 0, -30});
    HumanoidPuppetOptions opt;
    opt.layer = 9;
    puppet = BuildHumanoidPuppet(rig, opt).puppet;
    puppet->SetMode(PuppetMode::Active);
    Physics::IgnoreLayerCollision(0, 9, true);  // the ragdoll lands on the root: keep them apart
    auto& t = root.AddComponent<PortalRagdollTransit>();
    t._bodyT.Reset(body);
    t._puppet.Reset(puppet);
    t.BeforeTeleport.Subscribe([this](GameObject* e) { before.push_back(e); });
    t.AfterTeleport.Subscribe([this, &t](GameObject* e) {
      after.push_back(e);
      atTeleport = {t.rb->Velocity(), t.transform().Position(), t.transform().Up(), t.transform().Forward(),
                    body->transform().Rotation()};
    });
    return t;
  }

  void Steps(int n) { e.Frames(n, 0.01); }

  hwtest::TestEngine e;
  Portal* A = nullptr;
  Portal* B = nullptr;
  GameObject* body = nullptr;
  Puppet* puppet = nullptr;
  std::vector<GameObject*> before, after;
  struct Snapshot {
    Vector3 velocity, position, up, forward;
    Quaternion body;
  } atTeleport;  // the root and body as the last executed Teleport left them
};

TEST_F(Travellers, ALooseBodyBetweenUprightPortalsKeepsItsWorldVelocity) {
  Pair({0, 1, 0}, Quaternion::Identity(), {30, 1, 10}, Quaternion::AngleAxis(90, Vector3::Up()));
  PortalRBTransit& box = Box({0.3f, 1, -4}, {0, 0, 5});
  box.rb->SetAngularVelocity({0, 2, 0});
  box.rb->SetAngularDrag(0);
  std::vector<GameObject*> entries;
  box.BeforeTeleport.Subscribe([&](GameObject* g) { entries.push_back(g); });
  Steps(100);
  const Vector3 p = box.transform().Position();
  EXPECT_GT(p.x, 25.0f) << "it came out at B";
  EXPECT_TRUE(Near(box.rb->Velocity(), {0, 0, 5}, 1e-3f));
  EXPECT_NEAR(box.rb->AngularVelocity().y, 2.0f, 0.05f);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], &A->gameObject());
}

TEST_F(Travellers, ALooseBodyThroughATiltedExitTurnsItsVelocityWithItsUpAxis) {
  // B faces down: its up axis is world +z, so a body leaves with its up turned from +y to +z.
  Pair({0, 1, 0}, Quaternion::Identity(), {30, 10, 10}, Quaternion::AngleAxis(90, Vector3::Right()));
  PortalRBTransit& box = Box({0, 1, -4}, {0, 0, 5});
  Steps(70);
  const Vector3 v = box.rb->Velocity();
  const Vector3 up = box.transform().Up();
  EXPECT_GT(box.transform().Position().x, 25.0f);
  EXPECT_NEAR(v.Magnitude(), 5.0f, 1e-3f);
  EXPECT_TRUE(Near(v, Quaternion::FromToRotation(Vector3::Up(), up) * Vector3{0, 0, 5}, 1e-3f));
}

TEST_F(Travellers, ALooseBodyIsMovedAtEveryCall) {
  Pair({0, 1, 0}, Quaternion::Identity(), {30, 1, 10}, Quaternion::AngleAxis(90, Vector3::Up()));
  PortalRBTransit& box = Box({0, 1, -8}, {0, 0, 0});
  Steps(1);
  box.Teleport({1, 2, 3}, Quaternion::Identity(), A->gameObject(), B->gameObject());
  box.Teleport({4, 5, 6}, Quaternion::Identity(), A->gameObject(), B->gameObject());
  EXPECT_TRUE(Near(box.transform().Position(), {4, 5, 6}));
}

TEST_F(Travellers, TheCharacterGoesStraightThroughWithItsSpeedAndStandsUprightFacingAwayFromTheExit) {
  Pair({0, 1, 0}, Quaternion::Identity(), {30, 1, 10}, Quaternion::AngleAxis(90, Vector3::Up()));
  PortalRagdollTransit& t = Character({0, 1, -2.5f}, {0, 0, 4});
  const Quaternion bodyBefore = body->transform().Rotation();
  Steps(60);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], &B->gameObject());
  EXPECT_TRUE(before.empty());
  EXPECT_TRUE(t._wentIn);
  EXPECT_FALSE(t.canTeleport);
  // The root's forward (+z) maps to B's −z, world −x: the velocity turned with it, speed kept.
  EXPECT_TRUE(Near(atTeleport.velocity, {-4, 0, 0}, 1e-3f));
  EXPECT_TRUE(Near(atTeleport.up, Vector3::Up()));
  const Vector3 away = atTeleport.position - B->transform().Position();
  EXPECT_TRUE(Near(atTeleport.forward, Vector3{away.x, 0, away.z}.Normalized()));
  // The body's own rotation mapped through the pair.
  const Quaternion mapped = Quaternion::AngleAxis(270, Vector3::Up()) * bodyBefore;
  EXPECT_LT(Quaternion::Angle(atTeleport.body, mapped), 0.1f);
  EXPECT_EQ(&body->transform().Parent()->gameObject(), &t.gameObject());
  EXPECT_EQ(puppet->Mode(), PuppetMode::Active);
}

TEST_F(Travellers, TheCharacterAtRestPassesWithZeroVelocity) {
  Pair({0, 1, 0}, Quaternion::Identity(), {30, 1, 10}, Quaternion::AngleAxis(90, Vector3::Up()));
  PortalRagdollTransit& t = Character({0, 1, -2.5f}, {0, 0, 0});
  Steps(2);
  t.transform().SetPosition({0, 1, 0.5f});
  t.rb->Teleport({0, 1, 0.5f}, Quaternion::Identity(), false);
  Steps(2);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(atTeleport.velocity, Vector3{});
  puppet->SetMode(PuppetMode::Kinematic);  // the mode it has is the mode it keeps
  t.canTeleport = true;
  t.Teleport({0, 1, 50}, Quaternion::Identity(), A->gameObject(), B->gameObject());
  EXPECT_EQ(puppet->Mode(), PuppetMode::Kinematic);
}

TEST_F(Travellers, TheRootStandsUprightWhateverTheTiltOfThePortals) {
  // Both planes tilted; the body keeps its mapped tilt while the root stands up.
  const Quaternion tiltA = Quaternion::AngleAxis(35, Vector3::Right());
  const Quaternion tiltB = Quaternion::AngleAxis(90, Vector3::Up()) * Quaternion::AngleAxis(-50, Vector3::Forward());
  Pair({0, 1, 0}, tiltA, {30, 1, 10}, tiltB);
  PortalRagdollTransit& t = Character({0, 1, -8}, {0, 0, 0});
  Steps(1);
  const Quaternion bodyBefore = body->transform().Rotation();
  const Quaternion rootMapped = Quaternion::AngleAxis(180, B->transform().Up()) * tiltB * tiltA.Inverse();
  t.Teleport({30.5f, 3, 10}, rootMapped, A->gameObject(), B->gameObject());
  EXPECT_TRUE(Near(t.transform().Up(), Vector3::Up()));
  EXPECT_TRUE(Near(t.transform().Position(), {30.5f, 3, 10}));
  EXPECT_LT(Quaternion::Angle(body->transform().Rotation(), rootMapped * bodyBefore), 0.1f);
  // Straight above the exit's origin there is no horizontal direction away from it: still upright.
  t.canTeleport = true;
  t.Teleport({30, 5, 10}, rootMapped, A->gameObject(), B->gameObject());
  EXPECT_TRUE(Near(t.transform().Up(), Vector3::Up()));
}

TEST_F(Travellers, ASecondTeleportWithinTheLockoutChangesNothingAndSlowMotionDoesNotStretchIt) {
  Pair({0, 1, 0}, Quaternion::Identity(), {30, 1, 10}, Quaternion::AngleAxis(90, Vector3::Up()));
  PortalRagdollTransit& t = Character({0, 1, -8}, {0, 0, 0});
  Steps(1);
  Rilv::Utils::TimeManager::Instance().AddLayer(0, 0.1f);
  t.Teleport({5, 1, 5}, Quaternion::Identity(), A->gameObject(), B->gameObject());
  ASSERT_EQ(after.size(), 1u);
  const Vector3 at = t.transform().Position();
  t.rb->SetVelocity({1, 0, 0});
  t.Teleport({9, 1, 9}, Quaternion::Identity(), A->gameObject(), B->gameObject());
  EXPECT_EQ(after.size(), 1u);
  EXPECT_TRUE(Near(t.transform().Position(), at));
  EXPECT_TRUE(Near(t.rb->Velocity(), {1, 0, 0}));
  t.rb->SetVelocity({});
  e.Seconds(0.9);  // real seconds, at a tenth of the speed
  EXPECT_FALSE(t.canTeleport);
  e.Seconds(0.15);
  EXPECT_TRUE(t.canTeleport);
  t.Teleport({9, 1, 9}, Quaternion::Identity(), A->gameObject(), B->gameObject());
  EXPECT_EQ(after.size(), 2u);
}

TEST_F(Travellers, TwoWarningsRaiseBeforeTeleportOnceAndOnlyTheCharacterIsWarned) {
  Pair({0, 1, 0}, Quaternion::Identity(), {30, 1, 10}, Quaternion::AngleAxis(90, Vector3::Up()));
  PortalRagdollTransit& t = Character({0, 1, -2.5f}, {0, 0, 4});
  PortalRBTransit& box = Box({5, 1, -8}, {0, 0, 0});
  CameraTrigger& warn = GameObject::Create("Warn").AddComponent<CameraTrigger>();
  warn._entryPlane.Reset(&A->gameObject());
  warn.ActivateCamTransition(*box.gameObject().GetComponent<Collider>());
  EXPECT_TRUE(before.empty());
  warn.ActivateCamTransition(*t.gameObject().GetComponent<Collider>());
  warn.ActivateCamTransition(*t.gameObject().GetComponent<Collider>());
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0], &A->gameObject());
  EXPECT_FALSE(t._wentIn);
  Steps(60);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(t._wentIn) << "armed again by the teleport";
}

}  // namespace
