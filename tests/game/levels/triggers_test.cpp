#include <gtest/gtest.h>

#include "engine/physics/body.hpp"
#include "game/levels/completelevel.hpp"
#include "game/levels/ontrigger.hpp"
#include "tests/game/levels/mission_fixture.hpp"

namespace game {
namespace {

// An enemy with a full health bar, a second "Enemy" without one, and a snare: a trigger
// volume with a kinematic body and the enemy trigger, to the side of everything.
class Triggers : public test::MissionTest {
 protected:
  Triggers() {
    content = [this](wb::World& w) {
      wb::Object& enemy = animal(w, "Boar", {0.0f, 0.0f, 10.0f}, 0.0f, {}, "Enemy");
      health_of(w, enemy);
      animal(w, "Stray", {5.0f, 0.0f, 10.0f}, 0.0f, {}, "Enemy");
      wb::Object& snare = w.create_object("Snare");
      snare.transform().set_position({-10.0f, 0.0f, 0.0f});
      snare.add<wb::Body>().set_kinematic(true);
      auto& box = snare.add<wb::BoxCollider>();
      box.set_size({1.5f, 1.0f, 1.5f});
      box.set_center({0.0f, 0.5f, 0.0f});
      box.set_trigger(true);
      snare.add<ontrigger>();
      completelevel& c = w.create_object("Counter").add<completelevel>();
      c.enemy_left = label->get<wb::Text>();
      c.totalenemy = 3;
    };
    start();
  }
  void step_into_snare(const std::string& path) {
    find(path).transform().set_position({-10.0f, 0.0f, 0.0f});
    run(0.1);
  }
};

TEST_F(Triggers, AnEnemyInTheSnareLosesItsWholeBarAtOnce) {
  ASSERT_FLOAT_EQ(bar_of(find("/Boar")).fill(), 1.0f);
  step_into_snare("/Boar");
  EXPECT_FLOAT_EQ(bar_of(find("/Boar")).fill(), 0.0f);
  // Out and in again: it stays at 0.
  find("/Boar").transform().set_position({0.0f, 0.0f, 10.0f});
  run(0.1);
  step_into_snare("/Boar");
  EXPECT_FLOAT_EQ(bar_of(find("/Boar")).fill(), 0.0f);
}

TEST_F(Triggers, ThePlayerAndAnEnemyWithoutHealthPassUnaffected) {
  set_health(1.0f);
  step_into_snare("/Player");
  EXPECT_FLOAT_EQ(health(), 1.0f);
  step_into_snare("/Stray");  // a scene fault, survived
  EXPECT_FLOAT_EQ(bar_of(find("/Boar")).fill(), 1.0f);
}

TEST_F(Triggers, TheCounterLabelFollowsTheCountBelowZeroToo) {
  completelevel& c = *world.find<completelevel>();
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    frame();
    shown.push_back(label->get<wb::Text>()->text());
    --c.totalenemy;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0", "-1"}));
}

}  // namespace
}  // namespace game
