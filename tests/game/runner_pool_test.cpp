// The tile runner and its object pool: tiles of alternating templates laid 50 units apart from
// copies handed out in strict rotation, copies hidden 25 units behind the camera, and the speed,
// field of view and sound curves of holding and releasing the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/pool_manager.h"
#include "game/runner.h"
#include "tests/game/comps_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class RunnerPoolTest : public compstest::CompsTest {
 protected:
  // Writes both templates to a temporary folder, loads a scene with one pool and one runner, and
  // runs a single frame. With the default tiles that leaves copies at z 0 and 50 and the next
  // position at 100. The text in runnerExtra is pasted right after the tile list, so it must begin
  // with a comma.
  void Start(const std::string& tiles = R"([{"template": "templates/a.json"}, {"template": "templates/b.json"}])",
             const std::string& runnerExtra = "") {
    assets_.Write("templates/a.json", R"({"name": "TileA", "components": [{"type": "BoxCollider", "size": [6, 1, 50]}]})");
    assets_.Write("templates/b.json", R"({"name": "TileB", "components": [{"type": "BoxCollider", "size": [6, 1, 50]}]})");
    // Comes before Load so that the template paths in the scene can be resolved in the temporary
    // folder.
    e_->scenes().SetBuildList({}, assets_.path());
    Load(R"({"objects": [
      {"name": "Pool", "components": [{"type": "PoolManager"}]},
      {"name": "Player", "components": [{"type": "AudioSource", "loop": true}, {"type": "Runner", "Tiles": )" + tiles +
         runnerExtra + R"(}],
       "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 5, -10], "components": [{"type": "Camera"}]}]}
    ]})");
    Frame();
  }
  Runner& R() { return Get<Runner>("Player"); }
  // Dereferenced unchecked, so it is usable only once Start has loaded a scene with a pool.
  PoolManager& P() { return *PoolManager::Instance(); }
  engine::Camera& Cam() { return Get<engine::Camera>("Player/Camera"); }
  // The shown copies, by z.
  std::vector<std::pair<float, std::string>> Shown() {
    // Walks the queues of all pools, passing over null entries and hidden copies. Pairs sort by z
    // first, so front is the rearmost tile and back the one farthest ahead.
    std::vector<std::pair<float, std::string>> out;
    for (auto& [key, q] : P().Pools())
      for (size_t i = 0; i < q.Count(); ++i)
        if (GameObject* c = q.At(i); c && c->ActiveSelf()) out.push_back({c->transform().Position().z, c->Name()});
    std::sort(out.begin(), out.end());
    return out;
  }
  void MovePlayerTo(float z) {
    Obj("Player").transform().SetPosition({0, 0, z});
    // With speed left over, the next frame would carry the player on from the given z. The camera
    // is a child at -10 and moves along, so z 101 puts it at 91.
    R().speed = 0;
  }
  hwtest::TempDir assets_;
};

TEST_F(RunnerPoolTest, TilesAlternateAndTheFifthReusesTheFirstCopy) {
  Start();
  ASSERT_EQ(P().Pools().size(), 2u);
  for (auto& [key, q] : P().Pools()) EXPECT_EQ(q.Count(), 2u);
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FLOAT_EQ(shown[0].first, 0);
  EXPECT_FLOAT_EQ(shown[1].first, 50);
  EXPECT_NE(shown[0].second, shown[1].second);
  EXPECT_FLOAT_EQ(R().ZPos(), 100);
  const std::string first = shown[0].second;
  // Kept as a pointer because copies of one template share a name: the names below show which
  // template was laid, but not which copy.
  GameObject* firstCopy = nullptr;
  for (auto& [key, q] : P().Pools())
    if (q.At(1)->Name() == first) firstCopy = q.At(1);  // laid, so at the back of its queue now

  std::vector<std::string> order{shown[0].second, shown[1].second};
  // Each value lies 1 past a multiple of 50, and each brings one new tile: at 100, 150 and 200.
  // The third tile of the first template is the one at 200, and with two copies in that pool it
  // must take the copy laid at 0.
  for (float z : {1.0f, 51.0f, 101.0f}) {
    MovePlayerTo(z);
    Frame();
    auto now = Shown();
    order.push_back(now.back().second);
  }
  EXPECT_EQ(order[0], order[2]);
  EXPECT_EQ(order[2], order[4]);
  EXPECT_EQ(order[1], order[3]);
  EXPECT_FLOAT_EQ(R().ZPos(), 250);
  EXPECT_FLOAT_EQ(firstCopy->transform().Position().z, 200) << "the first copy moved from z 0 to z 200";
  // The camera is at z 91: the copy at 50 lies more than 25 units behind it, the one at 100 does not.
  auto visible = Shown();
  ASSERT_EQ(visible.size(), 3u);
  EXPECT_FLOAT_EQ(visible[0].first, 100);
}

TEST_F(RunnerPoolTest, AtMostOneTileIsLaidPerFrame) {
  Start();
  MovePlayerTo(1000);
  Frame();
  // From 1000 many tiles are due, yet the next position grows by a single 50 in each frame, from
  // 100 to 150 and then 200.
  EXPECT_FLOAT_EQ(R().ZPos(), 150);
  Frame();
  EXPECT_FLOAT_EQ(R().ZPos(), 200);
}

TEST_F(RunnerPoolTest, ThePoolHandsOutItsCopiesInStrictRotation) {
  Start();
  GameObject& tmpl = GameObject::Create("Crate");
  tmpl.SetActive(false);
  P().CreatePool(tmpl, 2);
  P().CreatePool(tmpl, 5);  // a second pool for the same template adds nothing
  const int key = PoolManager::KeyOf(tmpl);
  ASSERT_EQ(P().Pools().at(key).Count(), 2u);
  std::vector<GameObject*> handed;
  // The front copy is noted before Reuse sends it to the back. Copies X and Y go out as X, Y, X at
  // z 0, 10 and 20, so X ends at 20. The fourth Reuse, given no position, falls to Y, which stays
  // at 10.
  for (int i = 0; i < 3; ++i) {
    handed.push_back(P().Pools().at(key).At(0));
    P().Reuse(key, {0, 0, 10.0f * static_cast<float>(i)}, engine::Quaternion::Euler(0, 90, 0));
  }
  EXPECT_NE(handed[0], handed[1]);
  EXPECT_EQ(handed[0], handed[2]);
  EXPECT_TRUE(handed[0]->ActiveSelf());
  EXPECT_FLOAT_EQ(handed[0]->transform().Position().z, 20);
  EXPECT_EQ(handed[0]->transform().Parent(), nullptr);
  P().Reuse(key);  // without moving
  EXPECT_FLOAT_EQ(handed[1]->transform().Position().z, 10);
  EXPECT_THROW(P().Reuse(key + 1000), std::out_of_range);
  GameObject& empty = GameObject::Create("Empty");
  // A pool without copies is accepted when created; handing out from it throws the same exception
  // as an unknown key.
  P().CreatePool(empty, 0);
  EXPECT_THROW(P().Reuse(PoolManager::KeyOf(empty)), std::out_of_range);
}

TEST_F(RunnerPoolTest, HoldingSpeedsUpAndWidensTheViewReleasingSlowsDown) {
  Start();
  // Three seconds are 180 frames. An acceleration of 0.15 per second adds 0.0025 a frame, which
  // makes 0.45, while the view widens by 4.5 degrees from 60.
  Play("0 down pointer\n", 3.0);
  EXPECT_NEAR(R().speed, 0.45f, 0.005f);
  EXPECT_NEAR(R().acceleration, 0.15f, 1e-6);
  EXPECT_NEAR(Cam().fieldOfView, 64.5f, 0.05f);
  const float z = Obj("Player").transform().Position().z;
  // The speed is a step per frame: 0.0025 more in each of 180 frames, 0.0025 × (1 + ... + 180) units.
  EXPECT_NEAR(z, 0.0025f * 180 * 181 / 2, 0.05f);
  // Released, the speed falls by its own square root per second, so the root shrinks by 0.5 each
  // second. From 0.45 it goes 0.67 to 0.17, leaving a speed of about 0.03 after this second; the
  // next one reaches zero.
  Play("0 up pointer\n", 1.0);
  EXPECT_LT(R().acceleration, 0);
  EXPECT_LT(R().speed, 0.45f);
  Run(1.0);
  EXPECT_FLOAT_EQ(R().speed, 0) << "full stop within about 2 sqrt(0.45) = 1.34 s";
  EXPECT_FLOAT_EQ(Cam().fieldOfView, 60) << "back to its narrowest";
  // Holding to full speed: the view stops at 80 degrees.
  R().speed = 1;
  // Half a second of widening at 1.5 degrees per second would lead to 80.74, so only the limit can
  // give exactly 80.
  Cam().fieldOfView = 79.99f;
  Play("0 down pointer\n", 0.5);
  EXPECT_FLOAT_EQ(R().speed, 1);
  EXPECT_FLOAT_EQ(Cam().fieldOfView, 80);
}

TEST_F(RunnerPoolTest, SoundFollowsTheSpeedWithinItsClamps) {
  Start();
  // The pitch is the root of ten times the speed, held between 1.25 and 3. For 0.16 the frame
  // leaves 0.1533 and a root of 1.238, raised to 1.25; for 0.95 it leaves 0.934 and 3.056, cut to
  // 3. Only 0.4 lands between the limits, at about 1.97.
  struct Case { float speed; float pitch; };
  // The speed after one released frame of 1/60 s decides: speed - sqrt(speed)/60.
  for (Case c : std::vector<Case>{{0, 1.25f}, {0.16f, 1.25f}, {0.4f, std::sqrt(10 * (0.4f - std::sqrt(0.4f) / 60))},
                                  {0.95f, 3}, {1, 3}, {2, 3}}) {
    SCOPED_TRACE(c.speed);
    R().speed = c.speed;
    Frame();
    EXPECT_NEAR(Get<engine::AudioSource>("Player").pitch, c.pitch, 1e-4);
    EXPECT_FLOAT_EQ(Get<engine::AudioSource>("Player").volume, 0.5f) << "0.3 × speed never reaches the 0.5 floor";
  }
}

TEST_F(RunnerPoolTest, ASpeedAboveTheCapSkipsTheAccelerationAndIsClampedToOne) {
  Start(R"([{"template": "templates/a.json"}, {"template": "templates/b.json"}])", R"(, "speed": 1.5, "acceleration": 0.25)");
  const float fov = Cam().fieldOfView;
  EXPECT_FLOAT_EQ(R().speed, 1) << "clamped in the first frame";
  // The pointer is not held, so a computed acceleration would have been negative; the scene's 0.25
  // survives only if that step was skipped.
  EXPECT_FLOAT_EQ(R().acceleration, 0.25f) << "no acceleration computed";
  EXPECT_FLOAT_EQ(fov, 60);
}

TEST_F(RunnerPoolTest, OneTemplateRepeatsAndNoTemplatesLayNothing) {
  Start(R"([{"template": "templates/a.json"}])");
  // Passing 50 brings the third tile, at 100. The only pool has two copies, so the one at 0 is
  // moved there and the shown tiles are those at 50 and 100.
  MovePlayerTo(60);
  Frame();
  EXPECT_FLOAT_EQ(R().ZPos(), 150);
  EXPECT_EQ(Shown().size(), 2u) << "two copies of the one template, the oldest reused";
  Start("[]");
  EXPECT_FLOAT_EQ(R().ZPos(), 0);
  // A released frame takes only a little off 0.5, so the player still moves forward with no tiles
  // to lay.
  R().speed = 0.5f;
  Frame();
  EXPECT_GT(Obj("Player").transform().Position().z, 0) << "the runner still runs";
}

}  // namespace
