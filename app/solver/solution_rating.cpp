/*
 * Rates a solution by replaying it with changed times in forked children, while the parent steps
 * one run forward through the unchanged events. The first child plays the solution as it is, and
 * its length sets the time limit for the replays after it. The jittered replays are queued next,
 * before the parent's run takes a step, and then one window search is started at each rated event.
 * A child sees the shared run as it stood at the fork, so this order has to be kept. Children
 * answer in JSON under integer keys, and the answers are gathered into a Rating that is printed as
 * a table or as JSON.
 */
#include "app/solver/solution_rating.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/lib/level_replay.h"
#include "app/solver/fork_pool.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"

namespace solver {

namespace {

using nlohmann::json;
using Event = engine::InputTimeline::Event;

// Other kinds of event are still replayed and still limit their neighbours' windows, but they are
// neither counted nor given a window.
bool IsTap(const Event& e) { return e.kind == Event::Down || e.kind == Event::Up; }

// The frame (counted from the level's load, the first is 1) before which an event at time t is fed.
long FrameOf(double t, double dt) { return std::max(1L, static_cast<long>(std::ceil(t / dt - 1e-6))); }

// The outcome of one replay; its simulated seconds cover only what that replay played, not the
// time before its snapshot.
struct Probe {
  bool finished = false;
  double simulated = 0;
};

// Plays the run on to its end: true when the level is finished without a death.
Probe PlayOut(app::LevelRun& run, double limit) {
  Probe p;
  const int first = run.Frames();
  while (!run.Ended()) {
    run.Step();
    // A death or an overrun settles the answer at once, so the rest of the level is not simulated.
    if (run.DiedThisFrame() || run.Time() > limit) break;
  }
  // The loop can also stop on a death or the limit, and a run can end without finishing, so ending
  // alone does not count as success.
  p.finished = run.Ended() && run.Result().finished() && run.Result().deaths == 0;
  p.simulated = (run.Frames() - first) * run.Options().frameDt;
  return p;
}

std::string Fixed(double v, int digits = 2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// In a process holding the run at the snapshot of event `index`: how many frames the event's
// time moves in direction dir (-1, +1) within [lo, hi] frames of shift and still finishes.
struct Side {
  // A distance, positive in both directions; bounded is set when even the farthest shift allowed
  // still finishes.
  int frames = 0;
  bool bounded = false;
  double simulated = 0;
};

Side SearchSide(app::LevelRun& run, const app::TimelineEvents& events, size_t index, int dir, int bound, double limit,
                int linearFrames) {
  Side side;
  const double dt = run.Options().frameDt;
  // Each probe is played in a child of its own, so the run in this process stays at the snapshot
  // and every shift starts from the same state.
  auto finishes = [&](int shift) {
    auto answers = ForkMap(1, 1, [&](int) {
      app::TimelineEvents moved = events;
      // Only this event moves: with a frame of 1/60 s, a shift of -3 plays it 0.05 s earlier.
      moved[index].time += shift * dt;
      run.SetEvents(std::move(moved));
      Probe p = PlayOut(run, limit);
      return json{{"finished", p.finished}, {"simulated", p.simulated}}.dump();
    });
    // A child that failed says nothing about the shift, so it raises an error instead of counting
    // as a replay that did not finish.
    if (!answers[0].ok) throw std::runtime_error("a replay's process failed: " + answers[0].text);
    json j = json::parse(answers[0].text);
    side.simulated += j.at("simulated").get<double>();
    return j.at("finished").get<bool>();
  };
  // Frame by frame near the time, where windows are narrow and their edges matter.
  int ok = 0;
  for (int s = 1; s <= linearFrames; ++s) {
    // All shifts up to the bound have finished, so the neighbour limits the window; a bound of 0
    // ends here without a replay.
    if (s > bound) {
      side.frames = bound;
      side.bounded = true;
      return side;
    }
    // The first failure closes the window, even if some larger shift would finish again.
    if (!finishes(dir * s)) {
      side.frames = s - 1;
      return side;
    }
    ok = s;
  }
  // Beyond: doubling to the first failure, then bisection between.
  int fail = -1;
  // Continues from the last shift known to finish: after 12 single frames it tries 24, 48 and so
  // on, leaving ok on a shift that finishes and fail on one that does not.
  for (int s = ok * 2; fail < 0; s *= 2) {
    // A step that would reach or pass the bound tests the bound itself: with a bound of 40, 24 is
    // followed by 40, not 48.
    if (s >= bound) {
      if (finishes(dir * bound)) {
        side.frames = bound;
        side.bounded = true;
        return side;
      }
      fail = bound;
      break;
    }
    if (finishes(dir * s))
      ok = s;
    else
      fail = s;
  }
  // Halves the gap until the two are adjacent. With ok 24, fail 48 and a true edge at 30, it tries
  // 36 (fails), 30 (finishes), 33 (fails) and 31 (fails), giving 30.
  while (fail - ok > 1) {
    const int mid = (ok + fail) / 2;
    if (finishes(dir * mid))
      ok = mid;
    else
      fail = mid;
  }
  side.frames = ok;
  return side;
}

}  // namespace

// The small margin makes the earliest of equally wide windows win despite rounding. The pointer
// leads into windows, so it must not outlive the Rating or a change to that vector.
const TapWindow* Rating::Narrowest() const {
  const TapWindow* best = nullptr;
  for (const TapWindow& w : windows)
    if (!best || w.Width() < best->Width() - 1e-9) best = &w;
  return best;
}

Rating RateSolution(const RatingOptions& o, const app::TimelineEvents& events) {
  const auto wallStart = std::chrono::steady_clock::now();
  Rating rating;
  // Set before the level is loaded, so that a failed load is still reported under a name; a build
  // index is replaced by its scene once the list is known.
  rating.level = o.level.sceneFile.empty() ? "build index " + std::to_string(o.level.buildIndex) : o.level.sceneFile;
  const double dt = o.level.frameDt;
  try {
    app::LevelRun run(o.level, events);
    if (!o.level.sceneFile.empty() || o.level.buildIndex < static_cast<int>(run.Engine().scenes().BuildList().size()))
      rating.level = o.level.sceneFile.empty() ? run.Engine().scenes().BuildList()[static_cast<size_t>(o.level.buildIndex)]
                                               : o.level.sceneFile;
    for (const Event& e : events) rating.events += IsTap(e) ? 1 : 0;

    // The solution as it is, from the load.
    {
      // Played in a child so that the parent's run is still at the load for the replays that
      // follow.
      auto answers = ForkMap(1, 1, [&](int) {
        Probe p = PlayOut(run, o.level.maxSeconds);
        return json{{"finished", run.Ended() && run.Result().finished()},
                    {"length", run.Result().seconds},
                    {"deaths", run.Result().deaths},
                    {"end", app::ToString(run.Result().end)},
                    {"simulated", p.simulated}}
            .dump();
      });
      if (!answers[0].ok) throw std::runtime_error("the solution's replay failed: " + answers[0].text);
      json j = json::parse(answers[0].text);
      rating.finished = j.at("finished").get<bool>();
      rating.length = j.at("length").get<double>();
      rating.deaths = j.at("deaths").get<int>();
      rating.end = j.at("end").get<std::string>();
      rating.simulated += j.at("simulated").get<double>();
    }
    // The slack lets a replay that finishes somewhat later than the solution still count: a length
    // of 42 s with a slack of 5 gives 47 s.
    const double limit = rating.length + o.slack;

    ForkPool pool(o.jobs);
    // Jittered replays, from the load.
    const int replays = o.jitterCounts.empty() ? 0 : *std::max_element(o.jitterCounts.begin(), o.jitterCounts.end());
    for (size_t s = 0; s < o.jitterShifts.size(); ++s)
      for (int seed = 1; seed <= replays; ++seed) {
        // Negative keys stay clear of the event indices used for the windows, and each shift has
        // its own block of 100000: the second shift with seed 7 gets -100008.
        const int key = -1 - static_cast<int>(s * 100000 + static_cast<size_t>(seed));
        pool.Start(key, [&, s, seed] {
          run.SetEvents(app::Jitter(events, static_cast<std::uint64_t>(seed), o.jitterShifts[s]));
          Probe p = PlayOut(run, limit);
          return json{{"finished", p.finished}, {"simulated", p.simulated}}.dump();
        });
      }
    if (o.progress && replays > 0)
      o.progress("rating " + rating.level + ": " + std::to_string(replays * static_cast<int>(o.jitterShifts.size())) +
                 " jittered replays started");

    // Windows, each from a snapshot taken right after the event before it.
    std::vector<size_t> rated;
    // Without a finishing solution there is nothing to measure a window around, so only the
    // jittered replays are made.
    if (rating.finished)
      for (size_t i = 0; i < events.size(); ++i) {
        if (!IsTap(events[i])) continue;
        if (!o.onlyEvents.empty() &&
            std::find(o.onlyEvents.begin(), o.onlyEvents.end(), static_cast<int>(i)) == o.onlyEvents.end())
          continue;
        rated.push_back(i);
      }
    // The indices ascend, so one run serves all snapshots and is never rewound.
    for (size_t i : rated) {
      // FrameOf rounds up, less a tiny margin so that a time exactly on a frame is not pushed to
      // the next: 0.5 s at 1/60 s is frame 30.
      const long frame = FrameOf(events[i].time, dt);
      const long prevFrame = i > 0 ? FrameOf(events[i - 1].time, dt) : 0;
      const long nextFrame = i + 1 < events.size() ? FrameOf(events[i + 1].time, dt) : FrameOf(rating.length, dt);
      // Earlier: it stays after the frame that fed the event before (for the first, after the load).
      const int earlier = static_cast<int>(frame - (prevFrame + 1));
      // Stops one frame short of the next event, or of the solution's end for the last one. For
      // events on frames 30, 40 and 55, the middle one may move 9 frames earlier and 14 later.
      const int later = static_cast<int>(nextFrame - 1 - frame);
      while (run.Fed() < i && run.Frames() < prevFrame && !run.Ended()) run.Step();
      // The snapshot must have taken in exactly the events before this one; otherwise the moved
      // event would be tried from the wrong moment.
      if (run.Fed() != i) throw std::runtime_error("the snapshot before event " + std::to_string(i + 1) + " is off");
      if (o.progress)
        o.progress("rating " + rating.level + ": event " + std::to_string(i + 1) + " of " + std::to_string(events.size()) +
                   " (" + (events[i].kind == Event::Down ? "press" : "release") + " at " + Fixed(events[i].time) + " s)");
      // Both sides can use the same snapshot because the first search leaves this child's run
      // where it was.
      pool.Start(static_cast<int>(i), [&, i, earlier, later] {
        Side before = SearchSide(run, events, i, -1, earlier, limit, o.linearFrames);
        Side after = SearchSide(run, events, i, +1, later, limit, o.linearFrames);
        return json{{"earlier", before.frames},
                    {"later", after.frames},
                    {"reachesPrevious", before.bounded},
                    {"reachesNext", after.bounded},
                    {"simulated", before.simulated + after.simulated}}
            .dump();
      });
    }
    auto answers = pool.Finish();
    // One failed job voids the whole rating, as figures with gaps would mislead.
    for (const auto& [key, a] : answers)
      if (!a.ok) throw std::runtime_error("a replay's process failed: " + a.text);
    for (size_t s = 0; s < o.jitterShifts.size(); ++s)
      for (int count : o.jitterCounts) {
        JitterFigure f;
        f.shift = o.jitterShifts[s];
        f.replays = count;
        for (int seed = 1; seed <= count; ++seed) {
          // The key has to be built exactly as when the replay was started.
          json j = json::parse(answers.at(-1 - static_cast<int>(s * 100000 + static_cast<size_t>(seed))).text);
          f.finished += j.at("finished").get<bool>() ? 1 : 0;
        }
        rating.jitter.push_back(f);
      }
    // Summed per job, so replays shared by several counts are added once; the parent's own
    // stepping is not included.
    for (const auto& [key, a] : answers) rating.simulated += json::parse(a.text).at("simulated").get<double>();
    // Follows the timeline, whatever order the jobs finished in.
    for (size_t i : rated) {
      json j = json::parse(answers.at(static_cast<int>(i)).text);
      TapWindow w;
      w.index = static_cast<int>(i);
      w.press = events[i].kind == Event::Down;
      w.time = events[i].time;
      w.frameDt = dt;
      w.framesEarlier = j.at("earlier").get<int>();
      w.framesLater = j.at("later").get<int>();
      w.reachesPrevious = j.at("reachesPrevious").get<bool>();
      w.reachesNext = j.at("reachesNext").get<bool>();
      rating.windows.push_back(w);
    }
  } catch (const std::exception& e) {
    // What was filled in before the failure is kept, and the wall time is still set below.
    rating.error = e.what();
  }
  rating.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return rating;
}

// An error replaces the rest of the table, since the figures may be incomplete.
std::string RatingTable(const Rating& r) {
  std::string s = "Rating of " + r.level + " (" + std::to_string(r.events) + " presses and releases): ";
  if (!r.error.empty()) return s + "failed: " + r.error + "\n";
  if (!r.finished) s += "the solution does not finish (" + r.end + " after " + Fixed(r.length) + " s)\n";
  else s += "finishes in " + Fixed(r.length) + " s" + (r.deaths ? ", with deaths" : ", no death") + "\n";
  if (!r.windows.empty()) {
    s += "    #  event      time  earliest    latest   window\n";
    for (const TapWindow& w : r.windows) {
      char line[160];
      // Events are numbered from 1 here and in the JSON, while TapWindow::index and onlyEvents
      // count from 0.
      std::snprintf(line, sizeof line, "  %3d  %-7s %7.2f  %7.2f%s  %7.2f%s  %6.2f\n", w.index + 1, w.press ? "press" : "release",
                    w.time, w.Earliest(), w.reachesPrevious ? "*" : " ", w.Latest(), w.reachesNext ? "*" : " ", w.Width());
      s += line;
    }
    s += "  (* : as far as the neighbouring event; the order of events is kept)\n";
  }
  if (const TapWindow* n = r.Narrowest())
    s += "Narrowest window: " + std::string(n->press ? "press" : "release") + " " + std::to_string(n->index + 1) + " at " +
         Fixed(n->time) + " s, " + Fixed(n->Width()) + " s (" + Fixed(n->framesEarlier * n->frameDt) + " s earlier, " +
         Fixed(n->framesLater * n->frameDt) + " s later)\n";
  if (!r.jitter.empty()) {
    s += "Jittered replays that finish:";
    double last = -1;
    for (const JitterFigure& f : r.jitter) {
      // Figures of one shift are adjacent, so a changed shift opens a new group, as in "±0.03 s: 9
      // of 10, 80 of 100; ±0.10 s: ...". The starting -1 marks the first group, which gets no
      // semicolon.
      s += f.shift != last ? std::string(last < 0 ? "" : ";") + " ±" + Fixed(f.shift) + " s: " : ", ";
      last = f.shift;
      s += std::to_string(f.finished) + " of " + std::to_string(f.replays);
    }
    s += "\n";
  }
  return s;
}

// The error key is present only after a failure, and narrowest is null when there are no windows.
json RatingJson(const Rating& r) {
  json j;
  j["level"] = r.level;
  j["finished"] = r.finished;
  j["length"] = r.length;
  j["deaths"] = r.deaths;
  j["end"] = r.end;
  j["events"] = r.events;
  json windows = json::array();
  for (const TapWindow& w : r.windows)
    windows.push_back({{"event", w.index + 1},
                       {"kind", w.press ? "press" : "release"},
                       {"time", w.time},
                       {"earliest", w.Earliest()},
                       {"latest", w.Latest()},
                       {"window", w.Width()},
                       {"reachesPrevious", w.reachesPrevious},
                       {"reachesNext", w.reachesNext}});
  j["windows"] = windows;
  if (const TapWindow* n = r.Narrowest()) j["narrowest"] = {{"event", n->index + 1}, {"window", n->Width()}};
  else j["narrowest"] = nullptr;
  json jitter = json::array();
  // The share is 0 when no replays were asked for, which avoids dividing by zero.
  for (const JitterFigure& f : r.jitter)
    jitter.push_back({{"shift", f.shift}, {"replays", f.replays}, {"finished", f.finished},
                      {"share", f.replays ? static_cast<double>(f.finished) / f.replays : 0.0}});
  j["jitter"] = jitter;
  j["simulatedSeconds"] = r.simulated;
  j["wallSeconds"] = r.wall;
  if (!r.error.empty()) j["error"] = r.error;
  return j;
}

}  // namespace solver
