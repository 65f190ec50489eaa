// The menu, the skin screen and a level in play drawn in a window of each screen shape a
// player meets (1280 × 720, 800 × 480, 720 × 1280 portrait, 2400 × 1080), and checked on
// the picture: every shown button lies inside the window, no two overlap, each is at least
// a fingertip (48 px) on its short side and drawn in its own colour where it is laid out;
// in the level nothing of the UI is drawn across the player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/session.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/sdl/window.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/ui_pass.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_values.hpp"
#include "offscreen.hpp"

namespace {

// Each pairing of a screen with a window shape becomes one test. It opens a session on the
// screen's scene, steps frames, clicks through the listed buttons, then draws the scene and the UI
// once and reads the pixels back. The rectangles of the layout are checked by arithmetic, and the
// picture is sampled at points worked out from those same rectangles, so layout and drawing have
// to agree. The window opens first, because its drawable size feeds both the layout and the
// drawing.
constexpr float kFingertip = 48.0f;  // pixels

struct Shape {
  const char* name;
  int width, height;
};

// `presses` holds object paths that are clicked in order after the scene has started; an empty
// list means the scene is pictured as it opens.
struct Screen {
  const char* name;
  const char* scene;
  std::vector<const char*> presses;
};

struct Case {
  Shape shape;
  Screen screen;
};

const Shape kShapes[] = {{"Wide720p", 1280, 720},
                         {"Small", 800, 480},
                         {"Portrait", 720, 1280},
                         {"LongPhone", 2400, 1080}};
const Screen kScreens[] = {
    {"Menu", "Menu", {}},
    {"Skins", "Menu", {"/Canvas/Home/Skins"}},
    {"LevelInPlay", "Level2", {"/LevelUI/Start/Box/Go"}},
};

// The product of the two tables, 3 screens by 4 shapes, gives 12 cases, so a new row in either
// table is tested against the whole of the other.
std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const Screen& screen : kScreens) {
    for (const Shape& shape : kShapes) {
      cases.push_back({shape, screen});
    }
  }
  return cases;
}

// Half a pixel of slack absorbs rounding in the layout: in a 1280 wide window a right edge at
// 1280.4 still passes and 1280.6 does not.
bool inside(const wb::Rect& r, int width, int height) {
  return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= width + 0.5f &&
         r.max.y <= height + 0.5f;
}

// Rectangles must intrude on each other by more than half a pixel on both axes. With one ending at
// x = 100, a neighbour starting at 100 is apart (100 < 99.5 is false), while one starting at 99
// overlaps if their heights also cross.
bool overlap(const wb::Rect& a, const wb::Rect& b) {
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
         b.min.y < a.max.y - 0.5f;
}

// Climbs the parent chain from `o`, starting with `o` itself, so an object counts as within
// itself.
bool within(const wb::Object& o, const wb::Object& root) {
  for (const wb::Object* p = &o; p; p = p->parent()) {
    if (p == &root) {
      return true;
    }
  }
  return false;
}

class ShapePictures : public wb::test::ContentPictureTest,
                      public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    const Shape& shape = GetParam().shape;
    open_game_window(shape.width, shape.height, "wb_shape_pictures");
  }

  app::Session session_;
};

TEST_P(ShapePictures, ButtonsLieInsideApartAndLargeEnoughAndAreDrawnWhereTheyAreLaidOut) {
  const Shape& shape = GetParam().shape;
  const Screen& screen = GetParam().screen;
  int width = 0, height = 0;
  window_->drawable_size(width, height);
  // A window system may grant another size than the one asked for. The test stops then, since the
  // later checks would speak of a shape that was not drawn.
  ASSERT_EQ(width, shape.width);
  ASSERT_EQ(height, shape.height);

  app::Options options;
  options.content_dir = content_;
  options.data_dir = data_;
  options.cache_dir = data_ / "cache";
  options.scene = screen.scene;
  options.screen_width = width;
  options.screen_height = height;
  std::string reason;
  ASSERT_TRUE(session_.open(options, reason)) << reason;
  wb::World& world = session_.world();
  // Marks the intro as seen. It comes after open(), which sets up the world holding the
  // preferences, and before the first frame, so no frame runs with the intro unseen.
  world.system<wb::Preferences>()->set_int("IntoCut", 1);
  auto* ui = world.system<wb::UiSystem>();
  ASSERT_NE(ui, nullptr);
  // Set before any frame, so that text is measured with the font it is later drawn in.
  ui->set_text_measure(painter_.get());  // as the window does
  // The screen size is handed over before each step, so each frame is laid out for this window. A
  // step is 1/60 s of game time, whatever the real time taken.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      ui->set_screen_size(static_cast<float>(width), static_cast<float>(height));
      world.frame(1.0 / 60.0);
    }
  };
  frames(5);
  for (const char* path : screen.presses) {
    // The path is looked up only when its turn comes, after the previous press has had its two
    // frames, so an entry may name something that an earlier press brings up.
    wb::Object* object = world.find_path(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->get<wb::Button>()->click()) << path;
    frames(2);
  }
  // Half a second of game time (30 / 60) lets the last press take effect before the picture is
  // taken.
  frames(30);

  // The UI is painted over the finished scene, and the flush must come before the pixels are read,
  // or whatever the painter still holds would be absent from them.
  renderer_->draw_scene(world, width, height);
  painter_->begin(width, height);
  wb::draw_ui(world, *painter_, width, height, &renderer_->view());
  painter_->flush();
  // Read before the swap, because a back buffer's contents are not guaranteed afterwards.
  const std::vector<std::uint8_t> pixels = wb::Renderer::read_pixels(width, height);
  // The file is only for looking at, and is named like Menu_Small.png; the checks below use the
  // pixels in memory.
  if (const char* dir = std::getenv("WB_PICTURE_DIR"); dir && *dir) {
    std::filesystem::create_directories(dir);
    std::filesystem::path file =
        std::filesystem::path(dir) / (std::string(screen.name) + "_" + shape.name + ".png");
    EXPECT_TRUE(wb::write_png(file, width, height, pixels));
  }
  window_->swap();
  // Clamps the point into the picture and finds its four bytes. In a 1280 wide picture, (10, 2)
  // starts at byte (2 * 1280 + 10) * 4 = 10280. Alpha is not read.
  auto pixel_at = [&](wb::Vec2 p) {
    int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
    int y = std::clamp(static_cast<int>(p.y), 0, height - 1);
    const std::uint8_t* px = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return wb::Color{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f};
  };

  std::vector<const wb::Object*> buttons;
  for (const wb::Object* object : ui->draw_list()) {
    const wb::Button* b = object->get<wb::Button>();
    if (b && b->live()) {
      buttons.push_back(object);
    }
  }
  // Without this, a screen that shows no live button would pass, as the loop below would have
  // nothing to check.
  ASSERT_FALSE(buttons.empty());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const wb::Object& button = *buttons[i];
    const wb::Rect r = wb::screen_rect_of(button);
    EXPECT_TRUE(inside(r, width, height)) << button.path() << " reaches outside the window";
    // The shorter side decides: a 200 by 40 button fails although it is wide.
    EXPECT_GE(std::min(r.width(), r.height()), kFingertip) << button.path() << " is too small";
    // Starting at i + 1 compares each pair once and keeps a button from being compared with
    // itself.
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      // A button nested in another naturally lies over it, so pairs related by parentage, in
      // either direction, are exempt.
      if (!within(*buttons[j], button) && !within(button, *buttons[j])) {
        EXPECT_FALSE(overlap(r, wb::screen_rect_of(*buttons[j])))
            << button.path() << " overlaps " << buttons[j]->path();
      }
    }
    // The plate's own colour a little in from its left edge, clear of the caption; a
    // button under another one's tint (a dimmed locked level) is left to its own tests.
    if (const wb::Image* image = button.get<wb::Image>(); image && !image->sprite.empty()) {
      const wb::Button* b = button.get<wb::Button>();
      if (!b->interactable()) {
        continue;
      }
      // For a button from x = 100 to x = 300 the sample is at 100 + 200 * 0.12 = 124, halfway
      // down.
      const wb::Color seen = pixel_at({r.min.x + r.width() * 0.12f, r.center().y});
      const wb::Color want = image->color;
      // Each channel may be off by 40 of 255 steps, about 0.16, because the plate's shading shifts
      // the flat colour.
      const float tolerance = 40.0f / 255.0f;
      EXPECT_TRUE(std::abs(seen.r - want.r) <= tolerance &&
                  std::abs(seen.g - want.g) <= tolerance && std::abs(seen.b - want.b) <= tolerance)
          << button.path() << " is not drawn where it is laid out: " << wb::format_color(seen)
          << " instead of " << wb::format_color(want);
    }
  }

  // In play nothing of the UI but the full-screen layers lies across the player.
  if (wb::Object* player = world.find_with_tag("Player")) {
    wb::Vec2 at;
    ASSERT_TRUE(renderer_->view().to_screen(player->transform().position() + wb::Vec3(0, 0.5f, 0),
                                            width, height, at));
    // A rectangle with both corners at the same point turns inside() into a test of that point.
    EXPECT_TRUE(inside(wb::Rect{at, at}, width, height)) << "the player is off the screen";
    const wb::Rect whole{wb::Vec2(0.0f),
                         wb::Vec2(static_cast<float>(width), static_cast<float>(height))};
    for (const wb::Object* object : ui->draw_list()) {
      const wb::Image* image = object->get<wb::Image>();
      const wb::Text* text = object->get<wb::Text>();
      // An object in the draw list with neither a live image nor live text is passed over; the
      // checks here concern pictures and captions.
      if (!(image && image->live()) && !(text && text->live())) {
        continue;
      }
      const wb::Rect r = wb::screen_rect_of(*object);
      // A layer is exempt only if it reaches all four window edges, with no slack: in a 1280 wide
      // window one that ends at x = 1279 is treated as an ordinary element.
      if (r.min.x <= whole.min.x && r.min.y <= whole.min.y && r.max.x >= whole.max.x &&
          r.max.y >= whole.max.y) {
        continue;  // a full-screen layer, not something printed over the player
      }
      EXPECT_FALSE(r.contains(at)) << object->path() << " is drawn across the player";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapePictures, ::testing::ValuesIn(all_cases()),
                         [](const auto& param_info) {
                           // Gives names such as Portrait's Skins_Portrait. GoogleTest accepts
                           // only letters, digits and underscores here and needs each name to be
                           // unique, which binds the `name` fields of both tables.
                           return std::string(param_info.param.screen.name) + "_" +
                                  param_info.param.shape.name;
                         });

}  // namespace
