// Spline and SplinePositioner as scene components: world space through the object's transform,
// and the positioner's pose along the spline.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_positioner.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, double tol, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

class SplineScene : public ::testing::Test {
 protected:
  GameObject& Find(const char* path) { return *e->scenes().Active().Find(path); }
  hwtest::TestEngine e;
};

TEST_F(SplineScene, QueriesAreInWorldSpaceAndFollowTheObject) {
  // A straight spline of length 10 along local x, on an object turned 90° about y (local x →
  // world −z), moved, and scaled by 2 along its local x: 20 long in the world.
  e.LoadSceneText(R"({"objects": [
    {"name": "Slide", "position": [1, 2, 3], "rotation": {"euler": [0, 90, 0]}, "scale": [2, 1, 1],
     "components": [{"type": "Spline", "points": [[0, 0, 0], {"position": [4, 0, 0], "up": [0, 1, 0]}, [10, 0, 0]]}]}]})");
  Spline& s = *Find("Slide").GetComponent<Spline>();
  EXPECT_NEAR(s.CalculateLength(), 20.0, 1e-5);
  EXPECT_NEAR(s.CalculateLength(0.25, 0.75), 10.0, 1e-5);

  SplineSample p = s.Project({5, 7, -12});
  EXPECT_NEAR(p.percent, 15.0 / 20.0, 1e-6);
  ExpectNear(p.position, {1, 2, -12}, 1e-4);
  ExpectNear(p.forward, {0, 0, -1}, 1e-5);
  ExpectNear(p.up, {0, 1, 0}, 1e-5);
  ExpectNear(s.EvaluatePosition(0.5), {1, 2, -7}, 1e-4);

  // Moving the object moves the answers; so does changing the points.
  Find("Slide").transform().SetPosition({1, 12, 3});
  ExpectNear(s.Project({5, 7, -12}).position, {1, 12, -12}, 1e-4);
  s.SetPoints({{{0, 0, 0}}, {{5, 0, 0}}});
  EXPECT_NEAR(s.CalculateLength(), 10.0, 1e-5);
}

TEST_F(SplineScene, PositionerAxesAlongTheSplineAtTheEndsAndBeyond) {
  // A straight run along +z whose up turns from +y to +x (a banked slide), then the positioner
  // moved to distances before, inside and past it.
  e.LoadSceneText(R"({"objects": [
    {"name": "Slide", "components": [{"type": "Spline", "points": [
       {"position": [0, 0, 0], "up": [0, 1, 0]}, {"position": [0, 0, 8], "up": [1, 0, 0]}]}]},
    {"name": "Rider", "components": [{"type": "SplinePositioner", "spline": "Slide", "distance": 2}]}]})");
  e.Frames(1);  // Start places the rider at its authored distance
  Transform& rider = Find("Rider").transform();
  auto& pos = *Find("Rider").GetComponent<SplinePositioner>();
  ExpectNear(rider.Position(), {0, 0, 2}, 1e-5, "authored distance");

  const double s2 = std::sqrt(0.5);
  struct Case { double distance; Vector3 position; Vector3 up; double kept; };
  const Case cases[] = {
      {0, {0, 0, 0}, {0, 1, 0}, 0},
      {4, {0, 0, 4}, {float(s2), float(s2), 0}, 4},
      {8, {0, 0, 8}, {1, 0, 0}, 8},
      {8.5, {0, 0, 8}, {1, 0, 0}, 8},    // past the end: stays at the end
      {1e6, {0, 0, 8}, {1, 0, 0}, 8},
      {-3, {0, 0, 0}, {0, 1, 0}, 0},     // before the start: at the start
  };
  for (const Case& c : cases) {
    pos.SetDistance(c.distance);
    ExpectNear(rider.Position(), c.position, 1e-5, "position");
    ExpectNear(rider.Forward(), {0, 0, 1}, 1e-5, "forward");
    ExpectNear(rider.Up(), c.up, 1e-5, "up");
    EXPECT_NEAR(pos.Distance(), c.kept, 1e-9);
  }

  // Another spline, set from code: the positioner measures along it from then on.
  GameObject& other = GameObject::Create("Other");
  other.transform().SetPosition({10, 0, 0});
  Spline& bend = other.AddComponent<Spline>();
  bend.SetPoints({{{0, 0, 0}}, {{5, 0, 0}}});
  pos.SetSpline(&bend);
  pos.SetDistance(3);
  ExpectNear(rider.Position(), {13, 0, 0}, 1e-5);
  ExpectNear(rider.Forward(), {1, 0, 0}, 1e-5);
}

TEST_F(SplineScene, BadPointsAreRejectedWithTheirPlace) {
  try {
    e.LoadSceneText(R"({"objects": [{"name": "S", "components": [
      {"type": "Spline", "points": [[0, 0, 0], {"position": [1, 0, 0], "upp": [0, 1, 0]}]}]}]})");
    FAIL() << "a misspelt key was accepted";
  } catch (const SceneError& err) {
    EXPECT_NE(std::string(err.what()).find("upp"), std::string::npos) << err.what();
    EXPECT_NE(std::string(err.what()).find("points/1"), std::string::npos) << err.what();
  }
}

}  // namespace
