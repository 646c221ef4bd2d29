// ObjectList: the objects a scene owns, in creation order. Taking one out is O(1): its slot is
// left empty (each object knows its slot) and the list closes its gaps once they are as many as
// the objects, so a frame that destroys a few objects of a large scene does not shift or scan the
// rest. Iteration skips the gaps, so callers see only the objects, in creation order.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

class ObjectList {
 public:
  using Slots = std::vector<std::unique_ptr<GameObject>>;

  class Iterator {
   public:
    Iterator(Slots::const_iterator at, Slots::const_iterator end) : at_(at), end_(end) { Skip(); }
    const std::unique_ptr<GameObject>& operator*() const { return *at_; }
    const std::unique_ptr<GameObject>* operator->() const { return &*at_; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !*at_) ++at_;
    }
    Slots::const_iterator at_, end_;
  };

  ObjectList() = default;
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;
  ~ObjectList();

  Iterator begin() const { return {slots_.begin(), slots_.end()}; }
  Iterator end() const { return {slots_.end(), slots_.end()}; }
  // The number of objects (gaps not counted).
  size_t size() const { return slots_.size() - gaps_; }
  bool empty() const { return size() == 0; }

  GameObject& Add(std::unique_ptr<GameObject> object);
  // Takes the object out, or nullptr when it is not in this list.
  std::unique_ptr<GameObject> Remove(GameObject& object);
  // While gaps are kept (a scene being unloaded walks its slots by index while hooks run), slots
  // keep their indices; closing them is left to Clear.
  void KeepGaps(bool keep) { keepGaps_ = keep; }
  // Slot by index, for a walk that must see objects appended while it runs; empty slots are null.
  size_t SlotCount() const { return slots_.size(); }
  GameObject* Slot(size_t i) const { return slots_[i].get(); }
  // Moves every object out at once, in creation order.
  Slots TakeAll();

 private:
  void CloseGaps();

  Slots slots_;
  size_t gaps_ = 0;
  bool keepGaps_ = false;
};

}  // namespace engine
