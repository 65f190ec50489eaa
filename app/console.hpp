#pragma once
// The in-game console: a line editor over the runner's command interpreter. The backquote
// key opens and closes it; Enter runs the line as a runner command ("pref coins 500",
// "load 2", "get type:gameplay gameplay.health.fill") and the printed lines scroll above
// the prompt. Up and Down walk the lines typed before; Page Up and Page Down scroll back
// through the printed lines and forward again.
//
// Main thread only. Drawing goes through the renderer's painter.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.hpp"
#include "engine/render/painter.hpp"

namespace app {

class Console {
 public:
  static constexpr std::size_t kMaxLines = 200;
  // Lines moved by one Page Up or Page Down.
  static constexpr std::size_t kPageLines = 10;

  explicit Console(CommandInterpreter& commands);

  bool is_open() const { return open_; }
  void toggle() { open_ = !open_; }
  void close() { open_ = false; }

  // Editing keys.
  void type(std::string_view text);
  void backspace();
  void history_up();
  void history_down();
  // Runs the line typed so far, clears it and scrolls back to the newest lines.
  void submit();
  // Scrolls back (towards older lines) and forward again by kPageLines. The view never
  // goes past the oldest line or below the newest.
  void page_up();
  void page_down();
  // How many of the newest lines the view is scrolled past (0: the newest is shown).
  std::size_t scrolled_back() const { return scroll_; }

  // A line of output (the interpreter's printed lines arrive here). While scrolled back,
  // the view stays on the lines it shows.
  void print(std::string_view line);
  const std::deque<std::string>& lines() const { return lines_; }
  const std::string& input() const { return input_; }

  // The console over the top of the screen.
  void draw(wb::Painter& painter, int width, int height) const;

 private:
  CommandInterpreter& commands_;
  bool open_ = false;
  std::string input_;
  std::deque<std::string> lines_;
  std::vector<std::string> history_;
  std::size_t history_at_ = 0;
  std::size_t scroll_ = 0;
  int line_number_ = 0;
};

}  // namespace app
