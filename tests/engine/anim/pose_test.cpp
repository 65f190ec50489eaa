/*
 * Checks how keyframes turn into values and how playing clips turn into the local transforms of
 * the child objects their tracks name. The first two tests call sample directly on key lists. The
 * others start clips on a ClipAnimation, step a world that holds the Animation system by frames of
 * 1/16 s, and read the children's transforms back. Goat's clips hold the head at a constant x, so
 * a blended x shows directly how much weight each clip had.
 */
#include <gtest/gtest.h>

#include "goat.hpp"

namespace wb::test {
namespace {

TEST(ClipSampling, KeysInterpolateLinearlyAndHoldPastTheEnds) {
  std::vector<Keyframe<Vec3>> keys = {{0.5f, Vec3(0, 0, 0)}, {1.5f, Vec3(2, 4, 0)}};
  EXPECT_EQ(sample(keys, 0.0f, Vec3(9)), Vec3(0, 0, 0));
  // Time 1.0 lies halfway between the keys at 0.5 and 1.5, which gives half of (2, 4, 0).
  EXPECT_EQ(sample(keys, 1.0f, Vec3(9)), Vec3(1, 2, 0));
  EXPECT_EQ(sample(keys, 3.0f, Vec3(9)), Vec3(2, 4, 0));
  // The last argument is the value for a track without keys; before the first key and after the
  // last, the nearest key holds instead.
  EXPECT_EQ(sample(std::vector<Keyframe<Vec3>>{}, 1.0f, Vec3(9)), Vec3(9));
}

TEST(ClipSampling, RotationsTurnAlongTheShorterArc) {
  std::vector<Keyframe<Quat>> keys = {{0.0f, euler_degrees(Vec3(0, 0, 0))},
                                      {1.0f, euler_degrees(Vec3(0, 90, 0))}};
  Quat half = sample(keys, 0.5f, identity_rotation());
  EXPECT_NEAR(to_euler_degrees(half).y, 45.0f, 1e-3f);
  // 350° is 10° the other way round: the midpoint is -5°, not 175°.
  keys[1].value = euler_degrees(Vec3(0, 350, 0));
  EXPECT_NEAR(to_euler_degrees(sample(keys, 0.5f, identity_rotation())).y, -5.0f, 1e-3f);
}

TEST(ClipPose, ClipsMoveTheNamedChildTransforms) {
  World world;
  world.add_system(std::make_unique<Animation>());
  Object& goat = world.create_object("Goat");
  Object& body = world.create_object("Body", &goat);
  Object& tail = world.create_object("Tail1", &body);
  auto& anim = goat.add<ClipAnimation>();
  Track t;
  t.path = "Body/Tail1";
  t.positions = {{0.0f, Vec3(0, 0, 0)}, {1.0f, Vec3(0, 0, 4)}};
  t.rotations = {{0.0f, identity_rotation()}, {1.0f, euler_degrees(Vec3(0, 90, 0))}};
  anim.clips = {std::make_shared<Clip>("wag", 1.0f, WrapMode::loop, std::vector<Track>{t})};
  world.awaken(goat);
  anim.play("wag");
  // Four frames of 1/16 s reach a quarter of the one-second clip, so z is 4 * 0.25 = 1 and the
  // turn 90 * 0.25 = 22.5 degrees. Body has no track of its own and must stay at zero although the
  // path runs through it.
  for (int i = 0; i < 4; ++i) {
    world.frame(kDt);  // 0.25 s
  }
  EXPECT_NEAR(tail.transform().local_position().z, 1.0f, 1e-5f);
  EXPECT_NEAR(to_euler_degrees(tail.transform().local_rotation()).y, 22.5f, 1e-3f);
  EXPECT_EQ(body.transform().local_position(), Vec3(0.0f));
}

TEST(ClipPose, CrossFadeBlendsThePosesByWeight) {
  Goat g;
  g.anim->play("idle");
  g.frames(1);
  EXPECT_FLOAT_EQ(g.head_x(), 1.0f);
  g.anim->cross_fade("move", 0.25f);
  g.frames(2);  // half way: idle 0.5 (x 1), move 0.5 (x 2)
  EXPECT_NEAR(g.head_x(), 1.5f, 1e-4f);
  // The tail is only idle's: half of it, over the tail's own rest pose at y 0.
  EXPECT_NEAR(g.tail_y(), 3.5f, 1e-4f);
}

TEST(ClipPose, HigherLayersCoverLowerOnesByWeightAndOnlyWhereTheyHaveTracks) {
  Goat g;
  g.anim->play("idle");
  g.anim->set_wrap("attack", WrapMode::loop);
  g.anim->cross_fade("attack", 0.25f);  // layer 11, fading in over idle
  g.frames(1);                          // attack at 0.25
  // The upper layer takes its weight first and the layer below gets what is left: 0.75 * 1 + 0.25
  // * 4 = 1.75. After three more frames the 0.25 s fade is complete and nothing of idle remains on
  // the head.
  EXPECT_NEAR(g.head_x(), 0.75f * 1.0f + 0.25f * 4.0f, 1e-4f);
  g.frames(3);
  EXPECT_FLOAT_EQ(g.head_x(), 4.0f);
  EXPECT_FLOAT_EQ(g.tail_y(), 7.0f);  // attack has no tail track: idle still drives it
}

TEST(ClipPose, AFinishedOnceClipHandsThePoseBackToTheLowerLayer) {
  Goat g;
  g.anim->play("idle");
  g.anim->play("bitten");  // layer 12, once, 0.4 s
  g.frames(1);
  EXPECT_FLOAT_EQ(g.head_x(), 5.0f);
  // Seven frames in total make 0.4375 s, just past the clip's 0.4 s; six would be 0.375 s, with
  // bitten still covering idle.
  g.frames(6);  // 0.4375 s
  EXPECT_FALSE(g.anim->is_playing("bitten"));
  EXPECT_FLOAT_EQ(g.head_x(), 1.0f);
}

TEST(ClipPose, SwitchedOffAnimationLeavesThePoseAsItWas) {
  Goat g;
  g.anim->play("idle");
  g.frames(1);
  g.anim->cross_fade("move", 0.25f);
  g.frames(1);
  float frozen = g.head_x();
  g.anim->set_enabled(false);
  // A clip started while the component is off must not show yet, but it is kept: the first frame
  // after switching on puts the head at death's x, 3.
  g.anim->play("death");
  g.head->transform().set_local_position(Vec3(frozen, 0, 0));
  g.frames(5);
  EXPECT_FLOAT_EQ(g.head_x(), frozen);
  g.anim->set_enabled(true);
  g.frames(1);
  EXPECT_FLOAT_EQ(g.head_x(), 3.0f);
}

TEST(ClipPose, AHeldPoseLeavesTheTransformsVersionAlone) {
  Goat g;
  Track head;
  head.path = "Head";
  head.positions = {{0.0f, Vec3(1, 2, 3)}};
  head.rotations = {{0.0f, euler_degrees(Vec3(10, 20, 30))}};
  head.scales = {{0.0f, Vec3(2.0f)}};
  g.anim->clips.push_back(
      std::make_shared<Clip>("hold", 1.0f, WrapMode::loop, std::vector<Track>{head}));
  g.anim->play("hold");
  g.frames(2);
  // The first two frames may write the pose; from here on the clip yields the same position,
  // rotation and scale, and a repeated write must not count as a change. Then move brings the head
  // from (1, 2, 3) to x = 2, which must raise a new version.
  std::uint64_t version = g.head->transform().version();
  g.frames(3);
  EXPECT_EQ(g.head->transform().version(), version);
  g.anim->play("move");
  g.frames(1);
  EXPECT_NE(g.head->transform().version(), version);
}

TEST(ClipPose, HiddenObjectIsNotAnimated) {
  Goat g;
  g.anim->play("idle");
  g.frames(1);
  g.goat->set_active(false);
  g.anim->play("move");
  g.frames(3);
  EXPECT_FLOAT_EQ(g.head_x(), 1.0f);
  g.goat->set_active(true);
  g.frames(1);
  EXPECT_FLOAT_EQ(g.head_x(), 2.0f);
}

}  // namespace
}  // namespace wb::test
