#include <gtest/gtest.h>

#include <cmath>

#include "engine/packages/joystick/touch_joystick.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace wb::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A player standing on a wide floor, facing +Z, steered by a joystick (turning, unless a
// test says otherwise), and a camera looking along +Z.
struct Controlled {
  PhysicsTest t;
  CharacterMover* player = nullptr;
  TouchJoystick* stick = nullptr;
  Object* camera = nullptr;

  explicit Controlled(Steering steering = Steering::turn) {
    t.floor();
    player = &t.mover("player", {0, 0.005f, 0});
    camera = &t.world.create_object("camera");
    camera->transform().set_position({0, 4, -6});
    Object& controls = t.world.create_object("joystick");
    stick = &controls.add<TouchJoystick>();
    stick->steering = steering;
    stick->target = player->object().ref();
    t.world.awaken(controls);
    t.frames(30, kFrame);  // settle onto the floor
  }
  Transform& body() { return player->object().transform(); }
  // Degrees the player has turned about Y from +Z, positive towards +X.
  float heading() {
    Vec3 f = body().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

TEST(TouchJoystick, VerticalMovesAlongTheForwardAtItsAxisSpeed) {
  for (float speed : {3.0f, 6.0f}) {
    Controlled c;
    c.stick->set_axis_speed("Vertical", speed);
    EXPECT_EQ(c.stick->axis_speed("Vertical"), speed);
    Vec3 start = c.body().position();
    c.stick->hold_axis("Vertical", 1.0f);
    c.t.frames(60, kFrame);  // one second
    Vec3 moved = c.body().position() - start;
    EXPECT_NEAR(moved.z, speed, 1e-3) << speed;
    EXPECT_NEAR(moved.x, 0.0f, 1e-4) << speed;
    EXPECT_NEAR(moved.y, 0.0f, 0.01f) << speed;
    EXPECT_TRUE(c.player->grounded());

    // Half the stick: half the speed; backwards: the other way.
    start = c.body().position();
    c.stick->hold_axis("Vertical", -0.5f);
    c.t.frames(60, kFrame);
    EXPECT_NEAR((c.body().position() - start).z, -0.5f * speed, 1e-3) << speed;
  }
}

TEST(TouchJoystick, HorizontalTurnsThePlayerAboutY) {
  Controlled c;
  EXPECT_EQ(c.stick->axis_speed("Horizontal"), 120.0f);
  Vec3 start = c.body().position();
  c.stick->hold_axis("Horizontal", 1.0f);
  c.t.frames(30, kFrame);  // half a second at 120 degrees per second
  EXPECT_NEAR(c.heading(), 60.0f, 0.01f);
  c.stick->hold_axis("Horizontal", -0.5f);
  c.t.frames(60, kFrame);
  EXPECT_NEAR(c.heading(), 0.0f, 0.01f);
  // Turning alone does not walk.
  EXPECT_NEAR(glm::length(c.body().position() - start), 0.0f, 1e-3);

  // Turned a quarter right, "Vertical" walks along +X.
  c.stick->set_axis_speed("Horizontal", 90.0f);
  c.stick->hold_axis("Horizontal", 1.0f);
  c.t.frames(60, kFrame);
  c.stick->hold_axis("Horizontal", 0.0f);
  EXPECT_NEAR(c.heading(), 90.0f, 0.01f);
  start = c.body().position();
  c.stick->hold_axis("Vertical", 1.0f);
  c.t.frames(60, kFrame);
  EXPECT_NEAR(c.body().position().x - start.x, 3.0f, 1e-3);
  EXPECT_NEAR(c.body().position().z - start.z, 0.0f, 1e-3);
}

// --- direct steering: the stick points where the player goes on the screen -----------------

TEST(TouchJoystick, DirectSteeringGoesWhereTheStickPointsAsTheCameraSeesIt) {
  const struct {
    const char* what;
    float camera_yaw;  // degrees
    Vec2 stick;
    float heading;  // the way the player faces and goes, degrees from +Z towards +X
    float travel;   // the stick's length
  } cases[] = {
      {"up the stick: where the camera looks", 0.0f, {0.0f, 1.0f}, 0.0f, 1.0f},
      {"right: the camera's right", 0.0f, {1.0f, 0.0f}, 90.0f, 1.0f},
      {"down: towards the camera", 0.0f, {0.0f, -1.0f}, 180.0f, 1.0f},
      {"half way up and left", 0.0f, {-0.5f, 0.5f}, -45.0f, 0.7071f},
      {"a corner is no faster than the rim", 0.0f, {1.0f, 1.0f}, 45.0f, 1.0f},
      {"the camera turned right: up goes right", 90.0f, {0.0f, 1.0f}, 90.0f, 1.0f},
      {"and left goes ahead", 90.0f, {-1.0f, 0.0f}, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    Controlled p(Steering::direct);
    p.stick->view = p.camera->ref();
    p.camera->transform().set_rotation(euler_degrees({30.0f, c.camera_yaw, 0.0f}));
    p.stick->hold_axis("Horizontal", c.stick.x);
    p.stick->hold_axis("Vertical", c.stick.y);
    p.t.frames(30, kFrame);  // half a second: the turn is done within a quarter
    EXPECT_NEAR(std::remainder(p.heading() - c.heading, 360.0f), 0.0f, 0.01f) << c.what;
    // Another second at walking speed: the way it goes and how far.
    const Vec3 start = p.body().position();
    p.t.frames(60, kFrame);
    const Vec3 moved = p.body().position() - start;
    EXPECT_NEAR(glm::length(Vec2(moved.x, moved.z)), 3.0f * c.travel, 1e-3f) << c.what;
    EXPECT_NEAR(glm::degrees(std::atan2(moved.x, moved.z)), c.heading, 0.01f) << c.what;
  }
}

TEST(TouchJoystick, DirectSteeringWithoutACameraTakesTheWorldsForwardAsUp) {
  Controlled p(Steering::direct);
  p.stick->hold_axis("Horizontal", 1.0f);
  p.t.frames(90, kFrame);  // a turn, then a second and more along +X: no circling
  EXPECT_NEAR(p.heading(), 90.0f, 0.01f);
  EXPECT_NEAR(p.body().position().z, 0.0f, 0.05f);
  EXPECT_GT(p.body().position().x, 4.0f);
}

TEST(TouchJoystick, DirectSteeringTurnsAtItsFaceSpeedAndWalksAtTheVerticalAxisSpeed) {
  Controlled p(Steering::direct);
  p.stick->view = p.camera->ref();
  p.stick->set_axis_speed("Vertical", 6.0f);  // the run button held
  p.stick->set_stick({0.0f, -1.0f});          // turn round, towards the camera
  p.t.frames(6, kFrame);                      // a tenth of a second at 720 degrees a second
  EXPECT_NEAR(std::abs(p.heading()), 72.0f, 0.01f);
  p.t.frames(30, kFrame);
  EXPECT_NEAR(std::abs(p.heading()), 180.0f, 0.01f);
  const Vec3 start = p.body().position();
  p.t.frames(60, kFrame);
  EXPECT_NEAR(p.body().position().z - start.z, -6.0f, 1e-3f);
  // Let go: it stands, facing the way it went.
  p.stick->set_stick({0.0f, 0.0f});
  const Vec3 stood = p.body().position();
  p.t.frames(30, kFrame);
  EXPECT_NEAR(glm::length(p.body().position() - stood), 0.0f, 1e-3f);
  EXPECT_NEAR(std::abs(p.heading()), 180.0f, 0.01f);
}

TEST(TouchJoystick, TheKeysTurnAndWalkWhateverTheStickDoes) {
  for (Steering steering : {Steering::direct, Steering::turn}) {
    Controlled p(steering);
    p.stick->view = p.camera->ref();
    p.stick->hold_axis("Turn", 1.0f);
    p.t.frames(30, kFrame);
    EXPECT_NEAR(p.heading(), 60.0f, 0.01f) << "Turn turns at the horizontal speed";
    p.stick->hold_axis("Turn", 0.0f);
    p.stick->hold_axis("Walk", 1.0f);
    const Vec3 start = p.body().position();
    p.t.frames(60, kFrame);
    const Vec3 moved = p.body().position() - start;
    EXPECT_NEAR(moved.x, 3.0f * std::sin(glm::radians(60.0f)), 1e-3f) << "Walk goes ahead";
    EXPECT_NEAR(moved.z, 3.0f * std::cos(glm::radians(60.0f)), 1e-3f);
    // What reads the axes sees the keys too.
    EXPECT_EQ(p.stick->axis("Vertical"), 1.0f);
    EXPECT_EQ(p.stick->axis("Walk"), 1.0f);
  }
}

TEST(TouchJoystick, GravityBringsThePlayerDownAndStopsOnTheGround) {
  Controlled c;
  c.body().set_position({0, 3, 0});
  c.t.frames(1, kFrame);
  EXPECT_FALSE(c.player->grounded());
  EXPECT_GT(c.stick->fall_speed(), 0.0f);
  c.t.frames(60, kFrame);  // 3 units take about 0.8 s
  EXPECT_TRUE(c.player->grounded());
  EXPECT_EQ(c.stick->fall_speed(), 0.0f);
  EXPECT_NEAR(c.body().position().y, 0.0f, 0.02f);

  c.stick->gravity = 0.0f;  // a scene may switch it off
  c.body().set_position({0, 3, 0});
  c.t.frames(30, kFrame);
  EXPECT_NEAR(c.body().position().y, 3.0f, 1e-4);
}

TEST(TouchJoystick, NothingMovesWhileTheTimeScaleIsZero) {
  Controlled c;
  c.stick->hold_axis("Vertical", 1.0f);
  c.stick->hold_axis("Horizontal", 1.0f);
  c.t.world.time().set_scale(0.0f);
  Vec3 start = c.body().position();
  c.t.frames(30, kFrame);
  EXPECT_EQ(c.body().position(), start);
  EXPECT_NEAR(c.heading(), 0.0f, 1e-4);
}

TEST(TouchJoystick, AxesAddTheHeldValueAndTheStickWithinMinusOneToOne) {
  World world;
  Object& o = world.create_object("joystick");
  auto& stick = o.add<TouchJoystick>();
  world.awaken(o);
  EXPECT_EQ(stick.axis("Vertical"), 0.0f);
  EXPECT_TRUE(stick.hold_axis("Vertical", 0.25f));
  stick.set_stick({0.5f, 0.5f});
  EXPECT_FLOAT_EQ(stick.axis("Vertical"), 0.75f);
  EXPECT_FLOAT_EQ(stick.axis("Horizontal"), 0.5f);
  EXPECT_TRUE(stick.hold_axis("Horizontal", 3.0f));
  EXPECT_EQ(stick.axis("Horizontal"), 1.0f);
  stick.set_stick({-4.0f, 0.0f});
  EXPECT_EQ(stick.stick(), Vec2(-1.0f, 0.0f));
  EXPECT_EQ(stick.axis("Horizontal"), 0.0f);  // held 1, stick -1
  // Unknown names read 0 and change nothing.
  EXPECT_FALSE(stick.hold_axis("Jump", 1.0f));
  EXPECT_FALSE(stick.set_axis_speed("Jump", 1.0f));
  EXPECT_EQ(stick.axis("Jump"), 0.0f);
  EXPECT_EQ(stick.axis_speed("Jump"), 0.0f);
  // A target-less joystick runs its frames harmlessly.
  world.frame(kFrame);
}

TEST(TouchJoystick, ADragBecomesAStickOffset) {
  // Screen y grows downwards; the stick's y grows upwards.
  Vec2 up = TouchJoystick::stick_offset_from_drag({100, 100}, {100, 60}, 80);
  EXPECT_FLOAT_EQ(up.x, 0.0f);
  EXPECT_FLOAT_EQ(up.y, 0.5f);
  Vec2 far = TouchJoystick::stick_offset_from_drag({100, 100}, {400, 100}, 80);
  EXPECT_FLOAT_EQ(far.x, 1.0f);  // no further than the rim
  Vec2 diagonal = TouchJoystick::stick_offset_from_drag({0, 0}, {300, 300}, 80);
  EXPECT_NEAR(glm::length(diagonal), 1.0f, 1e-6);
  EXPECT_EQ(TouchJoystick::stick_offset_from_drag({0, 0}, {5, 5}, 0), Vec2(0.0f));
}

TEST(TouchJoystick, ItsFieldsAreInTheRegistry) {
  const TypeInfo& type = TouchJoystick::static_type();
  EXPECT_EQ(type.name(), "TouchJoystick");
  for (const char* name : {"target", "view", "steering", "vertical_speed", "horizontal_speed",
                           "face_speed", "gravity"}) {
    EXPECT_NE(type.find_field(name), nullptr) << name;
  }
  TouchJoystick stick;
  type.find_field("vertical_speed")->set(stick, Value(6.0));
  EXPECT_EQ(stick.axis_speed("Vertical"), 6.0f);
}

}  // namespace
}  // namespace wb::test
