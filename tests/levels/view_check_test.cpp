// How the view check sees a point from the main camera: in the view or not, behind a portal's
// frame, behind an opening whose picture shows another place, or seen through an opening at
// its mapped place. A camera at the origin looks along +z at an entry 10 m ahead whose exit
// stands 30 m to the side, turned half round.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/lib/app_options.h"
#include "app/lib/view_check.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/portal/portal.h"
#include "engine/scene/scene_manager.h"
#include "app/lib/component_catalogue.h"

namespace {

using engine::Vector3;

constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 55}]},
  {"template": "templates/portal.json", "name": "In", "position": [0, 0, 10],
   "set": [{"type": "Portal", "field": "partner", "value": "/Out"}]},
  {"template": "templates/portal_exit.json", "name": "Out", "position": [30, 0, 10], "rotation": [0, 180, 0],
   "set": [{"type": "Portal", "field": "partner", "value": "/In"}]}
]})";

class ViewCheckSight : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions o;
    o.assetsDir = app::DefaultAssetsDir();
    o.echoLog = false;
    engine_ = std::make_unique<engine::Engine>(o);
    RegisterAllComponents(engine_->registry());
    engine_->scenes().LoadBuildList(o.assetsDir);  // templates come from the assets folder
    engine_->scenes().LoadJson(nlohmann::json::parse(kScene), "view.json", -1);
    engine_->RunFrame(1.0 / 60);
  }
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ViewCheckSight, PointsInFrontBehindAndThroughAPortal) {
  const struct {
    Vector3 point;
    app::Sight expected;
    const char* what;
  } cases[] = {
      {{0, 0, 5}, app::Sight::Seen, "in front, in the open"},
      {{0, 0, -5}, app::Sight::OutsideView, "behind the camera"},
      {{20, 0, 5}, app::Sight::OutsideView, "off to the side of an upright picture"},
      {{0, 4.3f, 20}, app::Sight::BehindFrame, "in line with the entry's top bar"},
      {{0, 0, 20}, app::Sight::BehindOpening, "behind the entry: its picture shows the exit's side"},
      {{0, 0, 10.5f}, app::Sight::Seen, "half a metre into the entry: passing in"},
      {{30, 0, 15}, app::Sight::Seen, "beyond the exit, seen in the entry's picture"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::SeePoint(c.point, {}), c.expected) << c.what;
}

TEST_F(ViewCheckSight, AnOpeningThatShowsNothingHidesNothing) {
  engine::GameObject::Find("In")->GetComponent<engine::Portal>()->showView = false;
  EXPECT_EQ(app::SeePoint({0, 0, 20}, {}), app::Sight::Seen);
  EXPECT_EQ(app::SeePoint({30, 0, 15}, {}), app::Sight::OutsideView);
}

TEST(ViewCheckReport, WithNoCharacterNothingIsCheckedOrReported) {
  engine::EngineOptions o;
  o.echoLog = false;
  engine::Engine e(o);
  app::ViewCheck check;
  check.AfterFrame(e, 1.0 / 60, false);
  EXPECT_EQ(check.FramesChecked(), 0);
  EXPECT_TRUE(check.Stretches().empty());
  EXPECT_EQ(check.Longest(), 0);
  EXPECT_EQ(check.Report(), "");
}

}  // namespace
