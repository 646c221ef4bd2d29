// The inspector's edits: a value typed as scene-file JSON reaches the live component through the
// field's codec, as the loader would give it; what the checker refuses is refused and changes
// nothing; the edits that took are written into the scene file, which keeps its comments and
// loads with them.
#include <gtest/gtest.h>

#include <typeindex>

#include "app/dev/field_editor.h"
#include "app/dev/inspector.h"
#include "app/dev/live_reload.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "rilv_utils/camera_follower_xz.h"
#include "tests/support/test_engine.h"

namespace {

// Two tests drive an Inspector against a running engine whose scene comes from a temporary folder,
// so the same files can be edited, written and loaded again. The fixture writes and loads them;
// each test then roots an inspector at that folder, sends text through Edit and reads the live
// objects. Edit returns an empty string when it took the value and otherwise the reason. Taken
// edits wait in PendingEdits until WriteBack puts them into the scene file, so a reload shows them
// only after that call.
const char* kScene = R"(// The room: a camera that follows a crate.
{"name": "Room", "objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -8],
   "components": [{"type": "Camera", "fieldOfView": 50 /* wide enough */},
                  {"type": "CameraFollowerXZ", "_target": "Crate"}]},
  {"template": "templates/crate.json", "position": [1, 1, 0]}
]}
)";

// Members are destroyed in reverse order, so the engine goes before the folder its scene was
// loaded from.
class InspectorEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Write("scenes/room.json", kScene);
    // The template gives its collider no size, so a size edited on the crate has no existing key
    // to replace.
    assets.Write("templates/crate.json",
                 R"({"name": "Crate", "components": [{"type": "BoxCollider"}], "children": [{"name": "Lid"}]})");
    // The list must be set before LoadNow, whose 0 is an index into it.
    engine->scenes().SetBuildList({"scenes/room.json"}, assets.path());
    engine->scenes().LoadNow(0);
  }
  // The path must name an object of the active scene, since the result is dereferenced at once.
  // Each call searches again, so it also finds the new objects after a reload.
  engine::GameObject& Object(const char* path) { return *engine->scenes().Active().Find(path); }
  hwtest::TempDir assets;
  hwtest::TestEngine engine;
  app::dev::Inspector inspector{""};
};

TEST_F(InspectorEdit, ValuesGoThroughTheFieldsCodecsAndRefusedOnesChangeNothing) {
  inspector = app::dev::Inspector(assets.path());
  // These pointers stay good through the loop because edits change the components in place and
  // nothing reloads the scene.
  auto* cam = Object("Camera").GetComponent<engine::Camera>();
  auto* crateBox = Object("Crate").GetComponent<engine::BoxCollider>();
  auto* follower = Object("Camera").GetComponent<Rilv::Utils::CameraFollowerXZ>();
  // An empty type addresses the object's own keys, such as layer or position, instead of a
  // component's. The refusal is a part of the expected message, not all of it. 1e39 is valid JSON
  // but beyond a float's largest value, about 3.4e38, so it is refused at a later stage than
  // "70,", which does not parse.
  struct Case {
    const char* object;
    const char* type;
    const char* key;
    const char* text;
    const char* refusal;  // nullptr: taken
  } cases[] = {
      {"Camera", "Camera", "fieldOfView", "70", nullptr},
      {"Camera", "Camera", "fieldOfView", "\"wide\"", "expected a number"},
      {"Camera", "Camera", "fieldOfView", "1e39", "Camera:Camera.fieldOfView"},
      {"Camera", "Camera", "fieldOfView", "70,", "not a JSON value"},
      {"Crate", "BoxCollider", "size", "[2, 3, 4]", nullptr},
      {"Crate", "BoxCollider", "size", "[2, 3]", "Crate:BoxCollider.size"},
      {"Camera", "CameraFollowerXZ", "_target", "\"Crate/Lid\"", nullptr},
      {"Camera", "", "layer", "40", "expected a layer 0..31, got 40"},
      {"Camera", "", "position", "[0, 3, -9]", nullptr},
      {"Camera", "", "rotation", "{\"euler\": [10, 0, 0]}", nullptr},
  };
  // The order matters: 70 is taken before the three bad fieldOfView texts, and [2, 3, 4] before
  // the short [2, 3], so a refusal that still wrote something would show in the checks below.
  for (const Case& c : cases) {
    const std::string error = inspector.Edit(*engine, Object(c.object), c.type, 0, c.key, c.text);
    if (c.refusal)
      EXPECT_NE(error.find(c.refusal), std::string::npos) << c.key << " = " << c.text << ": " << error;
    else
      EXPECT_EQ(error, "") << c.key << " = " << c.text;
  }
  EXPECT_FLOAT_EQ(cam->fieldOfView, 70) << "the refusals after the good value left it";
  EXPECT_EQ(crateBox->Size(), (engine::Vector3{2, 3, 4}));
  EXPECT_EQ(follower->_target.Get(), &Object("Crate/Lid")) << "a reference resolves in the running scene";
  EXPECT_EQ(Object("Camera").Layer(), 0);
  EXPECT_EQ(Object("Camera").transform().LocalPosition(), (engine::Vector3{0, 3, -9}));
  // Ten cases ran and five were refused; a refused edit must not wait to be written.
  EXPECT_EQ(inspector.PendingEdits().size(), 5u) << "fieldOfView, size, _target, position, rotation";
}

TEST_F(InspectorEdit, WrittenBackTheSceneFileKeepsItsCommentsAndLoadsWithTheNewValues) {
  inspector = app::dev::Inspector(assets.path());
  app::dev::LiveReload reload(assets.path(), {}, app::dev::AssetWatcher::Mode::Polling);
  // The four edits differ in where they land: a key the file has, a key it lacks, a component that
  // only the template declares, and a key of the object that uses the template.
  ASSERT_EQ(inspector.Edit(*engine, Object("Camera"), "Camera", 0, "fieldOfView", "65"), "");
  ASSERT_EQ(inspector.Edit(*engine, Object("Camera"), "Camera", 0, "nearClipPlane", "0.5"), "");
  ASSERT_EQ(inspector.Edit(*engine, Object("Crate"), "BoxCollider", 0, "size", "[2, 1, 2]"), "");
  ASSERT_EQ(inspector.Edit(*engine, Object("Crate"), "", 0, "scale", "[1, 2, 1]"), "");
  ASSERT_EQ(inspector.WriteBack(*engine, reload), "");
  EXPECT_TRUE(inspector.PendingEdits().empty());

  const std::string text = assets.Read("scenes/room.json");
  EXPECT_NE(text.find("// The room: a camera that follows a crate."), std::string::npos) << text;
  EXPECT_NE(text.find("/* wide enough */"), std::string::npos) << text;
  // The match is exact text: the value typed as [2, 1, 2] is written without spaces, and the path
  // "." stands for the template's root object.
  EXPECT_NE(text.find(R"("set": [{"path": ".", "type": "BoxCollider", "field": "size", "value": [2,1,2]}])"),
            std::string::npos)
      << "the template's component takes an override\n"
      << text;
  EXPECT_EQ(assets.Read("templates/crate.json").find("[2,1,2]"), std::string::npos) << "the template stays as it was";

  // The file as written loads with what the inspector showed.
  engine->scenes().LoadNow(0);
  // Looked up afresh, since the load above replaced the scene's objects.
  EXPECT_FLOAT_EQ(Object("Camera").GetComponent<engine::Camera>()->fieldOfView, 65);
  EXPECT_FLOAT_EQ(Object("Camera").GetComponent<engine::Camera>()->nearClipPlane, 0.5f);
  EXPECT_EQ(Object("Crate").GetComponent<engine::BoxCollider>()->Size(), (engine::Vector3{2, 1, 2}));
  EXPECT_EQ(Object("Crate").transform().LocalScale(), (engine::Vector3{1, 2, 1}));
  // Never edited: the scale written into the same entry must leave its position alone.
  EXPECT_EQ(Object("Crate").transform().LocalPosition(), (engine::Vector3{1, 1, 0}));

  // The object keys of a template's own object are the template's: refused, the file untouched.
  ASSERT_EQ(inspector.Edit(*engine, Object("Crate/Lid"), "", 0, "layer", "3"), "");
  // The edit itself succeeded, as 3 is a legal layer for the live object; only writing it to the
  // file is refused.
  const std::string why = inspector.WriteBack(*engine, reload);
  EXPECT_NE(why.find("comes from a template"), std::string::npos) << why;
  EXPECT_EQ(assets.Read("scenes/room.json"), text);
}

}  // namespace
