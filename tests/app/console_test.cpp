// The in-game console: a typed line runs as a runner command and its answer scrolls
// above the prompt; a bad line prints its error and the console goes on.
#include "app/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/platform/preferences.hpp"

namespace app {
namespace {

// Connects a real interpreter to a console: submitted lines go to the interpreter, and its output
// comes back through print.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() : commands_(world_, types_, "console"), console_(commands_) {
    world_.add_system(wb::Preferences::open_in_memory());
    // Set in the constructor body, when console_ already exists for the callback to print to.
    commands_.set_output([this](std::string_view line) { console_.print(line); });
  }
  void enter(std::string_view line) {
    console_.type(line);
    console_.submit();
  }
  const std::string& last() const { return console_.lines().back(); }

  // Members are built in this order, and each later one takes earlier ones: commands_ needs the
  // world and the types, console_ needs commands_.
  wb::World world_;
  wb::TypeRegistry types_;
  CommandInterpreter commands_;
  Console console_;
};

TEST_F(ConsoleTest, ATypedLineRunsAsARunnerCommandAndItsAnswerScrollsAbove) {
  enter("pref coins 500");
  // Guards the size() - 2 below, which would wrap around with fewer than two lines.
  ASSERT_GE(console_.lines().size(), 2u);
  EXPECT_EQ(console_.lines()[console_.lines().size() - 2], "> pref coins 500");
  EXPECT_EQ(last(), "pref coins = 500");
  EXPECT_EQ(world_.system<wb::Preferences>()->get_int("coins"), 500);
  EXPECT_TRUE(console_.input().empty());
}

TEST_F(ConsoleTest, ABadLinePrintsItsErrorAndTheConsoleGoesOn) {
  enter("fly /Nowhere");
  // rfind with position 0 can match only at the start, so this tests the prefix. The line number
  // is 1 because each typed line runs as a script of its own.
  EXPECT_EQ(last().rfind("error: console:1: ", 0), 0u) << last();
  enter("pref coins");
  EXPECT_EQ(last(), "pref coins = 0");
}

TEST_F(ConsoleTest, BlankLinesRunNothingAndTheBackquoteNeverBecomesPartOfALine) {
  std::size_t before = console_.lines().size();
  enter("   ");
  EXPECT_EQ(console_.lines().size(), before);
  console_.type("pref`IntoCut");
  EXPECT_EQ(console_.input(), "prefIntoCut");
}

TEST_F(ConsoleTest, UpAndDownWalkTheLinesTypedBefore) {
  enter("pref coins 1");
  enter("pref coins 2");
  console_.history_up();
  EXPECT_EQ(console_.input(), "pref coins 2");
  console_.history_up();
  console_.history_up();  // stays at the oldest
  EXPECT_EQ(console_.input(), "pref coins 1");
  console_.history_down();
  EXPECT_EQ(console_.input(), "pref coins 2");
  console_.history_down();
  EXPECT_TRUE(console_.input().empty());
}

TEST_F(ConsoleTest, KeepsOnlyTheNewestLines) {
  for (std::size_t i = 0; i < Console::kMaxLines + 50; ++i) {
    console_.print("line " + std::to_string(i));
  }
  EXPECT_EQ(console_.lines().size(), Console::kMaxLines);
  EXPECT_EQ(last(), "line " + std::to_string(Console::kMaxLines + 49));
}

// The line at the bottom of the view: the newest one unless scrolled back.
const std::string& bottom_of_view(const Console& console) {
  // With nothing scrolled back this is the last index. The offset has to stay below the number of
  // lines, or the subtraction wraps around.
  return console.lines()[console.lines().size() - 1 - console.scrolled_back()];
}

TEST_F(ConsoleTest, PageUpAndPageDownScrollBackThroughThePrintedLinesAndForwardAgain) {
  for (int i = 0; i < 30; ++i) {
    console_.print("line " + std::to_string(i));
  }
  console_.page_up();
  EXPECT_EQ(bottom_of_view(console_), "line 19");
  console_.page_up();
  console_.page_down();
  EXPECT_EQ(bottom_of_view(console_), "line 19");
  // New lines arriving while scrolled back leave the view where it is.
  console_.print("line 30");
  EXPECT_EQ(bottom_of_view(console_), "line 19");
  // The new line raised the distance to 11, so the first page down leaves 1 and the second stops
  // at 0.
  console_.page_down();
  console_.page_down();  // stays at the newest
  EXPECT_EQ(console_.scrolled_back(), 0u);
  EXPECT_EQ(bottom_of_view(console_), "line 30");
}

TEST_F(ConsoleTest, ScrollingStopsAtTheOldestLineAndARunLineReturnsToTheNewest) {
  // Prints nothing first, so front() below relies on the console starting with at least one line.
  for (int i = 0; i < 25; ++i) {
    console_.page_up();
  }
  EXPECT_EQ(bottom_of_view(console_), console_.lines().front());
  enter("pref coins 7");
  EXPECT_EQ(console_.scrolled_back(), 0u);
  EXPECT_EQ(bottom_of_view(console_), "pref coins = 7");
}

TEST_F(ConsoleTest, ScrolledBackAtTheOldestLineStaysOnItWhileOldLinesAreDropped) {
  for (std::size_t i = 0; i < Console::kMaxLines; ++i) {
    console_.print("line " + std::to_string(i));
  }
  for (std::size_t i = 0; i < Console::kMaxLines; ++i) {
    console_.page_up();
  }
  // The buffer is full, so this drops the oldest line. Keeping the view on the same line would
  // push the offset one past the end, so it has to stay at the last valid value and show the new
  // oldest line.
  console_.print("newest");
  EXPECT_LT(console_.scrolled_back(), console_.lines().size());
  EXPECT_EQ(bottom_of_view(console_), console_.lines().front());
}

}  // namespace
}  // namespace app
