#pragma once
// The AdMob network's own thread, on which it reports initialisation, loads and ad events,
// as a real ad SDK may. Reports run one at a time in the order they were handed over.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace wb::admob {

class ReportThread {
 public:
  ReportThread();
  // Runs what is still queued, then ends the thread.
  ~ReportThread();
  ReportThread(const ReportThread&) = delete;
  ReportThread& operator=(const ReportThread&) = delete;

  // Thread-safe: queues a report to run on the report thread.
  void post(std::function<void()> report);
  // Blocks until every report posted so far has run.
  void wait_idle();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

}  // namespace wb::admob
