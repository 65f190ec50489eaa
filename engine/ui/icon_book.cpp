/*
 * Builds the shapes that icons are drawn from and keeps finished icons by name. The builders share
 * shape() for kind, points and shade, then set the extra values their kind needs; other fields
 * keep what a new IconShape starts with. What the points mean depends on the kind: a centre for
 * disc and ring, two corners for rect, rounded and pie, the vertices for triangle and quad.
 */
#include "engine/ui/icon_book.hpp"

#include <utility>

namespace wb {

namespace icon {

namespace {

IconShape shape(IconShape::Kind kind, std::vector<Vec2> points, float shade) {
  IconShape s;
  s.kind = kind;
  s.points = std::move(points);
  s.shade = shade;
  return s;
}

}  // namespace

IconShape disc(Vec2 centre, float radius, float shade) {
  IconShape s = shape(IconShape::Kind::disc, {centre}, shade);
  s.size = radius;
  return s;
}

IconShape ring(Vec2 centre, float radius, float thickness, float shade) {
  IconShape s = shape(IconShape::Kind::ring, {centre}, shade);
  s.size = radius;
  s.thickness = thickness;
  return s;
}

IconShape triangle(Vec2 a, Vec2 b, Vec2 c, float shade) {
  return shape(IconShape::Kind::triangle, {a, b, c}, shade);
}

IconShape quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float shade) {
  return shape(IconShape::Kind::quad, {a, b, c, d}, shade);
}

IconShape rect(Vec2 min, Vec2 max, float shade) {
  return shape(IconShape::Kind::rect, {min, max}, shade);
}

IconShape rounded(Vec2 min, Vec2 max, float radius, float shade) {
  IconShape s = shape(IconShape::Kind::rounded, {min, max}, shade);
  s.size = radius;
  return s;
}

IconShape stroke(std::vector<Vec2> points, float thickness, float shade) {
  IconShape s = shape(IconShape::Kind::stroke, std::move(points), shade);
  s.thickness = thickness;
  return s;
}

IconShape pie(Vec2 min, Vec2 max, float start, float sweep, float shade) {
  IconShape s = shape(IconShape::Kind::pie, {min, max}, shade);
  s.start = start;
  s.sweep = sweep;
  return s;
}

}  // namespace icon

// Adding a name that is already there replaces its icon.
void IconBook::add(std::string name, Icon icon) {
  icons_.insert_or_assign(std::move(name), std::move(icon));
}

// Null for an unknown name. The icon stays owned by the book, so the pointer must not outlive it.
const Icon* IconBook::find(std::string_view name) const {
  auto it = icons_.find(name);
  return it == icons_.end() ? nullptr : &it->second;
}

}  // namespace wb
