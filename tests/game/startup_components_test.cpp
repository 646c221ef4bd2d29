// The start-up components: frame-rate targets, the frame-rate label, objects kept across loads
// with the single slot, and the publisher SDK's setup.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/gui.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/sdk/publisher_sdk.h"
#include "game/fps.h"
#include "ozk_utils/dont_destroy_on_load.h"
#include "tests/game/flow_fixture.h"

namespace {

using nlohmann::json;

// Builds the text of a scene holding one object with one component, so whatever a test observes
// comes from that component.
std::string OneObject(const std::string& name, const json& component) {
  return flowtest::SceneText(json::array({flowtest::Object(name, {component})}));
}

class StartupTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the engine exists here, and registration
  // precedes every scene load in the tests.
  StartupTest() { flowtest::RegisterFlow(*e_); }
  hwtest::TestEngine e_;
};

TEST_F(StartupTest, FrameRateTargets) {
  // With atCreation true the target must be set by the time the load returns; otherwise it must
  // stay untouched until the first frame has run.
  struct Case { json component; int expected; bool atCreation; };
  const Case cases[] = {
      {{{"type", "TargetFPS"}}, 60, true},
      {{{"type", "TargetFPS"}, {"fps", 30}}, 30, true},
      {{{"type", "TFPS"}}, 60, true},
      {{{"type", "FrameRate"}}, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component.dump());
    // The target outlives scene loads, so without this reset the 60 left by TFPS would still be
    // there when FrameRate is expected to have set nothing yet.
    engine::Time::SetTargetFrameRate(-1);
    e_.LoadSceneText(OneObject("Rate", c.component));
    EXPECT_EQ(engine::Time::TargetFrameRate(), c.atCreation ? c.expected : -1);
    e_.Frames(1);
    EXPECT_EQ(engine::Time::TargetFrameRate(), c.expected);
    e_.LoadSceneText(R"({"objects": []})");
    EXPECT_EQ(engine::Time::TargetFrameRate(), c.expected);  // application-wide, kept across loads
  }
}

TEST(FpsText, RoundsToTheNearestWholeNumberHalvesToEven) {
  struct Case { float rate; const char* text; };
  // 60.5, 61.5 and 0.5 are exact in a float, so they are true ties: they give 60, 62 and 0, where
  // rounding halves up would give 61, 62 and 1.
  const Case cases[] = {{59.6f, "FPS :60"}, {60.5f, "FPS :60"}, {61.5f, "FPS :62"}, {59.4f, "FPS :59"},
                        {0.5f, "FPS :0"},   {144.0f, "FPS :144"}};
  for (const Case& c : cases) EXPECT_EQ(Fps::RateText(c.rate), c.text) << c.rate;
}

// Recognises the label by its position alone and returns null when nothing is drawn there. The
// pointer leads into the current command list, so look it up again after running frames.
const engine::GUILabelCommand* FpsLabel() {
  for (const auto& cmd : engine::GUI::Commands())
    if (cmd.rect.x == 5 && cmd.rect.y == 10) return &cmd;
  return nullptr;
}

TEST_F(StartupTest, FpsShowsTheRateOfOneFrameAtNormalSpeedAndPauseOtherwise) {
  e_.LoadSceneText(OneObject("Fps", {{"type", "Fps"}, {"textColor", {1, 0, 0, 1}}}));
  const double frame = 1.0 / 59.6;
  e_.Frames(1, frame);
  const engine::GUILabelCommand* label = FpsLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "");
  EXPECT_EQ(label->rect.width, 100);
  EXPECT_EQ(label->rect.height, 25);
  EXPECT_EQ(label->style.textColor, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(label->depth, 2);
  e_.Frames(7, frame);  // past 0.1 s of game time
  EXPECT_EQ(FpsLabel()->text, "FPS :60");

  // A different rate shows at the next measurement, 0.6 s later.
  e_.Frames(6, 1.0 / 30);
  // Six frames of 1/30 s add only 0.2 s, too little for a new measurement, so the old text must
  // still stand.
  EXPECT_EQ(FpsLabel()->text, "FPS :60");
  e_.Frames(30, 1.0 / 30);
  EXPECT_EQ(FpsLabel()->text, "FPS :30");

  // Slow motion: "Pause" at the next pass of the loop.
  engine::Time::SetTimeScale(0.5f);
  // At half speed 2.5 real seconds are 1.25 s of game time, enough for the loop to finish its wait
  // and come round again.
  e_.Seconds(2.5);
  EXPECT_EQ(FpsLabel()->text, "Pause");
  // Time stopped: the half-second game-time wait does not end, so "Pause" stays...
  engine::Time::SetTimeScale(0);
  e_.Seconds(3);
  EXPECT_EQ(FpsLabel()->text, "Pause");
  // ...until time runs again.
  engine::Time::SetTimeScale(1);
  e_.Seconds(1.5);
  EXPECT_EQ(FpsLabel()->text, "FPS :60");

  // A pause that comes while the routine waits shows at once, not a rate frozen with the wait.
  e_.Frames(2, 1.0 / 60);
  // Makes sure a rate is showing before time stops; otherwise a "Pause" left from earlier would
  // satisfy the last check.
  ASSERT_EQ(FpsLabel()->text, "FPS :60");
  engine::Time::SetTimeScale(0);
  // Game time does not advance in this frame, so the new text cannot come from the routine's wait
  // running out.
  e_.Frames(1, 1.0 / 60);
  EXPECT_EQ(FpsLabel()->text, "Pause");
}

TEST_F(StartupTest, TarnixSetsUpThePublisherSdkAtEachStart) {
  hwtest::LogCapture log;
  e_.LoadSceneText(OneObject("Sdk", {{"type", "tarnix"}}));
  EXPECT_EQ(engine::PublisherSdk::SetupCount(), 0);  // at start, not at creation
  e_.Frames(1);
  EXPECT_EQ(engine::PublisherSdk::SetupCount(), 1);
  EXPECT_EQ(e_->frameRecord().extras["sdkSetup"], 1);
  e_.LoadSceneText(OneObject("Sdk", {{"type", "tarnix"}}));
  // Two frames but only one more setup: the count follows component starts, not frames.
  e_.Frames(2);
  EXPECT_EQ(engine::PublisherSdk::SetupCount(), 2);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(log.lines.empty()) << "a normal start logs nothing: " << log.lines.front();
}

class KeptObjects : public StartupTest {
 protected:
  static std::string Keeper(const std::string& name, bool only) {
    return flowtest::Object(name, {{{"type", "DontDestroyOnLoad"}, {"_noOtherVersion", only}}}).dump();
  }
  // Looks at root objects in the loaded scenes and skips those already being destroyed, which may
  // still be listed.
  int CountNamed(const std::string& name) {
    int n = 0;
    for (engine::Scene* s : e_->scenes().Loaded())
      for (engine::GameObject* o : s->RootObjects())
        if (o->Name() == name && !o->IsDestroying()) ++n;
    return n;
  }
  // Takes object texts joined by commas, as Keeper makes them, and runs one frame so that the
  // counts are taken after the objects have started.
  void Reload(const std::string& objects) {
    e_.LoadSceneText(R"({"objects": [)" + objects + "]}");
    e_.Frames(1);
  }
};

TEST_F(KeptObjects, OneSlotForTheWholeClassAcrossObjectsAndReloads) {
  const std::string scene = Keeper("First", true) + "," + Keeper("Second", true);
  Reload(scene);
  EXPECT_EQ(CountNamed("First"), 1);
  EXPECT_EQ(CountNamed("Second"), 0);  // a different object, but the class has one slot
  ASSERT_TRUE(Ozk::Utils::DontDestroyOnLoad::instance);
  // Remembers the address because a count of one cannot tell the original object from a
  // replacement of the same name.
  engine::GameObject* kept = &Ozk::Utils::DontDestroyOnLoad::instance->gameObject();
  EXPECT_EQ(&kept->scene(), &e_->scenes().Persistent());
  // Each pass brings another "First" and "Second", and both must give way to the object already
  // holding the slot.
  for (int i = 0; i < 3; ++i) Reload(scene);
  EXPECT_EQ(CountNamed("First"), 1);
  EXPECT_EQ(CountNamed("Second"), 0);
  EXPECT_EQ(&Ozk::Utils::DontDestroyOnLoad::instance->gameObject(), kept);
}

TEST_F(KeptObjects, WithoutTheFlagEveryLoadAddsOne) {
  for (int i = 0; i < 3; ++i) Reload(Keeper("Many", false));
  EXPECT_EQ(CountNamed("Many"), 3);
  // Objects without the flag are kept but never claim the slot, so none of them blocks the next.
  EXPECT_FALSE(Ozk::Utils::DontDestroyOnLoad::instance);
}

TEST_F(KeptObjects, TheSlotIsFreeAgainOnceItsClaimantIsDestroyed) {
  Reload(Keeper("First", true));
  engine::Destroy(&Ozk::Utils::DontDestroyOnLoad::instance->gameObject());
  e_.Frames(1);
  EXPECT_FALSE(Ozk::Utils::DontDestroyOnLoad::instance);
  Reload(Keeper("Next", true));
  EXPECT_EQ(CountNamed("Next"), 1);
  // The second load proves that "Next" really claimed the slot: had it merely been kept, there
  // would now be two.
  Reload(Keeper("Next", true));
  EXPECT_EQ(CountNamed("Next"), 1);
}

}  // namespace
