// The command line of heelwalker: what to run and how.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest --seconds (and --at) a run takes: about 11.6 days of simulated time. Beyond it the
// frame count would overflow and the run would end at once, as if it had passed.
inline constexpr double kMaxRunSeconds = 1e6;

struct AppOptions {
  enum class Mode { Window, Headless, CheckScenes, Help };
  Mode mode = Mode::Window;

  // Both modes.
  std::string assetsDir;            // folder with build.json; default: the game's own assets
  std::string dataDir;              // settings folder; default: $XDG_DATA_HOME/heelwalker or ~/.local/share/heelwalker
  std::optional<int> sceneIndex;    // start here instead of the launch scene
  std::string sceneFile;            // or at this scene file of the assets folder (a demo), "" : none
  std::uint64_t seed = 1;
  std::string screenshotFile;       // --screenshot FILE
  double screenshotAt = 0;          // --at SECONDS (real time)
  std::string traceFile;            // --trace FILE: one JSON line per frame
  std::vector<std::string> watches; // --watch SPEC, in the order given (app/lib/watch_list.h)
  bool autoplay = false;            // --autoplay: each level plays its shipped solution
  std::string recordDir;            // --record DIR: each load's presses and releases as a timeline
  std::string replayDir;            // --replay DIR: plays such a recording back

  // Headless. Which of these the command line gave (a window run says once that it ignores them).
  std::vector<std::string> headlessOnlyGiven;
  double seconds = 10;
  double frameDt = 1.0 / 60.0;
  std::string inputFile;

  // Window.
  int width = 720, height = 1280;
  bool fullscreen = false;
  bool dev = false;                 // --dev: the level designer's tools (app/dev/)
};

// Throws UsageError for unknown or malformed options.
AppOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
// The assets folder the game uses when --assets is not given.
std::string DefaultAssetsDir();

}  // namespace app
