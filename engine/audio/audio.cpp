/*
 * Checks each requested name against the recipe book, then either logs the request or hands a
 * synthesised sound to the mixer, depending on whether an output is attached. Sounds are made on
 * first use at the output's rate and kept in the bank.
 */
#include "engine/audio/audio.hpp"

#include "engine/audio/synth.hpp"
#include "engine/log/log.hpp"

namespace wb {

Audio::Audio() = default;
Audio::~Audio() = default;

std::shared_ptr<const Sound> Audio::sound(std::string_view name) {
  if (auto it = bank_.find(name); it != bank_.end()) {
    return it->second;
  }
  // A null result is harmless to the callers: the mixer ignores it as an effect and takes it as
  // silence for music.
  const SoundRecipe* recipe = book_.find(name);
  if (!recipe) {
    return nullptr;
  }
  auto shared = std::make_shared<const Sound>(synthesise(name, *recipe, rate_));
  bank_.emplace(std::string(name), shared);
  return shared;
}

bool Audio::known(std::string_view name, std::string_view what) {
  if (book_.empty() || book_.find(name)) {
    return true;
  }
  if (warned_.insert(std::string(name)).second) {
    log_warning("sound: no {} named \"{}\"", what, name);
  }
  return false;
}

void Audio::play(std::string_view name) {
  if (!known(name, "sound")) {
    return;
  }
  if (!has_output()) {
    log_debug("sound: {}{}", name, mixer_.effects_muted() ? " (muted)" : "");
    return;
  }
  if (!mixer_.effects_muted()) {
    mixer_.play(sound(name));
  }
}

void Audio::play_music(std::string_view name) {
  if (!known(name, "music")) {
    return;
  }
  if (music_ == name) {
    return;
  }
  // Recorded even without an output, so that attach_output() can start the loop later.
  music_ = std::string(name);
  if (!has_output()) {
    log_debug("music: {}{}", name, mixer_.music_muted() ? " (muted)" : "");
    return;
  }
  mixer_.set_music(sound(name));
}

void Audio::stop_music() {
  if (music_.empty()) {
    return;
  }
  music_.clear();
  mixer_.set_music(nullptr);
  if (!has_output()) {
    log_debug("music: off");
  }
}

void Audio::set_effects_muted(bool muted) {
  if (muted != mixer_.effects_muted()) {
    log_debug("sound: effects {}", muted ? "muted" : "on");
  }
  mixer_.set_effects_muted(muted);
}

void Audio::set_music_muted(bool muted) {
  if (muted != mixer_.music_muted()) {
    log_debug("music: {}", muted ? "muted" : "on");
  }
  mixer_.set_music_muted(muted);
}

void Audio::attach_output(int rate) {
  // The rate comes first because sound() synthesises with it, and the bank is emptied because its
  // samples were made for the previous rate.
  rate_ = rate;
  bank_.clear();
  if (!music_.empty()) {
    mixer_.set_music(sound(music_));
  }
}

void Audio::detach_output() {
  // The name in music_ stays, so the next attach starts the same loop again from its beginning.
  mixer_.set_music(nullptr);
  rate_ = 0;
}

}  // namespace wb
