// playtest: scripted players over the shipped levels, headless, for the figures of
// docs/game-design.md. Heavy (thousands of simulated minutes), so it is a release-build tool
// (`make playtest`), never a test.
//
//   playtest metronome LEVEL...   a fixed tap (a 0.2 s hold) every P seconds, P = 1.5 ... 4.0 s in
//                                 0.1 s steps, at 10 phases each: how many of the 260 finish
//   playtest solution LEVEL...    the shipped solution: its length, how many of 10 seeded replays
//                                 with every press and release moved by up to ±0.03 s finish, and
//                                 for every tap the widest shift of the whole tap (and of its
//                                 release alone) around the shipped time that still finishes
//   playtest jitter LEVEL...      the same without the taps' windows
//   playtest replay LEVEL FILE    one timeline (the --input format): how the run ends
//
// LEVEL is a build index (or FIRST-LAST). The sweeps run in child processes (fork), PLAYTEST_JOBS
// (default 4) at a time; the results print in level order.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/level_replay.h"
#include "app/lib/solution_player.h"
#include "engine/core/engine.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene_manager.h"

namespace {

using app::TimelineEvents;
using engine::InputTimeline;

constexpr double kHold = 0.2;
constexpr int kPhases = 10;
constexpr int kJitterSeeds = 10;
constexpr double kJitter = 0.03;
constexpr double kMaxSeconds = 90;

std::string SceneFile(int index) {
  engine::EngineOptions o;
  o.echoLog = false;
  engine::Engine e(o);
  e.scenes().LoadBuildList(app::DefaultAssetsDir());
  const auto& list = e.scenes().BuildList();
  if (index < 1 || index >= static_cast<int>(list.size())) return "";
  return list[static_cast<size_t>(index)];
}

app::LevelReplayResult Run(int index, const TimelineEvents& events) {
  app::LevelReplayOptions o;
  o.buildIndex = index;
  o.maxSeconds = kMaxSeconds;
  return app::ReplayLevel(o, events);
}

InputTimeline::Event Pointer(double t, InputTimeline::Event::Kind kind) {
  InputTimeline::Event e;
  e.time = t;
  e.kind = kind;
  e.pointer = true;
  return e;
}

TimelineEvents Metronome(double period, double phase) {
  TimelineEvents events;
  for (double t = phase; t < kMaxSeconds; t += period) {
    events.push_back(Pointer(t, InputTimeline::Event::Down));
    events.push_back(Pointer(t + kHold, InputTimeline::Event::Up));
  }
  return events;
}

// One period at its ten phases: "<finished> <phases that finish...>".
std::string MetronomePeriod(int index, double period) {
  int finished = 0;
  std::string which;
  for (int k = 0; k < kPhases; ++k) {
    const double phase = period * k / kPhases;
    if (Run(index, Metronome(period, phase)).finished()) {
      ++finished;
      char buf[48];
      std::snprintf(buf, sizeof buf, " P=%.1f/phase %.2f", period, phase);
      which += buf;
    }
  }
  return std::to_string(finished) + which;
}

// The events of tap i (the i-th press and the release after it) moved by `shift`.
TimelineEvents ShiftTap(const TimelineEvents& events, size_t pressAt, size_t releaseAt, double pressShift,
                        double releaseShift) {
  TimelineEvents out = events;
  out[pressAt].time = std::max(0.0, out[pressAt].time + pressShift);
  if (releaseAt < out.size()) out[releaseAt].time = std::max(0.0, out[releaseAt].time + releaseShift);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return out;
}

// The widest interval [lo, hi] around 0, in steps of `step`, over which f(shift) finishes.
template <class F>
std::pair<double, double> Window(F f, double step, double reach) {
  double lo = 0, hi = 0;
  for (double s = step; s <= reach + 1e-9; s += step) {
    if (!f(-s)) break;
    lo = -s;
  }
  for (double s = step; s <= reach + 1e-9; s += step) {
    if (!f(s)) break;
    hi = s;
  }
  return {lo, hi};
}

struct Tap {
  size_t press, release;
};

std::vector<Tap> Taps(const TimelineEvents& ev) {
  std::vector<Tap> taps;
  for (size_t i = 0; i < ev.size(); ++i) {
    if (ev[i].kind != InputTimeline::Event::Down) continue;
    size_t r = i + 1;
    while (r < ev.size() && ev[r].kind != InputTimeline::Event::Up) ++r;
    taps.push_back({i, r});
  }
  return taps;
}

constexpr double kStep = 0.01, kTapReach = 0.3, kReleaseReach = 0.2;

// "<whole lo> <whole hi> <release lo> <release hi>" for one tap.
std::string TapWindow(int index, const TimelineEvents& ev, Tap tap) {
  auto whole = Window([&](double s) { return Run(index, ShiftTap(ev, tap.press, tap.release, s, s)).finished(); },
                      kStep, kTapReach);
  auto release = Window([&](double s) { return Run(index, ShiftTap(ev, tap.press, tap.release, 0, s)).finished(); },
                        kStep, kReleaseReach);
  std::ostringstream out;
  out << whole.first << " " << whole.second << " " << release.first << " " << release.second;
  return out.str();
}

std::string SolutionSummary(int index, const TimelineEvents& solution) {
  const app::LevelReplayResult exact = Run(index, solution);
  int jittered = 0;
  for (int seed = 1; seed <= kJitterSeeds; ++seed)
    if (Run(index, app::Jitter(solution, static_cast<std::uint64_t>(seed), kJitter)).finished()) ++jittered;
  char line[256];
  std::snprintf(line, sizeof line, "%s: %s in %.2f s, deaths %d; %d of %d jittered replays (±%.2f s) finish\n",
                SceneFile(index).c_str(), app::ToString(exact.end), exact.seconds, exact.deaths, jittered,
                kJitterSeeds, kJitter);
  return line;
}

std::string ReplayReport(int index, const std::string& path) {
  const TimelineEvents events = InputTimeline::Load(path).Events();
  const app::LevelReplayResult r = Run(index, events);
  char line[256];
  std::snprintf(line, sizeof line, "%s: %s after %.2f s, deaths %d\n", SceneFile(index).c_str(), app::ToString(r.end),
                r.seconds, r.deaths);
  return line;
}

// Runs every job in a child process of its own (fork), PLAYTEST_JOBS (default 4) at a time, and
// returns their outputs in job order.
std::vector<std::string> ParallelMap(const std::vector<std::function<std::string()>>& jobs) {
  const char* env = std::getenv("PLAYTEST_JOBS");
  const int width = std::max(1, env ? std::atoi(env) : 4);
  char dir[] = "/tmp/playtest.XXXXXX";
  std::vector<std::string> out(jobs.size());
  if (!mkdtemp(dir)) return out;
  auto path = [&](size_t i) { return std::string(dir) + "/" + std::to_string(i); };
  size_t next = 0;
  int live = 0;
  while (next < jobs.size() || live > 0) {
    while (live < width && next < jobs.size()) {
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid == 0) {
        std::ofstream(path(next)) << jobs[next]();
        std::_Exit(0);
      }
      ++next;
      ++live;
    }
    int status = 0;
    if (wait(&status) < 0) break;
    --live;
  }
  for (size_t i = 0; i < jobs.size(); ++i) {
    std::ifstream in(path(i));
    std::stringstream s;
    s << in.rdbuf();
    out[i] = s.str();
    std::remove(path(i).c_str());
  }
  rmdir(dir);
  return out;
}

int MetronomeTable(const std::vector<int>& levels) {
  std::vector<std::function<std::string()>> jobs;
  for (int level : levels)
    for (int p = 15; p <= 40; ++p) jobs.push_back([level, p] { return MetronomePeriod(level, p / 10.0); });
  const std::vector<std::string> results = ParallelMap(jobs);
  size_t k = 0;
  for (int level : levels) {
    int finished = 0, runs = 0;
    std::string which;
    for (int p = 15; p <= 40; ++p, ++k) {
      runs += kPhases;
      std::istringstream in(results[k]);
      int n = 0;
      in >> n;
      finished += n;
      if (n > 0) which += " P=" + std::to_string(p / 10) + "." + std::to_string(p % 10) + ":" + std::to_string(n);
    }
    // Each period that finishes, with how many of its phases do.
    std::printf("%-22s metronome: %d of %d runs finish%s\n", SceneFile(level).c_str(), finished, runs, which.c_str());
  }
  return 0;
}

int Solutions(const std::vector<int>& levels, bool windows) {
  std::vector<std::function<std::string()>> jobs;
  std::vector<TimelineEvents> solutions;
  for (int level : levels) {
    auto solution = app::LoadSolution(app::DefaultAssetsDir(), SceneFile(level));
    solutions.push_back(solution ? *solution : TimelineEvents{});
  }
  for (size_t l = 0; l < levels.size(); ++l) {
    const int level = levels[l];
    const TimelineEvents& ev = solutions[l];
    jobs.push_back([level, &ev] { return SolutionSummary(level, ev); });
    if (windows)
      for (Tap tap : Taps(ev)) jobs.push_back([level, &ev, tap] { return TapWindow(level, ev, tap); });
  }
  const std::vector<std::string> results = ParallelMap(jobs);
  size_t k = 0;
  for (size_t l = 0; l < levels.size(); ++l) {
    std::fputs(results[k++].c_str(), stdout);
    if (!windows) continue;
    double narrowest = 1e9;
    int n = 0;
    for (Tap tap : Taps(solutions[l])) {
      std::istringstream in(results[k++]);
      double a = 0, b = 0, c = 0, d = 0;
      in >> a >> b >> c >> d;
      const double hold = solutions[l][tap.release].time - solutions[l][tap.press].time;
      narrowest = std::min(narrowest, std::min(b - a, d - c));
      std::printf("  tap %2d at %6.2f s (hold %.2f s): whole tap %+.2f..%+.2f s, release alone %+.2f..%+.2f s\n",
                  ++n, solutions[l][tap.press].time, hold, a, b, c, d);
    }
    std::printf("  narrowest window %.2f s (shifts in steps of %.2f s, searched to ±%.1f s / ±%.1f s)\n", narrowest,
                kStep, kTapReach, kReleaseReach);
  }
  return 0;
}

std::vector<int> Levels(int argc, char** argv, int from) {
  std::vector<int> levels;
  for (int i = from; i < argc; ++i) {
    std::string a = argv[i];
    const auto dash = a.find('-');
    if (dash != std::string::npos) {
      for (int k = std::atoi(a.substr(0, dash).c_str()); k <= std::atoi(a.substr(dash + 1).c_str()); ++k)
        levels.push_back(k);
    } else {
      levels.push_back(std::atoi(a.c_str()));
    }
  }
  // Only levels of the build list that ship a solution (a range may reach past them).
  std::vector<int> shipped;
  for (int level : levels) {
    const std::string file = SceneFile(level);
    if (!file.empty() && app::LoadSolution(app::DefaultAssetsDir(), file)) shipped.push_back(level);
  }
  return shipped;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "metronome" && argc > 2) return MetronomeTable(Levels(argc, argv, 2));
  if (mode == "solution" && argc > 2) return Solutions(Levels(argc, argv, 2), true);
  if (mode == "jitter" && argc > 2) return Solutions(Levels(argc, argv, 2), false);
  if (mode == "replay" && argc == 4) {
    std::fputs(ReplayReport(std::atoi(argv[2]), argv[3]).c_str(), stdout);
    return 0;
  }
  std::fprintf(stderr, "usage: playtest metronome|solution LEVEL... (a build index, or FIRST-LAST)\n"
                       "       playtest replay LEVEL TIMELINE-FILE\n");
  return 2;
}
