// The synthesiser plays a recipe into samples: of the recipe's length and loudness, the same
// samples every time, as long in seconds at any rate; its band limits take away what lies
// beyond them, and a loop stays seamless through them. The book finds recipes by name. The
// engine holds no sound of its own: these recipes are the test's.
#include "engine/audio/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/engine/audio/frequency_energy.hpp"

namespace wb {
namespace {

float peak(const Sound& s) {
  float top = 0.0f;
  for (float v : s.samples) {
    top = std::max(top, std::abs(v));
  }
  return top;
}

// A low hum and a bright whistle, with some noise: energy on both sides of the cut-offs.
SoundRecipe hum_and_whistle(bool loop = false) {
  SoundRecipe r;
  r.seconds = loop ? 2.0 : 0.5;
  r.peak = 0.6;
  r.loop = loop;
  const double length = r.seconds;
  r.notes = {
      {0.0, length, 80.0, 80.0, 0.5, Wave::sine, 0.01, 10.0},
      {0.0, length, 1000.0, 1000.0, 0.2, Wave::triangle, 0.01, 10.0},
      {0.0, length, 8000.0, 8000.0, 0.8, Wave::noise, 0.0, 10.0},
  };
  return r;
}

TEST(Synth, PlaysARecipeToItsLengthAndPeakTheSameEveryTime) {
  const SoundRecipe recipe = hum_and_whistle();
  const Sound a = synthesise("hum", recipe);
  EXPECT_EQ(a.name, "hum");
  EXPECT_FALSE(a.loop);
  EXPECT_EQ(a.samples.size(), static_cast<std::size_t>(0.5 * kSynthRate));
  EXPECT_NEAR(peak(a), 0.6f, 1e-5f);
  EXPECT_TRUE(
      std::all_of(a.samples.begin(), a.samples.end(), [](float v) { return std::isfinite(v); }));
  EXPECT_LT(std::abs(a.samples.back()), 0.05f) << "it fades out rather than stop on a click";
  EXPECT_EQ(synthesise("hum", recipe).samples, a.samples);
  // At half the rate, half the samples: the length is in seconds, not samples.
  EXPECT_EQ(synthesise("hum", recipe, kSynthRate / 2).samples.size(), a.samples.size() / 2);
}

TEST(Synth, TheBandLimitsTakeAwayWhatLiesBeyondThem) {
  SoundRecipe recipe = hum_and_whistle();
  const test::FrequencyEnergy open(synthesise("open", recipe).samples, kSynthRate);
  recipe.low_cut = 300.0;
  recipe.high_cut = 4000.0;
  const test::FrequencyEnergy limited(synthesise("limited", recipe).samples, kSynthRate);
  EXPECT_GT(open.share(0, 300), 0.5) << "the hum is most of the open sound";
  EXPECT_GT(open.share(4000, 22050), 0.1);
  EXPECT_LT(limited.share(0, 300), 0.05);
  EXPECT_LT(limited.share(4000, 22050), 0.05);
  EXPECT_GT(limited.share(300, 4000), 0.9);
}

TEST(Synth, ALoopStaysSeamlessThroughItsBandLimits) {
  SoundRecipe recipe = hum_and_whistle(true);
  recipe.notes.pop_back();  // the tones alone: noise has no seam to keep
  recipe.low_cut = 300.0;
  recipe.high_cut = 4000.0;
  const Sound s = synthesise("loop", recipe);
  EXPECT_TRUE(s.loop);
  // Where the end wraps to the start, the step is no larger than the steps inside.
  float largest = 0.0f;
  for (std::size_t i = 1; i < s.samples.size(); ++i) {
    largest = std::max(largest, std::abs(s.samples[i] - s.samples[i - 1]));
  }
  EXPECT_LE(std::abs(s.samples.front() - s.samples.back()), largest * 1.5f);
}

TEST(Synth, AnEmptyRecipeOrAnUnusableRateGivesSilence) {
  SoundRecipe none;
  none.seconds = 0.0;
  EXPECT_TRUE(synthesise("none", none).samples.empty());
  EXPECT_TRUE(synthesise("slow", hum_and_whistle(), 0).samples.empty());
}

TEST(SoundBook, FindsRecipesByNameAndLaterOnesReplaceEarlier) {
  SoundBook book;
  EXPECT_TRUE(book.empty());
  book.add("hum", hum_and_whistle());
  SoundRecipe quiet = hum_and_whistle();
  quiet.peak = 0.1;
  book.add("hum", quiet);
  book.add("loop", hum_and_whistle(true));
  ASSERT_NE(book.find("hum"), nullptr);
  EXPECT_DOUBLE_EQ(book.find("hum")->peak, 0.1);
  EXPECT_EQ(book.find("Hum"), nullptr);
  EXPECT_EQ(book.names(), (std::vector<std::string_view>{"hum", "loop"}));
  EXPECT_NEAR(midi_pitch(69), 440.0, 1e-9);
  EXPECT_NEAR(midi_pitch(81), 880.0, 1e-9);
}

}  // namespace
}  // namespace wb
