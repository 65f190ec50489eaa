/*
 * Collects callbacks under a mutex and runs them in batches outside it.
 */
#include "engine/core/main_thread_queue.hpp"

namespace wb {

void MainThreadQueue::post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

void MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Actions run after the lock is released, so one that calls post does not deadlock.
    batch.swap(pending_);
  }
  for (auto& action : batch) {
    action();
  }
}

bool MainThreadQueue::empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

}  // namespace wb
