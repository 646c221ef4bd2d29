#include "app/lib/app_options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace app {

namespace {

double ParseDouble(const std::string& opt, const std::string& v, double min, double max = kMaxRunSeconds) {
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  if (v.empty() || *end != '\0' || !std::isfinite(d) || d < min || d > max) {
    char range[96];
    std::snprintf(range, sizeof range, " expects a number from %g to %g, got \"", min, max);
    throw UsageError(opt + range + v + "\"");
  }
  return d;
}

long long ParseInt(const std::string& opt, const std::string& v, long long min, long long max) {
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(v.c_str(), &end, 10);
  // Out of range, strtoll gives its extreme value, which could pass as a valid one.
  if (v.empty() || *end != '\0' || errno == ERANGE || n < min || n > max)
    throw UsageError(opt + " expects a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", got \"" + v + "\"");
  return n;
}

}  // namespace

std::string DefaultAssetsDir() {
  if (const char* env = std::getenv("HEELWALKER_ASSETS"); env && *env) return env;
#ifdef HW_ASSETS_DIR
  return HW_ASSETS_DIR;
#else
  return "assets";
#endif
}

std::string UsageText() {
  return R"(usage: heelwalker [options]
  (no options)              play in a window, from the launch scene
  --window WxH              window size (default 720x1280, portrait like a phone)
  --fullscreen              fill the screen
  --headless                run without a window, as fast as the machine allows
  --seconds S               headless: stop after S seconds of real (simulated) time (default 10,
                            at most 1000000)
  --frame-dt DT             headless (and --record): length of one frame in seconds (default 0.016667)
  --input FILE              headless: input timeline ("<seconds> down|up <key>", "<seconds> move <x> <y>")
  --trace FILE              write one JSON line per frame (headless runs: the same arguments give the same bytes)
  --watch SPEC              add to each trace line, under "watch": an object's pose (PATH, "Player/Body")
                            or a component's serialised field (PATH:Type.field, "Player:PMFlipper._isClinched");
                            repeatable; null while it does not exist
  --scene INDEX|FILE        start at this build index, or at this scene file of the assets
                            folder (scenes/demos/rig.json), instead of the launch scene
  --seed N                  seed of the game's random numbers (default 1)
  --data-dir DIR            folder of the saved settings and F12 screenshots (default: the player's own,
                            $XDG_DATA_HOME/heelwalker or ~/.local/share/heelwalker; headless runs use a
                            fresh temporary folder instead, removed at the end, unless this is given)
  --assets DIR              folder holding build.json and the scenes
  --autoplay                play each level from its shipped solution (assets/solutions/), a demo
  --record DIR              write the presses and releases of each scene load into DIR as an input
                            timeline (times from the load); the window then runs frames of
                            --frame-dt, so that the recording replays exactly
  --replay DIR              play a recording made by --record, each file from its load
  --dev                     window: live reload of the assets, the inspector and the time keys
                            (F1 inspector, F5 pause, F6 step a frame, F7 step a physics step,
                            F8 slow motion, F9 wireframes)
  --screenshot FILE         write a PNG of the frame at --at SECONDS
  --at SECONDS              when to take the screenshot (real time, default 0)
  --check-scenes            validate every scene and template, then exit
  --help                    this text
  --solve LEVEL, --rate LEVEL   the level solver (native builds): see heelwalker --solve --help
)";
}

AppOptions ParseOptions(const std::vector<std::string>& args) {
  AppOptions o;
  bool headless = false, check = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string opt = args[i], value;
    bool inlineValue = false;
    if (auto eq = opt.find('='); opt.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = opt.substr(eq + 1);
      opt = opt.substr(0, eq);
      inlineValue = true;
    }
    auto next = [&]() -> std::string {
      if (inlineValue) return value;
      if (i + 1 >= args.size()) throw UsageError(opt + " needs a value");
      return args[++i];
    };
    auto flag = [&] {
      if (inlineValue) throw UsageError(opt + " takes no value");
    };
    if (opt == "--headless") {
      flag();
      headless = true;
    } else if (opt == "--check-scenes") {
      flag();
      check = true;
    } else if (opt == "--help" || opt == "-h") {
      o.mode = AppOptions::Mode::Help;
      return o;
    } else if (opt == "--autoplay") {
      flag();
      o.autoplay = true;
    } else if (opt == "--dev") {
      flag();
      o.dev = true;
    } else if (opt == "--record") {
      o.recordDir = next();
      if (o.recordDir.empty()) throw UsageError("--record expects a folder name, got \"\"");
    } else if (opt == "--replay") {
      o.replayDir = next();
      if (o.replayDir.empty()) throw UsageError("--replay expects a folder name, got \"\"");
    } else if (opt == "--fullscreen") {
      flag();
      o.fullscreen = true;
    } else if (opt == "--seconds") {
      o.seconds = ParseDouble(opt, next(), 0);
      o.headlessOnlyGiven.push_back(opt);
    } else if (opt == "--frame-dt") {
      o.frameDt = ParseDouble(opt, next(), 1e-4, 1);
      o.headlessOnlyGiven.push_back(opt);
    } else if (opt == "--input") {
      o.inputFile = next();
    } else if (opt == "--trace") {
      o.traceFile = next();
    } else if (opt == "--watch") {
      o.watches.push_back(next());
      if (o.watches.back().empty()) throw UsageError("--watch needs an object path or PATH:Type.field");
    } else if (opt == "--scene") {
      std::string v = next();
      if (!v.empty() && v.find_first_not_of("0123456789") != std::string::npos)
        o.sceneFile = v;
      else
        o.sceneIndex = static_cast<int>(ParseInt(opt, v, 0, 100000));
    } else if (opt == "--seed") {
      o.seed = static_cast<std::uint64_t>(ParseInt(opt, next(), 0, INT64_MAX));
    } else if (opt == "--data-dir") {
      o.dataDir = next();
      // Empty would quietly mean the player's own folder.
      if (o.dataDir.empty()) throw UsageError("--data-dir expects a folder name, got \"\"");
    } else if (opt == "--assets") {
      o.assetsDir = next();
    } else if (opt == "--screenshot") {
      o.screenshotFile = next();
    } else if (opt == "--at") {
      o.screenshotAt = ParseDouble(opt, next(), 0);
    } else if (opt == "--window") {
      std::string v = next();
      auto x = v.find('x');
      if (x == std::string::npos) throw UsageError("--window expects WIDTHxHEIGHT, got \"" + v + "\"");
      o.width = static_cast<int>(ParseInt(opt, v.substr(0, x), 64, 16384));
      o.height = static_cast<int>(ParseInt(opt, v.substr(x + 1), 64, 16384));
    } else {
      throw UsageError("unknown option \"" + args[i] + "\"");
    }
  }
  if (headless && check) throw UsageError("--headless and --check-scenes do not go together");
  o.mode = check ? AppOptions::Mode::CheckScenes : headless ? AppOptions::Mode::Headless : AppOptions::Mode::Window;
  if (o.mode != AppOptions::Mode::Headless && !o.inputFile.empty()) throw UsageError("--input needs --headless");
  if (o.mode == AppOptions::Mode::CheckScenes && !o.traceFile.empty())
    throw UsageError("--trace does not go with --check-scenes");
  if (!o.watches.empty() && o.traceFile.empty()) throw UsageError("--watch needs --trace, the file it is written to");
  if (o.autoplay && !o.inputFile.empty()) throw UsageError("--autoplay and --input do not go together");
  if (!o.replayDir.empty() && (o.autoplay || !o.inputFile.empty()))
    throw UsageError("--replay does not go with --autoplay or --input");
  if (o.mode == AppOptions::Mode::CheckScenes && (!o.recordDir.empty() || !o.replayDir.empty() || o.dev))
    throw UsageError("--record, --replay and --dev do not go with --check-scenes");
  if (o.dev && o.mode == AppOptions::Mode::Headless) throw UsageError("--dev is for the window, not --headless");
  if (o.assetsDir.empty()) o.assetsDir = DefaultAssetsDir();
  return o;
}

}  // namespace app
