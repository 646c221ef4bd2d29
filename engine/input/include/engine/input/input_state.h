// InputState: what the player did this frame. A backend (SDL events, a scripted timeline, a test)
// feeds it between frames; the engine starts each frame with BeginFrame, which turns the events
// received since the last frame into this frame's went-down / went-up flags. The engine's own is a
// part of it (engine/core/engine_part.h), made on first use by InputState::Of.
#pragma once

#include <array>
#include <vector>

#include "engine/keys/key_code.h"
#include "engine/math/vector.h"

namespace engine {

class Engine;

class InputState {
 public:
  // The engine's input, made on first use; the engine runs its BeginFrame in the frame's Input phase.
  static InputState& Of(Engine& engine);

  // --- fed by backends ---
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void PointerDown();  // button 0: left mouse button or the first finger
  void PointerUp();
  void PointerMove(float x, float y);  // pixels from the bottom-left corner
  void SetScreenSize(int width, int height);

  // --- engine ---
  void BeginFrame();

  // --- tools (the input recorder) ---
  // A press or release fed since the last BeginFrame; key None with pointer true is button 0.
  struct Fed {
    bool down = false;
    bool pointer = false;
    KeyCode key = KeyCode::None;
  };
  // What BeginFrame will turn into the next frame's flags, in the order fed.
  std::vector<Fed> PendingPresses() const;

  // --- read by components ---
  bool GetKey(KeyCode key) const { return held_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
  bool GetMouseButton(int button) const { return button == 0 && pointerHeld_; }
  bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp_; }
  Vector3 MousePosition() const { return {pointer_.x, pointer_.y, 0}; }
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  bool AnyKeyDown() const;

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  struct Event {
    enum Kind { Down, Up } kind;
    int key;  // -1: the pointer
  };
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
  std::vector<Event> pending_;
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, kKeys> rawHeld_{};
  bool rawPointer_ = false;
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  Vector2 pointer_{};
  int width_ = 720, height_ = 1280;
};

// The running engine's input, as components read it.
namespace Input {
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector3 MousePosition();
}  // namespace Input

namespace Screen {
int Width();
int Height();
}  // namespace Screen

}  // namespace engine
