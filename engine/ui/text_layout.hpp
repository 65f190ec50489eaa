#pragma once
// Breaking text into lines: at '\n', and at spaces where a line would run wider than its
// room. The UiSystem lays out every shown Text this way in its frame; the ad view lays out
// its own texts with the same rule.

#include <string_view>

namespace wb {

// How wide a line of text is at a font size, in pixels: the UI font's metrics. The face that
// draws gives its font to the UiSystem (ui_system.hpp); a world without one draws nothing
// and measures nothing.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual float text_width(std::string_view text, float size) const = 0;
};

// Calls `line(piece)` for each line of `text`, each a piece of `text`: split at '\n', and
// wrapped at spaces where a line would be wider than `room` pixels at `size` (a word wider
// than the room stays whole on a line of its own). Without a measure lines only split at
// '\n'. Allocates nothing.
template <typename OnLine>
void for_each_line(std::string_view text, float size, float room, const TextMeasure* measure,
                   OnLine&& line) {
  std::string_view rest = text;
  while (true) {
    const std::size_t nl = rest.find('\n');
    std::string_view paragraph = rest.substr(0, nl);
    while (measure && measure->text_width(paragraph, size) > room) {
      // The longest run of whole words that fits.
      std::size_t cut = std::string_view::npos;
      for (std::size_t at = paragraph.find(' '); at != std::string_view::npos;
           at = paragraph.find(' ', at + 1)) {
        if (measure->text_width(paragraph.substr(0, at), size) > room) {
          break;
        }
        cut = at;
      }
      if (cut == std::string_view::npos) {
        cut = paragraph.find(' ');  // the first word is wider than the line: it goes alone
        if (cut == std::string_view::npos) {
          break;
        }
      }
      line(paragraph.substr(0, cut));
      paragraph = paragraph.substr(cut + 1);
    }
    line(paragraph);
    if (nl == std::string_view::npos) {
      return;
    }
    rest = rest.substr(nl + 1);
  }
}

}  // namespace wb
