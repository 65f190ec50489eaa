/*
 * Edits a command line, hands it to the interpreter and shows the output from the newest line
 * upwards. submit() echoes the line through print(), stores it in the history and then runs it.
 * scroll_ counts the newer lines hidden below the view; print() and the paging methods keep it
 * below the number of lines, which draw() relies on when it offsets its iterator.
 */
#include "app/console.hpp"

#include <algorithm>

namespace app {

Console::Console(CommandInterpreter& commands) : commands_(commands) {
  print("console: type a runner command (frames, click, get, set, pref, load, ...); ` closes");
}

void Console::type(std::string_view text) {
  for (char c : text) {
    // The backquote opens and closes the console; it never becomes part of a command.
    if (c != '`' && c != '\n' && c != '\r' && input_.size() < 512) {
      input_.push_back(c);
    }
  }
}

void Console::backspace() {
  // Drop a whole UTF-8 sequence.
  while (!input_.empty()) {
    unsigned char c = static_cast<unsigned char>(input_.back());
    input_.pop_back();
    // Continuation bytes look like 10xxxxxx, so the loop ends once the lead byte is gone: C3 A9
    // loses A9, then C3.
    if ((c & 0xC0) != 0x80) {
      break;
    }
  }
}

void Console::history_up() {
  if (history_.empty()) {
    return;
  }
  // history_at_ equals history_.size() on a fresh prompt, so the first step lands on the newest
  // entry; at 0 it stays on the oldest.
  if (history_at_ > 0) {
    --history_at_;
  }
  input_ = history_[history_at_];
}

void Console::history_down() {
  if (history_at_ + 1 < history_.size()) {
    ++history_at_;
    input_ = history_[history_at_];
  } else {
    history_at_ = history_.size();
    input_.clear();
  }
}

void Console::submit() {
  std::string line = input_;
  input_.clear();
  scroll_ = 0;
  if (line.find_first_not_of(" \t") == std::string::npos) {
    return;
  }
  print("> " + line);
  if (history_.empty() || history_.back() != line) {
    history_.push_back(line);
  }
  history_at_ = history_.size();
  // An error has been printed by the interpreter; the console simply goes on. The game
  // runs on by itself while lines are typed, so the frames `frames` and `wait` ask for pass
  // anyway.
  commands_.run_line(line, ++line_number_);
  commands_.take_frames_asked();
}

void Console::print(std::string_view line) {
  lines_.emplace_back(line);
  // A scrolled view moves one further from the new end to keep its place. At the oldest line of a
  // full list the clamp below pulls it back: 199 becomes 200, then 199.
  if (scroll_ > 0) {
    ++scroll_;
  }
  while (lines_.size() > kMaxLines) {
    lines_.pop_front();
  }
  scroll_ = std::min(scroll_, lines_.empty() ? 0 : lines_.size() - 1);
}

void Console::page_up() {
  scroll_ = std::min(scroll_ + kPageLines, lines_.empty() ? 0 : lines_.size() - 1);
}

void Console::page_down() {
  // scroll_ is unsigned, so it is compared before subtracting: 14 gives 4, and 4 gives 0.
  scroll_ = scroll_ > kPageLines ? scroll_ - kPageLines : 0;
}

void Console::draw(wb::Painter& painter, int width, int height) const {
  if (!open_) {
    return;
  }
  float w = static_cast<float>(width);
  float h = static_cast<float>(height) * 0.45f;
  float size = std::clamp(static_cast<float>(height) / 36.0f, 13.0f, 30.0f);
  float line = size * 1.25f;
  painter.rect({0.0f, 0.0f}, {w, h}, {0.04f, 0.05f, 0.09f, 0.86f});
  painter.rect({0.0f, h - 2.0f}, {w, h}, {0.45f, 0.85f, 0.55f, 0.9f});
  float margin = size * 0.6f;
  float prompt_y = h - line * 0.45f;
  std::string prompt = "> " + input_ + "_";
  painter.text(prompt, {margin, prompt_y}, size, {0.6f, 1.0f, 0.65f, 1.0f});
  float y = prompt_y - line * 1.2f;
  if (scroll_ > 0) {
    std::string more = "-- " + std::to_string(scroll_) + " newer lines below (Page Down) --";
    painter.text(more, {margin, y}, size, {0.6f, 1.0f, 0.65f, 1.0f});
    y -= line;
  }
  auto first = lines_.rbegin() + static_cast<std::ptrdiff_t>(scroll_);
  // At height 720 the text size is 20 and a row 25, so without the scroll notice y starts at
  // 282.75 and 11 rows fit above the 12.5 cut-off.
  for (auto it = first; it != lines_.rend() && y > line * 0.5f; ++it) {
    bool error = it->rfind("error:", 0) == 0;
    bool echo = it->rfind("> ", 0) == 0;
    wb::Vec4 colour = error  ? wb::Vec4(1.0f, 0.5f, 0.45f, 1.0f)
                      : echo ? wb::Vec4(0.7f, 0.75f, 0.85f, 1.0f)
                             : wb::Vec4(0.95f, 0.95f, 0.92f, 1.0f);
    painter.text(*it, {margin, y}, size, colour);
    y -= line;
  }
}

}  // namespace app
