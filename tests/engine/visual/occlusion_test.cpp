// Which props the frame fades so the followed player stays in sight: the box and sphere
// tests on their own, a model's kept world bounds, then a tiny level with a follow camera, a
// player and props around them, and the ViewFade system easing them out of the way and back
// as they and the player move.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/visual/camera.hpp"
#include "engine/visual/mesh.hpp"
#include "engine/visual/model.hpp"
#include "engine/visual/occlusion.hpp"
#include "engine/visual/view_fade.hpp"

namespace {

// A sight line is a segment and not an endless ray: a box before its start or past its end is not
// crossed, but one that holds the start is. Several cases have no extent along x or y, where the
// test must decide by position alone. The slanting line comes in through the top: it reaches y = 2
// at two thirds of its length, where z is about 0.67, still within the box.
TEST(Bounds, CrossingTheSightLine) {
  const wb::Bounds box{{-1, 0, -1}, {1, 2, 1}};
  struct Case {
    const char* what;
    wb::Vec3 a, b;
    bool crosses;
  };
  const Case cases[] = {
      {"straight through", {0, 1, -5}, {0, 1, 5}, true},
      {"slanting down through the top", {0, 4, -4}, {0, 1, 3}, true},
      {"passing beside", {2, 1, -5}, {2, 1, 5}, false},
      {"passing above", {0, 3, -5}, {0, 2.5f, 5}, false},
      {"stopping short of it", {0, 1, -5}, {0, 1, -1.5f}, false},
      {"starting behind it, going away", {0, 1, 2}, {0, 1, 6}, false},
      {"starting inside", {0, 1, 0}, {0, 1, 9}, true},
      {"along an axis, outside", {5, 1, 0}, {5, 1, 0.5f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.crosses(c.a, c.b), c.crosses) << c.what;
  }
  EXPECT_TRUE(wb::blocks_view(box, {0, 1, -5}, {0, 1, 5}));
  // The last argument is the focus. The segment does enter the box here, so this case separates
  // blocks_view from a bare crossing test.
  EXPECT_FALSE(wb::blocks_view(box, {0, 1, -5}, {0, 1, 0})) << "the focus inside: never";
}

TEST(BoundingSphere, HoldsItsBoxAndTellsASegmentWideOfIt) {
  const wb::Bounds box{{-1, 0, -1}, {1, 2, 1}};
  const wb::BoundingSphere sphere = wb::BoundingSphere::around(box);
  for (int corner = 0; corner < 8; ++corner) {
    const wb::Vec3 p((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 2.0f : 0.0f,
                     (corner & 4) ? 1.0f : -1.0f);
    EXPECT_LE(glm::distance(p, sphere.centre), sphere.radius) << "corner " << corner;
  }
  const float r = sphere.radius;  // sqrt(3) about the centre (0, 1, 0)
  struct Case {
    const char* what;
    wb::Vec3 a, b;
    bool may_cross;
  };
  const Case cases[] = {
      {"through the centre", {0, 1, -5}, {0, 1, 5}, true},
      {"just inside its edge", {r - 0.01f, 1, -5}, {r - 0.01f, 1, 5}, true},
      {"just outside its edge", {r + 0.01f, 1, -5}, {r + 0.01f, 1, 5}, false},
      {"stopping short of it", {0, 1, -5}, {0, 1, -r - 0.01f}, false},
      {"ending inside it", {0, 1, -5}, {0, 1, 0}, true},
      {"far above, whose box misses it", {0, 9, -5}, {0, 9, 5}, false},
      {"a point inside", {0, 1, 0}, {0, 1, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sphere.may_cross(wb::Segment::between(c.a, c.b)), c.may_cross) << c.what;
  }
}

// A pine as the level's tree is: a trunk and three cones, 3.6 m tall.
std::shared_ptr<wb::Mesh> pine() {
  auto mesh = std::make_shared<wb::Mesh>();
  auto part = [](wb::Shape shape, wb::Vec3 at, wb::Vec3 size) {
    wb::MeshPart p;
    p.shape = shape;
    p.position = at;
    p.size = size;
    p.material = std::make_shared<wb::Material>();
    return p;
  };
  mesh->parts = {part(wb::Shape::cylinder, {0, 0.6f, 0}, {0.36f, 1.2f, 0.36f}),
                 part(wb::Shape::cone, {0, 1.5f, 0}, {2.2f, 1.4f, 2.2f}),
                 part(wb::Shape::cone, {0, 2.3f, 0}, {1.7f, 1.2f, 1.7f}),
                 part(wb::Shape::cone, {0, 3.0f, 0}, {1.1f, 1.1f, 1.1f})};
  return mesh;
}

std::shared_ptr<wb::Mesh> box(wb::Vec3 size, wb::Vec3 at = wb::Vec3(0.0f)) {
  auto mesh = std::make_shared<wb::Mesh>();
  wb::MeshPart p;
  p.position = at;
  p.size = size;
  p.material = std::make_shared<wb::Material>();
  mesh->parts = {p};
  return mesh;
}

// A creature: one body part riding on a named child, as a rig.
std::shared_ptr<wb::Mesh> creature() {
  auto mesh = box({1.2f, 1.6f, 2.0f});
  mesh->children = {wb::MeshChild{"Body", -1, {0, 0.8f, 0}}};
  // Ties the only part to child 0, so the body hangs from the named child and is lifted by 0.8.
  mesh->parts[0].child = 0;
  return mesh;
}

// The bounds a model keeps follow what it stands on: its transform, its parent's, its mesh,
// and for a rig the children its parts ride on.
TEST(ModelBounds, FollowTheTransformTheParentTheMeshAndTheShownChildren) {
  wb::World world;
  wb::Object& base = world.create_object("Base");
  wb::Object& o = world.create_object("Prop", &base);
  auto& model = o.add<wb::Model>();
  model.set_mesh(box({2, 2, 2}));
  world.awaken(base);
  auto expect_box = [&](wb::Vec3 min, wb::Vec3 max, const char* what) {
    const wb::ModelBounds* b = model.world_bounds();
    ASSERT_NE(b, nullptr) << what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b->box.min[i], min[i], 1e-4f) << what << " min " << i;
      EXPECT_NEAR(b->box.max[i], max[i], 1e-4f) << what << " max " << i;
    }
  };
  expect_box({-1, -1, -1}, {1, 1, 1}, "as made");
  o.transform().set_position({5, 0, 0});
  expect_box({4, -1, -1}, {6, 1, 1}, "moved");
  o.transform().set_rotation(wb::euler_degrees({0, 45, 0}));
  const float d = std::sqrt(2.0f);
  expect_box({5 - d, -1, -d}, {5 + d, 1, d}, "turned");
  base.transform().set_position({0, 3, 0});
  expect_box({5 - d, 2, -d}, {5 + d, 4, d}, "its parent moved");
  model.set_mesh(box({4, 2, 2}, {0, 1, 0}));
  EXPECT_GT(model.world_bounds()->box.max.y, 4.9f) << "a new mesh is measured again";

  wb::Object& rig = world.create_object("Rig");
  auto& creature = rig.add<wb::Model>();
  creature.set_mesh(::creature());
  world.awaken(rig);
  ASSERT_NE(creature.world_bounds(), nullptr);
  EXPECT_NEAR(creature.world_bounds()->box.max.y, 1.6f, 1e-4f);
  wb::Object* body = rig.find_child("Body");
  body->transform().set_local_position({0, 2.8f, 0});
  EXPECT_NEAR(creature.world_bounds()->box.max.y, 3.6f, 1e-4f) << "the child moved";
  body->set_active(false);
  EXPECT_EQ(creature.world_bounds(), nullptr) << "its only part rides on a hidden child";
}

class SightLineTest : public ::testing::Test {
 protected:
  SightLineTest() : player_(world_.create_object("Player")), eye_(world_.create_object("Camera")) {
    eye_.add<wb::Camera>();
    follow_ = &eye_.add<wb::FollowCamera>();
    follow_->target = player_.ref();
    follow_->distance = 6.5f;  // as the level stage sets it
    follow_->height = 3.8f;
    follow_->look_height = 1.0f;
    follow_->smoothing = 0.0f;
    player_.add<wb::Model>().set_mesh(box({0.5f, 0.4f, 3.0f}, {0, 0.2f, 0}));
    world_.awaken(player_);
    world_.awaken(eye_);
  }
  wb::Object& prop(const std::string& name, std::shared_ptr<wb::Mesh> mesh, wb::Vec3 at) {
    wb::Object& o = world_.create_object(name);
    o.transform().set_position(at);
    o.add<wb::Model>().set_mesh(std::move(mesh));
    world_.awaken(o);
    return o;
  }
  std::vector<std::string> faded() {
    world_.frame(1.0 / 60.0);
    std::vector<std::string> names;
    for (wb::Model* m : wb::blocking_models(world_)) {
      names.push_back(m->object().name());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  wb::World world_;
  wb::Object& player_;
  wb::Object& eye_;
  wb::FollowCamera* follow_;
};

// The line runs from the eye down to (0, 1, 0). At z = -4 it is about 2.7 high, below the top of a
// pine. At z = -2 it is about 1.86 high and clears the coin, whose top is at 1.55. It sinks below
// the bear's height of 1.6 close to the player, yet the bear, a model with children, has to stay
// solid.
TEST_F(SightLineTest, OnlyPropsBetweenTheEyeAndThePlayerFade) {
  // The player at the origin facing +Z: the camera rests at (0, 3.8, -6.5).
  prop("PineInTheWay", pine(), {0.3f, 0, -4});
  prop("PineBeyond", pine(), {0, 0, 4});
  prop("PineBeside", pine(), {3, 0, -4});
  prop("Ground", box({120, 0.02f, 120}), {0, 0, 0});
  prop("Hills", box({120, 4, 120}, {0, 2, 0}), {0, 0, 0});  // around the player: holds the focus
  prop("Coin", box({0.5f, 0.5f, 0.1f}), {0, 1.3f, -2});
  prop("Bear", creature(), {0, 0, -2});
  EXPECT_EQ(faded(), (std::vector<std::string>{"PineInTheWay"}));
}

TEST_F(SightLineTest, ThePropIsSolidAgainOnceThePlayerMovesClear) {
  prop("Pine", pine(), {0, 0, -4});
  ASSERT_EQ(faded(), (std::vector<std::string>{"Pine"}));
  player_.transform().set_position({4, 0, 0});  // the camera follows to (4, 3.8, -6.5)
  EXPECT_TRUE(faded().empty());
  player_.transform().set_position({0, 0, 0});
  // The camera swings round to z = 6.5, so the pine at z = -4 now lies past the player as seen
  // from the eye.
  player_.transform().set_rotation(wb::euler_degrees({0, 180, 0}));  // turned round
  EXPECT_TRUE(faded().empty()) << "the pine is now behind the player, out of the line";
}

TEST_F(SightLineTest, WithoutAFollowedTargetNothingFades) {
  prop("Pine", pine(), {0, 0, -4});
  follow_->target = wb::ObjectRef();
  EXPECT_TRUE(faded().empty());
  // No target gives no sight line at all, rather than one of zero length.
  EXPECT_FALSE(wb::follow_sight_line(world_).has_value());
}

TEST_F(SightLineTest, TheFrameEasesAPropOutOfTheWayAndBackInRealTime) {
  world_.add_system(std::make_unique<wb::ViewFade>());
  const float& fade = prop("Pine", pine(), {0, 0, -4}).get<wb::Model>()->view_fade;
  world_.frame(1.0 / 60.0);
  EXPECT_NEAR(fade, (1.0f / 60.0f) / wb::kFadeSeconds, 1e-4f) << "one frame of the fade";
  world_.time().set_scale(0.0f);  // paused: the fade keeps its pace
  for (int i = 0; i < 12; ++i) {
    world_.frame(1.0 / 60.0);
  }
  EXPECT_FLOAT_EQ(fade, 1.0f) << "all the way after a fifth of a second";
  EXPECT_FLOAT_EQ(wb::view_opacity(*world_.find_path("/Pine")->get<wb::Model>()),
                  wb::kBlockingOpacity);
  player_.transform().set_position({4, 0, 0});
  world_.frame(0.1);
  EXPECT_NEAR(fade, 0.5f, 1e-4f) << "half way back";
  world_.frame(0.1);
  EXPECT_FLOAT_EQ(fade, 0.0f);
}

// The fade keeps each prop's bounds while it stands still: what moves, or changes its mesh,
// is seen in the next frame, and the others go on as they were.
TEST_F(SightLineTest, APropThatMovesOrChangesItsMeshIsSeenAgain) {
  world_.add_system(std::make_unique<wb::ViewFade>());
  wb::Object& pine_object = prop("Pine", pine(), {3, 0, -4});  // beside the line
  wb::Object& small = prop("Stone", box({0.3f, 0.3f, 0.3f}, {0, 1.6f, 0}), {0, 0, -4});
  const float& pine_fade = pine_object.get<wb::Model>()->view_fade;
  const float& stone_fade = small.get<wb::Model>()->view_fade;
  for (int i = 0; i < 3; ++i) {
    world_.frame(1.0 / 60.0);
  }
  ASSERT_EQ(pine_fade, 0.0f);
  ASSERT_EQ(stone_fade, 0.0f) << "small: never in the way";

  pine_object.transform().set_position({0.3f, 0, -4});  // into the line
  world_.frame(0.1);
  EXPECT_NEAR(pine_fade, 0.5f, 1e-4f);
  small.get<wb::Model>()->set_mesh(pine());  // grows where it stands, in the line
  world_.frame(0.1);
  EXPECT_FLOAT_EQ(pine_fade, 1.0f);
  EXPECT_NEAR(stone_fade, 0.5f, 1e-4f);

  pine_object.transform().set_position({3, 0, -4});  // out again
  world_.frame(0.1);
  EXPECT_NEAR(pine_fade, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(stone_fade, 1.0f);
}

TEST_F(SightLineTest, RemovingAFadingPropLeavesTheOthersFadingAndASystemAddedLateSeesAll) {
  wb::Object& first = prop("First", pine(), {0.3f, 0, -4});
  wb::Object& second = prop("Second", pine(), {-0.3f, 0, -3});
  wb::Object& third = prop("Third", pine(), {0.0f, 0, -5});
  world_.add_system(std::make_unique<wb::ViewFade>());  // after the props were made
  world_.frame(0.1);
  const float& second_fade = second.get<wb::Model>()->view_fade;
  const float& third_fade = third.get<wb::Model>()->view_fade;
  EXPECT_NEAR(second_fade, 0.5f, 1e-4f);
  world_.remove(first);
  world_.frame(0.05);
  third.set_active(false);  // switched off: it keeps its fade until it shows again
  world_.frame(0.05);
  EXPECT_NEAR(second_fade, 1.0f, 1e-4f);
  EXPECT_NEAR(third_fade, 0.75f, 1e-4f);
  third.set_active(true);
  world_.frame(0.05);
  EXPECT_NEAR(third_fade, 1.0f, 1e-4f);
}

}  // namespace
