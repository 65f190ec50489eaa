/*
 * Works out where UI objects land on the screen. Placement recurses: screen_rect_of() picks the
 * rule for an object, UiRect::screen_rect() asks it for the parent's rectangle first, and the
 * climb ends at the nearest canvas or at an object without a parent. Sizes and offsets are
 * multiplied by the scale of the nearest canvas above, which depends in turn on whether its
 * outermost canvas is drawn in the world. No result is cached, so each call walks the parents
 * again.
 */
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
                                   .field("portrait_anchor_min", &UiRect::portrait_anchor_min)
                                   .field("portrait_anchor_max", &UiRect::portrait_anchor_max)
                                   .field("portrait_pivot", &UiRect::portrait_pivot)
                                   .field("portrait_position", &UiRect::portrait_position)
                                   .field("portrait_size", &UiRect::portrait_size)
                                   .build();
  return info;
}

Vec2 Canvas::screen_size() const {
  const Object* root = root_canvas_of(object());
  // A nested canvas takes the outermost one's reference size as its screen; the world root itself,
  // measured against its own reference, gets scale 1 whatever its match.
  if (root && drawn_in_world(*root)) {
    const Canvas* tree = root->get<Canvas>();
    return Vec2(tree->reference_width, tree->reference_height);
  }
  if (const UiSystem* ui = world().system<UiSystem>()) {
    return ui->screen_size();
  }
  return Vec2(reference_width, reference_height);
}

float Canvas::scale() const {
  Vec2 screen = screen_size();
  // Negated so that NaN fails the test too; a zero or negative size would otherwise reach the
  // division and log2.
  if (!(screen.x > 0.0f && screen.y > 0.0f && reference_width > 0.0f && reference_height > 0.0f)) {
    return 1.0f;
  }
  float by_width = std::log2(screen.x / reference_width);
  float by_height = std::log2(screen.y / reference_height);
  float m = std::clamp(match, 0.0f, 1.0f);
  // Blending logarithms lets opposite ratios cancel: a 1080 by 1920 screen with a 1920 by 1080
  // reference and match 0.5 gives about -0.83 and 0.83, so the scale is 1.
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

const Object* root_canvas_of(const Object& object) {
  const Object* root = nullptr;
  for (const Object* o = &object; o; o = o->parent()) {
    if (o->get<Canvas>()) {
      // Keeps climbing and overwriting, so the last canvas met, the outermost, wins.
      root = o;
    }
  }
  return root;
}

bool drawn_in_world(const Object& root_canvas) {
  return root_canvas.parent() != nullptr;
}

Rect corner_square(Vec2 screen, bool left, bool top, float fraction, float margin) {
  float shorter = std::min(screen.x, screen.y);
  float side = shorter * fraction;
  float gap = shorter * margin;
  // On a 1920 by 1080 screen, fraction 0.25 and margin 0.1 give side 270 and gap 108, so the
  // bottom-right square starts at (1542, 702).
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

  const UiSystem* ui = self.world().system<UiSystem>();
  const bool portrait = ui && ui->portrait();
  auto pick = [portrait](const std::optional<Vec2>& tall, const Vec2& plain) {
    return portrait && tall ? *tall : plain;
  };
  const Vec2 low = pick(portrait_anchor_min, anchor_min);
  const Vec2 high = pick(portrait_anchor_max, anchor_max);
  const Vec2 centre = pick(portrait_pivot, pivot);
  const Vec2 offset = pick(portrait_position, position);
  const Vec2 grow = pick(portrait_size, size);

  Vec2 region_min = outer.min + low * outer.size();
  Vec2 region_max = outer.min + high * outer.size();
  // Along one axis, with a parent from 0 to 1000, anchors 0 and 1, pivot 0.5, position 10, size
  // -40 and scale 2: the extent is 920, the pivot point 520, and the rectangle runs from 60 to
  // 980.
  Vec2 extent = (region_max - region_min) + grow * scale;
  Vec2 pivot_point = region_min + centre * (region_max - region_min) + offset * scale;
  Rect r;
  r.min = pivot_point - centre * extent;
  r.max = r.min + extent;
  return r;
}

Rect screen_rect_of(const Object& object) {
  // Tested before UiRect, so a UiRect on a canvas object has no say in its rectangle.
  if (const Canvas* c = object.get<Canvas>()) {
    return c->screen_rect();
  }
  if (const UiRect* r = object.get<UiRect>()) {
    return r->screen_rect();
  }
  return object.parent() ? screen_rect_of(*object.parent()) : whole_screen(object);
}

}  // namespace wb
