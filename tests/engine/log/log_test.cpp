/*
 * Checks how log lines travel from the logging calls to the console, to added sinks and to a ring
 * buffer. The console switch, its level and the sinks are shared by the whole process, so a test
 * that changes them has to put them back. LogCapture gathers lines while the console is off, which
 * lets the tests compare exact text and order. Sinks that log themselves and several threads
 * logging at once cover the harder cases.
 */
#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The console stays quiet unless a test looks at it.
class QuietConsole : public testing::Environment {
 public:
  void SetUp() override { wb::set_console_enabled(false); }
};
// Registered while globals are initialised, so it is in place before the tests run; GoogleTest
// takes ownership of the object.
const testing::Environment* const quiet = testing::AddGlobalTestEnvironment(new QuietConsole);

TEST(Log, QuotedLinesReachSinksExactlyWithTheirLevel) {
  wb::LogCapture capture;
  wb::log_line(wb::LogLevel::info, "plussssss");
  wb::log_warning("Loading Ad: {}", 3);
  wb::log_debug("quiet");
  const std::vector<wb::LogLine> lines = capture.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "plussssss");
  EXPECT_EQ(lines[0].level, wb::LogLevel::info);
  EXPECT_EQ(lines[1].text, "Loading Ad: 3");
  EXPECT_EQ(lines[1].level, wb::LogLevel::warning);
  EXPECT_EQ(lines[2].level, wb::LogLevel::debug);
}

TEST(Log, ConsoleWritesInfoPlainAndOtherLevelsPrefixed) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "a WebAssembly program writes the console through JavaScript, past the "
                  "descriptors this test redirects";
#endif
  // Capturing starts before the console is switched on, so that nothing reaches the real stderr.
  testing::internal::CaptureStderr();
  wb::set_console_enabled(true);
  wb::set_console_level(wb::LogLevel::debug);
  wb::log_line(wb::LogLevel::info, "bloddd");
  wb::log_line(wb::LogLevel::error, "broken");
  // The switch outranks the level: even an error is dropped while the console is off.
  wb::set_console_enabled(false);
  wb::log_line(wb::LogLevel::error, "hidden");
  wb::set_console_enabled(true);
  wb::set_console_level(wb::LogLevel::info);
  wb::log_line(wb::LogLevel::debug, "below the level");
  wb::set_console_enabled(false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "bloddd\nerror: broken\n");
}

// A sink that logs must neither take the sinks' lock a second time (a deadlock) nor recurse
// for ever when it logs on every line.
TEST(Log, ASinkThatLogsOnEveryLineNeitherDeadlocksNorLoops) {
  wb::LogCapture capture;
  const int echo = wb::add_log_sink(
      [](const wb::LogLine& line) { wb::log_line(wb::LogLevel::debug, "echo of " + line.text); });
  wb::log_line(wb::LogLevel::info, "first");
  wb::log_line(wb::LogLevel::info, "second");
  wb::remove_log_sink(echo);

  std::vector<std::string> texts;
  for (const wb::LogLine& line : capture.lines()) {
    texts.push_back(line.text);
  }
  std::vector<std::string> expected;
  for (const std::string outer : {"first", "second"}) {
    std::string text = outer;
    expected.push_back(text);
    // Each outer line is followed by its own echoes, up to kLogNesting deep, before the next outer
    // line. With a limit of 2 that would be "first", "echo of first", "echo of echo of first",
    // then "second".
    for (int depth = 1; depth <= wb::kLogNesting; ++depth) {
      text = "echo of " + text;
      expected.push_back(text);
    }
  }
  EXPECT_EQ(texts, expected);
}

TEST(Log, LinesFromManyThreadsAllArrive) {
#if defined(WB_NO_THREADS)
  GTEST_SKIP() << "this build has no threads";
#endif
  wb::LogCapture capture;
  const int quoting = wb::add_log_sink([](const wb::LogLine& line) {
    // "pong" does not match, so the answer to a line is never answered again.
    if (line.text == "ping") {
      wb::log_line(wb::LogLevel::info, "pong");
    }
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) {
        wb::log_line(wb::LogLevel::info, "ping");
      }
    });
  }
  for (std::thread& t : threads) {
    // All threads must be done before the sink is removed and the lines are counted: 4 threads
    // with 200 lines each make 800.
    t.join();
  }
  wb::remove_log_sink(quoting);
  EXPECT_EQ(capture.count("ping"), 800);
  EXPECT_EQ(capture.count("pong"), 800);
}

TEST(LogRing, KeepsTheNewestLinesAndCountsTheRest) {
  wb::LogRing ring(3);
  EXPECT_TRUE(ring.take().lines.empty());
  for (int i = 1; i <= 5; ++i) {
    wb::log_info("line {}", i);
  }
  // Taking empties the ring and resets its count: of five lines in three places the oldest two are
  // dropped, and the next take starts from zero.
  wb::LogRing::Taken taken = ring.take();
  EXPECT_EQ(taken.dropped, 2u);
  ASSERT_EQ(taken.lines.size(), 3u);
  EXPECT_EQ(taken.lines.front().text, "line 3");
  EXPECT_EQ(taken.lines.back().text, "line 5");

  wb::log_warning("after");
  taken = ring.take();
  EXPECT_EQ(taken.dropped, 0u);
  ASSERT_EQ(taken.lines.size(), 1u);
  EXPECT_EQ(taken.lines[0].text, "after");
  EXPECT_EQ(taken.lines[0].level, wb::LogLevel::warning);
}

}  // namespace
