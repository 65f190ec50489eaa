/*
 * Checks four combat behaviours: an enemy's melee health bar, a floating bar with its own health,
 * the swap of a dying enemy for a posed body, and a burst that throws pieces. Each test sets
 * `build` before start(), which loads the scene and runs its first frame, then finds objects by
 * name and either calls a method directly or steps time. The death tests share one goat level made
 * in their fixture's constructor. The burst test loads its scene by hand, because it must look at
 * forces before physics uses them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/body.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/Adforcebotal.hpp"
#include "game/combat/DamageManager.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/combat/floatinghealth.hpp"
#include "tests/game/combat/combat_world.hpp"

namespace game {
namespace {

class Enemies : public test::CombatWorld {};

// --- enemy health -----------------------------------------------------------------------

TEST_F(Enemies, MeleeHitsTakeFifteenHundredthsUntilTheSeventhLeavesExactlyZero) {
  build = [](wb::World& w) {
    wb::Object& foe = w.create_object("Foe");
    auto& health = foe.add<enemyhealth>();
    wb::Image& bar = w.create_object("Bar", &foe).add<wb::Image>();
    bar.set_fill(0.2f);  // the scene's value; the enemy starts full all the same
    health.enemy_health = &bar;
  };
  start();
  auto& health = *root("Foe")->get<enemyhealth>();
  EXPECT_EQ(health.enemy_health->fill(), 1.0f);
  // Each hit takes 0.15, so six hits leave 1 - 0.9 = 0.10. The seventh would give -0.05, and the
  // bar must then read exactly zero.
  const float after[] = {0.85f, 0.70f, 0.55f, 0.40f, 0.25f, 0.10f};
  for (float expected : after) {
    health.enemyhealthloose();
    // Repeated subtraction of 0.15 gathers rounding error, so only the final zero is compared
    // exactly.
    EXPECT_NEAR(health.enemy_health->fill(), expected, 1e-5f);
    EXPECT_GT(health.enemy_health->fill(), 0.0f);
  }
  health.enemyhealthloose();
  EXPECT_EQ(health.enemy_health->fill(), 0.0f);
}

// --- floating bar --------------------------------------------------------------------------

TEST_F(Enemies, FloatingBarShowsOnlyNearerThanEightUnits) {
  build = [](wb::World& w) {
    wb::Object& player = w.create_object("Player");
    player.set_tag("Player");
    wb::Object& foe = w.create_object("Foe");
    auto& floating = foe.add<floatinghealth>();
    // The bar object is all this test wires up; the player is left for the behaviour to find,
    // which the last check confirms.
    floating.LifeEnemy = w.create_object("Bar", &foe).ref();
  };
  start();
  struct Case {
    float apart;
    bool shown;
  };
  // The limit is exclusive: 7.99 shows the bar and 8.0 hides it. The last case comes after two
  // hidden ones, so it also shows that the bar returns.
  for (const Case& c :
       {Case{7.99f, true}, Case{8.0f, false}, Case{20.0f, false}, Case{0.0f, true}}) {
    root("Player")->transform().set_position({0.0f, 0.0f, c.apart});
    frame();
    EXPECT_EQ(root("Foe")->find_child("Bar")->active_self(), c.shown) << c.apart;
  }
  EXPECT_EQ(root("Foe")->get<floatinghealth>()->Player.get(), root("Player"));
}

TEST_F(Enemies, FloatingBarFollowsHitsAndStaysEmptyBelowZero) {
  // There is no player in this level, so the hits must work without one.
  build = [](wb::World& w) {
    wb::Object& foe = w.create_object("Foe");
    auto& floating = foe.add<floatinghealth>();
    floating.health = 100.0f;
    floating.maxHealth = 100.0f;
    floating.healthBar = &w.create_object("Fill", &foe).add<wb::Image>();
  };
  start();
  auto& floating = *root("Foe")->get<floatinghealth>();
  floating.Hit(25.0f);
  EXPECT_FLOAT_EQ(floating.healthBar->fill(), 0.75f);
  // 75 - 80 leaves health at -5 while the bar reads 0: the health itself is not held at zero, only
  // the fill is.
  floating.Hit(80.0f);
  EXPECT_EQ(floating.healthBar->fill(), 0.0f);
  EXPECT_FLOAT_EQ(floating.health, -5.0f);
  floating.Hit(10.0f);
  EXPECT_FLOAT_EQ(floating.health, -15.0f);
  EXPECT_EQ(floating.healthBar->fill(), 0.0f);
}

// --- death replacement --------------------------------------------------------------------

// A living goat posed mid-stride and a dead-body template of the same parts, one of which
// (Horn) the living model does not have.
class DeathReplacement : public Enemies {
 protected:
  // The goat is moved and turned and its head tilted, while the dead parts, apart from the horn,
  // keep their default pose. A match between the two can therefore come only from copying.
  DeathReplacement() {
    build = [](wb::World& w) {
      wb::Object& goat = w.create_object("Goat");
      goat.transform().set_position({4.0f, 0.0f, 2.0f});
      goat.transform().set_rotation(wb::euler_degrees({0.0f, 90.0f, 0.0f}));
      wb::Object& body = w.create_object("Body", &goat);
      body.transform().set_local_position({0.0f, 0.6f, 0.0f});
      wb::Object& head = w.create_object("Head", &body);
      head.transform().set_local_position({0.0f, 0.2f, 0.5f});
      head.transform().set_local_rotation(wb::euler_degrees({30.0f, 0.0f, 0.0f}));
      w.create_object("Tail", &goat).transform().set_local_position({0.0f, 0.5f, -0.5f});
      auto& death = goat.add<DamageManager>();
      wb::Object& effect = w.create_object("Smoke");
      // Inactive at first, so that the tests can see a death switch it on and the end of the
      // second switch it off.
      effect.set_active(false);
      death.effect = effect.ref();
      // A list of one template, which makes 0 the only valid index.
      death.deadbody = {std::make_shared<wb::CodeTemplate>([](wb::World& w2) {
        wb::Object& dead = w2.create_object("DeadGoat");
        wb::Object& dead_body = w2.create_object("Body", &dead);
        w2.create_object("Head", &dead_body);
        w2.create_object("Horn", &dead_body).transform().set_local_position({0.0f, 9.0f, 0.0f});
        w2.create_object("Tail", &dead);
        return &dead;
      })};
    };
  }
  // Still works after a death, because the goat is only deactivated and the lookup by name does
  // not ask whether an object is active.
  DamageManager& death() { return *root("Goat")->get<DamageManager>(); }
};

TEST_F(DeathReplacement, ADeathIsHeard) {
  // Only this test adds audio, and it does so before start(); the other deaths run without a sound
  // system.
  world.add_system(std::make_unique<wb::Audio>());
  start();
  // The sound is observed through the line it logs, so the capture must exist before the death.
  wb::LogCapture log;
  death().Dead(0);
  EXPECT_EQ(log.count("sound: enemy_death"), 1);
}

TEST_F(DeathReplacement, AnIndexOutsideTheListChangesNothing) {
  start();
  // One below the list, one just past its single entry, and one far outside.
  for (std::int32_t index : {-1, 1, 7}) {
    death().Dead(index);
    frame();
    EXPECT_TRUE(root("Goat")->active_self()) << index;
    EXPECT_EQ(count("DeadGoat"), 0) << index;
    EXPECT_FALSE(root("Smoke")->active_self()) << index;
  }
  // With the list empty, even index 0 is out of range and the goat must stay.
  death().deadbody.clear();
  death().Dead(0);
  EXPECT_TRUE(root("Goat")->active_self());
}

TEST_F(DeathReplacement, TheBodyTakesTheLivingPosePartByPartForOneSecond) {
  start();
  const wb::Object& goat = *root("Goat");
  // Taken before the death, as the reference for the body's pose.
  const wb::Vec3 head_at = goat.find_path("Body/Head")->transform().position();
  const wb::Quat head_turn = goat.find_path("Body/Head")->transform().rotation();
  death().Dead(0);
  // No frame has run since the call, so hiding the goat, showing the smoke and spawning the body
  // all happen inside Dead().
  EXPECT_FALSE(goat.active_self());
  EXPECT_TRUE(root("Smoke")->active_self());
  ASSERT_EQ(count("DeadGoat"), 1);
  const wb::Object& dead = *root("DeadGoat");
  EXPECT_EQ(dead.transform().position(), goat.transform().position());
  const wb::Vec3 dead_head = dead.find_path("Body/Head")->transform().position();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(dead_head[axis], head_at[axis], 1e-5f);
  }
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(dead.find_path("Body/Head")->transform().rotation(), head_turn)),
              1.0f, 1e-5f);
  EXPECT_NEAR(dead.find_path("Tail")->transform().position().y, 0.5f, 1e-5f);
  // The part the living goat lacks keeps its own place on the body.
  EXPECT_NEAR(dead.find_path("Body/Horn")->transform().local_position().y, 9.0f, 1e-5f);

  // 0.95 and then 1.05 seconds bracket the one-second life; the goat stays hidden afterwards.
  run(0.95);
  EXPECT_EQ(count("DeadGoat"), 1);
  EXPECT_TRUE(root("Smoke")->active_self());
  run(0.1);
  EXPECT_EQ(count("DeadGoat"), 0);
  EXPECT_FALSE(root("Smoke")->active_self());
  EXPECT_FALSE(root("Goat")->active_self());
}

TEST_F(DeathReplacement, CopyPosesByNameAndLeavesTheUnmatchedAlone) {
  start();
  wb::Object& copy = world.create_object("Copy");
  wb::Object& stranger = world.create_object("Wing", &copy);
  stranger.transform().set_local_position({1.0f, 2.0f, 3.0f});
  // Left at its default pose at the origin, so it can reach the living body's place only through
  // the copy.
  wb::Object& body = world.create_object("Body", &copy);
  world.awaken(copy);
  // Called on its own, source first and target second, so no spawning or timing takes part.
  DamageManager::CopyTransformsRecurse(*root("Goat"), copy);
  EXPECT_EQ(stranger.transform().local_position(), wb::Vec3(1.0f, 2.0f, 3.0f));
  // The goat stands at (4, 0, 2) with its body 0.6 higher, so the copy's body is expected at (4,
  // 0.6, 2).
  const wb::Vec3 living = root("Goat")->find_child("Body")->transform().position();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(body.transform().position()[axis], living[axis], 1e-5f);
  }
}

// --- burst ------------------------------------------------------------------------------

TEST_F(Enemies, BurstPushesSixBodiesAlongItsAxesAndGoesAfterFourSeconds) {
  build = [](wb::World& w) {
    wb::Object& burst = w.create_object("Burst");
    burst.transform().set_position({0.0f, 20.0f, 0.0f});
    burst.transform().set_rotation(wb::euler_degrees({0.0f, 90.0f, 0.0f}));
    auto& push = burst.add<Adforcebotal>();
    // Becomes the length of each force, as the table of expected values below shows.
    push.thrust = 5.0f;
    // One piece more than the burst pushes, so the seventh shows that extra bodies are left alone.
    for (int i = 0; i < 7; ++i) {
      wb::Object& piece = w.create_object("Piece" + std::to_string(i), &burst);
      piece.transform().set_local_position({static_cast<float>(i) * 3.0f, 0.0f, 0.0f});
      auto& body = piece.add<wb::Body>();
      // Without gravity the forces are the only source of motion, which lets the unpushed piece be
      // checked for exactly zero velocity.
      body.set_use_gravity(false);
      push.rb.push_back(&body);
    }
  };
  // start() is avoided because its first frame lasts a full time step, in which physics could
  // already use up the forces.
  world.build_list().add({3, "Load", [this](wb::World& w) {
                            build(w);
                            return true;
                          }});
  ASSERT_TRUE(world.load_scene(3));
  // A frame of zero length lets loading proceed without moving the clock.
  world.frame(0.0);  // the scene loads
  // Forward is +X for a burst turned 90 degrees, up is +Y, right is -Z.
  const wb::Vec3 expected[] = {{5, 0, 0},  {0, 5, 0}, {0, 5, 0}, {0, 0, -5},
                               {0, 0, -5}, {5, 0, 0}, {0, 0, 0}};
  wb::Object& burst = *root("Burst");
  world.frame(0.0);  // starts: the forces wait for the next physics step
  for (int i = 0; i < 7; ++i) {
    // The pieces were created and added to `rb` in the same order, so child i is also body i of
    // the burst.
    const wb::Vec3 force =
        burst.children()[static_cast<std::size_t>(i)]->get<wb::Body>()->pending_force();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(force[axis], expected[i][axis], 1e-5f) << "piece " << i << " axis " << axis;
    }
  }
  run(0.05);  // past the next physics step
  EXPECT_GT(burst.children()[0]->get<wb::Body>()->velocity().x, 0.0f);
  EXPECT_EQ(burst.children()[6]->get<wb::Body>()->velocity(), wb::Vec3(0.0f));
  // 0.05 + 3.85 = 3.90 seconds, just before the four-second limit; the next run reaches 4.05.
  run(3.85);
  EXPECT_EQ(count("Burst"), 1);
  run(0.15);
  EXPECT_EQ(count("Burst"), 0);
}

}  // namespace
}  // namespace game
