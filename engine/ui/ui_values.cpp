/*
 * Converts colours between hex text and float channels, one pair of digits at a time. Parsing
 * divides a byte by 255 and formatting multiplies by 255 and rounds, so parsed text comes back as
 * the same bytes, in upper case and with alpha written out.
 */
#include "engine/ui/ui_values.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace wb {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Clamping first keeps the result within 0..255, so it fits two hex digits; 1.5 gives 255.
int to_byte(float channel) {
  return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::optional<Color> parse_color(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return std::nullopt;
  }
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 1, n = 0; i < text.size(); i += 2, ++n) {
    int hi = hex_digit(text[i]);
    int lo = hex_digit(text[i + 1]);
    if (hi < 0 || lo < 0) {
      return std::nullopt;
    }
    // For "80": 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    channels[n] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string format_color(const Color& c) {
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", to_byte(c.r), to_byte(c.g), to_byte(c.b),
                     to_byte(c.a));
}

}  // namespace wb
