#pragma once
// 2D drawing in window pixels (origin top left, y down) for the UI pass, the console and
// the ad view: rectangles, rounded rectangles, discs, pie slices (radial fills) and text.
// Shapes are batched and drawn in the order given when flush() runs.
//
// Main thread, with the window's GL context current.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/text_layout.hpp"

namespace wb {

enum class TextAlign { left, centre, right };

// What the last pass (begin() to flush()) drew, and in how many draw calls.
struct PainterStats {
  int draw_calls = 0;  // one per run of shapes between clip changes
  int shapes = 0;      // rectangles, discs, rings, pies, triangles, quads, arcs and glyphs
  int triangles = 0;
};

// Its text widths are the UI's text measure: the UiSystem lays text out with the font that
// draws it.
class Painter final : public TextMeasure {
 public:
  // nullptr with `error` set when the shaders do not build; a missing font leaves text out.
  static std::unique_ptr<Painter> create(bool es, std::string& error);
  ~Painter() override;
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Starts a pass over a target of this many pixels.
  void begin(int width, int height);
  // Draws everything given since begin() and ends the pass.
  void flush();

  void rect(Vec2 min, Vec2 max, Vec4 colour);
  // Corners rounded by `radius` pixels (clamped to half the shorter side).
  void rounded_rect(Vec2 min, Vec2 max, float radius, Vec4 colour);
  void disc(Vec2 centre, float radius, Vec4 colour);
  void ring(Vec2 centre, float radius, float thickness, Vec4 colour);
  // A pie slice from `start` (radians, 0 = up, clockwise) over `sweep` radians, inside
  // the rectangle's ellipse: a radial fill.
  void pie(Vec2 min, Vec2 max, float start, float sweep, Vec4 colour);
  void tri(Vec2 a, Vec2 b, Vec2 c, Vec4 colour);
  void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec4 colour);
  // Part of a ring: from `start` (radians, 0 = up, clockwise) over `sweep`.
  void arc(Vec2 centre, float radius, float thickness, float start, float sweep, Vec4 colour);
  // A line of text with its baseline at `origin.y`, aligned on `origin.x`.
  void text(std::string_view text, Vec2 origin, float size, Vec4 colour,
            TextAlign align = TextAlign::left);
  // Text centred in the box vertically and aligned horizontally, with a soft dark shadow.
  void text_in(std::string_view text, Vec2 min, Vec2 max, float size, Vec4 colour,
               TextAlign align = TextAlign::centre, bool shadow = true);
  float text_width(std::string_view text, float size) const override;
  const PainterStats& stats() const { return stats_; }
  const Font* font() const { return font_.get(); }

  // Scissor: shapes given until the next clip() are cut to the rectangle (none: off).
  void clip(Vec2 min, Vec2 max);
  void no_clip();

 private:
  Painter() = default;
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    std::uint32_t colour;
  };
  struct Batch {
    std::size_t first;
    std::size_t count;
    bool clipped;
    Vec2 clip_min, clip_max;
  };
  void triangle(Vec2 a, Vec2 b, Vec2 c, std::uint32_t colour);
  void fan(Vec2 centre, Vec2 radii, float start, float sweep, int segments, std::uint32_t colour);
  void next_batch();

  std::unique_ptr<Font> font_;
  Vec2 solid_uv_{0.0f};
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
  int screen_location_ = -1;
  int width_ = 1, height_ = 1;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<Font::Quad> quads_;
  PainterStats stats_;
  PainterStats drawing_;  // of the pass under way
};

// Packs an RGBA colour (components 0..1) into the painter's vertex colour.
std::uint32_t pack_colour(Vec4 colour);

}  // namespace wb
