/*
 * Collects 2D shapes and text as coloured triangles in one vertex list and draws them all in
 * flush(). Shape calls end in triangle(), which points at a solid spot of the font atlas, while
 * text uses glyph coordinates in the same texture; one program and one texture therefore serve
 * both, and only clip changes split the list into batches. Calls belong between begin() and
 * flush(): begin() opens the first batch, and flush() closes the last one, publishes the counters
 * and empties the lists.
 */
#include "engine/render/painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gpu.hpp"

namespace wb {

namespace {

// Maps pixels with y down to clip space with y up: on a 1280 by 720 target, (640, 180) becomes (0,
// 0.5). The version line is added by gpu::build_program.
constexpr std::string_view kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  vec2 ndc = a_position / u_screen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The atlas has one channel, coverage, which scales alpha alone. At the solid spot it is 1, so
// plain shapes keep their own colour.
constexpr std::string_view kFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_atlas;
out vec4 o_colour;
void main() {
  o_colour = vec4(v_colour.rgb, v_colour.a * texture(u_atlas, v_uv).r);
}
)";

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

// Red goes in the lowest byte, so on a little-endian machine memory holds r, g, b, a as the vertex
// attribute reads them. Components are clamped and rounded: (1, 0.5, 0, 1) packs to 0xFF0080FF.
std::uint32_t pack_colour(Vec4 c) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// On failure the half-built painter is destroyed with its GL names still 0, which the glDelete
// calls ignore.
std::unique_ptr<Painter> Painter::create(bool es, std::string& error) {
  std::unique_ptr<Painter> p(new Painter());
  p->program_ = gpu::build_program(kVertex, kFragment, es, error);
  if (!p->program_) {
    return nullptr;
  }
  p->screen_location_ = glGetUniformLocation(p->program_, "u_screen");
  p->font_ = Font::load_default();

  glGenVertexArrays(1, &p->vao_);
  glGenBuffers(1, &p->vbo_);
  glBindVertexArray(p->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, p->vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps the bytes 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, colour)));
  glBindVertexArray(0);

  glGenTextures(1, &p->texture_);
  glBindTexture(GL_TEXTURE_2D, p->texture_);
  // The 2 by 2 fallback below has rows of two bytes; with the default alignment of 4, GL would
  // read past its array. The setting stays in the context afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (p->font_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, p->font_->atlas().data());
    p->solid_uv_ = p->font_->solid_uv();
  } else {
    // Without a font a small white texture stands in, so shapes still draw through the same
    // shader.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 2, 2, 0, GL_RED, GL_UNSIGNED_BYTE, white);
    p->solid_uv_ = Vec2(0.5f);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return p;
}

Painter::~Painter() {
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void Painter::begin(int width, int height) {
  // At least 1, because the vertex shader divides by the size.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  vertices_.clear();
  batches_.clear();
  // There is always an open batch during a pass; its count is filled in only when it closes.
  batches_.push_back({0, 0, false, {}, {}});
  drawing_ = {};
}

// Closes the open batch at the current end of the vertex list and starts an unclipped one there.
// After one rectangle the closed batch has count 6 and the new one starts at 6. It needs a batch
// to be open, so begin() must have run.
void Painter::next_batch() {
  Batch& last = batches_.back();
  last.count = vertices_.size() - last.first;
  batches_.push_back({vertices_.size(), 0, false, {}, {}});
}

// Replaces the previous rectangle; clips do not nest or intersect, and no_clip() does not bring an
// outer one back.
void Painter::clip(Vec2 min, Vec2 max) {
  next_batch();
  batches_.back().clipped = true;
  batches_.back().clip_min = min;
  batches_.back().clip_max = max;
}

void Painter::no_clip() {
  next_batch();
}

// A second call without begin() finds no batches and returns, leaving the stats of the last pass
// in place. Depth test, culling, blending, program and texture stay as set here, so other passes
// must set their own.
void Painter::flush() {
  if (batches_.empty()) {
    return;
  }
  drawing_.triangles = static_cast<int>(vertices_.size() / 3);
  batches_.back().count = vertices_.size() - batches_.back().first;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of 1, so the target's alpha builds up as coverage; with
  // GL_SRC_ALPHA it would be multiplied by itself.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screen_location_, static_cast<float>(width_), static_cast<float>(height_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  for (const Batch& b : batches_) {
    // Clip changes with nothing drawn between them cost no draw call.
    if (b.count == 0) {
      continue;
    }
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      int x = static_cast<int>(std::floor(b.clip_min.x));
      // glScissor counts y from the bottom: on a target 720 high, a clip from y 100 to 300 starts
      // at 420 and is 200 high.
      int y = static_cast<int>(std::floor(static_cast<float>(height_) - b.clip_max.y));
      int w = static_cast<int>(std::ceil(b.clip_max.x - b.clip_min.x));
      int h = static_cast<int>(std::ceil(b.clip_max.y - b.clip_min.y));
      // A negative size is a GL error that would leave the previous scissor in force; zero cuts
      // everything instead.
      glScissor(x, y, std::max(w, 0), std::max(h, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++drawing_.draw_calls;
  }
  stats_ = drawing_;
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  vertices_.clear();
  batches_.clear();
}

// Corner order does not matter, since flush() turns culling off.
void Painter::triangle(Vec2 a, Vec2 b, Vec2 c, std::uint32_t colour) {
  vertices_.push_back({a, solid_uv_, colour});
  vertices_.push_back({b, solid_uv_, colour});
  vertices_.push_back({c, solid_uv_, colour});
}

void Painter::rect(Vec2 min, Vec2 max, Vec4 colour) {
  // Empty or inverted rectangles and invisible colours add no vertices and are not counted.
  if (max.x <= min.x || max.y <= min.y || colour.a <= 0.0f) {
    return;
  }
  ++drawing_.shapes;
  std::uint32_t c = pack_colour(colour);
  triangle(min, {max.x, min.y}, max, c);
  triangle(min, max, {min.x, max.y}, c);
}

// Triangles around `centre`, with angle 0 pointing up and growing clockwise: 0 gives (0, -ry) and
// a quarter turn gives (rx, 0). Callers count the shape and make sure `segments` is at least 1.
void Painter::fan(Vec2 centre, Vec2 radii, float start, float sweep, int segments,
                  std::uint32_t colour) {
  auto at = [&](float angle) {
    return centre + Vec2(std::sin(angle) * radii.x, -std::cos(angle) * radii.y);
  };
  Vec2 previous = at(start);
  for (int i = 1; i <= segments; ++i) {
    Vec2 next = at(start + sweep * static_cast<float>(i) / static_cast<float>(segments));
    triangle(centre, previous, next, colour);
    previous = next;
  }
}

void Painter::rounded_rect(Vec2 min, Vec2 max, float radius, Vec4 colour) {
  if (max.x <= min.x || max.y <= min.y || colour.a <= 0.0f) {
    return;
  }
  // A 100 by 40 box with radius 30 gets 20, which makes its short ends half circles.
  float r = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
  if (r < 0.5f) {
    // rect() counts the shape itself, so this return comes before the counter below.
    rect(min, max, colour);
    return;
  }
  ++drawing_.shapes;
  std::uint32_t c = pack_colour(colour);
  auto quad = [&](Vec2 a, Vec2 b) {
    triangle(a, {b.x, a.y}, b, c);
    triangle(a, b, {a.x, b.y}, c);
  };
  // A full-height middle, two side strips and four corner fans that meet without overlapping; an
  // overlap would show as a darker patch in a translucent colour.
  quad({min.x + r, min.y}, {max.x - r, max.y});
  quad({min.x, min.y + r}, {min.x + r, max.y - r});
  quad({max.x - r, min.y + r}, {max.x, max.y - r});
  const int segments = 6;
  // Clockwise from the top right corner, each fan starting a quarter turn after the one before.
  fan({max.x - r, min.y + r}, {r, r}, 0.0f, kPi * 0.5f, segments, c);
  fan({max.x - r, max.y - r}, {r, r}, kPi * 0.5f, kPi * 0.5f, segments, c);
  fan({min.x + r, max.y - r}, {r, r}, kPi, kPi * 0.5f, segments, c);
  fan({min.x + r, min.y + r}, {r, r}, kPi * 1.5f, kPi * 0.5f, segments, c);
}

void Painter::disc(Vec2 centre, float radius, Vec4 colour) {
  if (radius <= 0.0f || colour.a <= 0.0f) {
    return;
  }
  ++drawing_.shapes;
  // More segments for larger discs: radius 50 gets 40, with 16 as the least and 64 as the most.
  int segments = std::clamp(static_cast<int>(radius * 0.8f), 16, 64);
  fan(centre, {radius, radius}, 0.0f, 2.0f * kPi, segments, pack_colour(colour));
}

void Painter::ring(Vec2 centre, float radius, float thickness, Vec4 colour) {
  if (radius <= 0.0f || thickness <= 0.0f || colour.a <= 0.0f) {
    return;
  }
  ++drawing_.shapes;
  std::uint32_t c = pack_colour(colour);
  int segments = std::clamp(static_cast<int>(radius * 0.8f), 16, 64);
  // A thickness of the radius or more brings the inner edge to the centre, giving a filled disc.
  float inner = std::max(radius - thickness, 0.0f);
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec2 d0(std::sin(a0), -std::cos(a0));
    Vec2 d1(std::sin(a1), -std::cos(a1));
    triangle(centre + d0 * inner, centre + d0 * radius, centre + d1 * radius, c);
    triangle(centre + d0 * inner, centre + d1 * radius, centre + d1 * inner, c);
  }
}

void Painter::tri(Vec2 a, Vec2 b, Vec2 c, Vec4 colour) {
  if (colour.a > 0.0f) {
    ++drawing_.shapes;
    triangle(a, b, c, pack_colour(colour));
  }
}

// Split along the diagonal from a to c, so the corners must be given in order around the outline.
void Painter::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec4 colour) {
  if (colour.a > 0.0f) {
    ++drawing_.shapes;
    std::uint32_t packed = pack_colour(colour);
    triangle(a, b, c, packed);
    triangle(a, c, d, packed);
  }
}

void Painter::arc(Vec2 centre, float radius, float thickness, float start, float sweep,
                  Vec4 colour) {
  if (radius <= 0.0f || thickness <= 0.0f || sweep <= 0.0f || colour.a <= 0.0f) {
    return;
  }
  ++drawing_.shapes;
  std::uint32_t c = pack_colour(colour);
  // About 64 segments to a full turn: a quarter gets 17, and the clamp holds a full turn to 64.
  int segments = std::clamp(static_cast<int>(sweep / (2.0f * kPi) * 64.0f) + 1, 1, 64);
  float inner = std::max(radius - thickness, 0.0f);
  for (int i = 0; i < segments; ++i) {
    float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec2 d0(std::sin(a0), -std::cos(a0));
    Vec2 d1(std::sin(a1), -std::cos(a1));
    triangle(centre + d0 * inner, centre + d0 * radius, centre + d1 * radius, c);
    triangle(centre + d0 * inner, centre + d1 * radius, centre + d1 * inner, c);
  }
}

// In a box that is not square the angle is stretched with the ellipse: an eighth of a turn points
// towards the box's corner, not along 45 degrees.
void Painter::pie(Vec2 min, Vec2 max, float start, float sweep, Vec4 colour) {
  if (sweep <= 0.0f || colour.a <= 0.0f) {
    return;
  }
  ++drawing_.shapes;
  Vec2 radii = (max - min) * 0.5f;
  int segments = std::clamp(static_cast<int>(sweep / (2.0f * kPi) * 48.0f) + 1, 1, 48);
  fan((min + max) * 0.5f, radii, start, sweep, segments, pack_colour(colour));
}

float Painter::text_width(std::string_view text, float size) const {
  return font_ ? font_->width(text, size) : 0.0f;
}

void Painter::text(std::string_view text, Vec2 origin, float size, Vec4 colour, TextAlign align) {
  if (!font_ || text.empty() || colour.a <= 0.0f) {
    return;
  }
  // Alignment needs the width before any quad is placed, so such text is laid out twice.
  if (align != TextAlign::left) {
    float w = font_->width(text, size);
    origin.x -= align == TextAlign::centre ? w * 0.5f : w;
  }
  // A member reused between calls, so its storage is not allocated again for each text.
  quads_.clear();
  font_->layout(text, origin, size, &quads_);
  drawing_.shapes += static_cast<int>(quads_.size());
  std::uint32_t c = pack_colour(colour);
  for (const Font::Quad& q : quads_) {
    Vertex a{q.min, q.uv_min, c};
    Vertex b{{q.max.x, q.min.y}, {q.uv_max.x, q.uv_min.y}, c};
    Vertex d{q.max, q.uv_max, c};
    Vertex e{{q.min.x, q.max.y}, {q.uv_min.x, q.uv_max.y}, c};
    // Six vertices per glyph, two triangles sharing the diagonal from top left to bottom right.
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
  }
}

void Painter::text_in(std::string_view text, Vec2 min, Vec2 max, float size, Vec4 colour,
                      TextAlign align, bool shadow) {
  if (!font_) {
    return;
  }
  float cap = font_->ascent() * size * 0.72f;  // capitals sit a little under the ascent
  // Centres the capitals rather than the whole line height. With ascent 0.8 and size 50, cap is
  // 28.8; in a box from 0 to 100 the baseline falls at 64.4, so capitals span 35.6 to 64.4.
  float baseline = (min.y + max.y) * 0.5f + cap * 0.5f;
  float x = align == TextAlign::left    ? min.x
            : align == TextAlign::right ? max.x
                                        : (min.x + max.x) * 0.5f;
  // The shadow goes first so the text covers it. It fades with the text's alpha, and its glyphs
  // count as shapes too.
  if (shadow) {
    float o = std::max(1.0f, size * 0.06f);
    this->text(text, {x + o, baseline + o}, size, {0.0f, 0.0f, 0.0f, colour.a * 0.45f}, align);
  }
  this->text(text, {x, baseline}, size, colour, align);
}

}  // namespace wb
