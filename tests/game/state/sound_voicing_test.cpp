// The game's sounds are voiced for a phone's small speaker, which plays little under about
// 300 Hz: most of each sound's energy lies between 300 Hz and 4 kHz (the music's once lay
// 74% under 150 Hz), each as loud as it was before. Measured by frequency: shares of the
// energy, not timings. The figures print.

#include "game/state/sound_recipes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/audio/synth.hpp"
#include "game/state/sounds.hpp"
#include "tests/engine/audio/frequency_energy.hpp"

namespace game {
namespace {

wb::SoundBook game_book() {
  wb::SoundBook book;
  add_game_sounds(book);
  return book;
}

float peak(const wb::Sound& s) {
  float top = 0.0f;
  for (float v : s.samples) {
    top = std::max(top, std::abs(v));
  }
  return top;
}

TEST(SoundVoicing, MostOfEverySoundLiesWhereASmallSpeakerPlays) {
  const wb::SoundBook book = game_book();
  for (std::string_view name : book.names()) {
    SCOPED_TRACE(std::string(name));
    const wb::Sound s = wb::synthesise(name, *book.find(name));
    const wb::test::FrequencyEnergy energy(s.samples, wb::kSynthRate);
    const double band = energy.share(300, 4000);
    std::printf("%-12s %3.0f%% of the energy between 300 Hz and 4 kHz, %2.0f%% under 300 Hz\n",
                std::string(name).c_str(), band * 100.0, energy.share(0, 300) * 100.0);
    EXPECT_GE(band, 0.85);
    EXPECT_LT(energy.share(0, 150), 0.05);
    EXPECT_LE(peak(s), 0.9f) << "room left: it never clips";
    if (s.loop) {
      EXPECT_GT(s.samples.size(), static_cast<std::size_t>(5 * wb::kSynthRate));
    } else {
      EXPECT_LT(s.samples.size(), static_cast<std::size_t>(2 * wb::kSynthRate));
      EXPECT_LT(std::abs(s.samples.back()), 0.05f) << "it fades out rather than stop on a click";
    }
  }
}

TEST(SoundVoicing, EverySoundIsAsLoudAsBeforeItsVoicing) {
  // The loudness (root mean square) of each sound as it was voiced for a big speaker.
  const std::map<std::string, double, std::less<>> kBefore = {
      {"menu", 0.1386}, {"level", 0.0936},    {"button", 0.1396}, {"denied", 0.3010},
      {"coin", 0.2819}, {"purchase", 0.2191}, {"clear", 0.2010},  {"fail", 0.1903},
      {"tick", 0.1039}, {"bite", 0.1278},     {"hit", 0.1962},    {"enemy_death", 0.2013},
      {"fire", 0.1414}, {"pause", 0.1681},
  };
  const wb::SoundBook book = game_book();
  EXPECT_EQ(book.names().size(), kBefore.size());
  for (const auto& [name, before] : kBefore) {
    const wb::SoundRecipe* recipe = book.find(name);
    ASSERT_NE(recipe, nullptr) << name;
    const double now = wb::test::rms(wb::synthesise(name, *recipe).samples);
    EXPECT_NEAR(20.0 * std::log10(now / before), 0.0, 1.0) << name << ": dB from before";
  }
}

TEST(SoundVoicing, EveryNameTheGamePlaysHasARecipe) {
  const wb::SoundBook book = game_book();
  for (std::string_view name :
       {sounds::button, sounds::coin, sounds::purchase, sounds::denied, sounds::clear, sounds::fail,
        sounds::tick, sounds::pause, sounds::bite, sounds::hit, sounds::enemy_death, sounds::fire,
        music::menu, music::level}) {
    EXPECT_NE(book.find(name), nullptr) << name;
  }
  EXPECT_TRUE(book.find(music::menu)->loop);
  EXPECT_TRUE(book.find(music::level)->loop);
}

}  // namespace
}  // namespace game
