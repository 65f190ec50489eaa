#pragma once
// A run of the game as the command line asks for it, on one face: the session, the driver
// with its clock, and what leads the run, one of
//
//   a script (--script)          its commands between frames; the runner ends with it, a
//                                window plays on after it (unless it takes a screenshot)
//   the autoplayer (--autoplay)  levels 1 to 7 from a fresh save
//   a tape (--replay)            a recorded run's inputs, frame for frame, with the tape's
//                                settings, from a fresh save
//   the monkey (--monkey)        random presses for a time (headless)
//   a number of frames (--frames), or nothing: a window plays until the player quits
//
// with --record writing the run's inputs, and autoplay, replay and recorded runs ending with
// their digest. The same inputs give the same run on every face: scripted, recorded,
// replayed and automated runs use the fixed frame time, and only a player's window runs on
// real time. A face adds its devices and its presenter to driver() and turns it.
//
// Main thread only.

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.hpp"
#include "app/driver/driver.hpp"
#include "app/driver/run_sources.hpp"
#include "app/driver/scene_failure_source.hpp"
#include "app/driver/script_source.hpp"
#include "app/options.hpp"
#include "app/session.hpp"

namespace app {

enum class Face { headless, window };

// A fresh data folder for a run that was given none: made under the system's temporary
// folder and removed with the object.
class FreshDataDir {
 public:
  explicit FreshDataDir(Options& options);
  ~FreshDataDir();
  FreshDataDir(const FreshDataDir&) = delete;
  FreshDataDir& operator=(const FreshDataDir&) = delete;

 private:
  std::filesystem::path made_;
};

class Run {
 public:
  // nullptr with `reason` (one line) when the run cannot start: an unreadable script or
  // tape, a session that cannot open (content, start scene, ad settings).
  static std::unique_ptr<Run> open(const Options& options, Face face, std::string& reason);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The options as the run plays them (a replay's seed, frame time, screen and platform
  // come from its tape).
  const Options& options() const { return options_; }
  Session& session() { return session_; }
  wb::World& world() { return session_.world(); }
  Driver& driver() { return *driver_; }
  // The tape being replayed, if any.
  const InputTape* replay() const { return replay_ ? &*replay_ : nullptr; }
  // A script leads the run.
  bool scripted() const { return script_in_ != nullptr; }
  // A window's run that ends by itself and is looked at by a program, not a player
  // (--frames, --screenshot): no vsync, no sound, nothing opened in the browser.
  bool automated() const { return options_.frames.has_value() || !options_.screenshot.empty(); }

 private:
  Run() = default;
  bool start(Face face, std::string& reason);

  Options options_;
  std::optional<InputTape> replay_;
  std::unique_ptr<std::istream> script_in_;
  std::optional<FreshDataDir> fresh_;  // goes after the session
  Session session_;
  std::unique_ptr<Driver> driver_;
  std::unique_ptr<CommandInterpreter> script_commands_;
  std::unique_ptr<InputSource> lead_;
  std::unique_ptr<InputSource> scene_failure_;
};

}  // namespace app
