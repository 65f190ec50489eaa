#pragma once
// The world's sound: named effects played once and one named music loop, with the mutes
// of the menu's sound and music toggles. Behaviours reach it with world.system<Audio>()
// (absent in bare test worlds: check for null).
//
// Without an output (the headless runner, tests) nothing is synthesised or heard; each
// request writes one debug line instead, which the runner's `log` shows:
//   "sound: NAME", "sound: NAME (muted)", "music: NAME", "music: NAME (muted)", "music: off".
// A change of mute writes "sound: effects muted" / "sound: effects on" and "music: muted" /
// "music: on", with or without an output.
// With an output attached (the window's audio device, engine/platform/sdl/audio_device.hpp) the
// sounds are synthesised the first time they are asked for and mixed on the device's thread.
//
// What a name sounds like is the book's recipe (sound_recipe.hpp), which the game fills
// before play; a name the book lacks logs a warning once and plays nothing. A world whose
// book is empty (a bare test world) logs every request as asked.
// Main thread only, apart from what the Mixer says of itself.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_recipe.hpp"
#include "engine/core/world.hpp"

namespace wb {

class Audio : public System {
 public:
  Stage stage() const override { return Stage::services; }
  Audio();
  ~Audio() override;

  // Plays the named effect once (a no-op while effects are muted).
  void play(std::string_view name);
  // Starts the named music loop; the loop already playing goes on undisturbed.
  void play_music(std::string_view name);
  void stop_music();
  // The name of the loop asked for last ("" when none).
  const std::string& music() const { return music_; }

  void set_effects_muted(bool muted);
  void set_music_muted(bool muted);
  bool effects_muted() const { return mixer_.effects_muted(); }
  bool music_muted() const { return mixer_.music_muted(); }

  // The output: while attached, sounds are made and mixed at `rate` samples per second
  // instead of logged. The device attaches on opening and detaches before it closes.
  void attach_output(int rate);
  void detach_output();
  bool has_output() const { return rate_ > 0; }

  Mixer& mixer() { return mixer_; }

  // The recipes by name; filled before play (a recipe added later is made when first
  // asked for).
  SoundBook& book() { return book_; }
  const SoundBook& book() const { return book_; }

 private:
  std::shared_ptr<const Sound> sound(std::string_view name);
  // False, with one warning for each name, when the book has no recipe of that name.
  bool known(std::string_view name, std::string_view what);

  SoundBook book_;
  Mixer mixer_;
  int rate_ = 0;
  std::string music_;
  std::map<std::string, std::shared_ptr<const Sound>, std::less<>> bank_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace wb
