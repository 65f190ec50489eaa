/*
 * Opens a script and feeds its commands to a run between frames. feed counts frames_ down, one per
 * frame, and calls run_lines once it stands at 0; run_lines refills it from the line that asked.
 * end latches the outcome, which feed then turns into stopping or going on and finish into the
 * exit code.
 */
#include "app/driver/script_source.hpp"

#include <fstream>
#include <iostream>
#include <system_error>

#include "app/script_parser.hpp"

namespace app {

std::unique_ptr<std::istream> open_script(const std::filesystem::path& path, std::string& reason) {
  if (path == "-") {
    // Borrows the buffer of std::cin, which stays its owner.
    return std::make_unique<std::istream>(std::cin.rdbuf());
  }
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    reason = "cannot read the script " + path.string() + ": it is a folder";
    return nullptr;
  }
  auto file = std::make_unique<std::ifstream>(path);
  if (!*file) {
    reason = "cannot read the script " + path.string();
    return nullptr;
  }
  return file;
}

std::string script_name(const std::filesystem::path& path) {
  return path == "-" ? "stdin" : path.string();
}

bool ScriptSource::feed(Driver& driver) {
  (void)driver;
  // A quit asked for during a frame ends the script even with frames still owed.
  if (!ended_ && commands_.quit_requested()) {
    end(0);
  }
  if (!ended_ && frames_ == 0) {
    run_lines();
  }
  if (ended_) {
    return code_ == 0 && at_end_ == AtEnd::go_on;
  }
  --frames_;
  return true;
}

void ScriptSource::run_lines() {
  std::string line;
  while (frames_ == 0) {
    const LineRead read = read_line(in_, line);
    if (read == LineRead::end) {
      end(0);
      return;
    }
    ++line_number_;
    if (read == LineRead::too_long) {
      commands_.report_error(line_number_, wb::too_long_reason());
      end(2);
      return;
    }
    if (!commands_.run_line(line, line_number_)) {
      end(2);
      return;
    }
    if (commands_.quit_requested()) {
      end(0);
      return;
    }
    frames_ = commands_.take_frames_asked();
  }
}

void ScriptSource::end(int code) {
  ended_ = true;
  code_ = code;
  frames_ = 0;
}

int ScriptSource::finish(Driver& driver, int code) {
  (void)driver;
  // A failure reported earlier wins over the script's own code.
  return code == 0 ? code_ : code;
}

}  // namespace app
