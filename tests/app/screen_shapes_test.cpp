// The game's screens on the four screen shapes a player meets (1280 × 720, 800 × 480,
// 720 × 1280 portrait and a 2400 × 1080 wide phone): every shown button lies inside the
// window and no two shown buttons overlap, on the menu's panels, the skin screen and a
// level's panels; on every shape, portrait as well as landscape, every button is at least
// 48 px on its short side, a fingertip. The smallest button side on each shape is printed
// as a figure. No shown button, and in a level in play no control of any of the four
// layouts, lies under a banner that the ads put up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/session.hpp"
#include "engine/core/object.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/notice.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ads/GoogleAdMobController.hpp"
#include "game/play/gameplay.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

struct Shape {
  int width, height;
};
constexpr float kFingertip = 48.0f;  // pixels
constexpr Shape kShapes[] = {{1280, 720}, {800, 480}, {720, 1280}, {2400, 1080}};

// A screen of the game: the scene, then the buttons pressed to reach it, then the level's
// end panel that opens (as a clear or a defeat opens it), if any.
struct Screen {
  const char* name;
  const char* scene;
  std::vector<const char*> presses;
  void (game::gameplay::*ends)() = nullptr;
};

const Screen kScreens[] = {
    {"menu home", "Menu", {}},
    {"level choice", "Menu", {"/Canvas/Home/Play", "/Canvas/Levels/Level1"}},
    {"skins", "Menu", {"/Canvas/Home/Skins"}},
    {"skins, buying", "Menu", {"/Canvas/Home/Skins", "/Canvas/Skins/Right"}},
    {"purchase question",
     "Menu",
     {"/Canvas/Home/Skins", "/Canvas/Skins/Right", "/Canvas/Skins/Buy"}},
    {"settings", "Menu", {"/Canvas/Home/Settings"}},
    {"exit question", "Menu", {"/Canvas/Home/Exit"}},
    {"how to play", "Menu", {"/Canvas/Home/Settings", "/Canvas/Settings/HowToPlay"}},
    {"classic menu",
     "Menu",
     {"/Canvas/Home/Settings", "/Canvas/Settings/ClassicMenu", "/Canvas/Main/Places",
      "/Canvas/Levels/Back"}},
    {"classic levels",
     "Menu",
     {"/Canvas/Home/Settings", "/Canvas/Settings/ClassicMenu", "/Canvas/Main/Places"}},
    {"classic settings",
     "Menu",
     {"/Canvas/Home/Settings", "/Canvas/Settings/ClassicMenu", "/Canvas/Main/Settings"}},
    {"level start", "Level2", {}},
    {"level in play", "Level2", {"/LevelUI/Start/Box/Go"}},
    {"level paused", "Level2", {"/LevelUI/Start/Box/Go", "/LevelUI/Play/PauseButton"}},
    {"ammunition shop", "Level2", {"/LevelUI/Start/Box/Go", "/LevelUI/Play/ShopButton"}},
    {"level clear", "Level2", {"/LevelUI/Start/Box/Go"}, &game::gameplay::clear_screen},
    {"level failed", "Level2", {"/LevelUI/Start/Box/Go"}, &game::gameplay::Failed_screen},
};

// Frames enough for the ad networks to start and a screen's banner to load and show.
void run_until_banners_show(wb::World& world) {
  for (int i = 0; i < 180; ++i) {
    world.frame(1.0 / 60.0);
  }
}

// Opens `screen` in a session of the real game whose save lives in `data`.
void open_screen(Session& session, const std::filesystem::path& data, const Screen& screen) {
  Options o = test::real_game_options(data);
  o.scene = screen.scene;
  std::string reason;
  ASSERT_TRUE(session.open(o, reason)) << reason;
  wb::World& world = session.world();
  world.system<wb::Preferences>()->set_int("IntoCut", 3);
  world.frame(1.0 / 60.0);
  for (const char* path : screen.presses) {
    // As a player does, wait for the button to show (a scene may load behind a loading bar).
    wb::Object* object = world.find_path(path);
    for (int i = 0; i < 600 && !(object && object->active_in_hierarchy()); ++i) {
      world.frame(1.0 / 60.0);
      object = world.find_path(path);
    }
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->get<wb::Button>()->click()) << path;
    world.frame(1.0 / 60.0);
  }
  if (screen.ends) {
    // A level ends after a while of play: by then the ad networks have started, so the end
    // panel's rectangle banner shows.
    run_until_banners_show(world);
    game::gameplay* play = world.find<game::gameplay>();
    ASSERT_NE(play, nullptr);
    (play->*screen.ends)();
  }
  world.frame(1.0 / 60.0);
}

bool inside(const wb::Rect& r, const Shape& s) {
  return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= s.width + 0.5f &&
         r.max.y <= s.height + 0.5f;
}

bool overlap(const wb::Rect& a, const wb::Rect& b) {
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
         b.min.y < a.max.y - 0.5f;
}

bool inside_tree_of(const wb::Object& o, const wb::Object& root) {
  for (const wb::Object* p = &o; p; p = p->parent()) {
    if (p == &root) {
      return true;
    }
  }
  return false;
}

// True when what lies on top at the object's centre is neither the object's own tree nor
// another button: a panel's backdrop in front of it.
bool behind_a_panel(const wb::UiSystem& ui, const wb::Object& object) {
  const wb::Object* top = ui.top_element(wb::screen_rect_of(object).center());
  if (!top || inside_tree_of(*top, object)) {
    return false;
  }
  for (const wb::Object* p = top; p; p = p->parent()) {
    if (const wb::Button* b = p->get<wb::Button>(); b && b->live()) {
      return false;
    }
  }
  return true;
}

class ScreenShapes : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_SOURCE(); }

  test::TempDir data_;
};

TEST_F(ScreenShapes, ShownButtonsLieInsideTheWindowAndNeverOverlap) {
  struct Smallest {
    float side = 1e9f;
    std::string what;
  };
  Smallest smallest[std::size(kShapes)];
  for (const Screen& screen : kScreens) {
    Session session;
    ASSERT_NO_FATAL_FAILURE(open_screen(session, data_.path(), screen));
    wb::World& world = session.world();
    auto* ui = world.system<wb::UiSystem>();
    ASSERT_NE(ui, nullptr);

    for (std::size_t s = 0; s < std::size(kShapes); ++s) {
      const Shape& shape = kShapes[s];
      SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      // Setting the screen fits the canvases to it, as the window does before a frame.
      ui->set_screen_size(static_cast<float>(shape.width), static_cast<float>(shape.height));
      // The buttons a pointer can reach: shown, and not behind a panel in front (a
      // question's backdrop covers the screen behind it on purpose). A button over another
      // button does not hide it: that is an overlap.
      std::vector<const wb::Object*> buttons;
      for (const wb::Object* object : ui->draw_list()) {
        const wb::Button* b = object->get<wb::Button>();
        if (b && b->live() && !behind_a_panel(*ui, *object)) {
          buttons.push_back(object);
        }
      }
      ASSERT_FALSE(buttons.empty());
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        const wb::Rect a = wb::screen_rect_of(*buttons[i]);
        EXPECT_TRUE(inside(a, shape)) << buttons[i]->path() << " reaches outside the window";
        const float side = std::min(a.width(), a.height());
        EXPECT_GE(side, kFingertip) << buttons[i]->path() << " is too small to hit";
        if (side < smallest[s].side) {
          smallest[s] = {side, buttons[i]->path() + " (" + screen.name + ")"};
        }
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
          if (inside_tree_of(*buttons[j], *buttons[i]) ||
              inside_tree_of(*buttons[i], *buttons[j])) {
            continue;
          }
          EXPECT_FALSE(overlap(a, wb::screen_rect_of(*buttons[j])))
              << buttons[i]->path() << " overlaps " << buttons[j]->path();
        }
      }
    }
  }
  for (std::size_t s = 0; s < std::size(kShapes); ++s) {
    std::printf("smallest button side at %dx%d: %.0f px, %s\n", kShapes[s].width, kShapes[s].height,
                smallest[s].side, smallest[s].what.c_str());
  }
}

// A finger on a button's centre presses that button, whatever else lies near: the end
// panels' RESTART stands partly over the hidden stick's circle, and its centre once went
// to the stick.
TEST_F(ScreenShapes, AFingerOnAShownButtonsCentrePressesIt) {
  for (const Screen& screen : kScreens) {
    Session session;
    ASSERT_NO_FATAL_FAILURE(open_screen(session, data_.path(), screen));
    wb::World& world = session.world();
    auto* ui = world.system<wb::UiSystem>();
    auto* input = world.system<wb::InputActions>();
    ASSERT_NE(input, nullptr);
    const wb::TouchJoystick* stick = world.find<wb::TouchJoystick>();
    for (const Shape& shape : {kShapes[0], kShapes[1], kShapes[2]}) {
      SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      ui->set_screen_size(static_cast<float>(shape.width), static_cast<float>(shape.height));
      std::vector<wb::Object*> buttons;
      for (wb::Object* object : ui->draw_list()) {
        const wb::Button* b = object->get<wb::Button>();
        if (b && b->live() && b->interactable() && !behind_a_panel(*ui, *object)) {
          buttons.push_back(object);
        }
      }
      for (wb::Object* object : buttons) {
        const wb::Vec2 centre = wb::screen_rect_of(*object).center();
        // The finger lands at the frame's start; the rest of the frame would move the screen
        // on (panels open, time runs) under the list of buttons.
        input->pointer_down(centre, 1);
        input->on_frame_begin(world);
        EXPECT_TRUE(object->get<wb::Button>()->pressed()) << object->path() << " did not take it";
        if (stick) {
          EXPECT_EQ(stick->stick(), wb::Vec2(0.0f)) << "the stick took " << object->path();
        }
        input->pointer_up({-10.0f, -10.0f}, 1);  // slid off: nothing is clicked
        input->on_frame_begin(world);
      }
    }
  }
}

// The banners the ads show in `world`, in pixels on a screen of that shape, with their labels.
struct ShownBanner {
  wb::Rect area;
  std::string label;
};
std::vector<ShownBanner> banners_on(wb::World& world, const Shape& shape) {
  std::vector<ShownBanner> shown;
  const float w = static_cast<float>(shape.width);
  const float h = static_cast<float>(shape.height);
  for (const auto& [id, banner] : world.system<wb::AdSurface>()->banners()) {
    if (banner.visible) {
      const wb::Vec2 size = wb::AdSurface::banner_pixels(banner.area, w, h);
      const wb::Vec2 at = wb::AdSurface::banner_corner(banner.area.place, size, w, h);
      shown.push_back({{at, at + size}, banner.area.label});
    }
  }
  return shown;
}

TEST_F(ScreenShapes, ShownButtonsStayClearOfTheBanners) {
  for (const Screen& screen : kScreens) {
    Session session;
    ASSERT_NO_FATAL_FAILURE(open_screen(session, data_.path(), screen));
    wb::World& world = session.world();
    run_until_banners_show(world);
    // The standard banner shows on every screen; a level's end panel adds the rectangle.
    EXPECT_EQ(banners_on(world, kShapes[0]).size(), screen.ends ? 2u : 1u) << screen.name;
    auto* ui = world.system<wb::UiSystem>();
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      ui->set_screen_size(static_cast<float>(shape.width), static_cast<float>(shape.height));
      for (const ShownBanner& banner : banners_on(world, shape)) {
        for (const wb::Object* object : ui->draw_list()) {
          const wb::Button* b = object->get<wb::Button>();
          if (b && b->live() && !behind_a_panel(*ui, *object)) {
            EXPECT_FALSE(overlap(wb::screen_rect_of(*object), banner.area))
                << object->path() << " lies under the banner \"" << banner.label << "\"";
          }
        }
      }
    }
  }
}

// The intro's SKIP stands clear of the bottom banner on every shape, the browser's phone
// (390 x 844 at twice the pixels) among them: held upright the banner spans most of the
// width, and SKIP in the bottom corner lay half under it.
TEST_F(ScreenShapes, TheIntrosSkipStaysClearOfTheBanner) {
  Options o = test::real_game_options(data_.path());
  Session session;
  std::string reason;
  ASSERT_TRUE(session.open(o, reason)) << reason;  // a first start: the menu opens the intro
  wb::World& world = session.world();
  auto skip_button = [&world]() { return world.find_path("/Canvas/Skip"); };
  for (int i = 0; i < 600 && !(skip_button() && skip_button()->active_in_hierarchy()); ++i) {
    world.frame(1.0 / 60.0);
  }
  ASSERT_NE(skip_button(), nullptr) << "the intro did not open";
  run_until_banners_show(world);
  ASSERT_EQ(banners_on(world, kShapes[0]).size(), 1u) << "the standard banner shows";
  auto* ui = world.system<wb::UiSystem>();
  std::vector<Shape> shapes(std::begin(kShapes), std::end(kShapes));
  shapes.push_back({780, 1688});
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    ui->set_screen_size(static_cast<float>(shape.width), static_cast<float>(shape.height));
    const wb::Rect skip = wb::screen_rect_of(*skip_button());
    EXPECT_TRUE(inside(skip, shape));
    for (const ShownBanner& banner : banners_on(world, shape)) {
      EXPECT_FALSE(overlap(skip, banner.area)) << "SKIP lies under \"" << banner.label << "\"";
    }
  }
}

// The notices the ads put up (loading, reward, no internet, no video) and the menu's own
// stand at the scene's notice spot, which lies clear of every shown button and banner: the
// reward notice once lay half under the bottom banner and over EXIT, the loading notice
// over the clear panel's NEXT.
TEST_F(ScreenShapes, NoticesStandAtTheirSpotClearOfButtonsAndBanners) {
  for (const Screen& screen : kScreens) {
    const std::string name = screen.name;
    if (name != "menu home" && name != "level clear" && name != "level failed") {
      continue;
    }
    Session session;
    ASSERT_NO_FATAL_FAILURE(open_screen(session, data_.path(), screen));
    wb::World& world = session.world();
    run_until_banners_show(world);
    auto* ui = world.system<wb::UiSystem>();
    const wb::NoticeSpot* spot = world.find<wb::NoticeSpot>();
    ASSERT_NE(spot, nullptr) << name << " keeps no spot for notices";
    auto* ads = world.find<game::GoogleAdMobController>();
    ASSERT_NE(ads, nullptr);
    // Every notice there is, shown at once (as they may be).
    std::vector<wb::Object*> notices;
    for (const auto& from :
         {ads->AdloadingScreen, ads->rewardgivenob, ads->nointernetconnect, ads->novideoload}) {
      ASSERT_TRUE(from);
      wb::Object* overlay = world.spawn(*from, wb::Vec3(0.0f), wb::Quat(1, 0, 0, 0));
      ASSERT_NE(overlay, nullptr);
      notices.push_back(overlay->find_child("Box"));
    }
    for (const char* own : {"/Canvas/NoVideo", "/Canvas/NoStorePage"}) {
      if (wb::Object* notice = world.find_path(own)) {
        notice->set_active(true);
        notices.push_back(notice);
      }
    }
    world.frame(1.0 / 60.0);
    for (const Shape& shape : {kShapes[0], kShapes[1], kShapes[2], kShapes[3]}) {
      SCOPED_TRACE(name + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      ui->set_screen_size(static_cast<float>(shape.width), static_cast<float>(shape.height));
      const wb::Rect place = wb::screen_rect_of(spot->object());
      EXPECT_TRUE(inside(place, shape));
      for (const wb::Object* notice : notices) {
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(wb::screen_rect_of(*notice), place) << notice->path() << " is not at the spot";
      }
      for (const wb::Object* object : ui->draw_list()) {
        const wb::Button* b = object->get<wb::Button>();
        if (b && b->live()) {
          EXPECT_FALSE(overlap(wb::screen_rect_of(*object), place))
              << "the notices cover " << object->path();
        }
      }
      for (const ShownBanner& banner : banners_on(world, shape)) {
        EXPECT_FALSE(overlap(banner.area, place))
            << "the notices lie under \"" << banner.label << "\"";
      }
    }
  }
}

TEST_F(ScreenShapes, LevelControlsOfEveryLayoutStayClearOfTheBanners) {
  Session session;
  ASSERT_NO_FATAL_FAILURE(
      open_screen(session, data_.path(), {"level in play", "Level2", {"/LevelUI/Start/Box/Go"}}));
  wb::World& world = session.world();
  run_until_banners_show(world);
  auto* ui = world.system<wb::UiSystem>();
  ASSERT_FALSE(banners_on(world, kShapes[0]).empty()) << "no banner shows in play";

  // What a thumb presses in play: the stick, and the run, bite and fire controls of the
  // layout shown (the run control is held through pointer events, not a button).
  const char* const kControls[] = {"Run", "Attack", "Fire"};
  const wb::Object* stick = world.find_path("/LevelUI/Touch/Stick");
  ASSERT_NE(stick, nullptr);
  for (int layout = 1; layout <= 4; ++layout) {
    std::vector<const wb::Object*> pressed = {stick};
    for (const char* control : kControls) {
      for (int k = 0; k <= 4; ++k) {
        std::string path =
            std::string("/LevelUI/Play/Controls/") + control + "/Layout" + std::to_string(k);
        wb::Object* object = world.find_path(path);
        ASSERT_NE(object, nullptr) << path;
        object->set_active(k == layout);
        if (k == layout) {
          pressed.push_back(object);
        }
      }
    }
    world.frame(1.0 / 60.0);
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE("layout " + std::to_string(layout) + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      ui->set_screen_size(static_cast<float>(shape.width), static_cast<float>(shape.height));
      for (const ShownBanner& banner : banners_on(world, shape)) {
        for (const wb::Object* object : pressed) {
          ASSERT_TRUE(object->active_in_hierarchy()) << object->path() << " does not show in play";
          EXPECT_FALSE(overlap(wb::screen_rect_of(*object), banner.area))
              << object->path() << " lies under the banner \"" << banner.label << "\"";
        }
      }
    }
  }
}

}  // namespace
}  // namespace app
