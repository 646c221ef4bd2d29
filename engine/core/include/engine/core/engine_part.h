// EnginePart: a part of the engine that a module above core makes (the tween manager, made on its
// first use by engine/tween). The engine holds it without naming its type, advances it in its own
// phase of the frame and destroys it with itself, right after the scenes.
#pragma once

namespace engine {

class EnginePart {
 public:
  virtual ~EnginePart() = default;
  // Once a frame, in the phase the engine runs the part in: gameDt is the frame's game time, realDt
  // its real time.
  virtual void Update(double gameDt, double realDt) = 0;
};

}  // namespace engine
