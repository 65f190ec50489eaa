#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace wb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A trigger volume 2 × 2 × 2 around the origin that writes down what enters it.
Object& goal(PhysicsTest& t) {
  Object& g = t.box("goal", {0, 0, 0}, Vec3(2), {}, false);
  g.get<BoxCollider>()->set_trigger(true);
  t.log_entries(g);
  t.world.awaken(g);
  return g;
}

// A kinematic box moved only by its transform.
Object& walker(PhysicsTest& t, const Vec3& at) {
  Object& w = t.box("walker", at, Vec3(0.5f), "Player", false);
  w.add<Body>().set_kinematic(true);
  t.log_entries(w);
  t.world.awaken(w);
  return w;
}

TEST(Triggers, AnEntryFiresOncePerEntryOnBothObjects) {
  PhysicsTest t;
  goal(t);
  Object& w = walker(t, {5, 0, 0});
  t.frames(3);
  EXPECT_THAT(t.take_entries(), IsEmpty());

  w.transform().set_position({0.5f, 0, 0});  // in
  t.frames(1);
  EXPECT_THAT(t.take_entries(), ElementsAre("goal<-walker", "walker<-goal"));
  w.transform().set_position({-0.5f, 0, 0});  // still inside, moving about
  t.frames(10);
  EXPECT_THAT(t.take_entries(), IsEmpty());

  w.transform().set_position({5, 0, 0});  // out
  t.frames(2);
  EXPECT_THAT(t.take_entries(), IsEmpty());
  w.transform().set_position({0, 0.5f, 0});  // and in again
  t.frames(2);
  EXPECT_THAT(t.take_entries(), ElementsAre("goal<-walker", "walker<-goal"));
}

// Colliders leave the physics world in any order while the rest keep theirs: a walker
// entering three volumes at once hears them in the order they came, with the removed ones
// (and a trigger switched back to solid) left out, and a volume made a trigger later joins.
TEST(Triggers, RemovalsKeepTheOthersInTheOrderTheyCame) {
  PhysicsTest t;
  std::vector<Object*> volumes;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    Object& v = t.box(name, {0, 0, 0}, Vec3(2), {}, false);
    v.get<BoxCollider>()->set_trigger(true);
    t.world.awaken(v);
    volumes.push_back(&v);
  }
  Object& w = walker(t, {5, 0, 0});
  t.frames(2);
  t.world.remove(*volumes[0]);
  t.world.remove(*volumes[2]);
  volumes[3]->get<BoxCollider>()->set_trigger(false);
  t.frames(2);
  w.transform().set_position({0.5f, 0, 0});
  t.frames(1);
  EXPECT_THAT(t.take_entries(), ElementsAre("walker<-b", "walker<-e"));
  volumes[3]->get<BoxCollider>()->set_trigger(true);
  w.transform().set_position({5, 0, 0});
  t.frames(2);
  w.transform().set_position({0.5f, 0, 0});
  t.frames(1);
  EXPECT_THAT(t.take_entries(), ElementsAre("walker<-b", "walker<-d", "walker<-e"));
}

TEST(Triggers, AFallingBodyEntersOnceOnTheWayThrough) {
  PhysicsTest t;
  goal(t);
  Object& ball = t.sphere_body("ball", {0, 4, 0}, 0.25f);
  t.frames(100);  // 2 s: through the volume and far below it
  EXPECT_THAT(t.take_entries(), ElementsAre("goal<-ball"));
  EXPECT_LT(ball.transform().position().y, -5.0f);
}

TEST(Triggers, TwoStaticCollidersOverlappingFireNothing) {
  PhysicsTest t;
  goal(t);
  Object& rock = t.box("rock", {0.5f, 0, 0}, Vec3(1));
  t.frames(5);
  EXPECT_THAT(t.take_entries(), IsEmpty());

  // Once the rock carries a body, the overlap it is in counts as an entry.
  Body& body = rock.add<Body>();
  body.set_kinematic(true);
  t.frames(1);
  EXPECT_THAT(t.take_entries(), ElementsAre("goal<-rock"));
}

TEST(Triggers, ATriggerOnAMovingBodyEntersStaticColliders) {
  PhysicsTest t;
  t.box("rock", {0, 0, 0}, Vec3(1));
  Object& sensor = t.box("sensor", {5, 0, 0}, Vec3(1), {}, false);
  sensor.get<BoxCollider>()->set_trigger(true);
  sensor.add<Body>().set_kinematic(true);
  t.log_entries(sensor);
  t.world.awaken(sensor);
  t.frames(2);
  sensor.transform().set_position({0.5f, 0, 0});
  t.frames(2);
  EXPECT_THAT(t.take_entries(), ElementsAre("sensor<-rock"));
}

TEST(Triggers, ATriggerUnderAFallingBodyGoesWithItAndEntersWhatItMeets) {
  PhysicsTest t;
  t.box("rock", {0, 0, 0}, Vec3(1));
  Object& shard = t.sphere_body("shard", {0, 5, 0}, 0.2f);
  Object& sensor = t.world.create_object("sensor", &shard);
  sensor.transform().set_local_position({0, -0.5f, 0});
  auto& zone = sensor.add<SphereCollider>();
  zone.set_radius(0.2f);
  zone.set_trigger(true);
  t.log_entries(sensor);
  t.frames(100);  // falls onto the rock; the sensor below it dips into the rock first
  EXPECT_THAT(t.take_entries(), ElementsAre("sensor<-rock"));
  EXPECT_NEAR(shard.transform().position().y, 0.7f, 0.05f);  // resting on the rock's top
}

TEST(Triggers, ACharacterMoverWalkingInFiresOnce) {
  PhysicsTest t;
  t.floor();
  Object& g = t.box("goal", {3, 1, 0}, Vec3(2), {}, false);
  g.get<BoxCollider>()->set_trigger(true);
  t.log_entries(g);
  t.world.awaken(g);
  CharacterMover& player = t.mover("player", {0, 0.02f, 0});
  for (int i = 0; i < 50; ++i) {  // 5 units along +X, through the volume
    player.move({0.1f, -0.01f, 0});
    t.frames(1);
  }
  EXPECT_THAT(t.take_entries(), ElementsAre("goal<-player"));
  // The volume never blocked the walk.
  EXPECT_NEAR(player.object().transform().position().x, 5.0f, 1e-3);
}

TEST(Triggers, AnObjectWithSeveralCollidersEntersOnce) {
  PhysicsTest t;
  goal(t);
  Object& w = walker(t, {5, 0, 0});
  w.add<SphereCollider>().set_radius(0.4f);  // a second collider on the walker itself
  Object& arm = t.world.create_object("arm", &w);
  arm.transform().set_local_position({0.3f, 0, 0});
  arm.add<SphereCollider>().set_radius(0.2f);
  t.frames(1);
  w.transform().set_position({0, 0, 0});
  t.frames(3);
  // The walker counts once; its arm, part of the same body, is an object of its own.
  EXPECT_THAT(t.take_entries(), ElementsAre("goal<-walker", "walker<-goal", "goal<-arm"));
}

TEST(Triggers, SwitchedOffVolumesStopListeningAndStartOverWhenSwitchedOn) {
  PhysicsTest t;
  Object& g = goal(t);
  walker(t, {0, 0, 0});
  t.frames(1);
  EXPECT_THAT(t.take_entries(), ElementsAre("goal<-walker", "walker<-goal"));
  g.get<BoxCollider>()->set_enabled(false);
  t.frames(2);
  g.get<BoxCollider>()->set_enabled(true);
  t.frames(1);
  EXPECT_THAT(t.take_entries(), ElementsAre("goal<-walker", "walker<-goal"));
}

// Removes the object that entered, from inside the entry hook.
class Eater : public Component {
  WB_TYPE(Eater)
 public:
  int eaten = 0;
  void on_trigger_entry(Object& other) override {
    ++eaten;
    world().remove(other);
    other.set_active(false);
  }
};
const TypeInfo& Eater::static_type() {
  static const TypeInfo info = describe<Eater>("Eater").build();
  return info;
}

TEST(Triggers, AnEntryHookMayRemoveWhatEntered) {
  PhysicsTest t;
  Object& g = t.box("goal", {0, 0, 0}, Vec3(2), {}, false);
  g.get<BoxCollider>()->set_trigger(true);
  Eater& eater = g.add<Eater>();
  t.world.awaken(g);
  walker(t, {0, 0, 0});
  walker(t, {0.2f, 0, 0});
  t.frames(3);
  EXPECT_EQ(eater.eaten, 2);
  EXPECT_EQ(t.world.find_with_tag("Player"), nullptr);
}

}  // namespace
}  // namespace wb::test
