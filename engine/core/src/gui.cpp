/*
 * Collects labels in a list the engine empties at the start of each frame. Each label keeps the
 * depth current when it was added.
 */
#include "engine/core/gui.h"

#include "engine/core/engine.h"

namespace engine::GUI {

void SetDepth(int depth) { Engine::Current().SetGuiDepth(depth); }
int Depth() { return Engine::Current().GuiDepth(); }

void Label(Rect rect, std::string text, const GUIStyle& style) {
  Engine& e = Engine::Current();
  e.guiCommands().push_back({rect, std::move(text), style, e.GuiDepth()});
}

const std::vector<GUILabelCommand>& Commands() { return Engine::Current().guiCommands(); }

}  // namespace engine::GUI
