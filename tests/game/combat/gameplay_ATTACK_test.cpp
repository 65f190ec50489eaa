/*
 * Drives gameplay_ATTACK in a small built level and checks what its handlers leave behind: the
 * fill of an enemy's bar, spawned objects, stored counts, the shown panel, clips and log lines. A
 * test sets scenery and prefs first, then calls start(), because the build function reads scenery
 * when it runs. Handlers are then called directly, without input events. Stored values are checked
 * right after the press, while labels and the shown panel are read after a frame. Bites on the
 * player travel the other way: a test sets snakeattack, kept per world, and the next frame turns
 * it into an effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/combat/gameplay_ATTACK.hpp"
#include "tests/game/combat/combat_world.hpp"

namespace game {
namespace {

// A level with the player's attacks: the player (attack point facing +Z at the origin,
// launch point 1 unit ahead), the behaviour with its labels and notice, and whatever
// enemies and walls a test puts in front.
class Attacks : public test::CombatWorld {
 protected:
  // The constructor only stores the function that builds the level. It captures this, so scenery
  // assigned later in a test is still picked up.
  Attacks() {
    build = [this](wb::World& w) {
      wb::Object& player = w.create_object("Player");
      player.set_tag("Player");
      auto& clips = player.add<wb::ClipAnimation>();
      // The order matters: Attack and attacksnake are taken from this list by index 1 and 2 below.
      clips.clips = {clip("idle"), clip("Attack"), clip("attacksnake")};
      clips.play_on_start = "idle";
      wb::Object& bite_point = w.create_object("AttackPoint", &player);
      bite_point.transform().set_local_position({0.0f, 0.5f, 0.0f});
      wb::Object& launch = w.create_object("FirePoint", &player);
      launch.transform().set_local_position({0.0f, 0.5f, 1.0f});

      wb::Object& controls = w.create_object("Controls");
      auto& a = controls.add<gameplay_ATTACK>();
      a.player = player.ref();
      a.Attack = clips.clips[1];
      a.attacksnake = clips.clips[2];
      a.snakeattackpoint = bite_point.ref();
      a.point = launch.ref();
      a.projectile = named("Fireball");
      a.projectile2 = named("HitFlash");
      a.countr = &w.create_object("AmmoLabel", &controls).add<wb::Text>();
      a.coins = &w.create_object("CoinLabel", &controls).add<wb::Text>();
      a.not_enough_cash = w.create_object("NotEnough", &controls).ref();
      // Scenery is optional, and calling an empty std::function would throw. It runs last, so it
      // can look up the finished player, as the point-blank test does.
      if (scenery) {
        scenery(w);
      }
    };
  }
  // An enemy whose near face is `ahead` units in front of the attack point.
  static wb::Object& enemy(wb::World& w, float ahead, const std::string& tag = "Enemy") {
    // The box is 0.2 deep, so its centre lies 0.1 behind the near face: ahead 2.9 gives a centre
    // at 3.0. Its height of 0.5 matches the attack point, so a ray along +Z meets it.
    wb::Object& foe = wall(w, "Foe", {0.0f, 0.5f, ahead + 0.1f}, {1.0f, 1.0f, 0.2f}, tag);
    auto& health = foe.add<enemyhealth>();
    // foe_health() reads this image's fill, where 1 is unhurt.
    health.enemy_health = &w.create_object("Bar", &foe).add<wb::Image>();
    health.projectile2 = named("Blood");
    return foe;
  }
  gameplay_ATTACK& attacks() { return *world.find<gameplay_ATTACK>(); }
  float foe_health() { return root("Foe")->get<enemyhealth>()->enemy_health->fill(); }
  bool playing(const char* name) {
    return root("Player")->get<wb::ClipAnimation>()->is_playing(name);
  }

  // What a test adds to the level. Set it before start(), or the level is built without it.
  std::function<void(wb::World&)> scenery;
};

// --- melee --------------------------------------------------------------------------------

TEST_F(Attacks, MeleeHurtsTheFirstEnemyWithinThreeUnits) {
  // The near face's distance, the foe's tag, whether a rock stands in between, and whether the foe
  // should lose health.
  struct Case {
    float ahead;
    const char* tag;
    bool wall_between;
    bool hurt;
  };
  // 2.9 and 3.1 sit on either side of the reach of 3. The rock at 1.5 covers a foe that would be
  // in reach at 2.5, and the last two rows are in reach but carry tags that a bite does not hurt.
  const Case cases[] = {
      {2.9f, "Enemy", false, true}, {0.5f, "Enemy", false, true},   {3.1f, "Enemy", false, false},
      {2.5f, "Enemy", true, false}, {2.0f, "Enemy2", false, false}, {2.0f, "Enemy3", false, false},
  };
  for (const Case& c : cases) {
    scenery = [c](wb::World& w) {
      enemy(w, c.ahead, c.tag);
      if (c.wall_between) {
        wall(w, "Rock", {0.0f, 0.5f, 1.5f}, {1.0f, 1.0f, 0.2f});
      }
    };
    start();
    attacks().onclickattack();
    EXPECT_TRUE(playing("Attack"));
    // One bite takes 0.15 of the bar, so 1.0 becomes 0.85.
    EXPECT_EQ(foe_health(), c.hurt ? 0.85f : 1.0f) << c.ahead << " " << c.tag;
    EXPECT_EQ(count("Blood"), c.hurt ? 1 : 0);
    // Hitt records whatever the ray met, hurt or not: the rock and the foes with other tags count
    // too. Only the foe at 3.1 with nothing in between leaves it empty.
    EXPECT_EQ(attacks().Hitt.has_value(), c.ahead < 3.0f || c.wall_between);
  }
}

// An animal pressed against the snake holds the ray's start, and a ray passes out of a
// collider it starts in: the bite went through the animal that was biting back.
TEST_F(Attacks, APointBlankBiteHitsTheAnimalTouchingTheSnake) {
  struct Case {
    const char* what;
    const char* tag;  // the tag of the box that holds the attack point
    bool rock_ahead;  // a rock between the point and an enemy further on
    bool hurt;        // the box that holds the point loses health
  };
  const Case cases[] = {
      {"an enemy holding the point is hit", "Enemy", false, true},
      {"and one behind it is not", "Enemy", true, true},
      {"a marked animal of level 1 is not hurt", "Enemy2", false, false},
  };
  for (const Case& c : cases) {
    scenery = [c](wb::World& w) {
      // The snake's own capsule holds the point too: it never counts.
      w.find_path("/Player")->add<wb::CapsuleCollider>().set_radius(0.6f);
      // The negative distance puts the box around the attack point at z 0, and the collider is
      // then deepened so that the point lies well inside.
      wb::Object& foe = enemy(w, -0.3f, c.tag);
      foe.get<wb::BoxCollider>()->set_size({1.0f, 1.0f, 0.9f});  // z -0.3 .. 0.6
      if (c.rock_ahead) {
        wall(w, "Rock", {0.0f, 0.5f, 1.5f}, {1.0f, 1.0f, 0.2f});
      }
    };
    start();
    attacks().onclickattack();
    EXPECT_EQ(foe_health(), c.hurt ? 0.85f : 1.0f) << c.what;
    ASSERT_TRUE(attacks().Hitt) << c.what;
    EXPECT_EQ(attacks().Hitt->object.get(), root("Foe")) << c.what;
    // A distance of 0 marks a hit on the box that holds the point. With the rock ahead, a ray that
    // passed out of the foe would have reported the rock at about 1.4 instead.
    EXPECT_EQ(attacks().Hitt->distance, 0.0f) << c.what;
  }
  // A rock that holds the point shields an enemy in front of it.
  scenery = [](wb::World& w) {
    // The enemy's near face at 1.0 is well within reach, so its full health can only be due to the
    // rock, which spans -0.25 to 0.25 around the point.
    enemy(w, 1.0f);
    wall(w, "Rock", {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
  };
  start();
  attacks().onclickattack();
  EXPECT_EQ(foe_health(), 1.0f);
  ASSERT_TRUE(attacks().Hitt);
  EXPECT_EQ(attacks().Hitt->object.get(), root("Rock"));
}

// Six bites of 0.15 leave 0.10, and the seventh would go to -0.05, so the bar has to stop at
// exactly 0. The eighth still makes its blood and log line: the effects do not depend on health
// being left.
TEST_F(Attacks, SevenBitesEmptyTheBarAndAnEighthLeavesItAtZero) {
  scenery = [](wb::World& w) { enemy(w, 2.0f); };
  start();
  wb::LogCapture log;
  for (int i = 0; i < 7; ++i) {
    attacks().onclickattack();
  }
  EXPECT_EQ(foe_health(), 0.0f);
  attacks().onclickattack();
  EXPECT_EQ(foe_health(), 0.0f);
  EXPECT_EQ(count("Blood"), 8);
  EXPECT_EQ(log.count("bloddd"), 8);
}

// --- fire ---------------------------------------------------------------------------------

TEST_F(Attacks, FireSpendsOneAndLaunchesFromThePoint) {
  prefs.set_int("firecount", 2);
  start();
  attacks().on_click_instantiate();
  EXPECT_EQ(prefs.get_int("firecount"), 1);
  ASSERT_EQ(count("Fireball"), 1);
  // The player stands at the origin, so the launch point's local offset is also its world
  // position.
  EXPECT_EQ(root("Fireball")->transform().position(), wb::Vec3(0.0f, 0.5f, 1.0f));
  EXPECT_TRUE(playing("Attack"));
  frame();
  EXPECT_EQ(attacks().countr->text(), "1");
}

TEST_F(Attacks, EmptyFireOpensTheShopWithoutClipOrProjectile) {
  start();
  // Leaves panel 7 showing, so that panel 8 afterwards can only come from the press.
  level().onclickbutton(7);
  attacks().on_click_instantiate();
  frame();
  EXPECT_EQ(shown_panel(), 8);
  EXPECT_EQ(count("Fireball"), 0);
  EXPECT_FALSE(playing("Attack"));
  EXPECT_EQ(prefs.get_int("firecount"), 0);
}

// Spending the last unit does not open the shop by itself; the press that finds none left does.
TEST_F(Attacks, TheLastUnitFiresOnceAndTheNextPressOpensTheShop) {
  prefs.set_int("firecount", 1);
  start();
  level().onclickbutton(7);
  attacks().on_click_instantiate();
  frame();
  attacks().on_click_instantiate();
  frame();
  EXPECT_EQ(count("Fireball"), 1);
  EXPECT_EQ(prefs.get_int("firecount"), 0);
  EXPECT_EQ(shown_panel(), 8);
}

TEST_F(Attacks, PressesFasterThanTheFrameNeverTakeAmmunitionBelowZero) {
  prefs.set_int("firecount", 1);
  start();
  level().onclickbutton(7);
  // The first press takes the stored count from 1 to 0. If the later ones went by a count read
  // once a frame, they would take it to -2 and launch two more.
  for (int i = 0; i < 3; ++i) {
    attacks().on_click_instantiate();  // all within one frame
  }
  EXPECT_EQ(prefs.get_int("firecount"), 0);
  EXPECT_EQ(count("Fireball"), 1);
  frame();
  EXPECT_EQ(shown_panel(), 8);
}

TEST_F(Attacks, AmmunitionSpentSinceTheFrameBeganIsNotSpentAgain) {
  prefs.set_int("firecount", 1);
  start();
  // The behaviour read 1 at the start, but the store now says 0. The press has to go by the store,
  // or it would fire a unit already gone.
  prefs.set_int("firecount", 0);  // the label's count is a frame old
  attacks().on_click_instantiate();
  EXPECT_EQ(prefs.get_int("firecount"), 0);
  EXPECT_EQ(count("Fireball"), 0);
}

// --- the shop -----------------------------------------------------------------------------

struct OfferCase {
  // A pointer to the button's handler, which lets one test body run for each offer.
  void (gameplay_ATTACK::*buy)();
  std::int32_t price;
  std::int32_t amount;
};

// Joins the level of Attacks with a parameter, so that TEST_P can read its offer through
// GetParam().
class Shop : public Attacks, public ::testing::WithParamInterface<OfferCase> {};

// For the first offer, 100 coins become 0 and the count goes from 2 to 5; with 99 coins both stay
// as they are and the notice appears. Starting from 2 rather than 0 shows that a purchase adds to
// the count instead of replacing it.
TEST_P(Shop, ExactlyEnoughCoinsBuyAndOneTooFewShowTheNotice) {
  const OfferCase& c = GetParam();
  prefs.set_int("coins", c.price);
  prefs.set_int("firecount", 2);
  start();
  (attacks().*c.buy)();
  EXPECT_EQ(prefs.get_int("coins"), 0);
  EXPECT_EQ(prefs.get_int("firecount"), 2 + c.amount);
  EXPECT_FALSE(root("Controls")->find_child("NotEnough")->active_self());
  frame();
  EXPECT_EQ(attacks().coins->text(), "0");
  EXPECT_EQ(attacks().countr->text(), std::to_string(2 + c.amount));

  prefs.set_int("coins", c.price - 1);
  (attacks().*c.buy)();
  EXPECT_EQ(prefs.get_int("coins"), c.price - 1);
  EXPECT_EQ(prefs.get_int("firecount"), 2 + c.amount);
  EXPECT_TRUE(root("Controls")->find_child("NotEnough")->active_self());
}

INSTANTIATE_TEST_SUITE_P(Offers, Shop,
                         ::testing::Values(OfferCase{&gameplay_ATTACK::on_click_buy100, 100, 3},
                                           OfferCase{&gameplay_ATTACK::on_click_buy150, 150, 5},
                                           OfferCase{&gameplay_ATTACK::on_click_buy200, 200, 8}));

TEST_F(Attacks, ShopBackResumesPlay) {
  start();
  level().onclickbutton(8);
  run(3.0);
  // Time must really stand still here, or the scale of 1 checked after the return would prove
  // nothing.
  ASSERT_EQ(world.time().scale(), 0.0f);
  attacks().on_click_shopback();
  frame();
  EXPECT_EQ(shown_panel(), 7);
  EXPECT_EQ(world.time().scale(), 1.0f);
  EXPECT_TRUE(level().stooper);
}

TEST_F(Attacks, LabelsShowTheStoreFromTheFirstFrame) {
  prefs.set_int("coins", 2000);
  prefs.set_int("firecount", 4);
  start();
  // No frame is stepped after start(), so the labels, the counter and the hidden notice must be in
  // place when it returns.
  EXPECT_EQ(attacks().coins->text(), "2000");
  EXPECT_EQ(attacks().countr->text(), "4");
  EXPECT_EQ(attacks().counter, 4);
  EXPECT_FALSE(root("Controls")->find_child("NotEnough")->active_self());
}

TEST_F(Attacks, VideoButtonsOfTheShopGrantNothing) {
  start();
  attacks().RewardVideo();
  attacks().OnCLickvedio_button();
  EXPECT_EQ(prefs.get_int("coins"), 0);
  EXPECT_EQ(prefs.get_int("firecount"), 0);
  EXPECT_FALSE(gameplay_ATTACK::class_wide(world).RewardShow);
}

// --- bitten ---------------------------------------------------------------------------------

TEST_F(Attacks, ABiteReportGivesOneHitEffectAndTheBittenClipAndIsConsumed) {
  start();
  // Moved off the origin, so that an effect which ignores the player's position fails the check
  // below.
  root("Player")->transform().set_position({3.0f, 0.0f, 4.0f});
  gameplay_ATTACK::class_wide(world).snakeattack = 1;
  frame();
  // The report is reset once used; left at 1, it would make another effect on each later frame.
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 0);
  ASSERT_EQ(count("HitFlash"), 1);
  EXPECT_EQ(root("HitFlash")->transform().position(), wb::Vec3(3.0f, 0.0f, 4.0f));
  EXPECT_TRUE(playing("attacksnake"));
  frame();
  EXPECT_EQ(count("HitFlash"), 1);                     // no report, no effect
  gameplay_ATTACK::class_wide(world).snakeattack = 1;  // a bite that goes on reports every frame
  frame();
  gameplay_ATTACK::class_wide(world).snakeattack = 1;
  frame();
  // One from the first report and one for each of the two that followed: reports are not merged
  // while the clip still plays.
  EXPECT_EQ(count("HitFlash"), 3);
}

// The bite report is one for the class within a world: a bite in another world of the same
// process (another fuzz input, another test) never reaches this world's snake.
TEST_F(Attacks, ABiteReportedInAnotherWorldIsNotHeardInThisOne) {
  // A second fixture inside the test. The using line opens the protected members to it, and
  // TestBody is pure virtual in the test base class, so it needs a body before an object can be
  // made.
  struct OtherWorld : Attacks {
    using Attacks::count, Attacks::frame, Attacks::start, Attacks::world;
    void TestBody() override {}
  } other;
  start();
  other.start();
  gameplay_ATTACK::class_wide(other.world).snakeattack = 1;
  // This world steps first, so a report shared between worlds would be used up here and show as a
  // HitFlash.
  frame();
  other.frame();
  EXPECT_EQ(count("HitFlash"), 0);
  EXPECT_FALSE(playing("attacksnake"));
  EXPECT_EQ(other.count("HitFlash"), 1);
}

TEST_F(Attacks, TheAttacksAreHeard) {
  world.add_system(std::make_unique<wb::Audio>());
  scenery = [](wb::World& w) { enemy(w, 2.0f); };
  prefs.set_int("firecount", 1);
  start();
  wb::LogCapture log;
  attacks().onclickattack();
  EXPECT_EQ(log.count("sound: hit"), 1);
  attacks().on_click_instantiate();
  // One unit and two presses must give a single fire sound, so the sound belongs to the shot and
  // not to the press.
  attacks().on_click_instantiate();  // none left: the shop opens, nothing is fired
  EXPECT_EQ(log.count("sound: fire"), 1);
}

TEST_F(Attacks, SceneStartClearsAStaleBiteReportAndSetsTheClipLayers) {
  // Set before the scene starts, like a report left over from earlier in the same world. Without
  // the reset at start, the player would show a hit nobody gave.
  gameplay_ATTACK::class_wide(world).snakeattack = 1;
  start();
  EXPECT_EQ(count("HitFlash"), 0);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 0);
  const auto* clips = root("Player")->get<wb::ClipAnimation>();
  EXPECT_EQ(clips->layer("Attack"), 11);
  EXPECT_EQ(clips->layer("attacksnake"), 12);
  EXPECT_EQ(clips->wrap("Attack"), wb::WrapMode::once);
  EXPECT_EQ(clips->wrap("attacksnake"), wb::WrapMode::once);
}

}  // namespace
}  // namespace game
