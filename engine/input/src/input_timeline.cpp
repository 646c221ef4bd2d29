/*
 * Turns timeline text into a list of events and replays that list into an InputState. Load reads
 * the file and hands its text to Parse, which stops at the first bad line, so a caller gets the
 * whole timeline or an exception. FeedUntil then walks the list once as time advances, with next_
 * marking the first event not yet fed. Presses and releases are only queued there, so they show
 * after the next InputState::BeginFrame, while moves apply at once.
 */
#include "engine/input/input_timeline.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/bounded_file.h"

namespace engine {

namespace {

constexpr double kMaxPointerPixels = 1e6;

// Accepts the text only if strtod consumes all of it: "1.5s" stops at the "s" and fails. The
// isfinite test rejects "inf", "nan" and overflows such as "1e999".
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

InputTimeline InputTimeline::Parse(const std::string& text, const std::string& sourceName) {
  InputTimeline t;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  double last = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in a message matches the line in the file.
    ++number;
    auto failAt = [&](const std::string& what) {
      return InputTimelineError(sourceName + ":" + std::to_string(number) + ": " + what);
    };
    // The number and key readers stop at a NUL byte and would take the rest of the line for good.
    if (line.find('\0') != std::string::npos) throw failAt("a NUL byte in the line");
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) -> InputTimelineError {
      return InputTimelineError(sourceName + ":" + std::to_string(number) + ": " + what);
    };
    Event e;
    if (!ParseNumber(w[0], e.time) || e.time < 0) throw fail("expected a time in seconds (0 or more), got \"" + w[0] + "\"");
    // FeedUntil stops at the first event that is still in the future, so the list must be in time
    // order. Equal times are allowed and keep their order in the file.
    if (e.time < last) throw fail("times must not go backwards (" + w[0] + " after " + std::to_string(last) + ")");
    last = e.time;
    if (w.size() < 2) throw fail("expected \"down\", \"up\" or \"move\" after the time");
    if (w[1] == "move") {
      double x, y;
      // The size test must stay first: it guards the reads of w[2] and w[3].
      if (w.size() != 4 || !ParseNumber(w[2], x) || !ParseNumber(w[3], y))
        throw fail("expected \"<seconds> move <x> <y>\" with pixel numbers");
      // A pointer position is a float: beyond this it would become infinite.
      if (std::fabs(x) > kMaxPointerPixels || std::fabs(y) > kMaxPointerPixels)
        throw fail("expected pixel numbers within +-" + std::to_string(static_cast<long>(kMaxPointerPixels)) + ", got \"" +
                   w[2] + " " + w[3] + "\"");
      e.kind = Event::Move;
      e.x = static_cast<float>(x);
      e.y = static_cast<float>(y);
    } else if (w[1] == "down" || w[1] == "up") {
      if (w.size() != 3) throw fail("expected \"<seconds> " + w[1] + " <key>\"");
      e.kind = w[1] == "down" ? Event::Down : Event::Up;
      if (w[2] == "pointer" || w[2] == "mouse" || w[2] == "touch") {
        e.pointer = true;
      } else {
        auto key = KeyFromName(w[2]);
        if (!key) throw fail("unknown key \"" + w[2] + "\" (use space, pointer, up, down, left, right, a-z, 0-9, f1-f12, ...)");
        e.key = *key;
      }
    } else {
      throw fail("expected \"down\", \"up\" or \"move\", got \"" + w[1] + "\"");
    }
    t.events_.push_back(e);
  }
  return t;
}

// A read failure is rethrown as InputTimelineError, so callers handle one type for both reading
// and parsing.
InputTimeline InputTimeline::Load(const std::string& path) {
  std::error_code ec;
  // A folder opens as a stream that reads nothing: an empty timeline that would pass silently.
  if (std::filesystem::is_directory(path, ec)) throw InputTimelineError(path + ": is a folder, not an input timeline");
  std::string text;
  try {
    text = ReadBoundedFile(path, FileCaps::kTimeline, path);
  } catch (const FileReadError& e) {
    throw InputTimelineError(e.what());
  }
  return Parse(text, path);
}

void InputTimeline::FeedUntil(double realTime, InputState& input) {
  // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to just
  // under 1.0, yet an event at 1.0 is still fed on that frame.
  while (next_ < events_.size() && events_[next_].time <= realTime + 1e-9) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Event::Move: input.PointerMove(e.x, e.y); break;
      case Event::Down: e.pointer ? input.PointerDown() : input.KeyDown(e.key); break;
      case Event::Up: e.pointer ? input.PointerUp() : input.KeyUp(e.key); break;
    }
  }
}

}  // namespace engine
