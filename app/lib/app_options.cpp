/*
 * Turns the command line into an AppOptions and holds the help text and the default assets folder.
 * ParseOptions takes the arguments in one pass, storing values and noting --headless and
 * --check-scenes in two local flags. Only after the pass does it derive the mode and test which
 * options go together, so their order on the command line does not matter there. Malformed input
 * leaves as a UsageError, which RunGame turns into one line on stderr and exit code 2.
 */
#include "app/lib/app_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/lib/option_reader.h"

namespace app {

namespace {

// The whole string must be a number: strtod stops at the first character it cannot use, so "1.5s"
// leaves end at the "s" and is refused. Empty text needs its own test, because it reads as 0 with
// end already at the terminator. "nan", "inf" and an overflow such as "1e999" fail isfinite.
double ParseDouble(const std::string& opt, const std::string& v, double min, double max = kMaxRunSeconds) {
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  if (v.empty() || *end != '\0' || !std::isfinite(d) || d < min || d > max) {
    // Only the two bounds go through the fixed buffer; the user's text is appended as a string, so
    // its length does not matter.
    char range[96];
    std::snprintf(range, sizeof range, " expects a number from %g to %g, got \"", min, max);
    throw UsageError(opt + range + v + "\"");
  }
  return d;
}

}  // namespace

std::string DefaultAssetsDir() {
  // A variable that is set but empty counts as unset. The last fallback, "assets", is relative to
  // the working directory.
  if (const char* env = std::getenv("HEELWALKER_ASSETS"); env && *env) return env;
#ifdef HW_ASSETS_DIR
  return HW_ASSETS_DIR;
#else
  return "assets";
#endif
}

// The defaults and limits quoted here are plain text, so a change to the initialisers in
// AppOptions or to kMaxRunSeconds has to be repeated by hand.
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

// A repeated option overwrites its earlier value, except --watch, which collects them all.
AppOptions ParseOptions(const std::vector<std::string>& args) {
  AppOptions o;
  bool headless = false, check = false;
  for (OptionReader r(args); r.Next();) {
    const std::string& opt = r.Name();
    if (opt == "--headless") {
      r.NoValue();
      headless = true;
    } else if (opt == "--check-scenes") {
      r.NoValue();
      check = true;
    } else if (opt == "--help" || opt == "-h") {
      // Returns at once, skipping later arguments and the checks below: "--help --bogus" prints
      // the help, while "--bogus --help" fails on the first word.
      o.mode = AppOptions::Mode::Help;
      return o;
    } else if (opt == "--autoplay") {
      r.NoValue();
      o.autoplay = true;
    } else if (opt == "--dev") {
      r.NoValue();
      o.dev = true;
    } else if (opt == "--record") {
      o.recordDir = r.Value();
      if (o.recordDir.empty()) throw UsageError("--record expects a folder name, got \"\"");
    } else if (opt == "--replay") {
      o.replayDir = r.Value();
      if (o.replayDir.empty()) throw UsageError("--replay expects a folder name, got \"\"");
    } else if (opt == "--fullscreen") {
      r.NoValue();
      o.fullscreen = true;
    } else if (opt == "--seconds") {
      o.seconds = ParseDouble(opt, r.Value(), 0);
      // RunGame also looks for this name when there is no display: without it, the headless
      // fallback runs 20 seconds instead of the value in seconds.
      o.headlessOnlyGiven.push_back(opt);
    } else if (opt == "--frame-dt") {
      // The lower bound keeps the frame length above zero.
      o.frameDt = ParseDouble(opt, r.Value(), 1e-4, 1);
      o.headlessOnlyGiven.push_back(opt);
    } else if (opt == "--input") {
      o.inputFile = r.Value();
    } else if (opt == "--trace") {
      o.traceFile = r.Value();
    } else if (opt == "--watch") {
      o.watches.push_back(r.Value());
      if (o.watches.back().empty()) throw UsageError("--watch needs an object path or PATH:Type.field");
    } else if (opt == "--scene") {
      std::string v = r.Value();
      // Digits alone are a build index, anything else a file: "3" sets sceneIndex,
      // "scenes/demos/rig.json" and even "-1" set sceneFile. An empty value goes to WholeNumber,
      // since an empty sceneFile would mean that none was given.
      if (!v.empty() && v.find_first_not_of("0123456789") != std::string::npos)
        o.sceneFile = v;
      else
        o.sceneIndex = static_cast<int>(WholeNumber(opt, v, 0, 100000));
    } else if (opt == "--seed") {
      // The range ends at the signed maximum, so the upper half of the unsigned seed range cannot
      // be asked for.
      o.seed = static_cast<std::uint64_t>(WholeNumber(opt, r.Value(), 0, INT64_MAX));
    } else if (opt == "--data-dir") {
      o.dataDir = r.Value();
      // Empty would quietly mean the player's own folder.
      if (o.dataDir.empty()) throw UsageError("--data-dir expects a folder name, got \"\"");
    } else if (opt == "--assets") {
      o.assetsDir = r.Value();
    } else if (opt == "--screenshot") {
      o.screenshotFile = r.Value();
    } else if (opt == "--at") {
      o.screenshotAt = ParseDouble(opt, r.Value(), 0);
    } else if (opt == "--window") {
      std::string v = r.Value();
      auto x = v.find('x');
      if (x == std::string::npos) throw UsageError("--window expects WIDTHxHEIGHT, got \"" + v + "\"");
      // For "720x1280" x is 3, giving "720" and "1280". The split is at the first "x", so
      // "720x1280x2" hands "1280x2" to WholeNumber as the height.
      o.width = static_cast<int>(WholeNumber(opt, v.substr(0, x), 64, 16384));
      o.height = static_cast<int>(WholeNumber(opt, v.substr(x + 1), 64, 16384));
    } else {
      throw UsageError("unknown option \"" + r.Given() + "\"");
    }
  }
  if (headless && check) throw UsageError("--headless and --check-scenes do not go together");
  o.mode = check ? AppOptions::Mode::CheckScenes : headless ? AppOptions::Mode::Headless : AppOptions::Mode::Window;
  // An error here, whereas --seconds in a window run is merely reported as ignored.
  if (o.mode != AppOptions::Mode::Headless && !o.inputFile.empty()) throw UsageError("--input needs --headless");
  if (o.mode == AppOptions::Mode::CheckScenes && !o.traceFile.empty())
    throw UsageError("--trace does not go with --check-scenes");
  // This also stops --watch with --check-scenes, as the check above has already refused a trace
  // there.
  if (!o.watches.empty() && o.traceFile.empty()) throw UsageError("--watch needs --trace, the file it is written to");
  if (o.autoplay && !o.inputFile.empty()) throw UsageError("--autoplay and --input do not go together");
  // --record may accompany --autoplay or --replay: RunWindow calls the recorder after the player
  // in each frame.
  if (!o.replayDir.empty() && (o.autoplay || !o.inputFile.empty()))
    throw UsageError("--replay does not go with --autoplay or --input");
  if (o.mode == AppOptions::Mode::CheckScenes && (!o.recordDir.empty() || !o.replayDir.empty() || o.dev))
    throw UsageError("--record, --replay and --dev do not go with --check-scenes");
  if (o.dev && o.mode == AppOptions::Mode::Headless) throw UsageError("--dev is for the window, not --headless");
  // Filled in last, so the environment is consulted only when --assets was absent or empty.
  if (o.assetsDir.empty()) o.assetsDir = DefaultAssetsDir();
  return o;
}

}  // namespace app
