/*
 * Keeps a list of components stable while readers walk it, deferring structural changes until the
 * last reader finishes. Each component stores its own place in find_slot_, so add and remove need
 * no search; the value tells whether it sits in entries_, in arriving_, or in neither.
 */
#include "engine/core/find_index.hpp"

namespace wb {

Component* FindList::first() const {
  for (Component* c : entries_) {
    if (c) {
      return c;
    }
  }
  return arriving_.empty() ? nullptr : arriving_.front();
}

void FindList::add(Component& c) {
  if (c.find_slot_ != UINT32_MAX) {
    return;
  }
  if (readers_ > 0) {
    c.find_slot_ = kArriving | static_cast<std::uint32_t>(arriving_.size());
    arriving_.push_back(&c);
    return;
  }
  c.find_slot_ = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(&c);
}

void FindList::remove(Component& c) {
  const std::uint32_t slot = c.find_slot_;
  // Must come before the kArriving test, since UINT32_MAX has that bit set too.
  if (slot == UINT32_MAX) {
    return;
  }
  if (slot & kArriving) {
    // Arrived and left within one read: nobody has seen it in the list.
    const std::uint32_t at = slot & ~kArriving;
    Component* last = arriving_.back();
    arriving_[at] = last;
    last->find_slot_ = kArriving | at;
    arriving_.pop_back();
  } else if (readers_ > 0) {
    entries_[slot] = nullptr;
    blanks_ = true;
  } else {
    // The last entry fills the hole, so removal takes constant time but can change the order:
    // removing A from A, B, C leaves C, B.
    Component* last = entries_.back();
    entries_[slot] = last;
    last->find_slot_ = slot;
    entries_.pop_back();
  }
  c.find_slot_ = UINT32_MAX;  // last, as `c` may have been the last entry
}

void FindList::end_reading() {
  if (--readers_ == 0) {
    settle();
  }
}

void FindList::settle() {
  if (blanks_) {
    blanks_ = false;
    std::size_t out = 0;
    for (Component* c : entries_) {
      if (c) {
        // For A, blank, C, the slot of C goes from 2 to 1.
        c->find_slot_ = static_cast<std::uint32_t>(out);
        entries_[out++] = c;
      }
    }
    entries_.resize(out);
  }
  for (Component* c : arriving_) {
    c->find_slot_ = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(c);
  }
  arriving_.clear();
}

}  // namespace wb
