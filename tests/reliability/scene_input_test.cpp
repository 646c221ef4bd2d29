// Hostile and broken scene files: every one is refused with an error that names the file and the
// place, without a crash, an abort, unbounded memory or a silently wrong value.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/json_file.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

class HostileScenes : public ::testing::Test {
 protected:
  void SetUp() override { e->scenes().SetBuildList({"scenes/level.json"}, assets.path()); }
  // The error of loading text as scenes/level.json, or "" when it loads.
  std::string ErrorOf(const std::string& text) {
    assets.Write("scenes/level.json", text);
    try {
      e->scenes().LoadNow(0);
    } catch (const SceneError& err) {
      return err.what();
    }
    return "";
  }
  hwtest::TempDir assets;
  hwtest::TestEngine e;
};

std::string Nested(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

#define EXPECT_HAS(text, part) EXPECT_NE(std::string(text).find(part), std::string::npos) << (text)

TEST_F(HostileScenes, DeepNestingIsRefusedAtADocumentedLimitNamingFileAndPlace) {
  // Within the limits it loads.
  EXPECT_EQ(ErrorOf(Nested(SceneLimits::kMaxDepth)), "");
  // One object deeper: the loader's own limit, at the object that breaks it.
  std::string err = ErrorOf(Nested(SceneLimits::kMaxDepth + 1));
  EXPECT_HAS(err, "scenes/level.json: at /objects/0/children/0/children/0");
  EXPECT_HAS(err, "nested more than 100 deep");
  // 30,000 deep used to overflow the stack (and take memory with the square of the depth): now
  // the reader stops at its nesting limit with the line and column.
  err = ErrorOf(Nested(30000));
  EXPECT_HAS(err, "scenes/level.json: invalid JSON at line 1, column ");
  EXPECT_HAS(err, "nested deeper than 256 levels");
}

TEST_F(HostileScenes, TemplateChainsAndFanOutsAreRefusedAtTheirLimits) {
  // 5,000 templates each using the next used to overflow the stack.
  for (int i = 0; i < 5000; ++i)
    assets.Write("templates/t" + std::to_string(i) + ".json",
                 R"({"name": "t", "children": [{"template": "templates/t)" + std::to_string(i + 1) + R"(.json"}]})");
  std::string err = ErrorOf(R"({"objects": [{"template": "templates/t0.json"}]})");
  EXPECT_HAS(err, "templates/t31.json: at /children/0/template: templates used inside templates more than 32 deep");
  EXPECT_HAS(err, "; used by scenes/level.json at /objects/0/template");

  // Depth counts through templates: ten templates of twelve levels each pass the chain limit but
  // not the depth limit.
  for (int i = 0; i < 10; ++i) {
    std::string inner = i == 9 ? "" : R"({"template": "templates/d)" + std::to_string(i + 1) + R"(.json"})";
    std::string t = R"({"name": "d", "children": [)";
    for (int k = 0; k < 11; ++k) t += R"({"name": "k", "children": [)";
    t += inner;
    for (int k = 0; k < 11; ++k) t += "]}";
    assets.Write("templates/d" + std::to_string(i) + ".json", t + "]}");
  }
  EXPECT_HAS(ErrorOf(R"({"objects": [{"template": "templates/d0.json"}]})"), "nested more than 100 deep");

  // A fan-out: 20 templates each using the next twice would build a million objects.
  for (int i = 0; i < 20; ++i) {
    std::string next = "templates/f" + std::to_string(i + 1) + ".json";
    assets.Write("templates/f" + std::to_string(i) + ".json",
                 i == 19 ? R"({"name": "leaf"})"
                         : R"({"name": "f", "children": [{"template": ")" + next + R"("}, {"template": ")" + next + R"("}]})");
  }
  err = ErrorOf(R"({"objects": [{"template": "templates/f0.json"}]})");
  EXPECT_HAS(err, "more than 100000 objects");
  EXPECT_HAS(err, "used by scenes/level.json at /objects/0/template");
}

TEST_F(HostileScenes, NumbersNoDoubleOrFieldCanHoldAreRefusedWithTheirPlace) {
  struct Case {
    const char* scene;
    const char* says;
  };
  const Case cases[] = {
      {"{\"objects\": [\n  {\"position\": [0, 1e400, 0]}]}", "scenes/level.json: invalid JSON at line 2, column "},
      {R"({"objects": [{"position": [0, 1e39, 0]}]})", "scenes/level.json: at /objects/0/position/1: expected a number within +-3.4"},
      {R"({"objects": [{"components": [{"type": "Rigidbody", "mass": -1e39}]}]})",
       "scenes/level.json: at /objects/0/components/0/mass: expected a number within +-3.4"},
      {R"({"objects": [{"rotation": {"euler": [1e39, 0, 0]}}]})", "at /objects/0/rotation/0: expected a number within"},
  };
  for (const Case& c : cases) EXPECT_HAS(ErrorOf(c.scene), c.says);
  EXPECT_HAS(ErrorOf("{\"objects\": [{\"layer\": 1e400}]}"), "number overflow parsing '1e400'");
  // The float maximum in its shortest form is a little above it as a double, and still a float.
  EXPECT_EQ(ErrorOf(R"({"objects": [{"position": [0, 3.4028235e38, -3.4028235e38]}]})"), "");

  // In a template, the template is named and the scene that used it.
  assets.Write("templates/big.json", R"({"name": "Big", "scale": [1, 1, 1e400]})");
  std::string err = ErrorOf(R"({"objects": [{"name": "A"}, {"template": "templates/big.json"}]})");
  EXPECT_HAS(err, "templates/big.json: invalid JSON at line 1");
  EXPECT_HAS(err, "used by scenes/level.json at /objects/1/template");
}

TEST_F(HostileScenes, ALevelLoadedMidGameWithABadNumberIsRefusedAndTheSceneGoesOn) {
  e->scenes().SetBuildList({"scenes/start.json", "scenes/level.json"}, assets.path());
  assets.Write("scenes/start.json", R"({"objects": [{"name": "Start"}]})");
  assets.Write("scenes/level.json", R"({"objects": [{"position": [1e400, 0, 0]}]})");
  e->LoadFirstScene(0);
  hwtest::LogCapture log;
  SceneManager::LoadScene(1);
  e.Frames(2);
  EXPECT_EQ(e->scenes().Active().BuildIndex(), 0);
  EXPECT_EQ(log.Count("cannot load scene: scenes/level.json: invalid JSON at line 1"), 1);
}

TEST_F(HostileScenes, ValuesOnceAcceptedSilentlyAreErrors) {
  struct Case {
    const char* scene;
    const char* says;
  };
  const Case cases[] = {
      // sscanf's %x took the sign: "#-1-1-1" read as a colour.
      {R"({"objects": [{"components": [{"type": "Light", "color": "#-1-1-1"}]}]})", "expected a colour \"#rrggbb\""},
      {R"({"objects": [{"components": [{"type": "Light", "color": "# 1 2 3"}]}]})", "expected a colour \"#rrggbb\""},
  };
  for (const Case& c : cases) EXPECT_HAS(ErrorOf(c.scene), c.says);
  EXPECT_EQ(ErrorOf(R"({"objects": [{"components": [{"type": "Light", "color": "#Ff8000"}]}]})"), "");
}

TEST_F(HostileScenes, ErrorsKeepTheirContext) {
  // A missing template names the scene and the place that asked for it.
  EXPECT_HAS(ErrorOf(R"({"objects": [{"name": "A"}, {"template": "templates/nope.json"}]})"),
             "scenes/level.json: at /objects/1/template: no template file \"templates/nope.json\"");
  // An error inside a shared template says which scene was being built.
  assets.Write("templates/crate.json", R"({"name": "Crate", "components": [{"type": "Rigidbody", "mass": "heavy"}]})");
  std::string err = ErrorOf(R"({"objects": [{"template": "templates/crate.json"}]})");
  EXPECT_HAS(err, "templates/crate.json: at /components/0/mass: expected a number, got a string");
  EXPECT_HAS(err, "; used by scenes/level.json at /objects/0/template");
  // A folder used as a scene.
  std::filesystem::create_directories(assets.path() + "/scenes/folder.json");
  e->scenes().SetBuildList({"scenes/folder.json"}, assets.path());
  try {
    e->scenes().LoadNow(0);
    ADD_FAILURE() << "a folder loaded as a scene";
  } catch (const SceneError& x) {
    EXPECT_HAS(x.what(), "scenes/folder.json: at /: is a folder, not a file");
  }
}

TEST_F(HostileScenes, AMisspeltNameListsTheNamesItCouldHaveBeen) {
  std::string err = ErrorOf(R"({"objects": [{"components": [{"type": "MeshRenderer", "mesh": "Bxo"}]}]})");
  EXPECT_HAS(err, "scenes/level.json: at /objects/0/components/0/mesh: got \"Bxo\", did you mean Box? (expected one of Box, Sphere");
  EXPECT_HAS(ErrorOf(R"({"objects": [{"components": [{"type": "MeshRenderer", "mesh": "sphere"}]}]})"),
             "got \"sphere\", did you mean Sphere?");
  // Nothing near enough: only the list.
  EXPECT_HAS(ErrorOf(R"({"objects": [{"components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}]})"),
             "got \"Teapot\", expected one of Box");
  EXPECT_HAS(ErrorOf(R"({"objects": [{"components": [{"type": "MeshRenderer", "mesh": 3}]}]})"),
             "got an integer, expected one of Box");
  // Key names too.
  EXPECT_HAS(ErrorOf(R"({"objects": [{"components": [{"type": "GameObjectByButton", "key": "Spcae"}]}]})"),
             "got \"Spcae\"; did you mean Space?");
}

TEST_F(HostileScenes, ASyntaxErrorGivesItsLineAndColumnOnce) {
  std::string err = ErrorOf("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n");
  EXPECT_HAS(err, "scenes/level.json: invalid JSON at line 3, column 18: ");
  size_t first = err.find("line "), again = err.find("line ", first + 1);
  EXPECT_EQ(again, std::string::npos) << "the place is given once: " << err;
  EXPECT_EQ(err.find("[json.exception"), std::string::npos) << err;
}

TEST(HostileBuildLists, AnEmptyOrOverflowingBuildListIsAPlacedError) {
  hwtest::TempDir assets;
  hwtest::TestEngine e;
  assets.Write("build.json", R"({"scenes": []})");
  auto errors = SceneLoader::CheckAll(*e, assets.path());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_HAS(errors[0], "build.json: at /scenes: the build list is empty");
  EXPECT_THROW(e->scenes().LoadBuildList(assets.path()), SceneError);

  assets.Write("build.json", R"({"scenes": ["scenes/a.json"], "version": 1e400})");
  errors = SceneLoader::CheckAll(*e, assets.path());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_HAS(errors[0], "build.json: invalid JSON at line 1, column ");
}

// A template used by many objects and copies is read and parsed once per load: the kernel counts
// the opens of its file.
TEST_F(HostileScenes, ATemplateUsedManyTimesIsReadOncePerLoad) {
  std::string file = assets.Write("templates/piece.json", R"({"name": "Piece", "components": [{"type": "Light"}]})");
  int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_OPEN), 0);
  std::string scene = R"({"objects": [)";
  for (int i = 0; i < 50; ++i) scene += R"({"template": "templates/piece.json", "name": "P)" + std::to_string(i) + R"("},)";
  scene += R"({"name": "Spawner", "components": [{"type": "Rigidbody"}, {"type": "Light"}]}]})";
  EXPECT_EQ(ErrorOf(scene), "");
  EXPECT_NE(e->scenes().Active().Find("P49"), nullptr);
  int opens = 0;
  alignas(inotify_event) char buf[4096];
  for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
      opens += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
  ::close(watch);
  EXPECT_EQ(opens, 1) << "the template file was opened " << opens << " times in one load";
}

}  // namespace
