#include "fuzz/fuzz_targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/lib/app_options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/json_file.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/scene_mutation.h"

namespace fuzz {

// A scene file from bytes: parsed, checked and built with the shipped templates. Anything but a
// SceneError for a bad file is a fault.
int SceneLoader(const std::uint8_t* data, std::size_t size) {
  auto e = MakeEngine();
  try {
    nlohmann::json doc = engine::ParseJsonText(Text(data, size), "fuzz.json");
    e->scenes().LoadJson(doc, "fuzz.json", 0);
  } catch (const engine::SceneError&) {
  }
  return 0;
}

// A scene file from bytes, loaded and then played for a second with the pointer held and let go:
// hooks, physics, routines and tweens on whatever the file wires together.
int SceneFrames(const std::uint8_t* data, std::size_t size) {
  auto e = MakeEngine();
  try {
    nlohmann::json doc = engine::ParseJsonText(Text(data, size), "fuzz.json");
    e->scenes().LoadJson(doc, "fuzz.json", 0);
  } catch (const engine::SceneError&) {
    return 0;
  }
  for (int frame = 0; frame < 60; ++frame) {
    if (frame == 10) engine::InputState::Of(*e).PointerDown();
    if (frame == 30) engine::InputState::Of(*e).PointerUp();
    e->RunFrame(1.0 / 60.0);
  }
  return 0;
}

// A shipped scene or template with one value changed (null, huge, NaN, another reference...),
// played for 4 s with random taps and keys.
int SceneMutations(const std::uint8_t* data, std::size_t size) {
  Mutation m = DecodeMutation(data, size);
  m.frames = 240;
  PlayMutation(m);
  return 0;
}

// An input timeline from bytes, parsed and fed to an input state.
int InputTimeline(const std::uint8_t* data, std::size_t size) {
  try {
    engine::InputTimeline t = engine::InputTimeline::Parse(Text(data, size), "fuzz.txt");
    engine::InputState input;
    for (double time = 0; time < 10; time += 0.5) t.FeedUntil(time, input);
  } catch (const engine::InputTimelineError&) {
  }
  return 0;
}

namespace {
std::string FolderPath() {
  return (std::filesystem::temp_directory_path() / ("hw-fuzz-settings-" + std::to_string(::getpid()))).string();
}
// The process's own folder for settings files, gone again when it exits.
const std::string& Folder() {
  static const std::string dir = [] {
    std::string d = FolderPath();
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FolderPath(), ec);
    });
    return d;
  }();
  return dir;
}
}  // namespace

// A settings file from bytes: read, then a value set and read back through a fresh store.
int SettingsFile(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    engine::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove_all(entry.path(), ec);
  {
    std::ofstream out(Folder() + "/settings.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::SettingsStore store(Folder());
  int lvl = store.GetInt("lvl", 0);
  try {
    store.ReadInt("lastLevel", 1);
  } catch (const engine::SettingsReadError&) {
  }
  store.SetInt("lvl", lvl + 1 > lvl ? lvl + 1 : lvl);
  engine::SettingsStore again(Folder());
  if (again.GetInt("lvl", 0) != store.GetInt("lvl", 0)) __builtin_trap();  // a set must survive a restart
  return 0;
}

// A command line from bytes (arguments separated by NUL bytes), parsed as heelwalker parses its own.
int CommandLine(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  try {
    app::AppOptions o = app::ParseOptions(args);
    // What the runners rely on once the options are accepted.
    if (o.mode == app::AppOptions::Mode::Headless && !(o.frameDt > 0 && o.seconds >= 0 && o.seconds <= app::kMaxRunSeconds))
      __builtin_trap();
    if (o.mode != app::AppOptions::Mode::Help && o.assetsDir.empty()) __builtin_trap();
  } catch (const app::UsageError&) {
  }
  return 0;
}

}  // namespace fuzz

namespace fuzz {

Target FindTarget(const std::string& name) {
  if (name == "scene_loader") return &SceneLoader;
  if (name == "scene_frames") return &SceneFrames;
  if (name == "scene_mutations") return &SceneMutations;
  if (name == "input_timeline") return &InputTimeline;
  if (name == "settings") return &SettingsFile;
  if (name == "command_line") return &CommandLine;
  return nullptr;
}

}  // namespace fuzz
