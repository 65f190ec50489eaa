#pragma once
// Private to wb_physics: the physics components a world has registered, in the order they
// came, with removal in O(1). A removed one leaves a hole, which every pass skips and the
// next close_holes() closes (the world closes them when it next builds, which a removal
// always asks for): a scene of ten thousand colliders goes in linear time, and every pass
// keeps the order of registration that the trigger entries and the build follow.
//
// T keeps its place in the list in a member `registered_at_` the list may write.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wb::physics_detail {

template <typename T>
class Registered {
 public:
  class iterator {
   public:
    iterator(T* const* at, T* const* end) : at_(at), end_(end) { skip_holes(); }
    T* operator*() const { return *at_; }
    iterator& operator++() {
      ++at_;
      skip_holes();
      return *this;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    void skip_holes() {
      while (at_ != end_ && *at_ == nullptr) {
        ++at_;
      }
    }
    T* const* at_;
    T* const* end_;
  };

  void add(T& item) {
    item.registered_at_ = static_cast<std::uint32_t>(items_.size());
    items_.push_back(&item);
    ++count_;
  }
  void remove(T& item) {
    items_[item.registered_at_] = nullptr;
    --count_;
  }
  void close_holes() {
    if (count_ == items_.size()) {
      return;
    }
    std::size_t out = 0;
    for (T* item : items_) {
      if (item) {
        item->registered_at_ = static_cast<std::uint32_t>(out);
        items_[out++] = item;
      }
    }
    items_.resize(out);
  }

  bool empty() const { return count_ == 0; }
  iterator begin() const { return iterator(items_.data(), items_.data() + items_.size()); }
  iterator end() const {
    return iterator(items_.data() + items_.size(), items_.data() + items_.size());
  }

 private:
  std::vector<T*> items_;
  std::size_t count_ = 0;
};

}  // namespace wb::physics_detail
