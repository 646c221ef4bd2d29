// The engine's input as a part of the engine: made on first use, its frame started in the Input
// phase, read by components through Input:: and Screen::.
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/engine_part.h"
#include "engine/input/input_state.h"

namespace engine {

namespace {

class InputPart final : public EnginePart {
 public:
  // The Input phase, first in the frame: the events fed since the last frame become its flags.
  void Update(double, double) override { state.BeginFrame(); }
  InputState state;
};

}  // namespace

InputState& InputState::Of(Engine& engine) {
  EnginePart* part = engine.part(EnginePartSlot::Input);
  if (!part) part = &engine.SetPart(EnginePartSlot::Input, std::make_unique<InputPart>());
  return static_cast<InputPart*>(part)->state;
}

namespace Input {
namespace {
const InputState& S() { return InputState::Of(Engine::Current()); }
}  // namespace
bool GetKey(KeyCode key) { return S().GetKey(key); }
bool GetKeyDown(KeyCode key) { return S().GetKeyDown(key); }
bool GetKeyUp(KeyCode key) { return S().GetKeyUp(key); }
bool GetMouseButton(int button) { return S().GetMouseButton(button); }
bool GetMouseButtonDown(int button) { return S().GetMouseButtonDown(button); }
bool GetMouseButtonUp(int button) { return S().GetMouseButtonUp(button); }
Vector3 MousePosition() { return S().MousePosition(); }
}  // namespace Input

namespace Screen {
int Width() { return InputState::Of(Engine::Current()).ScreenWidth(); }
int Height() { return InputState::Of(Engine::Current()).ScreenHeight(); }
}  // namespace Screen

}  // namespace engine
