// Files that are not files of the game: names in scenes that lead out of the assets folder, FIFOs,
// devices, huge files, a settings file that is a link or shared by two processes, and a full disk
// under a screenshot. Real files, links and FIFOs in temporary folders.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "engine/core/bounded_file.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "tests/app/run_heelwalker.h"
#include "tests/support/test_engine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Streams the text after a failure, so a mismatch shows the whole message. That part is evaluated
// only on failure: when text is a call to ErrorOf, a failing check runs the action a second time
// to print it.
#define EXPECT_HAS(text, part) EXPECT_NE(std::string(text).find(part), std::string::npos) << (text)

// Turns a throw into text that a test can search. An empty result means fn returned normally, so
// checks for success compare with "", and EXPECT_HAS on a missing error fails because no part is
// found in it. Anything thrown that is not a std::exception passes through to the test framework.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(BoundedFiles, OnlyRegularFilesWithinTheirCapAreRead) {
  hwtest::TempDir dir;
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // One byte over the cap of 1000 used below.
  dir.Write("big", std::string(1001, 'x'));
  dir.Write("ok", "hello");
  fs::create_directory(dir.path() + "/folder");
  struct Case {
    std::string path, part;
  } cases[] = {
      {fifo, "fifo: is not a regular file"},  // would block until a writer came
      {"/dev/zero", "zero: is not a regular file"},  // would never end
      {dir.path() + "/big", "big: is larger than 1000 bytes"},
      {dir.path() + "/folder", "folder: is a folder, not a file"},
      {dir.path() + "/none", "none: cannot open the file"},
  };
  for (const Case& c : cases) {
    const std::string name = fs::path(c.path).filename().string();
    // The name passed in is what the error starts with, so each expected part begins with the last
    // piece of its path.
    EXPECT_HAS(ErrorOf([&] { ReadBoundedFile(c.path, 1000, name); }), c.part);
  }
  // The cap is inclusive: five bytes are read under a cap of 5.
  EXPECT_EQ(ReadBoundedFile(dir.path() + "/ok", 5, "ok"), "hello");
}

// Each test gets its own assets folder, a second folder beside it for files that must not be
// reachable by name, and an engine whose only scene is scenes/level.json. The folders are declared
// before the engine, so they are removed after it is destroyed.
class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override { e->scenes().SetBuildList({"scenes/level.json"}, assets.path()); }
  std::string ErrorOf(const std::string& text) {
    assets.Write("scenes/level.json", text);
    // The qualifier is needed: inside the class the plain name finds this member, which takes
    // text, and hides the helper that takes a function.
    return ::ErrorOf([&] { e->scenes().LoadNow(0); });
  }
  hwtest::TempDir assets, outside;
  hwtest::TestEngine e;
};

TEST_F(SceneFiles, NamesThatLeadOutOfTheAssetsFolderAreRefusedAtLoadWithThePlace) {
  // A real file with valid JSON, so a refusal can only come from where the name leads, not from a
  // missing or broken file.
  outside.Write("secret.json", R"({"name": "Secret"})");
  const std::string up = fs::relative(outside.path() + "/secret.json", assets.path()).string();
  // Guards the premise: if the relative path did not climb out of assets, the checks below would
  // prove nothing.
  ASSERT_EQ(up.rfind("../", 0), 0u) << up;
  std::string err = ErrorOf(R"({"objects": [{"template": ")" + up + R"("}]})");
  EXPECT_HAS(err, "scenes/level.json: at /objects/0/template: template " + up + ": a path outside the assets folder");
  err = ErrorOf(R"({"objects": [{"template": ")" + outside.path() + R"(/secret.json"}]})");
  EXPECT_HAS(err, "a path outside the assets folder");
  // A link the folder's owner put there is followed (a folder made of links to the shipped one).
  fs::create_directories(assets.path() + "/templates");
  // The name stays inside the folder although its target lies outside. Names are held to the
  // folder, link targets are not.
  fs::create_symlink(outside.path() + "/secret.json", assets.path() + "/templates/link.json");
  EXPECT_EQ(ErrorOf(R"({"objects": [{"template": "templates/link.json"}]})"), "");
  // A clip and a texture are names of the assets folder too.
  err = ErrorOf(R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "/etc/passwd"}]}]})");
  EXPECT_HAS(err, "at /objects/0/components/0/clip: \"/etc/passwd\" leads outside the assets folder");
  err = ErrorOf(R"({"objects": [{"name": "M", "components": [{"type": "MeshRenderer", "mesh": "Box",
                   "materials": [{"mainTexture": "../../x.png"}]}]}]})");
  EXPECT_HAS(err, "at /objects/0/components/0/materials/0/mainTexture: \"../../x.png\" leads outside");
  // Inside the folder all is as before.
  assets.Write("templates/box.json", R"({"name": "Box"})");
  // A ".." is not refused as such: this name steps up and back down and still ends inside the
  // folder.
  EXPECT_EQ(ErrorOf(R"({"objects": [{"template": "templates/../templates/box.json"}]})"), "");
}

TEST_F(SceneFiles, ADeviceOrAFifoAsATemplateIsRefusedAtOnce) {
  fs::create_directories(assets.path() + "/templates");
  // A link under a permitted name gets past the check on paths, so the refusal has to come from
  // the check on the kind of file.
  fs::create_symlink("/dev/zero", assets.path() + "/templates/zero.json");  // grew memory until killed
  std::string err = ErrorOf(R"({"objects": [{"template": "templates/zero.json"}]})");
  EXPECT_HAS(err, "templates/zero.json: at /: is not a regular file");
  ASSERT_EQ(::mkfifo((assets.path() + "/templates/fifo.json").c_str(), 0600), 0);
  err = ErrorOf(R"({"objects": [{"template": "templates/fifo.json"}]})");
  EXPECT_HAS(err, "templates/fifo.json: at /: is not a regular file");
  // One byte over the cap. Blanks alone are not valid JSON either, so the message about size shows
  // that the cap is applied before parsing.
  assets.Write("templates/huge.json", std::string(FileCaps::kJson + 1, ' '));
  err = ErrorOf(R"({"objects": [{"template": "templates/huge.json"}]})");
  EXPECT_HAS(err, "templates/huge.json: at /: is larger than 16 MiB");
}

TEST(OutsideInputFiles, ATimelineThatIsADeviceOrAFifoIsAnErrorNamingIt) {
  hwtest::TempDir dir;
  EXPECT_HAS(ErrorOf([] { InputTimeline::Load("/dev/zero"); }), "/dev/zero: is not a regular file");
  const std::string fifo = dir.path() + "/input.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_HAS(ErrorOf([&] { InputTimeline::Load(fifo); }), "input.txt: is not a regular file");
}

TEST(OutsideInputFiles, TheGameRefusesADeviceAsInputOrSceneAndAFifoAsSettingsInTime) {
  hwtest::TempDir dir;
  auto r = apptest::Heelwalker("--headless --seconds 0.1 --data-dir " + dir.path() + " --input /dev/zero");
  EXPECT_NE(r.code, 0);
  EXPECT_HAS(r.output, "/dev/zero: is not a regular file");
  ASSERT_EQ(::mkfifo((dir.path() + "/settings.json").c_str(), 0600), 0);
  r = apptest::Heelwalker("--headless --seconds 0.1 --data-dir " + dir.path() + " < /dev/null", "timeout 20");
  // Unreadable settings are reported and the run still succeeds, unlike an unreadable input above,
  // which fails it.
  EXPECT_EQ(r.code, 0) << r.output;  // 124 from timeout: blocked opening the FIFO
  EXPECT_HAS(r.output, "settings.json cannot be read");
}

// A store constructed off the test's thread; a FIFO that blocks it is opened for writing to let
// it go, and the test fails.
std::unique_ptr<SettingsStore> OpenInTime(const std::string& dir) {
  // A thread of its own is required, since a blocked open could not be timed from the same thread.
  auto f = std::async(std::launch::async, [dir] { return std::make_unique<SettingsStore>(dir); });
  if (f.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << "opening the settings blocked";
    // A reader blocked in open on a FIFO is released once a writer opens it, and the close then
    // gives it end of file. Without this, get() below would wait forever. With O_NONBLOCK this
    // open fails at once when there is no reader, instead of blocking in turn.
    int fd = ::open((dir + "/settings.json").c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return f.get();
}

TEST(SettingsFiles, AFifoOrALinkToADeviceIsUnreadableNotABlockOrAnEndlessRead) {
  engine::Log::SetEcho(false);
  hwtest::TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() + "/settings.json").c_str(), 0600), 0);
  auto store = OpenInTime(dir.path());
  EXPECT_THROW(store->ReadInt("lastLevel", 1), SettingsReadError);
  hwtest::TempDir other;
  fs::create_symlink("/dev/zero", other.path() + "/settings.json");
  store = OpenInTime(other.path());
  EXPECT_THROW(store->ReadInt("lastLevel", 1), SettingsReadError);
  // ReadInt throws on an unreadable file, while GetInt on the same store answers with the default.
  EXPECT_EQ(store->GetInt("lastLevel", 1), 1);
}

TEST(SettingsFiles, ALinkedSettingsFileIsWrittenThroughAndStaysALink) {
  hwtest::TempDir dir, elsewhere;
  const std::string real = elsewhere.Write("mine.json", R"({"lvl": 4})");
  fs::create_symlink(real, dir.path() + "/settings.json");
  SettingsStore store(dir.path());
  EXPECT_EQ(store.GetInt("lvl", 0), 4);
  // Saving by renaming a new file onto the link's own path would replace the link and leave
  // mine.json with its old content; the next two checks catch both.
  store.SetInt("lastLevel", 3);
  EXPECT_TRUE(fs::is_symlink(dir.path() + "/settings.json")) << "replaced by a plain file";
  EXPECT_HAS(elsewhere.Read("mine.json"), "\"lastLevel\": 3");
  EXPECT_EQ(SettingsStore(dir.path()).GetInt("lastLevel", 0), 3);
}

TEST(SettingsFiles, TwoProcessesOnOneBadFileKeepThePlayersOriginalAsTheBadCopy) {
  engine::Log::SetEcho(false);
  hwtest::TempDir dir;
  // One good value and one of the wrong type: lastLevel must survive the repairs, lvl is what
  // makes the file bad.
  const std::string original = R"({"lastLevel": 3, "lvl": "seven"})";
  dir.Write("settings.json", original);
  SettingsStore first(dir.path()), second(dir.path());  // both read the file with its bad value
  first.SetInt("lvl", 1);
  EXPECT_EQ(dir.Read("settings.json.bad"), original);
  // By now the disk holds the first store's repaired file. Backing that up again would overwrite
  // the player's original in settings.json.bad.
  second.SetInt("lvl", 2);  // renamed the first one's good file over the original before
  EXPECT_EQ(dir.Read("settings.json.bad"), original);
  // Both stores wrote only lvl, so the 3 was carried over from the original through two saves.
  EXPECT_EQ(SettingsStore(dir.path()).GetInt("lastLevel", 0), 3);
}

TEST(CheckScenes, SolutionsAreCheckedTooAndAFolderIsAnError) {
  hwtest::TempDir assets;
  assets.Write("build.json", R"({"scenes": ["scenes/level.json"]})");
  assets.Write("scenes/level.json", R"({"objects": []})");
  assets.Write("solutions/level.txt", "0.5 down pointer\n0.6 up pointer\n");
  auto r = apptest::Heelwalker("--check-scenes --assets " + assets.path());
  EXPECT_EQ(r.code, 0) << r.output;
  // No scene in the build list matches this name, yet it is checked as well.
  assets.Write("solutions/other.txt", "0.5 jump pointer\n");
  // The file has to go first, because create_directory fails where a plain file already has the
  // name.
  fs::remove(assets.path() + "/solutions/level.txt");
  fs::create_directory(assets.path() + "/solutions/level.txt");
  r = apptest::Heelwalker("--check-scenes --assets " + assets.path());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_HAS(r.output, "solutions/level.txt: is a folder, not an input timeline");
  // Both faults are expected from one run, so the check must not stop at the first.
  EXPECT_HAS(r.output, "solutions/other.txt:1: expected \"down\", \"up\" or \"move\"");
  // The game itself, asked to play it, says the same.
  r = apptest::Heelwalker("--headless --autoplay --seconds 0.1 --assets " + assets.path());
  EXPECT_NE(r.code, 0) << r.output;
  EXPECT_HAS(r.output, "level.txt: is a folder, not an input timeline");
}

TEST(Screenshots, AFullDiskIsAFailureWithTheReasonNotAnEmptyPng) {
  hwtest::TempDir dir;
  // Offscreen video, software rendering and a null sound device let the run draw a real frame on a
  // machine without display, GPU or audio.
  const std::string env = "SDL_VIDEODRIVER=offscreen GALLIUM_DRIVER=llvmpipe ALSOFT_DRIVERS=null";
  // On Linux /dev/full opens normally and fails writes with "no space left", so the fault shows
  // only when the image's bytes are written out, not at the open.
  auto r = apptest::Heelwalker("--headless --scene 1 --seconds 0.5 --at 0.2 --data-dir " + dir.path() + " --screenshot /dev/full", env);
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_HAS(r.output, "cannot write the screenshot /dev/full: No space left on device");
  EXPECT_EQ(r.output.find("screenshot written"), std::string::npos) << r.output;
}

}  // namespace
