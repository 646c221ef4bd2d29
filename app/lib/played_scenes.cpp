/*
 * Gathers a run's scene loads into one line of text: Note merges a load with the entry before it
 * when the index is the same, and Text joins the entries.
 */
#include "app/lib/played_scenes.h"

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace app {

void PlayedScenes::Note(engine::Engine& e) {
  for (int index : e.frameRecord().loads) {
    if (!entries_.empty() && entries_.back().index == index) {
      ++entries_.back().times;
      continue;
    }
    // The name comes from the scene active now, so Note has to run before a later frame loads
    // another. Once the list is full, further scenes are just counted.
    if (entries_.size() < kMaxListed) entries_.push_back({index, e.scenes().Active().Name(), 1});
    else ++unlisted_;
  }
}

std::string PlayedScenes::Text() const {
  std::string s;
  for (const Entry& en : entries_) {
    if (!s.empty()) s += ", ";
    s += std::to_string(en.index) + " (" + en.name + ")";
    if (en.times > 1) s += " x" + std::to_string(en.times);
  }
  if (unlisted_ > 0) s += " and " + std::to_string(unlisted_) + " more";
  return s.empty() ? "none" : s;
}

}  // namespace app
