// The demo scenes of the reusable components, loaded from the assets folder and played headless
// with their own input timelines, as `heelwalker --headless --scene scenes/demos/<name>.json
// --input assets/scenes/demos/<name>.timeline` plays them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "ozk_utils/health_ui.h"
#include "ozk_utils/ragdoll_manager.h"
#include "ozk_utils/stack.h"
#include "ozk_vantrel/ragdoll/flipper.h"
#include "tests/game/comps_fixture.h"

namespace {

std::string AssetsDir() {
  const char* src = std::getenv("HW_SOURCE_DIR");
  return std::string(src ? src : ".") + "/assets";
}

class DemoScenesTest : public compstest::CompsTest {
 protected:
  // Loads the demo and its timeline (times from the start of the run).
  void Start(const std::string& name) {
    e_->scenes().LoadBuildList(AssetsDir());
    e_->scenes().LoadAssetFile("scenes/demos/" + name + ".json");
    std::ifstream in(AssetsDir() + "/scenes/demos/" + name + ".timeline");
    std::stringstream text;
    text << in.rdbuf();
    timeline_ = engine::InputTimeline::Parse(text.str(), name + ".timeline");
  }
  hwtest::LogCapture log_;
};

TEST_F(DemoScenesTest, Health) {
  Start("health");
  Run(1.7);
  auto& bar = Get<engine::Image>("Bag/Bar/Fill");
  EXPECT_NEAR(bar.fillAmount(), 0.55f, 1e-4) << "three hits of 15";
  EXPECT_FLOAT_EQ(bar.color.a, 1);
  const float tilt = engine::Vector3::Angle(Obj("Bag").transform().Up(), engine::Vector3::Up());
  EXPECT_GT(tilt, 4) << "the bag sways";
  EXPECT_NEAR(engine::Quaternion::Angle(bar.transform().Rotation(), engine::Quaternion::Identity()), 0, 0.01f) << "the bar stays level";
  Run(3.0);
  EXPECT_FLOAT_EQ(bar.color.a, 0) << "faded after the show time and the fade";
  Run(1.0);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1) << "healed";
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

}  // namespace
