#pragma once
// Reading runner scripts: lines into words, targets and member paths, numbers and flags.
//
// This part knows nothing of a world; the command interpreter (commands.hpp) gives the
// pieces their meaning. Everything here returns false with a reason instead of throwing,
// so any input, however broken, yields an error line and never a crash.
//
// Script lines:
//   - words are separated by spaces or tabs;
//   - a word that starts with '"' runs to the next unescaped '"' and may hold spaces;
//     inside it \" is a quote and \\ a backslash;
//   - a '#' at the start of a word starts a comment that runs to the end of the line (a
//     '#' inside a word, as in /Player#CharacterAnimation, is part of the word).

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/text_lines.hpp"

namespace app {

// Script lines are read with the bounds of every text file of the program
// (engine/files/text_lines.hpp): at most kMaxLineLength bytes a line, and an endless line
// (a script read from /dev/zero) is reported without being buffered.
using wb::kMaxLineLength;
using wb::LineRead;
using wb::read_line;

// Splits one line into words. False (with `reason`) for an unterminated quote, a bad
// escape or a line longer than kMaxLineLength.
bool split_words(std::string_view line, std::vector<std::string>& words, std::string& reason);

// Who a command is about:
//   /Canvas/Menu/Play  an object by its path from the scene's roots
//   tag:Player         the first active object with that tag
//   type:gameplay      the object of the single active instance of a behaviour type
struct Target {
  enum class Kind { path, tag, type };
  Kind kind = Kind::path;
  std::string name;  // the path, the tag or the type name
  std::string text;  // as written, for printing
};
bool parse_target(std::string_view text, Target& out, std::string& reason);

// TYPE.FIELD with references followed through dots and list positions:
//   gameplay.pusefailclear[2].active  →  type "gameplay", steps: pusefailclear, [2], active
struct MemberStep {
  std::string name;  // empty for a list position
  std::optional<std::size_t> index;
};
struct MemberPath {
  std::string type;
  std::vector<MemberStep> steps;
  std::string text;  // as written
};
// Names are letters, digits and '_'; a list position is a decimal number in brackets.
bool parse_member_path(std::string_view text, MemberPath& out, std::string& reason);

// Numbers and flags as script words. Integers are decimal with an optional sign; reals
// are decimal or exponent notation and must be finite and within a float's range
// (about ±3.4e38), since every real of the game is a float.
bool parse_int(std::string_view text, std::int64_t& out);
bool parse_int32(std::string_view text, std::int32_t& out);
bool parse_real(std::string_view text, double& out);
// "true" / "false".
bool parse_bool(std::string_view text, bool& out);

// Values as the runner prints them: reals with up to six significant digits (0.85, 2.5,
// 1e-07), never "-0"; vectors as "x y z".
std::string format_real(double value);

// A printed answer with its control characters written out (\n, \t, \r, \xNN), so that a
// value holding a newline stays on its line and cannot pass for another answer or an
// "error:" line.
std::string escape_controls(std::string_view text);

// A piece of user input as an error reason shows it: in single quotes, cut short after 60
// bytes, control characters as '?', so that an error line stays one line.
std::string quote_word(std::string_view text);

// One command line, split into its name and words. A blank or comment-only line gives a
// command with an empty name.
struct CommandLine {
  std::string name;
  std::vector<std::string> args;
};
bool parse_command_line(std::string_view line, CommandLine& out, std::string& reason);

}  // namespace app
