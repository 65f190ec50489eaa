/*
 * Passes written lines through one spdlog logger to a distributing sink, which hands them to the
 * console, callbacks and ring buffers. log_line is the way in: a per-thread Dispatch decides
 * whether a line goes out at once or waits for the one being sent. The Registry's mutex guards the
 * list of installed sinks and the console settings, while delivery runs under the distributing
 * sink's own lock. LogCapture and LogRing install a sink when made and remove it when destroyed.
 */
#include "engine/log/log.hpp"

#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace wb {
namespace {

spdlog::level::level_enum to_spdlog(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return spdlog::level::debug;
    case LogLevel::info:
      return spdlog::level::info;
    case LogLevel::warning:
      return spdlog::level::warn;
    case LogLevel::error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

// Trace folds into debug, and critical or anything else not listed comes back as error.
LogLevel from_spdlog(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug:
      return LogLevel::debug;
    case spdlog::level::info:
      return LogLevel::info;
    case spdlog::level::warn:
      return LogLevel::warning;
    default:
      return LogLevel::error;
  }
}

// Copies the text, because a log_msg only views memory its writer owns and a sink may keep the
// line longer.
LogLine to_line(const spdlog::details::log_msg& msg) {
  return LogLine{from_spdlog(msg.level), std::string(msg.payload.data(), msg.payload.size())};
}

// The console writes info lines as they are and prefixes the others with their level
// ("warning: ..."), so quoted lines read on standard error exactly as the game wrote them.
class LevelPrefix final : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& msg, const std::tm&,
              spdlog::memory_buf_t& dest) override {
    if (msg.level == spdlog::level::info) {
      return;
    }
    const std::string_view name = to_string(from_spdlog(msg.level));
    dest.append(name.data(), name.data() + name.size());
    dest.append(std::string_view(": "));
  }
  std::unique_ptr<custom_flag_formatter> clone() const override {
    return std::make_unique<LevelPrefix>();
  }
};

// Hands every line to a function. The distributing sink above it holds the lock.
class CallbackSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  explicit CallbackSink(LogSink callback) : callback_(std::move(callback)) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override { callback_(to_line(msg)); }
  void flush_() override {}

 private:
  LogSink callback_;
};

struct Registry {
  Registry()
      : console(std::make_shared<spdlog::sinks::stderr_sink_st>()),
        sinks(std::make_shared<spdlog::sinks::dist_sink_mt>()),
        logger("wildbite", sinks) {
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // %* runs LevelPrefix and %v is the text: a warning "low" prints as "warning: low", an info
    // "low" as "low".
    formatter->add_flag<LevelPrefix>('*').set_pattern("%*%v");
    console->set_formatter(std::move(formatter));
    console->set_level(spdlog::level::info);
    sinks->add_sink(console);
    // Every sink sees every line; the console filters by its own level.
    logger.set_level(spdlog::level::trace);
    sinks->set_level(spdlog::level::trace);
  }

  // The _st kind does no locking, so it relies on the lock of the _mt distributing sink.
  std::shared_ptr<spdlog::sinks::stderr_sink_st> console;
  std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks;
  spdlog::logger logger;

  std::mutex mutex;  // guards the fields below
  // Pairs ids with sinks, since spdlog removes by pointer. The console is not listed, so no id
  // removes it.
  std::vector<std::pair<int, std::shared_ptr<spdlog::sinks::sink>>> installed;
  int next_id = 1;
  LogLevel console_level = LogLevel::info;
  bool console_enabled = true;

  // Call with the mutex held. A level set while the console is off is kept in console_level and
  // takes effect once it is enabled again.
  void update_console() {
    console->set_level(console_enabled ? to_spdlog(console_level) : spdlog::level::off);
  }
};

Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: threads may log during shutdown
  return *r;
}

// Holds the Registry mutex while spdlog takes the distributing sink's lock, so the new sink may
// receive lines before its id is returned.
int add_sink(std::shared_ptr<spdlog::sinks::sink> sink) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const int id = r.next_id++;
  r.sinks->add_sink(sink);
  r.installed.emplace_back(id, std::move(sink));
  return id;
}

// Lines this thread writes while its sinks run: queued, then sent in order once the line
// being sent has reached every sink.
struct Dispatch {
  struct Pending {
    LogLevel level;
    std::string text;
    int depth;
  };
  bool sending = false;
  int depth = 0;  // nesting of the line being sent: 0 for a line written outside any sink
  std::vector<Pending> pending;
};

// One per thread: a line from another thread is not queued here but waits in send for the sinks'
// lock.
thread_local Dispatch dispatch;

// The text goes in as a finished message, not a format string, so braces in it stay as written.
void send(LogLevel level, std::string_view text) {
  registry().logger.log(to_spdlog(level), spdlog::string_view_t(text.data(), text.size()));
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
  Dispatch& d = dispatch;
  if (d.sending) {
    // With a sink that logs on every line, an outside line (depth 0) leads to queued lines of
    // depth 1, 2, 3 and 4; what is written while the depth 4 line is sent is dropped.
    if (d.depth < kLogNesting) {
      d.pending.push_back({level, std::string(text), d.depth + 1});
    }
    return;
  }
  d.sending = true;
  d.depth = 0;
  send(level, text);
  // Goes by index and rereads the size, because send may append to pending and move its storage.
  for (std::size_t i = 0; i < d.pending.size(); ++i) {
    // Moved out first, so the text being sent stays valid if pending grows.
    Dispatch::Pending line = std::move(d.pending[i]);
    // Set before sending, so lines its sinks write are queued one level below this one.
    d.depth = line.depth;
    send(line.level, line.text);
  }
  d.pending.clear();
  d.depth = 0;
  d.sending = false;
}

int add_log_sink(LogSink sink) {
  return add_sink(std::make_shared<CallbackSink>(std::move(sink)));
}

// An unknown or already removed id is ignored. Removal waits for the sinks' lock, so no delivery
// to the sink is still running on return.
void remove_log_sink(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto found = std::find_if(r.installed.begin(), r.installed.end(),
                            [id](const auto& entry) { return entry.first == id; });
  if (found == r.installed.end()) {
    return;
  }
  r.sinks->remove_sink(found->second);
  r.installed.erase(found);
}

void set_console_level(LogLevel level) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.console_level = level;
  r.update_console();
}

void set_console_enabled(bool enabled) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.console_enabled = enabled;
  r.update_console();
}

// Shared by the LogCapture and its callback, which holds this rather than a pointer to the
// capture. Its mutex lets readers work without the sinks' lock.
struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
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
  // Swapped out under one lock, so no line is lost or returned twice.
  return std::exchange(state_->lines, {});
}

bool LogCapture::contains(std::string_view text) const {
  // Takes no lock here: count locks the same mutex, which is not recursive.
  return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(std::count_if(state_->lines.begin(), state_->lines.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

// spdlog's ring buffer under a lock of its own (the reader takes lines from another thread
// than the writers), counting the lines since the last take so it can say how many fell out.
class LogRing::Sink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit Sink(std::size_t capacity) : capacity_(capacity), ring_(capacity) {}

  Taken take() {
    std::lock_guard lock(mutex_);
    // With capacity 3 and 5 lines since the last take, 3 are kept and 2 reported as dropped.
    const std::size_t kept = std::min(since_take_, capacity_);
    Taken taken;
    taken.dropped = since_take_ - kept;
    // last_raw reads 0 as no limit, which would hand out lines already taken.
    if (kept > 0) {
      for (const spdlog::details::log_msg_buffer& msg : ring_.last_raw(kept)) {
        taken.lines.push_back(to_line(msg));
      }
    }
    // The ring itself is not emptied; this count alone marks which lines are new.
    since_take_ = 0;
    return taken;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    ring_.log(msg);
    ++since_take_;
  }
  void flush_() override {}

 private:
  std::size_t capacity_;
  std::size_t since_take_ = 0;
  spdlog::sinks::ringbuffer_sink_st ring_;
};

LogRing::LogRing(std::size_t capacity)
    : sink_(std::make_shared<Sink>(std::max<std::size_t>(capacity, 1))) {
  id_ = add_sink(sink_);
}

LogRing::~LogRing() {
  remove_log_sink(id_);
}

LogRing::Taken LogRing::take() {
  return sink_->take();
}

}  // namespace wb
