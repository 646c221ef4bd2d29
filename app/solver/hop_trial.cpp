/*
 * Plays a level run frame by frame until something decides the trial. Play holds the common loop:
 * it steps, records time and position, and deals with a level that ended or a character that died
 * or is missing. PlayHop, PlayToFirstStand and PlayIdle each pass it a test for their own reasons
 * to stop. The run is left at the frame where the trial ended, and the JSON functions carry the
 * outcome between processes.
 */
#include "app/solver/hop_trial.h"

#include <cmath>
#include <cstdio>

#include "app/lib/level_replay.h"
#include "app/solver/character_state.h"

namespace solver {

namespace {

// Height is left out, so a long fall does not count as getting on.
float LevelDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Plays frames until the level is left or `done` says stop; fills the common parts.
template <class Done>
HopTrial Play(app::LevelRun& run, engine::Vector3 start, Done done) {
  // When done returns true it must have set t.end itself; otherwise the default, Lost, stands.
  HopTrial t;
  const int firstFrame = run.Frames();
  t.farthest = start;
  for (;;) {
    run.Step();
    t.time = run.Time();
    t.frames = run.Frames();
    // Counts only the frames of this trial, while t.time and t.frames count from the load.
    t.simulated = (run.Frames() - firstFrame) * run.Options().frameDt;
    // Checked before the character is read, since a level that has ended decides the trial
    // whatever the scene still holds.
    if (run.Ended()) {
      const app::LevelReplayResult& r = run.Result();
      t.end = r.finished() ? HopTrial::End::Finished
              : r.end == app::LevelReplayResult::End::Reloaded ? HopTrial::End::Died
                                                             : HopTrial::End::Lost;
      if (!r.finished()) t.why = app::ToString(r.end);
      return t;
    }
    const CharacterState c = ReadCharacter();
    if (!c.present) {
      t.end = HopTrial::End::Failed;
      t.why = "no character in the scene";
      return t;
    }
    t.position = c.position;
    t.ahead = c.ahead;
    // Only a greater distance replaces the old one, so farthest is the first place where the
    // maximum was reached.
    if (const float d = LevelDistance(c.position, start); d > t.travel) {
      t.travel = d;
      t.farthest = c.position;
    }
    if (run.DiedThisFrame() || c.dead) {
      t.end = HopTrial::End::Died;
      t.surface = SurfaceUnder(c.position);
      t.why = "died";
      return t;
    }
    if (done(t, c)) return t;
  }
}

}  // namespace

const char* ToString(HopTrial::End end) {
  switch (end) {
    case HopTrial::End::Stood: return "stood";
    case HopTrial::End::Finished: return "finished";
    case HopTrial::End::Died: return "died";
    case HopTrial::End::Lost: return "lost";
    case HopTrial::End::Failed: return "failed";
  }
  return "?";
}

std::string HopTrial::Text() const {
  char buf[256];
  switch (end) {
    case End::Stood:
      // snprintf cuts the text at the buffer's size, so a very long surface path shortens it but
      // does not overrun.
      std::snprintf(buf, sizeof buf, "stood on %s at %.2f s", surface.empty() ? "(nothing named)" : surface.c_str(), time);
      break;
    case End::Finished: std::snprintf(buf, sizeof buf, "finished at %.2f s", time); break;
    case End::Died:
      std::snprintf(buf, sizeof buf, "died at %.2f s%s%s", time, surface.empty() ? "" : " above ", surface.c_str());
      break;
    default: std::snprintf(buf, sizeof buf, "%s at %.2f s: %s", ToString(end), time, why.c_str()); break;
  }
  return buf;
}

HopTrial PlayHop(app::LevelRun& run, const Hop& hop, const TrialLimits& limits) {
  // SetEvents gets the whole timeline, so the events already there are copied and the new hop's
  // are put after them.
  app::TimelineEvents events = run.Events();
  for (const auto& e : EventsOf({hop})) events.push_back(e);
  run.SetEvents(std::move(events));
  const CharacterState before = ReadCharacter();
  const engine::Vector3 start = before.position;
  const double last = hop.Last();
  bool tookOff = false;
  char why[128];
  return Play(run, start, [&](HopTrial& t, const CharacterState& c) {
    // The character still stands in the frames before the release; without this flag they would
    // pass for the landing.
    if (!c.attached) tookOff = true;
    // A landing before the hop's last event does not count, as the rest of the hold is still to be
    // played.
    if (tookOff && c.Standing() && t.time > last) {
      t.end = HopTrial::End::Stood;
      t.surface = SurfaceUnder(c.position);
      return true;
    }
    if (c.position.y < start.y - limits.fall) {
      t.end = HopTrial::End::Lost;
      std::snprintf(why, sizeof why, "fell %.0f m below the take-off", static_cast<double>(limits.fall));
      // why is a local buffer, so its text is copied into the trial.
      t.why = why;
      return true;
    }
    // With the last event at 3.45 s and a flight of 8 s, the trial is given up after 11.45 s, or
    // earlier if levelEnd comes first.
    if (t.time > last + limits.flight || t.time > limits.levelEnd) {
      t.end = HopTrial::End::Lost;
      std::snprintf(why, sizeof why, tookOff ? "did not stand again within %.0f s" : "did not take off within %.0f s",
                    limits.flight);
      t.why = why;
      return true;
    }
    return false;
  });
}

HopTrial PlayToFirstStand(app::LevelRun& run, const TrialLimits& limits) {
  return Play(run, engine::Vector3{}, [&](HopTrial& t, const CharacterState& c) {
    if (c.Standing()) {
      t.end = HopTrial::End::Stood;
      t.surface = SurfaceUnder(c.position);
      // Travel was measured from the world's origin here, as there is no take-off, so it is
      // cleared.
      t.travel = 0;
      return true;
    }
    // The time runs from the load, so the flight limit serves here as the longest wait for the
    // first stand.
    if (t.time > limits.flight) {
      t.end = HopTrial::End::Lost;
      t.why = "the character did not stand within " + std::to_string(static_cast<int>(limits.flight)) + " s of the load";
      return true;
    }
    return false;
  });
}

HopTrial PlayIdle(app::LevelRun& run, double seconds) {
  const double until = run.Time() + seconds;
  const CharacterState before = ReadCharacter();
  return Play(run, before.position, [&](HopTrial& t, const CharacterState&) {
    if (t.time < until) return false;
    // Lost only says that the time ran out; the character may well be standing.
    t.end = HopTrial::End::Lost;
    t.why = "not finished by waiting";
    return true;
  });
}

namespace {
nlohmann::json V(engine::Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
engine::Vector3 V(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }
}  // namespace

void to_json(nlohmann::json& j, const HopTrial& t) {
  // The end is stored as its number and the keys are read back by name, so writer and reader must
  // agree on both.
  j = {{"end", static_cast<int>(t.end)}, {"time", t.time},        {"frames", t.frames},   {"position", V(t.position)},
       {"surface", t.surface},          {"ahead", V(t.ahead)},    {"travel", t.travel},   {"farthest", V(t.farthest)},
       {"why", t.why},                  {"simulated", t.simulated}};
}

void from_json(const nlohmann::json& j, HopTrial& t) {
  t.end = static_cast<HopTrial::End>(j.at("end").get<int>());
  t.time = j.at("time").get<double>();
  t.frames = j.at("frames").get<int>();
  t.position = V(j.at("position"));
  t.surface = j.at("surface").get<std::string>();
  t.ahead = V(j.at("ahead"));
  t.travel = j.at("travel").get<float>();
  t.farthest = V(j.at("farthest"));
  t.why = j.at("why").get<std::string>();
  t.simulated = j.at("simulated").get<double>();
}

}  // namespace solver
