// Contacts: begin/stay/end, what a contact record carries, layers, and the cases where bodies or
// colliders change while they touch.
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

TEST_F(PhysicsTest, RestingBoxBeginsStaysAndEndsItsContactWhenLifted) {
  GameObject& floor = Floor();
  auto& floorHooks = floor.AddComponent<HookRecorder>();
  GameObject& box = Box("Box", {0, 0.6f, 0}, {1, 1, 1}, true);
  auto& hooks = box.AddComponent<HookRecorder>();
  Steps(100);
  EXPECT_EQ(hooks.enter, 1);
  EXPECT_EQ(hooks.exit, 0);
  EXPECT_GT(hooks.stay, 80) << "a stay every step, asleep or not";
  EXPECT_EQ(floorHooks.enter, 1) << "both sides hear of it";
  int stays = hooks.stay;
  Steps(10);
  EXPECT_EQ(hooks.stay, stays + 10);

  box.GetComponent<Rigidbody>()->SetVelocity({0, 5, 0});
  Steps(10);
  EXPECT_EQ(hooks.enter, 1);
  EXPECT_EQ(hooks.exit, 1);
  EXPECT_EQ(floorHooks.exit, 1);
  ASSERT_TRUE(hooks.lastValid);
  EXPECT_EQ(hooks.last.contactCount(), 0) << "an exit carries no points";
  EXPECT_EQ(hooks.last.gameObject(), &floor);
}

TEST_F(PhysicsTest, ContactRecordNamesTheOtherPartyWithNormalsTowardsUs) {
  // The floor piece is a child collider of a heavy static-free body: the other party's object is
  // the body's, its collider the child's.
  GameObject& floor = Floor();
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({0, 2, 0});
  auto& sphere = ball.AddComponent<engine::SphereCollider>();
  Rigidbody& rb = ball.AddComponent<Rigidbody>();
  rb.SetMass(2);
  auto& hooks = ball.AddComponent<HookRecorder>();
  auto& floorHooks = floor.AddComponent<HookRecorder>();
  while (hooks.enter == 0 && engine->clock().frameCount < 200) Steps(1);
  ASSERT_EQ(hooks.enter, 1);
  const engine::Collision& c = hooks.last;
  EXPECT_EQ(c.gameObject(), &floor);
  EXPECT_EQ(c.collider(), floor.GetComponent<engine::Collider>());
  EXPECT_EQ(c.rigidbody(), nullptr);
  EXPECT_EQ(c.thisCollider(), &sphere);
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-4f) << "out of the floor, towards the ball";
  EXPECT_NEAR(c.GetContact(0).point.y, 0, 0.05f);
  // Dropped 1.5 m: about 5.4 m/s when it lands; the other party (the floor) moves up relative to it.
  EXPECT_GT(c.relativeVelocity().y, 4.5f);
  // The floor stops it: an impulse of about m·v upwards on the ball.
  EXPECT_NEAR(c.impulse().y, 2 * c.relativeVelocity().y, 2.5f);
  EXPECT_GT(c.impulse().y, 0);

  const engine::Collision& f = floorHooks.last;
  EXPECT_EQ(f.gameObject(), &ball);
  EXPECT_EQ(f.rigidbody(), &rb);
  EXPECT_NEAR(f.GetContact(0).normal.y, -1, 1e-4f) << "the floor sees the normal out of the ball";
  EXPECT_NEAR(f.impulse().y, -c.impulse().y, 1e-4f);
}

TEST_F(PhysicsTest, NormalRuleHoldsWhicheverWasAddedFirst) {
  // Bullet's body order follows insertion order; re-adding swaps it. The normal must not care.
  for (bool floorFirst : {true, false}) {
    TestEngine e;
    GameObject* floor = nullptr;
    auto makeFloor = [&] {
      floor = &GameObject::Create("Floor");
      floor->transform().SetPosition({0, -0.5f, 0});
      floor->AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
    };
    if (floorFirst) makeFloor();
    GameObject& box = GameObject::Create("Box");
    box.transform().SetPosition({0, 0.5f, 0});
    box.AddComponent<engine::BoxCollider>();
    box.AddComponent<Rigidbody>();
    auto& hooks = box.AddComponent<HookRecorder>();
    if (!floorFirst) makeFloor();
    e.Frames(20, 0.01);
    box.GetComponent<Rigidbody>()->SetIsKinematic(true);  // a re-add
    e.Frames(1, 0.01);
    box.GetComponent<Rigidbody>()->SetIsKinematic(false);
    e.Frames(1, 0.01);
    ASSERT_GT(hooks.last.contactCount(), 0);
    for (auto& p : hooks.last.contacts()) EXPECT_NEAR(p.normal.y, 1, 1e-4f) << (floorFirst ? "floor first" : "box first");
  }
}

TEST_F(PhysicsTest, CollisionMatrixAndLayerChangesFilterContacts) {
  GameObject& floor = Floor();
  floor.SetLayer(8);
  GameObject& box = Box("Box", {0, 2, 0}, {1, 1, 1}, true);
  box.SetLayer(9);
  auto& hooks = box.AddComponent<HookRecorder>();
  engine::Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
  Steps(100);
  EXPECT_EQ(hooks.enter, 0);
  EXPECT_LT(box.transform().Position().y, -1) << "fell through the ignored layer";

  // Moved to a layer that collides: it lands on the floor from above again.
  box.transform().SetPosition({0, 2, 0});
  box.GetComponent<Rigidbody>()->SetVelocity({});
  box.SetLayer(10);
  Steps(100);
  EXPECT_EQ(hooks.enter, 1);
  EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.05f);

  // Ignoring a pair that is touching ends the contact.
  engine::Physics::IgnoreLayerCollision(8, 10);
  Steps(3);
  EXPECT_EQ(hooks.exit, 1);
}

TEST_F(PhysicsTest, KinematicSwitchInContactKeepsTheContact) {
  Floor();
  GameObject& box = Box("Box", {0, 1.5f, 0}, {1, 1, 1}, true);
  Rigidbody& rb = *box.GetComponent<Rigidbody>();
  // Freezes the body as it lands, as sticky feet do.
  struct Freezer : engine::Component {
    int enters = 0;
    void OnCollisionEnter(const engine::Collision&) override {
      ++enters;
      auto* r = gameObject().GetComponent<Rigidbody>();
      r->SetAngularVelocity({});
      r->SetVelocity({});
      r->SetIsKinematic(true);
    }
  };
  auto& freezer = box.AddComponent<Freezer>();
  auto& hooks = box.AddComponent<HookRecorder>();
  Steps(100);
  ASSERT_EQ(freezer.enters, 1);
  EXPECT_TRUE(rb.IsKinematic());
  EXPECT_EQ(hooks.exit, 0) << "no lift-off reported for a landing that froze the body";
  EXPECT_GT(hooks.stay, 50);
  float y = box.transform().Position().y;
  EXPECT_NEAR(y, 0.5f, 0.1f);

  rb.SetIsKinematic(false);
  Steps(30);
  EXPECT_EQ(hooks.enter, 1);
  EXPECT_EQ(hooks.exit, 0);
  EXPECT_NEAR(box.transform().Position().y, y, 0.02f) << "rests again";

  rb.SetVelocity({0, 6, 0});  // a jump: dynamic again, leaves for good
  Steps(10);
  EXPECT_EQ(hooks.exit, 1);
}

TEST_F(PhysicsTest, DisabledOrDestroyedColliderEndsItsContactsAndTakesPartInNothing) {
  GameObject& floor = Floor();
  auto& floorHooks = floor.AddComponent<HookRecorder>();
  GameObject& a = Box("A", {-2, 0.5f, 0}, {1, 1, 1}, true);
  GameObject& b = Box("B", {2, 0.5f, 0}, {1, 1, 1}, true);
  auto& hooksA = a.AddComponent<HookRecorder>();
  Steps(20);
  ASSERT_EQ(floorHooks.enter, 2);

  a.GetComponent<engine::Collider>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(hooksA.exit, 1);
  EXPECT_EQ(floorHooks.exit, 1);
  Steps(50);
  EXPECT_LT(a.transform().Position().y, -0.5f) << "falls through: the body has no collider left";
  EXPECT_FALSE(engine::Physics::Raycast({-2, 5, 0}, {0, -1, 0}, 4.4f));

  engine::Destroy(&b);
  Steps(2);
  EXPECT_EQ(floorHooks.exit, 2);
  EXPECT_EQ(floorHooks.last.gameObject(), nullptr) << "the other party is gone";

  // Enabled again, a collider takes part again.
  a.transform().SetPosition({-2, 1, 0});
  a.GetComponent<Rigidbody>()->SetVelocity({});
  a.GetComponent<engine::Collider>()->SetEnabled(true);
  Steps(50);
  EXPECT_NEAR(a.transform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(hooksA.enter, 2);
}

TEST_F(PhysicsTest, ListenerAddedMidContactHearsABeginWithAFullRecord) {
  // Nobody listens while the box lands and settles; then each side gains a listener in turn.
  GameObject& floor = Floor();
  GameObject& box = Box("Box", {0, 0.6f, 0}, {1, 1, 1}, true);
  Steps(30);
  auto& hooks = box.AddComponent<HookRecorder>();
  Steps(1);
  EXPECT_EQ(hooks.enter, 1) << "a begin, not a stay of a contact it never heard begin";
  EXPECT_EQ(hooks.stay, 0);
  ASSERT_GT(hooks.last.contactCount(), 0);
  EXPECT_EQ(hooks.last.gameObject(), &floor);
  EXPECT_NEAR(hooks.last.GetContact(0).normal.y, 1, 1e-3f);
  EXPECT_EQ(hooks.last.collider(), floor.GetComponent<engine::Collider>()) << "the points' other collider";
  EXPECT_GT(hooks.last.impulse().y, 0) << "the floor holds it up";

  Steps(5);
  auto& floorHooks = floor.AddComponent<HookRecorder>();
  Steps(1);
  EXPECT_EQ(floorHooks.enter, 1) << "the other side begins when it starts listening";
  EXPECT_EQ(hooks.enter, 1);
  EXPECT_EQ(hooks.stay, 6) << "while this side carries on";
  ASSERT_GT(floorHooks.last.contactCount(), 0);
  EXPECT_EQ(floorHooks.last.gameObject(), &box);
  EXPECT_NEAR(floorHooks.last.GetContact(0).normal.y, -1, 1e-3f);

  // The box's listener goes and another comes: that one begins afresh; the floor's carries on.
  engine::Destroy(&hooks);
  Steps(2);
  auto& again = box.AddComponent<HookRecorder>();
  Steps(1);
  EXPECT_EQ(again.enter, 1);
  EXPECT_EQ(floorHooks.enter, 1);
  EXPECT_EQ(floorHooks.exit, 0);
  box.GetComponent<Rigidbody>()->SetVelocity({0, 5, 0});
  Steps(10);
  EXPECT_EQ(again.exit, 1);
  EXPECT_EQ(floorHooks.exit, 1);
}

TEST_F(PhysicsTest, StayHookAddedMidContactSeesTheContactAsItIsNow) {
  // While the box's only listener hooks begins, its stays need not be refilled; a stay hook that
  // comes later sees the contact as it is then, while the box slides and once it has gone to sleep,
  // not as it was when the box landed.
  struct BeginOnly : engine::Component {
    int enter = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++enter; }
  };
  engine->registry().Add<BeginOnly>("BeginOnly");
  Floor();
  GameObject& box = Box("Box", {0, 0.55f, 0}, {1, 1, 1}, true);
  Rigidbody& rb = *box.GetComponent<Rigidbody>();
  auto& begin = box.AddComponent<BeginOnly>();
  Steps(30);
  ASSERT_EQ(begin.enter, 1);
  rb.SetVelocity({4, 0, 0});
  Steps(10);
  auto check = [&](const char* when) {
    auto& hooks = box.AddComponent<HookRecorder>();
    Steps(1);
    EXPECT_EQ(hooks.stay, 1) << when;
    ASSERT_GT(hooks.last.contactCount(), 0) << when;
    const float x = box.transform().Position().x;
    for (const engine::ContactPoint& cp : hooks.last.contacts()) {
      EXPECT_NEAR(cp.point.x, x, 0.55f) << when << ": under the box where it is now";
      EXPECT_NEAR(cp.normal.y, 1, 1e-3f) << when;
    }
    EXPECT_NEAR(hooks.last.relativeVelocity().x, -rb.Velocity().x, 0.5f) << when;
    EXPECT_GT(hooks.last.impulse().y, 0) << when;
    engine::Destroy(&hooks);
    Steps(1);
  };
  ASSERT_GT(box.transform().Position().x, 0.3f);
  check("sliding");
  Steps(500);
  EXPECT_GT(box.transform().Position().x, 1.0f);
  EXPECT_LT(rb.Velocity().Magnitude(), 0.01f);
  check("asleep");
  EXPECT_EQ(begin.enter, 1);
}

TEST_F(PhysicsTest, KeptContactReadsAsAbsentOnceWhatItNamesIsDestroyed) {
  // A cart (a body) with its bumper on a child object; a ball lands on the bumper and keeps the
  // contact record, points and all, after the hook, and a point and a copy of the record apart.
  // The points' colliders are the record's: the ball's and the bumper piece, not the cart.
  Floor();
  GameObject& cart = GameObject::Create("Cart");
  cart.transform().SetPosition({0, 0.25f, 0});
  cart.AddComponent<engine::BoxCollider>().SetSize({3, 0.5f, 1});
  Rigidbody& cartBody = cart.AddComponent<Rigidbody>();
  cartBody.SetMass(10);
  GameObject& bumper = Box("Bumper", {0, 0.75f, 0}, {1, 0.5f, 1}, false);
  bumper.transform().SetParent(&cart.transform(), true);
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({0, 2, 0});
  auto& ballCollider = ball.AddComponent<engine::SphereCollider>();
  ball.AddComponent<Rigidbody>();
  auto& hooks = ball.AddComponent<HookRecorder>();
  while (hooks.enter == 0 && engine->clock().frameCount < 200) Steps(1);
  ASSERT_EQ(hooks.enter, 1);
  const engine::Collision kept = hooks.last;
  ASSERT_GT(kept.contactCount(), 0);
  const engine::ContactPoint point = kept.GetContact(0);
  const engine::Collision copied = kept;
  EXPECT_EQ(kept.collider(), bumper.GetComponent<engine::Collider>());
  EXPECT_EQ(copied.collider(), bumper.GetComponent<engine::Collider>());
  EXPECT_EQ(copied.thisCollider(), &ballCollider);

  // The bumper goes: its collider reads as absent, the cart and its body are still there.
  engine::Destroy(&bumper);
  Steps(1);
  EXPECT_EQ(kept.collider(), nullptr);
  EXPECT_EQ(copied.collider(), nullptr);
  EXPECT_GT(copied.contactCount(), 0) << "the points stay, their piece reads as absent";
  EXPECT_EQ(kept.rigidbody(), &cartBody);
  EXPECT_EQ(kept.gameObject(), &cart);

  // The cart goes, then the ball's own collider: nothing the record names is left.
  engine::Destroy(&cart);
  Steps(1);
  EXPECT_EQ(kept.rigidbody(), nullptr);
  EXPECT_EQ(kept.gameObject(), nullptr);
  EXPECT_EQ(kept.transform(), nullptr);
  EXPECT_EQ(kept.thisCollider(), &ballCollider);
  engine::Destroy(&ballCollider);
  Steps(1);
  EXPECT_EQ(kept.thisCollider(), nullptr);
  EXPECT_EQ(copied.thisCollider(), nullptr);
  EXPECT_GT(point.normal.y, 0.9f) << "the values themselves stay as they were";
}

// A stay's points are read from the step only when a hook asks for them: a copy taken before
// anything was read holds what the step left, for as long as it is kept, whatever the record it came
// from reads at later steps.
TEST_F(PhysicsTest, ACopyOfAContactTakenBeforeAnyReadHoldsItsStep) {
  struct Keeper : engine::Component {
    int stays = 0, keepAt = 0;
    engine::Collision kept;
    Vector3 keptImpulse, keptVelocity;
    int keptCount = 0;
    float keptSeparation = 0;
    void OnCollisionStay(const engine::Collision& c) override {
      if (++stays != keepAt) return;
      kept = c;  // before any read of c
      keptImpulse = c.impulse();
      keptVelocity = c.relativeVelocity();
      keptCount = c.contactCount();
      keptSeparation = c.GetContact(0).separation;
    }
  };
  Floor();
  GameObject& box = Box("Box", {0, 0.6f, 0}, {1, 1, 1}, true);
  Keeper& keeper = box.AddComponent<Keeper>();
  keeper.keepAt = 5;  // still settling: the impulse and the points change from step to step
  Steps(30);
  ASSERT_GE(keeper.stays, 10);
  ASSERT_GT(keeper.keptCount, 0);
  // Pushed along the floor meanwhile: the record's values are long since others.
  box.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
  Steps(5);
  EXPECT_EQ(keeper.kept.contactCount(), keeper.keptCount);
  EXPECT_EQ(keeper.kept.GetContact(0).separation, keeper.keptSeparation);
  EXPECT_EQ(keeper.kept.impulse(), keeper.keptImpulse);
  EXPECT_EQ(keeper.kept.relativeVelocity(), keeper.keptVelocity);
  const engine::Collision again = keeper.kept;
  EXPECT_EQ(again.impulse(), keeper.keptImpulse);
}

// A body switched to kinematic leaves Bullet and comes back, between steps or from a hook of the
// pair itself: the stays it hears next hand out the same points whether or not a hook read the ones
// before.
TEST_F(PhysicsTest, AStayAcrossAReaddHandsOutTheSamePointsReadOrNot) {
  struct Switcher : engine::Component {
    int at = -1, stays = 0;
    void OnCollisionStay(const engine::Collision&) override {
      if (++stays == at) gameObject().GetComponent<Rigidbody>()->SetIsKinematic(true);
    }
  };
  struct Reader : engine::Component {
    bool readEveryStay = false, readNext = false;
    int count = -1;
    float separation = 0;
    Vector3 impulse;
    void OnCollisionStay(const engine::Collision& c) override {
      if (!readEveryStay && !std::exchange(readNext, false)) return;
      count = c.contactCount();
      separation = count > 0 ? c.GetContact(0).separation : 0;
      impulse = c.impulse();
    }
  };
  auto run = [this](bool fromAHook, bool readEveryStay) {
    TestEngine e;
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    GameObject& box = Box("Box", {0, 0.52f, 0}, {1, 1, 1}, true);
    Switcher& switcher = box.AddComponent<Switcher>();
    Reader& reader = box.AddComponent<Reader>();
    reader.readEveryStay = readEveryStay;
    if (fromAHook) switcher.at = 15;
    e.Frames(20, 0.01);
    if (!fromAHook) box.GetComponent<Rigidbody>()->SetIsKinematic(true);
    reader.readNext = true;
    e.Frames(1, 0.01);
    return std::make_tuple(reader.count, reader.separation, reader.impulse);
  };
  for (bool fromAHook : {false, true}) {
    SCOPED_TRACE(fromAHook ? "switched from a hook" : "switched between steps");
    const auto [count, separation, impulse] = run(fromAHook, false);
    const auto [everyCount, everySeparation, everyImpulse] = run(fromAHook, true);
    ASSERT_GT(everyCount, 0);
    EXPECT_EQ(count, everyCount);
    EXPECT_EQ(separation, everySeparation);
    EXPECT_EQ(impulse, everyImpulse);
  }
}

TEST_F(PhysicsTest, CompoundChildColliderFollowsItsObjectAndReportsToBothObjects) {
  Floor();
  // A body with a foot below it on a child object; turning the child swings the foot round.
  GameObject& root = GameObject::Create("Root");
  root.transform().SetPosition({0, 3, 0});
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
  root.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
  auto& rootHooks = root.AddComponent<HookRecorder>();
  GameObject& pivot = GameObject::Create("Pivot");
  pivot.transform().SetParent(&root.transform(), false);
  GameObject& foot = GameObject::Create("Foot");
  foot.transform().SetParent(&pivot.transform(), false);
  foot.transform().SetLocalPosition({0, -2, 0});
  auto& footBox = foot.AddComponent<engine::BoxCollider>();
  footBox.SetSize({0.5f, 0.5f, 0.5f});
  auto& footHooks = foot.AddComponent<HookRecorder>();
  Steps(2);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider, root.GetComponent<engine::SphereCollider>());
  ASSERT_TRUE(engine::Physics::Raycast({0, 1.5f, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider, &footBox);
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_NEAR(hit.point.y, 1.25f, 1e-3f);

  // The pivot turns half a turn: the foot is above the body now.
  pivot.transform().SetLocalRotation(Quaternion::AngleAxis(180, {1, 0, 0}));
  Steps(1);
  ASSERT_TRUE(engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider, &footBox);
  EXPECT_NEAR(hit.point.y, 5.25f, 1e-3f);

  // Back down and lowered onto the floor: the foot touches, and both the foot's object and the
  // body's object hear of it.
  pivot.transform().SetLocalRotation(Quaternion::Identity());
  rb.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  rb.SetUseGravity(true);
  Steps(150);
  EXPECT_EQ(footHooks.enter, 1);
  EXPECT_EQ(rootHooks.enter, 1);
  EXPECT_EQ(rootHooks.last.thisCollider(), &footBox);
  EXPECT_NEAR(root.transform().Position().y, 2.25f, 0.05f);
}

TEST_F(PhysicsTest, AColumnOfPiecesOnOneBodyNamesEachPieceAsItGrowsTurnsAndLands) {
  // A body whose pieces hang in a column under a pivot, as a heel stack does: few enough for
  // Bullet's own tree over the compound's children, and more than that (a tree built shallow).
  Floor();
  for (int pieces : {3, 65, 200}) {
    GameObject& root = GameObject::Create("Root");
    root.transform().SetPosition({0, 0.2f * static_cast<float>(pieces) + 3, 0});
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    GameObject& pivot = GameObject::Create("Pivot");
    pivot.transform().SetParent(&root.transform(), false);
    std::vector<engine::BoxCollider*> column;
    auto addPiece = [&] {
      GameObject& piece = GameObject::Create("Piece");
      piece.transform().SetParent(&pivot.transform(), false);
      piece.transform().SetLocalPosition({0, -0.2f * static_cast<float>(column.size() + 1), 0});
      column.push_back(&piece.AddComponent<engine::BoxCollider>());
      column.back()->SetSize({0.4f, 0.2f, 0.4f});
    };
    for (int i = 0; i < pieces; ++i) addPiece();
    Steps(2);
    const float top = root.transform().Position().y;
    engine::RaycastHit hit;
    for (size_t i : {size_t{0}, column.size() / 2, column.size() - 1}) {
      const float y = top - 0.2f * static_cast<float>(i + 1);
      ASSERT_TRUE(engine::Physics::Raycast({-5, y, 0}, {1, 0, 0}, 20, hit)) << pieces << " " << i;
      EXPECT_EQ(hit.collider, column[i]) << pieces << " " << i;
      EXPECT_EQ(hit.rigidbody, &rb);
    }
    // One more piece at the bottom, and the column swung out along +x: each piece is found where
    // its object is.
    addPiece();
    pivot.transform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
    Steps(1);
    const float reach = 0.2f * static_cast<float>(column.size());
    ASSERT_TRUE(engine::Physics::Raycast({reach, top + 5, 0}, {0, -1, 0}, 20, hit)) << pieces;
    EXPECT_EQ(hit.collider, column.back()) << pieces;
    ASSERT_TRUE(engine::Physics::Raycast({0.2f, top + 5, 0}, {0, -1, 0}, 20, hit)) << pieces;
    EXPECT_EQ(hit.collider, column.front()) << pieces;

    // Hanging down again and let fall: the lowest piece lands, and the body comes to rest on it.
    pivot.transform().SetLocalRotation(Quaternion::Identity());
    rb.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    rb.SetUseGravity(true);
    auto& hooks = root.AddComponent<HookRecorder>();
    Steps(300);
    EXPECT_EQ(hooks.enter, 1) << pieces;
    EXPECT_EQ(hooks.last.thisCollider(), column.back()) << pieces;
    EXPECT_NEAR(root.transform().Position().y, reach + 0.1f, 0.05f) << pieces;
    engine::Destroy(&root);
    Steps(1);
  }
}

TEST_F(PhysicsTest, ThrowingHookIsLoggedAndTheStepGoesOn) {
  Floor();
  struct Thrower : engine::Component {
    void OnCollisionEnter(const engine::Collision&) override { throw std::runtime_error("boom"); }
  };
  GameObject& a = Box("A", {0, 0.6f, 0}, {1, 1, 1}, true);
  a.AddComponent<Thrower>();
  auto& hooks = a.AddComponent<HookRecorder>();
  LogCapture log;
  Steps(30);
  EXPECT_TRUE(log.Contains("OnCollisionEnter"));
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(hooks.enter, 1);
}

TEST_F(PhysicsTest, HooksRunInColliderIdOrderWhateverOrderBulletHoldsThePairsIn) {
  // Boxes side by side on the floor and against each other, their ids spread over several bytes by
  // objects made in between, and added to Bullet in the reverse of their id order.
  struct OrderRecorder : engine::Component {
    std::vector<std::pair<std::int64_t, std::int64_t>>* log = nullptr;
    void OnCollisionEnter(const engine::Collision& c) override {
      log->push_back({c.thisCollider()->GetInstanceID(), c.collider()->GetInstanceID()});
    }
  };
  std::vector<std::pair<std::int64_t, std::int64_t>> log;
  GameObject& floor = Floor();
  floor.AddComponent<OrderRecorder>().log = &log;
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    for (int k = 0; k < 40 * i; ++k) GameObject::Create("Filler");
    GameObject& b = Box("Box", {i * 0.999f - 6, 0.5f, 0}, {1, 1, 1}, true);
    b.AddComponent<OrderRecorder>().log = &log;
    boxes.push_back(&b);
  }
  ASSERT_GT(boxes.back()->GetComponent<engine::Collider>()->GetInstanceID(), 256);
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) (*it)->SetActive(false);
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) (*it)->SetActive(true);
  Steps(1);
  // Twelve box-floor pairs and the eleven between neighbours, each heard by both sides.
  ASSERT_EQ(log.size(), 2u * (12 + 11));
  for (size_t i = 0; i + 1 < log.size(); i += 2) {
    const auto [self, other] = log[i];
    EXPECT_LT(self, other) << "the lower id's side first";
    EXPECT_EQ(log[i + 1], std::make_pair(other, self)) << "then the other side of the same pair";
    if (i >= 2) {
      EXPECT_LT(log[i - 2], log[i]) << "pairs in key order";
    }
  }
}

}  // namespace
}  // namespace hwtest
