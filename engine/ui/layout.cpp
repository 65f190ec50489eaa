#include "engine/ui/layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_values.hpp"

namespace wb {

const TypeInfo& Canvas::static_type() {
  static const TypeInfo info = describe<Canvas>("Canvas")
                                   .field("reference_width", &Canvas::reference_width)
                                   .field("reference_height", &Canvas::reference_height)
                                   .field("match", &Canvas::match)
                                   .field("sort_order", &Canvas::sort_order)
                                   .build();
  return info;
}

const TypeInfo& UiRect::static_type() {
  static const TypeInfo info = describe<UiRect>("UiRect")
                                   .field("anchor_min", &UiRect::anchor_min)
                                   .field("anchor_max", &UiRect::anchor_max)
                                   .field("pivot", &UiRect::pivot)
                                   .field("position", &UiRect::position)
                                   .field("size", &UiRect::size)
                                   .build();
  return info;
}

Vec2 Canvas::screen_size() const {
  if (const UiSystem* ui = world().system<UiSystem>()) {
    return ui->screen_size();
  }
  return Vec2(reference_width, reference_height);
}

float Canvas::scale() const {
  Vec2 screen = screen_size();
  if (!(screen.x > 0.0f && screen.y > 0.0f && reference_width > 0.0f && reference_height > 0.0f)) {
    return 1.0f;
  }
  float by_width = std::log2(screen.x / reference_width);
  float by_height = std::log2(screen.y / reference_height);
  float m = std::clamp(match, 0.0f, 1.0f);
  return std::exp2(by_width + (by_height - by_width) * m);
}

Canvas* canvas_of(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (Canvas* c = o->get<Canvas>()) {
      return c;
    }
  }
  return nullptr;
}

Rect corner_square(Vec2 screen, bool left, bool top, float fraction, float margin) {
  float shorter = std::min(screen.x, screen.y);
  float side = shorter * fraction;
  float gap = shorter * margin;
  Vec2 min(left ? gap : screen.x - gap - side, top ? gap : screen.y - gap - side);
  return Rect{min, min + Vec2(side)};
}

namespace {

Rect whole_screen(const Object& object) {
  const UiSystem* ui = object.world().system<UiSystem>();
  return Rect{Vec2(0.0f), ui ? ui->screen_size() : Vec2(0.0f)};
}

}  // namespace

Rect UiRect::screen_rect() const {
  const Object& self = object();
  const Object* parent = self.parent();
  Rect outer = parent ? screen_rect_of(*parent) : whole_screen(self);
  const Canvas* canvas = parent ? canvas_of(*parent) : nullptr;
  float scale = canvas ? canvas->scale() : 1.0f;

  Vec2 region_min = outer.min + anchor_min * outer.size();
  Vec2 region_max = outer.min + anchor_max * outer.size();
  Vec2 extent = (region_max - region_min) + size * scale;
  Vec2 pivot_point = region_min + pivot * (region_max - region_min) + position * scale;
  Rect r;
  r.min = pivot_point - pivot * extent;
  r.max = r.min + extent;
  return r;
}

Rect screen_rect_of(const Object& object) {
  if (const Canvas* c = object.get<Canvas>()) {
    return c->screen_rect();
  }
  if (const UiRect* r = object.get<UiRect>()) {
    return r->screen_rect();
  }
  return object.parent() ? screen_rect_of(*object.parent()) : whole_screen(object);
}

}  // namespace wb
