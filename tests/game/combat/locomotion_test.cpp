#include <gtest/gtest.h>

#include <string_view>

#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/physics/character_mover.hpp"
#include "game/combat/CharacterAnimation.hpp"
#include "game/combat/runbutton.hpp"
#include "tests/game/combat/combat_world.hpp"

namespace game {
namespace {

// --- which clip the frame leaves fading in ---------------------------------------------

struct ClipCase {
  bool grounded;
  float vertical;
  float horizontal;
  bool dead;
  std::string_view clip;  // empty: no request, the last clip stays
};

TEST(LocomotionClip, TheLastRequestOfTheFrameWins) {
  const ClipCase cases[] = {
      {true, 1.0f, 0.0f, false, "move"},   // forward
      {true, -0.3f, 0.0f, false, "move"},  // back
      {true, 1e-6f, 0.0f, false, "move"},  // however small
      {true, 0.5f, 0.7f, false, "move"},   // forward and turning
      {true, 0.0f, 0.0f, false, "idle"},   // no input
      {true, 0.0f, 0.4f, false, "move"},   // turning right on the spot
      {true, 0.0f, -0.4f, false, "move"},  // turning left on the spot
      {false, 1.0f, 0.0f, false, ""},      // in the air: keeps its clip
      {false, 0.0f, 0.0f, false, ""},      // in the air, no input
      {true, 0.0f, 0.0f, true, "death"},   // dead, no input
      {true, 1.0f, 0.0f, true, "death"},   // dead, forward input
      {false, 0.0f, 0.0f, true, "death"},  // dead in the air
      {true, 0.0f, 0.5f, true, "move"},    // dead and sideways: move comes after death
      {true, 0.0f, -0.5f, true, "move"},   // (both ways)
      {false, 0.0f, 0.5f, true, "death"},  // dead and sideways in the air
  };
  for (const ClipCase& c : cases) {
    EXPECT_EQ(locomotion_clip(c.grounded, c.vertical, c.horizontal, c.dead), c.clip)
        << "grounded " << c.grounded << " vertical " << c.vertical << " horizontal " << c.horizontal
        << " dead " << c.dead;
  }
}

// --- the behaviour on a player: mover, clips, joystick and the level's death flag ---------

class Locomotion : public test::CombatWorld {
 protected:
  Locomotion() {
    build = [this](wb::World& w) {
      wall(w, "Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
      wb::Object& player = w.create_object("Player");
      player.transform().set_position({0.0f, start_height, 0.0f});
      player.add<wb::CharacterMover>();
      auto& clips = player.add<wb::ClipAnimation>();
      clips.clips = {clip("idle"), clip("move"), clip("death", 1.0f, wb::WrapMode::once)};
      clips.play_on_start = "idle";
      player.add<CharacterAnimation>();
      wb::Object& pad = w.create_object("Stick");
      auto& stick = pad.add<wb::TouchJoystick>();
      stick.target = player.ref();
      stick.horizontal_speed = 0.0f;  // turning is not what these tests look at
      stick.gravity = gravity;
    };
  }
  wb::TouchJoystick& stick() { return *world.find<wb::TouchJoystick>(); }
  wb::ClipAnimation& clips() { return *root("Player")->get<wb::ClipAnimation>(); }
  // Holds the axes for half a second, long enough for a 0.3 s fade to end.
  void hold(float vertical, float horizontal) {
    stick().hold_axis("Vertical", vertical);
    stick().hold_axis("Horizontal", horizontal);
    run(0.5);
  }
  void expect_showing(std::string_view name) {
    for (std::string_view other : {"idle", "move", "death"}) {
      EXPECT_FLOAT_EQ(clips().weight(other), other == name ? 1.0f : 0.0f) << other;
    }
  }

  float start_height = 0.0f;
  float gravity = 9.81f;
};

TEST_F(Locomotion, FillsItsReferencesFromItsOwnObject) {
  start();
  const auto* animation = root("Player")->get<CharacterAnimation>();
  EXPECT_EQ(animation->cc.get(), root("Player")->get<wb::CharacterMover>());
  EXPECT_EQ(animation->anim.get(), root("Player")->get<wb::ClipAnimation>());
}

TEST_F(Locomotion, GroundedPlayerMovesWithInputAndIdlesWithout) {
  start();
  hold(1.0f, 0.0f);
  expect_showing("move");
  hold(0.0f, 0.0f);
  expect_showing("idle");
  hold(0.0f, -1.0f);
  expect_showing("move");
}

TEST_F(Locomotion, RepeatedRequestsContinueTheClipRatherThanRestartIt) {
  start();
  hold(1.0f, 0.0f);
  const float before = clips().time("move");
  frame();
  EXPECT_GT(clips().time("move"), before);
}

TEST_F(Locomotion, PlayerInTheAirKeepsItsLastClip) {
  start_height = 3.0f;
  gravity = 0.0f;  // it hangs in the air, never grounded
  start();
  hold(1.0f, 0.0f);
  expect_showing("idle");
  hold(0.0f, 1.0f);
  expect_showing("idle");
}

TEST_F(Locomotion, DeadPlayerShowsDeathExceptWhenTurningOnTheSpot) {
  start();
  level().tester2 = true;
  hold(0.0f, 0.0f);
  EXPECT_GT(clips().weight("death"), 0.99f);
  hold(1.0f, 0.0f);
  EXPECT_GT(clips().weight("death"), 0.99f);
  hold(0.0f, 1.0f);
  expect_showing("move");
}

// --- run speed -----------------------------------------------------------------------

class RunSpeed : public test::CombatWorld {
 protected:
  RunSpeed() {
    build = [this](wb::World& w) {
      auto& stick = w.create_object("Stick").add<wb::TouchJoystick>();
      stick.vertical_speed = scene_speed;
      wb::Object& button = w.create_object("RunButton");
      button.set_active(button_shown);
      button.add<runbutton>();
    };
  }
  float speed() { return world.find<wb::TouchJoystick>()->axis_speed("Vertical"); }
  runbutton& button() { return *root("RunButton")->get<runbutton>(); }

  float scene_speed = 4.5f;
  bool button_shown = true;
};

TEST_F(RunSpeed, HeldIsSixReleasedIsThreeWithinOneFrame) {
  start();
  EXPECT_FLOAT_EQ(speed(), 3.0f);  // never touched: 3 from its first frame
  button().Run_pointerdown();
  frame();
  EXPECT_TRUE(button().run);
  EXPECT_FLOAT_EQ(speed(), 6.0f);
  button().Run_pointerup();
  frame();
  EXPECT_FLOAT_EQ(speed(), 3.0f);
}

TEST_F(RunSpeed, HiddenButtonKeepsTheLastSpeed) {
  start();
  button().Run_pointerdown();
  frame();
  root("RunButton")->set_active(false);
  button().Run_pointerup();
  run(1.0);
  EXPECT_FLOAT_EQ(speed(), 6.0f);
  root("RunButton")->set_active(true);
  frame();
  EXPECT_FLOAT_EQ(speed(), 3.0f);
}

TEST_F(RunSpeed, ButtonHiddenFromTheStartLeavesTheScenesSpeed) {
  button_shown = false;
  start();
  run(1.0);
  EXPECT_FLOAT_EQ(speed(), 4.5f);
}

}  // namespace
}  // namespace game
