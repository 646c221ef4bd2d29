// Two parts of the later levels that ask for more than a tap after each landing, replayed from the
// shipped solutions with one thing changed:
// - level 10's heel upgrade comes round on an arm: taking it shows the platform its hop lands on,
//   and the bell further on rings (and shows the platform the hop under it lands on) only for the
//   taller stack: without the heel, even with its platform there, the level cannot be finished;
// - level 11's portal pair tips the body forward, and only a short hold in the air stands it up
//   for the landing after the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/level_replay.h"
#include "app/lib/solution_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/heel_upgrade.h"
#include "ozk_vantrel/ragdoll/sticky_shoes.h"

namespace {

using Event = engine::InputTimeline::Event;

int LevelIndex(const std::string& file) {
  engine::EngineOptions eo;
  eo.echoLog = false;
  engine::Engine e(eo);
  e.scenes().LoadBuildList(app::DefaultAssetsDir());
  const auto& list = e.scenes().BuildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == file) return static_cast<int>(i);
  return -1;
}

app::TimelineEvents Solution(const std::string& file) {
  auto s = app::LoadSolution(app::DefaultAssetsDir(), file);
  if (!s) ADD_FAILURE() << "no solution for " << file;
  return s ? *s : app::TimelineEvents{};
}

// The index of the first press that comes less than a second after the release before it: a press
// in the air (a hop lasts 1.7 s).
size_t FirstPressInTheAir(const app::TimelineEvents& events) {
  for (size_t i = 2; i < events.size(); ++i)
    if (events[i].kind == Event::Down && events[i - 1].kind == Event::Up && events[i].time - events[i - 1].time < 1.0)
      return i;
  return events.size();
}

struct HeelCase {
  const char* name;
  std::function<void(app::TimelineEvents&)> change;  // of the solution
  // Before the character moves: the upgrade out of the scene, and the platform that taking it
  // shows (the heel hop's landing) shown anyway, so that only the heel level is missing.
  bool takeTheHeelAwayButShowItsPlatform;
  bool finishes;
  double diesAfter, diesBefore;  // seconds from the load: where the death comes
};
void PrintTo(const HeelCase& c, std::ostream* os) { *os << c.name; }

class HeelThatComesRound : public ::testing::TestWithParam<HeelCase> {};

TEST_P(HeelThatComesRound, IsNeededToGoOnAndToPassTheBell) {
  const HeelCase& c = GetParam();
  const int index = LevelIndex("scenes/level10.json");
  ASSERT_GT(index, 0);
  app::TimelineEvents events = Solution("scenes/level10.json");
  ASSERT_GE(events.size(), 4u);
  c.change(events);
  app::LevelReplayOptions options;
  options.buildIndex = index;
  int highest = 0;
  bool first = true, shown = false;
  const app::LevelReplayResult r = app::ReplayLevel(options, events, [&](engine::Engine& e, double, bool) {
    if (first && c.takeTheHeelAwayButShowItsPlatform) {
      while (HeelUpgrade* u = engine::FindObjectOfType<HeelUpgrade>()) engine::Destroy(&u->gameObject());
      for (engine::GameObject* o : e.scenes().Active().RootObjects())
        if (o->Name().rfind("HeelBridge", 0) == 0 && o->Name().find("Outline") == std::string::npos) {
          o->SetActive(true);
          shown = true;
        }
    }
    first = false;
    if (engine::GameObject* shoes = engine::GameObject::Find("Player/Shoes"))
      highest = std::max(highest, shoes->GetComponent<Ozk::Vantrel::Ragdoll::StickyShoes>()->Level());
  });
  if (c.takeTheHeelAwayButShowItsPlatform) {
    EXPECT_TRUE(shown) << "the heel hop's platform was found";
  }
  if (c.finishes) {
    EXPECT_TRUE(r.finished()) << app::ToString(r.end) << " after " << r.seconds << " s";
    EXPECT_EQ(r.deaths, 0);
    EXPECT_EQ(highest, 2) << "the heel came round and was taken";
  } else {
    EXPECT_EQ(r.end, app::LevelReplayResult::End::Reloaded) << app::ToString(r.end) << " after " << r.seconds << " s";
    EXPECT_EQ(r.deaths, 1);
    EXPECT_EQ(highest, 1) << "the heels stayed as they were";
    // The reload comes 3 s after the death (a fall of a second or so to the catch before it).
    EXPECT_GT(r.seconds, c.diesAfter);
    EXPECT_LT(r.seconds, c.diesBefore);
  }
}

// The level's second tap is the hop through the heel's path; the bell is over the fourth hop after
// it (the first pad's bounce comes between), some 16 s in.
void NoChange(app::TimelineEvents&) {}
void HopBeforeTheHeelComes(app::TimelineEvents& e) {
  e[2].time -= 0.7;
  e[3].time -= 0.7;
}

INSTANTIATE_TEST_SUITE_P(
    Level10, HeelThatComesRound,
    ::testing::Values(HeelCase{"TheShippedSolution", NoChange, false, true, 0, 0},
                      // Its landing is shown only by the heel: the hop falls through the outline.
                      HeelCase{"TheHopBeforeTheHeelComesRound", HopBeforeTheHeelComes, false, false, 6.0, 11.0},
                      // On the shorter stack the head does not reach the bell: the hop under it falls.
                      HeelCase{"TheHeelTakenAwayItsPlatformShown", NoChange, true, false, 18.0, 24.0}),
    [](const ::testing::TestParamInfo<HeelCase>& i) { return std::string(i.param.name); });

struct HoldCase {
  const char* name;
  double hold;  // seconds the press in the air after the tilting portal is held; < 0: no press
  bool finishes;
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class TiltingPortal : public ::testing::TestWithParam<HoldCase> {};

TEST_P(TiltingPortal, OnlyAShortHoldStandsTheBodyUpForTheLanding) {
  const HoldCase& c = GetParam();
  const int index = LevelIndex("scenes/level11.json");
  ASSERT_GT(index, 0);
  app::TimelineEvents events = Solution("scenes/level11.json");
  const size_t press = FirstPressInTheAir(events);
  ASSERT_LT(press + 1, events.size());
  const double pressAt = events[press].time;
  if (c.hold < 0) {
    events.erase(events.begin() + static_cast<std::ptrdiff_t>(press),
                 events.begin() + static_cast<std::ptrdiff_t>(press) + 2);
  } else if (c.hold > 0) {
    events[press + 1].time = pressAt + c.hold;
  }
  app::LevelReplayOptions options;
  options.buildIndex = index;
  float leanOutOfTheExit = 0;
  engine::Vector3 last;
  bool first = true;
  const app::LevelReplayResult r = app::ReplayLevel(options, events, [&](engine::Engine&, double, bool) {
    engine::GameObject* body = engine::GameObject::Find("Player/Body");
    engine::GameObject* root = engine::GameObject::Find("Player");
    if (!body || !root) return;
    const engine::Vector3 p = root->transform().Position();
    // The frame of the teleport: the body as the exit turned it, before any hold.
    if (!first && engine::Vector3::Distance(p, last) > 10 && leanOutOfTheExit == 0)
      leanOutOfTheExit = body->transform().Up().z;
    first = false;
    last = p;
  });
  EXPECT_GT(leanOutOfTheExit, 0.45f) << "the body comes out leaning forward (along +z) by about 33 degrees";
  EXPECT_LT(leanOutOfTheExit, 0.65f);
  if (c.finishes) {
    EXPECT_TRUE(r.finished()) << app::ToString(r.end) << " after " << r.seconds << " s";
    EXPECT_EQ(r.deaths, 0);
  } else {
    EXPECT_EQ(r.end, app::LevelReplayResult::End::Reloaded) << app::ToString(r.end) << " after " << r.seconds << " s";
    EXPECT_EQ(r.deaths, 1);
    // The death is the landing after the exit (a second after the press), and the reload 3 s later.
    EXPECT_LT(r.seconds, pressAt + 1.5 + 3.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Level11, TiltingPortal,
                         ::testing::Values(HoldCase{"TheShippedHold", 0, true}, HoldCase{"NoHold", -1, false},
                                           HoldCase{"AHoldThatTurnsTooFar", 0.25, false}),
                         [](const ::testing::TestParamInfo<HoldCase>& i) { return std::string(i.param.name); });

}  // namespace
