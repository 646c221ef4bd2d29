// The SDL backend of the engine's input: turns SDL events into InputState calls. The left mouse
// button and the first finger both drive pointer button 0; positions are pixels from the
// bottom-left corner of the drawable; the screen size follows the window. When the window loses
// the focus, whatever is held is released (its key-up events would go to another window).
#pragma once

#include <optional>
#include <vector>

#include "engine/keys/key_code.h"

union SDL_Event;

namespace engine {

class InputState;


std::optional<KeyCode> KeyFromSdl(int sdlKeycode);

class SdlInput {
 public:
  // Feeds one event. windowW/H: the window's size in SDL units; drawableW/H: in pixels (they
  // differ on high-density screens).
  void Feed(const SDL_Event& e, InputState& input, int windowW, int windowH, int drawableW, int drawableH);

 private:
  void ReleaseAll(InputState& input);
  bool mouseHeld_ = false;
  std::vector<KeyCode> keysHeld_;
  std::optional<long long> finger_;  // the finger that drives the pointer
};

}  // namespace engine
