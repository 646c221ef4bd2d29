// An active puppet standing on the floor in its animated pose, drawn through a real GL context (Mesa's software
// renderer behind SDL's offscreen driver). Writes the frame to puppet-standing.png in the build
// folder; docs/puppet-standing.png is a copy of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/animator.h"
#include "engine/ragdoll/humanoid_puppet.h"
#include "engine/ragdoll/puppet.h"
#include "engine/render/image_file.h"
#include "engine/render/render_system.h"
#include "engine/window/gl_window.h"
#include "tests/support/offscreen_window.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

TEST(PuppetRender, StandsInItsAnimatedPose) {
  const int w = 360, h = 480;
  std::string error;
  std::unique_ptr<GLWindow> window = hwtest::OpenOffscreenWindow(w, h, &error);
  ASSERT_TRUE(window) << error;
  {
    hwtest::TestEngine e;
    engine::InputState::Of(*e).SetScreenSize(w, h);
    e.LoadSceneText(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [1.5, 1.35, 2.6],
       "components": [{"type": "Camera", "fieldOfView": 45}]},
      {"name": "Sun", "rotation": {"euler": [50, -30, 0]}, "components": [{"type": "Light"}]},
      {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Plane", "materials": ["#9aa0a8"]}]},
      {"name": "FloorBody", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})");
    GameObject& cam = *GameObject::Find("Cam");
    cam.transform().SetRotation(Quaternion::LookRotation(Vector3{0, 0.85f, 0} - cam.transform().Position()));

    // Lowered by what the bent knees take off the legs' length, so that the feet stand on the floor.
    GameObject& character = GameObject::Create("Character");
    character.transform().SetPosition({0, -0.09f, 0});
    HumanoidPuppetOptions opt;
    opt.visuals = true;
    HumanoidPuppet puppet = BuildHumanoidPuppet(character, opt);
    puppet.puppet->SetMode(PuppetMode::Active);
    // The clinch of a heel walker: knees in, hips back, fists up.
    Animator& anim = character.AddComponent<Animator>();
    AnimatorState clinch;
    clinch.name = "Clinch";
    AnimatorKeyframe k;
    auto bone = [&](const char* path, Vector3 euler) { k.pose.push_back({path, Quaternion::Euler(euler)}); };
    bone("Skeleton/Hips/Spine", {20, 0, 0});
    bone("Skeleton/Hips/Spine/Head", {-15, 0, 0});
    bone("Skeleton/Hips/LeftUpLeg", {-35, 0, -4});
    bone("Skeleton/Hips/LeftUpLeg/LeftLeg", {55, 0, 0});
    bone("Skeleton/Hips/LeftUpLeg/LeftLeg/LeftFoot", {-20, 0, 0});
    bone("Skeleton/Hips/RightUpLeg", {-35, 0, 4});
    bone("Skeleton/Hips/RightUpLeg/RightLeg", {55, 0, 0});
    bone("Skeleton/Hips/RightUpLeg/RightLeg/RightFoot", {-20, 0, 0});
    bone("Skeleton/Hips/Spine/LeftArm", {-50, 0, -25});
    bone("Skeleton/Hips/Spine/LeftArm/LeftForeArm", {-100, 0, 0});
    bone("Skeleton/Hips/Spine/RightArm", {-50, 0, 25});
    bone("Skeleton/Hips/Spine/RightArm/RightForeArm", {-100, 0, 0});
    clinch.keys.push_back(k);
    anim.SetStates({clinch});

    e.Frames(120);
    for (int i = 1; i < puppet.puppet->MuscleCount(); ++i) {
      const int parent = puppet.puppet->ParentLimb(i);
      const Quaternion rel = puppet.puppet->LimbBody(parent)->Rotation().Inverse() * puppet.puppet->LimbBody(i)->Rotation();
      const Quaternion want = puppet.puppet->TargetPose(parent).rotation.Inverse() * puppet.puppet->TargetPose(i).rotation;
      EXPECT_LT(Quaternion::Angle(rel, want), 5.0f) << puppet.limbs[size_t(i)]->Name();
    }
    RenderSystem& r = e->Subsystem<RenderSystem>();
    ASSERT_TRUE(r.DrawFrame());
    const std::vector<std::uint8_t> px = r.ReadPixels();
    ASSERT_EQ(px.size(), size_t(w * h * 4));
    // The limbs' colour covers a good part of the middle of the frame, and none of its edges.
    int body = 0, edge = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &px[size_t((y * w + x) * 4)];
        const bool pink = p[0] > 120 && p[1] < 90 && p[2] > 40 && p[2] < 170;
        if (!pink) continue;
        ++body;
        if (x < 10 || x >= w - 10 || y < 10 || y >= h - 10) ++edge;
      }
    EXPECT_GT(body, w * h / 60);
    EXPECT_EQ(edge, 0);
    // Into the build folder under CTest, else the temporary folder: never the source tree.
    const char* dir = std::getenv("HW_BINARY_DIR");
    const std::string out = dir ? std::string(dir) : std::filesystem::temp_directory_path().string();
    EXPECT_TRUE(WritePng(out + "/puppet-standing.png", w, h, px));
    r.ReleaseGpu();
  }
  window.reset();
}

}  // namespace
