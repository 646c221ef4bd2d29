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
  std::vector<Hop> hops;
  double length = 0;
  StuckReport stuck;
  SearchStats stats;
  std::string error;
};

json ToJson(const NodeResult& r) {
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
  if (t.end == HopTrial::End::Finished) return "(finished)";
  char buf[64];
  std::snprintf(buf, sizeof buf, "@%d,%d,%d", static_cast<int>(std::lround(t.position.x)),
                static_cast<int>(std::lround(t.position.y)), static_cast<int>(std::lround(t.position.z)));
  return t.surface + buf;
}

struct Node {
  std::vector<Hop> prefix;    // the hops that led here
  HopTrial stand;             // how the character came to stand here
  std::vector<std::string> path;  // the places stood on so far, this one last
};

class Search {
 public:
  explicit Search(const SearchOptions& o) : o_(o) {}

  NodeResult Explore(app::LevelRun* run, const Node& node, int budget);
  HopTrial FirstStand(app::LevelRun* run);

 private:
  struct Choice {
    Hop hop;
    HopTrial trial;
  };
  // Plays each hop from the node's standing moment; index 0 of the answers is a wait without input.
  std::vector<HopTrial> Trials(app::LevelRun* run, const Node& node, const std::vector<Hop>& hops, GapAhead* gap,
                               SearchStats& stats);
  // The distinct places the trials of one family reach, each by its earliest robust hop (then, for
  // places with no robust hop, by the earliest that reaches them), finishing first.
  std::vector<Choice> Choose(const Node& node, const std::vector<Hop>& hops, const std::vector<HopTrial>& trials,
                             int radius) const;
  NodeResult Continue(app::LevelRun* run, const Node& node, const Choice& choice, int budget);
  void Say(const std::string& line) const {
    if (o_.progress) o_.progress(line);
  }
  std::unique_ptr<app::LevelRun> ReplayTo(const Node& node) const;

  const SearchOptions& o_;
};

std::unique_ptr<app::LevelRun> Search::ReplayTo(const Node& node) const {
  auto run = std::make_unique<app::LevelRun>(o_.level, EventsOf(node.prefix));
  while (run->Frames() < node.stand.frames && !run->Ended()) run->Step();
  return run;
}

HopTrial Search::FirstStand(app::LevelRun* run) {
  if (run) return PlayToFirstStand(*run, o_.limits);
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
  const int offset = gap ? 1 : 0;
  auto answers = ForkMap(o_.jobs, n, [&](int i) {
    std::unique_ptr<app::LevelRun> fresh;
    app::LevelRun* r = run;
    if (!r) {
      fresh = ReplayTo(node);
      r = fresh.get();
    }
    if (i < offset) {
      json j;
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
    if (!a.ok) throw std::runtime_error("a trial's process failed: " + a.text);
    json j = json::parse(a.text);
    HopTrial t = j.at("trial").get<HopTrial>();
    stats.simulated += t.simulated;
    ++stats.trials;
    if (i < offset) *gap = GapFrom(j.at("gap"));
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<Search::Choice> Search::Choose(const Node& node, const std::vector<Hop>& hops,
                                           const std::vector<HopTrial>& trials, int radius) const {
  const int n = static_cast<int>(trials.size());
  auto usable = [&](int k) {
    const HopTrial& t = trials[static_cast<size_t>(k)];
    if (!t.Alive()) return false;
    const std::string key = PlaceKey(t);
    return std::find(node.path.begin(), node.path.end(), key) == node.path.end();
  };
  std::vector<Choice> robust, fallback;
  std::vector<std::string> seenRobust, seenAny;
  for (int k = 0; k < n; ++k) {
    if (!usable(k)) continue;
    const std::string key = PlaceKey(trials[static_cast<size_t>(k)]);
    bool isRobust = k - radius >= 0 && k + radius < n;
    for (int j = k - radius; isRobust && j <= k + radius; ++j)
      isRobust = usable(j) && PlaceKey(trials[static_cast<size_t>(j)]) == key;
    if (isRobust && std::find(seenRobust.begin(), seenRobust.end(), key) == seenRobust.end()) {
      seenRobust.push_back(key);
      robust.push_back({hops[static_cast<size_t>(k)], trials[static_cast<size_t>(k)]});
    }
    if (std::find(seenAny.begin(), seenAny.end(), key) == seenAny.end()) {
      seenAny.push_back(key);
      fallback.push_back({hops[static_cast<size_t>(k)], trials[static_cast<size_t>(k)]});
    }
  }
  std::vector<Choice> out;
  for (const Choice& c : fallback)
    if (std::find(seenRobust.begin(), seenRobust.end(), PlaceKey(c.trial)) == seenRobust.end()) robust.push_back(c);
  // A hop that finishes the level comes first.
  std::stable_partition(robust.begin(), robust.end(),
                        [](const Choice& c) { return c.trial.end == HopTrial::End::Finished; });
  return robust;
}

NodeResult Search::Continue(app::LevelRun* run, const Node& node, const Choice& choice, int budget) {
  Node next;
  next.prefix = node.prefix;
  next.prefix.push_back(choice.hop);
  next.stand = choice.trial;
  next.path = node.path;
  next.path.push_back(PlaceKey(choice.trial));
  if (choice.trial.end == HopTrial::End::Finished) {
    NodeResult r;
    r.found = true;
    r.hops = {choice.hop};
    r.length = choice.trial.time;
    return r;
  }
  if (!run) {
    NodeResult r = Explore(nullptr, next, budget);
    if (r.found) r.hops.insert(r.hops.begin(), choice.hop);
    return r;
  }
  // The run here is kept for the other choices: the next standing moment is reached in a child.
  auto answers = ForkMap(1, 1, [&](int) {
    HopTrial again = PlayHop(*run, choice.hop, o_.limits);
    if (again.frames != choice.trial.frames || again.end != choice.trial.end)
      throw std::runtime_error("the run did not repeat itself: a hop that " + choice.trial.Text() + " " + again.Text());
    NodeResult r = Explore(run, next, budget);
    r.stats.simulated += again.simulated;
    return ToJson(r).dump();
  });
  if (!answers[0].ok) {
    NodeResult r;
    r.error = answers[0].text;
    return r;
  }
  NodeResult r = NodeFrom(json::parse(answers[0].text));
  if (r.found) r.hops.insert(r.hops.begin(), choice.hop);
  return r;
}

NodeResult Search::Explore(app::LevelRun* run, const Node& node, int budget) {
  NodeResult result;
  result.stats.standings = 1;
  const int depth = static_cast<int>(node.prefix.size());
  const double t0 = node.stand.time;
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
      if (t.Alive()) ++s.alive;
      else if (t.end == HopTrial::End::Died) ++s.died;
      else ++s.lost;
      if (!s.hasBest || t.travel > s.bestTrial.travel + 1e-3f) {
        s.hasBest = true;
        s.best = hops[k];
        s.bestTrial = t;
      }
    }
    return s;
  };
  auto better = [](const StuckReport& a, const StuckReport& b) {  // a is deeper than b
    if (!b.present) return a.present;
    return a.present && (a.depth > b.depth || (a.depth == b.depth && a.time > b.time));
  };

  // Plain hops: a press and the release that jumps.
  std::vector<Hop> plain;
  for (int k = 0; k < o_.releaseCount; ++k) {
    Hop h;
    h.press = baseCs + o_.settleCs + k * o_.releaseStepCs;
    h.release = h.press + o_.tapCs;
    plain.push_back(h);
  }
  GapAhead gap;
  std::vector<HopTrial> trials = Trials(run, node, plain, &gap, result.stats);
  const HopTrial idle = trials.front();
  trials.erase(trials.begin());
  if (idle.end == HopTrial::End::Finished) {
    result.found = true;
    result.length = idle.time;
    Say("stand " + std::to_string(depth) + " at " + Fixed(t0) + " s: the level finishes from here");
    return result;
  }
  std::vector<Hop> allHops = plain;
  std::vector<HopTrial> allTrials = trials;

  auto tryChoices = [&](const std::vector<Choice>& choices, const char* kind, int tried, int alive) -> bool {
    for (size_t c = 0; c < choices.size(); ++c) {
      if (result.stats.standings >= budget) {
        StuckReport s = stuckHere(allHops, allTrials, gap);
        s.limitReached = true;
        if (better(s, result.stuck)) result.stuck = s;
        return false;
      }
      char line[400];
      std::snprintf(line, sizeof line, "%s %d at %.2f s on %s (%.1f, %.1f, %.1f): %d %s tried, %d land alive, %zu place%s; %s %s: %s",
                    c == 0 ? "stand" : "  back at stand", depth, t0, node.stand.surface.empty() ? "(unnamed)" : node.stand.surface.c_str(),
                    static_cast<double>(node.stand.position.x), static_cast<double>(node.stand.position.y),
                    static_cast<double>(node.stand.position.z), tried, kind, alive, choices.size(), choices.size() == 1 ? "" : "s",
                    c == 0 ? "going on with" : "now", choices[c].hop.Text().c_str(), choices[c].trial.Text().c_str());
      Say(line);
      NodeResult r = Continue(run, node, choices[c], budget - result.stats.standings);
      result.stats.standings += r.stats.standings;
      result.stats.trials += r.stats.trials;
      result.stats.simulated += r.stats.simulated;
      if (!r.error.empty()) {
        result.error = r.error;
        return true;
      }
      if (r.found) {
        result.found = true;
        result.hops = r.hops;
        result.length = r.length;
        return true;
      }
      if (better(r.stuck, result.stuck)) result.stuck = r.stuck;
    }
    return false;
  };
  auto countAlive = [](const std::vector<HopTrial>& ts) {
    return static_cast<int>(std::count_if(ts.begin(), ts.end(), [](const HopTrial& t) { return t.Alive(); }));
  };

  if (tryChoices(Choose(node, plain, trials, o_.robust), "release times", static_cast<int>(plain.size()),
                 countAlive(trials)))
    return result;

  // Holds in the air after the first robust release times.
  for (int k = o_.robust; k < o_.robust + o_.holdReleases && k < o_.releaseCount; ++k) {
    for (int start : o_.holdStartsCs) {
      std::vector<Hop> held;
      for (int hold = o_.holdMinCs; hold <= o_.holdMaxCs; hold += o_.holdStepCs) {
        Hop h = plain[static_cast<size_t>(k)];
        h.airPress = h.release + start;
        h.airRelease = h.airPress + hold;
        held.push_back(h);
      }
      std::vector<HopTrial> heldTrials = Trials(run, node, held, nullptr, result.stats);
      allHops.insert(allHops.end(), held.begin(), held.end());
      allTrials.insert(allTrials.end(), heldTrials.begin(), heldTrials.end());
      if (tryChoices(Choose(node, held, heldTrials, o_.holdRobust), "holds in the air", static_cast<int>(held.size()),
                     countAlive(heldTrials)))
        return result;
    }
  }
  // A branch tried from here got stuck further on, or this is where the search got stuck.
  StuckReport here = stuckHere(allHops, allTrials, gap);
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
  if (!gap.from.empty()) {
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
    if (options.restart == Restart::Fork) run = std::make_unique<app::LevelRun>(options.level, app::TimelineEvents{});
    Node root;
    root.stand = search.FirstStand(run.get());
    out.stats.simulated += root.stand.simulated;
    if (root.stand.end != HopTrial::End::Stood) {
      if (root.stand.end == HopTrial::End::Finished) {
        out.found = true;
        out.length = root.stand.time;
      } else {
        out.stuck.present = true;
        out.stuck.time = root.stand.time;
        out.stuck.position = root.stand.position;
        out.stuck.hasBest = false;
        out.stuck.surface = "(the character never stood: " + root.stand.Text() + ")";
      }
    } else {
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
  for (const auto& e : EventsOf(result.hops))
    s += Fixed(e.time) + (e.kind == engine::InputTimeline::Event::Down ? " down pointer\n" : " up pointer\n");
  return s;
}

}  // namespace solver
