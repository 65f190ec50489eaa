#pragma once
// The world's index of live-object components by type, and the range that find_all hands
// out over it.
//
// A loop over find_all<T>() may switch objects off, remove them or switch others on. While
// any range over a type's list lives, the list keeps its shape: a component that leaves is
// only blanked (and skipped by every range from then on), one that arrives waits beside the
// list. When the last range ends, the blanks close up and the arrivals join, so a reader
// never sees an entry move under it and the steady case costs no copy.

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"

namespace wb {

class FindList {
 public:
  // Components on active objects, in the order they arrived (blanks while read).
  const std::vector<Component*>& entries() const { return entries_; }
  // The first component in the list, or nullptr.
  Component* first() const;

  void add(Component& c);
  void remove(Component& c);

  void begin_reading() { ++readers_; }
  void end_reading();

 private:
  // find_slot_ of a component waiting to join carries this bit over its place in arriving_.
  static constexpr std::uint32_t kArriving = 0x80000000u;

  void settle();

  std::vector<Component*> entries_;
  std::vector<Component*> arriving_;
  int readers_ = 0;
  bool blanks_ = false;
};

// The components of one type on active objects, as find_all returns them: iterate it with
// a range-for. Components that leave while it lives are skipped; those that arrive are not
// visited by it. Keep it no longer than the loop (it holds the list's shape).
template <typename T>
class FoundComponents {
 public:
  class iterator {
   public:
    iterator(const std::vector<Component*>* entries, std::size_t at, std::size_t end)
        : entries_(entries), at_(at), end_(end) {
      skip_blanks();
    }
    T* operator*() const { return static_cast<T*>((*entries_)[at_]); }
    iterator& operator++() {
      ++at_;
      skip_blanks();
      return *this;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    void skip_blanks() {
      while (at_ < end_ && (*entries_)[at_] == nullptr) {
        ++at_;
      }
    }
    const std::vector<Component*>* entries_;
    std::size_t at_;
    std::size_t end_;
  };

  explicit FoundComponents(FindList* list) : list_(list) {
    if (list_) {
      list_->begin_reading();
      end_ = list_->entries().size();
    }
  }
  ~FoundComponents() {
    if (list_) {
      list_->end_reading();
    }
  }
  FoundComponents(const FoundComponents&) = delete;
  FoundComponents& operator=(const FoundComponents&) = delete;

  iterator begin() const { return iterator(list_ ? &list_->entries() : nullptr, 0, end_); }
  iterator end() const { return iterator(list_ ? &list_->entries() : nullptr, end_, end_); }
  bool empty() const { return begin() == end(); }
  // Counts the entries still in the range (linear; for tests and tallies).
  std::size_t size() const {
    std::size_t n = 0;
    for (auto it = begin(); it != end(); ++it) {
      ++n;
    }
    return n;
  }

 private:
  FindList* list_;
  std::size_t end_ = 0;
};

}  // namespace wb
