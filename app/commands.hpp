#pragma once
// The command interpreter of the headless runner and the in-game console.
//
// One command a line (see script_parser.hpp for words, quotes and comments):
//
//   load SCENE                 request a scene by build number or name; it loads at the
//                              start of the next frame, as in the game
//   frames N                   let N frames of the frame time run (0 to kMaxFrames)
//   wait SECONDS               let frames run until that much real time has passed (0 to
//                              kMaxWaitSeconds)
//   click T                    press T's button as a pointer would; a hidden or
//                              not-interactable button prints "click T = ignored (...)"
//   down T / up T              pointer down / up on T's pointer events
//   tap X Y                    a pointer down and up at a point of the screen (pixels of
//                              the UiSystem's screen size), through the full-screen ad, the
//                              stick and the UI's hit testing as a finger goes; prints
//                              nothing
//   axis NAME VALUE            hold a joystick axis ("Horizontal", "Vertical") at VALUE
//   action NAME down|up|press  hold an action of the player's controls down, let it go, or
//                              both (content/input/bindings.yaml); prints nothing
//   call T TYPE.OP [INT]       call an operation of a component of T
//   get T TYPE.FIELD           print "T TYPE.FIELD = VALUE" (UiRect.screen_rect: where a
//                              UI object lies on the screen, "X Y W H")
//   set T TYPE.FIELD VALUE     write it, then print the value read back like get
//   move T X Y Z               place T at a world position
//   face T X Y Z               turn T so that its forward points at a world point
//   active T                   print "active T = true|false" (active in the hierarchy)
//   text T                     print "text T = TEXT" of T's Text
//   fill T                     print "fill T = AMOUNT" of T's Image
//   pref KEY [VALUE]           print "pref KEY = VALUE"; with VALUE, store it first
//   scene                      print "scene = BUILD NAME"
//   time [SCALE]               print "time = SCALE SCALED_SECONDS"; with SCALE, set it first
//   tree [T]                   print the hierarchy (all roots, or T's subtree)
//   log                        print "log LEVEL = TEXT" for each log line since the last log
//                              (the newest kLogLines lines; a line "log = N earlier lines
//                              dropped" says when there were more)
//   suspend / resume           the app goes to the background / comes back, at the start
//                              of the next frame, as a phone's app switched away from:
//                              held controls are let go and the world stands still until
//                              it comes back; back in play, a level opens its pause panel
//   net on|off|carrier|auto    simulate reachability (auto measures again)
//   memory [MB]                print (and with MB, simulate) the system memory size
//   ads [NET SETTING VALUE]    the simulated ad networks (engine/sdk/ad_settings.hpp);
//                              prints "ads NET = SETTINGS"
//   digest                     print "digest = HEX", a hash of every object, component
//                              field and saved key (digest.hpp)
//
// Targets T: /Object/Path, tag:Tag, type:TypeName. TYPE.FIELD follows references through
// dots and list positions (members.hpp): gameplay.health.fill, gameplay.pusefailclear[2].active.
//
// A command that cannot run prints "error: FILE:LINE: reason". Commands whose engine
// facility is not part of this build print "COMMAND = not available yet" and go on.
//
// The interpreter never runs a frame itself: `frames` and `wait` ask for frames
// (take_frames_asked), which the driver runs before the next line (app/driver/script_source.hpp).
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/members.hpp"
#include "app/script_parser.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace app {

// Writes one printed line to standard output and flushes it, so that a program driving the
// runner reads each answer as it comes. The runner's and the windowed script's output.
void print_to_stdout(std::string_view line);

class CommandInterpreter {
 public:
  using Output = std::function<void(std::string_view line)>;
  // Log lines kept for `log` between two calls; older ones are dropped. The ring holds its
  // slots from the start (about 400 bytes each), so this stays modest.
  static constexpr std::size_t kLogLines = 2000;
  // Largest `frames N` (about 46 hours of play at 60 frames a second) and largest
  // `wait SECONDS` (one day); a larger count is refused rather than run.
  static constexpr std::int64_t kMaxFrames = 10'000'000;
  static constexpr double kMaxWaitSeconds = 86'400.0;

  // `script_name` names the script in error lines ("menu.script", "stdin", "console").
  // Log lines are collected for `log` from construction on.
  CommandInterpreter(wb::World& world, const wb::TypeRegistry& types, std::string script_name);
  CommandInterpreter(const CommandInterpreter&) = delete;
  CommandInterpreter& operator=(const CommandInterpreter&) = delete;

  // Where printed lines go (one call per line, without the newline). Default: nowhere.
  void set_output(Output output) { output_ = std::move(output); }
  // The length of one frame in seconds (1/60 by default).
  void set_frame_time(double seconds) { frame_time_ = seconds; }
  double frame_time() const { return frame_time_; }
  // How `set` finds the asset a content path names (the session's content folder).
  void set_asset_lookup(AssetLookup lookup) { assets_ = std::move(lookup); }

  // Runs one script line. Blank and comment lines do nothing. False when the command could
  // not run; its error line has been printed and last_error() holds the reason.
  bool run_line(std::string_view line, int line_number);
  const std::string& last_error() const { return last_error_; }

  // The frames that `frames` and `wait` asked for since the last call; the caller runs them
  // before the next line.
  std::int64_t take_frames_asked() { return std::exchange(frames_asked_, 0); }
  // Prints an error line for `line_number` without running a command (a line that could
  // not be read); last_error() holds `reason`.
  void report_error(int line_number, std::string reason);
  // True once the game has asked to quit (platform services).
  bool quit_requested() const;

 private:
  bool execute(const CommandLine& command, std::string& reason);
  void print(const std::string& line);

  bool cmd_load(const CommandLine& c, std::string& reason);
  bool cmd_frames(const CommandLine& c, std::string& reason);
  bool cmd_wait(const CommandLine& c, std::string& reason);
  bool cmd_click(const CommandLine& c, std::string& reason);
  bool cmd_pointer(const CommandLine& c, std::string& reason);
  bool cmd_tap(const CommandLine& c, std::string& reason);
  bool cmd_axis(const CommandLine& c, std::string& reason);
  bool cmd_action(const CommandLine& c, std::string& reason);
  bool cmd_call(const CommandLine& c, std::string& reason);
  bool cmd_get_set(const CommandLine& c, std::string& reason);
  bool cmd_move_face(const CommandLine& c, std::string& reason);
  bool cmd_show(const CommandLine& c, std::string& reason);
  bool cmd_pref(const CommandLine& c, std::string& reason);
  bool cmd_scene(const CommandLine& c, std::string& reason);
  bool cmd_time(const CommandLine& c, std::string& reason);
  bool cmd_tree(const CommandLine& c, std::string& reason);
  bool cmd_log(const CommandLine& c, std::string& reason);
  bool cmd_net(const CommandLine& c, std::string& reason);
  bool cmd_memory(const CommandLine& c, std::string& reason);
  bool cmd_ads(const CommandLine& c, std::string& reason);
  bool cmd_digest(const CommandLine& c, std::string& reason);
  bool cmd_suspend(const CommandLine& c, std::string& reason);

  wb::World& world_;
  const wb::TypeRegistry& types_;
  std::string script_name_;
  Output output_;
  AssetLookup assets_;
  double frame_time_ = 1.0 / 60.0;
  std::int64_t frames_asked_ = 0;
  std::string last_error_;
  wb::LogRing log_;
};

}  // namespace app
