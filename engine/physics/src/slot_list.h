// SlotList: the physics service's lists of bodies, colliders and interpolated bodies, walked in the
// order things were added (which the simulation's order follows) and left in O(1): each member
// knows its slot, a removal empties the slot, and the empty slots are closed in one pass once they
// are half the list, at a moment when nobody walks it (Tidy). Internal to engine/physics.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class SlotList {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Where a member keeps its slot (kNone while it is not in the list).
  using SlotOf = std::size_t& (*)(T&);

  explicit SlotList(SlotOf slotOf) : slotOf_(slotOf) {}

  bool Contains(T& item) const { return slotOf_(item) != kNone; }
  void Add(T& item) {
    if (Contains(item)) return;
    slotOf_(item) = items_.size();
    items_.push_back(&item);
  }
  void Remove(T& item) {
    std::size_t& slot = slotOf_(item);
    if (slot == kNone) return;
    items_[slot] = nullptr;
    slot = kNone;
    ++holes_;
  }
  // Closes the empty slots, keeping the order, once they are half of them.
  void Tidy() {
    if (holes_ == 0 || holes_ * 2 < items_.size()) return;
    std::size_t kept = 0;
    for (T* item : items_) {
      if (!item) continue;
      slotOf_(*item) = kept;
      items_[kept++] = item;
    }
    items_.resize(kept);
    holes_ = 0;
  }
  std::size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }

  // Walks the members in order, past the empty slots; a member added meanwhile is reached, one
  // removed meanwhile is not.
  class iterator {
   public:
    iterator(const std::vector<T*>* items, std::size_t i) : items_(items), i_(i) { Skip(); }
    T* operator*() const { return (*items_)[i_]; }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return Live() != o.Live() || (Live() && i_ != o.i_); }

   private:
    bool Live() const { return i_ < items_->size(); }
    void Skip() {
      while (i_ < items_->size() && !(*items_)[i_]) ++i_;
    }
    const std::vector<T*>* items_;
    std::size_t i_;
  };
  iterator begin() const { return iterator(&items_, 0); }
  iterator end() const { return iterator(&items_, kNone); }

 private:
  SlotOf slotOf_;
  std::vector<T*> items_;
  std::size_t holes_ = 0;
};

}  // namespace engine
