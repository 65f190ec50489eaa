/*
 * Plays whole levels through the gameplay controller in an in-memory world and checks what a
 * player would see: the shown panel, the time scale, the countdown, the health bar, sounds and
 * scene changes. The Level fixture registers a scene whose builder wires a fresh controller from
 * the fixture's own fields, so a test sets those fields first, then calls start_level. After that
 * it presses buttons through play(), advances simulated time with run() and reads the state back.
 * Many checks sit just before and just after a delay, so the order and length of the runs matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/elements.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/model.hpp"
#include "game/play/gameplay.hpp"
#include "tests/game/frames.hpp"

namespace game {
namespace {

using test::kDt;
constexpr int kPanels = 9;
constexpr int kMenu = 0;
constexpr int kLevel = 2;

std::shared_ptr<const wb::Material> material(const std::string& path) {
  auto m = std::make_shared<wb::Material>();
  m->set_path(path);
  return m;
}

// A level scene as the tests build it: the controller with panels 0..8, the loading bar,
// the health bar, the countdown label, the map, the touch pad and the player's model.
class Level : public ::testing::Test {
 protected:
  // The builder captures the fixture, so each load of the level, a restart included, calls
  // build_level again and reads the countdown and skins as they are at that moment. The menu has
  // no builder.
  Level() : prefs(world.add_system(wb::Preferences::open_in_memory())) {
    world.build_list().add({kMenu, "Menu", nullptr});
    world.build_list().add({kLevel, "Level1", [this](wb::World& w) {
                              build_level(w);
                              return true;
                            }});
  }

  // Wires a controller the way the scene would. Panels are pushed in index order because
  // shown_panel() and onclickbutton() both use the position in that list as the panel number.
  void build_level(wb::World& w) {
    ++builds;
    wb::Object& root = w.create_object("Level");
    gameplay& g = root.add<gameplay>();
    g.totaltime = countdown;
    for (int i = 0; i < kPanels; ++i) {
      g.pusefailclear.push_back(w.create_object("Panel" + std::to_string(i), &root).ref());
    }
    g.loadbar = &w.create_object("LoadBar", &root).add<wb::Image>();
    wb::Image& bar = w.create_object("Health", &root).add<wb::Image>();
    // The bar starts full because an empty one counts as a failure once play begins.
    bar.set_fill(1.0f);
    g.health = &bar;
    g.time_text = &w.create_object("Time", &root).add<wb::Text>();
    g.map = w.create_object("Map", &root).ref();
    wb::Object& pad = w.create_object("TouchPad", &root);
    // Starts hidden, so a test that finds the pad active knows the controller turned it on.
    pad.set_active(false);
    g.TouchPaid = pad.ref();
    wb::Object& player = w.create_object("Player", &root);
    // This material stays on the player when the stored skin index is outside the list, which lets
    // the skin cases recognise "unchanged" by its path.
    player.add<wb::Model>().set_material(material("materials/scene_default"));
    g.skinn = player.ref();
    g.snakematerial = skins;
  }

  // Loads the level and runs one frame, so tests touch the controller only after its first frame.
  void start_level() {
    ASSERT_TRUE(world.load_scene(kLevel));
    world.frame(kDt);
  }
  void run(double seconds) { test::run(world, seconds); }
  // Looks the controller up on each call, because a reload builds a new one and a kept reference
  // would point at the old object. A level must be loaded, since the result is dereferenced.
  gameplay& play() { return *world.find<gameplay>(); }
  // Gives the index of the active panel, or -1 when none is active. If two are active it records a
  // failure and returns the higher index.
  int shown_panel() {
    int found = -1;
    for (int i = 0; i < kPanels; ++i) {
      if (play().pusefailclear[static_cast<std::size_t>(i)]->active_in_hierarchy()) {
        EXPECT_EQ(found, -1) << "two panels shown";
        found = i;
      }
    }
    return found;
  }
  float scale() const { return world.time().scale(); }

  // Must stay declared before prefs: members are initialised in declaration order, and prefs is
  // bound to a system added to this world.
  wb::World world;
  wb::Preferences& prefs;
  // Copied into the controller by build_level, so a change takes effect only at the next load.
  float countdown = 120.0f;
  std::vector<std::shared_ptr<const wb::Material>> skins = {
      material("materials/skin_0"), material("materials/skin_1"), material("materials/skin_2"),
      material("materials/skin_3")};
  // Counts level builds, which tells a real reload from a level that simply went on.
  int builds = 0;
};

TEST_F(Level, StartsOnTheOpeningPanelWithTimeRunningAndTheMapHidden) {
  world.time().set_scale(0.0f);  // left frozen by the scene before
  start_level();
  EXPECT_EQ(shown_panel(), 0);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_FALSE(play().map->active_self());
  EXPECT_TRUE(play().TouchPaid->active_self());
  EXPECT_FLOAT_EQ(play().loadbar->fill(), 0.0f);
  // Both counters start at 1 and drop to 0 when their panel opens, so each panel can open by
  // itself only once per run.
  EXPECT_EQ(play().failcount, 1);
  EXPECT_EQ(play().clearcount, 1);
  run(5.0);
  EXPECT_FLOAT_EQ(play().totaltime, 120.0f);  // no countdown before play
  EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(Level, PlayPanelRunsTheCountdownAndShowsTheMap) {
  start_level();
  play().onclickbutton(7);
  run(1.5);
  EXPECT_EQ(shown_panel(), 7);
  EXPECT_TRUE(play().stooper);
  EXPECT_TRUE(play().map->active_self());
  // 120 - 1.5 leaves 118.5 s, which is 1 minute and 58.5 seconds; the fraction is cut off, giving
  // the label 1:58.
  EXPECT_NEAR(play().totaltime, 118.5f, 0.02f);
  EXPECT_EQ(play().time_text->text(), "1:58");
  EXPECT_FLOAT_EQ(play().minutes, 1.0f);
  EXPECT_FLOAT_EQ(play().seconds, 58.0f);
}

struct SkinCase {
  std::int32_t stored;
  std::size_t materials;
  const char* worn;
};

class SkinDressing : public Level, public ::testing::WithParamInterface<SkinCase> {};

// The preference and the list length are set before start_level, because the skin is applied while
// the level starts.
TEST_P(SkinDressing, PlayerWearsTheChosenSkinWhenItIsInTheList) {
  const SkinCase& c = GetParam();
  prefs.set_int("skin", c.stored);
  skins.resize(c.materials);
  start_level();
  EXPECT_EQ(play().skinn->get<wb::Model>()->material()->path(), c.worn);
}

// Index 2 of 3 is the last valid one. Index 5 of 3 and index -1 both fall outside the list and
// leave the scene's material on.
INSTANTIATE_TEST_SUITE_P(Cases, SkinDressing,
                         ::testing::Values(SkinCase{0, 4, "materials/skin_0"},
                                           SkinCase{3, 4, "materials/skin_3"},
                                           SkinCase{2, 3, "materials/skin_2"},
                                           SkinCase{5, 3, "materials/scene_default"},
                                           SkinCase{-1, 4, "materials/scene_default"}));

// --- the panel selector ---------------------------------------------------------------

class PanelTime : public Level, public ::testing::WithParamInterface<int> {};

// Indices without a panel, -1 and 9, are expected to behave like pausing panels: time freezes and
// the map is hidden.
TEST_P(PanelTime, RunningPanelsKeepTimePausingPanelsFreezeItTwoAndAHalfSecondsLater) {
  const int panel = GetParam();
  const bool running = panel == 0 || panel == 4 || panel == 6 || panel == 7;
  start_level();
  play().onclickbutton(panel);
  // 2.4 s and then 2.6 s in total lie on either side of the 2.5 s freeze delay.
  run(2.4);
  EXPECT_FLOAT_EQ(scale(), 1.0f) << panel;  // never at once
  run(0.2);
  EXPECT_FLOAT_EQ(scale(), running ? 1.0f : 0.0f) << panel;
  EXPECT_EQ(play().stooper, panel == 7);
  if (!running) {
    EXPECT_FALSE(play().map->active_self());
  }
}

// The end of Range is excluded, so this runs -1 to 9, one step past the panels 0 to 8 at both
// ends.
INSTANTIATE_TEST_SUITE_P(EveryIndex, PanelTime, ::testing::Range(-1, 10));

TEST_F(Level, RunningPanelWithinTheDelayWithdrawsTheFreeze) {
  start_level();
  play().onclickbutton(7);
  run(1.0);
  play().onclickbutton(3);  // pause
  run(1.0);
  play().onclickbutton(7);  // resume
  const float left = play().totaltime;
  // The pause chosen at 1.0 s would freeze time at 3.5 s. Play resumes at 2.0 s and this run lasts
  // until 5.0 s, so a freeze that was not withdrawn would show here.
  run(3.0);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_NEAR(play().totaltime, left - 3.0f, 0.05f);
}

TEST_F(Level, FrozenGameResumesOnARunningPanel) {
  start_level();
  play().onclickbutton(7);
  play().onclickbutton(8);  // ammunition shop
  run(3.0);
  ASSERT_FLOAT_EQ(scale(), 0.0f);
  const float left = play().totaltime;
  run(2.0);
  EXPECT_FLOAT_EQ(play().totaltime, left);  // stopped while frozen
  play().onclickbutton(7);                  // the shop's back button
  // Checked with no frame in between: selecting a running panel restores the scale within the
  // call.
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  run(1.0);
  EXPECT_NEAR(play().totaltime, left - 1.0f, 0.05f);
  EXPECT_TRUE(play().map->active_self());
}

// --- countdown label -------------------------------------------------------------------

TEST(CountdownLabel, MinutesColonSecondsWithoutLeadingZeros) {
  struct Case {
    float left;
    const char* label;
  };
  // Seconds are cut, not rounded, so 59.7 stays 0:59 and does not become 1:0. A value slightly
  // below zero must give 0:0 without a minus sign.
  for (const Case& c : {Case{125.0f, "2:5"}, Case{59.7f, "0:59"}, Case{600.0f, "10:0"},
                        Case{61.0f, "1:1"}, Case{9.5f, "0:9"}, Case{0.0f, "0:0"},
                        Case{-0.01f, "0:0"}, Case{3599.9f, "59:59"}, Case{60.0f, "1:0"}}) {
    EXPECT_EQ(countdown_label(countdown_minutes(c.left), countdown_seconds(c.left)), c.label)
        << c.left;
  }
}

// 1e30 s is about 1.7e28 minutes, far beyond a 64-bit integer, so the minutes must stop at the
// integer limit. Only the part up to the colon is checked.
TEST(CountdownLabel, ACountdownBeyondAnyIntegerShowsTheLargestOne) {
  for (float left : {1e30f, std::numeric_limits<float>::max()}) {
    EXPECT_THAT(countdown_label(countdown_minutes(left), countdown_seconds(left)),
                ::testing::StartsWith("9223372036854775807:"))
        << left;
  }
  EXPECT_THAT(countdown_label(countdown_minutes(-1e30f), countdown_seconds(-1e30f)),
              ::testing::StartsWith("-9223372036854775808:"));
}

// --- failing --------------------------------------------------------------------------

TEST_F(Level, CountdownAtZeroShowsTheEmptyPanelThenTheFailPanelTwoSecondsLater) {
  countdown = 1.0f;
  start_level();
  play().onclickbutton(7);
  run(1.05);
  EXPECT_EQ(shown_panel(), 6);
  EXPECT_FLOAT_EQ(play().totaltime, 0.0f);
  EXPECT_EQ(play().time_text->text(), "0:0");
  // The countdown ended about 0.05 s into the previous run, so this reaches about 1.95 s of the
  // two-second delay, and the next 0.2 s crosses it.
  run(1.9);
  EXPECT_EQ(shown_panel(), 6);
  run(0.2);
  EXPECT_EQ(shown_panel(), 1);
  EXPECT_EQ(play().failcount, 0);
  // The fail panel is a pausing panel, so its own 2.5 s freeze delay starts when it opens.
  run(2.6);
  EXPECT_FLOAT_EQ(scale(), 0.0f);
}

TEST_F(Level, CountdownStartingAtZeroFailsOnTheFirstPlayFrame) {
  countdown = 0.0f;
  start_level();
  play().onclickbutton(7);
  world.frame(kDt);
  EXPECT_EQ(play().time_text->text(), "0:0");
  EXPECT_EQ(shown_panel(), 6);
  run(2.05);
  EXPECT_EQ(shown_panel(), 1);
}

TEST_F(Level, EmptyHealthShowsTheEmptyPanelThenTheFailPanelOnce) {
  start_level();
  play().onclickbutton(7);
  run(0.5);
  play().health->set_fill(-0.2f);  // lowered below 0 reads as 0
  world.frame(kDt);
  EXPECT_EQ(shown_panel(), 6);
  EXPECT_TRUE(play().tester2);
  EXPECT_FALSE(play().tester);
  // An emptied health bar waits three seconds before the fail panel, one more than an ended
  // countdown; 2.9 s and 3.1 s bracket that.
  run(2.9);
  EXPECT_EQ(shown_panel(), 6);
  run(0.2);
  EXPECT_EQ(shown_panel(), 1);

  // A second emptying selects nothing, and a countdown ending later opens no second fail.
  play().health->set_fill(0.5f);
  // This frame lets the controller see a refilled bar, so that the next emptying is a new event.
  world.frame(kDt);
  play().health->set_fill(0.0f);
  run(0.5);
  EXPECT_EQ(shown_panel(), 1);
  play().totaltime = 0.1f;
  play().onclickbutton(7);
  run(3.0);
  EXPECT_EQ(shown_panel(), 6);  // the countdown ended; the fail panel does not open again
  EXPECT_EQ(play().failcount, 0);
}

TEST_F(Level, HealthAndCountdownTogetherOpenTheFailPanelOnce) {
  countdown = 0.5f;
  start_level();
  play().onclickbutton(7);
  // Timeline from the start of play: the countdown ends at about 0.5 s with its fail panel due at
  // 2.5 s, and the health one falls due at about 3.6 s. The player leaves at about 2.8 s, so the
  // last run passes the second due time.
  run(0.55);  // countdown ends: fail panel due in 2 s
  play().health->set_fill(0.0f);
  world.frame(kDt);  // health empties: another fail panel due in 3 s
  run(2.2);
  EXPECT_EQ(shown_panel(), 1);
  play().onclickbutton(4);  // leave at once, as a player would
  run(1.0);
  EXPECT_EQ(shown_panel(), 4);  // the later Failed_screen changes nothing
}

TEST_F(Level, ClearPanelOpensOnceAndFreezesTheGameLater) {
  start_level();
  play().onclickbutton(6);
  play().clear_screen();
  EXPECT_EQ(play().clearcount, 0);
  world.frame(kDt);
  EXPECT_EQ(shown_panel(), 2);
  play().onclickbutton(6);
  // The first call used up clearcount, so this one must leave panel 6 showing.
  play().clear_screen();  // a second clear event
  world.frame(kDt);
  EXPECT_EQ(shown_panel(), 6);
}

// --- leaving --------------------------------------------------------------------------

TEST_F(Level, RestartReloadsTheSameLevelAndWritesNoClear) {
  // A value of 1 is stored beforehand because the menu button writes 0 and a missing key could not
  // show that restart left it alone.
  prefs.set_int("clear", 1);
  start_level();
  play().onclickbutton(7);
  run(10.0);
  play().onclickbutton(3);
  play().OnRestartButtonClick();
  play().onclickbutton(4);
  // The loading bar takes between 3.2 and 3.5 s to fill, and the scene loads only once it is full.
  run(3.2);
  EXPECT_EQ(builds, 1);
  EXPECT_GT(play().loadbar->fill(), 0.9f);
  run(0.3);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(world.active_scene().build_number, kLevel);
  EXPECT_EQ(shown_panel(), 0);  // a fresh run
  EXPECT_FLOAT_EQ(play().totaltime, 120.0f);
  EXPECT_FALSE(play().var);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_EQ(prefs.get_int("clear"), 1);
}

TEST_F(Level, NextAndMenuButtonsWriteClearAndLoadTheMenu) {
  struct Case {
    bool next;
    std::int32_t clear;
  };
  // The second case runs with the 1 from the first still stored, so reading 0 proves that the menu
  // button writes it.
  for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
    start_level();
    play().onclickbutton(2);
    run(1.0);
    if (c.next) {
      play().Onclick_NExt();
    } else {
      play().Onclick_menu_back();
    }
    EXPECT_EQ(prefs.get_int("clear"), c.clear);
    run(3.0);  // past the clear panel's 2.5 s: the freeze was withdrawn
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_EQ(world.active_scene().build_number, kLevel);
    run(0.4);
    EXPECT_EQ(world.active_scene().build_number, kMenu) << c.next;
  }
}

TEST_F(Level, FullBarWithoutAMenuSceneDoesNotSpin) {
  // Replaces the whole list before the level loads, leaving no menu scene. The load requested by
  // the full bar is then refused, and the bar must be emptied, or it would ask again on the
  // following frames.
  world.build_list() = wb::BuildList{};
  world.build_list().add({kLevel, "Level1", [this](wb::World& w) {
                            build_level(w);
                            return true;
                          }});
  start_level();
  play().Onclick_menu_back();
  run(3.5);
  EXPECT_EQ(world.active_scene().build_number, kLevel);
  EXPECT_LT(play().loadbar->fill(), 1.0f);  // emptied after the refused load
}

// --- coming back from the background, and the level's sounds --------------------------

class LevelOnAPhone : public Level {
 protected:
  // Both systems are added before any level loads, so the controller finds them when it starts.
  LevelOnAPhone()
      : platform(world.add_system(std::make_unique<wb::PlatformServices>())),
        audio(world.add_system(std::make_unique<wb::Audio>())) {}
  wb::PlatformServices& platform;
  wb::Audio& audio;
  // Sounds are checked by counting their log lines. Counts add up over a whole test, reloads
  // included.
  wb::LogCapture log;
};

TEST_F(LevelOnAPhone, ComingBackFromTheBackgroundInPlayOpensThePausePanel) {
  start_level();
  play().onclickbutton(7);
  run(1.0);
  platform.set_in_background(true);
  const double before = world.time().scaled_time();
  run(1.0);
  EXPECT_EQ(world.time().scaled_time(), before) << "the world stands still while away";
  EXPECT_EQ(shown_panel(), 7);
  platform.set_in_background(false);
  // The return is picked up by the next frame, not inside set_in_background.
  world.frame(kDt);
  EXPECT_EQ(shown_panel(), 3);
  EXPECT_FALSE(play().stooper);
  // The level's pause rule then applies: time runs 2.5 s more, then stands still.
  run(gameplay::kPauseDelay + 0.1);
  EXPECT_FLOAT_EQ(scale(), 0.0f);
  EXPECT_EQ(log.count("sound: pause"), 1);
}

TEST_F(LevelOnAPhone, ComingBackOnAnyOtherPanelChangesNothing) {
  for (int panel : {0, 2, 6, 8}) {
    SCOPED_TRACE(panel);
    start_level();
    play().onclickbutton(panel);
    world.frame(kDt);
    platform.set_in_background(true);
    platform.set_in_background(false);
    world.frame(kDt);
    EXPECT_EQ(shown_panel(), panel);
    // Nor does an old return count once play begins.
    play().onclickbutton(7);
    world.frame(kDt);
    EXPECT_EQ(shown_panel(), 7);
  }
}

// Only a return that happens after the level has started may open the pause panel.
TEST_F(LevelOnAPhone, AReturnBeforeTheLevelStartedIsNotTheLevels) {
  platform.set_in_background(true);
  platform.set_in_background(false);
  start_level();
  play().onclickbutton(7);
  world.frame(kDt);
  EXPECT_EQ(shown_panel(), 7);
}

TEST_F(LevelOnAPhone, EachOfTheCountdownsLastTenSecondsTicksOnce) {
  countdown = 12.5f;
  start_level();
  play().onclickbutton(7);
  // Leaves 10.5 s, shown as 0:10, just before the first tick. Five more seconds leave 5.5 s,
  // having shown 9, 8, 7, 6 and 5.
  run(2.0);
  EXPECT_EQ(log.count("sound: tick"), 0);
  run(5.0);
  EXPECT_EQ(log.count("sound: tick"), 5);  // 0:9 down to 0:5
  run(6.0);
  EXPECT_EQ(log.count("sound: tick"), 10);  // through 0:0, and no more once the time is up
}

TEST_F(LevelOnAPhone, TheFailAndClearPanelsSoundOnceAsTheyOpen) {
  countdown = 0.5f;
  start_level();
  play().onclickbutton(7);
  run(1.0 + gameplay::kTimeFailDelay);
  EXPECT_EQ(shown_panel(), 1);
  // Neither a repeated failure nor selecting the open panel again may replay the sound.
  play().Failed_screen();
  play().onclickbutton(1);
  EXPECT_EQ(log.count("sound: fail"), 1);

  start_level();
  play().clear_screen();
  play().clear_screen();
  EXPECT_EQ(log.count("sound: clear"), 1);
}

}  // namespace
}  // namespace game
