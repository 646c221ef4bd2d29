// The portal's contract with its travellers, in real Bullet worlds: tracking from the trigger
// volume, the transit test once per physics step right after the step, the mapping through the
// pair, and no guard beyond the band.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/portal/portal.h"
#include "engine/portal/portal_mapping.h"
#include "engine/portal/portal_traveller.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

struct Call {
  Vector3 position;
  Quaternion rotation;
  GameObject* entry;
  GameObject* exit;
  Vector3 at;  // where the traveller was when called
  bool inStep;
  std::int64_t step;
};

// Records every call and, when asked, takes the pose it is handed.
struct RecordingTraveller : Component, PortalTraveller {
  std::vector<Call> calls;
  bool move = false;
  std::int64_t* stepCounter = nullptr;
  void Teleport(Vector3 p, Quaternion r, GameObject& entry, GameObject& exit) override {
    calls.push_back({p, r, &entry, &exit, transform().Position(), Engine::Current().clock().inFixedStep,
                     stepCounter ? *stepCounter : 0});
    if (move) transform().SetPositionAndRotation(p, r);
  }
  bool UseThreshold() const override { return true; }
  Vector3 Position() const override { return transform().Position(); }
};

// Counts physics steps: FixedUpdate runs once before each.
struct StepCounter : Component {
  std::int64_t steps = 0;
  void FixedUpdate() override { ++steps; }
};

class PortalContract : public ::testing::Test {
 protected:
  PortalContract() {
    counter = &GameObject::Create("Counter").AddComponent<StepCounter>();
    // A at the origin facing +z, with a trigger reaching 3 m to each side; B off A's plane, turned
    // a quarter turn, with no trigger of its own.
    GameObject& a = GameObject::Create("A");
    a.AddComponent<BoxCollider>().SetSize({4, 4, 6});
    a.GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject& b = GameObject::Create("B");
    b.transform().SetPositionAndRotation({20, 0, 10}, Quaternion::AngleAxis(90, Vector3::Up()));
    portalA = &a.AddComponent<Portal>();
    portalB = &b.AddComponent<Portal>();
    portalA->partner.Reset(portalB);
    portalB->partner.Reset(portalA);
  }

  RecordingTraveller& Traveller(Vector3 at, Vector3 velocity) {
    GameObject& o = GameObject::Create("Traveller");
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().SetRadius(0.25f);
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(velocity);
    auto& t = o.AddComponent<RecordingTraveller>();
    t.stepCounter = &counter->steps;
    return t;
  }
  void Steps(int n) { e.Frames(n, 0.01); }

  hwtest::TestEngine e;
  StepCounter* counter = nullptr;
  Portal* portalA = nullptr;
  Portal* portalB = nullptr;
};

TEST_F(PortalContract, ATravellerInTheBandIsCalledEveryStepWithThePoseMirroredThroughThePair) {
  RecordingTraveller& t = Traveller({0.5f, 0.2f, -5}, {0, 0, 3});
  // Steps until the traveller has crossed the whole band, counting those that ended inside it.
  int inBand = 0;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    if (std::fabs(t.transform().Position().z) < 1) ++inBand;
  }
  ASSERT_GT(inBand, 50);
  ASSERT_EQ(static_cast<int>(t.calls.size()), inBand);
  for (size_t i = 1; i < t.calls.size(); ++i) EXPECT_EQ(t.calls[i].step, t.calls[i - 1].step + 1);

  const Call& first = t.calls.front();
  // Called in the step in which the traveller entered the band, with its position after that step.
  EXPECT_TRUE(first.inStep);
  EXPECT_GT(first.at.z, -1.0f);
  EXPECT_LT(first.at.z, -1.0f + 3 * 0.01f + 1e-4f);
  EXPECT_EQ(first.entry, &portalA->gameObject());
  EXPECT_EQ(first.exit, &portalB->gameObject());
  // B's local (-x, y, -z) of the traveller's point in A: B's local x is world -z, local z world +x.
  EXPECT_NEAR(first.position.x, 20 - first.at.z, 1e-4f);
  EXPECT_NEAR(first.position.y, first.at.y, 1e-4f);
  EXPECT_NEAR(first.position.z, 10 + first.at.x, 1e-4f);
  // Half a turn about B's up after B's quarter turn: three quarters about world up.
  EXPECT_LT(Quaternion::Angle(first.rotation, Quaternion::AngleAxis(270, Vector3::Up())), 0.05f);
}

TEST_F(PortalContract, TrackingOutlivesTheVolumeAndNothingElseIsChecked) {
  RecordingTraveller& t = Traveller({0, 0, -2.5f}, {0, 0, 0});
  Steps(3);  // inside the volume, outside the band: tracked, not called
  EXPECT_EQ(portalA->TrackedCount(), 1);
  EXPECT_TRUE(t.calls.empty());
  // Far outside the volume and beside the opening, but within 1 m of A's plane.
  t.transform().SetPosition({10, 5, 0.9f});
  Steps(2);
  EXPECT_EQ(t.calls.size(), 2u);
  t.transform().SetPosition({10, 5, 1.0f});  // |p.z| < 1 strictly
  Steps(2);
  EXPECT_EQ(t.calls.size(), 2u);
}

TEST_F(PortalContract, ANewEntryTracksTheTravellerOnceMore) {
  RecordingTraveller& t = Traveller({0, 0, -2.5f}, {0, 0, 0});
  Steps(2);
  t.transform().SetPosition({0, 0, -8});
  Steps(2);
  t.transform().SetPosition({0, 0, -2.5f});
  Steps(2);
  EXPECT_EQ(portalA->TrackedCount(), 2);
  t.transform().SetPosition({0, 0, 0.5f});
  Steps(1);
  EXPECT_EQ(t.calls.size(), 2u) << "two entries, two calls in one step";
}

TEST_F(PortalContract, AClosedPortalMovesNothingAndOpeningItAgainResumes) {
  RecordingTraveller& t = Traveller({0, 0, -2.5f}, {0, 0, 0});
  t.move = true;
  portalA->Close();
  Steps(2);
  t.transform().SetPosition({0, 0, 0.2f});
  Steps(3);
  EXPECT_TRUE(t.calls.empty());
  portalA->Open();
  Steps(1);
  ASSERT_EQ(t.calls.size(), 1u);
  // It took the pose: it stands 0.2 m on B's far side and is no longer in A's band.
  EXPECT_NEAR(t.transform().Position().x, 19.8f, 1e-4f);
  Steps(3);
  EXPECT_EQ(t.calls.size(), 1u);
}

TEST_F(PortalContract, ADestroyedTravellerIsDroppedAndAPortalWithoutPartnerMovesNothing) {
  RecordingTraveller& t = Traveller({0, 0, -2.5f}, {0, 0, 0});
  Steps(2);
  Destroy(&t.gameObject());
  Steps(2);
  EXPECT_EQ(portalA->TrackedCount(), 0);
  RecordingTraveller& u = Traveller({0, 0, -2.5f}, {0, 0, 0});
  Steps(2);
  portalA->partner.Reset();
  u.transform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_TRUE(u.calls.empty());
}

TEST(PortalMapping, ScaleOfTheEntryPlaneSetsTheBandAndTheMirroredOffset) {
  hwtest::TestEngine e;
  GameObject& a = GameObject::Create("A");
  a.transform().SetLocalScale({2, 2, 0.5f});
  GameObject& b = GameObject::Create("B");
  b.transform().SetPosition({0, 0, 10});
  const Vector3 p = PortalLocal(a.transform(), {1, 1, 0.4f});
  EXPECT_NEAR(p.z, 0.8f, 1e-6f);  // inside a band of 0.5 m
  const Vector3 q = PortalMapPoint(b.transform(), p);
  EXPECT_NEAR(q.x, -0.5f, 1e-6f);
  EXPECT_NEAR(q.y, 0.5f, 1e-6f);
  EXPECT_NEAR(q.z, 10 - 0.8f, 1e-6f);
}

}  // namespace
