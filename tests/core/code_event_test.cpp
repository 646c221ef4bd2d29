// Code events: a subscription ends with the component that made it, whether or not it unsubscribed.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/code_event.h"
#include "engine/events/scene_event.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

struct Publisher : Component {
  CodeEvent<float> OnChange;
  static void Describe(ComponentType<Publisher>&) {}
};

// Subscribes in Start (a plain hook) and from a routine step, and never unsubscribes. Its handlers
// write through `this`: called after the component is gone they would write into freed memory.
struct Listener : Component {
  Ref<Publisher> publisher;
  int* calls = nullptr;
  float last = 0;
  void Start() override {
    publisher->OnChange.Subscribe([this](float v) { Note(v); });
    StartCoroutine(SubscribeLater());
  }
  Routine SubscribeLater() {
    co_await NextFrame();
    publisher->OnChange.Subscribe([this](float v) { Note(v); });
  }
  void Note(float v) {
    last = v;
    ++*calls;
  }
  // Wired in the scene: subscribes when called.
  void Hook() {
    publisher->OnChange.Subscribe([this](float v) { Note(v); });
  }
  static void Describe(ComponentType<Listener>& t) { t.Field("publisher", &Listener::publisher).Method("Hook", &Listener::Hook); }
};

struct Raiser : Component {
  SceneEvent<> fire;
  static void Describe(ComponentType<Raiser>& t) { t.Field("fire", &Raiser::fire); }
};

TEST(CodeEvents, ASubscriptionEndsWithItsSubscriber) {
  hwtest::TestEngine e;
  e->registry().Add<Publisher>("Publisher");
  e->registry().Add<Listener>("Listener");
  e.LoadSceneText(R"({"objects": [
    {"name": "Health", "components": [{"type": "Publisher"}]},
    {"name": "Bar", "components": [{"type": "Listener", "publisher": "Health"}]},
    {"name": "Other", "components": [{"type": "Listener", "publisher": "Health"}]}]})");
  int barCalls = 0, otherCalls = 0;
  GameObject::Find("Bar")->GetComponent<Listener>()->calls = &barCalls;
  GameObject::Find("Other")->GetComponent<Listener>()->calls = &otherCalls;
  e.Frames(3);
  Publisher& health = *GameObject::Find("Health")->GetComponent<Publisher>();
  health.OnChange.Invoke(50);
  EXPECT_EQ(barCalls, 2) << "one from Start, one from the routine";
  EXPECT_EQ(otherCalls, 2);

  // A subscription made from outside any component lasts until it is unsubscribed.
  int outside = 0;
  auto token = health.OnChange.Subscribe([&](float) { ++outside; });

  Destroy(GameObject::Find("Bar"));
  health.OnChange.Invoke(40);  // destruction waits for the end of the frame: still subscribed
  EXPECT_EQ(barCalls, 4);
  e.Frames(1);
  health.OnChange.Invoke(30);
  EXPECT_EQ(barCalls, 4) << "a handler of a destroyed component is never called";
  EXPECT_EQ(otherCalls, 6);
  EXPECT_EQ(outside, 2);
  health.OnChange.Unsubscribe(token);
  health.OnChange.Invoke(20);
  EXPECT_EQ(outside, 2);
  EXPECT_EQ(otherCalls, 8);
}

// Code outside any hook names the subscriber that the subscription ends with.
TEST(CodeEvents, TheSubscriberMayBeNamed) {
  hwtest::TestEngine e;
  e->registry().Add<Publisher>("Publisher");
  e.LoadSceneText(R"({"objects": [{"name": "Health", "components": [{"type": "Publisher"}]}, {"name": "Owner"}]})");
  Publisher& health = *GameObject::Find("Health")->GetComponent<Publisher>();
  GameObject& owner = *GameObject::Find("Owner");
  int calls = 0;
  health.OnChange.Subscribe(owner, [&](float) { ++calls; });
  health.OnChange.Invoke(1);
  Destroy(&owner);
  e.Frames(1);
  health.OnChange.Invoke(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(health.OnChange.Empty());
}

TEST(CodeEvents, ASubscriptionMadeInASceneWiredCallBelongsToTheComponentCalled) {
  hwtest::TestEngine e;
  e->registry().Add<Publisher>("Publisher");
  e->registry().Add<Listener>("Listener");
  e->registry().Add<Raiser>("Raiser");
  e.LoadSceneText(R"({"objects": [
    {"name": "Health", "components": [{"type": "Publisher"}]},
    {"name": "Bar", "active": false, "components": [{"type": "Listener", "publisher": "Health"}]},
    {"name": "Button", "components": [{"type": "Raiser", "fire": [{"target": "Bar", "component": "Listener", "method": "Hook"}]}]}]})");
  int calls = 0;
  GameObject& bar = *e->scenes().Active().Find("Bar");  // inactive: no Start of its own
  bar.GetComponent<Listener>()->calls = &calls;
  GameObject::Find("Button")->GetComponent<Raiser>()->fire.Invoke();
  Publisher& health = *GameObject::Find("Health")->GetComponent<Publisher>();
  health.OnChange.Invoke(1);
  EXPECT_EQ(calls, 1);
  Destroy(&bar);
  e.Frames(1);
  health.OnChange.Invoke(2);
  EXPECT_EQ(calls, 1) << "the subscription ended with the listener, not with the button that raised the event";
}

}  // namespace
