#pragma once
// How a sound's energy spreads over frequency, measured the way an audio analyser does:
// Hann-windowed frames of 4096 samples, half overlapping, through a fast Fourier
// transform, their powers summed per frequency bin. For the voicing tests of the sounds.

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace wb::test {

class FrequencyEnergy {
 public:
  static constexpr std::size_t kFrame = 4096;

  FrequencyEnergy(const std::vector<float>& samples, int rate)
      : rate_(rate), power_(kFrame / 2, 0.0) {
    std::vector<float> padded = samples;
    if (padded.size() < kFrame) {
      padded.resize(kFrame, 0.0f);  // a short effect: one frame, the rest silence
    }
    std::vector<std::complex<double>> bins(kFrame);
    for (std::size_t start = 0; start + kFrame <= padded.size(); start += kFrame / 2) {
      for (std::size_t i = 0; i < kFrame; ++i) {
        const double hann =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (kFrame - 1));
        bins[i] = hann * padded[start + i];
      }
      fft(bins);
      for (std::size_t k = 0; k < kFrame / 2; ++k) {
        power_[k] += std::norm(bins[k]);
      }
    }
  }

  // The share of the energy between `low` and `high` Hz, 0..1.
  double share(double low, double high) const {
    double in = 0.0, all = 0.0;
    for (std::size_t k = 1; k < power_.size(); ++k) {  // the constant bin is no sound
      const double hz = static_cast<double>(k) * rate_ / kFrame;
      all += power_[k];
      if (hz >= low && hz < high) {
        in += power_[k];
      }
    }
    return all > 0.0 ? in / all : 0.0;
  }

 private:
  // In place, radix 2; the size is a power of two.
  static void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
      std::size_t bit = n >> 1;
      for (; j & bit; bit >>= 1) {
        j ^= bit;
      }
      j ^= bit;
      if (i < j) {
        std::swap(a[i], a[j]);
      }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
      const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / len);
      for (std::size_t i = 0; i < n; i += len) {
        std::complex<double> w = 1.0;
        for (std::size_t k = 0; k < len / 2; ++k) {
          const std::complex<double> u = a[i + k];
          const std::complex<double> v = a[i + k + len / 2] * w;
          a[i + k] = u + v;
          a[i + k + len / 2] = u - v;
          w *= step;
        }
      }
    }
  }

  int rate_;
  std::vector<double> power_;
};

// Root mean square of the samples: their loudness.
inline double rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) {
    sum += static_cast<double>(s) * s;
  }
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace wb::test
