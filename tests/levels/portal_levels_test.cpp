// The portal levels played from their shipped solutions, watched frame by frame: the camera goes
// through the portal once, after the character and soon after it; the turning pair sends the
// character back the way it came; the loose boxes of level 8 come out of the exit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/solution_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/camera_script.h"
#include "app/lib/component_catalogue.h"

using namespace engine;

namespace {

// Plays a level from its solution, calling watch after every frame with the frame's index.
void Play(int buildIndex, double seconds, const std::function<void(Engine&, int)>& watch) {
  EngineOptions eo;
  eo.assetsDir = app::DefaultAssetsDir();
  eo.echoLog = false;
  Engine engine(eo);
  // Registered before the level loads, because its objects name their components by type.
  RegisterAllComponents(engine.registry());
  engine.scenes().LoadBuildList(eo.assetsDir);
  const auto& list = engine.scenes().BuildList();
  // A failed ASSERT leaves only this function, not the test that called it. The tests therefore
  // check after Play that their watcher really saw something.
  ASSERT_LT(static_cast<size_t>(buildIndex), list.size());
  auto solution = app::LoadSolution(eo.assetsDir, list[static_cast<size_t>(buildIndex)]);
  ASSERT_TRUE(solution);
  app::SolutionPlayer player;
  player.SetSolution(buildIndex, *solution);
  engine.LoadFirstScene(buildIndex);
  const double dt = 1.0 / 60.0;
  for (int f = 0; f < static_cast<int>(seconds / dt); ++f) {
    // The player gets the time the coming frame will reach, and gets it before the frame runs, so
    // that input due by then counts in this frame.
    player.BeforeFrame(engine, engine.clock().realtimeSinceStartup + dt);
    engine.RunFrame(dt);
    // Once another scene is active the watcher is not called again; it looks objects up by name
    // and would otherwise find those of the wrong level, or none.
    if (engine.scenes().Active().BuildIndex() != buildIndex) return;
    watch(engine, f);
  }
}

// Finds a level's place by its file, using a short-lived engine that only reads the build list.
// Gives -1 for a file not in the list; the tests ask for more than 0, which rules out the first
// scene as well.
int LevelIndex(const std::string& file) {
  EngineOptions eo;
  eo.echoLog = false;
  Engine e(eo);
  e.scenes().LoadBuildList(app::DefaultAssetsDir());
  const auto& list = e.scenes().BuildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == file) return static_cast<int>(i);
  return -1;
}

TEST(PortalLevels, TheCameraFollowsTheCharacterThroughThePortalOnce) {
  const int index = LevelIndex("scenes/level6.json");
  ASSERT_GT(index, 0);
  int playerJump = -1, cameraJumps = 0, cameraJump = -1, anchoredFrames = 0;
  Vector3 lastPlayer, lastCamera;
  float endDistance = 0;
  Play(index, 16, [&](Engine&, int f) {
    GameObject* p = GameObject::Find("Player");
    GameObject* c = GameObject::FindWithTag("MainCamera");  // on its anchor it is not at the root
    ASSERT_TRUE(p && c) << (p ? "" : "no player ") << (c ? "" : "no camera");
    const Vector3 pp = p->transform().Position(), cp = c->transform().Position();
    if (f > 0 && Vector3::Distance(pp, lastPlayer) > 10) playerJump = f;
    if (f > 0 && Vector3::Distance(cp, lastCamera) > 10) {
      ++cameraJumps;
      cameraJump = f;
    }
    if (c->transform().Parent()) ++anchoredFrames;
    lastPlayer = pp;
    lastCamera = cp;
    endDistance = Vector3::Distance(pp, cp);
  });
  ASSERT_GT(playerJump, 0) << "the character went through";
  EXPECT_EQ(cameraJumps, 1);
  EXPECT_GT(cameraJump, playerJump) << "the camera passes after the character";
  EXPECT_LT(cameraJump - playerJump, 90) << "within 1.5 s";
  EXPECT_GT(anchoredFrames, 20) << "it hung on its anchor while the character approached";
  // Its follow place is some 12 m behind and above; the entry side is more than 20 m away.
  EXPECT_LT(endDistance, 18.0f) << "and picked the character up again on the exit side";
}

TEST(PortalLevels, TheTurningPairSendsTheCharacterBackFacingAwayFromTheExit) {
  const int index = LevelIndex("scenes/level7.json");
  ASSERT_GT(index, 0);
  bool passed = false, checked = false;
  Vector3 last;
  Play(index, 14, [&](Engine&, int f) {
    GameObject* p = GameObject::Find("Player");
    const Vector3 pos = p->transform().Position();
    if (f > 0 && Vector3::Distance(pos, last) > 10) {
      passed = true;
      // Checked in the very frame the jump shows, before later hops could correct a wrong heading.
      EXPECT_LT(p->GetComponent<Rigidbody>()->Velocity().z, -1.0f) << "heading back along -z";
      // Movement and facing are opposed here: the velocity points along -z while the forward axis
      // stays within about 26 degrees of +z. The up axis must stay vertical too, so the turn may
      // not tip the character over.
      EXPECT_GT(p->transform().Forward().z, 0.9f) << "its hops go against its forward axis, along -z";
      EXPECT_NEAR(p->transform().Up().y, 1.0f, 1e-4f);
      checked = true;
    }
    last = pos;
  });
  EXPECT_TRUE(passed && checked);
}

TEST(PortalLevels, TheLooseBoxesComeOutOfTheExit) {
  const int index = LevelIndex("scenes/level8.json");
  ASSERT_GT(index, 0);
  float exitZ = 0;
  std::vector<Vector3> boxes;
  Play(index, 6, [&](Engine&, int) {
    exitZ = GameObject::Find("PortalOut")->transform().Position().z;
    // Refilled every frame, so only the positions from the last frame watched are judged; a box
    // may come through at any time within the 6 seconds.
    boxes.clear();
    for (const char* name : {"Box1", "Box2", "Box3"}) boxes.push_back(GameObject::Find(name)->transform().Position());
  });
  // Without this an empty list would pass the loop below, for instance when Play stopped before
  // its first frame.
  ASSERT_EQ(boxes.size(), 3u);
  for (const Vector3& b : boxes) EXPECT_GT(b.z, exitZ) << "a box is still on the entry side";
}

}  // namespace
