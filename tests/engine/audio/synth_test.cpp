// The synthesised sounds: every name makes a sound of sensible length and loudness, loops
// are loops, the same name always gives the same samples, and unknown names give none.
#include "engine/audio/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace wb {
namespace {

float peak(const Sound& s) {
  float top = 0.0f;
  for (float v : s.samples) {
    top = std::max(top, std::abs(v));
  }
  return top;
}

TEST(Synth, EveryEffectIsAShortAudibleSoundThatDoesNotClip) {
  for (std::string_view name : effect_names()) {
    SCOPED_TRACE(std::string(name));
    std::optional<Sound> s = synthesise(name);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->loop);
    const double seconds = static_cast<double>(s->samples.size()) / kSynthRate;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 2.0);
    EXPECT_GT(peak(*s), 0.3f);
    EXPECT_LE(peak(*s), 0.9f);
    EXPECT_TRUE(std::all_of(s->samples.begin(), s->samples.end(),
                            [](float v) { return std::isfinite(v); }));
    // It fades out rather than stopping on a click.
    EXPECT_LT(std::abs(s->samples.back()), 0.05f);
  }
}

TEST(Synth, MusicLoopsAreSeveralSecondsLongAndQuieterThanTheEffects) {
  for (std::string_view name : music_names()) {
    SCOPED_TRACE(std::string(name));
    std::optional<Sound> s = synthesise(name);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->loop);
    EXPECT_GT(s->samples.size(), static_cast<std::size_t>(5 * kSynthRate));
    EXPECT_LE(peak(*s), 0.5f);
    EXPECT_GT(peak(*s), 0.2f);
  }
}

TEST(Synth, TheCombatNamesExistAndTheSameNameGivesTheSameSamples) {
  for (std::string_view name : {"bite", "hit", "enemy_death", "fire"}) {
    EXPECT_TRUE(is_sound_name(name)) << name;
  }
  std::optional<Sound> a = synthesise("fire");
  std::optional<Sound> b = synthesise("fire");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->samples, b->samples);
  // At half the rate, half the samples: the length is in seconds, not samples.
  std::optional<Sound> slow = synthesise("fire", kSynthRate / 2);
  ASSERT_TRUE(slow);
  EXPECT_NEAR(static_cast<double>(slow->samples.size()), a->samples.size() / 2.0, 2.0);
}

TEST(Synth, UnknownNamesAndUnusableRatesGiveNothing) {
  EXPECT_FALSE(synthesise("explosion"));
  EXPECT_FALSE(synthesise(""));
  EXPECT_FALSE(synthesise("button", 0));
  EXPECT_FALSE(is_sound_name("Button"));
}

}  // namespace
}  // namespace wb
