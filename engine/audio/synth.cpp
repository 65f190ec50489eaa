#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace wb {

namespace {

double wave_at(Wave wave, double phase) {
  const double x = phase - std::floor(phase);
  switch (wave) {
    case Wave::sine:
      return std::sin(2.0 * std::numbers::pi * x);
    case Wave::noise:
      return 0.0;  // a noise note is filtered noise (Track::noise), never an oscillator's
    case Wave::triangle:
      return 4.0 * std::abs(x - 0.5) - 1.0;
    case Wave::square: {
      double s = 0.0;
      for (int k = 1; k <= 7; k += 2) {
        s += std::sin(2.0 * std::numbers::pi * k * x) / k;
      }
      return s * 0.9;
    }
  }
  return 0.0;
}

// A second-order (biquad) filter, Butterworth: high-pass or low-pass at a cut-off.
class Biquad {
 public:
  Biquad(bool high, double cutoff, int rate) {
    const double w = 2.0 * std::numbers::pi * cutoff / rate;
    const double alpha = std::sin(w) / std::numbers::sqrt2;  // Q = 1 / sqrt 2
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    if (high) {
      b0_ = (1.0 + c) / 2.0 / a0;
      b1_ = -(1.0 + c) / a0;
    } else {
      b0_ = (1.0 - c) / 2.0 / a0;
      b1_ = (1.0 - c) / a0;
    }
    b2_ = b0_;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
  }

  double step(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

class Track {
 public:
  Track(double seconds, int rate)
      : rate_(rate), samples_(static_cast<std::size_t>(seconds * rate), 0.0f) {}

  void note(const Note& n) {
    if (n.wave == Wave::noise) {
      noise(n);
      return;
    }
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
      env *= n.attack > 0.0 ? std::min(1.0, t / n.attack) : 1.0;
      env *= std::min(1.0, (n.length - t) / release);
      samples_[first + i] += static_cast<float>(n.volume * env * wave_at(n.wave, phase));
    }
  }

  // Returns the samples: band-limited as the recipe asks, then scaled so the loudest is
  // `peak`.
  std::vector<float> finish(const SoundRecipe& recipe) {
    if (recipe.low_cut > 0.0) {
      band_limit(true, recipe.low_cut, recipe.loop);
    }
    if (recipe.high_cut > 0.0) {
      band_limit(false, recipe.high_cut, recipe.loop);
    }
    float top = 0.0f;
    for (float s : samples_) {
      top = std::max(top, std::abs(s));
    }
    if (top > 0.0f) {
      const float k = static_cast<float>(recipe.peak) / top;
      for (float& s : samples_) {
        s *= k;
      }
    }
    return std::move(samples_);
  }

 private:
  // Noise through a one-pole low-pass whose cut-off slides from `from` to `to` Hz.
  void noise(const Note& n) {
    const auto first = static_cast<std::size_t>(n.start * rate_);
    const auto count = static_cast<std::size_t>(n.length * rate_);
    double low = 0.0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      const double t = static_cast<double>(i) / rate_;
      const double cutoff = n.from * std::pow(n.to / n.from, t / n.length);
      const double k = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate_);
      low += k * (next_noise() - low);
      double env = std::exp(-t / n.decay) * std::min(1.0, (n.length - t) / 0.005);
      env *= n.attack > 0.0 ? std::min(1.0, t / n.attack) : 1.0;
      samples_[first + i] += static_cast<float>(n.volume * env * low);
    }
  }

  // Two passes of a second-order filter. A loop is filtered as it plays, round after
  // round: one silent round first settles the filters, so its end meets its start.
  void band_limit(bool high, double cutoff, bool loop) {
    Biquad first(high, cutoff, rate_), second(high, cutoff, rate_);
    if (loop) {
      for (float s : samples_) {
        second.step(first.step(s));
      }
    }
    for (float& s : samples_) {
      s = static_cast<float>(second.step(first.step(s)));
    }
  }

  double next_noise() {
    // A small fixed generator: every run makes the same sound.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

  int rate_;
  std::vector<float> samples_;
  std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace

Sound synthesise(std::string_view name, const SoundRecipe& recipe, int rate) {
  Sound sound;
  sound.name = std::string(name);
  sound.loop = recipe.loop;
  if (rate < 8000 || !(recipe.seconds > 0.0)) {
    return sound;
  }
  Track track(recipe.seconds, rate);
  for (const Note& n : recipe.notes) {
    track.note(n);
  }
  sound.samples = track.finish(recipe);
  return sound;
}

}  // namespace wb
