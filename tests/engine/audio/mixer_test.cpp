// The mixer: effects play once over the music loop, the mutes silence what they say, and
// no more than the voice limit sound at once.
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace wb {
namespace {

// Every sample has the same value, so an expected output depends only on whether the sound is
// playing and not on its position.
std::shared_ptr<const Sound> constant(float value, std::size_t length, bool loop = false) {
  auto s = std::make_shared<Sound>();
  s->samples.assign(length, value);
  s->loop = loop;
  return s;
}

// The buffer starts at 99 so that a frame the mixer fails to overwrite stands out; mix has to fill
// the whole buffer even when nothing plays.
std::vector<float> mix(Mixer& mixer, std::size_t frames) {
  std::vector<float> out(frames, 99.0f);
  mixer.mix(out.data(), out.size());
  return out;
}

bool silent(const std::vector<float>& out) {
  return std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; });
}

TEST(Mixer, AnEffectPlaysOnceAndIsGone) {
  Mixer mixer;
  EXPECT_TRUE(silent(mix(mixer, 8)));
  mixer.play(constant(0.25f, 6));
  std::vector<float> out = mix(mixer, 8);
  // The summed output goes through tanh, so expected values are the tanh of the raw sample. Six
  // samples sound in frames 0 to 5, frame 6 is exactly zero, and the finished voice is gone by the
  // end of that same mix call.
  EXPECT_NEAR(out[0], std::tanh(0.25f), 1e-6f);
  EXPECT_NEAR(out[5], std::tanh(0.25f), 1e-6f);
  EXPECT_EQ(out[6], 0.0f);
  EXPECT_EQ(mixer.playing(), 0u);
  EXPECT_TRUE(silent(mix(mixer, 8)));
}

TEST(Mixer, MusicLoopsAroundAndTheSameLoopAgainKeepsItsPlace) {
  Mixer mixer;
  auto loop = std::make_shared<Sound>();
  loop->samples = {0.1f, 0.2f, 0.3f};
  loop->loop = true;
  mixer.set_music(loop);
  std::vector<float> out = mix(mixer, 4);
  // Four frames of a three-sample loop wrap round: frame 3 is sample 0 again. The next sample due
  // is 0.2; had setting the same loop rewound it, the next mix would give 0.1.
  EXPECT_NEAR(out[3], std::tanh(0.1f), 1e-6f);
  mixer.set_music(loop);
  out = mix(mixer, 1);
  EXPECT_NEAR(out[0], std::tanh(0.2f), 1e-6f);
  mixer.set_music(nullptr);
  EXPECT_TRUE(silent(mix(mixer, 4)));
}

TEST(Mixer, MutedEffectsStopAndNewOnesAreDroppedUntilUnmuted) {
  Mixer mixer;
  mixer.play(constant(0.5f, 100));
  // Muting removes the effect already playing, so it does not resume after unmuting; the one
  // requested while muted is dropped as well.
  mixer.set_effects_muted(true);
  EXPECT_EQ(mixer.playing(), 0u);
  mixer.play(constant(0.5f, 100));
  EXPECT_TRUE(silent(mix(mixer, 10)));
  mixer.set_effects_muted(false);
  mixer.play(constant(0.5f, 100));
  EXPECT_FALSE(silent(mix(mixer, 10)));
}

TEST(Mixer, MutedMusicIsSilentButRunsOnAndEffectsStillSound) {
  Mixer mixer;
  auto loop = std::make_shared<Sound>();
  loop->samples = {0.1f, 0.2f, 0.3f, 0.4f};
  loop->loop = true;
  mixer.set_music(loop);
  mixer.set_music_muted(true);
  EXPECT_TRUE(silent(mix(mixer, 2)));
  mixer.play(constant(0.5f, 1));
  // The loop stands at its third sample, 0.3, which must not be added to the effect. Two muted
  // frames and this one move it on by three, so the first audible music sample is the fourth, 0.4.
  EXPECT_NEAR(mix(mixer, 1)[0], std::tanh(0.5f), 1e-6f);
  mixer.set_music_muted(false);
  EXPECT_NEAR(mix(mixer, 1)[0], std::tanh(0.4f), 1e-6f);
}

TEST(Mixer, TooManyEffectsAtOnceDropTheOldest) {
  Mixer mixer;
  for (std::size_t i = 0; i < Mixer::kMaxVoices + 5; ++i) {
    mixer.play(constant(0.01f, 1000));
  }
  EXPECT_EQ(mixer.playing(), Mixer::kMaxVoices);
  // Loud sums are softly limited, never beyond full scale.
  for (int i = 0; i < 10; ++i) {
    mixer.play(constant(0.9f, 10));
  }
  std::vector<float> out = mix(mixer, 10);
  // Equality is allowed because tanh of a large sum can round to exactly 1 in a float.
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v <= 1.0f; }));
}

}  // namespace
}  // namespace wb
