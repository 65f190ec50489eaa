// Presses run at the start of the frame that follows them, before any behaviour's step,
// whatever order they came in: a tap and an action pressed between two frames run their
// operations first thing in the next one. (The same through the SDL backend:
// tests/engine/platform/sdl/press_order_test.cpp.)

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/input/press_order_world.hpp"

namespace wb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PressOrder, ATapAndAnActionRunAtTheStartOfTheNextFrameBeforeTheBehaviours) {
  PressOrderWorld w;
  w.input->pointer_down(w.tap_point(), 1);
  w.input->pointer_up(w.tap_point(), 1);
  ASSERT_TRUE(w.input->command("dash", InputActions::Command::press));
  EXPECT_THAT(w.journal->lines, IsEmpty()) << "nothing runs between frames";
  w.world.frame(1.0 / 60.0);
  EXPECT_THAT(w.journal->lines, ElementsAre("tap", "dash", "frame"));

  // In the order they came: the key first this time.
  w.journal->lines.clear();
  w.input->key(letter_key('Q'), true);
  w.input->key(letter_key('Q'), false);
  w.input->pointer_down(w.tap_point(), 1);
  w.input->pointer_up(w.tap_point(), 1);
  w.world.frame(1.0 / 60.0);
  EXPECT_THAT(w.journal->lines, ElementsAre("dash", "tap", "frame"));
}

}  // namespace
}  // namespace wb::test
