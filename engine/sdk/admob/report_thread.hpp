#pragma once
// The AdMob network's own thread, on which it reports initialisation, loads and ad events,
// as a real ad SDK may. Reports run one at a time in the order they were handed over.
//
// A build without threads (WB_NO_THREADS: the browser's, which then needs no cross-origin
// isolation) has no such thread: reports wait in the same queue and run on the caller's
// thread, in order, when wait_idle is called (the network does in its after-frame step, so
// a report still arrives within the frame that made it due) and at destruction.

#include <deque>
#include <functional>
#if !defined(WB_NO_THREADS)
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace wb::admob {

class ReportThread {
 public:
  ReportThread();
  // Runs what is still queued, then ends the thread.
  ~ReportThread();
  ReportThread(const ReportThread&) = delete;
  ReportThread& operator=(const ReportThread&) = delete;

  // True where reports run on a thread of their own.
  static constexpr bool kOwnThread =
#if defined(WB_NO_THREADS)
      false;
#else
      true;
#endif

  // Thread-safe: queues a report to run on the report thread.
  void post(std::function<void()> report);
  // Blocks until every report posted so far has run (without threads: runs them, and those
  // they post).
  void wait_idle();

 private:
#if defined(WB_NO_THREADS)
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;  // running the queue: a report's own wait_idle leaves it to the loop
#else
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the members above exist
#endif
};

}  // namespace wb::admob
