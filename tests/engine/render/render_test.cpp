// Renders a small scene through the real window, renderer and UI pass and checks the
// picture a player would see: sky above, ground below, the model in its material, the UI
// where its layout puts it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/platform/sdl/window.hpp"
#include "engine/render/ad_view.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/ui_pass.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/icon_book.hpp"
#include "engine/ui/register.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/visual/camera.hpp"
#include "engine/visual/mesh.hpp"
#include "engine/visual/model.hpp"
#include "engine/visual/register.hpp"
#include "engine/visual/view_fade.hpp"
#include "offscreen.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Pixel {
  int r, g, b;
};

class Picture {
 public:
  Picture(std::vector<std::uint8_t> rgba, int width, int height)
      : rgba_(std::move(rgba)), width_(width), height_(height) {}
  // A point outside the picture reads black, so a misplaced probe fails its check.
  Pixel at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
      return {0, 0, 0};
    }
    const std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2]};
  }
  // Pixel for pixel the same picture.
  bool operator==(const Picture& other) const = default;
  // How many distinct colours (quantised to 4 bits a channel) the picture holds.
  int colour_count() const {
    std::vector<bool> seen(4096, false);
    int count = 0;
    for (std::size_t i = 0; i + 3 < rgba_.size(); i += 4) {
      int key = (rgba_[i] >> 4) << 8 | (rgba_[i + 1] >> 4) << 4 | (rgba_[i + 2] >> 4);
      if (!seen[static_cast<std::size_t>(key)]) {
        seen[static_cast<std::size_t>(key)] = true;
        ++count;
      }
    }
    return count;
  }

 private:
  std::vector<std::uint8_t> rgba_;
  int width_, height_;
};

bool is_sky(Pixel p) {
  return p.b > 150 && p.b > p.r + 30;
}
bool is_ground(Pixel p) {
  return p.g > p.r + 25 && p.g > p.b + 25;
}
bool is_red(Pixel p) {
  return p.r > 200 && p.g < 60 && p.b < 60;
}
bool is_yellow(Pixel p) {
  return p.r > 200 && p.g > 200 && p.b < 80;
}
bool is_blue(Pixel p) {
  return p.b > p.r + 60 && p.b > p.g + 30;
}

class RenderTest : public wb::test::PictureTest {
 protected:
  void SetUp() override {
    open_window(kWidth, kHeight);
    if (!window_ready()) {
      return;
    }

    wb::register_visual_types(types_);
    wb::register_ui_types(types_);
    wb::register_visual_assets(kinds_);
    const char* source = std::getenv("WB_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    content_ = wb::Content::open(
        std::filesystem::path(source) / "tests/engine/render/testdata/content", types_, kinds_);
    for (const wb::LoadError& e : content_->errors()) {
      ADD_FAILURE() << e.text();
    }
    auto& ui =
        static_cast<wb::UiSystem&>(world_.add_system(std::make_unique<wb::UiSystem>(world_)));
    // As the window does before each frame: the UI is laid out for the drawable.
    int w = 0, h = 0;
    window_->drawable_size(w, h);
    ui.set_screen_size(static_cast<float>(w), static_cast<float>(h));
    ui.set_text_measure(painter_.get());  // the frame lays text out with the painter's font
    world_.add_system(std::make_unique<wb::ViewFade>());
    content_->install(world_);
    ASSERT_TRUE(world_.load_scene(0));
    world_.frame(1.0 / 60.0);
  }

  Picture draw(const wb::AdSurface* ads = nullptr) {
    int w = 0, h = 0;
    window_->drawable_size(w, h);
    renderer_->draw_scene(world_, w, h);
    painter_->begin(w, h);
    wb::draw_ui(world_, *painter_, w, h, &renderer_->view());
    if (ads) {
      wb::draw_ads(*ads, *painter_, w, h);
    }
    painter_->flush();
    std::vector<std::uint8_t> rgba = wb::Renderer::read_pixels(w, h);
    // WB_PICTURE_DIR=folder keeps each picture for a look.
    if (const char* dir = std::getenv("WB_PICTURE_DIR"); dir && *dir) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      wb::write_png(std::filesystem::path(dir) / (std::string(info->name()) + ".png"), w, h, rgba);
    }
    Picture picture(std::move(rgba), w, h);
    window_->swap();
    return picture;
  }

  wb::TypeRegistry types_;
  wb::AssetKinds kinds_;
  std::unique_ptr<wb::Content> content_;
  wb::World world_;
};

TEST_F(RenderTest, SkyAboveGroundBelowAndTheUiInItsPlaces) {
  Picture picture = draw();
  EXPECT_GT(picture.colour_count(), 20) << "the picture is (nearly) blank";

  for (int x : {40, kWidth / 2, kWidth - 40}) {
    Pixel top = picture.at(x, 100);
    EXPECT_TRUE(is_sky(top)) << "x " << x << ": " << top.r << " " << top.g << " " << top.b;
    Pixel bottom = picture.at(x, kHeight - 80);
    EXPECT_TRUE(is_ground(bottom))
        << "x " << x << ": " << bottom.r << " " << bottom.g << " " << bottom.b;
  }
  // The sky grows deeper towards the top.
  EXPECT_LT(picture.at(kWidth / 2, 2).r, picture.at(kWidth / 2, 120).r);

  // The red panel: 200 × 100 reference pixels at (20, 20), at half scale.
  EXPECT_TRUE(is_red(picture.at(60, 35)));
  EXPECT_FALSE(is_red(picture.at(130, 35)));
  // The bar at the bottom right, filled half way from its left edge.
  EXPECT_TRUE(is_yellow(picture.at(kWidth - 200, kHeight - 25)));
  EXPECT_FALSE(is_yellow(picture.at(kWidth - 40, kHeight - 25)));
}

// Below scale 1 the scene is drawn smaller and stretched over the window: the same places
// hold sky and ground, the scene's colours come through, and the UI keeps its full size.
TEST_F(RenderTest, ASceneDrawnAtHalfTheSizeFillsTheWindowUnderAFullSizeUi) {
  const Picture full = draw();
  EXPECT_EQ(renderer_->stats().scale, 1.0f);
  renderer_->set_resolution(wb::ResolutionScale::fixed(0.5f));
  const Picture half = draw();
  EXPECT_EQ(renderer_->stats().scale, 0.5f);
  renderer_->set_resolution(wb::ResolutionScale::fixed(1.0f));
  EXPECT_FALSE(half == full);
  EXPECT_GT(half.colour_count(), 20);
  for (int x : {2, 40, kWidth / 2, kWidth - 40, kWidth - 2}) {
    EXPECT_TRUE(is_sky(half.at(x, 100))) << x;
    EXPECT_TRUE(is_ground(half.at(x, kHeight - 80))) << x;
    EXPECT_TRUE(is_ground(half.at(x, kHeight - 2))) << x << ": stretched to the bottom edge";
  }
  EXPECT_TRUE(is_red(half.at(60, 35)));
  EXPECT_TRUE(is_yellow(half.at(kWidth - 200, kHeight - 25)));
  // The UI's edges are as sharp as at full size: the panel's are the same pixels.
  for (int x = 15; x < 260; ++x) {
    ASSERT_EQ(is_red(half.at(x, 35)), is_red(full.at(x, 35))) << x;
  }
}

TEST_F(RenderTest, SwappingTheModelsMaterialRepaintsItsSkinPartsOnly) {
  Picture before = draw();
  // The block's face, right under the screen centre, wears the blue skin.
  Pixel face = before.at(kWidth / 2, kHeight / 2 + 40);
  EXPECT_TRUE(is_blue(face)) << face.r << " " << face.g << " " << face.b;

  wb::Object* block = world_.find_path("/Block");
  ASSERT_NE(block, nullptr);
  auto* model = block->get<wb::Model>();
  ASSERT_NE(model, nullptr);
  auto yellow = std::dynamic_pointer_cast<const wb::Material>(content_->asset("materials/yellow"));
  ASSERT_TRUE(yellow);
  model->set_material(yellow);
  world_.frame(1.0 / 60.0);
  Picture after = draw();
  Pixel swapped = after.at(kWidth / 2, kHeight / 2 + 40);
  EXPECT_GT(swapped.r, 150) << swapped.r << " " << swapped.g << " " << swapped.b;
  EXPECT_GT(swapped.g, 120);
  EXPECT_LT(swapped.b, 110);
  // The ball on top has a material of its own and stays red.
  int red = 0;
  for (int y = 0; y < kHeight * 3 / 5; ++y) {
    red += is_red(after.at(kWidth / 2, y)) ? 1 : 0;
  }
  EXPECT_GT(red, 0);
}

TEST_F(RenderTest, ModelChildrenAreSceneObjectsThatMoveTheirParts) {
  wb::Object* top = world_.find_path("/Block/Top");
  ASSERT_NE(top, nullptr) << "the model makes its named children";
  Picture before = draw();
  int red_before = 0;
  for (int y = 0; y < kHeight * 3 / 5; ++y) {
    red_before += is_red(before.at(kWidth / 2, y)) ? 1 : 0;
  }
  EXPECT_GT(red_before, 0) << "the red ball on top of the block";
  // Moving the child (as a clip would) moves the ball out of the middle of the picture.
  top->transform().set_local_position({3.0f, 1.3f, 0.0f});
  Picture after = draw();
  int red_after = 0;
  for (int y = 0; y < kHeight * 3 / 5; ++y) {
    red_after += is_red(after.at(kWidth / 2, y)) ? 1 : 0;
  }
  EXPECT_EQ(red_after, 0);
}

TEST_F(RenderTest, HiddenUiObjectsAreNotDrawn) {
  wb::Object* panel = world_.find_path("/Canvas/Panel");
  ASSERT_NE(panel, nullptr);
  panel->set_active(false);
  Picture picture = draw();
  EXPECT_FALSE(is_red(picture.at(60, 35)));
}

TEST_F(RenderTest, AFullScreenAdCoversTheGame) {
  wb::AdSurface ads;
  ads.set_waits_for_player(true);
  ads.show_full_screen({"AdMob", "Test rewarded", "", true}, {});
  Picture covered = draw(&ads);
  Pixel corner = covered.at(5, kHeight / 2);
  EXPECT_LT(corner.r + corner.g + corner.b, 60) << "the game is dimmed behind the ad";
  const wb::AdSurface::Layout l = wb::AdSurface::layout(kWidth, kHeight);
  Pixel card = covered.at(static_cast<int>(l.card.center().x), static_cast<int>(l.card.max.y) - 8);
  EXPECT_GT(card.r + card.g + card.b, 600) << "the ad's light card";
}

TEST_F(RenderTest, ABannerShowsAtItsPlaceOnlyWhileVisible) {
  wb::AdSurface ads;
  int id = ads.add_banner({wb::BannerPlace::bottom, {320, 50}, "Test banner"});
  Picture hidden = draw(&ads);
  Pixel ground = hidden.at(kWidth / 2, kHeight - 3);
  EXPECT_TRUE(is_ground(ground));

  ads.set_banner_visible(id, true);
  Picture shown = draw(&ads);
  // 320 × 50 units, the shorter screen side being 400 of them: 288 × 45 pixels at the bottom.
  Pixel banner = shown.at(kWidth / 2 - 130, kHeight - 10);
  EXPECT_LT(banner.r + banner.g + banner.b, 150) << banner.r << " " << banner.g << " " << banner.b;
  EXPECT_TRUE(is_ground(shown.at(kWidth / 2 - 160, kHeight - 10))) << "only as wide as asked";
  EXPECT_TRUE(is_ground(shown.at(kWidth / 2, kHeight - 60))) << "only as tall as asked";
}

// A phone held upright: the card is narrow, and a long body wraps inside it instead of
// running past its edges.
class PortraitAd : public wb::test::PictureTest {
 protected:
  void SetUp() override { open_window(kHeight, kWidth); }
};

TEST_F(PortraitAd, ALongBodyWrapsInsideTheCard) {
  if (!window_ready()) {
    return;
  }
  int w = 0, h = 0;
  window_->drawable_size(w, h);
  ASSERT_LT(w, h);
  wb::AdSurface ads;
  ads.set_waits_for_player(true);
  ads.show_full_screen(
      {"Vexa", "Test interstitial", "Placement Interstitial_Android (test mode)", false}, {});
  painter_->begin(w, h);
  // A black frame under the ad: the back buffer keeps whatever an earlier test drew, and
  // the ad's backdrop lets a little of it through.
  painter_->rect({0.0f, 0.0f}, {static_cast<float>(w), static_cast<float>(h)},
                 {0.0f, 0.0f, 0.0f, 1.0f});
  wb::draw_ads(ads, *painter_, w, h);
  painter_->flush();
  Picture picture(wb::Renderer::read_pixels(w, h), w, h);
  window_->swap();
  const wb::AdSurface::Layout l = wb::AdSurface::layout(w, h);
  int lit_outside = 0, lit_inside = 0;
  for (int y = static_cast<int>(l.card.center().y); y < static_cast<int>(l.single.min.y); ++y) {
    for (int x = 0; x < w; ++x) {
      const Pixel p = picture.at(x, y);
      const bool in_card = x > l.card.min.x + 2 && x < l.card.max.x - 2;
      const bool beside_card = x < l.card.min.x - 2 || x > l.card.max.x + 2;
      if (beside_card && p.r + p.g + p.b > 60) {
        ++lit_outside;
      }
      if (in_card && p.r + p.g + p.b < 400) {
        ++lit_inside;  // the body's dark letters on the light card
      }
    }
  }
  EXPECT_EQ(lit_outside, 0) << "the body runs past the card";
  EXPECT_GT(lit_inside, 100) << "the body is drawn";
}

bool is_magenta(Pixel p) {
  return p.r > 200 && p.b > 200 && p.g < 80;
}

TEST_F(RenderTest, ACanvasBelowASceneObjectFloatsAtItsPlaceInTheWorld) {
  Picture picture = draw();
  wb::Object* sign = world_.find_path("/Sign");
  ASSERT_NE(sign, nullptr);
  wb::Vec2 at;
  ASSERT_TRUE(renderer_->view().to_screen(sign->transform().position(), kWidth, kHeight, at));
  EXPECT_TRUE(is_magenta(picture.at(static_cast<int>(at.x), static_cast<int>(at.y))));
  // Half of a 2 m wide panel: about a metre to either side, far less than the screen.
  int magenta = 0;
  for (int x = 0; x < kWidth; ++x) {
    magenta += is_magenta(picture.at(x, static_cast<int>(at.y))) ? 1 : 0;
  }
  EXPECT_GT(magenta, 10);
  EXPECT_LT(magenta, kWidth / 4);

  // Behind the eye it is not drawn at all.
  sign->transform().set_position({-3, 2.5f, -20});
  Picture behind = draw();
  int left = 0;
  for (int y = 0; y < kHeight; y += 4) {
    for (int x = 0; x < kWidth; x += 4) {
      left += is_magenta(behind.at(x, y)) ? 1 : 0;
    }
  }
  EXPECT_EQ(left, 0);
}

// A health bar floating in the world never covers the screen's panels and controls, though
// its canvas comes later in the scene: the pause panel hides it.
TEST_F(RenderTest, AFloatingCanvasLiesUnderTheScreensPanels) {
  wb::Object* canvas = world_.find_path("/Canvas");
  wb::Object* sign = world_.find_path("/Sign");
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(sign, nullptr);
  wb::Object& pause = world_.create_object("Pause", canvas);
  auto& rect = pause.add<wb::UiRect>();
  rect.anchor_min = {0, 0};
  rect.anchor_max = {1, 1};
  rect.size = {0, 0};
  pause.add<wb::Image>().color = wb::Color{0.1f, 0.2f, 0.9f, 1.0f};
  world_.awaken(pause);
  world_.frame(1.0 / 60.0);
  Picture picture = draw();
  wb::Vec2 at;
  ASSERT_TRUE(renderer_->view().to_screen(sign->transform().position(), kWidth, kHeight, at));
  EXPECT_TRUE(is_blue(picture.at(static_cast<int>(at.x), static_cast<int>(at.y))));
}

// A wall between the follow camera and the player it follows is drawn see-through, so the
// player shows through it; with nobody followed the same wall hides what is behind it.
TEST_F(RenderTest, AWallBetweenTheFollowCameraAndThePlayerIsSeeThrough) {
  auto look = [&](const char* path) {
    return std::dynamic_pointer_cast<const wb::Material>(content_->asset(path));
  };
  auto one_part = [](wb::Shape shape, wb::Vec3 at, wb::Vec3 size,
                     std::shared_ptr<const wb::Material> material) {
    auto mesh = std::make_shared<wb::Mesh>();
    wb::MeshPart part;
    part.shape = shape;
    part.position = at;
    part.size = size;
    part.material = std::move(material);
    mesh->parts = {part};
    return mesh;
  };
  wb::Object& player = world_.create_object("Player");
  player.transform().set_position({0, 0, 6});
  player.add<wb::Model>().set_mesh(
      one_part(wb::Shape::sphere, {0, 0.5f, 0}, wb::Vec3(1.2f), look("materials/yellow")));
  wb::Object& wall = world_.create_object("Wall");
  wall.transform().set_position({0, 0, 3.5f});
  wall.add<wb::Model>().set_mesh(
      one_part(wb::Shape::box, {0, 1.5f, 0}, {2.5f, 3, 0.3f}, look("materials/blue")));
  world_.awaken(player);
  world_.awaken(wall);
  wb::Object* eye = world_.find_path("/Camera");
  ASSERT_NE(eye, nullptr);
  auto& follow = eye->add<wb::FollowCamera>();
  follow.target = player.ref();
  follow.distance = 5.0f;  // the eye rests at (0, 1.5, 1), looking at the ball's middle
  follow.height = 1.5f;
  follow.look_height = 0.5f;
  follow.smoothing = 0.0f;
  // The fade eases in over a fifth of a second: a few frames at 1/60 s settle it.
  auto settled = [&]() {
    for (int i = 0; i < 15; ++i) {
      world_.frame(1.0 / 60.0);
      draw();
    }
    return draw();
  };
  world_.frame(1.0 / 60.0);
  Picture first = draw();
  Pixel start = first.at(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(is_blue(start)) << "the first frame of the fade is still nearly solid";

  Picture through = settled();
  EXPECT_EQ(renderer_->stats().faded, 1);
  Pixel centre = through.at(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, centre.b) << "the yellow ball shows: " << centre.r << " " << centre.g << " "
                                << centre.b;
  EXPECT_GT(centre.g, centre.b);
  // The wall is still there to see, a bluish veil beside the ball.
  Pixel veil = through.at(kWidth / 2 - 70, kHeight / 2 + 40);
  EXPECT_GT(veil.b, veil.r) << veil.r << " " << veil.g << " " << veil.b;

  follow.target = wb::ObjectRef();  // the camera stays put, following nobody
  Picture solid = settled();
  EXPECT_EQ(renderer_->stats().faded, 0);
  Pixel hidden = solid.at(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(is_blue(hidden)) << "the wall hides the ball";
  EXPECT_GT(centre.r, hidden.r + 60);
}

// A button that cannot be pressed shows its padlock; once it opens the padlock goes.
TEST_F(RenderTest, ALockedButtonShowsItsPadlockAndAnOpenOneDoesNot) {
  wb::Object* canvas = world_.find_path("/Canvas");
  ASSERT_NE(canvas, nullptr);
  wb::Object& plate = world_.create_object("Level", canvas);
  auto& rect = plate.add<wb::UiRect>();
  rect.size = {200, 200};
  plate.add<wb::Image>().color = wb::Color{0.2f, 0.2f, 0.2f, 1.0f};
  auto& button = plate.add<wb::Button>();
  button.set_interactable(false);
  wb::Object& lock = world_.create_object("Lock", &plate);
  lock.add<wb::UiRect>().size = {120, 120};
  auto& padlock = lock.add<wb::Image>();
  padlock.sprite = "lock";
  padlock.color = wb::Color{1.0f, 0.9f, 0.0f, 1.0f};
  world_.awaken(plate);
  world_.frame(1.0 / 60.0);

  // The canvas is at half scale: the padlock's body is just below the button's middle.
  const int x = kWidth / 2, y = kHeight / 2 + 10;
  Picture locked = draw();
  EXPECT_TRUE(is_yellow(locked.at(x, y)));
  button.set_interactable(true);
  world_.frame(1.0 / 60.0);
  Picture open = draw();
  EXPECT_FALSE(is_yellow(open.at(x, y)));
}

// The game's icons are the UI's book: an image whose sprite names one draws its shapes in
// the image's colour and shades; a name of nothing draws a plain rounded box.
TEST_F(RenderTest, AnIconOfTheBookIsDrawnByItsName) {
  auto* ui = world_.system<wb::UiSystem>();
  ASSERT_NE(ui, nullptr);
  // A yellow disc with a dark dot to its right, in the icon's square.
  ui->icons().add("target",
                  {wb::icon::disc({0.0f, 0.0f}, 0.4f), wb::icon::disc({0.7f, 0.0f}, 0.2f, -0.8f)});
  wb::Object* canvas = world_.find_path("/Canvas");
  ASSERT_NE(canvas, nullptr);
  auto picture_of = [&](const char* name, wb::Vec2 at) {
    wb::Object& o = world_.create_object(name, canvas);
    auto& rect = o.add<wb::UiRect>();
    rect.position = at;
    rect.size = {200, 200};
    auto& image = o.add<wb::Image>();
    image.sprite = name;
    image.color = wb::Color{1.0f, 0.9f, 0.0f, 1.0f};
    world_.awaken(o);
    return &o;
  };
  wb::Object* target = picture_of("target", {-300, 0});
  wb::Object* nothing = picture_of("no_such_icon", {300, 0});
  world_.frame(1.0 / 60.0);
  Picture picture = draw();
  const wb::Rect t = wb::screen_rect_of(*target);
  const wb::Vec2 c = t.center();
  const float r = t.width() * 0.5f;
  EXPECT_TRUE(is_yellow(picture.at(static_cast<int>(c.x), static_cast<int>(c.y))));
  const Pixel dot = picture.at(static_cast<int>(c.x + 0.7f * r), static_cast<int>(c.y));
  EXPECT_LT(dot.r + dot.g + dot.b, 200) << "the shaded dot is dark";
  EXPECT_FALSE(is_yellow(picture.at(static_cast<int>(t.min.x + 3), static_cast<int>(t.min.y + 3))))
      << "outside its shapes the icon leaves the picture alone";
  const wb::Rect n = wb::screen_rect_of(*nothing);
  EXPECT_TRUE(
      is_yellow(picture.at(static_cast<int>(n.min.x + r * 0.5f), static_cast<int>(n.center().y))))
      << "an unknown name fills its box";
}

// Repeated props are what levels are made of: each part of them is drawn in one instanced
// draw call, and the blob shadows in one more, with the picture of drawing them one by one;
// one out of view is left out. A prop faded in the follow camera's way leaves its batch and
// is drawn see-through.
TEST_F(RenderTest, RepeatedPropsDrawInOneCallPerPartAndLookAsDrawnOneByOne) {
  auto look = [&](const char* path) {
    return std::dynamic_pointer_cast<const wb::Material>(content_->asset(path));
  };
  auto tree = std::make_shared<wb::Mesh>();
  tree->shadow = 0.5f;
  wb::MeshPart trunk;
  trunk.shape = wb::Shape::cylinder;
  trunk.position = {0, 0.5f, 0};
  trunk.size = {0.3f, 1, 0.3f};
  trunk.material = look("materials/red");
  wb::MeshPart crown = trunk;
  crown.shape = wb::Shape::cone;
  crown.position = {0, 1.5f, 0};
  crown.size = {1, 1.2f, 1};
  crown.material = look("materials/yellow");
  tree->parts = {trunk, crown};

  struct Drawn {
    Picture picture;
    wb::RenderStats stats;
  };
  auto draw_with = [&](bool instancing) {
    renderer_->set_instancing(instancing);
    Picture picture = draw();
    return Drawn{std::move(picture), renderer_->stats()};
  };
  const Drawn alone = draw_with(true);
  ASSERT_TRUE(renderer_->instancing()) << "OpenGL 3.3 and OpenGL ES 3.0 have instanced arrays";
  const Drawn alone_one_by_one = draw_with(false);

  constexpr int kTrees = 8;
  for (int i = 0; i < kTrees; ++i) {
    wb::Object& prop = world_.create_object("Tree");
    prop.transform().set_position({-3.5f + static_cast<float>(i), 0, 3.0f + 0.5f * (i % 3)});
    prop.add<wb::Model>().set_mesh(tree);
    world_.awaken(prop);
  }
  world_.frame(1.0 / 60.0);
  const Drawn batched = draw_with(true);
  const Drawn one_by_one = draw_with(false);
  EXPECT_EQ(batched.stats.draw_calls, alone.stats.draw_calls + 2) << "a call per part";
  EXPECT_EQ(batched.stats.batches, 2);
  EXPECT_EQ(batched.stats.batched_parts, 2 * kTrees);
  EXPECT_EQ(batched.stats.parts, alone.stats.parts + 2 * kTrees);
  EXPECT_EQ(batched.stats.shadows, alone.stats.shadows + kTrees) << "in the one shadow call";
  EXPECT_EQ(one_by_one.stats.draw_calls, alone_one_by_one.stats.draw_calls + 3 * kTrees);
  EXPECT_EQ(one_by_one.stats.batches, 0);
  EXPECT_EQ(one_by_one.stats.parts, batched.stats.parts);
  EXPECT_EQ(one_by_one.stats.triangles, batched.stats.triangles);
  EXPECT_TRUE(batched.picture == one_by_one.picture);

  // One more behind the eye draws nothing: its parts and shadow are left out, calls and all.
  wb::Object& behind = world_.create_object("Tree");
  behind.transform().set_position({0, 0, -12});
  behind.add<wb::Model>().set_mesh(tree);
  world_.awaken(behind);
  world_.frame(1.0 / 60.0);
  const Drawn unseen = draw_with(true);
  EXPECT_EQ(unseen.stats.culled, batched.stats.culled + 3);
  EXPECT_EQ(unseen.stats.parts, batched.stats.parts);
  EXPECT_EQ(unseen.stats.draw_calls, batched.stats.draw_calls);
  EXPECT_TRUE(unseen.picture == batched.picture);

  // The player behind the fourth tree, the follow camera in front: that tree fades.
  wb::Object& player = world_.create_object("Player");
  player.transform().set_position({-0.5f, 0, 7});
  wb::MeshPart ball = trunk;
  ball.shape = wb::Shape::sphere;
  ball.size = wb::Vec3(0.8f);
  ball.material = look("materials/blue");
  auto ball_mesh = std::make_shared<wb::Mesh>();
  ball_mesh->parts = {ball};
  player.add<wb::Model>().set_mesh(ball_mesh);
  world_.awaken(player);
  wb::Object* eye = world_.find_path("/Camera");
  ASSERT_NE(eye, nullptr);
  auto& follow = eye->add<wb::FollowCamera>();
  follow.target = player.ref();
  follow.distance = 12.0f;  // far enough back for every tree to stay in view
  follow.height = 1.5f;
  follow.look_height = 0.8f;
  follow.smoothing = 0.0f;
  for (int i = 0; i < 20; ++i) {
    world_.frame(1.0 / 60.0);
  }
  const Drawn faded = draw_with(true);
  const Drawn faded_one_by_one = draw_with(false);
  EXPECT_EQ(faded.stats.faded, 1);
  EXPECT_EQ(faded.stats.batches, 2);
  EXPECT_EQ(faded.stats.batched_parts, 2 * (kTrees - 1)) << "the faded tree is drawn alone";
  EXPECT_TRUE(faded.picture == faded_one_by_one.picture);
  EXPECT_FALSE(faded.picture == batched.picture);
}

}  // namespace
