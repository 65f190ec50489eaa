#pragma once
// Icons drawn from shapes: a game's own pictures (a flame, a skull, a cart) as data that game
// code adds to the UiSystem's book. The UI pass draws an Image whose sprite names an icon of
// the book, and a map marker whose icon does, when the name is none of the renderer's own
// shapes (engine/render/ui_pass.hpp lists those).
//
// A shape sits in the icon's square: (0, 0) is its centre and 1 half its side, x to the
// right and y down, so (0, -1) is the middle of its top edge. Main thread; filled before
// the first frame.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace wb {

struct IconShape {
  enum class Kind {
    disc,      // points[0] the centre; size the radius
    ring,      // points[0] the centre; size the radius, thickness its width
    triangle,  // points[0..2]
    quad,      // points[0..3], in order round it
    rect,      // points[0] the top-left corner, points[1] the bottom-right
    rounded,   // as rect; size the corners' radius
    stroke,    // a line through the points, `thickness` wide, with round joints and ends
    pie,       // as rect, the slice of its ellipse from `start` over `sweep` radians
               // (0 is up, clockwise)
  };
  Kind kind = Kind::disc;
  std::vector<Vec2> points;
  float size = 0.0f;
  float thickness = 0.0f;
  float start = 0.0f;
  float sweep = 0.0f;
  // The colour: 0 the image's own; below 0 that much darker (-0.25 is three quarters of
  // it), above 0 that much of the way to white.
  float shade = 0.0f;
};

// The shapes of one icon, drawn in order.
using Icon = std::vector<IconShape>;

// Shapes, for filling a book readably.
namespace icon {
IconShape disc(Vec2 centre, float radius, float shade = 0.0f);
IconShape ring(Vec2 centre, float radius, float thickness, float shade = 0.0f);
IconShape triangle(Vec2 a, Vec2 b, Vec2 c, float shade = 0.0f);
IconShape quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float shade = 0.0f);
IconShape rect(Vec2 min, Vec2 max, float shade = 0.0f);
IconShape rounded(Vec2 min, Vec2 max, float radius, float shade = 0.0f);
IconShape stroke(std::vector<Vec2> points, float thickness, float shade = 0.0f);
IconShape pie(Vec2 min, Vec2 max, float start, float sweep, float shade = 0.0f);
}  // namespace icon

// Icons by name.
class IconBook {
 public:
  // Adds or replaces the icon of a name.
  void add(std::string name, Icon icon);
  // nullptr for a name the book has no icon of.
  const Icon* find(std::string_view name) const;

 private:
  std::map<std::string, Icon, std::less<>> icons_;
};

}  // namespace wb
