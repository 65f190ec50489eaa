/*
 * Computes note pitches and keeps recipes in a map sorted by name.
 */
#include "engine/audio/sound_recipe.hpp"

#include <cmath>

namespace wb {

double midi_pitch(double note) {
  // Twelve notes up doubles the pitch: 81 gives 440 * 2^(12/12) = 880 Hz.
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void SoundBook::add(std::string name, SoundRecipe recipe) {
  recipes_.insert_or_assign(std::move(name), std::move(recipe));
}

const SoundRecipe* SoundBook::find(std::string_view name) const {
  auto it = recipes_.find(name);
  return it == recipes_.end() ? nullptr : &it->second;
}

std::vector<std::string_view> SoundBook::names() const {
  std::vector<std::string_view> out;
  for (const auto& [name, recipe] : recipes_) {
    // The views point into the map's own keys, so they must not outlive the book.
    out.push_back(name);
  }
  return out;
}

}  // namespace wb
