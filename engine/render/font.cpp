/*
 * Turns a TrueType file into one coverage atlas plus a table of packed glyph records, then uses
 * that table to place text. Loading does all the rasterising; afterwards layout() only decodes
 * UTF-8, looks up records and scales them, so one atlas serves each text size. The lookup and the
 * baking must agree on the order of the two character ranges in the table. Measuring and drawing
 * share layout(), which keeps widths equal to what is painted.
 */
#include "engine/render/font.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/log/log.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace wb {

namespace {

// Printable ASCII, then Latin-1.
constexpr int kFirstA = 32, kCountA = 95;
// Starts at 160 because 127 to 159 are control codes with no glyphs to bake.
constexpr int kFirstB = 160, kCountB = 96;

// The table holds the first range and then the second with no gap: 'A' (65) is entry 33, and é
// (233) is entry 95 + 73 = 168. Any other code point gets the entry for '?', so the result is
// never null once a font has loaded.
const stbtt_packedchar* glyph_of(const std::vector<std::uint8_t>& glyphs, std::uint32_t cp) {
  auto* chars = reinterpret_cast<const stbtt_packedchar*>(glyphs.data());
  if (cp >= kFirstA && cp < static_cast<std::uint32_t>(kFirstA + kCountA)) {
    return chars + (cp - kFirstA);
  }
  if (cp >= kFirstB && cp < static_cast<std::uint32_t>(kFirstB + kCountB)) {
    return chars + kCountA + (cp - kFirstB);
  }
  return chars + ('?' - kFirstA);
}

}  // namespace

// Needs i < text.size(). It moves forward by at least one byte on each call, so a loop over bad
// text still ends.
std::uint32_t next_code_point(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
  // start a character.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return '?';
  }
  // Strips the length marker from the lead byte, leaving 5, 4 or 3 payload bits. For é, bytes C3
  // A9, that leaves 3, and the loop below makes 3 * 64 + 41 = 233.
  std::uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Skips only the lead byte, so the byte that broke the sequence is decoded afresh by the
      // next call.
      ++i;
      return '?';
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // stb_truetype is given a pointer without a length, so a file too short to hold a header is
  // turned away first.
  if (font->file_.size() < 64) {
    return nullptr;
  }
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, font->file_.data(),
                      stbtt_GetFontOffsetForIndex(font->file_.data(), 0))) {
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  // Stored per pixel of text size. The scale maps ascent minus descent to kBakeSize, so the two
  // values add up to 1: 1900 and -500 font units give about 0.79 and 0.21. The descent is negative
  // in the font, hence the sign change.
  font->ascent_ = static_cast<float>(ascent) * scale / kBakeSize;
  font->descent_ = static_cast<float>(-descent) * scale / kBakeSize;

  font->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  font->glyphs_.assign(sizeof(stbtt_packedchar) * (kCountA + kCountB), 0);
  auto* chars = reinterpret_cast<stbtt_packedchar*>(font->glyphs_.data());
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, font->atlas_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
    return nullptr;
  }
  // Glyphs are rasterised at twice the resolution each way, which keeps them smoother at
  // fractional positions. The packed offsets stay in kBakeSize pixels, so layout() needs no
  // correction.
  stbtt_PackSetOversampling(&pack, 2, 2);
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = kBakeSize;
  ranges[0].first_unicode_codepoint_in_range = kFirstA;
  ranges[0].num_chars = kCountA;
  ranges[0].chardata_for_range = chars;
  ranges[1].font_size = kBakeSize;
  ranges[1].first_unicode_codepoint_in_range = kFirstB;
  ranges[1].num_chars = kCountB;
  ranges[1].chardata_for_range = chars + kCountA;
  int packed = stbtt_PackFontRanges(&pack, font->file_.data(), 0, ranges, 2);
  stbtt_PackEnd(&pack);
  // Zero means that some glyph did not fit the atlas; the font is then refused as a whole.
  if (!packed) {
    return nullptr;
  }
  // Must come after packing, because stbtt_PackBegin clears the atlas.
  for (int y = kAtlasSize - 4; y < kAtlasSize; ++y) {
    for (int x = kAtlasSize - 4; x < kAtlasSize; ++x) {
      font->atlas_[static_cast<std::size_t>(y) * kAtlasSize + static_cast<std::size_t>(x)] = 255;
    }
  }
  return font;
}

std::unique_ptr<Font> Font::load_default() {
  // An empty variable counts as unset. A font that fails to load is logged, and the built-in one
  // is tried next.
  if (const char* env = std::getenv("WB_FONT"); env && *env) {
    if (auto font = load(env)) {
      return font;
    }
    log_warning("render: cannot read the font {} named by WB_FONT", env);
  }
#ifdef WB_FONT_FILE
  if (auto font = load(WB_FONT_FILE)) {
    return font;
  }
  log_error("render: cannot read the UI font {}", WB_FONT_FILE);
#else
  log_error("render: no UI font was found when the program was built");
#endif
  return nullptr;
}

Vec2 Font::solid_uv() const {
  // The middle of the solid 4 by 4 block, 1022 / 1024, so linear filtering blends only solid
  // texels.
  float c = (static_cast<float>(kAtlasSize) - 2.0f) / static_cast<float>(kAtlasSize);
  return {c, c};
}

// A null `out` only measures. There are no line breaks or kerning: a newline shows as '?'.
float Font::layout(std::string_view text, Vec2 origin, float size, std::vector<Quad>* out) const {
  float scale = size / kBakeSize;
  float x = 0.0f;
  float y = 0.0f;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = next_code_point(text, i);
    const stbtt_packedchar* g = glyph_of(glyphs_, cp);
    // A space has nothing to draw but still moves the pen below.
    if (out && cp != ' ') {
      Quad q;
      q.min = origin + Vec2(x + g->xoff * scale, y + g->yoff * scale);
      q.max = origin + Vec2(x + g->xoff2 * scale, y + g->yoff2 * scale);
      q.uv_min = Vec2(g->x0, g->y0) / static_cast<float>(kAtlasSize);
      q.uv_max = Vec2(g->x1, g->y1) / static_cast<float>(kAtlasSize);
      out->push_back(q);
    }
    x += g->xadvance * scale;
  }
  return x;
}

}  // namespace wb
