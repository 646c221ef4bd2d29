// A scripted input timeline for headless runs and tests. One event a line:
//   <seconds of real time> <down|up> <key>     key: space, pointer, up, or any key name
//   <seconds> move <x> <y>                     pointer position in pixels from the bottom-left
//   # a comment
// Events are fed to the input state at the first frame whose real time has reached them.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input_state.h"

namespace engine {

class InputTimelineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputTimeline {
 public:
  struct Event {
    double time = 0;
    enum Kind { Down, Up, Move } kind = Down;
    bool pointer = false;
    KeyCode key = KeyCode::None;
    float x = 0, y = 0;
  };

  // Throws InputTimelineError naming the source and the line number.
  static InputTimeline Parse(const std::string& text, const std::string& sourceName);
  static InputTimeline Load(const std::string& path);

  // Feeds every event with time <= realTime not fed yet.
  void FeedUntil(double realTime, InputState& input);
  const std::vector<Event>& Events() const { return events_; }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace engine
