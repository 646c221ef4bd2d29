#include "engine/scene/object_list.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

namespace {
constexpr size_t kNoSlot = static_cast<size_t>(-1);
}

ObjectList::~ObjectList() = default;

GameObject& ObjectList::Add(std::unique_ptr<GameObject> object) {
  object->sceneSlot_ = slots_.size();
  slots_.push_back(std::move(object));
  return *slots_.back();
}

std::unique_ptr<GameObject> ObjectList::Remove(GameObject& object) {
  const size_t slot = object.sceneSlot_;
  if (slot >= slots_.size() || slots_[slot].get() != &object) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(slots_[slot]);
  owned->sceneSlot_ = kNoSlot;
  ++gaps_;
  // Closing costs a pass over the slots; waiting until half of them are gaps makes that O(1) per
  // removal, and keeps iteration within twice the work of a list without gaps.
  if (!keepGaps_ && gaps_ >= 16 && gaps_ * 2 >= slots_.size()) CloseGaps();
  return owned;
}

void ObjectList::CloseGaps() {
  std::erase_if(slots_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i]->sceneSlot_ = i;
  gaps_ = 0;
}

ObjectList::Slots ObjectList::TakeAll() {
  Slots all = std::move(slots_);
  slots_.clear();
  gaps_ = 0;
  std::erase_if(all, [](const std::unique_ptr<GameObject>& o) { return !o; });
  for (auto& o : all) o->sceneSlot_ = kNoSlot;
  return all;
}

}  // namespace engine
