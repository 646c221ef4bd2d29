#include "engine/core/routine_scheduler.h"

#include "engine/core/routine_frames.h"

#include <exception>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Through the running engine, which keeps an error that recurs every frame to one line and a count.
void ReportError(const std::string& line) {
  if (Engine* e = Engine::TryCurrent()) e->ReportError(line);
  else Log::Error(line);
}
}  // namespace

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {
  // Room for the routines a level runs side by side, made with the engine rather than in play.
  constexpr size_t kRoom = 32;
  entries_.reserve(2 * kRoom);
  running_.reserve(kRoom);
  spareEntries_.reserve(2 * kRoom);
  spareOwners_.reserve(2 * kRoom);
  byOwner_.reserve(2 * kRoom);
  for (size_t i = 0; i < kRoom; ++i) {
    spareEntries_.push_back(std::make_unique<Entry>());
    OwnerIndex::node_type node = byOwner_.extract(byOwner_.try_emplace(nullptr).first);
    node.mapped().reserve(4);
    spareOwners_.push_back(std::move(node));
  }
  // The game's routines keep frames of 100-odd bytes; a few of each size up to half a kilobyte
  // cost about 18 KB once a thread.
  RoutineFrames::Prepare(512);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
  Entry e;
  e.handle = routine.Release();
  if (!e.handle) return;
  e.owner = &owner;
  e.ownerToken = owner.LifetimeToken();
  e.frame = clock_.frameCount;
  if (!Step(e)) return;
  std::unique_ptr<Entry> entry;
  if (spareEntries_.empty()) {
    entry = std::make_unique<Entry>(std::move(e));
  } else {
    entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    *entry = std::move(e);
  }
  Index(*entries_.emplace_back(std::move(entry)));
}

void RoutineScheduler::Index(Entry& e) {
  e.indexed = true;
  auto it = byOwner_.find(e.owner);
  if (it == byOwner_.end()) {
    if (spareOwners_.empty()) {
      it = byOwner_.try_emplace(e.owner).first;
    } else {
      OwnerIndex::node_type node = std::move(spareOwners_.back());
      spareOwners_.pop_back();
      node.key() = e.owner;
      it = byOwner_.insert(std::move(node)).position;
    }
  }
  it->second.push_back(&e);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (Running& r : running_)
    if (r.owner == &owner) r.stopped = true;
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  OwnerIndex::node_type node = byOwner_.extract(it);
  for (Entry* e : node.mapped()) {
    e->indexed = false;
    if (!e->handle) continue;
    if (!IsRunning(e->handle)) e->handle.destroy();
    e->handle = {};
    ended_ = true;
  }
  node.mapped().clear();
  spareOwners_.push_back(std::move(node));
}

void RoutineScheduler::Unindex(Entry& e) {
  if (!e.indexed) return;
  e.indexed = false;
  auto it = byOwner_.find(e.owner);
  if (it == byOwner_.end()) return;
  std::erase(it->second, &e);
  if (it->second.empty()) spareOwners_.push_back(byOwner_.extract(it));
}

bool RoutineScheduler::IsRunning(Routine::Handle h) const {
  for (const Running& r : running_)
    if (r.handle == h) return true;
  return false;
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
  return e.ownerToken.expired() || e.owner->IsDestroying() || !e.owner->gameObject().ActiveInHierarchy();
}

bool RoutineScheduler::Step(Entry& e) {
  // Held apart from the entry: a stop reaching this routine during its step clears the entry's.
  Routine::Handle h = e.handle;  // not const: libc++ 13's resume() and destroy() are non-const
  auto& promise = h.promise();
  promise.hasWait = false;
  // A routine's step runs as its owner, like the owner's hooks (tweens it starts are bound to it).
  Engine* engine = Engine::TryCurrent();
  Component* outer = engine ? engine->ExchangeCurrentComponent(e.owner) : nullptr;
  running_.push_back({h, e.owner});
  h.resume();
  bool stopped = running_.back().stopped;
  running_.pop_back();
  if (engine) engine->ExchangeCurrentComponent(outer);
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      ReportError(e.owner->gameObject().Path() + " (" + e.owner->TypeName() + " routine): " + ex.what());
    } catch (...) {
      ReportError(e.owner->gameObject().Path() + " (" + e.owner->TypeName() + " routine): unknown error");
    }
  }
  if (stopped || h.done()) {
    h.destroy();
    e.handle = {};
    return false;
  }
  Arm(e);
  return true;
}

void RoutineScheduler::Arm(Entry& e) {
  const RoutineWait& w = e.handle.promise().wait;
  e.kind = e.handle.promise().hasWait ? w.kind : WaitKind::NextFrame;
  e.seconds = w.seconds;
  switch (e.kind) {
    case WaitKind::GameSeconds: e.since = clock_.time; break;
    case WaitKind::RealSeconds: e.since = clock_.realtimeSinceStartup; break;
    default: e.since = 0; break;
  }
}

bool RoutineScheduler::Passed(const Entry& e, double now) { return now - e.since >= e.seconds - kWaitTolerance; }

void RoutineScheduler::RunFrame() { Run(false); }
void RoutineScheduler::RunEndOfFrame() { Run(true); }

void RoutineScheduler::Run(bool endOfFrame) {
  // Routines started while we run are appended and wait for their turn in a later pass.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (!e.handle) {
      ended_ = true;
      continue;
    }
    if (OwnerGone(e)) {
      e.handle.destroy();
      e.handle = {};
      ended_ = true;
      continue;
    }
    bool due = false;
    switch (e.kind) {
      case WaitKind::NextFrame: due = !endOfFrame && e.frame < clock_.frameCount; break;
      case WaitKind::EndOfFrame: due = endOfFrame; break;
      case WaitKind::GameSeconds: due = !endOfFrame && e.frame < clock_.frameCount && Passed(e, clock_.time); break;
      case WaitKind::RealSeconds:
        due = !endOfFrame && e.frame < clock_.frameCount && Passed(e, clock_.realtimeSinceStartup);
        break;
    }
    if (!due) continue;
    e.frame = clock_.frameCount;
    if (!Step(e)) ended_ = true;
  }
  if (!ended_) return;
  ended_ = false;
  Sweep();
}

void RoutineScheduler::Sweep() {
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::unique_ptr<Entry>& e = entries_[i];
    if (e->handle) {
      if (kept != i) entries_[kept] = std::move(e);
      ++kept;
      continue;
    }
    Unindex(*e);
    e->ownerToken.reset();
    spareEntries_.push_back(std::move(e));
  }
  entries_.resize(kept);
}

}  // namespace engine
