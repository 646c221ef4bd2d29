/*
 * Builds seeded press and release timelines, plays one level in an engine of its own while feeding
 * them, and judges the character frame by frame. PlayLevel puts the due events into the input
 * before RunFrame, then reads the frame record and passes the load and the character's state to
 * afterFrame. PlayWatch::AfterFrame fits that callback and keeps timers between calls, so it needs
 * the frames in order. Event, callback and watch times count from the level's first load.
 */
#include "app/lib/random_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/lib/app_options.h"
#include "engine/core/frame_record.h"
#include "engine/core/random.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "app/lib/component_catalogue.h"

namespace app {

namespace {

double Uniform(engine::RandomSource& random, double lo, double hi) {
  return lo + (hi - lo) * static_cast<double>(random.Range(0.0f, 1.0f));
}

engine::InputTimeline::Event PointerEvent(double time, engine::InputTimeline::Event::Kind kind) {
  engine::InputTimeline::Event e;
  e.time = time;
  e.kind = kind;
  e.pointer = true;
  return e;
}

}  // namespace

RandomPlayerOptions RandomPlayerOptions::Careful(std::uint64_t seed, double seconds) {
  RandomPlayerOptions o;
  o.seed = seed;
  o.seconds = seconds;
  o.shortGapShare = 0.15;
  o.minGap = 0.3;
  o.longGapMax = 3.0;
  o.longHoldShare = 0.05;
  o.tapMax = 0.07;  // a tap this short turns a body in the air by less than the landing test allows
  return o;
}

// Each press takes four draws in a fixed order: which gap, its length, which hold, its length.
// Changing that order changes a seed's timeline. With the defaults a first draw of 0.3 is under
// 0.5, so the pause lies between 0.05 and 0.6 s.
TimelineEvents RandomPresses(const RandomPlayerOptions& o) {
  engine::RandomSource random(o.seed);
  TimelineEvents out;
  double t = 0;
  for (;;) {
    const bool shortGap = Uniform(random, 0, 1) < o.shortGapShare;
    t += Uniform(random, o.minGap, shortGap ? o.shortGapMax : o.longGapMax);
    // Only the press is held to the limit: one at 119.9 s with a hold of 0.2 s still gets its
    // release at 120.1 s.
    if (t >= o.seconds) break;
    out.push_back(PointerEvent(t, engine::InputTimeline::Event::Down));
    const bool longHold = Uniform(random, 0, 1) < o.longHoldShare;
    t += Uniform(random, o.minHold, longHold ? o.holdMax : o.tapMax);
    out.push_back(PointerEvent(t, engine::InputTimeline::Event::Up));
  }
  return out;
}

void FeedEvent(engine::Engine& engine, const engine::InputTimeline::Event& e) {
  engine::InputState& input = engine::InputState::Of(engine);
  switch (e.kind) {
    case engine::InputTimeline::Event::Move: input.PointerMove(e.x, e.y); break;
    case engine::InputTimeline::Event::Down: e.pointer ? input.PointerDown() : input.KeyDown(e.key); break;
    case engine::InputTimeline::Event::Up: e.pointer ? input.PointerUp() : input.KeyUp(e.key); break;
  }
}

// Starts from the defaults and overwrites what the entry holds in the expected form: a missing or
// misshapen vector keeps its default (up stays 0, 1, 0) and a missing flag reads false.
CharacterState ReadCharacterState(const engine::FrameRecord& record) {
  CharacterState s;
  auto it = record.extras.find("player");
  if (it == record.extras.end() || !it->is_object()) return s;
  const nlohmann::json& p = *it;
  auto vec = [&](const char* key, float* x, float* y, float* z) {
    auto v = p.find(key);
    if (v == p.end() || !v->is_array() || v->size() != 3) return;
    *x = (*v)[0].get<float>();
    *y = (*v)[1].get<float>();
    *z = (*v)[2].get<float>();
  };
  auto flag = [&](const char* key) {
    auto v = p.find(key);
    return v != p.end() && v->is_boolean() && v->get<bool>();
  };
  s.present = true;
  vec("position", &s.x, &s.y, &s.z);
  vec("velocity", &s.vx, &s.vy, &s.vz);
  vec("up", &s.upX, &s.upY, &s.upZ);
  s.attached = flag("attached");
  s.clinched = flag("clinched");
  s.sliding = flag("sliding");
  s.dead = flag("dead");
  return s;
}

LevelPlayResult PlayLevel(const LevelPlayOptions& options, const TimelineEvents& events,
                          const std::function<void(engine::Engine&, double)>& beforeFrame,
                          const std::function<void(const LevelPlayFrame&)>& afterFrame) {
  engine::EngineOptions eo;
  eo.assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
  eo.seed = options.seed;
  eo.echoLog = false;
  engine::Engine engine(eo);
  RegisterAllComponents(engine.registry());
  engine.scenes().LoadBuildList(eo.assetsDir);
  engine.LoadFirstScene(options.buildIndex);

  const double start = engine.clock().realtimeSinceStartup;
  LevelPlayResult result;
  size_t next = 0;
  // Adding 0.5 rounds to the nearest frame: 120 s at 1/60 s is 7200 frames, even if the division
  // lands just under it and the cast alone would give 7199.
  const long frames = static_cast<long>(options.seconds / options.frameDt + 0.5);
  for (long i = 0; i < frames; ++i) {
    // The small tolerance below absorbs rounding in the summed clock. The loop stops at the first
    // event not yet due, so the timeline must be sorted by time.
    const double frameEnd = engine.clock().realtimeSinceStartup + options.frameDt;
    while (next < events.size() && start + events[next].time <= frameEnd + 1e-9) FeedEvent(engine, events[next++]);
    if (beforeFrame) beforeFrame(engine, frameEnd - start);
    engine.RunFrame(options.frameDt);

    const engine::FrameRecord& r = engine.frameRecord();
    for (const auto& e : r.events)
      if (e.event == "OnDeath") ++result.deaths;
    int loaded = r.loads.empty() ? -1 : r.loads.back();
    // The last level of the build list asks for an index past it when it is finished.
    if (loaded < 0 && options.buildIndex + 1 == engine.scenes().SceneCount()) {
      // The colon ends the number, so a search for scene 7 does not match a line about scene 70.
      const std::string refused = "cannot load scene " + std::to_string(options.buildIndex + 1) + ":";
      for (const auto& line : r.log)
        if (line.find(refused) != std::string::npos) loaded = options.buildIndex + 1;
    }
    const CharacterState state = ReadCharacterState(r);
    const double now = engine.clock().realtimeSinceStartup - start;
    if (afterFrame) afterFrame(LevelPlayFrame{engine, now, loaded, state});
    if (loaded == options.buildIndex) {
      ++result.reloads;
    } else if (loaded >= 0) {
      // Any other index counts as a finish. start and next stay as they are, so the timeline goes
      // on into the new try.
      ++result.finishes;
      engine.scenes().LoadNow(options.buildIndex);
    }
  }
  result.seconds = engine.clock().realtimeSinceStartup - start;
  return result;
}

void PlayWatch::Break(const std::string& rule, const LevelPlayFrame& f) {
  const CharacterState& c = f.character;
  char where[200];
  std::snprintf(where, sizeof where, " at %.2f s (root %.2f %.2f %.2f, speed %.2f m/s, up %.2f %.2f %.2f%s%s)", f.time,
                c.x, c.y, c.z, std::sqrt(c.vx * c.vx + c.vy * c.vy + c.vz * c.vz), c.upX, c.upY, c.upZ,
                c.clinched ? ", clinched" : "", c.dead ? ", dead" : "");
  violations_.push_back(rule + where);
}

// lastTime_ moves on before the early returns, so frames skipped for a load, a missing character
// or a death add nothing to a later dt.
void PlayWatch::AfterFrame(const LevelPlayFrame& f) {
  const double dt = f.time - lastTime_;
  lastTime_ = f.time;
  const CharacterState& c = f.character;
  if (f.loadedIndex >= 0) {
    // A new load starts every count again.
    still_ = airborne_ = 0;
    deathAt_ = -1;
    return;
  }
  if (!c.present) return;
  const bool landed = c.attached && !wasAttached_;
  wasAttached_ = c.attached;
  if (landed && !c.dead && !sunkReported_) {
    // The platform right under the root: the first hit of a downward ray from above the character
    // on a static collider (platforms have no rigid body; the character's own heels do).
    const engine::Vector3 from{c.x, c.y + 2.5f, c.z};
    // The ray ends 1.5 m below the root. With the root at 1.0, hits above 1.8 are passed over, and
    // a platform top at 1.25 is reported, since 1.0 is below 1.05. The first hit that passes the
    // filter settles it, so the order of the hits matters.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, {0, -1, 0}, 4.0f, engine::LayerMask::All(), false)) {
      if (hit.rigidbody || hit.point.y > c.y + 0.8f) continue;  // the character's own, or overhead
      if (c.y < hit.point.y - kSunkDepth) {
        sunkReported_ = true;
        char depth[80];
        std::snprintf(depth, sizeof depth, "sunk: the heels stuck %.2f m into the platform", hit.point.y - c.y);
        Break(depth, f);
      }
      break;
    }
  }
  // A dead character may lie still, so both timers go to zero. deathAt_ keeps the first dead frame
  // until a load clears it: a death at 10 s is reported once the time passes 13.5 s.
  if (c.dead) {
    still_ = airborne_ = 0;
    if (deathAt_ < 0) deathAt_ = f.time;
    if (!reloadReported_ && f.time - deathAt_ > kReloadAfterDeath) {
      reloadReported_ = true;
      Break("a death that was not followed by a reload within 3.5 s", f);
    }
    return;
  }
  const bool free = !c.attached && !c.sliding;
  const double speed = std::sqrt(c.vx * c.vx + c.vy * c.vy + c.vz * c.vz);
  // One frame at 0.05 m/s or more, or with the heels attached or sliding, sets the count back to
  // zero. still_ cannot exceed airborne_, as both need the character free.
  still_ = free && speed < kStillSpeed ? still_ + dt : 0;
  airborne_ = free ? airborne_ + dt : 0;
  longestStill_ = std::max(longestStill_, still_);
  longestAirborne_ = std::max(longestAirborne_, airborne_);
  if (!stuckReported_ && still_ > kStuckSeconds) {
    stuckReported_ = true;
    Break("stuck: alive, off its heels and still for more than 3 s", f);
  }
  if (!fallReported_ && airborne_ > kAirborneSeconds) {
    fallReported_ = true;
    Break("falling for ever: alive and off its heels for more than 8 s", f);
  }
}

}  // namespace app
