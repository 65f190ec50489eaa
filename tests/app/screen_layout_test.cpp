// The headless runner lays out the screen exactly as the window shows it: the UiSystem
// alone decides where a button is, from the screen size that the runner's --screen and the
// window's drawable give it. A pointer in either therefore hits the same button.

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

class ScreenLayout : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_SOURCE(); }

  Options options(bool headless) const {
    Options o = test::real_game_options(data_.path());
    o.headless = headless;
    o.scene = "Level3";
    return o;
  }

  // The pause button's rectangle after the first frame of level 3.
  static wb::Rect pause_button(Session& session) {
    session.world().frame(1.0 / 60.0);
    const wb::Object* button = session.world().find_path("/LevelUI/Play/PauseButton");
    EXPECT_NE(button, nullptr);
    return button ? wb::screen_rect_of(*button) : wb::Rect{};
  }

  test::TempDir data_;
};

TEST_F(ScreenLayout, TheRunnerAndTheWindowPlaceAButtonAlike) {
  struct Case {
    const char* screen;  // as --screen takes it
    wb::Rect expected;   // the 1920 × 1080 layout's top-right button of 150 at (-30, 30)
  };
  const Case cases[] = {
      // Landscape: scaled by the height, 720 / 1080.
      {"1280x720", {{1160.0f, 20.0f}, {1260.0f, 120.0f}}},
      // Portrait: scaled by the width, 720 / 1920, so the layout stays on the screen.
      {"720x1280", {{652.5f, 11.25f}, {708.75f, 67.5f}}},
  };
  for (const Case& c : cases) {
    Options headless = options(true);
    ASSERT_TRUE(parse_screen_size(c.screen, headless.screen_width, headless.screen_height));
    Session runner;
    std::string reason;
    ASSERT_TRUE(runner.open(headless, reason)) << reason;
    const wb::Rect in_runner = pause_button(runner);

    // The window: its drawable size, set before each frame.
    Session window;
    ASSERT_TRUE(window.open(options(false), reason)) << reason;
    auto* ui = window.world().system<wb::UiSystem>();
    ASSERT_NE(ui, nullptr);
    ui->set_screen_size(static_cast<float>(headless.screen_width),
                        static_cast<float>(headless.screen_height));
    const wb::Rect in_window = pause_button(window);

    EXPECT_EQ(in_runner, in_window) << c.screen;
    for (const auto& [got, want] :
         {std::pair{in_runner.min, c.expected.min}, std::pair{in_runner.max, c.expected.max}}) {
      EXPECT_NEAR(got.x, want.x, 0.01f) << c.screen;
      EXPECT_NEAR(got.y, want.y, 0.01f) << c.screen;
    }
  }
}

TEST(ScreenOption, ReadsWidthByHeight) {
  int w = 0, h = 0;
  EXPECT_TRUE(parse_screen_size("1280x720", w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  for (const char* bad :
       {"", "1280", "x720", "1280x", "0x720", "1280x-5", "12a0x720", "99999x10", "1280x720x3"}) {
    EXPECT_FALSE(parse_screen_size(bad, w, h)) << bad;
  }
  EXPECT_EQ(w, 1280) << "a bad size changes nothing";
}

}  // namespace
}  // namespace app
