/*
 * Draws a world's UI as Painter shapes, from the objects the UiSystem has already laid out.
 * draw_ui walks them in layout order, later ones over earlier ones, and sends each object's image,
 * stick, map and text to its own drawing function. A Placement, worked out again when the root
 * canvas changes, turns layout rectangles into screen ones, so a canvas in the world shrinks onto
 * its projected point. Sprite names go through draw_sprite, which tries the built-in table, then
 * the IconBook, then falls back to a plate. The world is only read, and the clip set for partly
 * filled images is lifted right after use.
 */
#include "engine/render/ui_pass.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/packages/minimap/minimap.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace wb {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec4 to_vec(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// f is the share of brightness kept: 0.75 turns 0.8 into 0.6. Alpha stays, so a translucent
// sprite's rim fades with its face.
Vec4 darker(Vec4 c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}
// f is the share of the way to white: 0.5 turns 0.2 into 0.6, and no channel that starts within
// 0..1 can pass 1.
Vec4 lighter(Vec4 c, float f) {
  return {c.r + (1.0f - c.r) * f, c.g + (1.0f - c.g) * f, c.b + (1.0f - c.b) * f, c.a};
}

// A polyline as quads of the given thickness, with round joints and ends (icons are drawn
// with strokes); `at` places each point.
template <typename Points, typename Place>
void stroke(Painter& p, const Points& points, Place at, float thickness, Vec4 colour) {
  // Serves only as a flag that a point came before, so the first point gets a disc but no segment;
  // a single point draws as a dot.
  const Vec2* prev = nullptr;
  Vec2 last{0.0f};
  for (const Vec2& raw : points) {
    const Vec2 pt = at(raw);
    if (prev) {
      Vec2 d = pt - last;
      float l = glm::length(d);
      // Points this close give no usable direction, and dividing by a zero length would put NaN
      // into the quad. The disc below still covers the spot.
      if (l > 1e-3f) {
        // The segment's normal at half the thickness: from (0,0) to (10,0) at thickness 4 it is
        // (0,2), so the quad reaches 2 to either side.
        Vec2 n = Vec2(-d.y, d.x) / l * (thickness * 0.5f);
        p.quad(last + n, pt + n, pt - n, last - n, colour);
      }
    }
    // Quads meeting at an angle leave a wedge open on the outside of the bend; a disc as wide as
    // the stroke fills it and rounds the ends.
    p.disc(pt, thickness * 0.5f, colour);
    last = pt;
    prev = &last;
  }
}

// For points already in pixels, hence the placing function that changes nothing.
void stroke(Painter& p, std::initializer_list<Vec2> points, float thickness, Vec4 colour) {
  stroke(
      p, points, [](Vec2 v) { return v; }, thickness, colour);
}

// Ten corners 36 degrees apart, the first straight up because y grows downwards. Even ones lie at
// r and odd ones at 0.45 r, which makes five tips.
void star(Painter& p, Vec2 c, float r, Vec4 colour) {
  Vec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    float a = kPi * static_cast<float>(i) / 5.0f;
    float rr = i % 2 ? r * 0.45f : r;
    pts[i] = c + Vec2(std::sin(a) * rr, -std::cos(a) * rr);
  }
  // A fan round the centre, as the outline is concave. The modulo closes it: the last triangle
  // joins corner 9 to corner 0.
  for (int i = 0; i < 10; ++i) {
    p.tri(c, pts[i], pts[(i + 1) % 10], colour);
  }
}

}  // namespace

// Icon points are relative to the box's centre, with 1 being half its shorter side, so an icon
// keeps its proportions in an oblong box: in 100 × 60, r is 30 and the point (1,0) lands 30 pixels
// right of the centre. Shapes go down in list order, so later ones cover earlier ones.
void draw_icon(Painter& p, const Icon& icon, Vec2 min, Vec2 max, Vec4 colour) {
  const Vec2 c = (min + max) * 0.5f;
  const float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
  auto at = [&](Vec2 v) { return c + v * r; };
  for (const IconShape& shape : icon) {
    // A shade of -0.25 keeps 75% of the brightness, 0.25 goes a quarter of the way to white, and 0
    // leaves the colour as given.
    const Vec4 tone = shape.shade < 0.0f   ? darker(colour, 1.0f + shape.shade)
                      : shape.shade > 0.0f ? lighter(colour, shape.shade)
                                           : colour;
    const std::vector<Vec2>& pts = shape.points;
    // Each kind that indexes its points asks this first, so a shape with too few is skipped rather
    // than read past its end. A stroke loops over whatever it has and needs no check.
    auto has = [&](std::size_t n) { return pts.size() >= n; };
    switch (shape.kind) {
      case IconShape::Kind::disc:
        if (has(1)) {
          p.disc(at(pts[0]), shape.size * r, tone);
        }
        break;
      case IconShape::Kind::ring:
        if (has(1)) {
          p.ring(at(pts[0]), shape.size * r, shape.thickness * r, tone);
        }
        break;
      case IconShape::Kind::triangle:
        if (has(3)) {
          p.tri(at(pts[0]), at(pts[1]), at(pts[2]), tone);
        }
        break;
      case IconShape::Kind::quad:
        if (has(4)) {
          p.quad(at(pts[0]), at(pts[1]), at(pts[2]), at(pts[3]), tone);
        }
        break;
      case IconShape::Kind::rect:
        if (has(2)) {
          p.rect(at(pts[0]), at(pts[1]), tone);
        }
        break;
      case IconShape::Kind::rounded:
        if (has(2)) {
          p.rounded_rect(at(pts[0]), at(pts[1]), shape.size * r, tone);
        }
        break;
      case IconShape::Kind::stroke:
        stroke(p, pts, at, shape.thickness * r, tone);
        break;
      case IconShape::Kind::pie:
        if (has(2)) {
          // The two points are opposite corners of the pie's box, not a centre and a radius.
          p.pie(at(pts[0]), at(pts[1]), shape.start, shape.sweep, tone);
        }
        break;
    }
  }
}

namespace {

// The renderer's own sprites: shapes of the UI itself (plates, bars, discs) and the icons
// any game's UI uses (arrows, play, pause, close, lock, ...).
struct Box {
  Vec2 min, max, size, c;
  float s;  // the shorter side
  float r;  // half of it
};

// Plain function pointers, so that the table can be constexpr; the lambdas in it therefore capture
// nothing and take all they need from the Box.
struct OwnSprite {
  std::string_view name;
  void (*draw)(Painter& p, const Box& b, Vec4 colour);
};

// d gives the direction: 1 points right, -1 left. With r = 20 and d = 1 the arms start 5 pixels
// left of the centre and the tip lies 7 to its right.
void chevron(Painter& p, const Box& b, Vec4 colour, float d) {
  const Vec2 c = b.c;
  const float r = b.r;
  stroke(p,
         {c + Vec2(-d * r * 0.25f, -r * 0.6f), c + Vec2(d * r * 0.35f, 0.0f),
          c + Vec2(-d * r * 0.25f, r * 0.6f)},
         r * 0.28f, colour);
}

// The same chevron turned to point up (d = -1) or down (d = 1).
void chevron_up_down(Painter& p, const Box& b, Vec4 colour, float d) {
  const Vec2 c = b.c;
  const float r = b.r;
  stroke(p,
         {c + Vec2(-r * 0.6f, -d * r * 0.25f), c + Vec2(0.0f, d * r * 0.35f),
          c + Vec2(r * 0.6f, -d * r * 0.25f)},
         r * 0.28f, colour);
}

// The plates (rounded, panel, button, bar) stretch over min..max; the other sprites are built from
// c and r and keep their shape in an oblong box. Within an entry the order of calls is the
// stacking order.
constexpr OwnSprite kOwnSprites[] = {
    {"rounded",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto min = b.min;
       const auto max = b.max;
       const auto s = b.s;
       // The corner grows with the box but is held back on large ones: a shorter side of 100 gives
       // 22, while 400 gives 36 instead of 88.
       p.rounded_rect(min, max, std::min(s * 0.22f, 20.0f + s * 0.04f), colour);
     }},
    {"panel",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto min = b.min;
       const auto max = b.max;
       const auto s = b.s;
       // Three layers from the back: a shadow shifted down, a darker plate, then the face inset by
       // 2% so that the darker plate shows as a rim.
       p.rounded_rect(min + Vec2(0.0f, s * 0.03f), max + Vec2(0.0f, s * 0.03f), s * 0.08f,
                      {0.0f, 0.0f, 0.0f, colour.a * 0.25f});
       p.rounded_rect(min, max, s * 0.08f, darker(colour, 0.78f));
       p.rounded_rect(min + Vec2(s * 0.02f), max - Vec2(s * 0.02f), s * 0.065f, colour);
     }},
    {"button",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto min = b.min;
       const auto max = b.max;
       const auto size = b.size;
       const auto s = b.s;
       float lip = std::max(2.0f, size.y * 0.09f);
       // The darker plate reaches half a lip below the box, which gives the button its thick lower
       // edge: at a height of 100 the lip is 9 and 4.5 pixels show. Neighbours laid out tightly
       // below can be touched by it.
       p.rounded_rect(min + Vec2(0.0f, lip), max + Vec2(0.0f, lip * 0.5f), s * 0.3f,
                      darker(colour, 0.62f));
       p.rounded_rect(min, max, s * 0.3f, colour);
       // A faint highlight over the upper part; its alpha follows the button's, so it fades along
       // with it.
       p.rounded_rect(min + Vec2(size.x * 0.06f, size.y * 0.08f),
                      Vec2(max.x - size.x * 0.06f, min.y + size.y * 0.42f), s * 0.18f,
                      {1.0f, 1.0f, 1.0f, colour.a * 0.16f});
     }},
    {"bar",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto min = b.min;
       const auto max = b.max;
       const auto size = b.size;
       // Half the height as the radius makes the ends half circles. draw_image counts on this when
       // it shortens a bar instead of clipping it.
       p.rounded_rect(min, max, size.y * 0.5f, colour);
     }},
    {"circle",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       p.disc(c, r, colour);
     }},
    {"ring",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       p.ring(c, r, r * 0.18f, colour);
     }},
    {"heart",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       p.disc(c + Vec2(-r * 0.42f, -r * 0.2f), r * 0.48f, colour);
       p.disc(c + Vec2(r * 0.42f, -r * 0.2f), r * 0.48f, colour);
       p.tri(c + Vec2(-r * 0.88f, -r * 0.05f), c + Vec2(r * 0.88f, -r * 0.05f),
             c + Vec2(0, r * 0.85f), colour);
     }},
    {"coin",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       p.disc(c, r, darker(colour, 0.75f));
       p.disc(c, r * 0.82f, colour);
       p.rounded_rect(c - Vec2(r * 0.14f, r * 0.45f), c + Vec2(r * 0.14f, r * 0.45f), r * 0.1f,
                      darker(colour, 0.75f));
     }},
    {"star",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       star(p, c, r, colour);
     }},
    {"play",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       p.tri(c + Vec2(-r * 0.55f, -r * 0.7f), c + Vec2(r * 0.75f, 0.0f),
             c + Vec2(-r * 0.55f, r * 0.7f), colour);
     }},
    {"pause",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       p.rounded_rect(c + Vec2(-r * 0.6f, -r * 0.7f), c + Vec2(-r * 0.15f, r * 0.7f), r * 0.1f,
                      colour);
       p.rounded_rect(c + Vec2(r * 0.15f, -r * 0.7f), c + Vec2(r * 0.6f, r * 0.7f), r * 0.1f,
                      colour);
     }},
    {"back", [](Painter& p, const Box& b, Vec4 colour) { chevron(p, b, colour, -1.0f); }},
    {"next", [](Painter& p, const Box& b, Vec4 colour) { chevron(p, b, colour, 1.0f); }},
    {"up", [](Painter& p, const Box& b, Vec4 colour) { chevron_up_down(p, b, colour, -1.0f); }},
    {"down", [](Painter& p, const Box& b, Vec4 colour) { chevron_up_down(p, b, colour, 1.0f); }},
    {"close",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       stroke(p, {c + Vec2(-r * 0.55f, -r * 0.55f), c + Vec2(r * 0.55f, r * 0.55f)}, r * 0.26f,
              colour);
       stroke(p, {c + Vec2(r * 0.55f, -r * 0.55f), c + Vec2(-r * 0.55f, r * 0.55f)}, r * 0.26f,
              colour);
     }},
    {"check",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       stroke(p,
              {c + Vec2(-r * 0.6f, 0.0f), c + Vec2(-r * 0.15f, r * 0.45f),
               c + Vec2(r * 0.6f, -r * 0.5f)},
              r * 0.26f, colour);
     }},
    {"lock",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       // The shackle goes first, so that the body drawn next hides the ring's lower part.
       p.ring(c + Vec2(0.0f, -r * 0.25f), r * 0.45f, r * 0.15f, colour);
       p.rounded_rect(c + Vec2(-r * 0.65f, -r * 0.2f), c + Vec2(r * 0.65f, r * 0.75f), r * 0.15f,
                      colour);
     }},
    {"home",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       p.tri(c + Vec2(-r * 0.8f, -r * 0.05f), c + Vec2(0.0f, -r * 0.8f),
             c + Vec2(r * 0.8f, -r * 0.05f), colour);
       p.rect(c + Vec2(-r * 0.55f, -r * 0.1f), c + Vec2(r * 0.55f, r * 0.7f), colour);
     }},
    {"restart",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       p.ring(c, r * 0.65f, r * 0.22f, colour);
       p.tri(c + Vec2(r * 0.3f, -r * 0.95f), c + Vec2(r * 0.95f, -r * 0.6f),
             c + Vec2(r * 0.35f, -r * 0.25f), colour);
     }},
    {"video",
     [](Painter& p, const Box& b, Vec4 colour) {
       const auto c = b.c;
       const auto r = b.r;
       p.rounded_rect(c + Vec2(-r * 0.8f, -r * 0.5f), c + Vec2(r * 0.35f, r * 0.5f), r * 0.15f,
                      colour);
       p.tri(c + Vec2(r * 0.3f, 0.0f), c + Vec2(r * 0.85f, -r * 0.45f),
             c + Vec2(r * 0.85f, r * 0.45f), colour);
     }},
};

// Names must match exactly. The result points into the constant table and stays valid for the
// whole run; null means the name is not built in.
const OwnSprite* own_sprite(std::string_view name) {
  for (const OwnSprite& own : kOwnSprites) {
    if (own.name == name) {
      return &own;
    }
  }
  return nullptr;
}

}  // namespace

// The empty name counts too, because draw_sprite gives it a plain rectangle without looking
// anything up.
bool is_own_sprite(std::string_view name) {
  return name.empty() || own_sprite(name) != nullptr;
}

// Built-in names win over an IconBook icon of the same name. With icons null only the built-in
// ones are tried.
void draw_sprite(Painter& p, std::string_view sprite, Vec2 min, Vec2 max, Vec4 colour,
                 const IconBook* icons) {
  const Vec2 size = max - min;
  const float s = std::min(size.x, size.y);
  if (sprite.empty()) {
    p.rect(min, max, colour);
  } else if (const OwnSprite* own = own_sprite(sprite)) {
    own->draw(p, Box{min, max, size, (min + max) * 0.5f, s, s * 0.5f}, colour);
  } else if (const Icon* icon = icons ? icons->find(sprite) : nullptr) {
    draw_icon(p, *icon, min, max, colour);
  } else {
    // An unknown name still draws a plate in its colour, so the element stays visible.
    p.rounded_rect(min, max, s * 0.22f, colour);
  }
}

namespace {

// The shape an image without a sprite gets: buttons look like buttons, boxes smaller
// than the screen get soft corners, screen-wide backdrops stay plain.
std::string_view default_sprite(const Image& image, const Rect& rect, Vec2 screen) {
  if (!image.sprite.empty()) {
    return image.sprite;
  }
  if (image.object().get<Button>()) {
    return "button";
  }
  // The limit is 80% of the screen's area: on 1000 × 500 a 1000 × 390 panel is rounded, but a
  // backdrop over the whole screen falls through to the plain rectangle.
  if (rect.width() * rect.height() < screen.x * screen.y * 0.8f) {
    return "rounded";
  }
  return {};
}

// rect is in screen pixels after placement, and colour already holds the button's tint.
void draw_image(Painter& p, const Image& image, const Rect& rect, Vec4 colour, Vec2 screen,
                const IconBook& icons) {
  Vec2 min = rect.min;
  Vec2 max = rect.max;
  float fill = image.fill();
  std::string_view sprite = default_sprite(image, rect, screen);
  switch (image.fill_method) {
    case FillMethod::none:
      draw_sprite(p, sprite, min, max, colour, &icons);
      break;
    case FillMethod::horizontal:
    case FillMethod::vertical: {
      if (fill <= 0.0f) {
        break;
      }
      Vec2 clip_min = min;
      Vec2 clip_max = max;
      // Horizontal fills grow from the left, vertical ones from the bottom. As y runs down, the
      // latter move the upper edge: a box from y 100 to 200 at fill 0.25 shows 175 to 200.
      if (image.fill_method == FillMethod::horizontal) {
        clip_max.x = min.x + (max.x - min.x) * fill;
      } else {
        clip_min.y = max.y - (max.y - min.y) * fill;
      }
      // A filling bar keeps its round end once it is long enough to have one.
      if (sprite == "bar" && image.fill_method == FillMethod::horizontal &&
          clip_max.x - min.x >= max.y - min.y) {
        // Here the bar itself is made shorter. One of 200 × 20 does so from a fill of 0.1 on;
        // below that it is narrower than it is high and gets clipped like other sprites.
        draw_sprite(p, sprite, min, clip_max, colour, &icons);
        break;
      }
      // The sprite is drawn at full size and cut, so a part-filled icon is not squeezed. The clip
      // has to be lifted afterwards, or it would cut what is painted next.
      p.clip(clip_min, clip_max);
      draw_sprite(p, sprite, min, max, colour, &icons);
      p.no_clip();
      break;
    }
    case FillMethod::radial:
      // Only the ring keeps its own look, with the same 0.18 r thickness as the sprite; any other
      // sprite name is ignored here and shown as a pie.
      if (sprite == "ring") {
        float r = std::min(rect.width(), rect.height()) * 0.5f;
        p.arc(rect.center(), r, r * 0.18f, 0.0f, 2.0f * kPi * fill, colour);
      } else {
        p.pie(min, max, 0.0f, 2.0f * kPi * fill, colour);
      }
      break;
  }
}

void draw_text(Painter& p, const Text& text, const Rect& rect, float scale) {
  if (text.text().empty() || text.lines().empty()) {
    return;
  }
  // Keeps at least 4 pixels however far a world canvas shrinks. The line breaks are not worked out
  // again for the new size.
  float size = std::max(text.size * scale, 4.0f);
  int column = 1;  // 0 left, 1 centre, 2 right
  int row = 1;     // 0 top, 1 middle, 2 bottom
  switch (text.alignment) {
    case TextAlignment::top_left:
      column = 0, row = 0;
      break;
    case TextAlignment::top:
      column = 1, row = 0;
      break;
    case TextAlignment::top_right:
      column = 2, row = 0;
      break;
    case TextAlignment::left:
      column = 0, row = 1;
      break;
    case TextAlignment::center:
      column = 1, row = 1;
      break;
    case TextAlignment::right:
      column = 2, row = 1;
      break;
    case TextAlignment::bottom_left:
      column = 0, row = 2;
      break;
    case TextAlignment::bottom:
      column = 1, row = 2;
      break;
    case TextAlignment::bottom_right:
      column = 2, row = 2;
      break;
  }
  // The lines as the UI system's frame broke them.
  const std::vector<Text::Line>& lines = text.lines();
  float line_height = size * 1.18f;
  float total = line_height * static_cast<float>(lines.size());
  // Two lines at size 20 take 47.2 pixels, so in a box from y 0 to 100 they start at 0, 26.4 or
  // 52.8 for top, middle or bottom. Text taller than its box runs over the edge; nothing clips it.
  float top = row == 0   ? rect.min.y
              : row == 2 ? rect.max.y - total
                         : rect.center().y - total * 0.5f;
  TextAlign align = column == 0   ? TextAlign::left
                    : column == 2 ? TextAlign::right
                                  : TextAlign::centre;
  Vec4 colour = to_vec(text.color);
  colour.a *= text.opacity();
  // Judged on the sum of the channels, at most 3 for ordinary colours: white counts as light, pure
  // red (1.0) does not.
  bool light = colour.r + colour.g + colour.b > 1.6f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Vec2 line_min(rect.min.x, top + line_height * static_cast<float>(i));
    Vec2 line_max(rect.max.x, line_min.y + line_height);
    p.text_in(text.line(lines[i]), line_min, line_max, size, colour, align, light);
  }
}

void draw_joystick(Painter& p, const TouchJoystick& stick, const Rect& rect) {
  Vec2 c = rect.center();
  float r = std::min(rect.width(), rect.height()) * 0.5f;
  p.disc(c, r, {0.0f, 0.0f, 0.0f, 0.22f});
  p.ring(c, r, std::max(2.0f, r * 0.06f), {1.0f, 1.0f, 1.0f, 0.55f});
  // The knob shows where the player steers, whether by the stick, keys or a gamepad.
  Vec2 offset(stick.axis("Horizontal"), stick.axis("Vertical"));
  // Keys can hold both axes at full, and (1,1) has length 1.41; bringing it back to 1 keeps the
  // knob in its circle. Shorter offsets stay as they are, so a slight tilt shows as one.
  if (glm::length(offset) > 1.0f) {
    offset = glm::normalize(offset);
  }
  // Axis up is positive while screen y grows downwards, hence the minus. At full tilt the knob's
  // far edge is at 0.55 r + 0.42 r = 0.97 r, just inside the base.
  Vec2 knob = c + Vec2(offset.x, -offset.y) * (r * 0.55f);
  p.disc(knob + Vec2(0.0f, r * 0.05f), r * 0.45f, {0.0f, 0.0f, 0.0f, 0.25f});
  p.disc(knob, r * 0.42f, {1.0f, 1.0f, 1.0f, 0.85f});
  p.disc(knob - Vec2(r * 0.1f, r * 0.12f), r * 0.18f, {1.0f, 1.0f, 1.0f, 0.6f});
}

void draw_map(Painter& p, const MapDisplay& map, const Rect& rect, const IconBook& icons) {
  Vec2 c = rect.center();
  float r = std::min(rect.width(), rect.height()) * 0.5f;
  p.disc(c + Vec2(0.0f, r * 0.04f), r * 1.02f, {0.0f, 0.0f, 0.0f, 0.25f});
  p.disc(c, r, {0.96f, 0.94f, 0.86f, 1.0f});
  p.disc(c, r * 0.92f, {0.55f, 0.78f, 0.42f, 0.95f});
  p.ring(c, r * 0.6f, std::max(1.0f, r * 0.015f), {1.0f, 1.0f, 1.0f, 0.25f});
  // Keeps the division below from meeting a zero radius.
  float radius = std::max(map.view_radius(), 0.01f);
  for (const MapItem& item : map.markers()) {
    // Map units to pixels, with view_radius on the edge of the green field: for r = 100 and a
    // radius of 50, a marker at 25 lands 46 pixels out, while one at 60 would land at 110.4 and is
    // pulled in to 84.
    Vec2 at = item.map / radius * (r * 0.92f);
    float l = glm::length(at);
    float limit = r * 0.84f;
    if (l > limit) {
      at *= limit / l;  // markers beyond the edge sit on the rim
    }
    Vec2 screen = c + Vec2(at.x, -at.y);
    Vec4 colour = to_vec(item.color);
    float size = r * 0.075f;
    // An item's object is checked for null before the comparison, or a marker without an object
    // would match a map without a centre and vanish.
    if (item.icon == "player" || (item.object.get() && item.object.get() == map.centre())) {
      continue;  // the arrow in the middle is the player
    }
    p.disc(screen, size * 1.3f, {0.0f, 0.0f, 0.0f, 0.45f * colour.a});
    if (item.icon == "dot" || item.icon.empty()) {
      p.disc(screen, size, colour);
    } else {
      // Any sprite name draws that icon ("star", "skull", "heart", "coin", ...).
      draw_sprite(p, item.icon, screen - Vec2(size * 1.4f), screen + Vec2(size * 1.4f), colour,
                  &icons);
    }
  }
  // The player: an arrow pointing the way it faces (up when the map turns with it).
  float heading = 0.0f;
  // When the map turns with the player, or has no centre object, the heading stays 0 and the arrow
  // points up.
  if (!map.turn_with_player) {
    if (Object* centre = map.centre()) {
      Vec3 f = centre->transform().forward();
      // Measured from +z towards +x: facing +z gives 0, up on the map, and facing +x gives a
      // quarter turn, to the right.
      heading = std::atan2(f.x, f.z);
    }
  }
  // Turns clockwise on screen, since y grows downwards: at a quarter turn the tip (0, -1.25a) goes
  // to (1.25a, 0).
  auto turn = [&](Vec2 v) {
    float s = std::sin(heading), co = std::cos(heading);
    return c + Vec2(v.x * co - v.y * s, v.x * s + v.y * co);
  };
  float a = r * 0.16f;
  p.disc(c, a * 1.25f, {1.0f, 1.0f, 1.0f, 0.9f});
  // A navigation arrowhead with a notch at its back, so its tip reads at a glance.
  Vec4 blue{0.16f, 0.45f, 0.95f, 1.0f};
  Vec2 tip = turn({0.0f, -a * 1.25f});
  Vec2 notch = turn({0.0f, a * 0.35f});
  // Two triangles sharing the line from tip to notch, because the notched outline is concave.
  p.tri(tip, turn({a * 0.75f, a * 0.85f}), notch, blue);
  p.tri(tip, notch, turn({-a * 0.75f, a * 0.85f}), blue);
  p.ring(c, r, std::max(2.0f, r * 0.06f), {1.0f, 1.0f, 1.0f, 0.95f});
}

// Splits sticks and maps between the two ways of drawing: those under a canvas come up in the walk
// over laid-out objects, the rest go to draw_free_controls.
bool under_canvas(const Object& object) {
  return canvas_of(object) != nullptr;
}

}  // namespace

namespace {

// Where a canvas tree is drawn: on the screen as laid out, or shrunk onto a point in the
// world.
struct Placement {
  // The root canvas this placement was made for; null also stands for objects under no canvas.
  const Object* canvas = nullptr;
  bool shown = true;
  Vec2 at{0.0f};       // the layout's centre goes here
  float scale = 1.0f;  // layout pixels to screen pixels
  Vec2 centre{0.0f};
  Rect map(const Rect& r) const {
    // A screen canvas takes this way out, so its rectangles stay exactly as laid out, with no
    // rounding from the arithmetic below.
    if (scale == 1.0f && at == centre) {
      return r;
    }
    // With the layout's centre at (400,300), at = (100,100) and a scale of 0.1, the layout point
    // (500,300) lands on (110,100).
    return Rect{at + (r.min - centre) * scale, at + (r.max - centre) * scale};
  }
};

Placement place_canvas(const Object* canvas, int width, int height, const View* view) {
  Placement p;
  p.canvas = canvas;
  p.centre = Vec2(static_cast<float>(width), static_cast<float>(height)) * 0.5f;
  p.at = p.centre;
  // Screen canvases, and objects without one, keep the defaults: scale 1 about the screen's
  // centre, which maps a rectangle to itself.
  if (!canvas || !drawn_in_world(*canvas)) {
    return p;
  }
  // Without a view there is no telling where a world canvas falls on the screen, so its tree is
  // left out.
  if (!view) {
    p.shown = false;
    return p;
  }
  const Vec2 layout = canvas->get<Canvas>()->screen_size();
  p.centre = layout * 0.5f;
  Vec3 where = canvas->transform().position();
  Vec2 screen, edge;
  // The second point lies one canvas width to the eye's right, so its pixel distance from the
  // first is the canvas's width as seen: it shrinks with distance and the canvas faces the eye
  // from any side. If either point is behind the eye the canvas is hidden.
  if (!view->to_screen(where, width, height, screen) ||
      !view->to_screen(where + view->right * kWorldCanvasWidth, width, height, edge)) {
    p.shown = false;
    return p;
  }
  p.at = screen;
  // A layout 1000 pixels wide whose two points fall 200 pixels apart is drawn at 0.2. The lower
  // bound of 1 guards against a layout of no width.
  p.scale = glm::length(edge - screen) / std::max(layout.x, 1.0f);
  p.shown = p.scale > 1e-3f;
  return p;
}

}  // namespace

// view may be null, which leaves out the canvases that stand in the world. In a world without a
// UiSystem nothing is drawn, not even the sticks and maps outside canvases.
void draw_ui(const World& world, Painter& painter, int width, int height, const View* view) {
  const auto* ui = world.system<UiSystem>();
  if (!ui) {
    return;
  }
  const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  // Sticks and maps that no canvas places get their corners, over the world's canvases
  // (drawn first) and under the screen's.
  bool free_controls_drawn = false;
  auto draw_free_controls = [&] {
    free_controls_drawn = true;
    for (const Component* c : world.find_all<TouchJoystick>()) {
      if (c && c->live() && !under_canvas(c->object())) {
        const auto* stick = static_cast<const TouchJoystick*>(c);
        draw_joystick(painter, *stick, joystick_rect(*stick, screen));
      }
    }
    for (const Component* c : world.find_all<MapDisplay>()) {
      if (c && c->live() && !under_canvas(c->object())) {
        draw_map(painter, *static_cast<const MapDisplay*>(c),
                 corner_square(screen, false, true, 0.3f, 0.03f), ui->icons());
      }
    }
  };
  // Starts as the identity for a null canvas, so objects under no canvas are drawn as laid out
  // without calling place_canvas.
  Placement placement;
  for (const ObjectRef& ref : ui->laid_out()) {
    const Object* object = ref.get();
    if (!object) {
      continue;  // removed since the frame laid it out
    }
    const Object* canvas = root_canvas_of(*object);
    // Objects of one canvas tree that follow each other share a placement, which saves projecting
    // the canvas for each of them.
    if (canvas != placement.canvas) {
      placement = place_canvas(canvas, width, height, view);
      // The first canvas that is not in the world sets off the free controls, before any of its
      // own objects is painted. The flag keeps later canvases from drawing them again.
      if (!free_controls_drawn && !(canvas && drawn_in_world(*canvas))) {
        draw_free_controls();
      }
    }
    if (!placement.shown) {
      continue;
    }
    Rect rect = placement.map(screen_rect_of(*object));
    // One object may carry several of these; the order of the four checks puts its text on top of
    // its image.
    if (auto* image = object->get<Image>(); image && image->live() && image->drawn()) {
      Color tint = kWhite;
      // A disabled button leaves the tint white, so the image shows its own colour.
      if (auto* button = object->get<Button>(); button && button->enabled()) {
        tint = button->current_tint();
      }
      draw_image(painter, *image, rect, to_vec(image->color * tint), screen, ui->icons());
    }
    if (auto* stick = object->get<TouchJoystick>(); stick && stick->live()) {
      draw_joystick(painter, *stick, rect);
    }
    if (auto* map = object->get<MapDisplay>(); map && map->live()) {
      draw_map(painter, *map, rect, ui->icons());
    }
    if (auto* text = object->get<Text>(); text && text->live()) {
      Canvas* own = canvas_of(*object);
      // The two scales multiply: size 20 on a canvas scaled 1.5 and placed at 0.2 comes out at 6
      // pixels.
      draw_text(painter, *text, rect, (own ? own->scale() : 1.0f) * placement.scale);
    }
  }
  // No screen canvas came up in the walk, so the free controls go last, over the world's canvases.
  if (!free_controls_drawn) {
    draw_free_controls();
  }
}

}  // namespace wb
