// Splitters: the shared pitch rises by 0.005 per effect across every splitter and every load of a
// level, summed in 32-bit floats; each splitter shifts its second material's texture at start.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/splitter.h"
#include "tests/support/test_engine.h"

namespace {

// Read before any test plays a splitter: the pitch the process starts with.
const float pitchAtLaunch = Splitter::pitch;

const char* kScene = R"({"name": "Splitters", "objects": [
  {"name": "A", "components": [
    {"type": "MeshRenderer", "materials": [{"color": "#ffffff"}, {"color": "#ff00ff"}]},
    {"type": "AudioSource", "clip": "sounds/splitter.wav"},
    {"type": "Splitter", "_as": "A"}]},
  {"name": "B", "components": [
    {"type": "MeshRenderer", "materials": [{"color": "#ffffff"}, {"color": "#00ffff"}]},
    {"type": "AudioSource", "clip": "sounds/splitter.wav"},
    {"type": "Splitter", "_as": "B"}]}
]})";

Splitter& SplitterOn(const char* name) { return *engine::GameObject::Find(name)->GetComponent<Splitter>(); }
float PitchOf(const char* name) { return engine::GameObject::Find(name)->GetComponent<engine::AudioSource>()->pitch; }

TEST(Splitter, ThePitchRisesAcrossSplittersAndLoadsSummedInFloats) {
  EXPECT_EQ(pitchAtLaunch, 1.0f);
  Splitter::pitch = 1.0f;  // as at launch
  hwtest::TestEngine e;
  e.LoadSceneText(kScene);
  e.Frames(1);
  float expected = 1.0f;
  double exact = 1.0;
  int played = 0;
  for (int load = 0; load < 3; ++load) {
    if (load > 0) {
      e.LoadSceneText(kScene);  // a reload does not reset the pitch
      e.Frames(1);
    }
    for (int i = 0; i < 200; ++i) {
      const char* name = i % 2 ? "B" : "A";
      SplitterOn(name).PlayEffect();
      ASSERT_EQ(PitchOf(name), expected) << "effect " << played + 1;
      expected = expected + 0.005f;  // 32-bit sum, step by step
      exact += 0.005;
      ++played;
    }
  }
  EXPECT_EQ(Splitter::pitch, expected);
  // The float sum drifts from the decimal one: a sum in double (or 1 + 0.005·n) would differ.
  EXPECT_NE(static_cast<double>(Splitter::pitch), exact);
  EXPECT_NE(Splitter::pitch, 1.0f + 0.005f * static_cast<float>(played));
}

TEST(Splitter, StartShiftsOnlyTheSecondMaterialHorizontallyWithinZeroToOne) {
  hwtest::TestEngine e;
  e.LoadSceneText(kScene);
  e.Frames(1);
  for (const char* name : {"A", "B"}) {
    auto& m = engine::GameObject::Find(name)->GetComponent<engine::MeshRenderer>()->materials;
    EXPECT_EQ(m[0].mainTextureOffset.x, 0) << name;
    EXPECT_GE(m[1].mainTextureOffset.x, 0) << name;
    EXPECT_LE(m[1].mainTextureOffset.x, 1) << name;
    EXPECT_EQ(m[1].mainTextureOffset.y, 0) << name;
  }
  auto offset = [](const char* n) {
    return engine::GameObject::Find(n)->GetComponent<engine::MeshRenderer>()->materials[1].mainTextureOffset.x;
  };
  EXPECT_NE(offset("A"), offset("B")) << "each splitter draws its own shift";
}

TEST(Splitter, OneMaterialOnlyIsALoggedErrorNotACrash) {
  hwtest::LogCapture log;
  hwtest::TestEngine e;
  e.LoadSceneText(R"({"name": "S", "objects": [{"name": "Lone", "components": [
    {"type": "MeshRenderer"}, {"type": "Splitter"}]}]})");
  e.Frames(2);
  EXPECT_TRUE(log.Contains("Lone (Splitter.Start)"));
}

}  // namespace
