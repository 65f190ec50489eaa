// The UI system decides in its frame what the draw shows: the order, every text's lines and
// opacity, whether a lock picture shows. The draw only reads it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text_layout.hpp"
#include "ui_world.hpp"

namespace wb::test {
namespace {

// A font whose every character is half the size wide.
class EvenFont final : public TextMeasure {
 public:
  float text_width(std::string_view text, float size) const override {
    return static_cast<float>(text.size()) * size * 0.5f;
  }
};

// The lines for_each_line gives, appended to `out`.
void wrap_text(std::string_view text, float size, float room, const TextMeasure* measure,
               std::vector<std::string_view>& out) {
  for_each_line(text, size, room, measure,
                [&out](std::string_view piece) { out.push_back(piece); });
}

TEST(WrapText, SplitsAtLineBreaksAndWrapsAtSpacesWithinTheRoom) {
  const EvenFont font;
  struct Case {
    const char* text;
    float room;  // at size 10: 5 pixels a character
    const TextMeasure* measure;
    std::vector<std::string_view> lines;
  };
  const Case cases[] = {
      {"one line", 100, &font, {"one line"}},
      {"two\nlines", 100, &font, {"two", "lines"}},
      {"walk up to the fox", 50, &font, {"walk up to", "the fox"}},
      {"walk up to the fox", 20, &font, {"walk", "up", "to", "the", "fox"}},
      {"unbreakable word", 30, &font, {"unbreakable", "word"}},
      {"unbreakable", 30, &font, {"unbreakable"}},
      {"", 30, &font, {""}},
      {"a\n\nb", 30, &font, {"a", "", "b"}},
      {"no measure wraps nothing\nbut breaks",
       10,
       nullptr,
       {"no measure wraps nothing", "but breaks"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> out;
    wrap_text(c.text, 10.0f, c.room, c.measure, out);
    EXPECT_EQ(out, c.lines) << c.text;
  }
}

std::vector<std::string_view> lines_of(const Text& text) {
  std::vector<std::string_view> out;
  for (const Text::Line& line : text.lines()) {
    out.push_back(text.line(line));
  }
  return out;
}

TEST(FrameLayout, TheFrameDecidesTheLinesTheLockAndTheDimmedCaption) {
  UiWorld w;
  const EvenFont font;
  w.ui->set_text_measure(&font);
  Button& level = w.button("Level", *w.canvas_object, 100, 100, 200, 200);
  Object& lock = w.place("Lock", level.object(), 50, 50, 100, 100);
  Image& padlock = lock.add<Image>();
  padlock.sprite = std::string(UiSystem::kLockSprite);
  Text& caption = w.place("Caption", level.object(), 0, 0, 200, 60).add<Text>();
  caption.size = 20;  // 10 pixels a character: 20 characters a line
  caption.set_text("Clear level one to open this");
  Object& free_picture = w.place("Lock2", *w.canvas_object, 400, 100, 100, 100);
  free_picture.add<Image>().sprite = std::string(UiSystem::kLockSprite);
  w.world.awaken(*w.canvas_object);
  EXPECT_TRUE(caption.lines().empty()) << "nothing is laid out before a frame";

  w.world.frame(1.0 / 60.0);
  ASSERT_FALSE(w.ui->laid_out().empty());
  EXPECT_EQ(w.ui->laid_out().front().get(), w.canvas_object);
  EXPECT_EQ(w.ui->laid_out().size(), w.ui->draw_list().size());
  EXPECT_FALSE(padlock.drawn()) << "an open button hides its lock";
  EXPECT_TRUE(free_picture.get<Image>()->drawn()) << "a lock on no button is a picture";
  EXPECT_EQ(lines_of(caption), (std::vector<std::string_view>{"Clear level one to", "open this"}));
  EXPECT_FLOAT_EQ(caption.opacity(), 1.0f);

  level.set_interactable(false);
  caption.set_text("Locked");
  EXPECT_TRUE(caption.lines().empty()) << "a new text waits for the next frame";
  EXPECT_FALSE(padlock.drawn()) << "the draw keeps the frame's decision until the next frame";
  w.world.frame(1.0 / 60.0);
  EXPECT_TRUE(padlock.drawn());
  EXPECT_EQ(lines_of(caption), (std::vector<std::string_view>{"Locked"}));
  EXPECT_LT(caption.opacity(), 0.5f) << "a locked button's caption dims";

  // An object removed during a frame goes after the frame laid it out: the draw finds it
  // gone, not freed memory.
  w.world.remove(free_picture);
  w.world.frame(1.0 / 60.0);
  auto gone = [&] {
    int n = 0;
    for (const ObjectRef& ref : w.ui->laid_out()) {
      n += ref.get() ? 0 : 1;
    }
    return n;
  };
  EXPECT_EQ(gone(), 1);
  w.world.frame(1.0 / 60.0);
  EXPECT_EQ(gone(), 0);
}

}  // namespace
}  // namespace wb::test
