// The shipped build list's ending, played in-process on the real scene files: the last level's
// end zone leads to the finale, and every level's HUD pauses into its overlay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "app/lib/component_catalogue.h"
#include "rilv_utils/end_zone.h"
#include "tests/game/flow_fixture.h"

namespace {

// Runs the shipped scenes in a headless-style test engine and operates them through their own
// components: an end zone's trigger handler and the HUD buttons' clicks. The fixture registers the
// component types first, then each test loads a scene by its build index, acts on it, advances
// frames and checks the active scene and the global time scale. Loading replaces the active scene,
// so objects must be looked up again afterwards.
std::string ShippedAssets() {
  const char* d = std::getenv("HW_SOURCE_DIR");
  return std::string(d ? d : ".") + "/assets";
}

class ShippedFlow : public ::testing::Test {
 protected:
  ShippedFlow() : game(ShippedAssets(), data.path()) {
    RegisterAllComponents(game->registry());
  }
  int Count() { return game->scenes().SceneCount(); }
  engine::GameObject* Find(const std::string& path) { return game->scenes().Active().Find(path); }
  // Declared before game because game's constructor takes its path, and so that the directory
  // outlives the engine, members being destroyed in reverse order.
  hwtest::TempDir data;
  flowtest::FlowEngine game;
};

TEST_F(ShippedFlow, TheLastLevelsEndZoneLoadsTheFinaleWhichHasNoEndZoneOfItsOwn) {
  // The finale is the last entry of the build list and the last level the one before it.
  const int finale = Count() - 1;
  game->LoadFirstScene(finale - 1);
  Rilv::Utils::EndZone* zone = nullptr;
  for (auto& o : game->scenes().Active().Objects())
    if (auto* z = o->GetComponent<Rilv::Utils::EndZone>()) zone = z;
  ASSERT_NE(zone, nullptr) << "the last level has no end zone";
  engine::GameObject& body = game->scenes().Active().CreateObject("Visitor");
  body.SetLayer(8);
  auto& collider = body.AddComponent<engine::BoxCollider>();
  game->Awaken(body);
  // The handler is called directly, so the test does not depend on a physics overlap.
  zone->OnTriggerEnter(collider);
  game.Seconds(1.1);
  EXPECT_EQ(game.Active(), finale);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  for (auto& o : game->scenes().Active().Objects())
    EXPECT_EQ(o->GetComponent<Rilv::Utils::EndZone>(), nullptr) << o->Path();
}

TEST_F(ShippedFlow, EveryLevelsPauseButtonFreezesTimeAndShowsTheOverlayWithItsWaysOut) {
  // Every scene between the launch scene and the finale that carries the HUD.
  int levelsWithHud = 0;
  // With five scenes this visits 1, 2 and 3, so i + 1 is a valid index in every pass.
  for (int i = 1; i < Count() - 1; ++i) {
    // Loaded by index each time, so a pass does not rely on where the previous one ended.
    game->LoadFirstScene(i);
    game.Frames(2);
    engine::GameObject* pause = Find("HUD/Pause");
    if (!pause) continue;
    ++levelsWithHud;
    engine::GameObject* overlay = Find("HUD/PauseOverlay");
    ASSERT_NE(overlay, nullptr) << "scene " << i;
    EXPECT_FALSE(overlay->ActiveSelf()) << "scene " << i;
    pause->GetComponent<engine::Button>()->Click();
    game.Frames(2);
    EXPECT_TRUE(overlay->ActiveInHierarchy()) << "scene " << i;
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "scene " << i;
    EXPECT_EQ(Find("HUD/PauseOverlay/Label")->GetComponent<engine::Text>()->text, "Paused");
    EXPECT_FALSE(pause->ActiveInHierarchy()) << "Pause has nothing more to do once paused";
    // Restart from the overlay: the level again, at normal time.
    Find("HUD/PauseOverlay/Restart")->GetComponent<engine::Button>()->Click();
    game.Frames(1);
    EXPECT_EQ(game.Active(), i);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Found by path again, since overlay points into the scene that the restart replaced.
    EXPECT_FALSE(Find("HUD/PauseOverlay")->ActiveSelf());
    // Next from the overlay.
    Find("HUD/Pause")->GetComponent<engine::Button>()->Click();
    game.Frames(1);
    Find("HUD/PauseOverlay/Next")->GetComponent<engine::Button>()->Click();
    game.Frames(1);
    // For the last level this is the finale.
    EXPECT_EQ(game.Active(), i + 1);
  }
  // Without this the test would pass even if no scene had a HUD/Pause object.
  EXPECT_GT(levelsWithHud, 0);
}

}  // namespace
