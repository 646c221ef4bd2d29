/*
 * Maps SDL events to calls on InputState, one event per Feed. The mouse and the first finger share
 * one pointer, and Feed moves it before pressing or releasing it, so that InputState has the
 * position first. keysHeld_, mouseHeld_ and finger_ record what is down; ReleaseAll uses them to
 * send the outstanding releases when the window loses the focus.
 */
#include "engine/window/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/input_state.h"
#include "engine/keys/key_code.h"

namespace engine {

std::optional<KeyCode> KeyFromSdl(int k) {
  // Letters, digits and F-keys are mapped by offset, which needs KeyCode to list them without gaps
  // in SDL's order: SDLK_c is two past SDLK_a and becomes A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return std::nullopt;
  }
}

void SdlInput::ReleaseAll(InputState& input) {
  for (KeyCode k : keysHeld_) input.KeyUp(k);
  keysHeld_.clear();
  // One PointerUp covers both the mouse and the finger, as they drive the same button.
  if (mouseHeld_ || finger_) input.PointerUp();
  mouseHeld_ = false;
  finger_.reset();
}

void SdlInput::Feed(const SDL_Event& e, InputState& input, int windowW, int windowH, int drawableW, int drawableH) {
  const float sx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
  const float sy = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
  // Scales window units to drawable pixels and flips y: in a 600-high window with 1200 pixels, a y
  // of 50 becomes 1200 - 100 = 1100.
  auto movePointer = [&](float wx, float wy) {
    input.PointerMove(wx * sx, static_cast<float>(drawableH) - wy * sy);
  };
  switch (e.type) {
    case SDL_KEYDOWN:
      // Key repeats are dropped so that a held key counts as a single press.
      if (e.key.repeat) break;
      if (auto k = KeyFromSdl(e.key.keysym.sym)) {
        if (std::find(keysHeld_.begin(), keysHeld_.end(), *k) == keysHeld_.end()) keysHeld_.push_back(*k);
        input.KeyDown(*k);
      }
      break;
    case SDL_KEYUP:
      if (auto k = KeyFromSdl(e.key.keysym.sym)) {
        keysHeld_.erase(std::remove(keysHeld_.begin(), keysHeld_.end(), *k), keysHeld_.end());
        input.KeyUp(*k);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthesized mouse events; the finger path handles them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      movePointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouseHeld_ = true;
      input.PointerDown();
      break;
    case SDL_MOUSEBUTTONUP:
      // After a focus loss mouseHeld_ is already false, so a late release does not send PointerUp
      // a second time.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      movePointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouseHeld_ = false;
      input.PointerUp();
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      movePointer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_FINGERDOWN:
      // Other fingers are ignored until the first one lifts.
      if (finger_) break;
      finger_ = static_cast<long long>(e.tfinger.fingerId);
      // SDL gives finger positions as fractions of the window from its top-left, so they are
      // multiplied by the drawable size directly: y 0.25 of 1200 pixels gives 900.
      input.PointerMove(e.tfinger.x * static_cast<float>(drawableW), (1.0f - e.tfinger.y) * static_cast<float>(drawableH));
      input.PointerDown();
      break;
    case SDL_FINGERMOTION:
      if (!finger_ || *finger_ != static_cast<long long>(e.tfinger.fingerId)) break;
      input.PointerMove(e.tfinger.x * static_cast<float>(drawableW), (1.0f - e.tfinger.y) * static_cast<float>(drawableH));
      break;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != static_cast<long long>(e.tfinger.fingerId)) break;
      finger_.reset();
      input.PointerMove(e.tfinger.x * static_cast<float>(drawableW), (1.0f - e.tfinger.y) * static_cast<float>(drawableH));
      input.PointerUp();
      break;
    case SDL_WINDOWEVENT:
      // The caller's drawable size is passed on because the event's own size is in window units,
      // not pixels.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        input.SetScreenSize(drawableW, drawableH);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(input);
      break;
    default:
      break;
  }
}

}  // namespace engine
