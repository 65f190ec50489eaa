#pragma once
// Memory for many things of one size, side by side in blocks. The world keeps its objects,
// and the components of each type, in pools of their own: a pass over many of them in the
// order they were made (the frame's hooks over a crowd of enemies, their transforms) then
// walks memory in order instead of hopping between scattered allocations. A place given
// back is handed out again before a new one. Main thread only, like the world that owns it.

#include <cstddef>
#include <vector>

namespace wb {

class Pool {
 public:
  // Things of `size` bytes aligned to `alignment` (a power of two).
  Pool(std::size_t size, std::size_t alignment);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Uninitialised room for one thing. Blocks grow from 16 places to 1,024 as the pool fills.
  void* take();
  // Gives back room from take() whose thing has been destroyed.
  void give_back(void* place);

 private:
  std::size_t stride_;
  std::size_t alignment_;
  std::vector<std::byte*> blocks_;
  std::size_t block_places_ = 0;  // places in the newest block
  std::size_t used_ = 0;          // of those, handed out at least once
  void* given_back_ = nullptr;    // places given back, each holding the next
};

}  // namespace wb
