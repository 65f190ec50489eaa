/*
 * Sends each log line to standard error and then to the installed sinks, in the order they were
 * added. One process-wide registry holds the sinks, the console settings and the mutex that guards
 * them. log_line keeps that mutex locked while sinks run, and it is not recursive, so a sink must
 * not log or add or remove sinks itself. LogCapture installs a sink that stores lines under a
 * second mutex.
 */
#include "engine/platform/log.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace wb {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<int, LogSink>> sinks;
  int next_id = 1;
  LogLevel console_level = LogLevel::info;
  bool console_enabled = true;
};

Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: threads may log during shutdown
  return *r;
}

void write_console(const Registry& r, const LogLine& line) {
  // Filters the console alone: with the level at warning, an info line stops here but still
  // reaches the sinks.
  if (!r.console_enabled || line.level < r.console_level) {
    return;
  }
  if (line.level == LogLevel::info) {
    std::fprintf(stderr, "%s\n", line.text.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", std::string(to_string(line.level)).c_str(), line.text.c_str());
  }
}

}  // namespace

std::string_view to_string(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return "debug";
    case LogLevel::info:
      return "info";
    case LogLevel::warning:
      return "warning";
    case LogLevel::error:
      return "error";
  }
  return "info";
}

void log_line(LogLevel level, std::string_view text) {
  Registry& r = registry();
  LogLine line{level, std::string(text)};
  std::lock_guard lock(r.mutex);
  write_console(r, line);
  for (auto& [id, sink] : r.sinks) {
    sink(line);
  }
}

int add_log_sink(LogSink sink) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  int id = r.next_id++;
  r.sinks.emplace_back(id, std::move(sink));
  return id;
}

void remove_log_sink(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // An unknown id matches nothing. Since sinks run under this same lock, the removed one is not
  // running, and will not be called, once this returns.
  std::erase_if(r.sinks, [id](const auto& entry) { return entry.first == id; });
}

void set_console_level(LogLevel level) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.console_level = level;
}

void set_console_enabled(bool enabled) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.console_enabled = enabled;
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  // The sink captures the shared state and not `this`, so the buffer lives as long as the registry
  // holds the sink.
  sink_id_ = add_log_sink([state = state_](const LogLine& line) {
    std::lock_guard lock(state->mutex);
    state->lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  remove_log_sink(sink_id_);
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

std::vector<LogLine> LogCapture::take() {
  std::lock_guard lock(state_->mutex);
  // Swapping in an empty list under the lock means a line logged meanwhile lands in this result or
  // the next, never lost between them.
  return std::exchange(state_->lines, {});
}

bool LogCapture::contains(std::string_view text) const {
  return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(std::count_if(state_->lines.begin(), state_->lines.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace wb
