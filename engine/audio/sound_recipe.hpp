#pragma once
// How a sound is made: a recipe of notes (tones and filtered noise with their envelopes)
// that the synthesiser plays into samples (synth.hpp), and the book of recipes by name that
// the world's Audio plays from. The engine knows no sound of its own: the game fills the
// book (game/state/sound_recipes.hpp), and a UI button asks for "button" and "denied" by
// name like any other caller.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

enum class Wave {
  sine,
  triangle,
  square,  // its first odd harmonics only: hollow, without the harsh top
  noise,   // white noise through a low-pass whose cut-off slides from `from` to `to`
};

// One note of a recipe, in seconds and Hz. A tone's pitch slides from `from` to `to` over
// the note (a noise note's low-pass cut-off does). Its envelope rises over `attack`, falls
// by e every `decay` seconds, and ends in a short release, so nothing clicks.
struct Note {
  double start = 0.0;
  double length = 0.1;
  double from = 440.0;
  double to = 440.0;
  double volume = 0.3;
  Wave wave = Wave::sine;
  double attack = 0.004;
  double decay = 1.0;
  double vibrato = 0.0;  // depth as a fraction of the pitch, at 6 Hz
};

struct SoundRecipe {
  double seconds = 0.1;  // how long the sound is
  double peak = 0.5;     // the loudness of its loudest sample, 0..1
  bool loop = false;     // a music loop (seamless) rather than an effect played once
  // Band limits of the finished sound, in Hz (0: none): a high-pass below `low_cut` keeps
  // energy off what a phone's small speaker cannot play, a low-pass above `high_cut` keeps
  // hiss down. Both are second-order, applied twice (24 dB an octave).
  double low_cut = 0.0;
  double high_cut = 0.0;
  std::vector<Note> notes;
};

// The equal-tempered pitch of a MIDI note number (69 is A at 440 Hz).
double midi_pitch(double note);

// Recipes by name. Main thread; filled before play.
class SoundBook {
 public:
  // Adds or replaces the recipe of a name.
  void add(std::string name, SoundRecipe recipe);
  // nullptr for a name without a recipe.
  const SoundRecipe* find(std::string_view name) const;
  bool empty() const { return recipes_.empty(); }
  // Every name, in order.
  std::vector<std::string_view> names() const;

 private:
  std::map<std::string, SoundRecipe, std::less<>> recipes_;
};

}  // namespace wb
