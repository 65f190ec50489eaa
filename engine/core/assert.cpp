#include "engine/core/assert.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/log/log.hpp"

namespace wb {
namespace {

void default_handler(const AssertFailure& failure) {
  if (asserts_are_fatal()) {
    // Straight to standard error: the log's sinks may be quiet, and the process ends here.
    std::fprintf(stderr, "%s:%d: broken wiring: %s (%s)\n", failure.file, failure.line,
                 failure.message, failure.condition);
    std::abort();
  }
  log_error("{}:{}: broken wiring: {} ({})", failure.file, failure.line, failure.message,
            failure.condition);
}

std::atomic<AssertHandler> g_handler{&default_handler};

}  // namespace

AssertHandler set_assert_handler(AssertHandler handler) {
  return g_handler.exchange(handler ? handler : &default_handler);
}

bool asserts_are_fatal() {
#ifdef WB_ASSERTS_FATAL
  return true;
#else
  return false;
#endif
}

namespace detail {

void assert_failed(const AssertFailure& failure) {
  g_handler.load()(failure);
}

}  // namespace detail
}  // namespace wb
