/*
 * Describes Image and Text to the registry, and holds the two accessors that guard against bad
 * input: the fill clamp and the cutting of a laid-out line from its text.
 */
#include "engine/ui/elements.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.hpp"

namespace wb {

const TypeInfo& Image::static_type() {
  static const TypeInfo info = describe<Image>("Image")
                                   .field("color", &Image::color)
                                   .property("fill", &Image::fill, &Image::set_fill)
                                   .enum_field("fill_method", &Image::fill_method,
                                               {"none", "horizontal", "vertical", "radial"})
                                   .field("sprite", &Image::sprite)
                                   .field("catch_pointer", &Image::catch_pointer)
                                   .build();
  return info;
}

void Image::set_fill(float fill) {
  // NaN needs its own test: it fails both comparisons and would otherwise be stored by the last
  // branch. -0.2 gives 0, 1.5 gives 1 and 0.3 stays.
  if (std::isnan(fill) || fill <= 0.0f) {
    fill_ = 0.0f;
  } else if (fill >= 1.0f) {
    fill_ = 1.0f;
  } else {
    fill_ = fill;
  }
}

std::string_view Text::line(const Line& line) const {
  // substr throws for a start past the end, hence the min: in a text of 4 characters, a line
  // beginning at 6 gives an empty view. A length that runs too far is cut by substr itself. The
  // view points into text_, so it must not be kept across a change of text.
  return std::string_view(text_).substr(std::min<std::size_t>(line.begin, text_.size()),
                                        line.length);
}

const TypeInfo& Text::static_type() {
  static const TypeInfo info = describe<Text>("Text")
                                   .field("text", &Text::text_)
                                   .field("size", &Text::size)
                                   .enum_field("alignment", &Text::alignment,
                                               {"top_left", "top", "top_right", "left", "center",
                                                "right", "bottom_left", "bottom", "bottom_right"})
                                   .field("color", &Text::color)
                                   .build();
  return info;
}

}  // namespace wb
