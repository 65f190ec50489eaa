// Screen canvases fit the screen the UiSystem is told of: a layout made for a landscape
// reference follows the width on a portrait screen and the height on a wide one; canvases
// in the world are laid out at their reference size whatever the screen; a canvas that shows
// up during a frame is fitted by the frame, before anything draws or hit tests.

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

TEST(FitCanvases, TheReferenceLayoutStaysInsideTheScreen) {
  wb::World world;
  auto& ui = static_cast<wb::UiSystem&>(world.add_system(std::make_unique<wb::UiSystem>(world)));
  wb::Object& root = world.create_object("Canvas");
  auto& screen = root.add<wb::Canvas>();
  wb::Object& sign = world.create_object("Sign");
  wb::Object& board = world.create_object("Board", &sign);
  auto& in_world = board.add<wb::Canvas>();
  world.awaken(root);
  world.awaken(sign);

  struct Case {
    int width, height;
    float scale;  // screen pixels per reference pixel of the 1920 × 1080 layout
  };
  const Case cases[] = {
      {720, 1280, 720.0f / 1920.0f},    // portrait: the width decides
      {1280, 1024, 1280.0f / 1920.0f},  // 5:4: still the width
      {1280, 720, 720.0f / 1080.0f},    // the reference shape
      {2340, 1080, 1.0f},               // a wide phone: the height decides
  };
  for (const Case& c : cases) {
    ui.set_screen_size(static_cast<float>(c.width), static_cast<float>(c.height));
    EXPECT_NEAR(screen.scale(), c.scale, 1e-4f) << c.width << "x" << c.height;
    EXPECT_LE(1920.0f * screen.scale(), static_cast<float>(c.width) + 0.5f);
    EXPECT_LE(1080.0f * screen.scale(), static_cast<float>(c.height) + 0.5f);
    EXPECT_FLOAT_EQ(in_world.match, 0.5f) << "a canvas in the world keeps its own match";
  }
}

// A health bar over an animal is sized in metres: laid out for the screen, it came out nearly
// twice as wide over the same animal on a phone held upright.
TEST(FitCanvases, ACanvasInTheWorldIsLaidOutAtItsReferenceSizeOnEveryScreen) {
  wb::World world;
  auto& ui = static_cast<wb::UiSystem&>(world.add_system(std::make_unique<wb::UiSystem>(world)));
  wb::Object& enemy = world.create_object("Enemy");
  wb::Object& over = world.create_object("Over", &enemy);
  over.add<wb::Canvas>();  // 1920 × 1080
  wb::Object& bar = world.create_object("Bar", &over);
  auto& rect = bar.add<wb::UiRect>();
  rect.size = {1500, 120};  // centred in the canvas
  world.awaken(enemy);

  for (auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {390, 844}, {2340, 1080}}) {
    ui.set_screen_size(static_cast<float>(width), static_cast<float>(height));
    world.frame(1.0 / 60.0);
    const wb::Rect r = rect.screen_rect();
    EXPECT_FLOAT_EQ(r.size().x, 1500.0f) << width << "x" << height;
    EXPECT_FLOAT_EQ(r.size().y, 120.0f) << width << "x" << height;
    EXPECT_FLOAT_EQ(r.min.x, 210.0f) << width << "x" << height;
  }
}

TEST(FitCanvases, ACanvasShownDuringAFrameIsFittedByThatFrame) {
  wb::World world;
  auto& ui = static_cast<wb::UiSystem&>(world.add_system(std::make_unique<wb::UiSystem>(world)));
  ui.set_screen_size(720, 1280);
  wb::Object& late = world.create_object("Late");
  auto& canvas = late.add<wb::Canvas>();
  late.set_active(false);
  world.awaken(late);
  late.set_active(true);  // as a behaviour would show its panel
  EXPECT_FLOAT_EQ(canvas.match, 0.5f) << "not fitted before the frame's end";
  world.frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(canvas.match, 0.0f);
}

}  // namespace
