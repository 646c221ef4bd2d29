// The watch list in-process: run-time copies by their name, objects kept across loads, a spec
// given twice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/lib/watch_list.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

namespace {

TEST(WatchList, FindsRunTimeCopiesByNameAndObjectsKeptAcrossLoadsAndWatchesASpecOnce) {
  hwtest::TestEngine e;
  e.LoadSceneText(R"({"objects": [
    {"name": "Tile", "position": [1, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
    {"name": "Kept", "position": [0, 5, 0]}
  ]})");
  e->scenes().MakePersistent(*e->scenes().Active().Find("Kept"));
  app::WatchList watches({"Tile(Clone)", "Tile(Clone):BoxCollider.size", "Kept", "Tile(Clone)"}, e->registry());
  auto sample = [&] {
    watches.Sample(*e);
    return nlohmann::json::parse(watches.Json());
  };
  nlohmann::json j = sample();
  EXPECT_EQ(j.size(), 3u) << "a spec given twice is watched once";
  EXPECT_TRUE(j["Tile(Clone)"].is_null());
  EXPECT_EQ(j["Kept"]["position"], nlohmann::json::parse("[0,5,0]"));

  engine::Instantiate(*e->scenes().Active().Find("Tile"), engine::Vector3{4, 0, 0}, engine::Quaternion{});
  e.Frames(1);
  j = sample();
  EXPECT_EQ(j["Tile(Clone)"]["position"], nlohmann::json::parse("[4,0,0]"));
  EXPECT_EQ(j["Tile(Clone):BoxCollider.size"], nlohmann::json::parse("[2,1,2]"));

  // Another scene: the copy went with the old one; the kept object is still found.
  e.LoadSceneText(R"({"objects": [{"name": "Ground"}]})");
  j = sample();
  EXPECT_TRUE(j["Tile(Clone)"].is_null());
  EXPECT_TRUE(j["Tile(Clone):BoxCollider.size"].is_null());
  EXPECT_EQ(j["Kept"]["active"], true);
}

}  // namespace
