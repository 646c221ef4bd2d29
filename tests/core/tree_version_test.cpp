// A transform's tree version grows with every change of what a walk under it can find (children,
// components, active flags) anywhere below it, and with nothing else: poses and changes in other
// branches leave it as it is.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

struct Marker : Component {};

// A/B/C with a sibling branch A/S and a second root D. A move changes what lies under the old and
// the new parent, not under the moved object itself.
struct Tree {
  GameObject& a = Make("A", nullptr);
  GameObject& b = Make("B", &a);
  GameObject& c = Make("C", &b);
  GameObject& s = Make("S", &a);
  GameObject& d = Make("D", nullptr);
  static GameObject& Make(const char* name, GameObject* parent) {
    GameObject& o = GameObject::Create(name);
    if (parent) o.transform().SetParent(&parent->transform(), false);
    return o;
  }
};

}  // namespace

TEST(TreeVersion, GrowsUpTheChainForEveryChangeBelowAndOnlyThere) {
  hwtest::TestEngine engine;
  Tree t;
  struct Case {
    const char* name;
    void (*apply)(Tree&, hwtest::TestEngine&);
    bool a, b, s, d;  // whose version grows
  };
  const Case cases[] = {
      {"a leaf moved and turned",
       [](Tree& t, hwtest::TestEngine&) {
         t.c.transform().SetLocalPosition({1, 2, 3});
         t.c.transform().SetRotation(Quaternion::Euler(0, 30, 0));
       },
       false, false, false, false},
      {"a component added to the leaf", [](Tree& t, hwtest::TestEngine&) { t.c.AddComponent<Marker>(); }, true, true,
       false, false},
      {"the leaf switched off", [](Tree& t, hwtest::TestEngine&) { t.c.SetActive(false); }, true, true, false, false},
      {"the leaf switched off again (no change)", [](Tree& t, hwtest::TestEngine&) { t.c.SetActive(false); }, false,
       false, false, false},
      {"the leaf moved to the sibling branch",
       [](Tree& t, hwtest::TestEngine&) { t.c.transform().SetParent(&t.s.transform()); }, true, true, true, false},
      {"the sibling branch moved under the other root",
       [](Tree& t, hwtest::TestEngine&) { t.s.transform().SetParent(&t.d.transform()); }, true, false, false, true},
      {"the same parent again (no change)",
       [](Tree& t, hwtest::TestEngine&) { t.s.transform().SetParent(&t.d.transform()); }, false, false, false, false},
      {"a frame with nothing changed", [](Tree&, hwtest::TestEngine& e) { e.Frames(1); }, false, false, false, false},
      {"a component below the other root destroyed, at the frame's end",
       [](Tree& t, hwtest::TestEngine& e) {
         Destroy(t.c.GetComponent<Marker>());
         EXPECT_EQ(t.c.Components().size(), 1u);  // still there until the frame ends
         e.Frames(1);
       },
       false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t a = t.a.transform().TreeVersion(), b = t.b.transform().TreeVersion(),
                        s = t.s.transform().TreeVersion(), d = t.d.transform().TreeVersion();
    c.apply(t, engine);
    EXPECT_EQ(t.a.transform().TreeVersion() != a, c.a);
    EXPECT_EQ(t.b.transform().TreeVersion() != b, c.b);
    EXPECT_EQ(t.s.transform().TreeVersion() != s, c.s);
    EXPECT_EQ(t.d.transform().TreeVersion() != d, c.d);
  }
  // An object freed at the end of the frame takes its branch away from its parent.
  const std::uint64_t a = t.a.transform().TreeVersion(), d = t.d.transform().TreeVersion();
  Destroy(&t.b);
  engine.Frames(1);
  EXPECT_NE(t.a.transform().TreeVersion(), a);
  EXPECT_EQ(t.d.transform().TreeVersion(), d);
  EXPECT_EQ(t.a.transform().ChildCount(), 0);
}
