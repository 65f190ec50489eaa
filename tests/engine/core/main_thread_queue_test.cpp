// The main-thread queue under threads that post while the main thread drains.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/main_thread_queue.hpp"

namespace wb::test {
namespace {

TEST(MainThreadQueue, KeepsEachThreadsOrderWhilePostsAndDrainsOverlap) {
#if defined(WB_NO_THREADS)
  GTEST_SKIP() << "this build has no threads";
#endif
  MainThreadQueue queue;
  constexpr int kThreads = 4;
  constexpr int kPosts = 2000;
  std::vector<std::vector<int>> seen(kThreads);  // touched by the draining thread only
  // A poster lowers this only after its last post, so zero means that all the work has been handed
  // over.
  std::atomic<int> running{kThreads};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        // The thread and post numbers are captured by value because the work runs later, on the
        // draining thread, when the loop has moved on.
        queue.post([&seen, t, i] { seen[t].push_back(i); });
      }
      --running;
    });
  }
  // The counter is read before the queue: once it is zero nothing more can be posted, so an empty
  // queue is then final.
  while (running > 0 || !queue.empty()) {
    queue.drain();
  }
  for (std::thread& p : posters) {
    p.join();
  }
  queue.drain();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) {
      // Order is checked within one thread only; how the four threads interleave is left open.
      ASSERT_EQ(seen[t][i], i);
    }
  }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
  MainThreadQueue queue;
  int runs = 0;
  queue.post([&] {
    ++runs;
    queue.post([&] { ++runs; });
  });
  queue.drain();
  // The outer work ran and the inner post stayed queued, so work that posts again cannot keep one
  // drain going for ever.
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(queue.empty());
  queue.drain();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace wb::test
