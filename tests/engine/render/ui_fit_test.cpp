// Screen canvases fit the window they are drawn in: a layout made for a landscape reference
// follows the width on a portrait screen and the height on a wide one; canvases in the
// world keep their own rule.

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/ui_pass.hpp"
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
    wb::fit_canvases(world, c.width, c.height);
    EXPECT_NEAR(screen.scale(), c.scale, 1e-4f) << c.width << "x" << c.height;
    EXPECT_LE(1920.0f * screen.scale(), static_cast<float>(c.width) + 0.5f);
    EXPECT_LE(1080.0f * screen.scale(), static_cast<float>(c.height) + 0.5f);
    EXPECT_FLOAT_EQ(in_world.match, 0.5f) << "a canvas in the world keeps its own match";
  }
}

}  // namespace
