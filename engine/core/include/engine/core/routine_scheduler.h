// RoutineScheduler: the engine's resumable routines. A routine belongs to the component it was
// started on (the owner); it ends for good when that component or its object is destroyed, or the
// object is deactivated. Every step, the first one inside StartCoroutine included, runs as its
// owner: Engine::CurrentComponent() is the owner, so tweens and code-event subscriptions made in a
// step belong to the owner, not to whoever started the routine.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
class Object;
struct Clock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock);
  ~RoutineScheduler();

  // Runs the first step now; keeps the routine if it waits.
  void Start(Component& owner, Routine routine);
  void StopAll(const Component& owner);
  // Resumes every routine whose wait has ended (not end-of-frame waits), once per frame.
  void RunFrame();
  void RunEndOfFrame();
  size_t Count() const { return entries_.size(); }

  // A timed wait ends on the first frame by which its time has passed to within this: time adds up
  // frame by frame in steps such as 1/60 s, and lengths come as floats (0.1f is 1.5e-9 s more than
  // 0.1), so without it a wait of six frames' length could end a frame late.
  static constexpr double kWaitTolerance = 1e-5;

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner;
    std::weak_ptr<const Object*> ownerToken;
    WaitKind kind = WaitKind::NextFrame;
    double since = 0;    // the clock (game or real) when a timed wait began
    double seconds = 0;  // its length
    std::int64_t frame = 0;  // frame in which it last ran: a routine runs at most once a frame
    bool indexed = false;    // listed under its owner in byOwner_
  };
  // Resumes one routine; false when it has finished (or failed) and is gone.
  bool Step(Entry& e);
  void Arm(Entry& e);
  static bool Passed(const Entry& e, double now);
  bool OwnerGone(const Entry& e) const;
  void Run(bool endOfFrame);

  void Unindex(Entry& e);
  void Index(Entry& e);
  // Drops the entries of routines that have ended, keeping their storage for the next ones.
  void Sweep();

  const Clock& clock_;
  // In start order, which is the order they run in. Each entry stays where it is while it lives,
  // so a step may start routines (appended) and the owner index can point at it.
  std::vector<std::unique_ptr<Entry>> entries_;
  // The waiting routines of each owner: stopping a component's routines (every component of a
  // destroyed or deactivated object is asked) reads only its own, not every routine.
  using OwnerIndex = std::unordered_map<const Component*, std::vector<Entry*>>;
  OwnerIndex byOwner_;
  // Storage of ended entries and of owners' index nodes, reused by the next routines, so that a
  // routine started in play allocates nothing once as many have run at once before.
  std::vector<std::unique_ptr<Entry>> spareEntries_;
  std::vector<OwnerIndex::node_type> spareOwners_;
  bool ended_ = false;  // some entry has ended since the last sweep
  // The routines whose steps are running (a step may start a routine, whose first step runs
  // inside it): a stop that reaches one (its owner deactivated, or stopping its own routines)
  // marks it, and its frame goes once the step has returned, never under it.
  struct Running {
    Routine::Handle handle;
    const Component* owner;
    bool stopped = false;
  };
  bool IsRunning(Routine::Handle h) const;
  std::vector<Running> running_;
};

}  // namespace engine
