// World poses are cached per transform: every case here reads a pose first (so it is cached), then
// changes something above or around it, and checks the next read against the pose composed afresh
// from the local values, bit for bit.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// The world pose composed from the chain's local values, with the same operations in the same
// order as the transform has always used.
Pose Composed(const Transform& t) {
  if (!t.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  Pose p = Composed(*t.Parent());
  Vector3 scaled = Vector3::Scale(p.scale, t.LocalPosition());
  return {p.position + p.rotation * scaled, (p.rotation * t.LocalRotation()).Normalized(),
          Vector3::Scale(p.scale, t.LocalScale())};
}

void ExpectFresh(const Transform& t, const std::string& where) {
  SCOPED_TRACE(where + ": " + t.gameObject().Name());
  Pose c = Composed(t);
  Vector3 p = t.Position();
  Quaternion q = t.Rotation();
  Vector3 s = t.LossyScale();
  EXPECT_EQ(p.x, c.position.x);
  EXPECT_EQ(p.y, c.position.y);
  EXPECT_EQ(p.z, c.position.z);
  EXPECT_EQ(q.x, c.rotation.x);
  EXPECT_EQ(q.y, c.rotation.y);
  EXPECT_EQ(q.z, c.rotation.z);
  EXPECT_EQ(q.w, c.rotation.w);
  EXPECT_EQ(s.x, c.scale.x);
  EXPECT_EQ(s.y, c.scale.y);
  EXPECT_EQ(s.z, c.scale.z);
}

// A turned, scaled, offset chain A/B/C and a second root D, every pose read once.
struct Tree {
  GameObject& a = Make("A", nullptr, {1, 2, 3}, {10, 20, 30}, {2, 2, 2});
  GameObject& b = Make("B", &a, {0, 1, 0}, {0, 45, 0}, {1, 0.5f, 1});
  GameObject& c = Make("C", &b, {1, 0, 0}, {30, 0, 0}, {1, 1, 3});
  GameObject& d = Make("D", nullptr, {-4, 0, 1}, {0, 0, 90}, {0.5f, 1, 1});

  static GameObject& Make(const char* name, GameObject* parent, Vector3 p, Vector3 euler, Vector3 s) {
    GameObject& o = GameObject::Create(name);
    if (parent) o.transform().SetParent(&parent->transform(), false);
    o.transform().SetLocalPosition(p);
    o.transform().SetLocalRotation(Quaternion::Euler(euler));
    o.transform().SetLocalScale(s);
    return o;
  }
  void ReadAll() {
    for (GameObject* o : {&a, &b, &c, &d}) (void)o->transform().Position();
  }
  void ExpectAllFresh(const std::string& where) {
    for (GameObject* o : {&a, &b, &c, &d}) ExpectFresh(o->transform(), where);
  }
};

}  // namespace

TEST(WorldPose, FollowsEveryChangeAboveIt) {
  hwtest::TestEngine engine;
  Tree t;
  struct Change {
    const char* name;
    void (*apply)(Tree&);
  };
  const Change changes[] = {
      {"root moved", [](Tree& t) { t.a.transform().SetLocalPosition({5, 0, 0}); }},
      {"root turned", [](Tree& t) { t.a.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
      {"root scaled", [](Tree& t) { t.a.transform().SetLocalScale({1, 3, 1}); }},
      {"middle translated", [](Tree& t) { t.b.transform().Translate({0, 0, 2}); }},
      {"middle rotated in world space", [](Tree& t) { t.b.transform().Rotate({0, 30, 0}, Space::World); }},
      {"middle looks at a point", [](Tree& t) { t.b.transform().LookAt({10, 0, 10}); }},
      {"root set in world space", [](Tree& t) { t.a.transform().SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(5, 5, 5)); }},
      {"leaf moved", [](Tree& t) { t.c.transform().SetLocalPosition({0, 0, 1}); }},
  };
  for (const Change& ch : changes) {
    t.ReadAll();
    ch.apply(t);
    t.ExpectAllFresh(ch.name);
  }
}

TEST(WorldPose, FollowsReparenting) {
  hwtest::TestEngine engine;
  Tree t;
  t.ReadAll();
  // The middle of the chain, with the leaf under it, to the other root keeping its local values:
  // both now hang from D.
  t.b.transform().SetParent(&t.d.transform(), false);
  t.ExpectAllFresh("under D, local values kept");
  // Back under A keeping the world pose: the pose read afterwards is the one composed from the
  // local values the move worked out, and the world position stays (to rounding).
  t.ReadAll();
  Vector3 before = t.c.transform().Position();
  t.b.transform().SetParent(&t.a.transform(), true);
  t.ExpectAllFresh("back under A, world pose kept");
  EXPECT_NEAR(t.c.transform().Position().x, before.x, 1e-4f);
  EXPECT_NEAR(t.c.transform().Position().y, before.y, 1e-4f);
  EXPECT_NEAR(t.c.transform().Position().z, before.z, 1e-4f);
  // To the root of the scene, then D moved: the detached chain no longer follows A or D.
  t.ReadAll();
  t.b.transform().SetParent(nullptr, false);
  t.ExpectAllFresh("detached");
  Vector3 detached = t.c.transform().Position();
  t.a.transform().SetLocalPosition({100, 0, 0});
  EXPECT_EQ(t.c.transform().Position().x, detached.x);
  t.ExpectAllFresh("old parent moved");
}

TEST(WorldPose, AWorldPoseSetUnderATurnedScaledParentReadsBackAndMovesTheChildren) {
  hwtest::TestEngine engine;
  Tree t;
  t.ReadAll();
  Transform& b = t.b.transform();
  b.SetPosition({3, -1, 2});
  b.SetRotation(Quaternion::Euler(0, 0, 60));
  t.ExpectAllFresh("middle set in world space");
  EXPECT_NEAR(b.Position().x, 3, 1e-4f);
  EXPECT_NEAR(b.Position().y, -1, 1e-4f);
  EXPECT_NEAR(b.Position().z, 2, 1e-4f);
  // The parent's inverse is read from its cache too.
  Vector3 back = t.a.transform().InverseTransformPoint(b.Position());
  EXPECT_NEAR(back.x, b.LocalPosition().x, 1e-4f);
  EXPECT_NEAR(back.y, b.LocalPosition().y, 1e-4f);
  EXPECT_NEAR(back.z, b.LocalPosition().z, 1e-4f);
}

TEST(WorldPose, InactiveAndDestroyedObjectsStayTrue) {
  hwtest::TestEngine engine;
  Tree t;
  t.ReadAll();
  // Moved while inactive, read while inactive and after it is active again.
  t.a.SetActive(false);
  t.a.transform().SetLocalPosition({0, 7, 0});
  t.ExpectAllFresh("inactive root moved");
  t.a.SetActive(true);
  t.ExpectAllFresh("active again");
  // Asked to be destroyed, then its parent moves before the end of the frame: it still reads true
  // (its OnDestroy may read it), and the siblings' poses are not disturbed by its going.
  GameObject& sibling = Tree::Make("Sibling", &t.a, {0, 0, 5}, {0, 0, 0}, {1, 1, 1});
  t.ReadAll();
  (void)sibling.transform().Position();
  Destroy(&t.b);
  t.a.transform().SetLocalRotation(Quaternion::Euler(0, 10, 0));
  ExpectFresh(t.c.transform(), "parent moved after the destroy request");
  engine.Frames(1);
  ExpectFresh(sibling.transform(), "after the destruction");
  EXPECT_EQ(t.a.transform().ChildCount(), 1);
  // Kept across loads: detached from its parent with its world pose, and a fresh root from then on.
  Vector3 world = sibling.transform().Position();
  DontDestroyOnLoad(sibling);
  EXPECT_EQ(sibling.transform().Parent(), nullptr);
  ExpectFresh(sibling.transform(), "made persistent");
  EXPECT_NEAR(sibling.transform().Position().z, world.z, 1e-4f);
  t.a.transform().SetLocalPosition({50, 0, 0});
  EXPECT_NEAR(sibling.transform().Position().x, world.x, 1e-4f);
}
