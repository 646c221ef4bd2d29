// The heel stack under both shoes, heel upgrades, and the relays' layer filters.
#include "engine/physics/collider.h"
#include "game/heel_upgrade.h"
#include "ozk_utils/on_trigger_event.h"
#include "ozk_vantrel/heel_part.h"
#include "rilv_utils/on_collision_event.h"
#include "tests/game/character_fixture.h"

using namespace engine;
using chartest::CharacterTest;
using chartest::Level;
using Ozk::Vantrel::HeelPart;

namespace {

Vector3 Bottom(const HeelPart& h) { return h._bottomT->transform().Position(); }

TEST_F(CharacterTest, HeelLevelsStackCopiesUnderThePieceAboveFromLevelZero) {
  Load(Level("", R"([{"path": "Shoes", "type": "StickyShoes", "field": "_level", "value": 0},
                     {"type": "Rigidbody", "field": "isKinematic", "value": true}])", "[0, 3, 0]"));
  Play("", 0.05);
  HeelPart& left = *shoes->_leftHeel;
  HeelPart& right = *shoes->_rightHeel;
  EXPECT_FALSE(left.gameObject().ActiveSelf());
  EXPECT_FALSE(right.gameObject().ActiveSelf());
  // Level 0 attaches at the hidden left base piece's tip.
  EXPECT_LT(Vector3::Distance(shoes->AttachPoint(), Bottom(left)), 1e-5f);

  shoes->LevelUp();  // 1: the base pieces show, no copies
  EXPECT_TRUE(left.gameObject().ActiveSelf());
  EXPECT_TRUE(shoes->_leftStack.empty());

  Vector3 leftAnchor = Bottom(left), rightAnchor = Bottom(right);
  for (int level = 2; level <= 4; ++level) {
    shoes->LevelUp();
    ASSERT_EQ(shoes->Level(), level);
    ASSERT_EQ(shoes->_leftStack.size(), static_cast<size_t>(level - 1));
    HeelPart& l = *shoes->_leftStack.back();
    HeelPart& r = *shoes->_rightStack.back();
    EXPECT_LT(Vector3::Distance(l.transform().Position(), leftAnchor), 1e-4f) << level;
    EXPECT_LT(Vector3::Distance(r.transform().Position(), rightAnchor), 1e-4f) << level;
    EXPECT_EQ(l.transform().Parent(), left.transform().Parent());
    // Each copy has its own marker, the next level's anchor, one piece lower.
    EXPECT_TRUE(l._bottomT->transform().IsChildOf(l.transform()));
    EXPECT_LT(Bottom(l).y, leftAnchor.y - 0.1f);
    EXPECT_LT(Vector3::Distance(shoes->AttachPoint(), Bottom(l)), 1e-5f);
    leftAnchor = Bottom(l);
    rightAnchor = Bottom(r);
  }
  // The up-arrow key adds one level a press.
  Play("0 down up\n0.05 up up\n0.1 down up\n", 0.2);
  EXPECT_EQ(shoes->Level(), 6);
}

TEST_F(CharacterTest, AnUpgradeEnteredBySeveralCollidersAtOnceAddsOneLevel) {
  // Two bodies side by side fall into the pick-up and enter it in the same step.
  Load(Level(R"({"name": "Upgrade", "position": [3, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 0.6, 3]},
      {"type": "OnTriggerEvent", "layerMask": 4294967295,
       "OnEnter": [{"target": "Upgrade", "component": "HeelUpgrade", "method": "Enter"}]},
      {"type": "HeelUpgrade"}]},
    {"name": "A", "position": [3, 2, -0.5], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}]},
    {"name": "B", "position": [3, 2, 0.5], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}]})"));
  GameObject* upgrade = e->scenes().Active().Find("Upgrade");
  int calls = 0;
  upgrade->GetComponent<Ozk::Utils::OnTriggerEvent>()->OnEnter.AddListener([&](Collider&) { ++calls; });
  Play("", 1.0);
  // The engine hands a pick-up already being destroyed no further overlaps; a second Enter
  // before the object is gone (another relay, the same step) is turned away by `used`.
  EXPECT_GE(calls, 1);
  EXPECT_EQ(shoes->Level(), 2);
  EXPECT_EQ(shoes->_leftStack.size(), 1u);
  EXPECT_EQ(e->scenes().Active().Find("Upgrade"), nullptr);

  GameObject& other = GameObject::Create("Another");
  auto& second = other.AddComponent<HeelUpgrade>();
  Play("", 1.0 / 60);
  const Collider& any = *e->scenes().Active().Find("Floor")->GetComponent<Collider>();
  second.Enter(any);
  second.Enter(any);
  EXPECT_EQ(shoes->Level(), 3);
}

TEST_F(CharacterTest, RelaysPassOnlyTheLayersOfTheirMask) {
  struct Case {
    std::uint32_t mask;
    int expected;  // relayed contacts of the boxes on layers 5 and 31
  };
  const Case cases[] = {{0u, 0}, {0xFFFFFFFFu, 2}, {1u << 31, 1}, {1u << 5, 1}, {1u << 6, 0}};
  for (const Case& c : cases) {
    Load(Level(R"({"name": "Pad", "position": [3, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 4]},
        {"type": "OnCollisionEvent", "layerMask": )" + std::to_string(c.mask) + R"(}]},
      {"name": "Zone", "position": [3, 1.5, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 0.5, 4]},
        {"type": "OnTriggerEvent", "layerMask": )" + std::to_string(c.mask) + R"(}]},
      {"name": "A", "layer": 5, "position": [3, 2, -1], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}]},
      {"name": "B", "layer": 31, "position": [3, 2, 1], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}]})"));
    auto* relay = e->scenes().Active().Find("Pad")->GetComponent<Rilv::Utils::OnCollisionEvent>();
    int enters = 0, exits = 0;
    relay->OnEnter.AddListener([&](const Collision&) { ++enters; });
    relay->OnExit.AddListener([&](const Collision&) { ++exits; });
    auto* zone = e->scenes().Active().Find("Zone")->GetComponent<Ozk::Utils::OnTriggerEvent>();
    int overlaps = 0;
    zone->OnEnter.AddListener([&](Collider&) { ++overlaps; });
    Play("", 1.5);  // the balls land and rest: no stay events, only the one begin
    EXPECT_EQ(enters, c.expected) << c.mask;
    EXPECT_EQ(exits, 0) << c.mask;
    EXPECT_EQ(overlaps, c.expected) << c.mask;  // the balls come to rest inside the zone
  }
}

}  // namespace
