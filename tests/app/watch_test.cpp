// --watch: objects and serialised fields in the trace, frame by frame, from the real executable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "run_heelwalker.h"
#include "tests/support/test_engine.h"

namespace {

using apptest::Heelwalker;
using apptest::Outcome;
using nlohmann::json;

class Watch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The launch scene moves on to scene 1 at its start; scene 1 holds a falling box and a button
    // whose click turns a speaker's volume down through a scene-wired call.
    assets.Write("build.json", R"({"scenes": ["scenes/launch.json", "scenes/level.json"]})");
    assets.Write("scenes/launch.json", R"({"objects": [{"name": "Launch", "components": [{"type": "LoadSavedScene"}]}]})");
    assets.Write("scenes/level.json", R"({"objects": [
      {"name": "Level", "components": [{"type": "LevelManager"}]},
      {"name": "Box", "position": [0, 10, 0], "scale": [1, 2, 1], "components": [
        {"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
      {"name": "Speaker", "components": [{"type": "AudioSource", "volume": 0.75}]},
      {"name": "UI", "components": [{"type": "Canvas", "scaleFactor": 1}], "children": [
        {"name": "Quieter", "components": [
          {"type": "Image", "size": [100, 100], "anchor": [0, 0], "pivot": [0, 0]},
          {"type": "Button", "onClick": [{"target": "/Speaker", "component": "AudioSource", "method": "SetVolume", "arg": 0.25}]}]}]}
    ]})");
    out.Write("tap.txt", "0.5 move 50 50\n0.55 down pointer\n0.6 up pointer\n");
  }
  std::string Args(const std::string& extra) {
    return "--headless --frame-dt 0.01 --assets " + assets.path() + " --data-dir " + data.path() + " --input " +
           out.path() + "/tap.txt " + extra;
  }
  hwtest::TempDir assets, data, out;
};

TEST_F(Watch, ObjectsAndFieldsAreTracedFrameByFrameAndNullWhileAbsent) {
  Outcome r = Heelwalker(Args("--seconds 1 --trace " + out.path() + "/t.jsonl --watch Box --watch Speaker:AudioSource.volume "
                              "--watch Box:Rigidbody.mass --watch Box:BoxCollider.size --watch Nowhere"));
  ASSERT_EQ(r.code, 0) << r.output;
  const auto lines = apptest::TraceLines(out.Read("t.jsonl"));
  ASSERT_EQ(lines.size(), 101u);

  // Frame 0 shows the launch scene: the level's objects are not there yet.
  EXPECT_EQ(lines[0]["scene"], 0);
  EXPECT_TRUE(lines[0]["watch"]["Box"].is_null());
  EXPECT_TRUE(lines[0]["watch"]["Speaker:AudioSource.volume"].is_null());
  // Keyed by the specs as given, in their order.
  std::string keys;
  const std::string firstLine = out.Read("t.jsonl").substr(0, out.Read("t.jsonl").find('\n'));
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(firstLine);
  for (auto& [k, v] : ordered["watch"].items()) keys += k + " ";
  EXPECT_EQ(keys, "Box Speaker:AudioSource.volume Box:Rigidbody.mass Box:BoxCollider.size Nowhere ");

  // The level comes: values from then on; the missing object stays null.
  int firstLevelFrame = -1;
  for (size_t i = 0; i < lines.size() && firstLevelFrame < 0; ++i)
    if (!lines[i]["watch"]["Box"].is_null()) firstLevelFrame = static_cast<int>(i);
  ASSERT_GT(firstLevelFrame, 0);
  EXPECT_EQ(lines[firstLevelFrame]["scene"], 1);
  for (size_t i = static_cast<size_t>(firstLevelFrame); i < lines.size(); ++i) {
    EXPECT_FALSE(lines[i]["watch"]["Box"].is_null()) << i;
    EXPECT_TRUE(lines[i]["watch"]["Nowhere"].is_null()) << i;
  }
  const json& box = lines[firstLevelFrame]["watch"]["Box"];
  EXPECT_EQ(box["rotation"], json::parse("[0,0,0,1]"));
  EXPECT_EQ(box["scale"], json::parse("[1,2,1]"));
  EXPECT_EQ(box["active"], true);
  // A field is written as the scene file writes it: an integer-valued float as such, a vector
  // as an array.
  EXPECT_EQ(lines[firstLevelFrame]["watch"]["Box:Rigidbody.mass"].dump(), "2");
  EXPECT_EQ(lines[firstLevelFrame]["watch"]["Box:BoxCollider.size"].dump(), "[0.5,0.5,0.5]");

  // The falling box, one 0.01 s physics step a frame: each frame's drop is g·dt² longer than the
  // last (semi-implicit Euler, as the physics integrates), from rest.
  int checked = 0;
  double lastDrop = 0;
  for (size_t i = static_cast<size_t>(firstLevelFrame); i + 1 < lines.size(); ++i) {
    const double drop = lines[i]["watch"]["Box"]["position"][1].get<double>() - lines[i + 1]["watch"]["Box"]["position"][1].get<double>();
    if (drop > 0) {
      EXPECT_NEAR(drop - lastDrop, 9.81 * 0.01 * 0.01, 2e-5) << "frame " << i;
      ++checked;
    }
    lastDrop = drop;
  }
  EXPECT_GT(checked, 80);
  EXPECT_NEAR(lines.back()["watch"]["Box"]["position"][1].get<double>(), 10 - 9.81 * 0.01 * 0.01 * checked * (checked + 1) / 2, 1e-3);

  // The click at 0.6 s turns the speaker down through its scene-wired SetVolume(0.25).
  bool before = false, after = false;
  for (const auto& l : lines) {
    const json& v = l["watch"]["Speaker:AudioSource.volume"];
    if (v.is_null()) continue;
    if (l["time"].get<double>() < 0.55) before = before || v == 0.75;
    if (l["time"].get<double>() > 0.65) {
      EXPECT_EQ(v, 0.25) << l.dump();
      after = true;
    }
  }
  EXPECT_TRUE(before);
  EXPECT_TRUE(after);
}

TEST_F(Watch, TheSameArgumentsGiveTheSameBytesWithWatches) {
  const std::string watches = " --watch Box --watch Box:BoxCollider.size --watch UI/Quieter:Image.color";
  Outcome a = Heelwalker(Args("--seconds 1 --trace " + out.path() + "/a.jsonl" + watches));
  Outcome b = Heelwalker(Args("--seconds 1 --trace " + out.path() + "/b.jsonl" + watches));
  ASSERT_EQ(a.code, 0) << a.output;
  ASSERT_EQ(b.code, 0) << b.output;
  EXPECT_EQ(out.Read("a.jsonl"), out.Read("b.jsonl"));
  EXPECT_NE(out.Read("a.jsonl").find("\"UI/Quieter:Image.color\":[1,1,1,1]"), std::string::npos);
}

TEST_F(Watch, ASpecThatCanNeverResolveIsAUsageErrorNamingIt) {
  struct Case {
    std::string spec, says;
  };
  const Case cases[] = {
      {"Box:Bogus.mass", "--watch \"Box:Bogus.mass\": no component type \"Bogus\" is registered"},
      {"Box:Rigidbody.mas", "--watch \"Box:Rigidbody.mas\": Rigidbody has no serialised field \"mas\" (it has mass,"},
      {"Box:Rigidbody", "--watch \"Box:Rigidbody\": expected PATH:Type.field after the colon"},
      {":Rigidbody.mass", "--watch \":Rigidbody.mass\": expected PATH or PATH:Type.field"},
      {"UI/Quieter:Button.onClick", "Button.onClick is a kind of field that has no value to write"},
  };
  for (const Case& c : cases) {
    Outcome r = Heelwalker(Args("--seconds 0.1 --trace " + out.path() + "/x.jsonl --watch '" + c.spec + "'"));
    EXPECT_EQ(r.code, 2) << c.spec << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.spec << "\n" << r.output;
  }
}

TEST_F(Watch, AKeyThatIsNotUtf8IsWrittenAsReplacementCharactersAndEveryLineStaysJson) {
  // The shell's printf makes the byte 0xff.
  Outcome r = Heelwalker(Args("--seconds 0.1 --trace " + out.path() + "/x.jsonl --watch \"$(printf 'Bo\\377x')\""));
  ASSERT_EQ(r.code, 0) << r.output;
  std::vector<json> lines;
  ASSERT_NO_THROW(lines = apptest::TraceLines(out.Read("x.jsonl")));
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0]["watch"].contains("Bo\xef\xbf\xbdx")) << lines[0]["watch"].dump();
}

}  // namespace
