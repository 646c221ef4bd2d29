/*
 * Keeps an ordered list of work for each frame phase and runs it on request. Work added to a phase
 * while it runs waits in a pending list and is merged in once the run ends.
 */
#include "engine/core/frame_schedule.h"

#include <algorithm>
#include <utility>

namespace engine {

const char* FramePhaseName(FramePhase phase) {
  static const char* const names[] = {"Input",      "Start",       "FixedUpdate",   "PhysicsStep", "Contacts",
                                      "PostStep",   "StepStart",   "UpdateStart",   "Update",      "Routines",
                                      "Tweens",     "LateUpdate",  "Interpolation", "Interface",   "Render",
                                      "EndOfFrame", "Destruction", "SceneLoad",     "FrameEnd"};
  static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(FramePhase::kCount));
  const auto i = static_cast<size_t>(phase);
  return i < static_cast<size_t>(FramePhase::kCount) ? names[i] : "?";
}

void FrameSchedule::Insert(std::vector<Entry>& list, Entry e) {
  // After every entry of the same or a lower order: registration order breaks ties.
  auto at = std::upper_bound(list.begin(), list.end(), e.order, [](int order, const Entry& x) { return order < x.order; });
  list.insert(at, std::move(e));
}

void FrameSchedule::Add(FramePhase phase, std::string name, Work work, int order) {
  const auto i = static_cast<size_t>(phase);
  Entry e{std::move(name), order, std::move(work)};
  // Inserting into a running list could move the very function being called. A waiting entry first
  // runs the next time its phase does, which for fixed-step phases may be the same frame's next
  // step.
  if (running_[i])
    pending_[i].push_back(std::move(e));
  else
    Insert(phases_[i], std::move(e));
}

void FrameSchedule::Run(FramePhase phase, double dt) {
  const auto i = static_cast<size_t>(phase);
  struct Running {
    bool& flag;
    FramePhase& current;
    FramePhase outer;
    Running(bool& f, FramePhase& c, FramePhase p) : flag(f), current(c), outer(c) {
      flag = true;
      current = p;
    }
    // Runs also when a work function throws, so the phase doesn't stay marked as running. The
    // saved outer phase makes a phase run from inside another one give back the right current
    // value.
    ~Running() {
      flag = false;
      current = outer;
    }
  };
  {
    Running scope(running_[i], current_, phase);
    // Additions wait in pending_, so the list holds still while it runs.
    for (size_t k = 0; k < phases_[i].size(); ++k) phases_[i][k].work(dt);
  }
  if (!pending_[i].empty()) {
    auto added = std::move(pending_[i]);
    pending_[i].clear();
    for (auto& e : added) Insert(phases_[i], std::move(e));
  }
}

// Gives the order of running; entries still pending are left out.
std::vector<std::string> FrameSchedule::Names(FramePhase phase) const {
  std::vector<std::string> names;
  for (auto& e : phases_[static_cast<size_t>(phase)]) names.push_back(e.name);
  return names;
}

}  // namespace engine
