/*
 * Queues presses and releases as they are fed, then BeginFrame replays the queue in order into
 * this frame's flags. The raw state carries over between frames and tells a real change from a
 * repeat. Pointer position and screen size skip the queue and apply at once.
 */
#include "engine/input/input_state.h"

namespace engine {

void InputState::KeyDown(KeyCode key) { pending_.push_back({Event::Down, static_cast<int>(key)}); }
void InputState::KeyUp(KeyCode key) { pending_.push_back({Event::Up, static_cast<int>(key)}); }
void InputState::PointerDown() { pending_.push_back({Event::Down, -1}); }
void InputState::PointerUp() { pending_.push_back({Event::Up, -1}); }
void InputState::PointerMove(float x, float y) { pointer_ = {x, y}; }
void InputState::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void InputState::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  pointerDown_ = pointerUp_ = false;
  // A press and a release within one frame both show: went down and went up in the same frame.
  for (const Event& e : pending_) {
    bool down = e.kind == Event::Down;
    if (e.key < 0) {
      // Only a change of the raw state sets a flag, so a second Down without an Up between them is
      // ignored.
      if (down && !rawPointer_) pointerDown_ = true;
      if (!down && rawPointer_) pointerUp_ = true;
      rawPointer_ = down;
    } else {
      size_t k = static_cast<size_t>(e.key);
      if (down && !rawHeld_[k]) down_[k] = true;
      if (!down && rawHeld_[k]) up_[k] = true;
      rawHeld_[k] = down;
    }
  }
  pending_.clear();
  // Copied after the replay, so a key pressed and released within one frame has both flags set but
  // is not held.
  held_ = rawHeld_;
  pointerHeld_ = rawPointer_;
}

std::vector<InputState::Fed> InputState::PendingPresses() const {
  std::vector<Fed> out;
  out.reserve(pending_.size());
  for (const Event& e : pending_)
    out.push_back({e.kind == Event::Down, e.key < 0, e.key < 0 ? KeyCode::None : static_cast<KeyCode>(e.key)});
  return out;
}

// Despite the name, a pointer press counts too.
bool InputState::AnyKeyDown() const {
  for (bool d : down_)
    if (d) return true;
  return pointerDown_;
}

}  // namespace engine
