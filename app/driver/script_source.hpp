#pragma once
// A script of runner commands (commands.hpp) as the source of a run's inputs. Before each
// frame it runs the script's next lines, up to one that asks for frames (`frames N`,
// `wait SECONDS`), and lets those frames run; then it goes on where it stopped. In a run the
// first line waits for the first frame, which loads the start scene as on the phone.
//
// The script ends at its last line, at the first line that cannot run (its error line
// printed) or when the game asks to quit; lines are read as they arrive, so a script on
// standard input answers each line before the next comes. A script that ends the run
// leaves it with the runner's exit code: 0, or 2 after an error.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>

#include "app/commands.hpp"
#include "app/driver/driver.hpp"

namespace app {

// The script file `path` for reading ("-": standard input); nullptr with `reason` when it
// cannot be read (missing, unreadable, a folder: a folder opens as a stream on some systems
// and then reads as nothing, which would pass for an empty script).
std::unique_ptr<std::istream> open_script(const std::filesystem::path& path, std::string& reason);
// The name error lines give a script read from `path`: the path, or "stdin".
std::string script_name(const std::filesystem::path& path);

class ScriptSource final : public InputSource {
 public:
  // What the end of the script does: end the run (the runner, a windowed script that takes
  // a screenshot), or leave the run to go on (a window's script, after which the player
  // plays). A script that fails always ends the run.
  enum class AtEnd { end_run, go_on };

  // Both must outlive the source. `frames_first` frames run before the first line.
  ScriptSource(CommandInterpreter& commands, std::istream& in, AtEnd at_end,
               std::int64_t frames_first = 1)
      : commands_(commands), in_(in), at_end_(at_end), frames_(frames_first) {}

  bool feed(Driver& driver) override;
  int finish(Driver& driver, int code) override;

 private:
  // Runs lines until one asks for frames or the script ends.
  void run_lines();
  void end(int code);

  CommandInterpreter& commands_;
  std::istream& in_;
  AtEnd at_end_;
  std::int64_t frames_;  // frames to run before the next line
  int line_number_ = 0;
  bool ended_ = false;
  int code_ = 0;  // 0, or 2 after a line that could not run
};

}  // namespace app
