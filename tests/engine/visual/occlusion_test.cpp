// Which props the frame fades so the followed player stays in sight: the box test on its
// own, then a tiny level with a follow camera, a player and props around them, and the
// ViewFade system easing them out of the way and back.

#include <gtest/gtest.h>

#include <algorithm>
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
  EXPECT_FALSE(wb::blocks_view(box, {0, 1, -5}, {0, 1, 0})) << "the focus inside: never";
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
  mesh->parts[0].child = 0;
  return mesh;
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
  player_.transform().set_rotation(wb::euler_degrees({0, 180, 0}));  // turned round
  EXPECT_TRUE(faded().empty()) << "the pine is now behind the player, out of the line";
}

TEST_F(SightLineTest, WithoutAFollowedTargetNothingFades) {
  prop("Pine", pine(), {0, 0, -4});
  follow_->target = wb::ObjectRef();
  EXPECT_TRUE(faded().empty());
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

}  // namespace
