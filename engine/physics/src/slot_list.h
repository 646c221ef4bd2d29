// SlotList: the physics service's lists of bodies, colliders and interpolated bodies, walked in the
// order things were added (which the simulation's order follows) and left in O(1): each member
// knows its slot, a removal empties the slot, and the empty slots are closed in one pass once they
// are half the list, at a moment when nobody walks it (Tidy). Beside each slot a mark byte, kept in
// an array of its own, lets a hot loop pass over members it need not touch without reading them
// (the physics sync marks colliders that ride on their body's own object). Internal to engine/physics.
#pragma once

#include <cstddef>
#include <cstdint>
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
    marks_.push_back(0);
  }
  void Remove(T& item) {
    std::size_t& slot = slotOf_(item);
    if (slot == kNone) return;
    items_[slot] = nullptr;
    marks_[slot] = 0;
    slot = kNone;
    ++holes_;
  }
  // A member's mark (0 when it joins); marking one not in the list does nothing.
  void SetMark(T& item, std::uint8_t mark) {
    const std::size_t slot = slotOf_(item);
    if (slot != kNone) marks_[slot] = mark;
  }
  std::uint8_t MarkOf(T& item) const {
    const std::size_t slot = slotOf_(item);
    return slot == kNone ? 0 : marks_[slot];
  }
  // Calls f(member) for each member, in order, whose mark is 0, reading only the marks of the
  // others; a member added meanwhile is reached (unmarked), one removed meanwhile is not.
  template <class F>
  void ForEachUnmarked(F&& f) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (marks_[i] == 0 && items_[i]) f(*items_[i]);
  }
  // Closes the empty slots, keeping the order, once they are half of them.
  void Tidy() {
    if (holes_ == 0 || holes_ * 2 < items_.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      T* item = items_[i];
      if (!item) continue;
      slotOf_(*item) = kept;
      marks_[kept] = marks_[i];
      items_[kept++] = item;
    }
    items_.resize(kept);
    marks_.resize(kept);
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
  std::vector<std::uint8_t> marks_;  // beside items_, slot for slot
  std::size_t holes_ = 0;
};

}  // namespace engine
