#pragma once
// The UI font: a TrueType file baked once into a greyscale atlas with stb_truetype, laid
// out as quads for the UI painter. CPU side; the painter uploads the atlas.
//
// Glyphs are baked at kBakeSize pixels and scaled to the size asked for. Characters
// outside printable ASCII and Latin-1 show as '?'. Text is UTF-8.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace wb {

class Font {
 public:
  static constexpr float kBakeSize = 48.0f;
  static constexpr int kAtlasSize = 1024;

  // nullptr when the file cannot be read or is not a font.
  static std::unique_ptr<Font> load(const std::filesystem::path& file);
  // The font the program ships with: $WB_FONT when set, else the DejaVu Sans found at
  // build time. nullptr (and a log line) when there is none.
  static std::unique_ptr<Font> load_default();
  ~Font();

  // kAtlasSize × kAtlasSize coverage bytes. The bottom-right 4 × 4 texels are solid, so
  // plain shapes can share the atlas with text.
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  Vec2 solid_uv() const;

  struct Quad {
    Vec2 min, max;        // pixels, y down
    Vec2 uv_min, uv_max;  // atlas coordinates
  };
  // Quads of a line of text whose baseline starts at `origin`, at `size` pixels. Returns
  // the advance (width).
  float layout(std::string_view text, Vec2 origin, float size, std::vector<Quad>* out) const;
  float width(std::string_view text, float size) const { return layout(text, {}, size, nullptr); }
  // Distance from the baseline up to the top of capitals / down to descenders, per pixel of size.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }

 private:
  Font() = default;
  struct Glyph;
  std::vector<std::uint8_t> file_;
  std::vector<std::uint8_t> atlas_;
  std::vector<std::uint8_t> glyphs_;  // packed char data, opaque
  float ascent_ = 0.8f;
  float descent_ = 0.2f;
};

// Decodes the next code point of UTF-8 text at `i` and moves past it; '?' for bad bytes.
std::uint32_t next_code_point(std::string_view text, std::size_t& i);

}  // namespace wb
