// The settings' "Stick: direct / turn": the button's label reads the saved choice and its
// press switches and saves it; a level steers and follows as the saved choice says.
#include <gtest/gtest.h>

#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/ui/elements.hpp"
#include "engine/visual/camera.hpp"
#include "game/combat/SteeringChoice.hpp"
#include "tests/game/combat/combat_world.hpp"

namespace game {
namespace {

class Choice : public test::CombatWorld {
 protected:
  Choice() {
    with_controller = false;
    build = [](wb::World& w) {
      wb::Object& stick = w.create_object("Stick");
      auto& joystick = stick.add<wb::TouchJoystick>();
      wb::Object& eye = w.create_object("Camera");
      auto& follow = eye.add<wb::FollowCamera>();
      auto& choice = w.create_object("Settings").add<SteeringChoice>();
      choice.joystick = &joystick;
      choice.camera = &follow;
      choice.label = &w.create_object("Label").add<wb::Text>();
    };
  }
  SteeringChoice& choice() { return *world.find<SteeringChoice>(); }
  wb::Steering steering() { return world.find<wb::TouchJoystick>()->steering; }
  bool trails() { return world.find<wb::FollowCamera>()->trail; }
  std::string label() { return world.find_path("/Label")->get<wb::Text>()->text(); }
};

TEST_F(Choice, AFreshSaveSteersDirectlyWithATrailingCamera) {
  start();
  EXPECT_EQ(steering(), wb::Steering::direct);
  EXPECT_TRUE(trails());
  EXPECT_EQ(label(), "Stick: direct");
}

TEST_F(Choice, APressSwitchesAndSavesTheChoiceAndALevelStartsWithIt) {
  start();
  choice().toggle();
  EXPECT_EQ(prefs.get_int("StickSteering"), 1);
  EXPECT_EQ(label(), "Stick: turn");
  EXPECT_EQ(steering(), wb::Steering::turn);
  EXPECT_FALSE(trails()) << "turning keeps the camera behind the snake's facing";
  // The next scene load starts with the saved choice.
  start();
  EXPECT_EQ(steering(), wb::Steering::turn);
  EXPECT_EQ(label(), "Stick: turn");
  choice().toggle();
  EXPECT_EQ(prefs.get_int("StickSteering"), 0);
  EXPECT_EQ(label(), "Stick: direct");
  EXPECT_EQ(steering(), wb::Steering::direct);
}

}  // namespace
}  // namespace game
