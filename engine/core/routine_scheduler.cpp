/*
 * Runs coroutines in per-frame passes. Start executes a routine's first step at once and keeps an
 * entry only if the routine suspends. After each step Arm turns the recorded wait into a deadline,
 * and Run later resumes the entries that are due. A stopped or finished entry keeps its slot with
 * an empty handle until Run erases such slots at the end of its pass, so indexes hold while steps
 * run.
 */
#include "engine/core/routine_scheduler.h"

#include <exception>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
  Entry e;
  e.handle = routine.Release();
  if (!e.handle) return;
  e.owner = &owner;
  e.ownerToken = owner.LifetimeToken();
  e.frame = clock_.frameCount;
  if (Step(e)) entries_.push_back(e);
}

void RoutineScheduler::StopAll(const Component& owner) {
  // A step can stop its own routine, and a frame must not be destroyed while it executes. Such a
  // routine is only marked here; Step frees it after resume returns.
  for (Running& r : running_)
    if (r.owner == &owner) r.stopped = true;
  for (auto& e : entries_)
    if (e.owner == &owner && e.handle) {
      if (!IsRunning(e.handle)) e.handle.destroy();
      e.handle = {};
    }
}

bool RoutineScheduler::IsRunning(Routine::Handle h) const {
  for (const Running& r : running_)
    if (r.handle == h) return true;
  return false;
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
  // The token is tested first because the owner pointer dangles once it has expired.
  return e.ownerToken.expired() || e.owner->IsDestroying() || !e.owner->gameObject().ActiveInHierarchy();
}

bool RoutineScheduler::Step(Entry& e) {
  auto& promise = e.handle.promise();
  // Cleared so that a suspension recording no wait means next frame, not the previous wait again.
  promise.hasWait = false;
  // A routine's step runs as its owner, like the owner's hooks (tweens it starts are bound to it).
  Engine* engine = Engine::TryCurrent();
  Component* outer = engine ? engine->ExchangeCurrentComponent(e.owner) : nullptr;
  running_.push_back({e.handle, e.owner});
  e.handle.resume();
  // Nested steps pop their own records, so the last one is this step's again.
  bool stopped = running_.back().stopped;
  running_.pop_back();
  if (engine) engine->ExchangeCurrentComponent(outer);
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      Log::Error(e.owner->gameObject().Path() + " (" + e.owner->TypeName() + " routine): " + ex.what());
    } catch (...) {
      Log::Error(e.owner->gameObject().Path() + " (" + e.owner->TypeName() + " routine): unknown error");
    }
  }
  // A routine that threw sits at its final suspend point, so done() holds for it too.
  if (stopped || e.handle.done()) {
    e.handle.destroy();
    e.handle = {};
    return false;
  }
  Arm(e);
  return true;
}

void RoutineScheduler::Arm(Entry& e) {
  const RoutineWait& w = e.handle.promise().wait;
  e.kind = e.handle.promise().hasWait ? w.kind : WaitKind::NextFrame;
  switch (e.kind) {
    // Asking for 0.5 seconds at time 2.0 gives a deadline of 2.5.
    case WaitKind::GameSeconds: e.deadline = clock_.time + w.seconds; break;
    case WaitKind::RealSeconds: e.deadline = clock_.realtimeSinceStartup + w.seconds; break;
    default: e.deadline = 0; break;
  }
}

void RoutineScheduler::RunFrame() { Run(false); }
void RoutineScheduler::RunEndOfFrame() { Run(true); }

void RoutineScheduler::Run(bool endOfFrame) {
  // Routines started while we run are appended and wait for their turn in a later pass.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.handle) continue;
    if (OwnerGone(e)) {
      e.handle.destroy();
      e.handle = {};
      continue;
    }
    bool due = false;
    switch (e.kind) {
      case WaitKind::NextFrame: due = !endOfFrame && e.frame < clock_.frameCount; break;
      // No frame check here, so a routine resumed earlier this frame can still run at its end.
      case WaitKind::EndOfFrame: due = endOfFrame; break;
      case WaitKind::GameSeconds: due = !endOfFrame && e.frame < clock_.frameCount && clock_.time >= e.deadline; break;
      case WaitKind::RealSeconds:
        due = !endOfFrame && e.frame < clock_.frameCount && clock_.realtimeSinceStartup >= e.deadline;
        break;
    }
    if (!due) continue;
    // Step works on a copy because a routine started inside it may reallocate entries_ and leave e
    // dangling.
    Entry copy = e;
    copy.frame = clock_.frameCount;
    bool alive = Step(copy);
    entries_[i] = alive ? copy : Entry{};
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace engine
