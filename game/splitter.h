// Splitter: a level object the character passes through. It shows its stripe texture at a random
// horizontal shift and plays its sound when a scene-wired event asks; every effect played by any
// splitter raises the pitch of the next one, for as long as the process runs.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"

class Splitter : public engine::Component {
 public:
  static constexpr float kPitchStep = 0.005f;
  static constexpr float kInitialPitch = 1.0f;

  engine::Ref<engine::AudioSource> _as;
  // The pitch of the next effect, shared by all splitters and never reset (not by a level load
  // either): the rising note is the reward for a run of splitters across levels.
  static float pitch;

  // Before the first frame: the second material of the holder's renderer gets its texture offset.
  void Start() override;
  // Scene-wired: plays the effect at the shared pitch, then raises it.
  void PlayEffect();

  static void Describe(engine::ComponentType<Splitter>& t) {
    t.Field("_as", &Splitter::_as);
    t.Method("PlayEffect", &Splitter::PlayEffect);
  }
};
