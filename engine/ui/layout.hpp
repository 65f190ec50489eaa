#pragma once
// UI layout: canvases scaled from a reference resolution to the screen, and rectangles
// anchored inside their parent's rectangle.
//
// Screen space is in pixels with the origin at the top-left corner, x to the right and y
// down. Layout values (positions, sizes, offsets) are in reference pixels: the canvas's
// reference resolution, scaled to the screen by Canvas::scale(). Rectangles are worked out
// afresh on each call from the current tree, so they are never stale. Main thread only.

#include <cstdint>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace wb {

// "Canvas": the root of a UI tree; it covers the whole screen. Everything under it is laid
// out in reference pixels and scaled by scale(), which follows the screen's width
// (match 0), its height (match 1) or a blend of the two in between, so one layout serves
// portrait and landscape phones.
class Canvas final : public Component {
  WB_TYPE(Canvas)
 public:
  float reference_width = 1920.0f;
  float reference_height = 1080.0f;
  float match = 0.5f;           // 0..1: 0 follows the width, 1 the height
  std::int32_t sort_order = 0;  // canvases with a higher order are drawn over lower ones

  // The screen size of the world's UiSystem; the reference resolution when the world has
  // none, and in a tree drawn in the world its root's reference resolution: that tree is
  // sized in metres, and laid out for the screen its panels would grow on a screen held
  // upright.
  Vec2 screen_size() const;
  // Screen pixels per reference pixel: 2^lerp(log2(sw/rw), log2(sh/rh), match).
  float scale() const;
  // The whole screen.
  Rect screen_rect() const { return Rect{Vec2(0.0f), screen_size()}; }
};

// "UiRect": where a UI object sits inside its parent's rectangle.
//
// The anchors pick a region of the parent: anchor_min and anchor_max are fractions 0..1 of
// the parent's width and height from its top-left corner (equal anchors pick a point,
// different ones a region that stretches with the parent). The rectangle is that region
// grown by `size`; its `pivot` (a fraction of the rectangle) sits at the region's own pivot
// point moved by `position`. So with point anchors `size` is the rectangle's size, and with
// anchors 0 and 1 a size of 0 fills the parent exactly.
//
// A screen taller than it is wide (portrait) has room for a different layout: each
// `portrait_` value, where the scene gives one, takes the place of its plain value while
// the UiSystem's screen is portrait; a value left out follows the plain one. So one file
// holds both layouts and the window's or the runner's screen size picks between them.
class UiRect final : public Component {
  WB_TYPE(UiRect)
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};  // reference pixels
  Vec2 size{100.0f, 100.0f};  // reference pixels

  std::optional<Vec2> portrait_anchor_min;
  std::optional<Vec2> portrait_anchor_max;
  std::optional<Vec2> portrait_pivot;
  std::optional<Vec2> portrait_position;  // reference pixels
  std::optional<Vec2> portrait_size;      // reference pixels

  // The rectangle on the screen, through the chain of parents up to the canvas.
  Rect screen_rect() const;
};

// The screen rectangle of any UI object: a canvas covers the screen, an object with a
// UiRect is placed in its parent's rectangle, any other object takes its parent's (the
// whole screen at the root).
Rect screen_rect_of(const Object& object);
// The canvas an object belongs to (the nearest Canvas on it or above it), or nullptr.
Canvas* canvas_of(const Object& object);
// The object of the canvas whose tree an object is drawn in (the outermost Canvas on it or
// above it; a canvas inside another's tree is drawn with it), or nullptr.
const Object* root_canvas_of(const Object& object);
// True for a root canvas (as root_canvas_of finds) that sits below a scene object: its tree
// is drawn in the world, the way health bars float over creatures, not where its layout
// puts it on the screen.
bool drawn_in_world(const Object& root_canvas);

// A square in a corner of a screen of `screen` pixels: its side is `fraction` of the
// screen's shorter side, `margin` (a fraction too) away from both edges. For the controls
// that no canvas places (a stick, a map).
Rect corner_square(Vec2 screen, bool left, bool top, float fraction, float margin);

}  // namespace wb
