#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
// The hook of each of the engine's passes (Engine::FramePass order).
constexpr unsigned kPassHooks[] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate, kHookOnGUI};
}

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  previous_ = gCurrent;
  gCurrent = this;
  Log::SetEcho(options_.echoLog);
  registry_ = std::make_unique<ComponentRegistry>();
  routines_ = std::make_unique<RoutineScheduler>(clock_);
  scenes_ = std::make_unique<SceneManagerImpl>(*this);
  ScheduleOwnWork();
}

void Engine::ScheduleOwnWork() {
  // The engine's own work in the frame's phases (docs/architecture.md, "The frame", has the table).
  FrameSchedule& s = schedule_;
  s.Add(FramePhase::Input, "input", [this](double) { UpdatePart(EnginePartSlot::Input); });
  s.Add(FramePhase::Start, "Start", [this](double) { RunStarts(); });
  s.Add(FramePhase::StepStart, "Start", [this](double) { RunStarts(); });
  s.Add(FramePhase::UpdateStart, "Start", [this](double) { RunStarts(); });
  s.Add(FramePhase::FixedUpdate, "FixedUpdate",
        [this](double) { ForEachHooked(kFixedUpdatePass, "FixedUpdate", &Component::FixedUpdate); });
  s.Add(FramePhase::Update, "Update", [this](double) { ForEachHooked(kUpdatePass, "Update", &Component::Update); });
  s.Add(FramePhase::Routines, "routines", [this](double) { routines_->RunFrame(); });
  s.Add(FramePhase::Tweens, "tweens", [this](double) { UpdatePart(EnginePartSlot::Tweens); });
  s.Add(FramePhase::LateUpdate, "LateUpdate",
        [this](double) { ForEachHooked(kLateUpdatePass, "LateUpdate", &Component::LateUpdate); });
  s.Add(FramePhase::Interface, "OnGUI", [this](double) { RunInterfacePass(); });
  s.Add(FramePhase::EndOfFrame, "end-of-frame routines", [this](double) { routines_->RunEndOfFrame(); });
  s.Add(FramePhase::Destruction, "destruction", [this](double) { ProcessDestruction(); });
  s.Add(FramePhase::SceneLoad, "scene load", [this](double) { scenes_->ProcessPendingLoad(); });
}

void Engine::UpdatePart(EnginePartSlot slot) {
  // A part not made yet has nothing to do: the input and the tweens hold no state before first use.
  if (EnginePart* p = part(slot)) p->Update(clock_.deltaTime, clock_.unscaledDeltaTime);
}

Engine::~Engine() {
  // Scenes go first: their components' OnDestroy may still reach the engine's services.
  scenes_.reset();
  parts_[static_cast<size_t>(EnginePartSlot::Tweens)].reset();
  routines_.reset();
  subsystems_.clear();
  errors_.Flush();
  parts_[static_cast<size_t>(EnginePartSlot::Settings)].reset();
  parts_[static_cast<size_t>(EnginePartSlot::Input)].reset();
  gCurrent = previous_;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}

Engine* Engine::TryCurrent() { return gCurrent; }

void Engine::LoadFirstScene(int buildIndex) {
  // Recorded as frame 0, with whatever was logged while setting up.
  scenes_->LoadNow(buildIndex);
}

void Engine::SetGuiDepth(int depth) {
  guiDepth_ = depth;
  if (current_) guiDepths_[current_->GetInstanceID()] = depth;
}

void Engine::LogHookFailure(Component& c, const char* hook, std::exception_ptr error) {
  std::string what = "unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  errors_.Report(c.gameObject().Path() + " (" + c.TypeName() + "." + hook + "): " + what);
}

void Engine::AwakenComponent(Component& c) {
  if (c.awoken_ || c.IsDestroying() || !c.gameObject().scene().IsAwake()) return;
  c.awoken_ = true;
  live_.push_back(&c);
  for (unsigned pass = 0; pass < kFramePasses; ++pass)
    if (c.HasHooks(kPassHooks[pass])) hooked_[pass].push_back(&c);
  if (c.HasHooks(kContactHooks)) ++contactHooked_;
  pendingStart_.push_back(&c);
  Guard(c, "Awake", [&] { c.Awake(); });
  if (c.IsActiveAndEnabled() && !c.enabledNotified_) {
    c.enabledNotified_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void Engine::Awaken(GameObject& root) {
  if (!root.ActiveInHierarchy() || root.IsDestroying() || !root.scene().IsAwake()) return;
  if (!root.awoken_) {
    root.awoken_ = true;
    // Index loop: Awake may add components.
    for (size_t i = 0; i < root.components_.size(); ++i) AwakenComponent(*root.components_[i]);
  } else {
    for (size_t i = 0; i < root.components_.size(); ++i) {
      Component& c = *root.components_[i];
      if (!c.awoken_) {
        AwakenComponent(c);
      } else if (c.IsActiveAndEnabled() && !c.enabledNotified_) {
        c.enabledNotified_ = true;
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
      }
    }
  }
  auto children = root.transform().Children();  // copy: hooks may re-parent
  for (Transform* child : children) Awaken(child->gameObject());
}

void Engine::NotifyActivation(GameObject& object, bool nowActive) {
  if (!object.awoken_ && (building_ > 0 || !object.scene().IsAwake())) return;  // still being built
  if (nowActive) {
    Awaken(object);
    return;
  }
  for (auto& cp : object.components_) {
    Component& c = *cp;
    if (c.enabledNotified_) {
      c.enabledNotified_ = false;
      Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    routines_->StopAll(c);
  }
}

void Engine::EnabledChanged(Component& c) {
  if (!c.awoken_) return;
  bool should = c.IsActiveAndEnabled();
  if (should && !c.enabledNotified_) {
    c.enabledNotified_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!should && c.enabledNotified_) {
    c.enabledNotified_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Engine::NotifyLayerChanged(GameObject& object) {
  ForEachSubsystem([&](EngineSubsystem& s) { s.OnLayerChanged(object); });
}

void Engine::RequestDestroy(GameObject& object, double delayGameSeconds) {
  if (object.scene().IsUnloading()) return;  // the unload destroys it now
  if (delayGameSeconds > 0) {
    delayedDestroy_.push_back({clock_.time + delayGameSeconds, object.GetInstanceID(), object.LifetimeToken(), &object});
    return;
  }
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.destroying_ = true;
    for (auto& c : o.components_) c->destroying_ = true;
    for (Transform* t : o.transform().Children()) mark(t->gameObject());
  };
  mark(object);
  destroyObjects_.push_back(&object);
}

void Engine::RequestDestroy(Component& component) {
  if (component.gameObject().scene().IsUnloading()) return;  // the unload destroys it now
  component.destroying_ = true;
  destroyComponents_.push_back(&component);
}

void Engine::DestroyNow(GameObject& object) {
  // Children first, so a parent's OnDestroy still sees a consistent world above it.
  auto children = object.transform().Children();
  for (Transform* t : children) DestroyNow(t->gameObject());
  for (auto& cp : object.components_) {
    Component& c = *cp;
    c.destroying_ = true;
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    guiDepths_.erase(c.GetInstanceID());
    if (c.enabledNotified_) {
      c.enabledNotified_ = false;
      Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    routines_->StopAll(c);
  }
  object.destroying_ = true;
  liveDirty_ = true;
}

void Engine::DestroyImmediate(GameObject& object) {
  DestroyNow(object);
  CompactLive();
  object.scene().Erase(object);
}

void Engine::UnloadScene(Scene& scene) {
  scene.SetUnloading();
  // The lists would outlive the objects: the unload runs their hooks instead.
  std::erase_if(destroyObjects_, [&](GameObject* o) { return &o->scene() == &scene; });
  std::erase_if(destroyComponents_, [&](Component* c) { return &c->gameObject().scene() == &scene; });
  // Every root, also those already asked to be destroyed (RootObjects leaves them out), then
  // whatever the hooks created meanwhile (appended: the index loop reaches it). The objects go in
  // one sweep afterwards: erasing root by root costs the square of the object count.
  const ObjectList& objects = scene.Objects();
  for (size_t i = 0; i < objects.SlotCount(); ++i) {
    GameObject* o = objects.Slot(i);  // null where an object left for the persistent scene
    if (o && (!o->transform().Parent() || !o->IsDestroying())) DestroyNow(*o);
  }
  CompactLive();
  scene.EraseAll();
  // What the scene's objects kept failing at is told now, with its count.
  errors_.Flush();
}

void Engine::ProcessDestruction() {
  // Delayed destruction whose time has come joins this frame's list.
  for (auto& d : delayedDestroy_)
    if (!d.token.expired() && clock_.time >= d.dueGameTime && !d.object->IsDestroying()) RequestDestroy(*d.object);
  std::erase_if(delayedDestroy_, [&](const Delayed& d) { return d.token.expired() || clock_.time >= d.dueGameTime; });

  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    // Components destroyed on their own (their object lives on).
    std::vector<GameObject*> owners;
    for (Component* c : components) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      guiDepths_.erase(c->GetInstanceID());
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        Guard(*c, "OnDisable", [&] { c->OnDisable(); });
      }
      if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
      routines_->StopAll(*c);
      owners.push_back(&c->gameObject());
      liveDirty_ = true;
    }
    CompactLive();
    for (GameObject* o : owners) o->RemoveDestroyedComponents();

    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (GameObject* o : objects) DestroyNow(*o);
    CompactLive();
    Scene::EraseEach(objects);
  }
}

void Engine::CompactLive() {
  if (!liveDirty_) return;
  auto gone = [](Component* c) { return c->IsDestroying(); };
  std::erase_if(live_, [this](Component* c) {
    if (!c->IsDestroying()) return false;
    if (c->HasHooks(kContactHooks)) --contactHooked_;
    return true;
  });
  for (auto& list : hooked_) std::erase_if(list, gone);
  std::erase_if(pendingStart_, gone);
  liveDirty_ = false;
}

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  // The pass's lists keep their storage from frame to frame (components waiting on an inactive
  // object are looked at every frame); a pass started from inside a Start hook has lists of its own.
  std::vector<Component*> pending, keep;
  const bool outermost = !inStarts_;
  if (outermost) {
    pending.swap(startPass_);
    keep.swap(startKeep_);
    keep.clear();
  }
  inStarts_ = true;
  pending.swap(pendingStart_);
  pendingStart_.clear();
  for (Component* c : pending) {
    if (c->IsDestroying() || c->started_) continue;
    if (!c->IsActiveAndEnabled()) {
      keep.push_back(c);
      continue;
    }
    c->started_ = true;
    Guard(*c, "Start", [&] { c->Start(); });
  }
  // Components awoken by a Start hook wait for the next pass.
  keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(keep);
  if (outermost) {
    inStarts_ = false;
    pending.clear();
    keep.clear();
    startPass_.swap(pending);
    startKeep_.swap(keep);
  }
}

void Engine::ForEachHooked(FramePass pass, const char* hook, void (Component::*fn)()) {
  static_assert(std::size(kPassHooks) == kFramePasses);
  const std::vector<Component*>& list = hooked_[pass];
  size_t count = list.size();  // components added during the pass wait for the next one
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->IsActiveAndEnabled()) continue;
    Guard(*c, hook, [&] { (c->*fn)(); });
  }
}

void Engine::RunFrame(double realDt) {
  record_.Clear();
  gui_.clear();
  clock_.frameCount++;
  record_.frame = clock_.frameCount;
  clock_.unscaledDeltaTime = realDt;
  clock_.deltaTime = realDt * clock_.timeScale;
  clock_.realtimeSinceStartup += realDt;
  clock_.time += clock_.deltaTime;

  // Every phase in its order; the fixed-step ones, which follow one another, once per step.
  constexpr int kPhases = static_cast<int>(FramePhase::kCount);
  for (int p = 0; p < kPhases;) {
    const auto phase = static_cast<FramePhase>(p);
    if (!IsFixedStepPhase(phase)) {
      schedule_.Run(phase, clock_.deltaTime);
      ++p;
      continue;
    }
    int end = p;
    while (end < kPhases && IsFixedStepPhase(static_cast<FramePhase>(end))) ++end;
    RunFixedSteps(phase, static_cast<FramePhase>(end));
    p = end;
  }
}

void Engine::RunFixedSteps(FramePhase first, FramePhase end) {
  static_assert(IsFixedStepPhase(FramePhase::StepStart) && !IsFixedStepPhase(FramePhase::UpdateStart),
                "the step ends with its Start hooks");
  // Fixed steps from the accumulator of game time.
  clock_.accumulator += clock_.deltaTime;
  int steps = 0;
  // A frame as long as the step takes one step, also when one of the two was rounded through a
  // float (0.01f is 2e-10 s short of 0.01): what lies within the tolerance counts as a whole step,
  // and a leftover within it is dropped, so rounding never adds up over a long run.
  const double tolerance = clock_.fixedDeltaTime * 1e-5;
  while (clock_.fixedDeltaTime > 0 && clock_.timeScale > 0 && clock_.accumulator >= clock_.fixedDeltaTime - tolerance) {
    if (steps == clock_.maxStepsPerFrame) {
      clock_.accumulator = 0;  // drop what a slow frame cannot catch up on
      break;
    }
    double dt = clock_.fixedDeltaTime;
    clock_.inFixedStep = true;
    clock_.fixedTime += dt;
    for (int p = static_cast<int>(first); p < static_cast<int>(end); ++p) {
      const auto phase = static_cast<FramePhase>(p);
      if (phase == FramePhase::StepStart) {
        // The step is over: the Start hooks of what it created run outside it, as the frame's do.
        clock_.inFixedStep = false;
        clock_.accumulator -= dt;
        if (clock_.accumulator < tolerance) clock_.accumulator = 0;
      }
      schedule_.Run(phase, dt);
    }
    ++steps;
  }
  if (clock_.fixedDeltaTime <= 0 || clock_.timeScale <= 0) clock_.accumulator = 0;
}

void Engine::RunInterfacePass() {
  const std::vector<Component*>& list = hooked_[kGuiPass];
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->IsActiveAndEnabled()) continue;
    auto it = guiDepths_.find(c->GetInstanceID());
    guiDepth_ = it == guiDepths_.end() ? 0 : it->second;
    Guard(*c, "OnGUI", [&] { c->OnGUI(); });
  }
}

}  // namespace engine
