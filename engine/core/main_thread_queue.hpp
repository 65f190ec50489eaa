#pragma once
// The main-thread executor: any thread may post work; the frame runs it on the main thread
// at the end of a following frame, in the order it was posted.

#include <functional>
#include <mutex>
#include <vector>

namespace wb {

class MainThreadQueue {
 public:
  // Thread-safe.
  void post(std::function<void()> action);
  // Main thread only: runs everything posted before the call. Work posted while draining
  // waits for the next drain.
  void drain();
  // Thread-safe.
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace wb
