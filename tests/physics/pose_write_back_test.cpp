// Poses that physics writes (the step's write-back, interpolation between steps, a teleport) reach
// the objects under the body at once, although their world poses are cached from the last read.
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

}  // namespace hwtest
