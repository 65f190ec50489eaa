/*
 * Paints a named surface pattern into a square greyscale image on the CPU. make_pattern picks one
 * shading function by name, calls it at the centre of each pixel with u and v between 0 and 1,
 * clamps the answer and stores it as a byte. The less plain patterns build on two helpers, a
 * lattice hash with fixed seeds and a soft step. Nothing keeps state, so a name gives the same
 * image on each call.
 */
#include "engine/render/patterns.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wb {

namespace {

constexpr int N = kPatternSize;

// A repeatable hash of a lattice point, 0..1.
float hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow, so large or negative inputs are well defined.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Smooth value noise with a period of `cells` lattice cells over the image.
float value_noise(float u, float v, int cells, int seed) {
  float x = u * static_cast<float>(cells);
  float y = v * static_cast<float>(cells);
  int x0 = static_cast<int>(std::floor(x));
  int y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0);
  float fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) {
    // Wrapping the lattice index makes the noise periodic, negatives included: with 8 cells, the
    // point right of column 7 is column 0.
    return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
  };
  // Easing the fractions gives zero slope at the lattice points, which hides the grid lines plain
  // linear blending would show.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

float smooth_edge(float edge0, float edge1, float x) {
  // The two edges must differ, or this divides by zero.
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float scales(float u, float v) {
  // Rows of overlapping discs, each row shifted by half a disc: dark rims between them.
  const float rows = 4.0f;
  float y = v * rows;
  float row = std::floor(y);
  float x = u * rows + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
  float cx = std::floor(x) + 0.5f;
  float dx = x - cx;
  float dy = y - row;  // 0 at the top of the disc's row
  float d = std::sqrt(dx * dx + dy * dy);
  return smooth_edge(0.42f, 0.5f, d) * 0.9f + (1.0f - dy) * 0.1f;
}

float spots(float u, float v) {
  const int cells = 4;
  float best = 10.0f;
  float x = u * cells;
  float y = v * cells;
  // A spot's centre stays 0.25 to 0.75 into its cell and its radius can reach 0.30, so it may poke
  // 0.05 into a neighbour. The closest spot among these nine cells decides.
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      int cx = static_cast<int>(std::floor(x)) + i;
      int cy = static_cast<int>(std::floor(y)) + j;
      int wx = ((cx % cells) + cells) % cells;
      int wy = ((cy % cells) + cells) % cells;
      // The position uses the unwrapped cell and the hash the wrapped one, so a spot cut by the
      // image edge continues on the opposite side.
      float px = static_cast<float>(cx) + 0.25f + 0.5f * hash(wx, wy, 7);
      float py = static_cast<float>(cy) + 0.25f + 0.5f * hash(wx, wy, 11);
      float r = 0.18f + 0.12f * hash(wx, wy, 13);
      best = std::min(best, std::hypot(x - px, y - py) - r);
    }
  }
  return 1.0f - smooth_edge(-0.03f, 0.03f, best);
}

}  // namespace

std::vector<std::uint8_t> make_pattern(std::string_view name) {
  float (*shade)(float, float) = nullptr;
  if (name == "scales") {
    shade = scales;
  } else if (name == "stripes") {
    shade = [](float u, float) {
      float s = std::sin(u * 2.0f * 3.14159265f * 3.0f);
      return smooth_edge(0.15f, 0.35f, s);
    };
  } else if (name == "spots") {
    shade = spots;
  } else if (name == "checker") {
    shade = [](float u, float v) {
      return static_cast<float>((static_cast<int>(u * 2.0f) + static_cast<int>(v * 2.0f)) % 2);
    };
  } else if (name == "noise") {
    shade = [](float u, float v) {
      return value_noise(u, v, 8, 1) * 0.65f + value_noise(u, v, 16, 2) * 0.35f;
    };
  } else if (name == "bricks") {
    shade = [](float u, float v) {
      float y = v * 4.0f;
      float row = std::floor(y);
      float x = u * 2.0f + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
      float fx = x - std::floor(x);
      float fy = y - row;
      float mortar = std::min(std::min(fx, 1.0f - fx) * 2.0f, std::min(fy, 1.0f - fy) * 4.0f);
      return 1.0f - smooth_edge(0.04f, 0.1f, mortar);
    };
  } else if (name == "grass") {
    shade = [](float u, float v) {
      float blades = value_noise(u, v * 0.25f, 32, 5);
      return smooth_edge(0.45f, 0.75f, blades) * 0.7f + value_noise(u, v, 4, 6) * 0.3f;
    };
  } else {
    return {};
  }
  std::vector<std::uint8_t> image(static_cast<std::size_t>(N) * N);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      // The half pixel keeps u below 1, at most 127.5 / 128, so the checker's cell index stays 0
      // or 1.
      float u = (static_cast<float>(x) + 0.5f) / N;
      float v = (static_cast<float>(y) + 0.5f) / N;
      float s = std::clamp(shade(u, v), 0.0f, 1.0f);
      image[static_cast<std::size_t>(y) * N + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(s * 255.0f + 0.5f);
    }
  }
  return image;
}

}  // namespace wb
