/*
 * Checks how scenes from a build list replace one another and which objects live through it. The
 * fixture writes two scene files whose Loader components ask for another scene on each Update:
 * scene 0 asks for scene 1, and scene 1 asks for an index that is not in the list. A load asked
 * for during a frame takes place at its end, so the tests start a scene, run frames and then look
 * at the active scene, the log and their references.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

// Counts Loader components destroyed in the current test; SetUp resets it, since an earlier test
// or its engine's shutdown may have added to it.
int gDestroyed = 0;

struct Loader : Component {
  int index = 0;
  int times = 1;
  void Update() override {
    for (int i = 0; i < times; ++i) SceneManager::LoadScene(index);
  }
  void OnDestroy() override { ++gDestroyed; }
  // Lets the scene files set both fields; scene b gives no "times", so its Loader keeps the
  // default of 1.
  static void Describe(ComponentType<Loader>& t) { t.Field("index", &Loader::index).Field("times", &Loader::times); }
};

class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    gDestroyed = 0;
    e->registry().Add<Loader>("Loader");
    // The position in this list is the build index: a is 0 and b is 1. The files have to be
    // written before LoadBuildList reads the folder.
    assets.Write("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    assets.Write("scenes/a.json", R"({"name": "A", "objects": [{"name": "InA", "components": [{"type": "Loader", "index": 1, "times": 2}]}]})");
    assets.Write("scenes/b.json", R"({"name": "B", "objects": [{"name": "InB", "components": [{"type": "Loader", "index": 5}]}]})");
    e->scenes().LoadBuildList(assets.path());
  }
  // Declared before the engine, so the folder outlives it.
  hwtest::TempDir assets;
  hwtest::TestEngine e;
};

TEST_F(SceneLoading, ALoadAskedForTwiceInAFrameHappensOnceAtItsEnd) {
  e->LoadFirstScene(0);
  // The first scene is active at once, without a frame.
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 0);
  e.Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
  // InA's Loader asked twice in its Update, yet one load is on record.
  EXPECT_EQ(e->frameRecord().loads, std::vector<int>{1});
  EXPECT_EQ(gDestroyed, 1) << "the old scene's objects were destroyed";
  EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
}

TEST_F(SceneLoading, AnIndexOutsideTheBuildListIsRefusedAndTheSceneGoesOn) {
  e->LoadFirstScene(1);
  hwtest::LogCapture log;
  e.Frames(2);
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
  // InB's Loader asks once in each of the two frames.
  EXPECT_EQ(log.Count("cannot load scene 5"), 2) << "one line each time it is asked";
  EXPECT_NE(e->scenes().Active().Find("InB"), nullptr);
}

TEST_F(SceneLoading, PersistentObjectsSurviveLoads) {
  e->LoadFirstScene(0);
  GameObject& keeper = GameObject::Create("Keeper");
  GameObject& child = GameObject::Create("Child");
  child.transform().SetParent(&keeper.transform());
  // Called on the root after the child was attached, so the child has to be carried along.
  DontDestroyOnLoad(keeper);
  Ref<GameObject> k(keeper), c(child);
  // The first frame ends with the load of scene 1; the other two run with the survivors in the new
  // scene.
  e.Frames(3);
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
  EXPECT_TRUE(k.IsAlive());
  EXPECT_TRUE(c.IsAlive());
  EXPECT_EQ(GameObject::Find("Keeper/Child"), c.Get());
}

// A child lives in its root's scene: put under an object of another scene, it moves there with what
// is under it, so the level's unload takes whole trees (before, the tree was cut in half and the
// surviving half kept a freed parent or child).
TEST_F(SceneLoading, AnObjectPutUnderAnotherScenesObjectGoesWithThatScene) {
  e->LoadFirstScene(0);
  GameObject& keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  GameObject& fromLevel = GameObject::Create("FromLevel");
  GameObject& under = GameObject::Create("Under");
  under.transform().SetParent(&fromLevel.transform());
  fromLevel.transform().SetParent(&keeper.transform());
  GameObject& levelRoot = GameObject::Create("LevelRoot");
  GameObject& leaver = GameObject::Create("Leaver");
  DontDestroyOnLoad(leaver);
  // The opposite direction: leaver was persistent and gives that up by going under an object of
  // the level.
  leaver.transform().SetParent(&levelRoot.transform());
  EXPECT_TRUE(fromLevel.scene().IsPersistent());
  EXPECT_TRUE(under.scene().IsPersistent()) << "the subtree moves with its root";
  EXPECT_FALSE(leaver.scene().IsPersistent());
  // The load destroys levelRoot and leaver, so their plain references dangle afterwards; these are
  // what can still be asked.
  Ref<GameObject> k(keeper), f(fromLevel), u(under), r(levelRoot), l(leaver);

  e.Frames(3);
  ASSERT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
  EXPECT_TRUE(k.IsAlive());
  EXPECT_TRUE(f.IsAlive());
  EXPECT_TRUE(u.IsAlive());
  EXPECT_EQ(GameObject::Find("Keeper/FromLevel/Under"), u.Get());
  EXPECT_FALSE(r.IsAlive());
  EXPECT_FALSE(l.IsAlive()) << "went with the level it was put under";
  // FromLevel is still the one child, with no entry lost or left over from the move.
  EXPECT_EQ(keeper.transform().Children().size(), 1u);
}

}  // namespace
