/*
 * Turns authored states into per-bone rotation tables and plays them back. Compile resolves bone
 * paths and parameter names to indices; rest_, pose_ and every compiled key then share the order
 * and length of bones_. Advance chooses a state, samples it by time, blends it with the pose kept
 * from the last change and writes the bones. Awake compiles, and Advance does so itself if it is
 * called earlier.
 */
#include "engine/ragdoll/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "animator_codec.h"
#include "engine/scene/component_registry.h"

namespace engine {

namespace {
const std::string kNoState;
}

void Animator::Describe(ComponentType<Animator>& t) {
  t.Field("parameters", &Animator::parameters_);
  t.Field("states", &Animator::states_);
  t.Field("crossFade", &Animator::crossFade);
  t.Field("speed", &Animator::speed);
}

// Before the first compile the states are only stored; afterwards playback starts over with no
// current state.
void Animator::SetStates(std::vector<AnimatorState> states) {
  states_ = std::move(states);
  if (ready_) Compile();
}

void Animator::Awake() { Compile(); }

void Animator::Compile() {
  // Values already set survive; only added entries start false.
  values_.resize(parameters_.size(), false);
  // Every bone any state names, once, in first-mention order.
  std::vector<std::string> names;
  for (const AnimatorState& s : states_)
    for (const AnimatorKeyframe& k : s.keys)
      for (const AnimatorBoneRotation& b : k.pose)
        if (std::find(names.begin(), names.end(), b.bone) == names.end()) names.push_back(b.bone);
  std::vector<std::string> found;
  // States set again after the animator has played: a bone it already posed keeps the rest
  // rotation it had at wake-up, not the animated one it shows now.
  const std::vector<Ref<GameObject>> oldBones = std::move(bones_);
  const std::vector<Quaternion> oldRest = std::move(rest_);
  bones_.clear();
  rest_.clear();
  for (const std::string& n : names) {
    Transform* t = transform().Find(n);
    if (!t) {
      Log::Error("Animator on \"" + gameObject().Path() + "\": no bone \"" + n + "\" under it; ignored");
      continue;
    }
    // Filled in step with bones_ and rest_, so a name's position here is also its bone's index in
    // each pose.
    found.push_back(n);
    Quaternion rest = t->LocalRotation();
    for (size_t k = 0; k < oldBones.size(); ++k)
      if (oldBones[k].Get() == &t->gameObject()) rest = oldRest[k];
    bones_.emplace_back(&t->gameObject());
    rest_.push_back(rest);
  }
  compiled_.clear();
  for (const AnimatorState& s : states_) {
    CompiledState c;
    c.loop = s.loop;
    for (const AnimatorCondition& w : s.when) {
      int p = ParameterIndex(w.parameter);
      // A parameter named only by a condition is declared here without a warning. It starts false,
      // so a condition that wants false holds at once.
      if (p < 0) {
        parameters_.push_back(w.parameter);
        values_.push_back(false);
        p = static_cast<int>(parameters_.size()) - 1;
      }
      c.when.push_back({p, w.value});
    }
    for (const AnimatorKeyframe& k : s.keys) {
      std::vector<Quaternion> pose = rest_;
      for (const AnimatorBoneRotation& b : k.pose) {
        auto it = std::find(found.begin(), found.end(), b.bone);
        if (it != found.end()) pose[static_cast<size_t>(it - found.begin())] = b.rotation.Normalized();
      }
      c.keys.push_back(std::move(pose));
      // The floor keeps SamplePose from dividing by zero: a duration of 0 becomes 0.0001 s.
      c.durations.push_back(std::max(k.duration, 1e-4f));
    }
    // SamplePose needs at least one key, so a state without keys holds the rest pose.
    if (c.keys.empty()) {
      c.keys.push_back(rest_);
      c.durations.push_back(1.0f);
    }
    compiled_.push_back(std::move(c));
  }
  // An old index could point at a different state now. With -1 the next chosen state is shown at
  // once, without a fade.
  current_ = -1;
  stateTime_ = 0;
  fadeTime_ = 0;
  pose_ = rest_;
  ready_ = true;
}

int Animator::ParameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i] == name) return static_cast<int>(i);
  return -1;
}

bool Animator::GetBool(std::string_view name) const {
  int i = ParameterIndex(name);
  return i >= 0 && static_cast<size_t>(i) < values_.size() && values_[static_cast<size_t>(i)];
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = ParameterIndex(name);
  if (i < 0) {
    Log::Warning("Animator on \"" + gameObject().Path() + "\": parameter \"" + std::string(name) +
                 "\" was not declared; declaring it");
    parameters_.emplace_back(name);
    i = static_cast<int>(parameters_.size()) - 1;
  }
  // Before the first compile values_ can be shorter than parameters_, so it is grown before the
  // write.
  if (values_.size() < parameters_.size()) values_.resize(parameters_.size(), false);
  values_[static_cast<size_t>(i)] = value;
}

const std::string& Animator::CurrentState() const {
  return current_ >= 0 && static_cast<size_t>(current_) < states_.size() ? states_[static_cast<size_t>(current_)].name
                                                                          : kNoState;
}

// The first match wins, so states listed after one without conditions are never chosen.
int Animator::ChooseState() const {
  for (size_t s = 0; s < compiled_.size(); ++s) {
    bool ok = true;
    for (auto [p, v] : compiled_[s].when) ok = ok && values_[static_cast<size_t>(p)] == v;
    if (ok) return static_cast<int>(s);
  }
  return current_;
}

// Three looping keys of 0.25 s last 0.75 s: time 1.1 wraps to 0.35, which falls 0.1 s into the
// second span, so keys 1 and 2 blend at 0.4. Without looping there are two spans, the last key's
// duration is unused, and that key holds from 0.5 s on.
void Animator::SamplePose(const CompiledState& s, double time, std::vector<Quaternion>& out) const {
  const size_t n = s.keys.size();
  if (n == 1) {
    out = s.keys[0];
    return;
  }
  double total = 0;
  const size_t spans = s.loop ? n : n - 1;  // a loop blends its last key back into the first
  for (size_t k = 0; k < spans; ++k) total += s.durations[k];
  if (s.loop) {
    time = std::fmod(time, total);
  } else if (time >= total) {
    out = s.keys[n - 1];
    return;
  }
  size_t k = 0;
  while (k + 1 < spans && time >= s.durations[k]) time -= s.durations[k++];
  // The search stops at the last span even if rounding leaves time past its end; the clamp then
  // holds the blend at 1.
  const float f = static_cast<float>(std::clamp(time / s.durations[k], 0.0, 1.0));
  const std::vector<Quaternion>& a = s.keys[k];
  const std::vector<Quaternion>& b = s.keys[(k + 1) % n];
  out.resize(a.size());
  for (size_t i = 0; i < a.size(); ++i) out[i] = Quaternion::Slerp(a[i], b[i], f);
}

void Animator::Advance(float dt) {
  if (!ready_) Compile();
  if (compiled_.empty()) return;
  // A negative dt or speed gives a step of zero, so playback stops rather than running backwards.
  const double step = std::max(0.0, static_cast<double>(dt) * speed);
  const int next = ChooseState();
  if (next != current_) {
    // The step that brings the change already plays in the new state.
    fadeFrom_ = pose_;
    fadeTime_ = current_ < 0 ? crossFade : step;  // the first state shows at once
    current_ = next;
    stateTime_ = step;
  } else {
    stateTime_ += step;
    fadeTime_ += step;
  }
  // No state has matched yet, so the bones stay untouched.
  if (current_ < 0) return;
  // Sampled into a buffer kept between frames; the swap keeps both buffers' storage.
  std::vector<Quaternion>& target = sample_;
  SamplePose(compiled_[static_cast<size_t>(current_)], stateTime_, target);
  // With crossFade 0.15 and 0.03 s elapsed, the new pose weighs 0.2; from 0.15 s on it is shown
  // alone.
  if (crossFade > 0 && fadeTime_ < crossFade) {
    const float f = static_cast<float>(fadeTime_ / crossFade);
    for (size_t i = 0; i < target.size(); ++i) target[i] = Quaternion::Slerp(fadeFrom_[i], target[i], f);
  }
  // The blended result is what pose_ keeps, so a change in mid-fade starts from the pose on show.
  pose_.swap(target);
  for (size_t i = 0; i < bones_.size(); ++i)
    if (GameObject* b = bones_[i].Get()) b->transform().SetLocalRotation(pose_[i]);
}

void Animator::Update() { Advance(Time::DeltaTime()); }

}  // namespace engine
