#pragma once
// The engine log: levelled lines sent to every installed sink.
//
// Lines that the game quotes ("plussssss", "Loading Ad: ...") are passed through exactly as
// given; the level only decides how the console sink decorates them. Thread-safe: any
// thread may write, sinks are called under one lock in the order lines arrive.
//
// The log is the engine's ground floor: it includes no other engine module, and every module
// may use it. Underneath it is spdlog (one logger, its sinks behind one distributing sink).
//
// A sink may itself log: such a line is not sent from inside the sink (that would take the
// sinks' lock again) but queued and sent once the current line has reached every sink. Lines
// logged from inside sinks nest at most kLogNesting deep below the line that caused them;
// deeper ones are dropped, so a sink that logs on every line cannot loop for ever. A sink
// must not add or remove sinks.

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

enum class LogLevel { debug, info, warning, error };

std::string_view to_string(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

// Writes one line to every sink.
void log_line(LogLevel level, std::string_view text);

template <typename... Args>
void log_info(fmt::format_string<Args...> format, Args&&... args) {
  log_line(LogLevel::info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void log_warning(fmt::format_string<Args...> format, Args&&... args) {
  log_line(LogLevel::warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void log_error(fmt::format_string<Args...> format, Args&&... args) {
  log_line(LogLevel::error, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void log_debug(fmt::format_string<Args...> format, Args&&... args) {
  log_line(LogLevel::debug, fmt::format(format, std::forward<Args>(args)...));
}

// How deep lines written from inside sinks may nest below the line that caused them.
inline constexpr int kLogNesting = 4;

using LogSink = std::function<void(const LogLine&)>;

// Installs a sink; returns an id for remove_log_sink. The console sink (standard error,
// lines at or above `console_level`) is installed from the start.
int add_log_sink(LogSink sink);
void remove_log_sink(int id);

// Lines below this level are not printed on the console (other sinks see every line).
void set_console_level(LogLevel level);
// Turns the console sink off and on (the runner keeps standard error quiet in tests).
void set_console_enabled(bool enabled);

// Collects every line written while it lives. Used by tests and the runner's `log` command.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines collected so far, oldest first.
  std::vector<LogLine> lines() const;
  // The collected lines, and forgets them.
  std::vector<LogLine> take();
  // True when some collected line's text equals `text` exactly.
  bool contains(std::string_view text) const;
  // How many collected lines equal `text` exactly.
  int count(std::string_view text) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  int sink_id_;
};

// Keeps the newest `capacity` lines written while it lives, for a reader that asks now and
// then (the runner's and the console's `log`): a session that never asks holds no more.
class LogRing {
 public:
  explicit LogRing(std::size_t capacity);
  ~LogRing();
  LogRing(const LogRing&) = delete;
  LogRing& operator=(const LogRing&) = delete;

  struct Taken {
    std::vector<LogLine> lines;  // oldest first
    std::size_t dropped = 0;     // older lines that did not fit
  };
  // The lines kept since the last take(), and forgets them.
  Taken take();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
  int id_ = 0;
};

}  // namespace wb
