#pragma once
// What a UI object shows: "Image" (a coloured, optionally filled sprite) and "Text".
// Both are drawn in the object's screen rectangle (layout.hpp) by the renderer. Main thread
// only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_values.hpp"

namespace wb {

// How much of an image shows: none (all of it), horizontal (from the left edge),
// vertical (from the bottom edge) or radial (clockwise from the top).
enum class FillMethod { none, horizontal, vertical, radial };

// "Image". Registry fields: "color", "fill", "fill_method", "sprite", "catch_pointer".
class Image final : public Component {
  WB_TYPE(Image)
 public:
  Color color = kWhite;
  FillMethod fill_method = FillMethod::none;
  std::string sprite;         // the picture's name; empty: a plain rectangle of `color`
  bool catch_pointer = true;  // takes pointer input: it reaches buttons under it only
                              // through the image's own object and its ancestors

  // The fill amount, 0..1 (1 by default). Health and loading bars are images whose fill
  // the game tests for exactly 0 and exactly 1.
  float fill() const { return fill_; }
  // Clamps to 0..1 exactly: anything below 0 gives 0, anything above 1 gives 1, NaN gives 0.
  void set_fill(float fill);

  // Whether the draw shows it, as the UiSystem's frame decided: a lock picture on a button
  // shows only while the button is locked (not interactable); every other shown image shows.
  bool drawn() const { return drawn_; }

 private:
  friend class UiSystem;
  float fill_ = 1.0f;
  bool drawn_ = true;
};

enum class TextAlignment {
  top_left,
  top,
  top_right,
  left,
  center,
  right,
  bottom_left,
  bottom,
  bottom_right,
};

// "Text": a label. Registry fields: "text", "size", "alignment", "color".
class Text final : public Component {
  WB_TYPE(Text)
 public:
  float size = 32.0f;  // font size in reference pixels
  TextAlignment alignment = TextAlignment::center;
  Color color = kBlack;

  const std::string& text() const { return text_; }
  // A new text drops the lines laid out for the old one until the next frame lays it out.
  void set_text(std::string text) {
    text_ = std::move(text);
    lines_.clear();
  }

  // The text as the UiSystem's frame laid it out for its screen (the draw only reads it):
  // its lines, each a piece of text() (split at '\n' and wrapped at spaces to the
  // rectangle's width), and how much of it shows (a locked button's caption dims).
  struct Line {
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
  };
  const std::vector<Line>& lines() const { return lines_; }
  std::string_view line(const Line& line) const;
  float opacity() const { return opacity_; }

 private:
  friend class UiSystem;
  std::string text_;
  std::vector<Line> lines_;
  float opacity_ = 1.0f;
};

}  // namespace wb
