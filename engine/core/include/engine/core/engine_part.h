// EnginePart: a part of the engine that a module above core makes on its first use: the input
// (engine/input), the settings (engine/settings) and the tweens (engine/tween). The engine holds each
// in its slot without naming its type, runs it in its slot's phase of the frame (the input in Input,
// the tweens in Tweens; the settings in none) and destroys it with itself: the tweens right after the
// scenes, the settings and then the input last of all, as a subsystem's teardown may still read them.
#pragma once

#include <cstddef>

namespace engine {

enum class EnginePartSlot { Input, Settings, Tweens, kCount };
inline constexpr std::size_t kEnginePartSlots = static_cast<std::size_t>(EnginePartSlot::kCount);

class EnginePart {
 public:
  virtual ~EnginePart() = default;
  // Once a frame, in the phase of the part's slot: gameDt is the frame's game time, realDt its real
  // time. A part in a slot of no phase is never updated.
  virtual void Update(double /*gameDt*/, double /*realDt*/) {}
};

}  // namespace engine
