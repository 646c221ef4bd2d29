// Shared set-up of the reusable components' tests: an engine with every component, a scene given
// as JSON text, input played from a timeline as the headless runner plays it, and look-ups of
// objects and components by path.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

namespace compstest {

class CompsTest : public ::testing::Test {
 protected:
  void Load(const std::string& json) { e_.LoadSceneText(json); }

  engine::GameObject& Obj(const std::string& path) {
    engine::GameObject* o = e_->scenes().Active().Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }

  // Plays the timeline, its times counted from now, for `seconds` of real time in frames of dt;
  // each event is fed at the first frame whose real time reaches it.
  void Play(const std::string& timeline, double seconds, double dt = 1.0 / 60.0) {
    std::istringstream in(timeline);
    std::string line, shifted;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      double t = 0;
      std::string rest;
      if (!(words >> t)) continue;
      std::getline(words, rest);
      char at[64];
      std::snprintf(at, sizeof at, "%.9f", Now() + t);
      shifted += at + rest + "\n";
    }
    timeline_ = engine::InputTimeline::Parse(shifted, "test timeline");
    Run(seconds, dt);
  }
  // Runs on with the timeline given last.
  void Run(double seconds, double dt = 1.0 / 60.0) {
    const long frames = static_cast<long>(seconds / dt + 0.5);
    for (long i = 0; i < frames; ++i) Frame(dt);
  }
  void Frame(double dt = 1.0 / 60.0) {
    timeline_.FeedUntil(e_->clock().realtimeSinceStartup + dt, engine::InputState::Of(*e_));
    e_->RunFrame(dt);
  }
  double Now() { return e_->clock().realtimeSinceStartup; }

  hwtest::TestEngine e_;
  engine::InputTimeline timeline_;
};

}  // namespace compstest
