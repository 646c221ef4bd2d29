// Poses that physics writes (the step's write-back, interpolation between steps, a teleport) reach
// the objects under the body at once, although their world poses are cached from the last read.
#include <cstring>
#include <vector>

#include "tests/support/physics_fixture.h"

namespace hwtest {

class PoseWriteBack : public PhysicsTest {};

TEST_F(PoseWriteBack, ObjectsUnderAMovedBodyFollowItOnTheNextRead) {
  GameObject& box = Box("Box", {0, 5, 0}, {1, 1, 1}, true);
  GameObject& marker = GameObject::Create("Marker");
  marker.transform().SetParent(&box.transform(), false);
  marker.transform().SetLocalPosition({0, 1, 0});
  auto expectOnTop = [&](const char* where) {
    SCOPED_TRACE(where);
    const engine::Transform& b = box.transform();
    Vector3 expected = b.TransformPoint({0, 1, 0});
    Vector3 m = marker.transform().Position();
    EXPECT_EQ(m.x, expected.x);
    EXPECT_EQ(m.y, expected.y);
    EXPECT_EQ(m.z, expected.z);
  };
  (void)marker.transform().Position();
  Steps(10);
  EXPECT_LT(box.transform().Position().y, 5.0f);
  expectOnTop("falling");

  box.GetComponent<Rigidbody>()->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
  (void)marker.transform().Position();
  engine.Frames(3, 0.004);  // frames shorter than the step: interpolated poses between steps
  expectOnTop("interpolated");

  (void)marker.transform().Position();
  box.GetComponent<Rigidbody>()->Teleport({3, 8, -2}, Quaternion::Euler(0, 0, 90));
  expectOnTop("teleported");
  EXPECT_NEAR(marker.transform().Position().x, 2.0f, 1e-4f);  // turned on its side: up is -x
}

// The write-back gives each moved object the body's pose moved back by its centre of mass, bit for
// bit as Rigidbody::Position works it out, whether the centre sits at the object's origin (poses
// taken as they are where that is exact) or not, and for poses with zeros in them (upright, at
// x = 0, frozen axes), where multiplying by the identity can turn a signed zero.
TEST_F(PoseWriteBack, TheObjectStandsExactlyWhereItsBodyIs) {
  Floor();
  struct Case {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    engine::RigidbodyConstraints constraints;
    bool offCentre;  // centre of mass set away from the object's origin
    bool twoPieces;  // a second box on a child object: the centre moves off the origin
  };
  const Case cases[] = {
      {"tumbling", {2, 3, 1}, Quaternion::Euler(30, 40, 50), engine::RigidbodyConstraints::None, false, false},
      {"upright at x = 0 and z = 0",
       {0, 1, 0},
       Quaternion::Identity(),
       engine::RigidbodyConstraints::None,
       false,
       false},
      {"frozen turns, at x = 0",
       {0, 2, -3},
       Quaternion::Identity(),
       engine::RigidbodyConstraints::FreezeRotation,
       false,
       false},
      {"frozen x, turned",
       {0, 2.5f, 3},
       Quaternion::Euler(10, 0, 20),
       engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezeRotationY,
       false,
       false},
      {"centre set off the origin",
       {-3, 2, 0},
       Quaternion::Euler(0, 25, 15),
       engine::RigidbodyConstraints::None,
       true,
       false},
      {"two pieces", {4, 2, -2}, Quaternion::Euler(5, 0, 35), engine::RigidbodyConstraints::None, false, true},
  };
  std::vector<GameObject*> objects;
  for (const Case& c : cases) {
    GameObject& o = Box(c.name, c.position, {0.5f, 0.5f, 0.5f}, true);
    o.transform().SetRotation(c.rotation);
    auto* rb = o.GetComponent<Rigidbody>();
    rb->SetConstraints(c.constraints);
    if (c.offCentre) rb->SetCenterOfMass({0.1f, -0.05f, 0.2f});
    if (c.twoPieces) {
      GameObject& piece = GameObject::Create("Piece");
      piece.transform().SetParent(&o.transform(), false);
      piece.transform().SetLocalPosition({0.5f, 0, 0});
      piece.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.25f, 0.5f});
    }
    objects.push_back(&o);
  }
  const auto sameBits = [](Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int step = 0; step < 150; ++step) {
    Steps(1);
    for (size_t i = 0; i < objects.size(); ++i) {
      SCOPED_TRACE(cases[i].name);
      const auto* rb = objects[i]->GetComponent<Rigidbody>();
      ASSERT_TRUE(sameBits(objects[i]->transform().Position(), rb->Position())) << "step " << step;
    }
  }
  // They fell and landed: the poses written were the moving ones.
  for (size_t i = 0; i < objects.size(); ++i) EXPECT_LT(objects[i]->transform().Position().y, cases[i].position.y);
}

// A body on a child object of another body is written after its parent, whatever order Bullet
// lists them in, so that it ends where the simulation has it and not moved along by its parent's
// write: through becoming nested, its body switched off and on again while nested, and leaving.
TEST_F(PoseWriteBack, ABodyUnderAnotherBodyEndsWhereItsBodyIs) {
  Floor();
  GameObject& child = Box("Child", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, true);  // made first: Bullet lists it first
  GameObject& parent = Box("Parent", {2, 4, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* childBody = child.GetComponent<Rigidbody>();
  const auto expectWhereItsBodyIs = [&](const char* phase, int steps) {
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      const Vector3 drawn = child.transform().Position(), simulated = childBody->Position();
      ASSERT_NEAR(drawn.x, simulated.x, 1e-4f) << phase << ", step " << i;
      ASSERT_NEAR(drawn.y, simulated.y, 1e-4f) << phase << ", step " << i;
      ASSERT_NEAR(drawn.z, simulated.z, 1e-4f) << phase << ", step " << i;
    }
  };
  expectWhereItsBodyIs("apart", 3);
  child.transform().SetParent(&parent.transform(), true);
  expectWhereItsBodyIs("nested", 20);
  childBody->SetEnabled(false);
  Steps(1);
  childBody->SetEnabled(true);
  expectWhereItsBodyIs("nested, its body back", 20);
  child.transform().SetParent(nullptr, true);
  expectWhereItsBodyIs("apart again", 20);
  EXPECT_LT(parent.transform().Position().y, 4.0f);  // the parent fell meanwhile
}

}  // namespace hwtest

namespace hwtest {
namespace {

// Bodies and static pieces leave the world in an order of their own and others come: every moving
// body's pose still reaches its own object, and nobody else's.
TEST_F(PoseWriteBack, EachBodysPoseReachesItsOwnObjectWhateverLeftTheWorldBefore) {
  std::vector<GameObject*> objects;
  auto add = [&](int i) {
    const bool body = i % 3 != 1;  // two bodies, then a static piece
    GameObject& o = Box("O" + std::to_string(i), {i * 3.0f, body ? 5.0f : -5.0f, 0}, {1, 1, 1}, body);
    if (body) {
      Rigidbody& rb = *o.GetComponent<Rigidbody>();
      rb.SetUseGravity(false);
      rb.SetVelocity({0, 0, 1.0f + static_cast<float>(i)});
    }
    objects.push_back(&o);
  };
  for (int i = 0; i < 12; ++i) add(i);
  Steps(1);
  for (int i : {0, 4, 7, 1, 11, 5}) objects[static_cast<size_t>(i)]->SetActive(false);
  Steps(1);
  for (int i = 12; i < 15; ++i) add(i);
  objects[3]->SetActive(false);
  Steps(10);
  for (GameObject* o : objects) {
    Rigidbody* rb = o->GetComponent<Rigidbody>();
    if (!o->ActiveSelf() || !rb) continue;
    SCOPED_TRACE(o->Name());
    EXPECT_EQ(o->transform().Position().z, rb->Position().z) << "where its own body is";
    EXPECT_GT(o->transform().Position().z, 0.05f) << "and it moved";
  }
}

}  // namespace
}  // namespace hwtest
