#pragma once
// An input tape: every input of a run, frame by frame, so that the run can be played again
// exactly. The text format, one record a line (blank lines and lines starting with '#' are
// skipped):
//
//   wildbite-input 1                  the format and its version; always the first line
//   seed N                            the run's seed
//   dt SECONDS                        the length of every frame
//   screen WIDTH HEIGHT               the screen the UI was laid out for, in pixels
//   platform NAME                     the running platform reported to the game
//   scene NAME                        the start scene (absent: build number 0)
//   ads player                        full-screen ads stayed up until the player left them
//                                     (a window's run; absent: each was left at once, as
//                                     the runner leaves them)
//   F axis NAME VALUE                 before frame F, hold a joystick axis at VALUE
//   F down|move|up X Y POINTER        before frame F, a pointer event in screen pixels
//   F action NAME down|up|press       before frame F, a command to an action of the controls
//   F key NAME down|up                before frame F, a key of the window's keyboard
//   F pad NAME down|up                before frame F, a gamepad button
//   F stick NAME VALUE                before frame F, a gamepad axis as the device reports it
//                                     (written when its value changes)
//   end FRAMES                        the run's length; always the last record
//
// Frames count from 0 (the frame that loads the start scene); event lines come in frame
// order, and within a frame in the order they happened. Reals are written as the shortest
// text that reads back as the same number. A tape of another version is refused, never guessed at.
//
// A tape is read line by line with the bounds of the runner's scripts (a line of at most
// 64 KiB), and its numbers within the ranges of the runner's own options: `dt` a finite
// number of seconds from 0.0001 to 1/3, frames (`end`, an event's) from 0 to 10,000,000,
// event values finite, at most kMaxTapeEvents events. A folder or a device is refused.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr int kInputTapeVersion = 1;
// The longest run a tape holds: the runner's `frames` bound.
inline constexpr std::int64_t kMaxTapeFrames = 10'000'000;
// The most events a tape holds: a pointer dragged in every frame for four and a half hours
// (the autoplayer's seven levels take about 1,200).
inline constexpr std::size_t kMaxTapeEvents = 1'000'000;

struct InputEvent {
  enum class Kind { axis, pointer_down, pointer_move, pointer_up, action, key, pad, stick };
  std::int64_t frame = 0;
  Kind kind = Kind::axis;
  std::string name;  // axis, action, key, pad button or gamepad axis
  std::string how;   // action: down|up|press; key and pad: down|up
  float x = 0.0f;    // pointer: screen x; axis and stick: the value
  float y = 0.0f;    // pointer: screen y
  int pointer = 0;
};

struct InputTape {
  std::uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  int screen_width = 1280;
  int screen_height = 720;
  std::string platform = "android";
  std::string scene;
  bool ads_wait_for_player = false;
  std::vector<InputEvent> events;
  std::int64_t frames = 0;
};

// The tape as text in the format above.
std::string write_tape(const InputTape& tape);
bool save_tape(const std::filesystem::path& file, const InputTape& tape, std::string& error);

// Reads a tape; nullopt with `error` as "FILE:LINE: expected ..., found ..." when the text
// is not a tape of this version or goes past a bound.
std::optional<InputTape> read_tape(std::istream& in, const std::string& file_name,
                                   std::string& error);
std::optional<InputTape> read_tape(const std::string& text, const std::string& file_name,
                                   std::string& error);
// The tape in a file; a folder, a device or a file that cannot be read is refused.
std::optional<InputTape> load_tape(const std::filesystem::path& file, std::string& error);

}  // namespace app
