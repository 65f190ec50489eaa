#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.hpp"

namespace wb::test {
namespace {

// A melee or bite ray: from the origin along +Z, 3 units long.
constexpr Vec3 kOrigin{0, 1, 0};
constexpr Vec3 kAlongZ{0, 0, 1};

struct ReachCase {
  const char* name;
  float near_face;  // distance from the origin to the enemy's front face
  bool hit;
};

// Carries no state of its own; every length case builds a fresh PhysicsTest in the test body.
class RayReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(RayReach, HitsOnlyWithinTheLength) {
  const ReachCase& c = GetParam();
  PhysicsTest t;
  // A unit box whose face towards the ray lies at `near_face`.
  t.box("enemy", kOrigin + kAlongZ * (c.near_face + 0.5f), Vec3(1), "Enemy");
  auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  // Stops the test on a mismatch, so the fields below are read only when there is a hit.
  ASSERT_EQ(hit.has_value(), c.hit);
  if (c.hit) {
    EXPECT_EQ(hit->tag, "Enemy");
    EXPECT_EQ(hit->object.get()->name(), "enemy");
    EXPECT_NEAR(hit->distance, c.near_face, 1e-3);
    EXPECT_NEAR(hit->point.z, c.near_face, 1e-3);
    // The normal points back towards the start of the ray, against its +Z direction.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3);
  }
}

// The lengths close in on 3 from both sides, 2.999 and 3.01. The last argument names each case
// from its own text, which uses underscores because GoogleTest names may not contain dots.
INSTANTIATE_TEST_SUITE_P(Lengths, RayReach,
                         ::testing::Values(ReachCase{"at_2_9", 2.9f, true},
                                           ReachCase{"at_2_999", 2.999f, true},
                                           ReachCase{"at_3_01", 3.01f, false},
                                           ReachCase{"at_3_1", 3.1f, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(RayCast, TheFirstColliderShieldsWhatIsBehindIt) {
  PhysicsTest t;
  t.box("enemy", kOrigin + kAlongZ * 2.5f, Vec3(1), "Enemy");
  // The rock's face is at 1 - 0.25 = 0.75 and the enemy's at 2.5 - 0.5 = 2, so both are within the
  // length and only their order decides.
  Object& rock = t.box("rock", kOrigin + kAlongZ * 1.0f, Vec3(0.5f));
  auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &rock);
  EXPECT_EQ(hit->tag, "");
  EXPECT_NEAR(hit->distance, 0.75f, 1e-3);

  // No frame runs before the next cast, so deactivation must take the collider out at once.
  rock.set_active(false);  // out of the way: the enemy is hit
  hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tag, "Enemy");
}

TEST(RayCast, ARayFromInsideAColliderPassesOutOfIt) {
  // The ray starts inside each shape in turn; the enemy behind is what it meets.
  for (Collider::Shape shape :
       {Collider::Shape::box, Collider::Shape::sphere, Collider::Shape::capsule}) {
    PhysicsTest t;
    Object& self = t.world.create_object("self");
    self.set_tag("Player");
    self.transform().set_position(kOrigin);
    if (shape == Collider::Shape::box) {
      self.add<BoxCollider>().set_size(Vec3(1));
    } else if (shape == Collider::Shape::sphere) {
      self.add<SphereCollider>().set_radius(0.5f);
    } else {
      self.add<CapsuleCollider>();
    }
    t.world.awaken(self);
    t.box("enemy", kOrigin + kAlongZ * 2.5f, Vec3(1), "Enemy");
    auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
    ASSERT_TRUE(hit) << static_cast<int>(shape);
    EXPECT_EQ(hit->tag, "Enemy") << static_cast<int>(shape);
    // Measured from the start of the ray, not from where it leaves the first shape: the enemy's
    // face is at 2.5 - 0.5 = 2.
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3);
  }
}

TEST(CollidersAt, FindsTheCollidersThatHoldAPointARayWouldPassOutOf) {
  PhysicsTest t;
  Object& enemy = t.box("enemy", kOrigin, Vec3(1), "Enemy");
  Object& rock = t.box("rock", kOrigin + Vec3(0.4f, 0, 0), Vec3(0.4f));
  Object& zone = t.box("zone", kOrigin, Vec3(2));
  zone.get<BoxCollider>()->set_trigger(true);
  Object& glass = t.box("glass", kOrigin, Vec3(0.2f));
  glass.get<BoxCollider>()->set_layer(kIgnoreRayLayer);
  CharacterMover& player = t.mover("player", kOrigin - Vec3(0.3f, 1.2f, 0));
  // The ray from the middle meets none of them.
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 0.3f));
  // The point is held by the enemy's box and the mover's capsule; not by the trigger volume,
  // the box on the left-out layer, or the rock beside it.
  std::vector<ObjectRef> holding = t.physics.colliders_at(kOrigin);
  EXPECT_EQ(holding, (std::vector<ObjectRef>{enemy.ref(), player.object().ref()}));
  // Inside the rock and the enemy both; a point on the enemy's face still counts.
  EXPECT_EQ(t.physics.colliders_at(kOrigin + Vec3(0.45f, 0, 0)),
            (std::vector<ObjectRef>{enemy.ref(), rock.ref()}));
  EXPECT_EQ(t.physics.colliders_at(kOrigin + Vec3(0, 0, 0.5f)),
            (std::vector<ObjectRef>{enemy.ref()}));
  EXPECT_TRUE(t.physics.colliders_at(kOrigin + Vec3(0, 0, 0.51f)).empty());
  // A mask of layer 2 only finds the glass.
  EXPECT_EQ(t.physics.colliders_at(kOrigin, 1u << kIgnoreRayLayer),
            (std::vector<ObjectRef>{glass.ref()}));
}

TEST(CollidersAt, ABodysPartReportsItsOwnObject) {
  PhysicsTest t;
  Object& root = t.world.create_object("enemy_root");
  root.add<Body>().set_use_gravity(false);
  Object& head = t.world.create_object("head", &root);
  head.transform().set_local_position({0, 0, 0.5f});
  head.add<SphereCollider>().set_radius(0.25f);
  t.world.awaken(root);
  EXPECT_EQ(t.physics.colliders_at({0, 0, 0.6f}), (std::vector<ObjectRef>{head.ref()}));
  EXPECT_TRUE(t.physics.colliders_at({0, 0, 0}).empty());
}

TEST(RayCast, TheIgnoreRayLayerAndTriggerVolumesAreNotHit) {
  PhysicsTest t;
  // Three small boxes stand in a row, nearest first, at 0.5, 1.0 and 1.5. Whichever is reported
  // shows that those before it were passed over.
  Object& glass = t.box("glass", kOrigin + kAlongZ * 0.5f, Vec3(0.2f));
  glass.get<BoxCollider>()->set_layer(kIgnoreRayLayer);
  Object& zone = t.box("zone", kOrigin + kAlongZ * 1.0f, Vec3(0.2f));
  zone.get<BoxCollider>()->set_trigger(true);
  Object& other_layer = t.box("other", kOrigin + kAlongZ * 1.5f, Vec3(0.2f), "Enemy");
  // A layer other than the ignored one, and part of the default mask: the first cast hits it, and
  // the last one misses once its bit is cleared.
  other_layer.get<BoxCollider>()->set_layer(9);

  auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &other_layer);
  // A mask with only layer 2 sees the glass.
  hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f, 1u << kIgnoreRayLayer);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &glass);
  // A mask without layer 9 passes the other box too.
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f, kDefaultRayLayers & ~(1u << 9)));
}

TEST(RayCast, FindsCollidersWhereTheirObjectsNowStand) {
  PhysicsTest t;
  Object& enemy = t.box("enemy", kOrigin + Vec3(5, 0, 2), Vec3(1), "Enemy");
  // The enemy stands 5 units to the side, well off the line of the ray.
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
  enemy.transform().set_position(kOrigin + kAlongZ * 2.0f);  // no frame in between
  auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3);

  // A scaled object scales its collider: the face comes 0.5 units nearer.
  enemy.transform().set_local_scale(Vec3(2));
  hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  // Scale 2 doubles the half depth from 0.5 to 1, so the face moves from 1.5 to 2 - 1 = 1.
  EXPECT_NEAR(hit->distance, 1.0f, 1e-3);

  // Under a parent that turns, the collider follows the parent.
  Object& pivot = t.world.create_object("pivot");
  t.world.awaken(pivot);
  enemy.set_parent(&pivot);
  // A quarter turn about Y swings the enemy from +Z round to +X. It then spans x from 1 to 3,
  // clear of the ray at x = 0.
  pivot.transform().set_rotation(euler_degrees({0, 90, 0}));
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
}

// Queries bring up to date only what moved since the last one; these are the moves that list
// must not miss.
TEST(RayCast, FollowsMovesOfAncestorsReparentingAndMovesBeforeTheFirstQuery) {
  PhysicsTest t;
  Object& top = t.world.create_object("top");
  Object& middle = t.world.create_object("middle", &top);
  Object& enemy = t.world.create_object("enemy", &middle);
  enemy.add<BoxCollider>().set_size(Vec3(1));
  enemy.transform().set_local_position(kOrigin + Vec3(5, 0, 2));
  t.world.awaken(top);
  // Moved before physics was first asked anything.
  top.transform().set_position({-5, 0, 0});
  auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3);

  // The grandparent moves: the grandchild's collider goes with it.
  top.transform().set_position({10, 0, 0});
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));

  // Re-parented under an object that stands elsewhere, keeping its world pose, then that
  // object moves back in front of the ray.
  Object& holder = t.world.create_object("holder");
  t.world.awaken(holder);
  enemy.set_parent(&holder);
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
  holder.transform().set_position({-15, 0, 0});
  hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &enemy);

  // Moved in a frame's last hooks, found by the next frame's first query.
  t.frames(1);
  enemy.transform().set_position({30, 0, 0});
  t.frames(1);
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
}

// While no collider stands on an object with a parent, a moved object's subtree is not
// walked; these are the ways a collider comes to stand under a parent, and goes, that the
// walk must still see.
TEST(RayCast, CollidersThatGetOrLoseAParentFollowItFromTheNextMove) {
  PhysicsTest t;
  Object& pivot = t.world.create_object("pivot");
  pivot.transform().set_position({10, 0, 0});
  t.world.awaken(pivot);
  Object& enemy = t.box("enemy", kOrigin + kAlongZ * 2.0f, Vec3(1), "Enemy");
  ASSERT_TRUE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));

  // The parent moves first, then the collider goes under it, both before one query.
  pivot.transform().set_position({20, 0, 0});
  enemy.set_parent(&pivot);
  ASSERT_TRUE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));  // kept its world pose
  pivot.transform().set_position({30, 0, 0});
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f)) << "follows its new parent";
  pivot.transform().set_position({20, 0, 0});
  ASSERT_TRUE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));

  // A second collider under the same parent goes: the first still follows.
  Object& shield = t.box("shield", {20, 5, 5}, Vec3(1));
  shield.set_parent(&pivot);
  ASSERT_TRUE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
  t.world.remove(shield);
  t.frames(1);
  pivot.transform().set_position({30, 0, 0});
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));

  // Back to a root: the old parent's moves no longer carry it.
  pivot.transform().set_position({20, 0, 0});
  ASSERT_TRUE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
  enemy.set_parent(nullptr);
  pivot.transform().set_position({30, 0, 0});
  auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &enemy);
  // And under a parent again, made a child at creation, deep in a tree that moves.
  Object& top = t.world.create_object("top");
  Object& arm = t.world.create_object("arm", &top);
  Object& claw = t.world.create_object("claw", &arm);
  claw.add<BoxCollider>().set_size(Vec3(1));
  claw.transform().set_local_position(kOrigin + kAlongZ * 1.0f + Vec3(40, 0, 0));
  t.world.awaken(top);
  enemy.set_active(false);
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
  top.transform().set_position({-40, 0, 0});
  hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &claw);
}

// Lone colliders of one shape and size share what Bullet holds of it; each still keeps its
// own size, and outlives the others.
TEST(RayCast, CollidersOfOneSizeKeepTheirOwnSizeWhenOneChangesOrGoes) {
  PhysicsTest t;
  const Vec3 left(-3, 0, 0);
  const Vec3 right(3, 0, 0);
  Object& a = t.box("a", kOrigin + left + kAlongZ * 2.0f, Vec3(1));
  Object& b = t.box("b", kOrigin + right + kAlongZ * 2.0f, Vec3(1));
  const auto distance_from = [&](const Vec3& side) {
    auto hit = t.physics.ray_cast(kOrigin + side, kAlongZ, 5.0f);
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance_from(left), 1.5f, 1e-3);
  EXPECT_NEAR(distance_from(right), 1.5f, 1e-3);

  b.get<BoxCollider>()->set_size(Vec3(2));  // b grows, a does not
  EXPECT_NEAR(distance_from(left), 1.5f, 1e-3);
  EXPECT_NEAR(distance_from(right), 1.0f, 1e-3);
  b.get<BoxCollider>()->set_size(Vec3(1));  // the same size as a again
  a.transform().set_local_scale(Vec3(3));   // a scaled: b keeps its size
  EXPECT_NEAR(distance_from(left), 0.5f, 1e-3);
  EXPECT_NEAR(distance_from(right), 1.5f, 1e-3);

  t.world.remove(a);
  t.frames(1);
  EXPECT_LT(distance_from(left), 0.0f);
  EXPECT_NEAR(distance_from(right), 1.5f, 1e-3);
  // A sphere as wide as the boxes is a shape of its own.
  Object& round = t.world.create_object("round");
  round.transform().set_position(kOrigin + left + kAlongZ * 2.0f);
  round.add<SphereCollider>().set_radius(0.5f);
  t.world.awaken(round);
  EXPECT_NEAR(distance_from(left), 1.5f, 1e-3);
  round.transform().set_position(kOrigin + left + kAlongZ * 2.0f + Vec3(0.4f, 0, 0));
  EXPECT_NEAR(distance_from(left), 2.0f - std::sqrt(0.25f - 0.16f), 1e-3);
  EXPECT_NEAR(distance_from(right), 1.5f, 1e-3);
}

TEST(RayCast, RemovedAndSwitchedOffCollidersAreGone) {
  PhysicsTest t;
  Object& enemy = t.box("enemy", kOrigin + kAlongZ * 2.0f, Vec3(1), "Enemy");
  auto* box = enemy.get<BoxCollider>();
  box->set_enabled(false);
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
  box->set_enabled(true);
  EXPECT_TRUE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
  t.world.remove(enemy);
  t.frames(1);
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 3.0f));
  // A miss alone would not show whether something inactive was left behind; the count proves that
  // the physics world holds nothing any more.
  EXPECT_EQ(t.physics.collision_object_count(), 0);
}

TEST(RayCast, DegenerateRaysMeetNothing) {
  PhysicsTest t;
  t.box("enemy", kOrigin + kAlongZ * 1.0f, Vec3(1), "Enemy");
  // The enemy's face is only 0.5 away, so each of these three misses is due to the ray itself: no
  // direction, no length, or a negative length.
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, Vec3(0), 3.0f));
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, 0.0f));
  EXPECT_FALSE(t.physics.ray_cast(kOrigin, kAlongZ, -1.0f));
  // The direction's length does not matter.
  auto hit = t.physics.ray_cast(kOrigin, kAlongZ * 10.0f, 3.0f);
  ASSERT_TRUE(hit);
  // Still 0.5 with a direction ten times as long, so both the distance and the limit of 3 are in
  // world units, not multiples of the direction.
  EXPECT_NEAR(hit->distance, 0.5f, 1e-3);
}

TEST(RayCast, MeshCollidersAreMetFromTheFrontOnly) {
  PhysicsTest t;
  Object& wall = t.world.create_object("wall");
  wall.set_tag("Wall");
  wall.transform().set_position({0, 0, 2});
  // A square facing -Z (towards the origin): corners counter-clockwise seen from -Z.
  wall.add<MeshCollider>().set_triangles({{-1, 0, 0},
                                          {1, 2, 0},
                                          {1, 0, 0},  //
                                          {-1, 0, 0},
                                          {-1, 2, 0},
                                          {1, 2, 0}});
  t.world.awaken(wall);
  // The ray meets the square at x = 0, y = 1, exactly on the diagonal its two triangles share, so
  // there must be no gap along that edge.
  auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tag, "Wall");
  EXPECT_NEAR(hit->distance, 2.0f, 1e-3);
  // From z = 4 the wall is 2 units away, within the length; it is missed because this ray comes
  // from behind. Reversing the corner order would swap the two results.
  EXPECT_FALSE(t.physics.ray_cast(kOrigin + Vec3(0, 0, 4), -kAlongZ, 3.0f));
}

TEST(RayCast, ABodysChildColliderReportsTheChild) {
  PhysicsTest t;
  Object& root = t.world.create_object("enemy_root");
  root.transform().set_position(kOrigin + kAlongZ * 2.0f);
  root.add<Body>().set_use_gravity(false);
  Object& head = t.world.create_object("head", &root);
  head.set_tag("Enemy");
  head.transform().set_local_position({0, 0, -0.5f});
  head.add<SphereCollider>().set_radius(0.25f);
  // Waking the root comes after the head has its collider, so the body takes its shape from the
  // complete hierarchy.
  t.world.awaken(root);
  auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &head);
  EXPECT_EQ(hit->tag, "Enemy");
  // The head's centre is at z = 2 - 0.5 = 1.5, and its radius of 0.25 brings the surface to 1.25.
  EXPECT_NEAR(hit->distance, 1.25f, 1e-3);
  EXPECT_EQ(t.physics.collision_object_count(), 1);  // one body, shaped by the child
}

TEST(RayCast, ACharacterMoverIsHitWithItsObjectsTag) {
  PhysicsTest t;
  CharacterMover& player = t.mover("player", {0, 0, 2});
  // Set after the fixture has woken the mover, so the hit has to carry the tag the object has now,
  // not the one it woke with.
  player.object().set_tag("Player");
  auto hit = t.physics.ray_cast(kOrigin, kAlongZ, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tag, "Player");
  // At y = 1 the ray meets the capsule halfway up, where it is a full radius thick: 2 - 0.5 = 1.5.
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3);
}

}  // namespace
}  // namespace wb::test
