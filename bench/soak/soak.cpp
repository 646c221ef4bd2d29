// The soak run: simulated play looping every level of the build list for a long time (an hour by
// default), built with the sanitizers. Random taps (seeded) drive the character; after each load
// the level is left alone for its first second, so the counts taken then must be the same at every
// loop. It reports memory, errors, NaNs in transforms and the counts of objects, routines and
// tweens, and fails (exit 1) on an error line, a NaN or growth.
//   soak [SIMULATED_SECONDS] [SECONDS_PER_LEVEL]        defaults 3600 and 30
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"

namespace {

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Counts {
  size_t objects = 0, routines = 0;
  int tweens = 0;
  bool operator!=(const Counts& o) const { return objects != o.objects || routines != o.routines || tweens != o.tweens; }
};

Counts Take(engine::Engine& e) {
  Counts c;
  for (engine::Scene* s : e.scenes().Loaded()) c.objects += s->Objects().size();
  c.routines = e.routines().Count();
  c.tweens = engine::TweenManager::Of(e).ActiveCount();
  return c;
}

// Objects whose world pose is not finite.
int NonFinite(engine::Engine& e) {
  int bad = 0;
  for (engine::Scene* s : e.scenes().Loaded())
    for (auto& o : s->Objects()) {
      engine::Vector3 p = o->transform().Position();
      engine::Quaternion q = o->transform().Rotation();
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
          !std::isfinite(q.z) || !std::isfinite(q.w))
        ++bad;
    }
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  const double total = argc > 1 ? std::atof(argv[1]) : 3600;
  const double perLevel = argc > 2 ? std::atof(argv[2]) : 30;
  const double dt = 1.0 / 60.0;
  char dataDir[] = "/tmp/hw-soak-XXXXXX";
  if (!::mkdtemp(dataDir)) return 2;

  int errors = 0, refusedLoads = 0;
  std::string firstError;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Error) return;
    // The last level's end zone asks for the index past the build list, which is refused by design.
    if (line.find("the build list has") != std::string_view::npos) {
      ++refusedLoads;
      return;
    }
    if (errors++ == 0) firstError = std::string(line);
  });
  app::AppOptions options;
  options.assetsDir = app::DefaultAssetsDir();
  options.dataDir = dataDir;
  options.seed = 11;
  auto e = app::CreateGameEngine(options);
  engine::Log::SetEcho(false);
  const int scenes = e->scenes().SceneCount();
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> hold(0.1, 1.6), gap(0.3, 1.5);

  std::map<int, Counts> atStart;  // per level: counts one second after its load
  int grew = 0, nanFrames = 0, loops = 0;
  double firstLoopMb = 0, maxMb = 0, lastMb = 0;
  long frames = 0;
  std::printf("%8s %6s %9s %9s %9s %8s %8s %6s\n", "sim s", "level", "rss MB", "objects", "routines", "tweens", "errors", "NaN");
  // The soak loads each level between frames, at once: a request would share its frame with a
  // death's reload, and the last request wins. The counts are taken only when the scene loaded is
  // the one asked for and nothing has reloaded it, or asked for a reload, since.
  int level = 1;
  double simulated = 0;
  while (simulated < total) {
    e->scenes().LoadNow(level);
    double levelTime = 0, nextInput = 1.0;
    bool down = false, reloaded = false;
    Counts peak;
    while (levelTime < perLevel && simulated < total) {
      // A press still held goes up in the level's last frame: let go in the next level's first,
      // it would jump there (and start the shoes' re-attach job) before the counts are taken.
      if (down && levelTime + 1.5 * dt >= perLevel) {
        engine::InputState::Of(*e).PointerUp();
        down = false;
      } else if (levelTime >= nextInput) {
        down ? engine::InputState::Of(*e).PointerUp() : engine::InputState::Of(*e).PointerDown();
        nextInput = levelTime + (down ? gap(random) : hold(random));
        down = !down;
      }
      e->RunFrame(dt);
      ++frames;
      levelTime += dt;
      simulated += dt;
      if (!e->frameRecord().loads.empty()) reloaded = true;
      // A death on the drop at the start (the fixed step's phase carries from level to level, so
      // the same drop lands a little differently each loop) leaves its reload job waiting.
      for (const auto& fired : e->frameRecord().events)
        if (fired.event == "OnDeath") reloaded = true;
      if (frames % 6 == 0 && NonFinite(*e) > 0) ++nanFrames;
      Counts now = Take(*e);
      peak.objects = std::max(peak.objects, now.objects);
      peak.routines = std::max(peak.routines, now.routines);
      peak.tweens = std::max(peak.tweens, now.tweens);
      if (std::fabs(levelTime - 0.9) < dt / 2 && !reloaded && e->scenes().Active().BuildIndex() == level) {
        auto [it, first] = atStart.emplace(level, now);
        if (!first && it->second != now) {
          ++grew;
          std::printf("growth in level %d: objects %zu -> %zu, routines %zu -> %zu, tweens %d -> %d\n", level,
                      it->second.objects, now.objects, it->second.routines, now.routines, it->second.tweens, now.tweens);
        }
      }
    }
    if (down) engine::InputState::Of(*e).PointerUp();
    lastMb = ResidentMb();
    maxMb = std::max(maxMb, lastMb);
    std::printf("%8.0f %6d %9.1f %9zu %9zu %8d %8d %6d\n", simulated, level, lastMb, peak.objects, peak.routines, peak.tweens,
                errors, nanFrames);
    std::fflush(stdout);
    if (++level >= scenes) {
      level = 1;
      if (++loops == 1) firstLoopMb = lastMb;
    }
  }
  std::printf("soak: %.0f s simulated, %ld frames, %d loops of %d levels; rss after the first loop %.1f MB, at the end "
              "%.1f MB, peak %.1f MB; %d error lines%s%s (and %d loads past the build list refused); %d checks with a "
              "non-finite transform; %d growths\n",
              simulated, frames, loops, scenes - 1, firstLoopMb, lastMb, maxMb, errors, errors ? ", the first: " : "",
              firstError.c_str(), refusedLoads, nanFrames, grew);
  e.reset();
  std::filesystem::remove_all(dataDir);
  return errors || nanFrames || grew ? 1 : 0;
}
