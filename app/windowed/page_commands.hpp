#pragma once
// The page's command hook: in a browser, `Module.wbCommand(LINE)` runs one runner command
// (app/commands.hpp) on the game that is playing, prints what it answers on the page's
// console and returns the same lines, joined by newlines. The browser test reads the game
// through it (`get tag:Player CharacterMover.position`, `pref coins 500`); a developer types the
// same at the browser's console. As in the in-game console, the game runs on: `frames` and
// `wait` ask for nothing.
//
// Main thread only; the hook goes when this object does.

#include <memory>
#include <string>

#include "app/commands.hpp"

namespace app {

class PageCommands {
 public:
  explicit PageCommands(std::unique_ptr<CommandInterpreter> commands);
  ~PageCommands();
  PageCommands(const PageCommands&) = delete;
  PageCommands& operator=(const PageCommands&) = delete;

  // Runs `line` and returns what it printed (the page's hook calls this).
  const std::string& run(const char* line);

 private:
  std::unique_ptr<CommandInterpreter> commands_;
  std::string answer_;
  int line_number_ = 0;
};

}  // namespace app
