/*
 * Turns planned hops into text for people, pointer events for the level's timeline and JSON for
 * the pipe between processes. All three start from the same whole centiseconds, and a hop without
 * a hold leaves its air times out of the text and the events.
 */
#include "app/solver/hop.h"

#include <cstdio>

namespace solver {

std::string Hop::Text() const {
  char buf[96];
  if (HasHold())
    std::snprintf(buf, sizeof buf, "release at %.2f s, hold %.2f-%.2f s", release / 100.0, airPress / 100.0,
                  airRelease / 100.0);
  else
    std::snprintf(buf, sizeof buf, "release at %.2f s", release / 100.0);
  return buf;
}

app::TimelineEvents EventsOf(const std::vector<Hop>& hops) {
  app::TimelineEvents out;
  auto add = [&](int cs, engine::InputTimeline::Event::Kind kind) {
    engine::InputTimeline::Event e;
    // 345 becomes 3.45 s.
    e.time = cs / 100.0;
    e.kind = kind;
    e.pointer = true;
    out.push_back(e);
  };
  for (const Hop& h : hops) {
    add(h.press, engine::InputTimeline::Event::Down);
    add(h.release, engine::InputTimeline::Event::Up);
    if (h.HasHold()) {
      add(h.airPress, engine::InputTimeline::Event::Down);
      add(h.airRelease, engine::InputTimeline::Event::Up);
    }
  }
  return out;
}

// The position in the array gives the meaning, so from_json must read the same order. A missing
// hold travels as -1, -1.
void to_json(nlohmann::json& j, const Hop& h) { j = nlohmann::json::array({h.press, h.release, h.airPress, h.airRelease}); }

void from_json(const nlohmann::json& j, Hop& h) {
  h.press = j.at(0).get<int>();
  h.release = j.at(1).get<int>();
  h.airPress = j.at(2).get<int>();
  h.airRelease = j.at(3).get<int>();
}

}  // namespace solver
