/*
 * Composes the game's sound effects and two music loops as lists of timed notes and adds them to a
 * sound book. The helpers tone, noise and pitched each fill one Note, phrase lays out a melody,
 * and recipe joins the notes with a length, a peak and the shared cut-offs. Longer pieces have
 * their own function; short effects are written out in add_game_sounds. Times are seconds from the
 * start of the recipe. Pitches are frequencies in hertz, or MIDI note numbers where pitched or
 * midi_pitch converts them.
 */
#include "game/state/sound_recipes.hpp"

#include <initializer_list>
#include <string>
#include <utility>

#include "game/state/sounds.hpp"

namespace game {

namespace {

using wb::midi_pitch;
using wb::Note;
using wb::SoundRecipe;
using wb::Wave;

// What a small speaker plays: the cut-offs of every recipe.
constexpr double kLowCut = 280.0;
constexpr double kHighCut = 5000.0;

// Takes the notes by value and moves them on, so callers that built a vector pass it with
// std::move. Only the two music pieces ask for a loop.
SoundRecipe recipe(double seconds, double peak, std::vector<Note> notes, bool loop = false) {
  SoundRecipe r;
  r.seconds = seconds;
  r.peak = peak;
  r.loop = loop;
  r.low_cut = kLowCut;
  r.high_cut = kHighCut;
  r.notes = std::move(notes);
  return r;
}

Note tone(double start, double length, double from, double to, double volume, Wave wave,
          double attack, double decay, double vibrato = 0.0) {
  // Filled by position, so the order must follow the fields of Note. Different from and to values
  // make the pitch slide; equal ones hold it.
  return {start, length, from, to, volume, wave, attack, decay, vibrato};
}

Note noise(double start, double length, double from, double to, double volume, double decay) {
  // The two zeros are the attack and the vibrato, which noise does not let its callers choose.
  return {start, length, from, to, volume, Wave::noise, 0.0, decay, 0.0};
}

Note pitched(double start, double length, double note, double volume, Wave wave, double attack,
             double decay, double vibrato = 0.0) {
  // The same pitch at both ends keeps the note steady. In MIDI numbering 12 steps are an octave,
  // so adding 12 to a note doubles its frequency.
  return tone(start, length, midi_pitch(note), midi_pitch(note), volume, wave, attack, decay,
              vibrato);
}

// A run of notes one after another from the start, each `step` long.
void phrase(std::vector<Note>& notes, std::initializer_list<int> melody, double step, Wave wave,
            double attack, double decay) {
  int i = 0;
  for (int note : melody) {
    // Each note starts where the one before it ends: with a step of 0.09 the fourth starts at
    // 0.27. The volume is fixed at 0.3.
    notes.push_back(pitched(i * step, step, note, 0.3, wave, attack, decay));
    ++i;
  }
}

SoundRecipe purchase() {
  std::vector<Note> notes;
  phrase(notes, {72, 76, 79, 84}, 0.09, Wave::triangle, 0.003, 0.25);
  notes.back().length = 0.33;  // the top note rings on
  // Starts together with the top note at 0.27 and, like it, ends at 0.6, the length of the recipe.
  notes.push_back(pitched(0.27, 0.33, 88, 0.12, Wave::sine, 0.003, 0.15));
  return recipe(0.6, 0.62, std::move(notes));
}

SoundRecipe clear() {
  std::vector<Note> notes;
  phrase(notes, {72, 76, 79}, 0.14, Wave::square, 0.004, 0.4);
  // The chord enters at 0.42, just as the three run notes of 0.14 end, and stops at 1.27, inside
  // the 1.3 s recipe.
  for (int n : {72, 76, 79, 84}) {
    notes.push_back(pitched(0.42, 0.85, n, 0.18, Wave::triangle, 0.01, 0.6, 0.004));
  }
  // The chord's root under it, two octaves above where a big speaker would have it.
  notes.push_back(pitched(0.42, 0.85, 60, 0.22, Wave::square, 0.01, 0.6));
  return recipe(1.3, 0.9, std::move(notes));
}

SoundRecipe fail() {
  std::vector<Note> notes;
  // Three falling semitones fill 0.66 s; then two voices an octave apart slide down four semitones
  // together and end at 1.18.
  phrase(notes, {67, 66, 65}, 0.22, Wave::triangle, 0.01, 0.5);
  notes.push_back(
      tone(0.66, 0.52, midi_pitch(64), midi_pitch(60), 0.3, Wave::triangle, 0.01, 0.5, 0.012));
  notes.push_back(tone(0.66, 0.52, midi_pitch(52), midi_pitch(48), 0.22, Wave::square, 0.01, 0.5));
  return recipe(1.2, 0.57, std::move(notes));
}

// The menu: a calm four-bar loop at 96 beats a minute, C - A minor - F - G: a soft pad, a
// plucked arpeggio and a round bass that speaks through its overtones.
SoundRecipe menu_music() {
  // 60 / 96 is 0.625 s a beat, so a bar lasts 2.5 s and the loop 10 s.
  const double beat = 60.0 / 96.0;
  const double bar = beat * 4.0;
  std::vector<Note> notes;
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int b = 0; b < 4; ++b) {
    const double at = b * bar;
    for (int n : chords[b]) {
      notes.push_back(pitched(at, bar, n + 12, 0.06, Wave::triangle, 0.25, 3.0, 0.002));
    }
    // The first entry of each chord must be its root, because the bass takes it an octave down: 60
    // becomes 48 in the first bar.
    const int root = chords[b][0] - 12;
    notes.push_back(pitched(at, beat * 2, root, 0.16, Wave::square, 0.01, 0.8));
    notes.push_back(pitched(at + beat * 2, beat * 2, root, 0.13, Wave::square, 0.01, 0.8));
    for (int e = 0; e < 8; ++e) {
      // The pattern picks chord notes by index, 0 to 2, one per half beat. The first bar plays 72,
      // 76, 79, 76, 72, 79, 76, 79.
      notes.push_back(pitched(at + e * beat * 0.5, beat * 0.5, chords[b][pattern[e]] + 12, 0.12,
                              Wave::sine, 0.003, 0.18));
    }
  }
  // The length is exactly four bars, where the last notes end; a longer value would leave a gap at
  // each repeat and a shorter one would cut them.
  return recipe(bar * 4.0, 0.53, std::move(notes), true);
}

// The levels: a driving four-bar loop at 128 beats a minute in A minor: a knock on the
// beat, a hat between, an eighth-note bass and a short lead call.
SoundRecipe level_music() {
  // 60 / 128 is 0.46875 s a beat, so a bar lasts 1.875 s and the loop 7.5 s.
  const double beat = 60.0 / 128.0;
  const double bar = beat * 4.0;
  std::vector<Note> notes;
  const int roots[4] = {45, 41, 48, 43};
  const int lead[4] = {69, 72, 76, 74};
  for (int b = 0; b < 4; ++b) {
    const double at = b * bar;
    for (int q = 0; q < 4; ++q) {
      // The knock: a falling tone and a short burst of low noise, where a big speaker
      // would have a kick drum.
      notes.push_back(tone(at + q * beat, 0.12, 420.0, 160.0, 0.22, Wave::triangle, 0.001, 0.05));
      notes.push_back(noise(at + q * beat, 0.04, 2400.0, 900.0, 0.18, 0.012));
      // Half a beat after the knock, so the hat falls between the beats.
      notes.push_back(noise(at + q * beat + beat * 0.5, 0.05, 4500.0, 3800.0, 0.16, 0.015));
    }
    for (int e = 0; e < 8; ++e) {
      // Every fourth eighth note jumps an octave: the first bar plays 57, 57, 57, 69 twice.
      const int n = roots[b] + 12 + (e % 4 == 3 ? 12 : 0);
      // Sounds for 0.45 of a beat in a slot of 0.5, which leaves a short gap between repeated
      // notes.
      notes.push_back(
          pitched(at + e * beat * 0.5, beat * 0.45, n, 0.24, Wave::square, 0.003, 0.15));
    }
    // The call starts on the second half of the third beat, then drops two semitones for the whole
    // last beat: 69, then 67 in the first bar.
    notes.push_back(pitched(at + beat * 2.5, beat * 0.5, lead[b], 0.1, Wave::square, 0.004, 0.2));
    notes.push_back(
        pitched(at + beat * 3.0, beat, lead[b] - 2, 0.1, Wave::square, 0.004, 0.3, 0.004));
  }
  return recipe(bar * 4.0, 0.62, std::move(notes), true);
}

}  // namespace

// The names are the constants that play_sound is given elsewhere, so a sound is found under the
// same key it was added with.
void add_game_sounds(wb::SoundBook& book) {
  book.add(std::string(sounds::button),
           recipe(0.07, 0.6,
                  {tone(0.0, 0.07, 1046.0, 1046.0, 0.5, Wave::sine, 0.002, 0.02),
                   tone(0.0, 0.05, 2093.0, 2093.0, 0.15, Wave::sine, 0.002, 0.012)}));
  book.add(std::string(sounds::denied),
           recipe(0.2, 0.77,
                  {tone(0.0, 0.08, 392.0, 370.0, 0.4, Wave::square, 0.004, 0.2),
                   tone(0.11, 0.09, 370.0, 349.0, 0.4, Wave::square, 0.004, 0.2)}));
  // The second tone starts at 0.07, as the first stops, and fills the rest of the 0.3 s.
  book.add(std::string(sounds::coin),
           recipe(0.3, 0.9,
                  {tone(0.0, 0.07, 988.0, 988.0, 0.35, Wave::square, 0.002, 0.5),
                   tone(0.07, 0.23, 1319.0, 1319.0, 0.35, Wave::square, 0.002, 0.09)}));
  book.add(std::string(sounds::purchase), purchase());
  book.add(std::string(sounds::clear), clear());
  book.add(std::string(sounds::fail), fail());
  book.add(std::string(sounds::tick),
           recipe(0.06, 0.46,
                  {tone(0.0, 0.06, 1568.0, 1568.0, 0.4, Wave::sine, 0.001, 0.015),
                   noise(0.0, 0.01, 4000.0, 4000.0, 0.3, 0.003)}));
  book.add(std::string(sounds::pause),
           recipe(0.18, 0.4,
                  {tone(0.0, 0.08, 784.0, 784.0, 0.3, Wave::triangle, 0.003, 0.06),
                   tone(0.08, 0.1, 523.0, 523.0, 0.3, Wave::triangle, 0.003, 0.06)}));
  book.add(std::string(sounds::bite),
           recipe(0.16, 0.8,
                  {noise(0.0, 0.09, 4000.0, 900.0, 0.8, 0.03),
                   tone(0.0, 0.16, 620.0, 240.0, 0.45, Wave::square, 0.002, 0.05)}));
  book.add(std::string(sounds::hit),
           recipe(0.14, 0.65,
                  {noise(0.0, 0.06, 2500.0, 700.0, 0.45, 0.02),
                   tone(0.0, 0.14, 600.0, 260.0, 0.7, Wave::triangle, 0.001, 0.07)}));
  // Two waves share one falling slide and vibrato; the noise enters 0.05 s later and lasts to the
  // end at 0.6.
  book.add(std::string(sounds::enemy_death),
           recipe(0.6, 0.75,
                  {tone(0.0, 0.5, 700.0, 220.0, 0.35, Wave::triangle, 0.004, 0.3, 0.03),
                   tone(0.0, 0.5, 700.0, 220.0, 0.12, Wave::square, 0.004, 0.3, 0.03),
                   noise(0.05, 0.55, 2500.0, 500.0, 0.3, 0.2)}));
  // Noise and tone both rise here, where those of the bite and the hit fall.
  book.add(std::string(sounds::fire),
           recipe(0.32, 0.66,
                  {noise(0.0, 0.32, 800.0, 4000.0, 0.7, 0.12),
                   tone(0.0, 0.28, 400.0, 1100.0, 0.25, Wave::triangle, 0.004, 0.12)}));
  // Composed once, when the book is filled; each bar is already written out as notes.
  book.add(std::string(music::menu), menu_music());
  book.add(std::string(music::level), level_music());
}

}  // namespace game
