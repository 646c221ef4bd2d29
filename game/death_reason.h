// DeathReason: says on screen for a moment why the character died. Wired to the character's
// OnDeath (Explain) and to a level's catch under it (ExplainFall, after the catch has killed it).
// A death from the landing test or a trampoline reads "too tilted"; a body more than about 107
// degrees from upright when it dies went in head first. The label is shown by the same event
// (a ShowHide on it), so the text and its timing are scene content.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
template <class T>
class ComponentType;
class Text;
}  // namespace engine

class DeathReason : public engine::Component {
 public:
  // Below this dot of the body's up axis with world up, a death is head first.
  static constexpr float kHeadFirstBelow = -0.3f;

  static void Describe(engine::ComponentType<DeathReason>& t);

  // Called by OnDeath: picks the text from the body's tilt at this moment.
  void Explain();
  // Called by a catch below the level: the character fell off.
  void ExplainFall();

  engine::Ref<engine::GameObject> _body;  // the flipping body
  engine::Ref<engine::Text> _text;
  std::string headFirst = "Head first!";
  std::string tooTilted = "Too tilted! Land on your heels";
  std::string fell = "Fell off!";
};
