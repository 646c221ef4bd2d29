// The frame record's published values: a key belongs to the frame that set it, and setting it again
// in a later frame reuses the entry it had (its old value handed back to be overwritten).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/frame_record.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

namespace {

// The record here stands alone, with no engine, so each Clear plays the part of a frame boundary.
TEST(FrameRecord, AKeyLastsOneFrameAndComesBackWithItsOldValueToOverwrite) {
  engine::FrameRecord r;
  r.Reuse("player") = {{"position", {1, 2, 3}}};
  // With no engine running there is no record to write to: Set does nothing and Reuse gives a null
  // pointer, not a reference as on the record itself.
  engine::Trace::Set("ignored without an engine", 1);
  EXPECT_EQ(engine::Trace::Reuse("ignored"), nullptr);
  r.events.push_back({"A/B", "Type", "onFire"});
  r.Clear();
  EXPECT_TRUE(r.extras.is_object());
  EXPECT_TRUE(r.extras.empty()) << "nothing published in this frame yet";
  EXPECT_TRUE(r.events.empty());
  nlohmann::json& again = r.Reuse("player");
  EXPECT_EQ(again["position"][2], 3) << "last frame's value, for the caller to overwrite";
  again["position"][2] = 4;
  EXPECT_EQ(&r.Reuse("player"), &again) << "the same entry within a frame";
  EXPECT_EQ(r.extras.size(), 1u);
  // AddEvent hands back the entry that Clear set aside, still holding "A/B", so a caller must
  // assign every field or stale text stays in the event.
  engine::FiredEvent& ev = r.AddEvent();
  EXPECT_EQ(ev.objectPath, "A/B") << "an earlier frame's strings, to be assigned";
  ev = {"C", "Other", "onHit"};
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].objectPath, "C");
  // The second Clear stands for a frame that never set "player"; the 4 written above must survive
  // it.
  r.Clear();
  r.Clear();
  EXPECT_TRUE(r.extras.empty());
  EXPECT_EQ(r.Reuse("player")["position"][2], 4) << "kept aside across frames that did not set it";
  EXPECT_TRUE(r.Reuse("new").is_null());
}

TEST(FrameRecord, TraceSetReplacesAValueInTheRunningEnginesRecord) {
  hwtest::TestEngine e;
  e.Frames(1);
  engine::Trace::Set("k", 1);
  // The object takes the place of the number 1 set just before; the two are not merged.
  engine::Trace::Set("k", {{"a", true}});
  EXPECT_EQ(e->frameRecord().extras["k"], nlohmann::json({{"a", true}}));
  ASSERT_NE(engine::Trace::Reuse("k"), nullptr);
  EXPECT_EQ(engine::Trace::Reuse("k"), &e->frameRecord().extras["k"]);
  e.Frames(1);
  EXPECT_FALSE(e->frameRecord().extras.contains("k"));
}

TEST(GameObjectPath, WritePathIsPathIntoAKeptString) {
  hwtest::TestEngine e;
  e.LoadSceneText(R"({"objects": [{"name": "Root", "children": [{"name": "A longer middle name", "children": [{"name": "Leaf"}]}]}]})");
  engine::GameObject* root = e->scenes().Active().Find("Root");
  ASSERT_NE(root, nullptr);
  engine::Transform* leaf = root->transform().Find("A longer middle name/Leaf");
  ASSERT_NE(leaf, nullptr);
  // The old text (35 characters) is longer than the path (30), so a write that failed to drop it
  // would leave a tail; "Root" below is shorter still.
  std::string out = "something else that was here before";
  leaf->gameObject().WritePath(out);
  EXPECT_EQ(out, leaf->gameObject().Path());
  EXPECT_EQ(out, "Root/A longer middle name/Leaf");
  root->WritePath(out);
  EXPECT_EQ(out, "Root");
}

}  // namespace
