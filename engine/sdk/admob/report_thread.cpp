/*
 * Runs posted reports one after another on a single thread, with one mutex guarding the queue and
 * the flags that run, wait_idle and the destructor share.
 */
#include "engine/sdk/admob/report_thread.hpp"

namespace wb::admob {

ReportThread::ReportThread() : thread_([this] { run(); }) {}

ReportThread::~ReportThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ReportThread::post(std::function<void()> report) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(report));
  }
  wake_.notify_one();
}

// Not to be called from a report: busy_ stays true while it runs, so the wait would never end.
void ReportThread::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ReportThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) {
      return;  // stopping, and nothing left to report
    }
    std::function<void()> report = std::move(queue_.front());
    queue_.pop_front();
    // Set before unlocking, since the queue may already be empty and wait_idle would otherwise
    // return mid-report.
    busy_ = true;
    lock.unlock();
    report();
    report = nullptr;  // whatever the report captured goes on this thread, outside the lock
    lock.lock();
    busy_ = false;
    if (queue_.empty()) {
      idle_.notify_all();
    }
  }
}

}  // namespace wb::admob
