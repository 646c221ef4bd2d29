// Animator: poses a skeleton of scene objects (the bones under its own object) from authored
// states chosen by named boolean parameters. Each frame the first state, in list order, whose
// conditions all hold becomes the current one (when none holds the current one stays); a change
// of state cross-fades from the pose shown at that moment to the new state's pose over
// crossFade seconds. A state holds one pose, or plays a sequence of keys (looping or holding the
// last one). Only local rotations are written; bones no state names are left alone, and bones a
// state does not name go back to their rest rotation (the one they had when the animator woke).
//
// Scene fields: "parameters" (declared names, initially false), "states" (see animator_codec.h),
// "crossFade" (seconds, default 0.15), "speed" (playback rate, default 1).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/ragdoll/animator_state.h"

namespace engine {

template <class T>
class ComponentType;
class GameObject;

class Animator : public Component {
 public:
  static void Describe(ComponentType<Animator>& t);

  // Awake: resolves the bones the states name (a missing bone is logged and skipped) and
  // records their rest rotations. Update: advances by the frame's game time.
  void Awake() override;
  void Update() override;

  // A parameter's value; an undeclared name reads false. Setting an undeclared name declares it
  // (with a warning in the log the first time, since it is most likely a misspelling).
  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool value);

  // Chooses the state for the current parameters and advances time by dt seconds, then writes
  // the bones. Update calls it; tests and tools may call it directly.
  void Advance(float dt);
  // Name of the current state, or "" before any state was chosen.
  const std::string& CurrentState() const;
  // The authored states (as read from the file, or set from code before Awake).
  std::vector<AnimatorState>& States() { return states_; }
  void SetStates(std::vector<AnimatorState> states);

  float crossFade = 0.15f;
  float speed = 1.0f;

 private:
  struct CompiledState {
    std::vector<std::pair<int, bool>> when;   // parameter index, value
    std::vector<std::vector<Quaternion>> keys;  // per key, one rotation per bone
    std::vector<float> durations;
    bool loop = true;
  };
  void Compile();
  int ParameterIndex(std::string_view name) const;
  int ChooseState() const;
  void SamplePose(const CompiledState& s, double time, std::vector<Quaternion>& out) const;

  std::vector<std::string> parameters_;
  std::vector<AnimatorState> states_;

  std::vector<bool> values_;
  std::vector<Ref<GameObject>> bones_;  // a destroyed bone is skipped
  std::vector<Quaternion> rest_;
  std::vector<CompiledState> compiled_;
  bool ready_ = false;
  int current_ = -1;
  double stateTime_ = 0;
  double fadeTime_ = 0;
  std::vector<Quaternion> fadeFrom_;
  std::vector<Quaternion> pose_;
  std::vector<Quaternion> sample_;
};

}  // namespace engine
