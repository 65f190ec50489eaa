#pragma once
// The in-game console: a line editor over the runner's command interpreter. The backquote
// key opens and closes it; Enter runs the line as a runner command ("pref coins 500",
// "load 2", "get type:gameplay gameplay.health.fill") and the printed lines scroll above
// the prompt. Up and Down walk the lines typed before.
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

  explicit Console(CommandInterpreter& commands);

  bool is_open() const { return open_; }
  void toggle() { open_ = !open_; }
  void close() { open_ = false; }

  // Editing keys.
  void type(std::string_view text);
  void backspace();
  void history_up();
  void history_down();
  // Runs the line typed so far and clears it.
  void submit();

  // A line of output (the interpreter's printed lines arrive here).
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
  int line_number_ = 0;
};

}  // namespace app
