// The input and the settings as parts of the engine: made on first use from the engine's options,
// the input's frame begun in the Input phase, and both still there while the scenes go down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/frame_schedule.h"
#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/scene/component_registry.h"
#include "engine/settings/settings_store.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

TEST(EngineParts, EachEngineHasOneInputAndOneStoreOfItsOwn) {
  hwtest::TestEngine a;
  InputState& input = InputState::Of(*a);
  SettingsStore& store = SettingsStore::Of(*a);
  EXPECT_EQ(&InputState::Of(*a), &input);
  EXPECT_EQ(&SettingsStore::Of(*a), &store);
  EXPECT_NE(a->part(EnginePartSlot::Input), nullptr);
  store.SetInt("k", 7);
  input.SetScreenSize(100, 200);
  {
    hwtest::TestEngine b;
    EXPECT_NE(&InputState::Of(*b), &input);
    EXPECT_FALSE(SettingsStore::Of(*b).HasKey("k"));
    EXPECT_EQ(Screen::Width(), 720) << "the running engine's own input, at its default size";
  }
  EXPECT_EQ(Screen::Width(), 100);
  EXPECT_EQ(Settings::GetInt("k"), 7);
}

// Reads the input from its hooks, as a game component does.
struct KeyProbe : Component {
  std::vector<std::string>* trace = nullptr;
  void Update() override {
    if (trace && Input::GetKeyDown(KeyCode::Space)) trace->push_back("down");
    if (trace && Input::GetKey(KeyCode::Space)) trace->push_back("held");
  }
  static void Describe(ComponentType<KeyProbe>&) {}
};

TEST(EngineParts, APressFedBeforeAnyReadShowsInTheNextFrameOnly) {
  hwtest::TestEngine e;
  e->registry().Add<KeyProbe>("KeyProbe");
  e.LoadSceneText(R"({"objects": [{"name": "P", "components": [{"type": "KeyProbe"}]}]})");
  std::vector<std::string> trace;
  FindObjectOfType<KeyProbe>()->trace = &trace;
  EXPECT_EQ(e->schedule().Names(FramePhase::Input), std::vector<std::string>{"input"});
  e.Frames(2);
  EXPECT_TRUE(trace.empty());
  // The first to touch the input here is the backend, between frames.
  InputState::Of(*e).KeyDown(KeyCode::Space);
  e.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"down", "held"}));
  trace.clear();
  e.Frames(1);
  EXPECT_EQ(trace, std::vector<std::string>{"held"});
}

TEST(EngineParts, TheStoreFollowsTheEnginesOptions) {
  struct Case {
    const char* what;
    bool dataDir;
    bool persistent;
    bool written;
  };
  for (Case c : {Case{"a data folder", true, true, true}, Case{"a data folder, not persistent", true, false, false},
                 Case{"no data folder", false, true, false}}) {
    SCOPED_TRACE(c.what);
    hwtest::TempDir dir;
    dir.Write("settings.json", R"({"lastLevel": 4})");
    EngineOptions o = hwtest::TestEngine::Quiet();
    o.dataDir = c.dataDir ? dir.path() : "";
    o.persistentSettings = c.persistent;
    {
      hwtest::TestEngine e(o);
      EXPECT_EQ(Settings::GetInt("lastLevel", 1), c.written ? 4 : 1) << "read from the folder only when backed by it";
      Settings::SetInt("lastLevel", 5);
      EXPECT_EQ(Settings::GetInt("lastLevel"), 5);
    }
    EXPECT_EQ(nlohmann::json::parse(dir.Read("settings.json"))["lastLevel"], c.written ? 5 : 4);
  }
}

// Writes a setting and reads the input as its scene goes down with the engine.
struct LastWords : Component {
  void OnDestroy() override { Settings::SetInt("pointerAtTheEnd", Input::GetMouseButton(0) ? 1 : 0); }
  static void Describe(ComponentType<LastWords>&) {}
};

TEST(EngineParts, TheInputAndTheStoreOutliveTheScenes) {
  hwtest::TempDir dir;
  EngineOptions o = hwtest::TestEngine::Quiet();
  o.dataDir = dir.path();
  {
    hwtest::TestEngine e(o);
    e->registry().Add<LastWords>("LastWords");
    e.LoadSceneText(R"({"objects": [{"name": "W", "components": [{"type": "LastWords"}]}]})");
    InputState::Of(*e).PointerDown();
    e.Frames(1);
  }
  EXPECT_EQ(nlohmann::json::parse(dir.Read("settings.json"))["pointerAtTheEnd"], 1);
}

}  // namespace
