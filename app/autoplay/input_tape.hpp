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
//   F axis NAME VALUE                 before frame F, hold a joystick axis at VALUE
//   F down|move|up X Y POINTER        before frame F, a pointer event in screen pixels
//   F action NAME down|up|press       before frame F, a command to an action of the controls
//   F key NAME down|up                before frame F, a key of the window's keyboard
//   F pad NAME down|up                before frame F, a gamepad button
//   F stick NAME VALUE                before frame F, a gamepad axis as the device reports it
//   end FRAMES                        the run's length; always the last record
//
// Frames count from 0 (the frame that loads the start scene); event lines come in frame
// order, and within a frame in the order they happened. Reals are written as the shortest
// text that reads back as the same number. A tape of another version is refused, never guessed at.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr int kInputTapeVersion = 1;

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
  std::vector<InputEvent> events;
  std::int64_t frames = 0;
};

// The tape as text in the format above.
std::string write_tape(const InputTape& tape);
bool save_tape(const std::filesystem::path& file, const InputTape& tape, std::string& error);

// Reads a tape; nullopt with `error` as "FILE:LINE: expected ..., found ..." when the text
// is not a tape of this version.
std::optional<InputTape> read_tape(const std::string& text, const std::string& file_name,
                                   std::string& error);
std::optional<InputTape> load_tape(const std::filesystem::path& file, std::string& error);

}  // namespace app
