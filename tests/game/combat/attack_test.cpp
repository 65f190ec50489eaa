/*
 * Drives the `attack` behaviour through a whole level: the opening state, the random layout, the
 * distance prompts, the three defeats and the timed clear. UnlockLevel only stores a `build`
 * function, which the base fixture runs when start() loads the scene, so preferences, the seed and
 * `variants` must be set before start(). Tests then call the behaviour's methods directly and step
 * frames to let prompts, text and panels catch up. DefeatOrder runs the same level with the
 * enemies beaten in different orders.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/packages/minimap/minimap.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/attack.hpp"
#include "tests/game/combat/combat_world.hpp"

namespace game {
namespace {

// The level that unlocks the controls: the player with `attack`, three marked enemies with
// map markers, their prompts, the three controls, the objective and five layout variants.
class UnlockLevel : public test::CombatWorld {
 protected:
  // The lambda reads `variants` and `enemy_at` through `this` when the scene loads, not when the
  // fixture is made, so a test can still change them, and each start() builds the level afresh.
  UnlockLevel() {
    build = [this](wb::World& w) {
      wb::Object& player = w.create_object("Player");
      player.set_tag("Player");
      auto& clips = player.add<wb::ClipAnimation>();
      clips.clips = {clip("idle"), clip("Attack"), clip("Attack1"), clip("Attack2")};
      auto& a = player.add<attack>();
      // Index 0 is the idle clip, so the three attack clips start at 1; the behaviour and the
      // animation component share the same clip objects.
      a.Attack = clips.clips[1];
      a.Attack1 = clips.clips[2];
      a.Attack2 = clips.clips[3];
      a.player = player.ref();
      a.projectile = named("Burst");
      a.projectile1 = named("Flash");
      a.enemyleft = &w.create_object("EnemiesLeft").add<wb::Text>();
      // The tag also completes the object's name, so "Enemy2" becomes "FoeEnemy2", the name the
      // tests look up.
      const char* tags[] = {"Enemy", "Enemy2", "Enemy3"};
      for (int i = 0; i < 3; ++i) {
        wb::Object& foe = w.create_object(std::string("Foe") + tags[i]);
        foe.set_tag(tags[i]);
        foe.transform().set_position(enemy_at[i]);
        foe.add<wb::MapMarker>();
      }
      a.pick = w.create_object("Pick").ref();
      a.pick1 = w.create_object("Pick1").ref();
      a.pick2 = w.create_object("Pick2").ref();
      a.attack1 = w.create_object("AttackControl").ref();
      a.run_button = w.create_object("RunControl").ref();
      a.attackfire = w.create_object("FireControl").ref();
      wb::Object& objective = w.create_object("Objective");
      // Hidden here so that the opening test can tell that the behaviour itself shows it.
      objective.set_active(false);
      a.objective = objective.ref();
      // The three lists run in parallel: entry i of each belongs to layout i.
      for (int i = 0; i < variants; ++i) {
        a.run.push_back(w.create_object("Run" + std::to_string(i)).ref());
        a.attak.push_back(w.create_object("Attak" + std::to_string(i)).ref());
        a.attakfire.push_back(w.create_object("Fire" + std::to_string(i)).ref());
      }
    };
  }
  // Looked up on each call because a new start() replaces the object; it dereferences the result,
  // so it is valid only after start().
  attack& unlock() { return *world.find<attack>(); }
  bool shown(const char* name) { return root(name)->active_self(); }
  // The frame after the move lets the behaviour measure the new distance before a test looks at
  // the prompts.
  void stand_at(const wb::Vec3& where) {
    root("Player")->transform().set_position(where);
    frame();
  }

  // More than 14 units apart from their nearest neighbour, so the player can be within prompt
  // range of only one at a time.
  wb::Vec3 enemy_at[3] = {{10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 0.0f}};
  int variants = 5;
};

TEST_F(UnlockLevel, OpensWithTheObjectiveOnTheStartPanelAndEverythingLocked) {
  start();
  EXPECT_TRUE(shown("Objective"));
  EXPECT_EQ(shown_panel(), 0);
  for (const char* hidden :
       {"Pick", "Pick1", "Pick2", "AttackControl", "RunControl", "FireControl"}) {
    EXPECT_FALSE(shown(hidden)) << hidden;
  }
  // The test's build never assigns these three, so the behaviour must find them itself.
  EXPECT_EQ(unlock().enemy->name(), "FoeEnemy");
  EXPECT_EQ(unlock().enemy2->name(), "FoeEnemy2");
  EXPECT_EQ(unlock().enemy3->name(), "FoeEnemy3");
  EXPECT_EQ(root("Player")->get<wb::ClipAnimation>()->layer("Attack"), 11);
  EXPECT_EQ(root("Player")->get<wb::ClipAnimation>()->layer("Attack1"), 2);
  // clip() makes looping clips by default, so `once` shows that the mode was changed during the
  // start.
  EXPECT_EQ(root("Player")->get<wb::ClipAnimation>()->wrap("Attack2"), wb::WrapMode::once);
  EXPECT_EQ(unlock().enemyleft->text(), "3");
}

TEST_F(UnlockLevel, OkHidesTheObjectiveAndStartsPlay) {
  start();
  unlock().ok();
  frame();
  EXPECT_FALSE(shown("Objective"));
  EXPECT_EQ(shown_panel(), 7);
  EXPECT_TRUE(level().stooper);
}

TEST_F(UnlockLevel, ExactlyOneOfLayoutsOneToFourShows) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    // Reseeding must come before start(), because the layout is already chosen when start()
    // returns.
    world.random().reseed(seed);
    start();
    const int chosen = unlock().counter;
    ASSERT_GE(chosen, 1);
    ASSERT_LE(chosen, 4);
    for (int i = 0; i < variants; ++i) {
      for (const char* list : {"Run", "Attak", "Fire"}) {
        // Layout 0 exists but stays hidden, since the chosen index runs from 1 to 4.
        EXPECT_EQ(shown((list + std::to_string(i)).c_str()), i == chosen) << list << i;
      }
    }
  }
}

TEST_F(UnlockLevel, ALayoutListOfOneShowsNothing) {
  // The single entry has index 0, which is never chosen, so the chosen index lies past the end of
  // all three lists and start() must cope with that.
  variants = 1;
  start();
  EXPECT_FALSE(shown("Run0"));
  EXPECT_FALSE(shown("Attak0"));
  EXPECT_FALSE(shown("Fire0"));
}

TEST_F(UnlockLevel, PromptShowsAtOneUnitAndHidesBeyond) {
  struct Case {
    float apart;
    bool shown;
  };
  start();
  // The limit is inclusive: 1.0 still shows the prompt and 1.01 hides it.
  for (const Case& c : {Case{0.0f, true}, Case{0.5f, true}, Case{1.0f, true}, Case{1.01f, false},
                        Case{3.0f, false}}) {
    // The player stands on the origin's side of each enemy, so 1.01 apart means x = 8.99 here and
    // x = -8.99 for the third, where the distance is added.
    stand_at({10.0f - c.apart, 0.0f, 0.0f});
    EXPECT_EQ(shown("Pick"), c.shown) << c.apart;
    stand_at({0.0f, 0.0f, 10.0f - c.apart});
    EXPECT_EQ(shown("Pick1"), c.shown) << c.apart;
    stand_at({-10.0f + c.apart, 0.0f, 0.0f});
    EXPECT_EQ(shown("Pick2"), c.shown) << c.apart;
  }
}

// Each defeat unlocks its own control, whatever the order.
struct Order {
  // Indices into the control, prompt and enemy arrays of the test: 0 for attack, 1 for run, 2 for
  // fire.
  int first, second, third;
};

class DefeatOrder : public UnlockLevel, public ::testing::WithParamInterface<Order> {};

TEST_P(DefeatOrder, EachDefeatUnlocksItsOwnControl) {
  start();
  unlock().ok();
  const char* controls[] = {"AttackControl", "RunControl", "FireControl"};
  const char* prompts[] = {"Pick", "Pick1", "Pick2"};
  const char* foes[] = {"FoeEnemy", "FoeEnemy2", "FoeEnemy3"};
  bool done[3] = {false, false, false};
  int left = 3;
  for (int which : {GetParam().first, GetParam().second, GetParam().third}) {
    // Half a unit away, inside the one-unit range, so the prompt must be up before the defeat.
    stand_at(enemy_at[which] + wb::Vec3(0.5f, 0.0f, 0.0f));
    ASSERT_TRUE(shown(prompts[which]));
    // Counted just before the call, since flashes of earlier defeats may still be in the world.
    const std::size_t flashes = static_cast<std::size_t>(count("Flash"));
    switch (which) {
      case 0:
        unlock().unlockbuttonsattack();
        break;
      case 1:
        unlock().unlockbuttonsrun();
        break;
      default:
        unlock().unlockbuttonsattackfire();
        break;
    }
    done[which] = true;
    --left;
    EXPECT_EQ(static_cast<std::size_t>(count("Flash")), flashes + 1);
    // Takes the newest burst because an older one may remain at another enemy's place.
    EXPECT_EQ(newest("Burst")->transform().position(), enemy_at[which]);
    EXPECT_FALSE(root(foes[which])->active_self());
    EXPECT_TRUE(root(foes[which])->get<wb::MapMarker>()->icon_hidden());
    EXPECT_TRUE(root("Player")->get<wb::ClipAnimation>()->is_playing("Attack"));
    frame();  // standing on the spot: the prompt never comes back
    EXPECT_FALSE(shown(prompts[which]));
    EXPECT_EQ(unlock().enemyleft->text(), std::to_string(left));
    // Checks all three controls in every round, so unlocking the wrong one, or locking an earlier
    // one again, fails.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shown(controls[i]), done[i]) << controls[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, DefeatOrder,
                         ::testing::Values(Order{0, 1, 2}, Order{1, 0, 2}, Order{2, 1, 0},
                                           Order{1, 2, 0}));

TEST_F(UnlockLevel, ASecondCallForTheSameEnemyCountsNothing) {
  start();
  // The player is nowhere near this enemy: the method itself checks no distance, and the first
  // call takes the total from 3 to 2.
  unlock().unlockbuttonsrun();
  unlock().unlockbuttonsrun();
  EXPECT_EQ(unlock().totalenemy, 2);
  EXPECT_EQ(count("Burst"), 1);
}

TEST_F(UnlockLevel, ClearPaysOnceThenEmptyPanelAtTwoSecondsAndClearPanelAtFour) {
  // The clear pays 50, so 20 becomes 70; a second payment would show as 120.
  prefs.set_int("coins", 20);
  prefs.set_int("unlocklevel", 7);
  start();
  unlock().ok();
  unlock().unlockbuttonsattack();
  unlock().unlockbuttonsrun();
  unlock().unlockbuttonsattackfire();
  frame();  // the clear event
  EXPECT_EQ(prefs.get_int("coins"), 70);
  EXPECT_EQ(prefs.get_int("unlocklevel"), 7);  // progress only grows
  EXPECT_EQ(unlock().enemyleft->text(), "0");
  // The waits bracket both limits: 1.95 and 2.05 seconds around the empty panel, then 3.95 and
  // 4.05 around the clear panel.
  run(1.95);
  EXPECT_EQ(shown_panel(), 7);
  run(0.1);
  EXPECT_EQ(shown_panel(), 6);
  run(1.9);
  EXPECT_EQ(shown_panel(), 6);
  run(0.1);
  EXPECT_EQ(shown_panel(), 2);
  EXPECT_EQ(level().clearcount, 0);
  run(5.0);
  EXPECT_EQ(prefs.get_int("coins"), 70);  // once
}

TEST_F(UnlockLevel, ClearPanelOpenedElsewhereFirstIsNotOpenedAgain) {
  start();
  unlock().ok();
  // The same value a finished clear leaves behind, so ClearGame() must take the panel as already
  // opened and leave panel 7 up.
  level().clearcount = 0;
  unlock().ClearGame();
  frame();
  EXPECT_EQ(shown_panel(), 7);
}

}  // namespace
}  // namespace game
