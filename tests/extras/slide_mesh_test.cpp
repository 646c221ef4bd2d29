// A slide built from its spline in a real world: a ball dropped into the trough runs down inside it.
#include "engine/spline/slide_mesh_component.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/spline/spline.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

TEST(SlideMesh, BallRunsDownInsideTheTrough) {
  hwtest::TestEngine e;
  // A slide turned and moved as a whole, bending to the right as it drops.
  e.LoadSceneText(R"({"objects": [
    {"name": "Slide", "position": [3, 1, -2], "rotation": {"euler": [0, 30, 0]}, "components": [
      {"type": "Spline", "points": [[0, 10, 0], [0, 7.5, 6], [2, 4.5, 12], [6, 2, 16], [11, 1, 18]]},
      {"type": "MeshCollider"},
      {"type": "MeshRenderer"},
      {"type": "SlideMesh", "radius": 1.2, "arcDegrees": 200, "sides": 20, "stepLength": 0.3, "doubleSided": true}]}]})");
  GameObject& slide = *e->scenes().Active().Find("Slide");
  const Spline& spline = *slide.GetComponent<Spline>();
  const SlideMesh& mesh = *slide.GetComponent<SlideMesh>();
  ASSERT_GT(mesh.TriangleCount(), 0);
  EXPECT_EQ(slide.GetComponent<MeshCollider>()->Indices().size(), size_t(mesh.TriangleCount() * 3));
  // Drawn from both sides: twice the collider's triangles.
  ASSERT_NE(slide.GetComponent<MeshRenderer>()->CustomMesh(), nullptr);
  EXPECT_EQ(slide.GetComponent<MeshRenderer>()->CustomMesh()->TriangleCount(), 2 * mesh.TriangleCount());

  GameObject& ball = GameObject::Create("Ball");
  const SplineSample start = spline.Evaluate(0.02);
  ball.transform().SetPosition(start.position + start.up * 0.6f);
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  ball.AddComponent<Rigidbody>().SetMass(1);

  double furthest = 0;
  for (int i = 0; i < 800; ++i) {
    e.Frames(1, 0.01);
    const Vector3 p = ball.transform().Position();
    const SplineSample near = spline.Project(p);
    furthest = std::max(furthest, near.percent);
    // Inside the trough: within its radius of the cross-section's centre, above the floor line.
    const Vector3 centre = near.position + near.up * 1.2f;
    ASSERT_LT(Vector3::Distance(p, centre), 1.2f - 0.25f + 0.05f) << "step " << i;
    if (near.percent > 0.97) break;
  }
  EXPECT_GT(furthest, 0.9);
}

}  // namespace
