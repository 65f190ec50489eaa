#pragma once
// Value types of the UI fields: colours and 2D vectors, and how scene files write them.
//
// A colour is written as a string "#RRGGBB" or "#RRGGBBAA" (hexadecimal, alpha 0xFF when
// left out); a 2D vector as a vector [x, y, z] whose z is ignored.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"

namespace wb {

// Linear RGBA, each channel 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
  // Channel by channel: a tint applied to a colour.
  friend Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
};

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// "#RRGGBB" / "#RRGGBBAA" → colour; nullopt for anything else.
std::optional<Color> parse_color(std::string_view text);
// Colour → "#RRGGBBAA", each channel rounded to the nearest of 256 steps.
std::string format_color(const Color& color);

template <>
struct FieldTraits<Color> {
  static ValueType type() { return {ValueKind::string}; }
  static Value to_value(const Color& c) { return Value(format_color(c)); }
  static bool from_value(const Value& v, Color& out) {
    if (auto* s = v.as<std::string>()) {
      if (std::optional<Color> c = parse_color(*s)) {
        out = *c;
        return true;
      }
    }
    return false;
  }
};

template <>
struct FieldTraits<Vec2> {
  static ValueType type() { return {ValueKind::vector}; }
  static Value to_value(const Vec2& v) { return Value(Vec3(v.x, v.y, 0.0f)); }
  static bool from_value(const Value& v, Vec2& out) {
    if (auto* p = v.as<Vec3>()) {
      out = Vec2(p->x, p->y);
      return true;
    }
    return false;
  }
};

// A 2D vector that may be left out: a scene file writes it as a vector; left out it reads
// back as none, and its owner falls back to another value.
template <>
struct FieldTraits<std::optional<Vec2>> {
  static ValueType type() { return {ValueKind::vector}; }
  static Value to_value(const std::optional<Vec2>& v) {
    return v ? Value(Vec3(v->x, v->y, 0.0f)) : Value();
  }
  static bool from_value(const Value& v, std::optional<Vec2>& out) {
    if (auto* p = v.as<Vec3>()) {
      out = Vec2(p->x, p->y);
      return true;
    }
    if (v.as<std::monostate>()) {
      out.reset();
      return true;
    }
    return false;
  }
};

}  // namespace wb
