/*
 * Checks the saved progress values: the key names they are stored under, coin balances that stop
 * at the 32-bit limits, and the clear event that pays coins and raises the unlocked level. The
 * tests call the progress functions with a world and then read the in-memory preferences directly,
 * so the stored result is checked apart from the returned one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/world.hpp"
#include "engine/platform/preferences.hpp"
#include "game/state/keys.hpp"
#include "game/state/progress.hpp"

namespace game {
namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();

class Progress : public ::testing::Test {
 protected:
  // The world is declared first, since the store bound to prefs is added to it.
  Progress() : prefs(world.add_system(wb::Preferences::open_in_memory())) {}
  wb::World world;
  wb::Preferences& prefs;
};

// Values are looked up by these strings, so changing one would lose what players have already
// saved. The literals are spelled out here so that such a change fails.
TEST(ProgressKeys, AreTheStoredNamesLetterForLetter) {
  EXPECT_EQ(keys::coins, "coins");
  EXPECT_EQ(keys::unlocklevel, "unlocklevel");
  EXPECT_EQ(keys::skin, "skin");
  EXPECT_EQ(keys::IntoCut, "IntoCut");
  EXPECT_EQ(keys::clear, "clear");
  EXPECT_EQ(keys::firecount, "firecount");
  EXPECT_EQ(unlock_key(1), "unlock1");
  EXPECT_EQ(unlock_key(3), "unlock3");
  EXPECT_EQ(scenes::menu_build, 0);
  EXPECT_EQ(scenes::intro_build, 11);
  EXPECT_EQ(scenes::menu_name, "Menu");
  EXPECT_EQ(scenes::test_scene_name, "testScene");
}

TEST(ProgressWithoutStore, ReadsZeroAndIgnoresWrites) {
  wb::World bare;
  write_int(bare, keys::coins, 10);
  EXPECT_EQ(read_int(bare, keys::coins), 0);
  // A missing value counts as 0, so the result is 0 + 50 even though nothing is kept, as the next
  // read shows.
  EXPECT_EQ(change_balance(bare, keys::coins, 50), 50);
  EXPECT_EQ(read_int(bare, keys::coins), 0);
}

struct BalanceCase {
  std::int32_t stored;
  // Wider than the balance, so a change can itself exceed the 32-bit range.
  std::int64_t delta;
  std::int32_t expected;
};

class BalanceChange : public Progress, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BalanceChange, AddsAndSaturatesAtThe32BitLimits) {
  const BalanceCase& c = GetParam();
  prefs.set_int(keys::coins, c.stored);
  EXPECT_EQ(change_balance(world, keys::coins, c.delta), c.expected);
  EXPECT_EQ(prefs.get_int(keys::coins), c.expected);
}

// For example, kTop - 10 plus 50 would pass the limit by 40 and stops at kTop. In the last case
// even a 64-bit sum would overflow, since 5 is added to the largest 64-bit value, so the limit has
// to be applied without forming that sum plainly.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceChange,
                         ::testing::Values(BalanceCase{0, 50, 50},               // first clear
                                           BalanceCase{1000, -1000, 0},          // exact buy
                                           BalanceCase{kTop - 10, 50, kTop},     // reward at top
                                           BalanceCase{kTop, 50, kTop},          // stays at top
                                           BalanceCase{kTop, 10, kTop},          // interstitial
                                           BalanceCase{kTop, -100, kTop - 100},  // spend from top
                                           BalanceCase{kBottom + 5, -10, kBottom},  // no wrap below
                                           BalanceCase{5, std::numeric_limits<std::int64_t>::max(),
                                                       kTop}));

TEST_F(Progress, ClearEventPaysFiftyAndProgressOnlyGrows) {
  world.build_list().add({5, "Level4", nullptr});
  world.build_list().add({3, "Level2", nullptr});
  world.build_list().add({8, "Level7", nullptr});
  ASSERT_TRUE(world.load_scene(3));
  world.frame(1.0 / 60.0);
  clear_event(world);
  EXPECT_EQ(prefs.get_int(keys::coins), 50);
  // The stored level is the scene's build number, 3, not the 2 in its name.
  EXPECT_EQ(prefs.get_int(keys::unlocklevel), 3);

  ASSERT_TRUE(world.load_scene(8));
  world.frame(1.0 / 60.0);
  clear_event(world);
  EXPECT_EQ(prefs.get_int(keys::unlocklevel), 8);

  // Clearing an earlier level again pays, and keeps the later levels open.
  for (int level : {3, 5}) {
    ASSERT_TRUE(world.load_scene(level));
    world.frame(1.0 / 60.0);
    clear_event(world);
    EXPECT_EQ(prefs.get_int(keys::unlocklevel), 8) << level;
  }
  // Four clear events at 50 coins each, including the two for levels already passed.
  EXPECT_EQ(prefs.get_int(keys::coins), 200);
}

// No scene is loaded here; only the payment is checked, where kTop + 50 must neither wrap nor
// lower the balance.
TEST_F(Progress, ClearEventAtTheTopOfTheBalanceLeavesItAtTheTop) {
  prefs.set_int(keys::coins, kTop);
  clear_event(world);
  EXPECT_EQ(prefs.get_int(keys::coins), kTop);
}

}  // namespace
}  // namespace game
