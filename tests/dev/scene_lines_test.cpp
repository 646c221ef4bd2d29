// The wireframes' geometry and the pick under the pointer, on a real physics world: a box
// collider's twelve edges at its corners, a trigger and a portal plane in their own colours, a
// follow camera's target, and the object that the main camera sees at a screen point.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/dev/field_editor.h"
#include "app/dev/scene_lines.h"
#include "engine/input/input_state.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

namespace {

using app::dev::SceneLine;

// Each test loads this small scene, runs at least one frame, and compares what the tools report
// with numbers worked out from the text here. CollectSceneLines fills a list of segments marked by
// kind, and PickObject turns a screen point into an object. The last test edits a collider through
// its field and then asks both the physics world and the lines, which must agree on the new size.
const char* kScene = R"({"name": "Lines", "objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fieldOfView": 60}, {"type": "CameraFollowerXZ", "_target": "Box"}]},
  {"name": "Box", "position": [0, 0, 0], "scale": [2, 1, 1],
   "components": [{"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0]}]},
  {"name": "Zone", "position": [5, 0, 0], "components": [{"type": "SphereCollider", "isTrigger": true}]},
  {"name": "Gate", "position": [0, 0, 20], "scale": [3, 4, 1], "components": [{"type": "Portal"}]}
]})";

// The list mixes all kinds, so each check filters for its own.
int Count(const std::vector<SceneLine>& lines, SceneLine::Kind k) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [k](const SceneLine& l) { return l.kind == k; }));
}

TEST(SceneLines, CollidersTriggersPortalPlanesAndCameraTargets) {
  hwtest::TestEngine engine;
  engine.LoadSceneText(kScene);
  engine.Frames(1);
  std::vector<SceneLine> lines;
  app::dev::CollectSceneLines(*engine, lines);
  // Twelve edges mean one box: the sphere is a trigger and must not be counted here.
  ASSERT_EQ(Count(lines, SceneLine::Collider), 12);
  // The extremes start far outside the scene, so the first end point replaces them.
  float maxX = -1e9f, maxY = -1e9f, minY = 1e9f, maxZ = -1e9f;
  for (const SceneLine& l : lines)
    if (l.kind == SceneLine::Collider)
      for (engine::Vector3 p : {l.a, l.b}) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        minY = std::min(minY, p.y);
        maxZ = std::max(maxZ, p.z);
      }
  // Size 1 halved is 0.5, times the x scale of 2 gives 1.
  EXPECT_FLOAT_EQ(maxX, 1) << "half the size, times the object's scale";
  // The centre is at y = 1 and half the height is 1, so the box runs from 0 to 2.
  EXPECT_FLOAT_EQ(minY, 0) << "around the centre";
  EXPECT_FLOAT_EQ(maxY, 2);
  EXPECT_FLOAT_EQ(maxZ, 1.5f);
  // Each circle is drawn as 24 segments, 72 in all.
  EXPECT_EQ(Count(lines, SceneLine::Trigger), 3 * 24) << "three circles";
  EXPECT_EQ(Count(lines, SceneLine::PortalPlane), 4 + 1) << "its square and its facing";
  EXPECT_EQ(Count(lines, SceneLine::CameraTarget), 3 + 1) << "a cross on the target and a line to it";
}

TEST(SceneLines, APickFindsTheColliderUnderThePointElseNothing) {
  hwtest::TestEngine engine;
  engine.LoadSceneText(kScene);
  engine.Frames(2);
  const float w = static_cast<float>(engine::InputState::Of(*engine).ScreenWidth()),
              h = static_cast<float>(engine::InputState::Of(*engine).ScreenHeight());
  // The camera is at y = 0, level with the box's lower face, so the exact middle of the screen
  // would lie on its edge; the 10 pixels move the point onto the box.
  engine::GameObject* centre = app::dev::PickObject(*engine, w / 2, h / 2 + 10);
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->Name(), "Box");
  EXPECT_EQ(app::dev::PickObject(*engine, 2, 2), nullptr) << "the sky in a corner";
}

TEST(SceneLines, AColliderEditedInTheInspectorIsTheOneThePhysicsWorldHas) {
  hwtest::TestEngine engine;
  engine.LoadSceneText(kScene);
  engine.Frames(1);
  // The ray runs along z from -10 to 20 at y = 1, the box's middle height, so only the width
  // decides whether it hits.
  auto probe = [] { return engine::Physics::Raycast({4, 1, -10}, {0, 0, 1}, 30); };
  EXPECT_FALSE(probe()) << "x = 4 is beside the box (half its width is 1)";
  engine::GameObject* box = engine->scenes().Active().Find("Box");
  auto* collider = box->GetComponent<engine::BoxCollider>();
  const engine::ComponentTypeInfo* type = engine->registry().Find("BoxCollider");
  // The new half width is 6 / 2 times the scale of 2, which is 6, so the box now covers x = 4.
  // Height and depth keep their values.
  ASSERT_EQ(app::dev::ApplyFieldText(*collider, *type, *type->FindField("size"), "[6, 2, 3]"), "");
  // The probe comes after a frame has run with the new size.
  engine.Frames(1);
  EXPECT_TRUE(probe()) << "the wider box is in the world";
  std::vector<SceneLine> lines;
  app::dev::CollectSceneLines(*engine, lines);
  // Zero is a fair start because the box is centred on x = 0, so its right side is positive.
  float maxX = 0;
  for (const SceneLine& l : lines)
    if (l.kind == SceneLine::Collider) maxX = std::max({maxX, l.a.x, l.b.x});
  EXPECT_FLOAT_EQ(maxX, 6) << "and in the wireframe";
}

}  // namespace
