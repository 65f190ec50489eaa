// The report "thread" of a build without threads: reports queue and run in order on the
// caller's thread when the network waits for them.
#include "engine/sdk/admob/report_thread.hpp"

namespace wb::admob {

ReportThread::ReportThread() = default;

ReportThread::~ReportThread() {
  wait_idle();
}

void ReportThread::post(std::function<void()> report) {
  queue_.push_back(std::move(report));
}

void ReportThread::wait_idle() {
  // A report may post another; it runs in the same wait, after those queued before it.
  if (busy_) {
    return;  // called from a report: the loop below goes on with the queue
  }
  busy_ = true;
  while (!queue_.empty()) {
    std::function<void()> report = std::move(queue_.front());
    queue_.pop_front();
    report();
  }
  busy_ = false;
}

}  // namespace wb::admob
