// The companion: it stands idle with its agent off within 3 units of the player and walks
// after the player at speed 10 beyond that.
#include <gtest/gtest.h>

#include "game/combat/childFollowScript2.hpp"
#include "tests/game/combat/nav_scene.hpp"

namespace game {
namespace {

struct Companion : test::NavScene {
  wb::Object& player;
  wb::Object& chick;
  childFollowScript2& follow;

  explicit Companion(const wb::Vec3& player_at)
      : NavScene(60.0f),
        player(world.create_object("Snake")),
        chick(creature("Chick", {0, 0, 0})),
        follow(chick.add<childFollowScript2>()) {
    player.set_tag("Player");
    player.transform().set_position(player_at);
    world.awaken(player);
    world.awaken(chick);
  }
  wb::NavAgent& agent() { return *chick.get<wb::NavAgent>(); }
};

TEST(childFollowScript2, StandsIdleWithinThreeUnitsAndWalksBeyondThem) {
  struct Case {
    float distance;
    bool walks;
  };
  for (const Case c :
       {Case{3.0f, false}, Case{3.01f, true}, Case{1.0f, false}, Case{20.0f, true}}) {
    Companion t({c.distance, 0, 0});
    t.frames(1);
    EXPECT_EQ(childFollowScript2::class_wide(t.world).stopDis, 3.0f);
    EXPECT_EQ(t.follow.Player.get(), &t.player);
    EXPECT_EQ(t.agent().enabled(), c.walks) << c.distance;
    EXPECT_EQ(t.agent().speed(), c.walks ? 10.0f : 0.0f) << c.distance;
    EXPECT_EQ(test::current_clip(t.chick), c.walks ? "move" : "idle") << c.distance;
    if (c.walks) {
      EXPECT_TRUE(t.agent().has_path());
      EXPECT_NEAR(t.agent().destination().x, c.distance, 0.1f);
    } else {
      EXPECT_EQ(t.chick.transform().position(), wb::Vec3(0, 0, 0));
    }
  }
}

TEST(childFollowScript2, FollowsAMovingPlayerAndStopsAtTheStopDistance) {
  Companion t({4, 0, 0});
  // The player walks off at 4 units per second for three seconds, then stands.
  for (int frame = 0; frame < 180; ++frame) {
    wb::Vec3 p = t.player.transform().position();
    p.z += 4.0f * static_cast<float>(test::kDt);
    t.player.transform().set_position(p);
    t.frames(1);
  }
  t.frames(120);
  const float d = wb::distance(t.chick.transform().position(), t.player.transform().position());
  EXPECT_LE(d, 3.0f + 0.06f);  // the mesh surface lies a little above the ground
  EXPECT_GT(d, 3.0f - 10.0f * static_cast<float>(test::kDt) - 0.01f);  // one step inside
  EXPECT_FALSE(t.agent().enabled());
  EXPECT_EQ(test::current_clip(t.chick), "idle");
  // Standing, it stays put.
  const wb::Vec3 held = t.chick.transform().position();
  t.frames(60);
  EXPECT_EQ(t.chick.transform().position(), held);
}

// The stop distance is one for every companion of a world, and of that world only.
TEST(childFollowScript2, TheStopDistanceOfOneWorldLeavesAnotherWorldsCompanionsAlone) {
  Companion near_by({5, 0, 0});
  Companion elsewhere({5, 0, 0});
  near_by.frames(1);
  elsewhere.frames(1);
  ASSERT_TRUE(near_by.follow.type().find_field("stopDis")->set(near_by.follow, wb::Value(10.0)));
  near_by.frames(1);
  elsewhere.frames(1);
  EXPECT_FALSE(near_by.agent().enabled());   // within its world's 10 units: it stands
  EXPECT_TRUE(elsewhere.agent().enabled());  // beyond the 3 units of its own world: it walks
  EXPECT_EQ(childFollowScript2::class_wide(elsewhere.world).stopDis, 3.0f);
}

}  // namespace
}  // namespace game
