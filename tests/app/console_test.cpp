// The in-game console: a typed line runs as a runner command and its answer scrolls
// above the prompt; a bad line prints its error and the console goes on.
#include "app/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/platform/preferences.hpp"

namespace app {
namespace {

// Each test gets a fresh world, interpreter and console, so preferences and typed history never
// carry over between tests.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() : commands_(world_, types_, "console"), console_(commands_) {
    world_.add_system(wb::Preferences::open_in_memory());
    // The interpreter hands its output to this callback, which appends it to the console; this is
    // how an answer ends up in lines().
    commands_.set_output([this](std::string_view line) { console_.print(line); });
  }
  void enter(std::string_view line) {
    console_.type(line);
    console_.submit();
  }
  // Needs at least one line, because back() on an empty container is undefined.
  const std::string& last() const { return console_.lines().back(); }

  // Declaration order is construction order: commands_ is built from world_ and types_, and
  // console_ from commands_, so they must stay in this sequence.
  wb::World world_;
  wb::TypeRegistry types_;
  CommandInterpreter commands_;
  Console console_;
};

TEST_F(ConsoleTest, ATypedLineRunsAsARunnerCommandAndItsAnswerScrollsAbove) {
  enter("pref coins 500");
  ASSERT_GE(console_.lines().size(), 2u);
  // Submitting echoes the typed line with a "> " prefix first, so the echo sits second to last and
  // the answer last.
  EXPECT_EQ(console_.lines()[console_.lines().size() - 2], "> pref coins 500");
  EXPECT_EQ(last(), "pref coins = 500");
  EXPECT_EQ(world_.system<wb::Preferences>()->get_int("coins"), 500);
  EXPECT_TRUE(console_.input().empty());
}

TEST_F(ConsoleTest, ABadLinePrintsItsErrorAndTheConsoleGoesOn) {
  enter("fly /Nowhere");
  // rfind with position 0 can only match at the start, so this is a prefix test that leaves the
  // rest of the message open.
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
  // Stepping down past the newest entry leaves history and clears the input.
  console_.history_down();
  EXPECT_TRUE(console_.input().empty());
}

TEST_F(ConsoleTest, KeepsOnlyTheNewestLines) {
  // The numbers run from 0 to kMaxLines + 49, so at least the first 50 lines must have been
  // dropped.
  for (std::size_t i = 0; i < Console::kMaxLines + 50; ++i) {
    console_.print("line " + std::to_string(i));
  }
  EXPECT_EQ(console_.lines().size(), Console::kMaxLines);
  EXPECT_EQ(last(), "line " + std::to_string(Console::kMaxLines + 49));
}

}  // namespace
}  // namespace app
