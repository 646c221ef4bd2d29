// Engine: the running game. It owns the clock, the scenes, the subsystems and the parts that the
// modules above it make (input, settings, tweens: engine_part.h), and RunFrame() advances one
// frame. The one place through which components reach the engine's services is Engine::Current(),
// set while an engine exists (one at a time).
//
// A frame advances the clocks and runs the phases of engine/core/frame_schedule.h in their order (the
// fixed-step ones once per step); docs/architecture.md ("The frame") says what each runs. The
// engine's own work and each subsystem's are registered into those phases (schedule()).
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/engine_part.h"
#include "engine/core/engine_subsystem.h"
#include "engine/core/frame_record.h"
#include "engine/core/frame_schedule.h"
#include "engine/core/gui.h"
#include "engine/core/random.h"
#include "engine/core/repeated_errors.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class SceneManagerImpl;
class ComponentRegistry;
class RoutineScheduler;

struct EngineOptions {
  std::string assetsDir;          // folder holding build.json and the scenes ("" = the source tree's)
  std::string dataDir;            // settings folder ("" = in-memory settings, nothing written)
  bool persistentSettings = true; // false: in-memory settings even with a dataDir
  std::uint64_t seed = 1;
  bool echoLog = true;            // log lines also go to stderr
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; throws std::logic_error when there is none.
  static Engine& Current();
  static Engine* TryCurrent();

  // One frame of realDt real seconds.
  void RunFrame(double realDt);
  // Loads the build list's scene at once (the first scene of a run), outside any frame.
  void LoadFirstScene(int buildIndex = 0);

  Clock& clock() { return clock_; }
  RandomSource& random() { return random_; }
  ComponentRegistry& registry() { return *registry_; }
  SceneManagerImpl& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return *routines_; }
  // The part in a slot, null until its module makes it on first use (InputState::Of,
  // SettingsStore::Of, TweenManager::Of).
  EnginePart* part(EnginePartSlot slot) const { return parts_[static_cast<size_t>(slot)].get(); }
  EnginePart& SetPart(EnginePartSlot slot, std::unique_ptr<EnginePart> part) {
    return *(parts_[static_cast<size_t>(slot)] = std::move(part));
  }
  const EngineOptions& options() const { return options_; }

  // The record of the frame being run (or of the last one, between frames).
  FrameRecord& frameRecord() { return record_; }
  // Labels drawn in this frame's interface pass.
  std::vector<GUILabelCommand>& guiCommands() { return gui_; }
  // Depth of the interface drawn by the component whose hook is running (kept per component, as
  // a script sets it once and draws every pass).
  void SetGuiDepth(int depth);
  int GuiDepth() const { return guiDepth_; }
  // The component whose hook is running, or nullptr.
  Component* CurrentComponent() const { return current_; }
  // Makes c the running component (routine steps run as their owner); returns the previous one.
  Component* ExchangeCurrentComponent(Component* c) { return std::exchange(current_, c); }

  // The frame's phases and the work registered into each.
  FrameSchedule& schedule() { return schedule_; }

  // A subsystem, created on first use; it registers its work into the frame's phases then.
  template <class T>
  T& Subsystem() {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    subsystems_.push_back(std::move(owned));
    static_cast<EngineSubsystem&>(ref).Schedule(schedule_);
    return ref;
  }
  template <class T>
  T* FindSubsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<EngineSubsystem>>& subsystems() const { return subsystems_; }
  // Calls fn on every subsystem in creation order (notifications; the frame's work goes by the
  // schedule). By index: a hook run from a subsystem may create another subsystem (a sound's first
  // play from a contact), which is then called too.
  template <class F>
  void ForEachSubsystem(F&& fn) {
    for (size_t i = 0; i < subsystems_.size(); ++i) fn(*subsystems_[i]);
  }

  // --- object lifecycle, used by GameObject, Scene and the loader ---
  std::int64_t NextInstanceId() { return nextId_++; }
  // Grows with every object or component made: unchanged means nothing was added since.
  std::int64_t InstanceIdsIssued() const { return nextId_; }
  // Grows with every object or component freed: unchanged means every lifetime token seen alive
  // since is still alive, without reading them.
  std::int64_t ObjectsGone() const { return objectsGone_; }
  // Awoken components whose type hooks contacts or overlaps (OnCollision*, OnTrigger*): while
  // there are none, nobody can hear one.
  std::size_t ContactListenerCount() const { return contactHooked_; }
  void NoteObjectGone() { ++objectsGone_; }
  // Runs Awake and OnEnable for the object's components (and its active children), in order.
  void Awaken(GameObject& root);
  void AwakenComponent(Component& c);
  void NotifyLayerChanged(GameObject& object);
  // Calls a hook on a component; an exception is logged with object, component and hook, and
  // the frame goes on.
  template <class F>
  void Guard(Component& c, const char* hook, F&& fn) {
    Component* outer = current_;
    current_ = &c;
    try {
      fn();
    } catch (...) {
      LogHookFailure(c, hook, std::current_exception());
    }
    current_ = outer;
  }
  void LogHookFailure(Component& c, const char* hook, std::exception_ptr error);
  // The scene-wired events being invoked inside one another right now (scene_event.h bounds them).
  struct EventChain {
    int depth = 0;       // invocations open, of any event
    int calls = 0;       // listener calls since the outermost one began
    bool stopped = false;
  };
  EventChain& eventChain() { return eventChain_; }
  // An error line that may recur every frame: logged once, then counted (repeated_errors.h).
  void ReportError(const std::string& line) { errors_.Report(line); }
  void NotifyActivation(GameObject& object, bool nowActive);
  void RequestDestroy(GameObject& object, double delayGameSeconds = 0);
  void RequestDestroy(Component& component);
  // Destroys at once (scene unload): OnDisable and OnDestroy run, then memory goes.
  void DestroyImmediate(GameObject& object);
  // Destroys every object of a scene that is going away (OnDisable and OnDestroy run); what was
  // waiting for the end of the frame to be destroyed there goes now, with the rest.
  void UnloadScene(Scene& scene);
  void EnabledChanged(Component& c);
  // While objects are being copied, not-yet-awake objects get no activation hooks.
  void BeginBuild() { ++building_; }
  void EndBuild() { --building_; }
  // All awoken components of the loaded scenes, in the order they were awoken.
  const std::vector<Component*>& LiveComponents() const { return live_; }

 private:
  void ScheduleOwnWork();
  void UpdatePart(EnginePartSlot slot);
  void RunStarts();
  // The fixed-step phases [first, end), once per step the accumulator holds.
  void RunFixedSteps(FramePhase first, FramePhase end);
  void RunInterfacePass();
  // The frame's passes of component hooks. Each has the list of awoken components whose type has
  // its hook, in the order they were awoken, so that a pass reads only those and not every live one.
  enum FramePass : unsigned { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kGuiPass, kFramePasses };
  void ForEachHooked(FramePass pass, const char* hook, void (Component::*fn)());
  void ProcessDestruction();
  void CompactLive();
  void DestroyNow(GameObject& object);

  EngineOptions options_;
  Clock clock_;
  RandomSource random_;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<SceneManagerImpl> scenes_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::array<std::unique_ptr<EnginePart>, kEnginePartSlots> parts_;
  std::vector<std::unique_ptr<EngineSubsystem>> subsystems_;
  FrameSchedule schedule_;
  FrameRecord record_;
  std::vector<GUILabelCommand> gui_;
  int guiDepth_ = 0;
  std::unordered_map<std::int64_t, int> guiDepths_;
  Component* current_ = nullptr;
  RepeatedErrors errors_;
  EventChain eventChain_;

  std::int64_t nextId_ = 1;
  std::int64_t objectsGone_ = 0;
  std::vector<Component*> live_;
  std::vector<Component*> hooked_[kFramePasses];
  std::size_t contactHooked_ = 0;  // awoken components with a hook of contacts or overlaps
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startPass_, startKeep_;  // RunStarts' kept storage
  bool inStarts_ = false;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  struct Delayed { double dueGameTime; std::int64_t id; std::weak_ptr<const Object*> token; GameObject* object; };
  std::vector<Delayed> delayedDestroy_;
  bool liveDirty_ = false;
  int building_ = 0;
  Engine* previous_ = nullptr;
};

template <class T>
T* FindObjectOfType() {
  for (Component* c : Engine::Current().LiveComponents())
    if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying() && c->IsActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace engine
