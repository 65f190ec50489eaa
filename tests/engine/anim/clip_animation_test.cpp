/*
 * Checks which clips of a ClipAnimation play, with what weight and at what time, as calls are made
 * on it between frames. The larger part is a table: a case is a list of steps, and one
 * parameterised test runs each case on a fresh Goat, doing a step's action and frames and then
 * comparing the listed clips. State carries over from step to step, so a step's numbers depend on
 * the steps before it. The plain tests after the table cover unknown names, layers, wrap modes,
 * time scale, start-up and replacing the clip list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "goat.hpp"

namespace wb::test {
namespace {

// NaN compares unequal to everything, itself included, so the check has to use std::isnan; a test
// with == would be false for every value.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

struct Expect {
  std::string clip;
  bool playing;
  float weight = kAny;  // kAny: not checked
  float time = kAny;
};

// The action runs first, then the frames, and the pair is done repeat times; expect is compared
// once, after the last round. With frames 0 it sees the state right after the call.
struct Step {
  std::function<void(ClipAnimation&)> act;
  int frames = 0;  // frames run after the action
  std::vector<Expect> expect;
  int repeat = 1;  // the action and its frames, this many times
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The name is captured by value because the returned function lives on in the static table after
// the argument is gone.
auto play(const std::string& n) {
  return [n](ClipAnimation& a) { a.play(n); };
}
auto fade(const std::string& n, float len = 0.3f, FadeMode mode = FadeMode::same_layer) {
  return [n, len, mode](ClipAnimation& a) { a.cross_fade(n, len, mode); };
}
auto nothing() {
  return [](ClipAnimation&) {};
}

// 1 frame is 1/16 s; a 0.3 s fade moves a weight by 0.2083 per frame, a 0.1 s fade by 0.625.
const std::vector<Case>& cases() {
  // A function-local static is built on the first call, so the table is complete whenever test
  // registration asks for it.
  static const std::vector<Case> all = {
      {"CrossFadeWithinALayerFadesInAndStopsTheOldClip",
       {{play("idle"), 1, {{"idle", true, 1.0f}}},
        {fade("move"), 2, {{"move", true, 0.4167f, 0.125f}, {"idle", true, 0.5833f}}},
        {nothing(), 3, {{"move", true, 1.0f}, {"idle", false, 0.0f, 0.0f}}}}},
      {"CrossFadeWithinALayerLeavesOtherLayersPlaying",
       {{[](ClipAnimation& a) {
           // attack is a once clip; looped, it cannot end by itself, so its state after the fade
           // shows what the fade did to layer 11.
           a.set_wrap("attack", WrapMode::loop);
           a.play("attack");
           a.play("idle");
         },
         1,
         {}},
        {fade("move"), 6, {{"attack", true, 1.0f}, {"idle", false}, {"move", true, 1.0f}}}}},
      {"StopAllCrossFadeFadesOutEveryLayer",
       {{[](ClipAnimation& a) {
           // Looped for the same reason: bitten can then be stopped by the fade alone. Two frames
           // at 0.625 pass 1, so the weights are clamped at 1 and 0.
           a.set_wrap("bitten", WrapMode::loop);
           a.play("bitten");
           a.play("idle");
         },
         1,
         {}},
        {fade("attack", 0.1f, FadeMode::all_layers),
         1,
         {{"attack", true, 0.625f}, {"idle", true, 0.375f}, {"bitten", true, 0.375f}}},
        {nothing(), 1, {{"attack", true, 1.0f}, {"idle", false}, {"bitten", false}}}}},
      {"StopAllCrossFadeOfZeroLengthSwitchesAtOnce",
       {{play("idle"), 1, {}},
        {fade("attack", 0.0f, FadeMode::all_layers),
         0,
         {{"attack", true, 1.0f, 0.0f}, {"idle", false}}}}},
      {"RepeatedCrossFadeToTheClipFadingInContinuesIt",
       {{play("idle"), 1, {}},
        {fade("move"), 1, {}, 8},
        {nothing(), 0, {{"move", true, 1.0f, 0.5f}, {"idle", false}}}}},
      {"RepeatedCrossFadeToTheClipFullyInKeepsItsTime",
       {{play("move"), 4, {}}, {fade("move"), 2, {{"move", true, 1.0f, 0.375f}}}}},
      {"CrossFadeBackToAClipFadingOutContinuesItFromWhereItIs",
       {{play("idle"), 4, {}},
        {fade("move"), 2, {{"idle", true, 0.5833f, 0.375f}}},
        {fade("idle"), 0, {{"idle", true, 0.5833f, 0.375f}}},
        {nothing(), 3, {{"idle", true, 1.0f, 0.5625f}, {"move", false}}}}},
      {"OnceClipThatEndsStopsAndGivesWayToTheLowerLayer",
       {{play("idle"), 0, {}},
        {fade("attack", 0.1f), 7, {{"attack", true, 1.0f, 0.4375f}, {"idle", true, 1.0f}}},
        {nothing(), 1, {{"attack", false, 0.0f}, {"idle", true, 1.0f}}}}},
      {"PlayStopsTheClipsOfItsOwnLayerOnly",
       {{[](ClipAnimation& a) {
           a.set_wrap("attack", WrapMode::loop);
           a.play("attack");
           a.play("idle");
           // Leaves two clips of layer 0 playing, idle on its way out and move on its way in, so
           // that playing death has both to stop.
           a.cross_fade("move");
         },
         2,
         {{"idle", true}, {"move", true}}},
        {play("death"),
         0,
         {{"death", true, 1.0f, 0.0f},
          {"idle", false, 0.0f},
          {"move", false, 0.0f},
          {"attack", true, 1.0f}}}}},
      {"PlayOfAPlayingClipKeepsItsTime",
       {{play("move"), 4, {}}, {play("move"), 1, {{"move", true, 1.0f, 0.3125f}}}}},
      {"LoopingClipWrapsItsTime", {{play("move"), 20, {{"move", true, 1.0f, 0.25f}}}}},
      {"SwitchedOffAnimationFreezesTimeAndFades",
       {{play("idle"), 0, {}},
        {fade("move"), 2, {}},
        {[](ClipAnimation& a) { a.set_enabled(false); },
         10,
         {{"move", true, 0.4167f, 0.125f}, {"idle", true, 0.5833f}}},
        {[](ClipAnimation& a) { a.set_enabled(true); },
         3,
         {{"move", true, 1.0f, 0.3125f}, {"idle", false}}}}},
      {"StopEndsOneClip",
       {{play("idle"), 0, {}},
        {play("attack"), 2, {}},
        {[](ClipAnimation& a) { a.stop("idle"); },
         1,
         {{"idle", false, 0.0f, 0.0f}, {"attack", true, 1.0f}}}}},
  };
  return all;
}

class ClipControl : public ::testing::TestWithParam<Case> {};

TEST_P(ClipControl, StatesFollowTheRequests) {
  Goat g;
  int step_no = 0;
  for (const Step& step : GetParam().steps) {
    ++step_no;
    for (int r = 0; r < step.repeat; ++r) {
      step.act(*g.anim);
      g.frames(step.frames);
    }
    for (const Expect& e : step.expect) {
      SCOPED_TRACE("step " + std::to_string(step_no) + ", clip " + e.clip);
      EXPECT_EQ(g.anim->is_playing(e.clip), e.playing);
      if (!std::isnan(e.weight)) {
        // The tolerance covers the four decimals of the table: two frames of a 0.3 s fade give
        // 0.125 / 0.3 = 0.41667, written as 0.4167.
        EXPECT_NEAR(g.anim->weight(e.clip), e.weight, 1e-3f);
      }
      if (!std::isnan(e.time)) {
        EXPECT_NEAR(g.anim->time(e.clip), e.time, 1e-4f);
      }
    }
  }
}

// gtest makes the returned name part of the test's name, so case names must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ClipControl, ::testing::ValuesIn(cases()),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(ClipAnimation, UnknownClipNamesChangeNothing) {
  Goat g;
  g.anim->play("idle");
  // Clip names are case-sensitive.
  EXPECT_FALSE(g.anim->play("Idle"));
  // The name must be looked up before other clips are touched: a fade over all layers would
  // otherwise take idle out within the two frames below.
  EXPECT_FALSE(g.anim->cross_fade("run", 0.1f, FadeMode::all_layers));
  EXPECT_FALSE(g.anim->set_layer("run", 3));
  EXPECT_FALSE(g.anim->is_playing("run"));
  g.frames(2);
  EXPECT_TRUE(g.anim->is_playing("idle"));
  EXPECT_EQ(g.anim->weight("idle"), 1.0f);
}

TEST(ClipAnimation, LayerAndWrapAreKeptPerClipAndWrapStartsAtTheClipsDefault) {
  Goat g;
  EXPECT_EQ(g.anim->layer("attack"), 11);
  EXPECT_EQ(g.anim->wrap("attack"), WrapMode::once);
  EXPECT_EQ(g.anim->wrap("idle"), WrapMode::loop);
  // The wrap mode is changed in this component's state; the Clip itself is shared and const, so
  // its default stays loop.
  g.anim->set_wrap("idle", WrapMode::once);
  EXPECT_EQ(g.anim->wrap("idle"), WrapMode::once);
  EXPECT_EQ(g.anim->layer("idle"), 0);
}

TEST(ClipAnimation, ATimeScaleOfZeroStandsTheClipsStill) {
  Goat g;
  g.anim->play("move");
  g.frames(2);
  g.world.time().set_scale(0.0f);
  g.frames(5);
  EXPECT_NEAR(g.anim->time("move"), 0.125f, 1e-6f);
}

TEST(ClipAnimation, PlayOnStartStartsTheNamedClipInTheFirstFrame) {
  World world;
  world.add_system(std::make_unique<Animation>());
  Object& o = world.create_object("Cage");
  auto& anim = o.add<ClipAnimation>();
  // still_clip writes a track for "Head", which the Cage does not have; the clip plays all the
  // same.
  anim.clips = {still_clip("door", 1.0f, WrapMode::once, 1.0f)};
  anim.play_on_start = "door";
  world.awaken(o);
  EXPECT_FALSE(anim.is_playing("door"));
  world.frame(kDt);
  EXPECT_TRUE(anim.is_playing("door"));
  // The clip is started and advanced within the same frame, so its time is one frame and not 0.
  EXPECT_NEAR(anim.time("door"), kDt, 1e-6);
}

TEST(ClipAnimation, ReplacingTheClipListKeepsTheStateOfClipsThatStay) {
  Goat g;
  g.anim->play("move");
  g.frames(2);
  auto clips = g.anim->clips;
  // move shifts from index 1 to 0, so state tied to a position in the list would end up with the
  // wrong clip.
  clips.erase(clips.begin());  // idle goes
  g.anim->clips = clips;
  EXPECT_FALSE(g.anim->has_clip("idle"));
  EXPECT_TRUE(g.anim->is_playing("move"));
  EXPECT_NEAR(g.anim->time("move"), 0.125f, 1e-6f);
  EXPECT_EQ(g.anim->layer("attack"), 11);
}

}  // namespace
}  // namespace wb::test
