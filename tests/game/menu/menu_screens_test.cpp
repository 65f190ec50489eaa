/*
 * Checks the simpler menu scripts by calling their button handlers directly and reading which
 * objects are active, which scene is loaded or which address was requested. The screen tests share
 * a hand-built tree of screens, while the intro and promotion tests each build a small world of
 * their own. Swaps of screens show at once, but a scene change needs a further frame, and timed
 * behaviour is checked just before and just after its limit. Engine systems such as audio or the
 * platform are added only where a test needs them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "game/menu/Gamepromo.hpp"
#include "game/menu/guiscript.hpp"
#include "game/menu/menuCaller.hpp"
#include "tests/game/frames.hpp"

namespace game {
namespace {

using test::kDt;
using test::run;

class Screens : public ::testing::Test {
 protected:
  Screens() {
    wb::Object& root = world.create_object("Screens");
    gui = &root.add<guiscript>();
    // Makes a child of the root with a given starting state and returns a reference to it. The
    // starting states matter, because the handlers are judged by what they change: the main screen
    // is open and the two "off" buttons are visible.
    auto screen = [&](const std::string& name, bool active) {
      wb::Object& o = world.create_object(name, &root);
      o.set_active(active);
      return o.ref();
    };
    gui->menu_screen = screen("Main", true);
    gui->level_selection = screen("Levels", false);
    gui->level_selection2 = screen("Levels2", false);
    gui->setting_screen = screen("Settings", false);
    gui->exit_screen = screen("Exit", false);
    gui->soundoff = screen("SoundOff", true);
    gui->soundonn = screen("SoundOn", false);
    gui->musicoff = screen("MusicOff", true);
    gui->musiconn = screen("MusicOn", false);
    // No scene is loaded here, so the tree is awakened by hand, once the script's references have
    // been filled in.
    world.awaken(root);
  }
  // Reads the object's own flag, so the answer does not depend on whether a parent is active.
  static bool on(const wb::ObjectRef& r) { return r->active_self(); }

  wb::World world;
  guiscript* gui = nullptr;
};

TEST_F(Screens, LevelPagesSettingsAndBackSwapTheirScreens) {
  gui->onclick_level_selection();
  EXPECT_TRUE(on(gui->level_selection));
  EXPECT_FALSE(on(gui->menu_screen));
  gui->onclick_level_selection_next();
  EXPECT_TRUE(on(gui->level_selection2));
  EXPECT_FALSE(on(gui->level_selection));
  gui->onclick_level_selection_prev();
  EXPECT_FALSE(on(gui->level_selection2));
  EXPECT_TRUE(on(gui->level_selection));
  gui->onclick_level_selection_back();
  EXPECT_FALSE(on(gui->level_selection));
  EXPECT_TRUE(on(gui->menu_screen));
  gui->onclick_settting();
  EXPECT_TRUE(on(gui->setting_screen));
  EXPECT_FALSE(on(gui->menu_screen));
  gui->onclick_settting_back();
  EXPECT_FALSE(on(gui->setting_screen));
  EXPECT_TRUE(on(gui->menu_screen));
}

TEST_F(Screens, BackFromTheSecondPageLeavesTheSecondPageShown) {
  gui->onclick_level_selection();
  gui->onclick_level_selection_next();
  gui->onclick_level_selection_back();
  EXPECT_TRUE(on(gui->menu_screen));
  EXPECT_FALSE(on(gui->level_selection));
  EXPECT_TRUE(on(gui->level_selection2));
}

TEST_F(Screens, TogglesSwapTheirButtonsAndTwoPressesRestoreThem) {
  // This world has no audio system, so the presses must also work as plain button swaps.
  gui->onclick_soundoff();
  EXPECT_FALSE(on(gui->soundoff));
  EXPECT_TRUE(on(gui->soundonn));
  gui->onclick_soundonn();
  EXPECT_TRUE(on(gui->soundoff));
  EXPECT_FALSE(on(gui->soundonn));
  gui->onclick_musicoff();
  EXPECT_FALSE(on(gui->musicoff));
  EXPECT_TRUE(on(gui->musiconn));
  gui->onclick_musiconn();
  EXPECT_TRUE(on(gui->musicoff));
  EXPECT_FALSE(on(gui->musiconn));
}

TEST_F(Screens, TogglesMuteAndUnmuteTheMixer) {
  // Audio joins after the script was awakened, so the handlers have to find it when pressed and
  // not rely on a lookup made at the start.
  auto& audio = world.add_system(std::make_unique<wb::Audio>());
  gui->onclick_soundoff();
  gui->onclick_musicoff();
  EXPECT_TRUE(audio.mixer().effects_muted());
  EXPECT_TRUE(audio.mixer().music_muted());
  gui->onclick_soundonn();
  EXPECT_FALSE(audio.mixer().effects_muted());
  // The two mutes are independent: bringing the effects back leaves the music muted.
  EXPECT_TRUE(audio.mixer().music_muted());
  gui->onclick_musiconn();
  EXPECT_FALSE(audio.mixer().music_muted());
}

TEST_F(Screens, ExitButtonShowsTheConfirmationAndKeepsRunning) {
  auto& platform = world.add_system(std::make_unique<wb::PlatformServices>());
  gui->exitbutton();
  EXPECT_TRUE(on(gui->exit_screen));
  EXPECT_FALSE(on(gui->menu_screen));
  EXPECT_FALSE(platform.quit_requested());
}

TEST_F(Screens, PlayLoadsTheSceneNamedTestScene) {
  // The script asks for the scene by name, so the build number 1 is arbitrary. The null builder
  // leaves the scene empty, and the frame after the press carries out the change.
  world.build_list().add({1, "testScene", nullptr});
  gui->onclickplay();
  world.frame(kDt);
  EXPECT_EQ(world.active_scene().name, "testScene");
}

TEST(Intro, ReturnsToTheMenuAfterTwentyThreePointSevenScaledSeconds) {
  wb::World world;
  auto& prefs = world.add_system(wb::Preferences::open_in_memory());
  world.build_list().add({0, "Menu", nullptr});
  world.build_list().add({11, "Intro", [](wb::World& w) {
                            w.create_object("Intro").add<menuCaller>();
                            return true;
                          }});
  ASSERT_TRUE(world.load_scene(11));
  world.frame(kDt);
  world.time().set_scale(0.0f);  // frozen time holds the intro
  run(world, 5.0);
  world.time().set_scale(1.0f);
  // The five frozen seconds must not count. From here 23.6 s stays short of the limit of 23.7 s,
  // and the further 0.2 s brings the total to 23.8 s and passes it.
  run(world, 23.6);
  EXPECT_EQ(world.active_scene().build_number, 11);
  run(world, 0.2);
  EXPECT_EQ(world.active_scene().build_number, 0);
  // has_key tells a key that was never written from one that holds 0, which get_int would not
  // show.
  EXPECT_FALSE(prefs.has_key("IntoCut"));  // no key is written
  EXPECT_FALSE(prefs.has_key("clear"));
}

TEST(Intro, SkipReturnsAtOnce) {
  wb::World world;
  world.build_list().add({0, "Menu", nullptr});
  wb::Object& o = world.create_object("Intro");
  menuCaller& caller = o.add<menuCaller>();
  world.awaken(o);
  world.frame(kDt);
  caller.mnuCaller();
  // The press only requests the menu; the change is seen after a frame.
  world.frame(kDt);
  EXPECT_EQ(world.active_scene().build_number, 0);
}

TEST(Promotion, OpensTheStorePageOfThePromotedApp) {
  wb::World world;
  auto& platform = world.add_system(std::make_unique<wb::PlatformServices>());
  std::vector<std::string> opened;
  // The handler records the addresses, so the test can compare them without opening a page.
  platform.set_address_handler([&](std::string_view a) { opened.emplace_back(a); });
  wb::Object& o = world.create_object("Promo");
  Gamepromo& promo = o.add<Gamepromo>();
  world.awaken(o);
  promo.Brant_promo();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], promo.store_page);
  EXPECT_NE(opened[0].find("/store/apps/details?id="), std::string::npos);

  // A scene value that could act as a command is refused, never opened.
  promo.store_page = "https://example.org/x; rm -rf ~";
  promo.Brant_promo();
  EXPECT_EQ(opened.size(), 1u);
}

TEST(Promotion, SaysWhenNoStorePageCanBeOpenedAndOnlyThen) {
  wb::World world;
  auto& platform = world.add_system(std::make_unique<wb::PlatformServices>());
  // An empty handler is enough to make the platform able to open a page; what it is given does not
  // matter here.
  platform.set_address_handler([](std::string_view) {});
  wb::Object& o = world.create_object("Promo");
  Gamepromo& promo = o.add<Gamepromo>();
  wb::Object& notice = world.create_object("NoStorePage", &o);
  notice.set_active(false);
  promo.no_store_page = notice.ref();
  world.awaken(o);

  promo.Brant_promo();
  // Looking again after a frame also catches a notice that is raised late, not just one shown by
  // the press itself.
  world.frame(kDt);
  EXPECT_FALSE(notice.active_self()) << "a page that opens needs no notice";
  promo.Brant_promo();
  world.frame(kDt);
  EXPECT_FALSE(notice.active_self()) << "a repeat the platform drops is the same page opening";

  promo.store_page = "";
  promo.Brant_promo();
  EXPECT_TRUE(notice.active_self());
  // The notice appears with the press. It must still be there 0.1 s before its time is up and be
  // gone 0.1 s after.
  run(world, Gamepromo::kNoticeSeconds - 0.1);
  EXPECT_TRUE(notice.active_self());
  run(world, 0.2);
  EXPECT_FALSE(notice.active_self());
}

}  // namespace
}  // namespace game
