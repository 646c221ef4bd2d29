// The demo scenes of the reusable components, loaded from the assets folder and played headless
// with their own input timelines, as `heelwalker --headless --scene scenes/demos/<name>.json
// --input assets/scenes/demos/<name>.timeline` plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "ozk_utils/health_ui.h"
#include "ozk_utils/ragdoll_manager.h"
#include "ozk_utils/stack.h"
#include "ozk_vantrel/ragdoll/flipper.h"
#include "ozk_utils/touch_stick.h"
#include "game/pool_manager.h"
#include "game/runner.h"
#include "rilv_utils/level_manager.h"
#include "tests/game/comps_fixture.h"

namespace {

// Without HW_SOURCE_DIR the path is relative, so the tests then find their scenes only when run
// from the source root.
std::string AssetsDir() {
  const char* src = std::getenv("HW_SOURCE_DIR");
  return std::string(src ? src : ".") + "/assets";
}

class DemoScenesTest : public compstest::CompsTest {
 protected:
  // Loads the demo and its timeline (times from the start of the run).
  void Start(const std::string& name) {
    // The build list is read as well, but the demo is loaded by its path and not by an index, so
    // its build index stays -1.
    e_->scenes().LoadBuildList(AssetsDir());
    e_->scenes().LoadAssetFile("scenes/demos/" + name + ".json");
    std::ifstream in(AssetsDir() + "/scenes/demos/" + name + ".timeline");
    std::stringstream text;
    text << in.rdbuf();
    timeline_ = engine::InputTimeline::Parse(text.str(), name + ".timeline");
  }
  // Builds a scene from text, with no file behind it to load again, so a restart falls back on
  // build index -1 and is refused. It uses a log capture of its own and provokes a message, so
  // call it only after log_ has been checked.
  void LoadSceneTextNoFile() {
    Load(R"({"objects": [{"name": "Demo", "components": [{"type": "LevelManager"}]}]})");
    hwtest::LogCapture log;
    Get<Rilv::Utils::LevelManager>("Demo").Restart();
    Frame();
    EXPECT_TRUE(log.Contains("cannot load scene -1"));
  }
  // Captures from the start of each test, before the demo loads, so a complaint during loading
  // also fails the checks for an empty log.
  hwtest::LogCapture log_;
};

TEST_F(DemoScenesTest, Health) {
  Start("health");
  Run(1.7);
  auto& bar = Get<engine::Image>("Bag/Bar/Fill");
  // Three hits take 45 from 100, which leaves a fill of 0.55.
  EXPECT_NEAR(bar.fillAmount(), 0.55f, 1e-4) << "three hits of 15";
  EXPECT_FLOAT_EQ(bar.color.a, 1);
  const float tilt = engine::Vector3::Angle(Obj("Bag").transform().Up(), engine::Vector3::Up());
  EXPECT_GT(tilt, 4) << "the bag sways";
  // The bar hangs below the swaying bag in the hierarchy, so it is level only if the bag's tilt is
  // taken out of its rotation. The tilt check above makes sure there was something to take out.
  EXPECT_NEAR(engine::Quaternion::Angle(bar.transform().Rotation(), engine::Quaternion::Identity()), 0, 0.01f) << "the bar stays level";
  Run(3.0);
  EXPECT_FLOAT_EQ(bar.color.a, 0) << "faded after the show time and the fade";
  Run(1.0);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1) << "healed";
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

TEST_F(DemoScenesTest, Rig) {
  Start("rig");
  auto& rig = Get<Ozk::Vantrel::Ragdoll::Flipper>("Rig");
  Run(0.4);
  EXPECT_NE(rig.LeftFootJoint(), nullptr) << "standing, welded to the floor";
  Run(1.0);  // clinched, then released at 1.3 s
  EXPECT_FALSE(rig.IsClinched());
  EXPECT_EQ(rig.LeftFootJoint(), nullptr) << "the feet let go";
  float top = 0, turned = 0;
  // The highest point and the largest tilt can fall in different frames, so both are tracked frame
  // by frame. At 60 frames a second the 25 frames take the run from 1.4 s to about 1.82 s, where
  // the next clinch comes.
  for (int i = 0; i < 25; ++i) {
    Frame();
    top = std::max(top, Obj("Rig/Pelvis").transform().Position().y);
    turned = std::max(turned, engine::Vector3::Angle(Obj("Rig/Pelvis").transform().Up(), engine::Vector3::Up()));
  }
  EXPECT_GT(top, 1.5f) << "thrown up";
  // More than 90 degrees from upright means that the pelvis has passed the horizontal and points
  // downwards.
  EXPECT_GT(turned, 90) << "and flipping";
  Run(1.45);  // clinched in the air at 1.82 s, landed, welded once the 1 s had passed
  EXPECT_TRUE(rig.IsClinched());
  EXPECT_NE(rig.LeftFootJoint(), nullptr);
  EXPECT_NE(rig.RightFootJoint(), nullptr);
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

TEST_F(DemoScenesTest, Ragdoll) {
  Start("ragdoll");
  auto& m = Get<Ozk::Utils::RagdollManager>("Hero/Ragdoll");
  Run(1.4);
  EXPECT_FALSE(m.IsActive());
  // Taken at 1.4 s while the ragdoll is still inactive, as the standing height that the collapse
  // is measured against.
  const float headY = Obj("Hero/Ragdoll/Head").transform().Position().y;
  Run(1.5);
  EXPECT_TRUE(m.IsActive());
  EXPECT_LT(m.gameObject().transform().Find("Head")->Position().y, headY - 0.8f) << "collapsed";
  // This brings the run to 4.4 s, by which time the timeline has switched the ragdoll off again.
  Run(1.5);
  EXPECT_FALSE(m.IsActive());
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

TEST_F(DemoScenesTest, Stack) {
  Start("stack");
  auto& stack = Get<Ozk::Utils::Stack>("Pile");
  Run(2.7);
  EXPECT_EQ(stack.Count(), 12);
  // Links() counts the links that exist, not those in use: 51 are there while the pile holds only
  // 12.
  EXPECT_EQ(stack.Links().size(), 51u);
  Run(0.5);
  EXPECT_TRUE(Obj("Pile").transform().Find("Link(Clone)") != nullptr);
  Run(2.2);
  EXPECT_EQ(stack.Count(), 10);
  Run(1.0);
  EXPECT_EQ(stack.Count(), 70) << "Space released: 60 more";
  // The count goes from 10 to 70, which goes with 69 links. The 51 existing ones are used first,
  // so 69 - 51 = 18 are new.
  EXPECT_EQ(stack.Links().size(), 69u) << "made only past the 51 made ahead";
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

TEST_F(DemoScenesTest, Motion) {
  Start("motion");
  Run(2.9);
  const engine::Vector3 target = Obj("Carousel/Target").transform().Position();
  EXPECT_LT(engine::Vector3::Distance(Obj("Follower").transform().Position(), target), 2.0f) << "close behind";
  Run(0.3);  // stopped at 3 s
  const engine::Vector3 stopped = Obj("Follower").transform().Position();
  Run(1.0);
  // Compared exactly: between 3.2 s and 4.2 s the follower may not creep at all.
  EXPECT_EQ(Obj("Follower").transform().Position(), stopped);
  Run(2.0);
  EXPECT_NE(Obj("Follower").transform().Position(), stopped) << "following again from 5 s";
  for (int i = 1; i <= 5; ++i) {
    const float x = Obj("Cloud" + std::to_string(i)).transform().Position().x;
    EXPECT_GE(x, -13.01f);
    EXPECT_LE(x, 13.5f);
  }
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

TEST_F(DemoScenesTest, Runner) {
  Start("runner");
  auto& runner = Get<Runner>("Player");
  Run(3.0);
  // Kept as a copy, because the steering check at 5.4 s compares the player's later position with
  // it.
  const engine::Vector3 p = Obj("Player").transform().Position();
  EXPECT_GT(runner.speed, 0.3f) << "held for 2.7 s";
  EXPECT_GT(p.x, 0.5f) << "dragged to the right";
  EXPECT_GT(runner.ZPos(), p.z + 50) << "tiles laid ahead";
  Run(1.6);
  EXPECT_TRUE(Get<Ozk::Utils::TouchStick>("Stick").IsActive()) << "the finger went down again";
  Run(0.8);
  EXPECT_LT(Obj("Player").transform().Position().x, p.x) << "steered back left by the stick";
  // Every copy is shown only while it lies no more than 25 units behind the camera.
  const float camZ = Obj("Player/Camera").transform().Position().z;
  for (auto& [key, q] : PoolManager::Instance()->Pools())
    for (size_t i = 0; i < q.Count(); ++i)
      if (q.At(i)->ActiveSelf()) {
        // With the camera at z 100, a shown copy at 75 passes and one at 74 fails. Hidden copies
        // are skipped, since they may wait anywhere.
        EXPECT_GE(q.At(i)->transform().Position().z + 25, camZ);
      }
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

TEST_F(DemoScenesTest, ARestartReloadsTheDemoFile) {
  Start("stack");
  Run(1.0);
  // The pile must hold something before the restart, or the count of 0 afterwards would prove
  // nothing.
  ASSERT_GT(Get<Ozk::Utils::Stack>("Pile").Count(), 0);
  Get<Rilv::Utils::LevelManager>("Demo").Restart();
  Frame();
  EXPECT_EQ(e_->scenes().Active().Path(), "scenes/demos/stack.json");
  EXPECT_EQ(e_->scenes().Active().BuildIndex(), -1);
  // The stack is looked up again, because the one read before the restart belonged to the scene
  // that was replaced.
  EXPECT_EQ(Get<Ozk::Utils::Stack>("Pile").Count(), 0) << "a fresh copy of the file";
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
  // A scene that is not a demo file keeps the old answer to a load of index -1.
  LoadSceneTextNoFile();
}

}  // namespace
