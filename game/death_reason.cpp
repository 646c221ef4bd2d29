/*
 * Gives the death label its wording: Describe exposes the references, texts and two handlers to
 * scenes, and each handler writes one of the three texts.
 */
#include "game/death_reason.h"

#include "engine/core/transform.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"

void DeathReason::Describe(engine::ComponentType<DeathReason>& t) {
  t.Field("_body", &DeathReason::_body);
  t.Field("_text", &DeathReason::_text);
  t.Field("headFirst", &DeathReason::headFirst);
  t.Field("tooTilted", &DeathReason::tooTilted);
  t.Field("fell", &DeathReason::fell);
  t.Method("Explain", &DeathReason::Explain);
  t.Method("ExplainFall", &DeathReason::ExplainFall);
}

// Does nothing if either reference is empty. Up().y is the cosine of the tilt: 90 degrees gives 0,
// too tilted; 120 gives -0.5, head first.
void DeathReason::Explain() {
  engine::Text* text = _text.Get();
  const engine::GameObject* body = _body.Get();
  if (!text || !body) return;
  const float up = body->transform().Up().y;
  text->SetText(up < kHeadFirstBelow ? headFirst : tooTilted);
}

void DeathReason::ExplainFall() {
  if (engine::Text* text = _text.Get()) text->SetText(fell);
}
