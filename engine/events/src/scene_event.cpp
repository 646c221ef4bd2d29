#include "engine/events/scene_event.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Through the running engine, which keeps an error that recurs every frame to one line and a count.
void Report(const std::string& line) {
  if (Engine* e = Engine::TryCurrent()) e->ReportError(line);
  else Log::Error(line);
}
}  // namespace

void SceneEventBase::RecordFired() const {
  Engine* e = Engine::TryCurrent();
  if (!e || !owner_) return;
  FiredEvent& fired = e->frameRecord().AddEvent();
  owner_->gameObject().WritePath(fired.objectPath);
  fired.component = owner_->TypeName();
  fired.event = name_;
}

bool SceneEventBase::Enter() const {
  Engine* engine = Engine::TryCurrent();
  if (engine && engine->eventChain().stopped) return false;
  // Once stopped, every call under the outermost one returns at once: a listener that invokes the
  // event twice would otherwise branch into thousands of calls (and log lines) before unwinding.
  if (stopped_) return false;
  if (depth_ >= kMaxReentry) {
    stopped_ = true;
    Log::Error("event " + Described() + " re-entered itself " + std::to_string(kMaxReentry) + " deep: stopped");
    return false;
  }
  ++depth_;
  if (engine) {
    Engine::EventChain& chain = engine->eventChain();
    if (chain.depth++ == 0) chain.calls = 0;
  }
  return true;
}

void SceneEventBase::Leave() const {
  if (--depth_ == 0) stopped_ = false;
  if (Engine* engine = Engine::TryCurrent()) {
    Engine::EventChain& chain = engine->eventChain();
    if (chain.depth > 0 && --chain.depth == 0) chain.stopped = false;
  }
}

std::string SceneEventBase::Described() const {
  std::string owner = owner_ ? owner_->gameObject().Path() + " (" + owner_->TypeName() + ")" : std::string("an object");
  return (name_.empty() ? std::string("(unnamed)") : name_) + " of " + owner;
}

bool SceneEventBase::CountChainCall() const {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return true;
  Engine::EventChain& chain = engine->eventChain();
  if (chain.stopped) return false;
  if (++chain.calls <= kMaxChainCalls) return true;
  chain.stopped = true;
  engine->ReportError("event " + Described() + ": its chain of events made more than " + std::to_string(kMaxChainCalls) +
                      " calls: stopped");
  return false;
}

void SceneEventBase::CallListener(const ListenerSpec& l, void* const* eventArgs) const {
  if (!CountChainCall()) return;
  Object* target = l.target.Get();
  if (!target || target->IsDestroying()) {
    Report("event " + name_ + ": listener " + l.targetName + " is gone");
    return;
  }
  // The call runs as the component it calls, as its hooks do: tweens it starts and code events it
  // subscribes to belong to it, not to whoever raised the event.
  Engine* engine = Engine::TryCurrent();
  Component* callee = dynamic_cast<Component*>(target);
  Component* outer = engine && callee ? engine->ExchangeCurrentComponent(callee) : nullptr;
  try {
    if (l.staticArgs)
      l.method->invokeBound(*target, l.staticArgs.get());
    else
      l.method->invoke(*target, l.method->params.empty() ? nullptr : eventArgs);
  } catch (const std::exception& ex) {
    Report("event " + name_ + ": listener " + l.targetName + ": " + ex.what());
  } catch (...) {
    Report("event " + name_ + ": listener " + l.targetName + ": unknown error");
  }
  if (engine && callee) engine->ExchangeCurrentComponent(outer);
}

}  // namespace engine
