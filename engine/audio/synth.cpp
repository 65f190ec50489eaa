#include "engine/audio/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace wb {

namespace {

constexpr std::array<std::string_view, 2> kMusic = {"menu", "level"};

enum class Wave { sine, triangle, square };

// A note's voice: the wave, its pitch (sliding from `from` to `to` Hz over the note), its
// loudness and its envelope (a short attack, then an exponential fall with `decay` seconds
// per e-fold, and a short release at the end so nothing clicks).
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

double wave_at(Wave wave, double phase) {
  const double x = phase - std::floor(phase);
  switch (wave) {
    case Wave::sine:
      return std::sin(2.0 * std::numbers::pi * x);
    case Wave::triangle:
      return 4.0 * std::abs(x - 0.5) - 1.0;
    case Wave::square: {
      // The first odd harmonics only: a hollow square without the harsh top.
      double s = 0.0;
      for (int k = 1; k <= 7; k += 2) {
        s += std::sin(2.0 * std::numbers::pi * k * x) / k;
      }
      return s * 0.9;
    }
  }
  return 0.0;
}

class Track {
 public:
  Track(double seconds, int rate)
      : rate_(rate), samples_(static_cast<std::size_t>(seconds * rate), 0.0f) {}

  void note(const Note& n) {
    const auto first = static_cast<std::size_t>(n.start * rate_);
    const auto count = static_cast<std::size_t>(n.length * rate_);
    const double release = std::min(0.012, n.length * 0.3);
    double phase = 0.0;
    // The slide and the fall are products per sample (no pow or exp in the loop).
    const double slide = std::pow(n.to / n.from, 1.0 / (n.length * rate_));
    const double fall = std::exp(-1.0 / (n.decay * rate_));
    double glide = n.from;
    double decay = 1.0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      const double t = static_cast<double>(i) / rate_;
      double pitch = glide;
      glide *= slide;
      if (n.vibrato > 0.0) {
        pitch *= 1.0 + n.vibrato * std::sin(2.0 * std::numbers::pi * 6.0 * t);
      }
      phase += pitch / rate_;
      double env = decay;
      decay *= fall;
      env *= std::min(1.0, t / n.attack);
      env *= std::min(1.0, (n.length - t) / release);
      samples_[first + i] += static_cast<float>(n.volume * env * wave_at(n.wave, phase));
    }
  }

  // Noise through a one-pole low-pass whose cut-off slides from `from` to `to` Hz.
  void noise(double start, double length, double from, double to, double volume, double decay) {
    const auto first = static_cast<std::size_t>(start * rate_);
    const auto count = static_cast<std::size_t>(length * rate_);
    double low = 0.0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      const double t = static_cast<double>(i) / rate_;
      const double cutoff = from * std::pow(to / from, t / length);
      const double k = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate_);
      low += k * (next_noise() - low);
      const double env = std::exp(-t / decay) * std::min(1.0, (length - t) / 0.005);
      samples_[first + i] += static_cast<float>(volume * env * low);
    }
  }

  // Scales the track so its loudest sample is `peak`.
  std::vector<float> finish(double peak) {
    float top = 0.0f;
    for (float s : samples_) {
      top = std::max(top, std::abs(s));
    }
    if (top > 0.0f) {
      const float k = static_cast<float>(peak) / top;
      for (float& s : samples_) {
        s *= k;
      }
    }
    return std::move(samples_);
  }

 private:
  double next_noise() {
    // A small fixed generator: every run makes the same sound.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

  int rate_;
  std::vector<float> samples_;
  std::uint32_t seed_ = 0x2545F491u;
};

double midi(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// An effect: its length in seconds, the loudness of its loudest sample, and its voices.
struct Effect {
  std::string_view name;
  double seconds;
  double peak;
  void (*compose)(Track& t);
};

constexpr Effect kEffectSounds[] = {
    {"button", 0.07, 0.55,
     [](Track& t) {
       t.note({0.0, 0.07, 1046.0, 1046.0, 0.5, Wave::sine, 0.002, 0.02});
       t.note({0.0, 0.05, 2093.0, 2093.0, 0.15, Wave::sine, 0.002, 0.012});
     }},
    {"denied", 0.2, 0.5,
     [](Track& t) {
       t.note({0.0, 0.08, 196.0, 185.0, 0.4, Wave::square, 0.004, 0.2});
       t.note({0.11, 0.09, 185.0, 175.0, 0.4, Wave::square, 0.004, 0.2});
     }},
    {"coin", 0.3, 0.6,
     [](Track& t) {
       t.note({0.0, 0.07, 988.0, 988.0, 0.35, Wave::square, 0.002, 0.5});
       t.note({0.07, 0.23, 1319.0, 1319.0, 0.35, Wave::square, 0.002, 0.09});
     }},
    {"purchase", 0.6, 0.7,
     [](Track& t) {
       const int notes[] = {72, 76, 79, 84};
       for (int i = 0; i < 4; ++i) {
         const double len = i == 3 ? 0.33 : 0.09;
         t.note({i * 0.09, len, midi(notes[i]), midi(notes[i]), 0.3, Wave::triangle, 0.003, 0.25});
       }
       t.note({0.27, 0.33, midi(88), midi(88), 0.12, Wave::sine, 0.003, 0.15});
     }},
    {"clear", 1.3, 0.75,
     [](Track& t) {
       const int melody[] = {72, 76, 79};
       for (int i = 0; i < 3; ++i) {
         t.note({i * 0.14, 0.14, midi(melody[i]), midi(melody[i]), 0.3, Wave::square, 0.004, 0.4});
       }
       for (int n : {72, 76, 79, 84}) {
         t.note({0.42, 0.85, midi(n), midi(n), 0.18, Wave::triangle, 0.01, 0.6, 0.004});
       }
       t.note({0.42, 0.85, midi(48), midi(48), 0.3, Wave::sine, 0.01, 0.6});
     }},
    {"fail", 1.2, 0.7,
     [](Track& t) {
       const int melody[] = {67, 66, 65};
       for (int i = 0; i < 3; ++i) {
         t.note({i * 0.22, 0.22, midi(melody[i]), midi(melody[i]), 0.3, Wave::triangle, 0.01, 0.5});
       }
       t.note({0.66, 0.52, midi(64), midi(60), 0.3, Wave::triangle, 0.01, 0.5, 0.012});
       t.note({0.66, 0.52, midi(40), midi(36), 0.25, Wave::sine, 0.01, 0.5});
     }},
    {"tick", 0.06, 0.5,
     [](Track& t) {
       t.note({0.0, 0.06, 1568.0, 1568.0, 0.4, Wave::sine, 0.001, 0.015});
       t.noise(0.0, 0.01, 6000.0, 6000.0, 0.3, 0.003);
     }},
    {"bite", 0.16, 0.8,
     [](Track& t) {
       t.noise(0.0, 0.09, 5000.0, 900.0, 0.8, 0.03);
       t.note({0.0, 0.16, 260.0, 90.0, 0.5, Wave::triangle, 0.002, 0.05});
     }},
    {"hit", 0.14, 0.85,
     [](Track& t) {
       t.noise(0.0, 0.06, 3000.0, 600.0, 0.6, 0.02);
       t.note({0.0, 0.14, 170.0, 55.0, 0.7, Wave::sine, 0.001, 0.05});
     }},
    {"enemy_death", 0.6, 0.75,
     [](Track& t) {
       t.note({0.0, 0.5, 420.0, 70.0, 0.35, Wave::square, 0.004, 0.3, 0.03});
       t.noise(0.05, 0.55, 2000.0, 200.0, 0.4, 0.2);
     }},
    {"fire", 0.32, 0.75,
     [](Track& t) {
       t.noise(0.0, 0.32, 600.0, 7000.0, 0.7, 0.12);
       t.note({0.0, 0.28, 320.0, 960.0, 0.25, Wave::triangle, 0.004, 0.12});
     }},
    {"pause", 0.18, 0.5,
     [](Track& t) {
       t.note({0.0, 0.08, 784.0, 784.0, 0.3, Wave::triangle, 0.003, 0.06});
       t.note({0.08, 0.1, 523.0, 523.0, 0.3, Wave::triangle, 0.003, 0.06});
     }},
};

// The effect names, as effect_names() lists them.
constexpr auto kEffects = [] {
  std::array<std::string_view, std::size(kEffectSounds)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i] = kEffectSounds[i].name;
  }
  return names;
}();

std::vector<float> effect(std::string_view name, int rate) {
  for (const Effect& e : kEffectSounds) {
    if (e.name == name) {
      Track t(e.seconds, rate);
      e.compose(t);
      return t.finish(e.peak);
    }
  }
  return {};
}

// The menu: a calm four-bar loop at 96 beats a minute, C – A minor – F – G, a soft pad, a
// plucked arpeggio and a round bass.
std::vector<float> menu_loop(int rate) {
  const double beat = 60.0 / 96.0;
  const double bar = beat * 4.0;
  Track t(bar * 4.0, rate);
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  for (int b = 0; b < 4; ++b) {
    const double at = b * bar;
    for (int n : chords[b]) {
      t.note({at, bar, midi(n), midi(n), 0.07, Wave::triangle, 0.25, 3.0, 0.002});
    }
    t.note({at, beat * 2, midi(chords[b][0] - 24), midi(chords[b][0] - 24), 0.3, Wave::sine, 0.01,
            0.8});
    t.note({at + beat * 2, beat * 2, midi(chords[b][0] - 24), midi(chords[b][0] - 24), 0.25,
            Wave::sine, 0.01, 0.8});
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
      const int n = chords[b][pattern[e]] + 12;
      t.note({at + e * beat * 0.5, beat * 0.5, midi(n), midi(n), 0.12, Wave::sine, 0.003, 0.18});
    }
  }
  return t.finish(0.45);
}

// The levels: a driving four-bar loop at 128 beats a minute in A minor, with a kick on
// the beat, a hat between, an eighth-note bass and a short lead call.
std::vector<float> level_loop(int rate) {
  const double beat = 60.0 / 128.0;
  const double bar = beat * 4.0;
  Track t(bar * 4.0, rate);
  const int roots[4] = {45, 41, 48, 43};
  for (int b = 0; b < 4; ++b) {
    const double at = b * bar;
    for (int q = 0; q < 4; ++q) {
      t.note({at + q * beat, 0.18, 130.0, 42.0, 0.55, Wave::sine, 0.001, 0.09});
      t.noise(at + q * beat + beat * 0.5, 0.05, 9000.0, 7000.0, 0.18, 0.015);
    }
    for (int e = 0; e < 8; ++e) {
      const int n = roots[b] + (e % 4 == 3 ? 12 : 0);
      t.note({at + e * beat * 0.5, beat * 0.45, midi(n - 12), midi(n - 12), 0.22, Wave::square,
              0.003, 0.15});
    }
    const int lead[4] = {69, 72, 76, 74};
    t.note(
        {at + beat * 2.5, beat * 0.5, midi(lead[b]), midi(lead[b]), 0.1, Wave::square, 0.004, 0.2});
    t.note({at + beat * 3.0, beat, midi(lead[b] - 2), midi(lead[b] - 2), 0.1, Wave::square, 0.004,
            0.3, 0.004});
  }
  return t.finish(0.45);
}

}  // namespace

std::span<const std::string_view> effect_names() {
  return kEffects;
}

std::span<const std::string_view> music_names() {
  return kMusic;
}

bool is_sound_name(std::string_view name) {
  return std::find(kEffects.begin(), kEffects.end(), name) != kEffects.end() ||
         std::find(kMusic.begin(), kMusic.end(), name) != kMusic.end();
}

std::optional<Sound> synthesise(std::string_view name, int rate) {
  if (!is_sound_name(name) || rate < 8000) {
    return std::nullopt;
  }
  Sound sound;
  sound.name = std::string(name);
  if (name == "menu") {
    sound.samples = menu_loop(rate);
    sound.loop = true;
  } else if (name == "level") {
    sound.samples = level_loop(rate);
    sound.loop = true;
  } else {
    sound.samples = effect(name, rate);
  }
  return sound;
}

}  // namespace wb
