/*
 * Tests the rescue mission level_5, which sits on the player itself: the guard's standing,
 * patrolling and biting by distance, the chain of events set off by its death, and the payout at
 * the finish line. The mission hides the finish line and switches the brother off at the start,
 * then releases both in steps once the guard's bar is empty. The tests step time between those
 * steps to pin down their order.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip_animation.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/model.hpp"
#include "game/combat/PatrolBehavior.hpp"
#include "game/combat/childFollowScript2.hpp"
#include "game/levels/level_5.hpp"
#include "tests/game/levels/mission_fixture.hpp"

namespace game {
namespace {

using test::kDt;

// The guard straight ahead of the player at `z`, facing it; the cage, the brother and the
// finish line; the mission on the player, as the level scene puts it.
class Level5 : public test::MissionTest {
 protected:
  // The first frame has run when this returns, so start-up effects such as the hidden finish line
  // can be checked at once.
  void place(float z) {
    content = [this, z](wb::World& w) {
      wb::Object& guard = animal(w, "Guard", {0.0f, 0.0f, z}, 180.0f,
                                 {"attack", "zombieidle", "zombiedead"}, "Enemy");
      health_of(w, guard);
      // Its patroller runs before the mission in a frame; standing, it keeps the distance.
      guard.add<PatrolBehavior>().patrolWalkSpeed = 0.0f;
      wb::Object& cage = w.create_object("Cage");
      cage.add<wb::ClipAnimation>().clips.push_back(test::clip("door", 1.2f));
      wb::Object& brother = w.create_object("Brother");
      // The brother stands far off with its agent and follow script added but not switched off
      // here; finding them off later is the mission's work.
      brother.transform().set_position({30.0f, 0.0f, 30.0f});
      brother.add<wb::NavAgent>();
      brother.add<childFollowScript2>();
      wb::Object& finish = w.create_object("FinishLine");
      finish.set_tag("Finish");
      player->add<wb::Model>();
      level_5& m = player->add<level_5>();
      for (const char* path : {"materials/skin_0", "materials/skin_1", "materials/skin_2"}) {
        auto material = std::make_shared<wb::Material>();
        material->set_path(path);
        // The order matters: the saved skin number is an index into this list, and the path is
        // what lets a test tell the materials apart.
        m.snakematerial.push_back(material);
      }
      m.skinn = player;
      m.enemy = guard.ref();
      m.player = player;
      m.firepoint2 = firepoint_of(guard).ref();
      m.enemy_left = label->get<wb::Text>();
      m.cage = cage.ref();
      m.brother = brother.ref();
      m.health_canvas = w.create_object("GuardBar").ref();
      m.finishline = finish.ref();
    };
    start();
  }
  level_5& mission() { return *player->get<level_5>(); }
  wb::Object& guard() { return find("/Guard"); }
  // Calls the handler directly, so contacts happen at exact times and no body has to travel.
  void touch_finish() { mission().on_trigger_entry(find("/FinishLine")); }
};

TEST_F(Level5, ExactlyFourStandsAndTurnsFartherItPatrols) {
  place(4.0f);
  EXPECT_FALSE(guard().get<PatrolBehavior>()->enabled());
  EXPECT_TRUE(find("/GuardBar").active_self());
  EXPECT_TRUE(guard().get<wb::ClipAnimation>()->is_playing("attack"));

  place(4.01f);
  EXPECT_TRUE(guard().get<PatrolBehavior>()->enabled());
  EXPECT_FALSE(find("/GuardBar").active_self());
}

TEST_F(Level5, TheGuardBitesOnlyWhereItsShortRayReaches) {
  // At 3 the guard is within its limit of 4 and attacks, but its ray is 1 unit long, so the
  // distances for attacking and for hurting differ.
  place(3.0f);
  set_health(1.0f);
  frame();
  EXPECT_FLOAT_EQ(health(), 1.0f);  // it attacks, but 1 unit does not reach the player

  place(1.0f);
  set_health(1.0f);
  frame();
  // The bite drains 0.3 per second, 0.005 in one frame; unlike the bites of levels 2 and 4 it
  // leaves snakeattack at 0.
  EXPECT_NEAR(health(), 1.0f - 0.3f * static_cast<float>(kDt), 1e-6f);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 0);
}

TEST_F(Level5, TheFinishLineIsHiddenAndTheBrotherHeldUntilTheGuardDies) {
  place(10.0f);
  EXPECT_FALSE(find("/FinishLine").active_self());
  EXPECT_FALSE(find("/Brother").get<wb::NavAgent>()->enabled());
  EXPECT_FALSE(find("/Brother").get<childFollowScript2>()->enabled());
  EXPECT_EQ(label->get<wb::Text>()->text(), "2");
}

TEST_F(Level5, TheGuardsDeathRunsTheRescueOnce) {
  // At 10 the guard is outside its attack range, so its death is the only event that can start the
  // sequence.
  place(10.0f);
  bar_of(guard()).set_fill(0.0f);
  frame();
  EXPECT_EQ(mission().stooper, 1);
  EXPECT_TRUE(find("/FinishLine").active_self());
  frame();
  EXPECT_EQ(label->get<wb::Text>()->text(), "1");
  // Counted from the death, the checks fall near 1, 4 and 6 s: first the death clip with the cage
  // still shut, then the door clip with the guard gone, last the brother following.
  run(1.0);
  EXPECT_TRUE(guard().get<wb::ClipAnimation>()->is_playing("zombiedead"));
  EXPECT_FALSE(find("/Cage").get<wb::ClipAnimation>()->is_playing("door"));
  run(3.0);
  EXPECT_TRUE(find("/Cage").get<wb::ClipAnimation>()->is_playing("door"));
  EXPECT_EQ(world.find_path("/Guard"), nullptr);
  EXPECT_FALSE(find("/Brother").get<childFollowScript2>()->enabled());
  run(2.0);
  EXPECT_TRUE(find("/Brother").get<childFollowScript2>()->enabled());
  EXPECT_EQ(label->get<wb::Text>()->text(), "1");
  // The count went from 2 to 1 and stayed there, though the mission ran on for about 6 s after the
  // death.
  EXPECT_EQ(mission().totalenemy, 1);
}

TEST_F(Level5, EveryFinishContactPaysAndTheClearPanelOpensOnceSixSecondsOn) {
  place(10.0f);
  touch_finish();
  run(1.0);
  touch_finish();
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(unlocked(), test::kLevelBuild);
  mission().on_trigger_entry(guard());  // any other tag does nothing
  EXPECT_EQ(coins(), 100);
  // The checks fall 1.9, 2.1, 5.9 and 6.1 s after the first contact. The second contact, at 1.0 s,
  // pays but does not push the panels back.
  run(0.9);
  EXPECT_NE(shown_panel(), 6);
  run(0.2);
  EXPECT_EQ(shown_panel(), 6);
  run(3.8);
  EXPECT_EQ(shown_panel(), 6);
  run(0.2);
  EXPECT_EQ(shown_panel(), 2);
}

TEST_F(Level5, OnThePlayersDefeatANearGuardAttacksThenStandsIdle) {
  place(2.0f);
  set_health(0.0f);
  frame();
  // The guard at 2 is near enough to attack, so this shows that the idle clip wins by the end of
  // the frame.
  auto* clips = guard().get<wb::ClipAnimation>();
  EXPECT_TRUE(clips->is_playing("zombieidle"));
}

TEST_F(Level5, DressesThePlayerInTheChosenSkin) {
  // The choice must be saved before place(), because the skin is already on the player when that
  // returns. Number 2 picks the third material.
  write_int(world, "skin", 2);
  place(10.0f);
  EXPECT_EQ(player->get<wb::Model>()->material()->path(), "materials/skin_2");
}

}  // namespace
}  // namespace game
