/*
 * Turns the solver's command-line arguments into a search, a rating or both, and into a process
 * exit code. The arguments are parsed into one options record, and the level they name is resolved
 * against the build list. Rating loads a timeline and hands it to the rating step; solving
 * searches for one, writes it out, and then passes its events to that same rating step unless told
 * not to. Progress, summaries and errors go to stderr, so stdout carries just the solution text,
 * the rating table or the requested help.
 */
#include "app/solver/solver_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/lib/app_options.h"
#include "app/lib/option_reader.h"
#include "app/lib/solution_player.h"
#include "app/solver/level_search.h"
#include "app/solver/solution_rating.h"
#include "engine/core/engine.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene_manager.h"

namespace solver {

namespace {

// Filled by Parse, which also replaces the "not given" values (zero jobs, empty assets folder)
// with real ones, so later code can use both as they are. At most one of solve and rate is true.
struct SolverOptions {
  bool solve = false, rate = false;
  std::string level;
  int jobs = 0;  // 0: every core
  std::string outFile, inputFile, jsonFile, assetsDir;
  std::uint64_t seed = 1;
  Restart restart = Restart::Fork;
  bool rateFound = true;
};

// Throws app::UsageError on bad input. Checks of single values happen inside the loop; checks
// between options wait until after it.
SolverOptions Parse(const std::vector<std::string>& args) {
  SolverOptions o;
  for (app::OptionReader r(args); r.Next();) {
    const std::string& opt = r.Name();
    if (opt == "--solve" || opt == "--rate") {
      // Either flag being set already means a second mode option, so this refuses a repeated
      // --solve as well as --solve together with --rate.
      if (o.solve || o.rate) throw app::UsageError("give one of --solve and --rate, once");
      (opt == "--solve" ? o.solve : o.rate) = true;
      o.level = r.Value();
      if (o.level.empty()) throw app::UsageError(opt + " needs a build index or a scene file");
    } else if (opt == "--jobs") {
      // The lower bound of 1 keeps a given value distinct from 0, which stands for "not given"
      // until the end of Parse.
      o.jobs = static_cast<int>(app::WholeNumber(opt, r.Value(), 1, 256));
    } else if (opt == "--out") {
      o.outFile = r.Value();
    } else if (opt == "--input") {
      o.inputFile = r.Value();
    } else if (opt == "--json") {
      o.jsonFile = r.Value();
    } else if (opt == "--assets") {
      o.assetsDir = r.Value();
    } else if (opt == "--seed") {
      o.seed = static_cast<std::uint64_t>(app::WholeNumber(opt, r.Value(), 0, INT64_MAX));
    } else if (opt == "--restart") {
      const std::string v = r.Value();
      if (v == "fork") o.restart = Restart::Fork;
      else if (v == "replay") o.restart = Restart::Replay;
      else throw app::UsageError("--restart expects fork or replay, got \"" + v + "\"");
    } else if (opt == "--no-rating") {
      r.NoValue();
      o.rateFound = false;
    } else {
      throw app::UsageError("unknown option \"" + r.Given() + "\" for the solver");
    }
  }
  // These pairings are tested after the loop so that the options may come in any order: --input
  // before --solve is refused just like --input after it.
  if (o.solve && !o.inputFile.empty()) throw app::UsageError("--input goes with --rate, not --solve");
  if (o.rate && !o.outFile.empty()) throw app::UsageError("--out goes with --solve, not --rate");
  if (o.rate && o.restart != Restart::Fork) throw app::UsageError("--restart goes with --solve");
  if (o.assetsDir.empty()) o.assetsDir = app::DefaultAssetsDir();
  // hardware_concurrency() may return 0 when the count is unknown; the max turns that into one
  // job.
  if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return o;
}

// LEVEL as the level runs take it: a build index, or a scene file (by its index when the build
// list has it). Also the scene file's name for the messages.
app::LevelReplayOptions LevelFrom(const SolverOptions& o, std::string& sceneFile) {
  app::LevelReplayOptions level;
  level.assetsDir = o.assetsDir;
  level.seed = o.seed;
  engine::EngineOptions eo;
  eo.echoLog = false;
  engine::Engine probe(eo);
  // The temporary engine serves only to read the build list. It dies with this function, so
  // whatever is kept from the list is copied out.
  probe.scenes().LoadBuildList(o.assetsDir);
  const auto& list = probe.scenes().BuildList();
  // Text of digits alone is an index: "12" is scene 12 of the list, while "-1" or "12.json" is
  // taken as a file name. An empty string would also pass this test, but Parse has already refused
  // it.
  if (o.level.find_first_not_of("0123456789") == std::string::npos) {
    const long long index = app::WholeNumber("--solve/--rate", o.level, 0, 100000);
    // Indices count from 0, so a list of 5 scenes takes 0 to 4, and 5 is refused.
    if (index >= static_cast<long long>(list.size()))
      throw app::UsageError("level " + o.level + ": the build list has " + std::to_string(list.size()) + " scenes");
    level.buildIndex = static_cast<int>(index);
    sceneFile = list[static_cast<size_t>(index)];
    return level;
  }
  sceneFile = o.level;
  // The match is exact, so a differently spelled path to a listed scene falls through and is run
  // by file name.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == o.level) {
      level.buildIndex = static_cast<int>(i);
      return level;
    }
  level.sceneFile = o.level;
  return level;
}

void Progress(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  // Closing before the test flushes the buffered text, so a write that fails only at that point,
  // as on a full disk, is still reported.
  f.close();
  if (!f) {
    std::fprintf(stderr, "heelwalker: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// Shared by both modes. Returns 0 only if the rating has no error, the run finishes and any
// requested JSON file was written; otherwise 1. The table is printed before those checks, so it
// appears in the failing cases too.
int Rate(const SolverOptions& o, const app::LevelReplayOptions& level, const std::string& sceneFile,
         const app::TimelineEvents& events, const nlohmann::json& search = nullptr) {
  RatingOptions ro;
  ro.level = level;
  ro.jobs = o.jobs;
  ro.progress = Progress;
  Rating r = RateSolution(ro, events);
  r.level = sceneFile;
  std::printf("%s", RatingTable(r).c_str());
  std::fprintf(stderr, "heelwalker: rated in %.1f s: %.0f s simulated over %d job%s, %.0f simulated s per wall s\n", r.wall,
               r.simulated, o.jobs, o.jobs == 1 ? "" : "s", r.wall > 0 ? r.simulated / r.wall : 0.0);
  nlohmann::json j = RatingJson(r);
  // The default nullptr makes a null JSON value, which is how a plain --rate leaves the "search"
  // key out.
  if (!search.is_null()) j["search"] = search;
  if (!o.jsonFile.empty() && !WriteFile(o.jsonFile, j.dump(2) + "\n")) return 1;
  if (!r.error.empty()) return 1;
  return r.finished ? 0 : 1;
}

}  // namespace

// Matches the bare option or the option followed by "=", so "--solve=3" counts but "--solver" does
// not. rfind with position 0 looks for the prefix at the start only.
bool IsSolverCommand(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--solve" || a == "--rate" || a.rfind("--solve=", 0) == 0 || a.rfind("--rate=", 0) == 0) return true;
  return false;
}

// The defaults named in this text are repeated by hand from SolverOptions and Parse; change them
// together.
std::string SolverUsageText() {
  return R"(usage: heelwalker --solve LEVEL [options]   find a solution of a level and rate it
       heelwalker --rate LEVEL [options]    rate a solution (the level's shipped one by default)
  LEVEL                     a build index (1 is the first level) or a scene file of the assets folder
  --jobs N                  processes side by side (default: one a core); the result does not depend on it
  --out FILE                --solve: write the solution here (default: standard output)
  --input FILE              --rate: the solution to rate (an input timeline)
  --json FILE               also write the rating as JSON
  --no-rating               --solve: only search
  --restart fork|replay     --solve: start each trial from a forked copy of the run at its standing moment
                            (default) or from a replay of the solution so far
  --seed N                  seed of the game's random numbers (default 1)
  --assets DIR              folder holding build.json and the scenes
Exit status: 0 found (or rated and finishing), 1 no solution found (the message names where the
search got stuck) or the solution does not finish, 2 usage.
)";
}

int RunSolverCommand(const std::vector<std::string>& args) {
  // Help is looked for before parsing, so it is shown even when other arguments are wrong.
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::printf("%s", SolverUsageText().c_str());
      return 0;
    }
  SolverOptions o;
  app::LevelReplayOptions level;
  std::string sceneFile;
  try {
    o = Parse(args);
    level = LevelFrom(o, sceneFile);
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "heelwalker: %s\n\n%s", e.what(), SolverUsageText().c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "heelwalker: %s\n", e.what());
    return 1;
  }
  if (o.rate) {
    app::TimelineEvents events;
    try {
      if (!o.inputFile.empty()) {
        events = engine::InputTimeline::Load(o.inputFile).Events();
      } else {
        // The shipped solution is looked up by scene file name, which LevelFrom fills in even when
        // the level was given as an index.
        auto shipped = app::LoadSolution(o.assetsDir, sceneFile);
        if (!shipped) {
          std::fprintf(stderr, "heelwalker: %s has no shipped solution (%s); give one with --input\n", sceneFile.c_str(),
                       app::SolutionPathFor(o.assetsDir, sceneFile).c_str());
          return 1;
        }
        events = *shipped;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "heelwalker: %s\n", e.what());
      return 1;
    }
    return Rate(o, level, sceneFile, events);
  }

  SearchOptions so;
  so.level = level;
  so.jobs = o.jobs;
  so.restart = o.restart;
  so.progress = Progress;
  std::fprintf(stderr, "heelwalker: solving %s with %d job%s\n", sceneFile.c_str(), o.jobs, o.jobs == 1 ? "" : "s");
  SearchResult r = SolveLevel(so);
  const double speed = r.stats.wall > 0 ? r.stats.simulated / r.stats.wall : 0;
  std::fprintf(stderr,
               "heelwalker: searched %d standing moment%s, %d trials: %.0f s simulated in %.1f s over %d job%s, "
               "%.0f simulated s per wall s\n",
               r.stats.standings, r.stats.standings == 1 ? "" : "s", r.stats.trials, r.stats.simulated, r.stats.wall,
               o.jobs, o.jobs == 1 ? "" : "s", speed);
  // A failed search is told apart from one that ran but got stuck: the first reports its error,
  // the second where it stopped. Both exit with 1.
  if (!r.error.empty()) {
    std::fprintf(stderr, "heelwalker: the search failed: %s\n", r.error.c_str());
    return 1;
  }
  if (!r.found) {
    std::fprintf(stderr, "heelwalker: no solution found for %s: %s\n", sceneFile.c_str(), r.stuck.Text().c_str());
    return 1;
  }
  const std::string text = SolutionText(r, sceneFile, o.seed);
  if (o.outFile.empty()) {
    std::printf("%s", text.c_str());
  } else if (!WriteFile(o.outFile, text)) {
    return 1;
  }
  // The last two arguments are both empty when the solution went to standard output, so the
  // message then simply ends after the time.
  std::fprintf(stderr, "heelwalker: found a solution for %s: %zu taps, finishes in %.2f s%s%s\n", sceneFile.c_str(),
               r.hops.size(), r.length, o.outFile.empty() ? "" : "; written to ", o.outFile.c_str());
  // Built before the choice below because both paths store it under the same "search" key: alone
  // with --no-rating, or beside the rating's own fields.
  nlohmann::json search = {{"taps", r.hops.size()},
                            {"length", r.length},
                            {"standingMoments", r.stats.standings},
                            {"trials", r.stats.trials},
                            {"simulatedSeconds", r.stats.simulated},
                            {"wallSeconds", r.stats.wall},
                            {"jobs", o.jobs},
                            {"restart", o.restart == Restart::Fork ? "fork" : "replay"}};
  if (!o.rateFound) {
    if (!o.jsonFile.empty() && !WriteFile(o.jsonFile, nlohmann::json{{"search", search}}.dump(2) + "\n")) return 1;
    return 0;
  }
  // The solution text may still sit in stdout's buffer. A process forked during rating would
  // inherit a copy of that buffer and could print it a second time, so it is emptied first.
  std::fflush(stdout);
  // By now the solution has been written, so an exit code of 1 from here does not mean that none
  // was found.
  return Rate(o, level, sceneFile, EventsOf(r.hops), search) == 0 ? 0 : 1;
}

}  // namespace solver
