// Renders the game's own menu and a level scene, as a player first sees them, and checks
// the pictures: not blank, sky at the top, ground at the bottom, and UI elements drawn in
// their own colour where their layout puts them. Places are taken from the scenes' layout,
// so moving a button keeps the test true as long as the button is drawn where it is laid out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/session.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/sdl/window.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/ui_pass.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"
#include "offscreen.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

struct Pixel {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& out, Pixel p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

bool is_sky(Pixel p) {
  return p.b > 170 && p.b >= p.g && p.b > p.r + 20;
}
bool is_ground(Pixel p) {
  return p.g > p.r + 20 && p.g > p.b + 20;
}
// Close to a UI colour (0..1 channels), allowing for the button plate's highlight.
bool near(Pixel p, const wb::Color& c, int tolerance = 40) {
  auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return std::abs(p.r - channel(c.r)) <= tolerance && std::abs(p.g - channel(c.g)) <= tolerance &&
         std::abs(p.b - channel(c.b)) <= tolerance;
}

class ScenePictures : public wb::test::ContentPictureTest {
 protected:
  void SetUp() override { open_game_window(kWidth, kHeight, "wb_scene_pictures"); }

  // Opens the game at `scene` with the intro already seen (as on a second start).
  void open(const std::string& scene) {
    app::Options options;
    options.content_dir = content_;
    options.data_dir = data_;
    options.cache_dir = data_ / "cache";
    options.scene = scene;
    // The UI is laid out for the window's drawable, as the windowed face does each frame.
    window_->drawable_size(options.screen_width, options.screen_height);
    std::string reason;
    ASSERT_TRUE(session_.open(options, reason)) << reason;
    // As the window does: the frame lays text out with the painter's font.
    session_.world().system<wb::UiSystem>()->set_text_measure(painter_.get());
    auto* prefs = session_.world().system<wb::Preferences>();
    ASSERT_NE(prefs, nullptr);
    prefs->set_int("IntoCut", 1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      session_.world().frame(1.0 / 60.0);
    }
  }

  void draw() {
    window_->drawable_size(width_, height_);
    renderer_->draw_scene(session_.world(), width_, height_);
    painter_->begin(width_, height_);
    wb::draw_ui(session_.world(), *painter_, width_, height_, &renderer_->view());
    painter_->flush();
    // The picture goes to a PNG file, and the checks read the file back.
    std::filesystem::path dir = std::filesystem::temp_directory_path();
    if (const char* d = std::getenv("WB_PICTURE_DIR"); d && *d) {
      dir = d;
    }
    std::filesystem::create_directories(dir);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path file = dir / (std::string(info->name()) + ".png");
    ASSERT_TRUE(wb::write_png(file, width_, height_, wb::Renderer::read_pixels(width_, height_)));
    window_->swap();
    int w = 0, h = 0, channels = 0;
    std::uint8_t* loaded = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(loaded, nullptr) << file;
    ASSERT_EQ(w, width_);
    ASSERT_EQ(h, height_);
    pixels_.assign(loaded, loaded + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(loaded);
  }

  Pixel at(wb::Vec2 p) const {
    int x = std::clamp(static_cast<int>(p.x), 0, width_ - 1);
    int y = std::clamp(static_cast<int>(p.y), 0, height_ - 1);
    const std::uint8_t* px = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {px[0], px[1], px[2]};
  }
  Pixel at_fraction(float fx, float fy) const {
    return at({fx * static_cast<float>(width_), fy * static_cast<float>(height_)});
  }

  int colour_count() const {
    std::vector<bool> seen(4096, false);
    int count = 0;
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
      int key = (pixels_[i] >> 4) << 8 | (pixels_[i + 1] >> 4) << 4 | (pixels_[i + 2] >> 4);
      count += seen[static_cast<std::size_t>(key)] ? 0 : 1;
      seen[static_cast<std::size_t>(key)] = true;
    }
    return count;
  }

  // Checks that an image is drawn in its colour a little inside its laid-out rectangle
  // (off its centre, where a label may sit).
  void expect_drawn(const wb::Object& object) {
    auto* image = object.get<wb::Image>();
    ASSERT_NE(image, nullptr) << object.path();
    ASSERT_TRUE(object.active_in_hierarchy()) << object.path();
    wb::Rect rect = wb::screen_rect_of(object);
    wb::Vec2 probe(rect.min.x + rect.width() * 0.12f, rect.center().y);
    Pixel p = at(probe);
    EXPECT_TRUE(near(p, image->color))
        << object.path() << " at " << probe.x << ", " << probe.y << " shows " << p;
  }

  app::Session session_;
  std::vector<std::uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

TEST_F(ScenePictures, MenuShowsSkyGroundTitleAndItsButtons) {
  open("Menu");
  frames(10);
  ASSERT_EQ(session_.world().active_scene().name, "Menu");
  draw();
  EXPECT_GT(colour_count(), 40) << "the menu picture is (nearly) blank";
  Pixel top = at_fraction(0.5f, 0.01f);
  EXPECT_TRUE(is_sky(top)) << top;
  Pixel bottom = at_fraction(0.5f, 0.98f);
  EXPECT_TRUE(is_ground(bottom)) << bottom;
  for (const char* path : {"/Canvas/Home/Play", "/Canvas/Home/Skins", "/Canvas/Home/Exit"}) {
    wb::Object* button = session_.world().find_path(path);
    ASSERT_NE(button, nullptr) << path;
    expect_drawn(*button);
  }
}

TEST_F(ScenePictures, LevelInPlayShowsTheWorldTheHealthBarAndTheStick) {
  open("Level2");
  frames(5);
  wb::Object* go = session_.world().find_path("/LevelUI/Start/Box/Go");
  ASSERT_NE(go, nullptr);
  ASSERT_TRUE(go->get<wb::Button>()->click());
  frames(30);
  draw();
  EXPECT_GT(colour_count(), 40) << "the level picture is (nearly) blank";
  Pixel top = at_fraction(0.36f, 0.01f);
  EXPECT_TRUE(is_sky(top)) << top;
  Pixel bottom = at_fraction(0.6f, 0.97f);
  EXPECT_TRUE(is_ground(bottom)) << bottom;

  // The player health bar, full at the start.
  const wb::TypeInfo* gameplay = session_.types().find("gameplay");
  ASSERT_NE(gameplay, nullptr);
  wb::Component* controller = session_.world().find(*gameplay);
  ASSERT_NE(controller, nullptr);
  const wb::FieldInfo* health = gameplay->find_field("health");
  ASSERT_NE(health, nullptr);
  wb::Value bar = health->get(*controller);
  auto* ref = bar.as<wb::AnyComponentRef>();
  ASSERT_TRUE(ref && ref->get());
  expect_drawn(ref->get()->object());

  // The on-screen stick: its white knob in the middle of its place.
  wb::Component* stick = nullptr;
  for (wb::Component* c : session_.world().find_all<wb::TouchJoystick>()) {
    stick = c;
  }
  ASSERT_NE(stick, nullptr);
  wb::Rect rect =
      wb::joystick_rect(*static_cast<wb::TouchJoystick*>(stick),
                        wb::Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  Pixel knob = at(rect.center());
  EXPECT_GT(knob.r, 200) << knob;
  EXPECT_GT(knob.g, 200) << knob;
  EXPECT_GT(knob.b, 200) << knob;
}

}  // namespace
