#include "engine/core/pool.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace wb {
namespace {

constexpr std::size_t kFirstBlock = 16;
constexpr std::size_t kLargestBlock = 1024;

// Under the address sanitizer, room that is not handed out is marked unusable, so that a
// stale pointer into a pool is caught as it would be after free().
void seal(void* place, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(place, bytes);
#else
  (void)place, (void)bytes;
#endif
}
void unseal(void* place, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(place, bytes);
#else
  (void)place, (void)bytes;
#endif
}

}  // namespace

Pool::Pool(std::size_t size, std::size_t alignment)
    : alignment_(std::max(alignment, alignof(void*))) {
  // Each place is big enough to hold the link of a given-back place, and aligned.
  const std::size_t at_least = std::max(size, sizeof(void*));
  stride_ = (at_least + alignment_ - 1) / alignment_ * alignment_;
}

Pool::~Pool() {
  std::size_t places = kFirstBlock;
  for (std::byte* block : blocks_) {
    unseal(block, places * stride_);
    ::operator delete(block, std::align_val_t(alignment_));
    places = std::min(2 * places, kLargestBlock);
  }
}

void* Pool::take() {
  if (given_back_) {
    void* place = given_back_;
    unseal(place, stride_);
    std::memcpy(&given_back_, place, sizeof(void*));
    return place;
  }
  if (used_ == block_places_) {
    block_places_ = blocks_.empty() ? kFirstBlock : std::min(2 * block_places_, kLargestBlock);
    blocks_.push_back(static_cast<std::byte*>(
        ::operator new(block_places_* stride_, std::align_val_t(alignment_))));
    seal(blocks_.back(), block_places_ * stride_);
    used_ = 0;
  }
  void* place = blocks_.back() + stride_ * used_++;
  unseal(place, stride_);
  return place;
}

void Pool::give_back(void* place) {
  std::memcpy(place, &given_back_, sizeof(void*));
  given_back_ = place;
  seal(place, stride_);
}

}  // namespace wb
