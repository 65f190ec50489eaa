/*
 * Exercises menuhandler against a complete menu scene with an in-memory preference store:
 * first-run intro, panels, level loading, sound toggles, reward video and skin shop. A test writes
 * its saved progress, enters the menu, which builds a fresh scene and runs one frame, then calls
 * button handlers as a player's presses would. Further frames let the per-frame step refresh
 * labels, visibility, timers and the loading bar. The store and the engine systems belong to the
 * world and outlive a scene load, while the objects of the scene are built anew, so references
 * into the menu must be taken again after entering it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/model.hpp"
#include "game/menu/menuCaller.hpp"
#include "game/menu/menuhandler.hpp"
#include "game/state/sound_recipes.hpp"
#include "game/state/keys.hpp"
#include "tests/game/frames.hpp"

namespace game {
namespace {

using test::kDt;
constexpr int kLevelButtons = 7;
constexpr int kPanels = 7;

// The menu scene as the tests build it: panels 0..6 (6 holds the loading bar), seven level
// buttons (only the first interactable), the coin label, the skin shop with a preview model
// and four materials.
struct MenuScene {
  // References into the scene built last. They are refilled on each menu load, and tests read them
  // in place of searching by path.
  wb::ObjectRef root;
  std::vector<wb::ObjectRef> panels;
  std::vector<wb::ComponentRef<wb::Button>> buttons;
};

class Menu : public ::testing::Test {
 protected:
  // Registers the scenes without loading one, so a test can still write preferences before the
  // menu starts. Builds 1 to 8 are empty levels that exist just to be loaded; a number such as 42
  // is in no entry.
  Menu() : prefs(world.add_system(wb::Preferences::open_in_memory())) {
    world.add_system(std::make_unique<wb::PlatformServices>());
    for (int i = 0; i < 4; ++i) {
      auto m = std::make_shared<wb::Material>();
      m->set_path("materials/skin_" + std::to_string(i));
      materials.push_back(m);
    }
    world.build_list().add({game::scenes::menu_build, "Menu", [this](wb::World& w) {
                              build_menu(w);
                              return true;
                            }});
    world.build_list().add({game::scenes::intro_build, "Intro", [](wb::World& w) {
                              w.create_object("Intro").add<menuCaller>();
                              return true;
                            }});
    for (int b = 1; b <= 8; ++b) {
      world.build_list().add({b, "Level" + std::to_string(b), nullptr});
    }
  }

  void build_menu(wb::World& w) {
    wb::Object& root = w.create_object("Canvas");
    menuhandler& m = root.add<menuhandler>();
    // The builder runs again on each load of the menu. Without this reset the new references would
    // be appended after the old ones, and panels 0 to 6 would still mean those of the previous
    // scene.
    scene = MenuScene{};
    scene.root = root.ref();
    auto child = [&](const std::string& name, wb::Object& parent) -> wb::Object& {
      return w.create_object(name, &parent);
    };
    std::vector<wb::Object*> panel;
    for (int i = 0; i < kPanels; ++i) {
      wb::Object& p = child("Panel" + std::to_string(i), root);
      panel.push_back(&p);
      scene.panels.push_back(p.ref());
      m.menu.push_back(p.ref());
    }
    wb::Object& levels = *panel[1];
    for (int k = 0; k < kLevelButtons; ++k) {
      wb::Button& b = child("Level" + std::to_string(k), levels).add<wb::Button>();
      // Only the first button starts open, and none has a transition, so a button that the script
      // opens can be recognised by both its state and its colour tint.
      b.set_interactable(k == 0);
      b.set_transition(wb::Transition::none);
      scene.buttons.push_back(&b);
      m.level.push_back(&b);
    }
    // The play button is a child of panel 1, so shown() reports it hidden while another panel is
    // open, whatever its own flag says.
    m.playbutton = child("Play", levels).ref();
    m.bar = &child("Bar", *panel[6]).add<wb::Image>();
    m.coins = &child("Coins", root).add<wb::Text>();
    wb::Object& no_video = child("NoVideo", root);
    // Starts hidden, so a test that sees it knows that the script showed it. It hangs from the
    // root and can therefore appear over any panel.
    no_video.set_active(false);
    m.no_vedio_availbe = no_video.ref();
    m.soundoff = child("SoundOff", root).ref();
    m.soundonn = child("SoundOn", root).ref();
    m.musicoff = child("MusicOff", root).ref();
    m.musiconn = child("MusicOn", root).ref();
    // Everything of the shop lies under panel 2. A test must open that panel before shown() can be
    // true for the arrows, the lock or the notices.
    wb::Object& shop = *panel[2];
    m.price = &child("Price", shop).add<wb::Text>();
    wb::Object& notice = child("NotEnough", shop);
    notice.set_active(false);
    m.not_enough_cash = notice.ref();
    wb::Object& preview = child("Preview", shop);
    preview.add<wb::Model>();
    m.skin = preview.ref();
    m.right = child("Right", shop).ref();
    m.left = child("Left", shop).ref();
    m.locked = child("Locked", shop).ref();
    m.Next_btn = child("Choose", shop).ref();
    m.unlockall = child("UnlockAll", shop).ref();
    m.buy = child("Buy", shop).ref();
    m.amount = child("Amount", shop).ref();
    m.material = materials;
  }

  // Opens the skin panel as its button would.
  void open_shop() {
    // The frame after the press lets the script's per-frame step bring the panel and the shop's
    // contents up to date before a test looks.
    menu().onclickbuttons(2);
    world.frame(kDt);
  }
  // Loads the menu scene and runs its first frame.
  void enter_menu() {
    // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on, and menu()
    // would then have no script to return.
    ASSERT_TRUE(world.load_scene(game::scenes::menu_build));
    world.frame(kDt);
  }
  void run(double seconds) { test::run(world, seconds); }
  // Looks the script up on each call, so it finds the one of the current scene. A reference kept
  // from before a load belongs to the previous scene and must not be used.
  menuhandler& menu() { return *world.find<menuhandler>(); }
  // True only if the reference is alive and the object and its parents are active. A dead
  // reference counts as hidden.
  bool shown(const wb::ObjectRef& ref) const {
    return ref.get() != nullptr && ref->active_in_hierarchy();
  }
  // Returns the number of the open panel, or -1 if none is open. Two open panels are reported as a
  // failure without ending the test, and the higher number is returned.
  int shown_panel() const {
    int found = -1;
    for (int i = 0; i < kPanels; ++i) {
      if (shown(scene.panels[static_cast<std::size_t>(i)])) {
        EXPECT_EQ(found, -1) << "two panels shown";
        found = i;
      }
    }
    return found;
  }
  // Reads the material from the model itself, so it also works while the shop is closed. A model
  // without a material gives "none".
  std::string preview_material() {
    auto mat = menu().skin->get<wb::Model>()->material();
    return mat ? mat->path() : "none";
  }

  // The world must be declared before the preference reference: members are initialised in order
  // of declaration, and the constructor obtains prefs by adding the store to this world.
  wb::World world;
  wb::Preferences& prefs;
  std::vector<std::shared_ptr<const wb::Material>> materials;
  MenuScene scene;
};

// --- first run ------------------------------------------------------------------------

TEST_F(Menu, FirstRunRequestsTheIntroOnceAndTheIntroReturnsToTheMenu) {
  enter_menu();
  // The key is written in the menu's first frame, before the intro is on screen; the scene changes
  // in the next frame. Because the mark is already set, the intro's return to the menu does not
  // start it again.
  EXPECT_EQ(prefs.get_int("IntoCut"), 3);
  world.frame(kDt);
  EXPECT_EQ(world.active_scene().build_number, game::scenes::intro_build);

  // The intro's limit is 23.7 s: 23.6 s is still too early, and 0.2 s more passes it.
  run(23.6);
  EXPECT_EQ(world.active_scene().build_number, game::scenes::intro_build);
  run(0.2);
  EXPECT_EQ(world.active_scene().build_number, game::scenes::menu_build);

  // Back in the menu: "IntoCut" is set, so the menu stays.
  run(1.0);
  EXPECT_EQ(world.active_scene().build_number, game::scenes::menu_build);
  EXPECT_EQ(shown_panel(), 0);
  EXPECT_EQ(prefs.get_int("IntoCut"), 3);
}

TEST_F(Menu, AnyNonZeroIntoCutCountsAsDone) {
  prefs.set_int("IntoCut", 1);
  enter_menu();
  // Half a second is ample for an intro request to take effect, since that needs one more frame.
  // The stored 1 must also stay as it is and not be rewritten to 3.
  run(0.5);
  EXPECT_EQ(world.active_scene().build_number, game::scenes::menu_build);
  EXPECT_EQ(prefs.get_int("IntoCut"), 1);
}

// --- opening panel, level buttons, coin label -----------------------------------------

class MenuAfterIntro : public Menu {
 protected:
  // Runs after the base has created the store and before a test enters the menu, so the first
  // frame finds the intro done and stays in the menu scene.
  MenuAfterIntro() { prefs.set_int("IntoCut", 3); }
};

TEST_F(MenuAfterIntro, OpensOnTheLevelPanelOnlyWhenClearIsExactlyOne) {
  struct Case {
    bool written;
    std::int32_t clear;
    int panel;
  };
  // The values 0, 2 and -1 rule out a check for "not zero" or "positive": 1 is the one value that
  // opens the level panel.
  for (const Case& c : {Case{true, 1, 1}, Case{true, 0, 0}, Case{true, 2, 0}, Case{false, 0, 0},
                        Case{true, -1, 0}}) {
    if (c.written) {
      prefs.set_int("clear", c.clear);
    }
    enter_menu();
    EXPECT_EQ(shown_panel(), c.panel) << "clear = " << c.clear << " written " << c.written;
    EXPECT_EQ(menu().menunumber, c.panel);
  }
}

TEST_F(MenuAfterIntro, EmptyStoreShowsNoCoinsAndOpensNoFurtherLevelButton) {
  enter_menu();
  EXPECT_EQ(menu().coins->text(), "0");
  // With nothing stored the script opens no button, and it does not close the one that the scene
  // left open.
  EXPECT_TRUE(scene.buttons[0]->interactable());  // the scene's own setting
  for (int k = 1; k < kLevelButtons; ++k) {
    EXPECT_FALSE(scene.buttons[static_cast<std::size_t>(k)]->interactable()) << k;
  }
  EXPECT_FALSE(shown(menu().playbutton));
}

TEST_F(MenuAfterIntro, UnlockLevelThreeOpensTheFirstThreeButtonsWithColourTint) {
  prefs.set_int("unlocklevel", 3);
  enter_menu();
  for (int k = 0; k < kLevelButtons; ++k) {
    const wb::Button& b = *scene.buttons[static_cast<std::size_t>(k)].get();
    // A stored 3 opens indices 0, 1 and 2. The others keep the closed state and the missing
    // transition given by build_menu.
    EXPECT_EQ(b.interactable(), k < 3) << k;
    EXPECT_EQ(b.transition(), k < 3 ? wb::Transition::color_tint : wb::Transition::none) << k;
  }
}

TEST_F(MenuAfterIntro, NothingMakesALevelButtonNonInteractable) {
  prefs.set_int("unlocklevel", 4);
  enter_menu();
  // Two ways of being open are mixed here: indices 0 to 3 by the stored 4, and index 6 by hand.
  // Lowering the store to 1 must close neither, while 4 and 5 show that nothing extra was opened.
  scene.buttons[6]->set_interactable(true);  // opened by the scene itself
  prefs.set_int("unlocklevel", 1);           // a save written with less progress
  run(0.5);
  for (int k = 0; k < kLevelButtons; ++k) {
    EXPECT_EQ(scene.buttons[static_cast<std::size_t>(k)]->interactable(), k < 4 || k == 6) << k;
  }
  // Only entering the menu again shows the lowered progress.
  enter_menu();
  for (int k = 0; k < kLevelButtons; ++k) {
    EXPECT_EQ(scene.buttons[static_cast<std::size_t>(k)]->interactable(), k == 0) << k;
  }
}

TEST_F(MenuAfterIntro, CoinLabelFollowsTheStoreEveryFrame) {
  // The largest 32-bit value checks that the label prints the whole number without shortening or
  // wrapping it.
  prefs.set_int("coins", 2147483647);
  enter_menu();
  EXPECT_EQ(menu().coins->text(), "2147483647");
  prefs.set_int("coins", 12345);
  world.frame(kDt);
  EXPECT_EQ(menu().coins->text(), "12345");
}

// --- loading a level ------------------------------------------------------------------

TEST_F(MenuAfterIntro, ChosenLevelLoadsWhenTheBarIsFullAfterAboutThreeAndAThirdSeconds) {
  enter_menu();
  menu().onclickbuttons(1);
  // Panel 1 has to be open before the play button can be seen, because the button is its child.
  world.frame(kDt);
  menu().onclicklevelbuttons(3);
  EXPECT_TRUE(shown(menu().playbutton));
  run(2.0);
  EXPECT_FLOAT_EQ(menu().bar->fill(), 0.0f);  // fills only on panel 6
  menu().onclickbuttons(6);
  world.frame(kDt);
  EXPECT_EQ(shown_panel(), 6);
  // The bar gains 0.3 per second and needs 1 / 0.3, about 3.33 s. After 3.2 s and the one frame
  // before it stands near 0.96, so the menu is still there; 0.2 s later it would reach 1.02, and
  // level 3 loads.
  run(3.2);
  ASSERT_EQ(world.active_scene().build_number, 0);
  EXPECT_NEAR(menu().bar->fill(), 0.3 * (3.2 + kDt), 0.01);
  run(0.2);
  EXPECT_EQ(world.active_scene().build_number, 3);
}

TEST_F(MenuAfterIntro, BarCountsScaledTime) {
  enter_menu();
  menu().onclicklevelbuttons(2);
  menu().onclickbuttons(6);
  world.time().set_scale(0.5f);
  // At half speed 6.5 s count as 3.25 s, which fills 0.975 of the bar. The next 0.3 s add 0.15 s,
  // and 3.4 × 0.3 = 1.02 completes it.
  run(6.5);
  EXPECT_EQ(world.active_scene().build_number, 0);
  run(0.3);
  EXPECT_EQ(world.active_scene().build_number, 2);
}

TEST_F(MenuAfterIntro, StartingTheMenuResetsTimeScaleBarAndPlayButton) {
  // The time scale belongs to the world and survives the load. If the menu left it at 0, the bar,
  // which counts scaled time, would never fill.
  world.time().set_scale(0.0f);  // a level left the game frozen
  enter_menu();
  EXPECT_FLOAT_EQ(world.time().scale(), 1.0f);
  EXPECT_FLOAT_EQ(menu().bar->fill(), 0.0f);
  EXPECT_FALSE(shown(menu().playbutton));
}

TEST_F(MenuAfterIntro, LevelButtonOutsideTheBuildListNeitherCrashesNorHangs) {
  enter_menu();
  wb::LogCapture log;
  menu().onclicklevelbuttons(42);
  menu().onclickbuttons(6);
  // The bar is full after about 3.33 s, so some 0.67 s of frames remain in which a repeated
  // attempt would log further errors.
  run(4.0);
  EXPECT_EQ(world.active_scene().build_number, 0);
  int errors = 0;
  for (const wb::LogLine& line : log.lines()) {
    errors += line.level == wb::LogLevel::error;
  }
  EXPECT_EQ(errors, 1);  // the engine says so once; the menu does not spin on it
  // The player is back at the level choice and can pick a level that exists.
  EXPECT_EQ(shown_panel(), 1);
  EXPECT_FLOAT_EQ(menu().bar->fill(), 0.0f);
  // This check has weight because panel 1, the button's parent, is open again: the script itself
  // must have hidden the button.
  EXPECT_FALSE(shown(menu().playbutton));
  menu().onclicklevelbuttons(2);
  menu().onclickbuttons(6);
  run(3.5);
  EXPECT_EQ(world.active_scene().build_number, 2);
}

TEST_F(MenuAfterIntro, NoLevelChosenLoadsTheMenuItself) {
  enter_menu();
  menu().onclickbuttons(6);
  // 3.5 s would fill the bar to the end (3.5 × 0.3 = 1.05). The build number is 0 before and
  // after, so the empty bar is what shows that the scene was really loaded anew.
  run(3.5);
  EXPECT_EQ(world.active_scene().build_number, 0);
  EXPECT_FLOAT_EQ(menu().bar->fill(), 0.0f);  // a fresh menu scene
}

// --- toggles, exit, videos ------------------------------------------------------------

TEST_F(MenuAfterIntro, TogglesSwapTheirTwoButtons) {
  enter_menu();
  menuhandler& m = menu();
  // There is no audio system in this world; the buttons must swap all the same.
  m.onclick_soundoff();
  EXPECT_FALSE(shown(m.soundoff));
  EXPECT_TRUE(shown(m.soundonn));
  m.onclick_soundonn();
  EXPECT_TRUE(shown(m.soundoff));
  EXPECT_FALSE(shown(m.soundonn));
  m.onclick_musicoff();
  EXPECT_FALSE(shown(m.musicoff));
  EXPECT_TRUE(shown(m.musiconn));
  m.onclick_musiconn();
  EXPECT_TRUE(shown(m.musicoff));
  EXPECT_FALSE(shown(m.musiconn));
}

// With sound in the world, the toggles mute what they say as well as swapping buttons.
class MenuWithSound : public MenuAfterIntro {
 protected:
  MenuWithSound() : audio(world.add_system(std::make_unique<wb::Audio>())) {
    // The recipes are what give the names "button" and "menu" a sound. Without them the playback
    // test below would have nothing to hear.
    add_game_sounds(audio.book());
  }
  wb::Audio& audio;
};

TEST_F(MenuWithSound, TogglesMuteAndUnmuteTheMixer) {
  enter_menu();
  menuhandler& m = menu();
  struct Step {
    void (menuhandler::*press)();
    bool effects_muted;
    bool music_muted;
  };
  // The presses overlap, so both mutes are on after the second step. Releasing the effects in the
  // third must leave the music muted, which one shared flag could not do.
  const Step steps[] = {
      {&menuhandler::onclick_soundoff, true, false},
      {&menuhandler::onclick_musicoff, true, true},
      {&menuhandler::onclick_soundonn, false, true},
      {&menuhandler::onclick_musiconn, false, false},
  };
  for (const Step& step : steps) {
    (m.*step.press)();
    EXPECT_EQ(audio.mixer().effects_muted(), step.effects_muted);
    EXPECT_EQ(audio.mixer().music_muted(), step.music_muted);
  }
}

TEST_F(MenuWithSound, MutedEffectsAreNotHeardAndTheMusicLoopIsSilent) {
  enter_menu();
  audio.attach_output(8000);
  audio.play_music("menu");
  menu().onclick_musicoff();
  menu().onclick_soundoff();
  audio.play("button");
  // A muted effect is not started at all, so it cannot become audible later when the mute is
  // lifted. The music loop is not part of this count.
  EXPECT_EQ(audio.mixer().playing(), 0u);
  // Filled with 1.0 beforehand, so zeros prove that the mixer wrote silence and did not just leave
  // the buffer alone.
  std::vector<float> out(800, 1.0f);
  audio.mixer().mix(out.data(), out.size());
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
  menu().onclick_musiconn();
  // Sound returns without another play_music call: muting silences the loop but does not end it.
  audio.mixer().mix(out.data(), out.size());
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float v) { return v != 0.0f; }));
  audio.detach_output();
}

TEST_F(MenuWithSound, AMenuThatStartsAgainShowsTheTogglesAsTheSoundStands) {
  enter_menu();
  menu().onclick_soundoff();
  // The mute is held by the audio system, which outlives the load, while the new scene's four
  // toggle buttons start active. The script must therefore set them from the audio state when it
  // starts.
  enter_menu();
  menuhandler& m = menu();
  EXPECT_FALSE(shown(m.soundoff));
  EXPECT_TRUE(shown(m.soundonn));
  EXPECT_TRUE(shown(m.musicoff));
  EXPECT_FALSE(shown(m.musiconn));
  EXPECT_TRUE(audio.effects_muted());
}

TEST_F(MenuAfterIntro, ComingBackFromTheBackgroundChangesNothingInTheMenu) {
  enter_menu();
  menu().onclickbuttons(2);
  world.frame(kDt);
  world.system<wb::PlatformServices>()->set_in_background(true);
  world.system<wb::PlatformServices>()->set_in_background(false);
  // Three seconds leave time for a delayed pause or panel change to show itself after the return.
  run(3.0);
  EXPECT_EQ(shown_panel(), 2);
  EXPECT_EQ(menu().menunumber, 2);
  EXPECT_FLOAT_EQ(world.time().scale(), 1.0f);
}

TEST_F(MenuAfterIntro, ExitQuitsTheGame) {
  enter_menu();
  menu().onclickexit();
  EXPECT_TRUE(world.system<wb::PlatformServices>()->quit_requested());
}

TEST_F(MenuAfterIntro, VideoUnavailableNoticeShowsForTwoSeconds) {
  enter_menu();
  // The flag is kept per world and not in the script object, so other code can raise it. The menu
  // sees it in its next frame, shows the notice, and clears the flag when the two seconds are
  // over.
  menuhandler::class_wide(world).RewardShow = true;
  world.frame(kDt);
  EXPECT_TRUE(shown(menu().no_vedio_availbe));
  run(2.05);
  EXPECT_FALSE(shown(menu().no_vedio_availbe));
  EXPECT_FALSE(menuhandler::class_wide(world).RewardShow);
}

// A stand-in for the ad controller: found by its type name, asked by operation name.
class GoogleAdMobController : public wb::Component {
  WB_TYPE(GoogleAdMobController)
 public:
  int requests = 0;
  void ShowRewardedAd_GoogleAdPriority() { ++requests; }
};
// The strings given here, not the C++ names, are what the menu's lookup compares. Both must match
// the names that menuhandler asks for, or the request finds nothing.
const wb::TypeInfo& GoogleAdMobController::static_type() {
  static const wb::TypeInfo info = wb::describe<GoogleAdMobController>("GoogleAdMobController")
                                       .op("ShowRewardedAd_GoogleAdPriority",
                                           &GoogleAdMobController::ShowRewardedAd_GoogleAdPriority)
                                       .build();
  return info;
}

TEST_F(MenuAfterIntro, RewardVideoAsksTheAdControllerWhenThereIsOne) {
  enter_menu();
  // With no controller in the world the press must be harmless. The later press also shows that
  // the lookup is made again each time and an earlier miss is not remembered.
  menu().RewardVideo();  // none yet: nothing happens
  run(0.1);
  wb::Object& ads = world.create_object("Ads");
  world.keep_across_loads(ads);
  GoogleAdMobController& controller = ads.add<GoogleAdMobController>();
  world.awaken(ads);
  menu().RewardVideo();
  EXPECT_EQ(controller.requests, 1);
}

// --- skin shop ------------------------------------------------------------------------

TEST_F(MenuAfterIntro, FreshStorePreviewsTheFreeSkin) {
  enter_menu();
  open_shop();
  menuhandler& m = menu();
  // Skin 0 counts as owned without a stored key, so it can be chosen and offers no purchase. As
  // the first in the row it has no left arrow.
  EXPECT_EQ(m.price->text(), "0");
  EXPECT_FALSE(shown(m.left));
  EXPECT_TRUE(shown(m.right));
  EXPECT_FALSE(shown(m.locked));
  EXPECT_FALSE(shown(m.buy));
  EXPECT_FALSE(shown(m.amount));
  EXPECT_FALSE(shown(m.unlockall));
  EXPECT_TRUE(shown(m.Next_btn));
  EXPECT_EQ(preview_material(), "materials/skin_0");
}

TEST_F(MenuAfterIntro, ArrowsStepThePreviewPriceAndLock) {
  enter_menu();
  open_shop();
  menuhandler& m = menu();
  // Capturing starts after the shop is open, so the counts below cover exactly the presses of this
  // test.
  wb::LogCapture log;
  struct Step {
    int index;
    const char* price;
    bool left, right;
  };
  // A skin costs its index times 500. Index 3 is the last, so the right arrow disappears there.
  const Step steps[] = {{1, "500", true, true}, {2, "1000", true, true}, {3, "1500", true, false}};
  for (const Step& s : steps) {
    m.onclickrightselection();
    world.frame(kDt);
    EXPECT_EQ(m.charnumber, s.index);
    EXPECT_EQ(m.value, s.index);
    EXPECT_EQ(m.price->text(), s.price);
    EXPECT_EQ(shown(m.left), s.left);
    EXPECT_EQ(shown(m.right), s.right);
    EXPECT_TRUE(shown(m.locked));
    EXPECT_TRUE(shown(m.buy));
    EXPECT_TRUE(shown(m.amount));
    EXPECT_TRUE(shown(m.unlockall));
    EXPECT_FALSE(shown(m.Next_btn));
    EXPECT_EQ(preview_material(), "materials/skin_" + std::to_string(s.index));
  }
  EXPECT_EQ(log.count("plussssss"), 3);
  m.onclickleftselection();
  world.frame(kDt);
  EXPECT_EQ(log.count("minus"), 1);
  EXPECT_EQ(m.charnumber, 2);
  EXPECT_EQ(m.price->text(), "1000");
  EXPECT_EQ(preview_material(), "materials/skin_2");
}

// The arrows hide themselves only at the next frame: presses that come faster than that (two
// in one frame, as a quick double click gives) must still keep the index on a real skin.
TEST_F(MenuAfterIntro, ArrowsKeepTheIndexOnASkinHoweverFastThePressesCome) {
  struct Case {
    const char* name;
    std::int32_t start;
    int rights;
    int lefts;
    std::int32_t expected;
  };
  // The starts at both ends of the 32-bit range catch a step that adds or subtracts before
  // limiting the index, which would overflow. The lowest value is written as a subtraction because
  // 2147483648 does not fit an int.
  const Case cases[] = {
      {"two lefts at the free skin", 0, 0, 2, 0},
      {"five rights at once", 0, 5, 0, 3},
      {"right at the last skin", 3, 1, 0, 3},
      {"right from the top of the integers", 2147483647, 1, 0, 3},
      {"left from the bottom of the integers", -2147483647 - 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // The store outlives the reload between cases, so the coins are set again for each one.
    prefs.set_int("coins", 1000);
    enter_menu();
    open_shop();
    menuhandler& m = menu();
    // The arrows move both fields together, so both must start from the same index.
    m.charnumber = m.value = c.start;
    for (int i = 0; i < c.rights; ++i) {
      m.onclickrightselection();
    }
    for (int i = 0; i < c.lefts; ++i) {
      m.onclickleftselection();
    }
    EXPECT_EQ(m.charnumber, c.expected) << c.name;
    EXPECT_EQ(m.value, c.expected) << c.name;
    world.frame(kDt);
    EXPECT_EQ(m.price->text(), std::to_string(c.expected * 500)) << c.name;
    // With 1000 coins neither end of the row can be bought: skin 3 costs 1500 and skin 0 is
    // already free. An index outside the row could give a negative price and push the balance
    // above 1000.
    m.onclick_buy();
    EXPECT_GE(prefs.get_int("coins"), 0) << c.name;
    EXPECT_LE(prefs.get_int("coins"), 1000) << c.name;
  }
}

TEST_F(MenuAfterIntro, APurchaseNeverAddsCoins) {
  prefs.set_int("coins", 700);
  enter_menu();
  open_shop();
  menuhandler& m = menu();
  // At 500 per index, -1 would cost -500 and turn 700 coins into 1200. The others are the free
  // skin, the first index past the end, and a value whose price overflows 32 bits.
  for (std::int32_t index : {-1, 0, 4, -2147483647 - 1}) {
    m.value = index;
    m.onclick_buy();
    EXPECT_EQ(prefs.get_int("coins"), 700) << index;
    EXPECT_FALSE(prefs.has_key("unlock" + std::to_string(index))) << index;
  }
}

TEST_F(MenuAfterIntro, BuyingWithExactlyEnoughCoinsOwnsTheSkin) {
  // Skin 2 costs 2 × 500 = 1000, the whole balance, so the comparison must accept equality and
  // leave 0.
  prefs.set_int("coins", 1000);
  enter_menu();
  open_shop();
  menuhandler& m = menu();
  m.onclickrightselection();
  m.onclickrightselection();
  world.frame(kDt);
  m.onclick_buy();
  EXPECT_EQ(prefs.get_int("coins"), 0);
  EXPECT_EQ(prefs.get_int("unlock2"), 1);
  EXPECT_EQ(prefs.get_int("skin"), 0);  // buying does not choose
  // The purchase reaches the store at once, but the lock and the buttons follow in the next frame.
  world.frame(kDt);
  EXPECT_FALSE(shown(m.locked));
  EXPECT_FALSE(shown(m.buy));
  EXPECT_TRUE(shown(m.Next_btn));
  EXPECT_FALSE(shown(m.not_enough_cash));
}

TEST_F(MenuAfterIntro, BuyingWithTooFewCoinsShowsTheNoticeForTwoSeconds) {
  // One coin short of skin 1's price of 500, the closest balance that must still be refused.
  prefs.set_int("coins", 499);
  enter_menu();
  open_shop();
  menuhandler& m = menu();
  m.onclickrightselection();
  world.frame(kDt);
  m.onclick_buy();
  EXPECT_TRUE(shown(m.not_enough_cash));
  // The notice comes with the press, is still shown after 1.9 s and is gone after 2.1 s, with the
  // shop open throughout.
  run(1.9);
  EXPECT_TRUE(shown(m.not_enough_cash));
  run(0.2);
  EXPECT_FALSE(shown(m.not_enough_cash));
  EXPECT_EQ(prefs.get_int("coins"), 499);
  EXPECT_EQ(prefs.get_int("unlock1"), 0);
  EXPECT_TRUE(shown(m.locked));
}

TEST_F(MenuAfterIntro, ChoosingASkinStoresItAndTheMenuPreviewsTheFreeSkinAgain) {
  // Owning skin 3 beforehand lets it be chosen without a purchase.
  prefs.set_int("unlock3", 1);
  enter_menu();
  open_shop();
  menuhandler& m = menu();
  for (int i = 0; i < 3; ++i) {
    m.onclickrightselection();
  }
  world.frame(kDt);
  EXPECT_TRUE(shown(m.Next_btn));
  EXPECT_FALSE(shown(m.locked));
  m.skinselect();
  EXPECT_EQ(prefs.get_int("skin"), 3);
  enter_menu();
  // The preview index belongs to the scene's script and starts at 0 again, whereas the chosen skin
  // is in the store. Entering the menu must not overwrite the stored 3 with the previewed 0.
  EXPECT_EQ(menu().charnumber, 0);
  EXPECT_EQ(preview_material(), "materials/skin_0");
  EXPECT_EQ(prefs.get_int("skin"), 3);
}

}  // namespace
}  // namespace game
