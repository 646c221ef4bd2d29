/*
 * Searches depth first for a chain of hops that finishes a level. SolveLevel finds the first
 * standing moment; Explore plays hops from it, and Continue takes a chosen landing and explores
 * from there, until a finish is found, the choices run out or the budget of standing moments is
 * spent. Trials run in forked children and come back as JSON. With a kept run, the children start
 * from its present frame; with a null run, each one replays the hops so far first. The deepest
 * dead end is kept for the report.
 */
#include "app/solver/level_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/solver/fork_pool.h"

namespace solver {

namespace {

using nlohmann::json;

std::string Fixed(double v, int digits = 2) {
  char buf[32];
  // Fixed(3.14159) gives "3.14", and with 1 digit "3.1".
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}


json V(engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }
engine::Vector3 V(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }

json ToJson(const GapAhead& g) { return {{"from", g.from}, {"endsAt", g.endsAt}, {"to", g.to}, {"startsAt", g.startsAt}}; }
GapAhead GapFrom(const json& j) {
  GapAhead g;
  g.from = j.at("from").get<std::string>();
  g.endsAt = j.at("endsAt").get<float>();
  g.to = j.at("to").get<std::string>();
  g.startsAt = j.at("startsAt").get<float>();
  return g;
}

json ToJson(const StuckReport& s) {
  // A field left out here or in StuckFrom is lost on the way from a child to its parent; a key
  // only the reader asks for makes at() throw.
  return {{"present", s.present}, {"time", s.time},   {"position", V(s.position)}, {"surface", s.surface},
          {"depth", s.depth},     {"tried", s.tried}, {"died", s.died},            {"lost", s.lost},
          {"alive", s.alive},     {"limit", s.limitReached}, {"hasBest", s.hasBest}, {"best", s.best},
          {"bestTrial", s.bestTrial}, {"gap", ToJson(s.gap)}};
}
StuckReport StuckFrom(const json& j) {
  StuckReport s;
  s.present = j.at("present").get<bool>();
  s.time = j.at("time").get<double>();
  s.position = V(j.at("position"));
  s.surface = j.at("surface").get<std::string>();
  s.depth = j.at("depth").get<int>();
  s.tried = j.at("tried").get<int>();
  s.died = j.at("died").get<int>();
  s.lost = j.at("lost").get<int>();
  s.alive = j.at("alive").get<int>();
  s.limitReached = j.at("limit").get<bool>();
  s.hasBest = j.at("hasBest").get<bool>();
  s.best = j.at("best").get<Hop>();
  s.bestTrial = j.at("bestTrial").get<HopTrial>();
  s.gap = GapFrom(j.at("gap"));
  return s;
}

// What one standing moment's exploration found, from that moment on.
struct NodeResult {
  bool found = false;
  // Only the hops after this moment: each Continue puts its own in front as the result goes back
  // up.
  std::vector<Hop> hops;
  // Unlike the hops, this is counted from the load of the level: the time of the finish.
  double length = 0;
  StuckReport stuck;
  SearchStats stats;
  // When this is not empty, the whole search stops, not just this branch.
  std::string error;
};

json ToJson(const NodeResult& r) {
  // The wall time is not sent, as SolveLevel measures it once for the whole search.
  return {{"found", r.found},
          {"hops", r.hops},
          {"length", r.length},
          {"stuck", ToJson(r.stuck)},
          {"standings", r.stats.standings},
          {"trials", r.stats.trials},
          {"simulated", r.stats.simulated},
          {"error", r.error}};
}
NodeResult NodeFrom(const json& j) {
  NodeResult r;
  r.found = j.at("found").get<bool>();
  r.hops = j.at("hops").get<std::vector<Hop>>();
  r.length = j.at("length").get<double>();
  r.stuck = StuckFrom(j.at("stuck"));
  r.stats.standings = j.at("standings").get<int>();
  r.stats.trials = j.at("trials").get<int>();
  r.stats.simulated = j.at("simulated").get<double>();
  r.error = j.at("error").get<std::string>();
  return r;
}

// A place the character can stand: the surface and its position to the metre. Hops that end on
// the same place are the same choice.
std::string PlaceKey(const HopTrial& t) {
  // All finishes are one place, wherever the character was at that moment.
  if (t.end == HopTrial::End::Finished) return "(finished)";
  char buf[64];
  // A stand at (2.6, 1.2, -12.3) on Platform4 becomes "Platform4@3,1,-12".
  std::snprintf(buf, sizeof buf, "@%d,%d,%d", static_cast<int>(std::lround(t.position.x)),
                static_cast<int>(std::lround(t.position.y)), static_cast<int>(std::lround(t.position.z)));
  return t.surface + buf;
}

// The path has one entry more than the prefix, since it begins with the first stand, which no hop
// led to.
struct Node {
  std::vector<Hop> prefix;    // the hops that led here
  HopTrial stand;             // how the character came to stand here
  std::vector<std::string> path;  // the places stood on so far, this one last
};

class Search {
 public:
  explicit Search(const SearchOptions& o) : o_(o) {}

  // A run that is not null must be at the node's standing moment. The budget is the number of
  // standing moments that may be explored, this one included.
  NodeResult Explore(app::LevelRun* run, const Node& node, int budget);
  HopTrial FirstStand(app::LevelRun* run);

 private:
  struct Choice {
    Hop hop;
    HopTrial trial;
  };
  // One family of hops from a standing moment, in the order they are tried (the release times, or
  // the holds after one release). Its trials are played lazily, a batch at a time, as far as the
  // choices asked for need them.
  struct Family {
    std::vector<Hop> hops;
    // A choice is robust when this many hops on each side agree with it; 0 asks for no neighbours.
    int radius = 1;
    std::vector<HopTrial> trials;       // of the first trials.size() hops
    size_t next = 0;                    // the next hop to look at as a robust choice
    size_t nextFallback = 0;            // then as the earliest of a place no robust hop reaches
    std::vector<std::string> given;     // the places already chosen
  };
  // Plays each hop from the node's standing moment; with gap, also a wait without input (the
  // first answer) and a look at what lies ahead.
  std::vector<HopTrial> Trials(app::LevelRun* run, const Node& node, const std::vector<Hop>& hops, GapAhead* gap,
                               SearchStats& stats);
  // Plays the family's hops up to `upto`.
  void PlayUpTo(Family& f, size_t upto, app::LevelRun* run, const Node& node, SearchStats& stats);
  // The family's next place to go on from: the places its hops reach, each by its earliest robust
  // hop (the `radius` hops on each side reach the same place), in the order of those hops; once
  // every hop is played, the places no robust hop reaches, by the earliest that reaches them.
  // Places already on the node's path are left out. Whatever the batches, the same order.
  std::optional<Choice> NextChoice(Family& f, app::LevelRun* run, const Node& node, SearchStats& stats);
  NodeResult Continue(app::LevelRun* run, const Node& node, const Choice& choice, int budget);
  void Say(const std::string& line) const {
    // Deeper moments of a kept run are explored in children, so what progress stores in memory
    // there does not reach this process.
    if (o_.progress) o_.progress(line);
  }
  std::unique_ptr<app::LevelRun> ReplayTo(const Node& node) const;

  // Held by reference, so the options must outlive the search.
  const SearchOptions& o_;
};

std::unique_ptr<app::LevelRun> Search::ReplayTo(const Node& node) const {
  // All the events are given at once, then frames are stepped up to the number recorded for the
  // stand. This relies on the level playing the same way each time.
  auto run = std::make_unique<app::LevelRun>(o_.level, EventsOf(node.prefix));
  while (run->Frames() < node.stand.frames && !run->Ended()) run->Step();
  return run;
}

HopTrial Search::FirstStand(app::LevelRun* run) {
  // Played in this process on purpose: it leaves the kept run at the first stand, from where
  // Explore forks.
  if (run) return PlayToFirstStand(*run, o_.limits);
  // Without a kept run, even this level is loaded in a child, and only the outcome comes back.
  auto answers = ForkMap(1, 1, [&](int) {
    app::LevelRun fresh(o_.level, {});
    return json(PlayToFirstStand(fresh, o_.limits)).dump();
  });
  if (!answers[0].ok) throw std::runtime_error(answers[0].text);
  return json::parse(answers[0].text).get<HopTrial>();
}

std::vector<HopTrial> Search::Trials(app::LevelRun* run, const Node& node, const std::vector<Hop>& hops, GapAhead* gap,
                                     SearchStats& stats) {
  const int n = static_cast<int>(hops.size()) + (gap ? 1 : 0);
  // With a gap asked for and 3 hops, 4 children run: answer 0 is the wait, and answers 1 to 3 are
  // hops 0 to 2.
  const int offset = gap ? 1 : 0;
  auto answers = ForkMap(o_.jobs, n, [&](int i) {
    std::unique_ptr<app::LevelRun> fresh;
    // Each child moves only its own copy of the run, so the caller's stays at the standing moment
    // for the next batch.
    app::LevelRun* r = run;
    if (!r) {
      fresh = ReplayTo(node);
      r = fresh.get();
    }
    if (i < offset) {
      json j;
      // The look comes before the wait, while the scene is still that of the standing moment.
      j["gap"] = ToJson(LookAhead(node.stand.position, node.stand.ahead));
      j["trial"] = PlayIdle(*r, o_.finishWait);
      if (fresh) j["trial"]["simulated"] = j["trial"]["simulated"].get<double>() + node.stand.time;
      return j.dump();
    }
    HopTrial t = PlayHop(*r, hops[static_cast<size_t>(i - offset)], o_.limits);
    if (fresh) t.simulated += node.stand.time;  // the replay of the prefix is simulation too
    json j;
    j["trial"] = t;
    return j.dump();
  });
  std::vector<HopTrial> out;
  for (int i = 0; i < n; ++i) {
    const ForkAnswer& a = answers[static_cast<size_t>(i)];
    // One failed process makes the results incomplete, so the search is ended rather than
    // continued with a hop left out.
    if (!a.ok) throw std::runtime_error("a trial's process failed: " + a.text);
    json j = json::parse(a.text);
    HopTrial t = j.at("trial").get<HopTrial>();
    // Adds up the time simulated in all the children, which can be far more than the time that
    // passed.
    stats.simulated += t.simulated;
    ++stats.trials;
    if (i < offset) *gap = GapFrom(j.at("gap"));
    out.push_back(std::move(t));
  }
  return out;
}

void Search::PlayUpTo(Family& f, size_t upto, app::LevelRun* run, const Node& node, SearchStats& stats) {
  // Callers may ask past the end of the family; the batch then stops at its last hop.
  upto = std::min(upto, f.hops.size());
  if (upto <= f.trials.size()) return;
  const std::vector<Hop> batch(f.hops.begin() + static_cast<long>(f.trials.size()), f.hops.begin() + static_cast<long>(upto));
  // Answers come in the order of the hops, so trials[k] still belongs to hops[k] after each batch.
  for (HopTrial& t : Trials(run, node, batch, nullptr, stats)) f.trials.push_back(std::move(t));
}

std::optional<Search::Choice> Search::NextChoice(Family& f, app::LevelRun* run, const Node& node, SearchStats& stats) {
  const size_t n = f.hops.size();
  const size_t radius = static_cast<size_t>(f.radius);
  // At least one hop for each job, so that no place in the pool stays idle, and at least a full
  // window of neighbours: 8 jobs and a radius of 2 give max(8, 5) = 8.
  const size_t batch = std::max(static_cast<size_t>(o_.jobs), 2 * radius + 1);
  auto place = [&](size_t k) { return PlaceKey(f.trials[k]); };
  // A landing is of use when the character is alive and the place is new to the path; this keeps
  // the search from hopping in circles.
  auto usable = [&](size_t k) {
    if (!f.trials[k].Alive()) return false;
    const std::string key = place(k);
    return std::find(node.path.begin(), node.path.end(), key) == node.path.end();
  };
  auto fresh = [&](const std::string& key) { return std::find(f.given.begin(), f.given.end(), key) == f.given.end(); };
  while (f.next < n) {
    const size_t k = f.next++;
    // Hops too near either end lack neighbours on one side. With 10 hops and a radius of 2, only 2
    // to 7 can be robust; the others are left for the fallback below.
    if (k < radius || k + radius >= n) continue;
    // Judging hop k needs the trials up to k + radius. With k = 6, a radius of 2, 8 trials played
    // and a batch of 8, it plays up to max(9, 16) = 16.
    if (f.trials.size() < k + radius + 1) PlayUpTo(f, std::max(k + radius + 1, f.trials.size() + batch), run, node, stats);
    if (!usable(k) || !fresh(place(k))) continue;
    bool robust = true;
    // The whole window must land on the same place, so a tap slightly early or late still works.
    for (size_t j = k - radius; robust && j <= k + radius; ++j) robust = usable(j) && place(j) == place(k);
    if (!robust) continue;
    f.given.push_back(place(k));
    // f.next has already moved on, so the next call resumes after this hop.
    return Choice{f.hops[k], f.trials[k]};
  }
  // The fallback needs every trial: a place may only be taken from a hop without robust neighbours
  // once no robust one is left.
  PlayUpTo(f, n, run, node, stats);
  while (f.nextFallback < n) {
    const size_t k = f.nextFallback++;
    if (!usable(k) || !fresh(place(k))) continue;
    f.given.push_back(place(k));
    return Choice{f.hops[k], f.trials[k]};
  }
  return std::nullopt;
}

// Goes on from one chosen landing and returns the result as seen from node, with the chosen hop in
// front of the hops found after it.
NodeResult Search::Continue(app::LevelRun* run, const Node& node, const Choice& choice, int budget) {
  Node next;
  next.prefix = node.prefix;
  next.prefix.push_back(choice.hop);
  next.stand = choice.trial;
  next.path = node.path;
  next.path.push_back(PlaceKey(choice.trial));
  if (choice.trial.end == HopTrial::End::Finished) {
    NodeResult r;
    // A finish needs no further exploring, and its time is already counted from the load.
    r.found = true;
    r.hops = {choice.hop};
    r.length = choice.trial.time;
    return r;
  }
  if (!run) {
    // There is no run to protect here, so the recursion stays in this process and its trials
    // replay the longer prefix.
    NodeResult r = Explore(nullptr, next, budget);
    if (r.found) r.hops.insert(r.hops.begin(), choice.hop);
    return r;
  }
  // The run here is kept for the other choices: the next standing moment is reached in a child.
  auto answers = ForkMap(1, 1, [&](int) {
    // Playing the hop again moves the child's copy of the run to the next stand. The parent waits
    // meanwhile, so a chain of hops keeps one waiting process for each of them.
    HopTrial again = PlayHop(*run, choice.hop, o_.limits);
    // The recorded trial describes the moment explored next, so the replay must end in the same
    // way at the same frame; otherwise the later times would belong to another run.
    if (again.frames != choice.trial.frames || again.end != choice.trial.end)
      throw std::runtime_error("the run did not repeat itself: a hop that " + choice.trial.Text() + " " + again.Text());
    NodeResult r = Explore(run, next, budget);
    // The hop played again costs simulated time, but it is not counted as another trial.
    r.stats.simulated += again.simulated;
    return ToJson(r).dump();
  });
  if (!answers[0].ok) {
    NodeResult r;
    // Exploring stops at a result with an error, so the failure travels up to SolveLevel.
    r.error = answers[0].text;
    return r;
  }
  NodeResult r = NodeFrom(json::parse(answers[0].text));
  if (r.found) r.hops.insert(r.hops.begin(), choice.hop);
  return r;
}

NodeResult Search::Explore(app::LevelRun* run, const Node& node, int budget) {
  NodeResult result;
  // This moment counts itself; those below it are added as their results come in.
  result.stats.standings = 1;
  const int depth = static_cast<int>(node.prefix.size());
  const double t0 = node.stand.time;
  // A stand at 9.42 s gives 943. The small addend matters when 9.42 * 100 comes out just under
  // 942: floor would then give 941, and the press could fall on the moment itself.
  const int baseCs = static_cast<int>(std::floor(t0 * 100 + 1e-7)) + 1;  // strictly after the moment

  auto stuckHere = [&](const std::vector<Hop>& hops, const std::vector<HopTrial>& trials, const GapAhead& gap) {
    StuckReport s;
    s.present = true;
    s.time = t0;
    s.position = node.stand.position;
    s.surface = node.stand.surface;
    s.depth = depth;
    s.gap = gap;
    for (size_t k = 0; k < trials.size(); ++k) {
      const HopTrial& t = trials[k];
      ++s.tried;
      // Trials that failed are counted with the lost ones, so died, lost and alive add up to
      // tried.
      if (t.Alive()) ++s.alive;
      else if (t.end == HopTrial::End::Died) ++s.died;
      else ++s.lost;
      // A hop must get over a millimetre farther to replace the best, so among near equals the
      // earlier one stays.
      if (!s.hasBest || t.travel > s.bestTrial.travel + 1e-3f) {
        s.hasBest = true;
        s.best = hops[k];
        s.bestTrial = t;
      }
    }
    return s;
  };
  auto better = [](const StuckReport& a, const StuckReport& b) {  // a is deeper than b
    // Any report beats none; at equal depth, the later moment wins.
    if (!b.present) return a.present;
    return a.present && (a.depth > b.depth || (a.depth == b.depth && a.time > b.time));
  };

  // Plain hops: a press and the release that jumps. The first batch also waits without input,
  // which finishes a level whose end zone the character stands in.
  Family plain;
  plain.radius = o_.robust;
  for (int k = 0; k < o_.releaseCount; ++k) {
    Hop h;
    // With baseCs 943, a settle time of 10 and a step of 5, hop 2 presses at 943 + 10 + 2 * 5 =
    // 963.
    h.press = baseCs + o_.settleCs + k * o_.releaseStepCs;
    h.release = h.press + o_.tapCs;
    plain.hops.push_back(h);
  }
  GapAhead gap;
  {
    // The same batch size as in NextChoice, so the first robust window can be judged without a
    // second batch.
    const size_t first = std::min(plain.hops.size(), std::max(static_cast<size_t>(o_.jobs), 2 * static_cast<size_t>(o_.robust) + 1));
    std::vector<HopTrial> played =
        Trials(run, node, std::vector<Hop>(plain.hops.begin(), plain.hops.begin() + static_cast<long>(first)), &gap,
               result.stats);
    const HopTrial idle = played.front();
    if (idle.end == HopTrial::End::Finished) {
      result.found = true;
      // The hops stay empty, as the level finishes without another tap.
      result.length = idle.time;
      Say("stand " + std::to_string(depth) + " at " + Fixed(t0) + " s: the level finishes from here");
      return result;
    }
    // The wait's answer is dropped, so that trials[k] belongs to hops[k] again.
    plain.trials.assign(played.begin() + 1, played.end());
  }
  std::vector<Family> families;
  families.push_back(std::move(plain));
  // Holds in the air after the first robust release times, where no plain hop goes on.
  for (int k = o_.robust; k < o_.robust + o_.holdReleases && k < o_.releaseCount; ++k)
    for (int start : o_.holdStartsCs) {
      // One family for each pair of release time and hold start; its members differ only in how
      // long the hold lasts, so neighbours in the radius are slightly shorter and longer holds.
      Family held;
      held.radius = o_.holdRobust;
      for (int hold = o_.holdMinCs; hold <= o_.holdMaxCs; hold += o_.holdStepCs) {
        Hop h = families.front().hops[static_cast<size_t>(k)];
        // A release at 345 with a start of 10 and a hold of 55 presses at 355 and lets go at 410.
        h.airPress = h.release + start;
        h.airRelease = h.airPress + hold;
        held.hops.push_back(h);
      }
      // Nothing is played yet: these trials cost time only if the search gets to this family.
      families.push_back(std::move(held));
    }

  auto stuckNow = [&] {
    std::vector<Hop> hops;
    std::vector<HopTrial> trials;
    for (const Family& f : families) {
      // Only hops already played are taken, so that both lists stay the same length and in step.
      hops.insert(hops.end(), f.hops.begin(), f.hops.begin() + static_cast<long>(f.trials.size()));
      trials.insert(trials.end(), f.trials.begin(), f.trials.end());
    }
    return stuckHere(hops, trials, gap);
  };
  int tried = 0;
  for (Family& f : families) {
    // The places given are remembered for each family, so a hold may go on from a place that a
    // plain hop has already led to.
    while (std::optional<Choice> choice = NextChoice(f, run, node, result.stats)) {
      // Checked only with a choice in hand, so the limit is reported only when something was left
      // to try.
      if (result.stats.standings >= budget) {
        StuckReport s = stuckNow();
        s.limitReached = true;
        if (better(s, result.stuck)) result.stuck = s;
        return result;
      }
      char line[400];
      const int alive = static_cast<int>(std::count_if(f.trials.begin(), f.trials.end(), [](const HopTrial& t) { return t.Alive(); }));
      // The first choice is announced as a stand, later ones as a return to it after a branch that
      // led nowhere.
      std::snprintf(line, sizeof line, "%s %d at %.2f s on %s (%.1f, %.1f, %.1f): %zu %s played, %d land alive; %s %s: %s",
                    tried == 0 ? "stand" : "  back at stand", depth, t0,
                    node.stand.surface.empty() ? "(unnamed)" : node.stand.surface.c_str(),
                    static_cast<double>(node.stand.position.x), static_cast<double>(node.stand.position.y),
                    static_cast<double>(node.stand.position.z), f.trials.size(),
                    f.hops.front().HasHold() ? "holds in the air" : "release times", alive,
                    tried == 0 ? "going on with" : "now", choice->hop.Text().c_str(), choice->trial.Text().c_str());
      Say(line);
      ++tried;
      // The branch gets what is left: with a budget of 10 and 3 used, it may explore 7. The check
      // above ensures at least 1.
      NodeResult r = Continue(run, node, *choice, budget - result.stats.standings);
      result.stats.standings += r.stats.standings;
      result.stats.trials += r.stats.trials;
      result.stats.simulated += r.stats.simulated;
      if (!r.error.empty()) {
        result.error = r.error;
        return result;
      }
      // The first finish ends the search at every level above; a shorter solution is not looked
      // for.
      if (r.found) {
        result.found = true;
        result.hops = r.hops;
        result.length = r.length;
        return result;
      }
      if (better(r.stuck, result.stuck)) result.stuck = r.stuck;
    }
  }
  // A branch tried from here got stuck further on, or this is where the search got stuck.
  StuckReport here = stuckNow();
  // A report from a branch lies at least one hop deeper, so this moment's own is used only when
  // there is none.
  if (!result.stuck.present) result.stuck = here;
  char line[200];
  std::snprintf(line, sizeof line, "stand %d at %.2f s on %s: no hop from here goes on (%d tried, %d land alive)", depth,
                t0, node.stand.surface.c_str(), here.tried, here.alive);
  Say(line);
  return result;
}

}  // namespace

std::string StuckReport::Text() const {
  std::string s = "stuck at the standing moment at " + Fixed(time) + " s on " + (surface.empty() ? "(nothing named)" : surface) +
                  " (" + Fixed(position.x, 1) + ", " + Fixed(position.y, 1) + ", " + Fixed(position.z, 1) + "), after " +
                  std::to_string(depth) + " hop" + (depth == 1 ? "" : "s");
  if (limitReached) s += ": the search's limit of standing moments was reached there";
  s += ": " + std::to_string(tried) + " hops tried, " + std::to_string(alive) + " landed alive, " + std::to_string(died) +
       " died, " + std::to_string(lost) + " were lost";
  if (hasBest)
    s += "; the best, " + best.Text() + ", got " + Fixed(bestTrial.travel, 1) + " m on and " + bestTrial.Text();
  // Without a surface under the feet there is no edge to measure from, so the gap is left out.
  if (!gap.from.empty()) {
    // An end at 2.0 m and a start at 5.5 m are reported as a gap of 3.5 m. The 40 m in the text is
    // LookAhead's default range and must change with it.
    s += ". Ahead: " + gap.from + " ends " + Fixed(gap.endsAt, 1) + " m on";
    if (!gap.to.empty())
      s += ", the next surface is " + gap.to + ", " + Fixed(gap.startsAt, 1) + " m on: a gap of " +
           Fixed(gap.startsAt - gap.endsAt, 1) + " m";
    else
      s += ", and nothing solid follows within 40 m";
  }
  return s;
}

SearchResult SolveLevel(const SearchOptions& options) {
  const auto wallStart = std::chrono::steady_clock::now();
  SearchResult out;
  Search search(options);
  std::unique_ptr<app::LevelRun> run;
  try {
    // The choice of restart is made here alone: the run stays null for the other way, and the
    // search follows from that.
    if (options.restart == Restart::Fork) run = std::make_unique<app::LevelRun>(options.level, app::TimelineEvents{});
    Node root;
    root.stand = search.FirstStand(run.get());
    out.stats.simulated += root.stand.simulated;
    if (root.stand.end != HopTrial::End::Stood) {
      // The level finished before the character first stood, so the solution has no hops.
      if (root.stand.end == HopTrial::End::Finished) {
        out.found = true;
        out.length = root.stand.time;
      } else {
        out.stuck.present = true;
        out.stuck.time = root.stand.time;
        out.stuck.position = root.stand.position;
        out.stuck.hasBest = false;
        // There is no surface to name, so its field carries the reason, which Text() then prints
        // in its place.
        out.stuck.surface = "(the character never stood: " + root.stand.Text() + ")";
      }
    } else {
      // The first place is on the path from the start, so a hop that lands back on it is not
      // followed.
      root.path.push_back(PlaceKey(root.stand));
      NodeResult r = search.Explore(run.get(), root, options.maxStandings);
      out.found = r.found;
      out.hops = r.hops;
      out.length = r.length;
      out.stuck = r.stuck;
      out.error = r.error;
      out.stats.standings += r.stats.standings;
      out.stats.trials += r.stats.trials;
      out.stats.simulated += r.stats.simulated;
    }
  } catch (const std::exception& e) {
    // Statistics added before the exception are kept, and the wall time below is set in this case
    // too.
    out.found = false;
    out.error = e.what();
  }
  out.stats.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return out;
}

std::string SolutionText(const SearchResult& result, const std::string& levelName, std::uint64_t seed) {
  int holds = 0;
  for (const Hop& h : result.hops) holds += h.HasHold() ? 1 : 0;
  std::string s = "# " + levelName + ": found by heelwalker --solve (seed " + std::to_string(seed) + "): " +
                  std::to_string(result.hops.size()) + " taps, " + std::to_string(holds) +
                  " with a hold in the air; finishes in " + Fixed(result.length) + " s\n";
  s += "# Times in seconds from the load of the level; each tap is a press and the release that jumps.\n";
  // The times are whole centiseconds, so two decimals write them without loss: a press at 963
  // becomes "9.63 down pointer".
  for (const auto& e : EventsOf(result.hops))
    s += Fixed(e.time) + (e.kind == engine::InputTimeline::Event::Down ? " down pointer\n" : " up pointer\n");
  return s;
}

}  // namespace solver
