/*
 * Turns input tapes into text and back. write_tape and read_tape are two halves of one format:
 * every word and field order the writer emits has to be one the reader accepts, so a change to
 * either needs the same change in the other. save_tape and load_tape put files around them, and
 * both read_tape overloads end in the same line-by-line parser. Reading stops at the first bad
 * line and gives back no partial tape, with the reason left in `error`.
 */
#include "app/autoplay/input_tape.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/commands.hpp"
#include "app/options.hpp"
#include "app/script_parser.hpp"
#include "engine/core/real_text.hpp"
#include "engine/files/text_lines.hpp"

namespace app {

// The two bounds are separate constants, so this stops the build when only one changes. If they
// drifted apart, a run the runner allows could end in a tape that frame_number refuses.
static_assert(kMaxTapeFrames == CommandInterpreter::kMaxFrames,
              "a tape runs as many frames as the runner's frames command may");

namespace {

constexpr const char* kMagic = "wildbite-input";

// These words must match the ones read_tape compares against. The switch has no default; the "?"
// after it covers a value outside the enumerators, and read_tape refuses that word as an event.
const char* kind_word(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::axis:
      return "axis";
    case InputEvent::Kind::pointer_down:
      return "down";
    case InputEvent::Kind::pointer_move:
      return "move";
    case InputEvent::Kind::pointer_up:
      return "up";
    case InputEvent::Kind::action:
      return "action";
    case InputEvent::Kind::key:
      return "key";
    case InputEvent::Kind::pad:
      return "pad";
    case InputEvent::Kind::stick:
      return "stick";
  }
  return "?";
}

// The words of a line, split at spaces and tabs, into `words` (its memory reused).
void split_line(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string::npos) {
      break;
    }
    // The last word has no blank after it, so find_first_of gives npos and min turns that into the
    // line's length. For "end 12" the words span 0 to 3 and 4 to 6.
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.emplace_back(line, start, end - start);
    at = end;
  }
}

// A whole number, all of `text` (the tape's reals go through parse_real).
template <typename T>
bool number(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, out);
  // Both tests are needed: from_chars stops without an error at the first character it cannot use,
  // so "12x" parses as 12 with `at` short of `end`. A value too large for T comes back as an error
  // in `ec`.
  return ec == std::errc() && at == end;
}

bool up_or_down(const std::string& how) {
  return how == "down" || how == "up";
}

}  // namespace

// Settings go first, then the events in the order they are stored, then `end`. Nothing is sorted
// or checked here, so the caller must supply events already in frame order for read_tape to take
// the text back.
std::string write_tape(const InputTape& tape) {
  std::string out;
  out += std::string(kMagic) + " " + std::to_string(kInputTapeVersion) + "\n";
  out += "seed " + std::to_string(tape.seed) + "\n";
  out += "dt " + wb::shortest_text(tape.dt) + "\n";
  out += "screen " + std::to_string(tape.screen_width) + " " + std::to_string(tape.screen_height) +
         "\n";
  out += "platform " + tape.platform + "\n";
  // An empty scene must leave the line out, since read_tape wants exactly two words on it. The
  // reader then keeps the struct's empty default.
  if (!tape.scene.empty()) {
    out += "scene " + tape.scene + "\n";
  }
  if (tape.ads_wait_for_player) {
    out += "ads player\n";
  }
  // Each kind writes only the fields it uses, and the reader counts the words exactly. An action
  // event at frame 12 named Jump with `how` set to press becomes "12 action Jump press".
  for (const InputEvent& e : tape.events) {
    out += std::to_string(e.frame) + " " + kind_word(e.kind);
    switch (e.kind) {
      case InputEvent::Kind::axis:
      case InputEvent::Kind::stick:
        out += " " + e.name + " " + wb::shortest_text(e.x);
        break;
      case InputEvent::Kind::pointer_down:
      case InputEvent::Kind::pointer_move:
      case InputEvent::Kind::pointer_up:
        out += " " + wb::shortest_text(e.x) + " " + wb::shortest_text(e.y) + " " +
               std::to_string(e.pointer);
        break;
      case InputEvent::Kind::action:
      case InputEvent::Kind::key:
      case InputEvent::Kind::pad:
        out += " " + e.name + " " + e.how;
        break;
    }
    out += "\n";
  }
  out += "end " + std::to_string(tape.frames) + "\n";
  return out;
}

bool save_tape(const std::filesystem::path& file, const InputTape& tape, std::string& error) {
  // Binary mode keeps the line ends as written on every platform, and trunc drops what the file
  // held before.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << write_tape(tape);
  // Closing before the test flushes the buffer, so a write that fails only at that point is still
  // noticed. A file that never opened fails the same test, because the stream keeps its error
  // state.
  out.close();
  if (!out) {
    error = "cannot write the input tape " + file.string();
    return false;
  }
  return true;
}

std::optional<InputTape> read_tape(std::istream& in, const std::string& file_name,
                                   std::string& error) {
  InputTape tape;
  std::string line;
  std::vector<std::string> w;
  int line_number = 0;
  bool have_magic = false;
  bool ended = false;
  std::int64_t last_frame = 0;
  // Returns nullopt so that callers can write `return fail(...)`. An empty `found` stands for the
  // end of the input, and line_number is captured by reference, so the message names the line
  // current at the call.
  auto fail = [&](const std::string& expected, const std::string& found) {
    error = file_name + ":" + std::to_string(line_number) + ": expected " + expected + ", found " +
            (found.empty() ? "the end of the file" : quote_word(found));
    return std::nullopt;
  };
  // A frame number of a record: within the runner's bound, never before the last one.
  auto frame_number = [&](const std::string& text, std::int64_t& out) {
    return parse_int(text, out) && out >= last_frame && out <= kMaxTapeFrames;
  };
  auto finite = [](const std::string& text, float& out) {
    double value = 0.0;
    if (!parse_real(text, value)) {
      return false;
    }
    out = static_cast<float>(value);
    return true;
  };
  for (LineRead read; (read = read_line(in, line)) != LineRead::end;) {
    // Counted before any check or skip, so blank lines, comments and overlong lines all keep the
    // reported numbers in step with the file.
    ++line_number;
    if (read == LineRead::too_long) {
      error = file_name + ":" + std::to_string(line_number) + ": " + wb::too_long_reason();
      return std::nullopt;
    }
    // Lets a tape with CRLF line ends read the same as one with plain LF; otherwise the '\r' would
    // stick to the last word and fail its parsing.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    split_line(line, w);
    if (w.empty() || w[0][0] == '#') {
      continue;
    }
    // The first line that is neither blank nor a comment must be the magic line. The version is
    // tested apart from the shape, so a well-formed tape of another version gets its own message.
    if (!have_magic) {
      int version = 0;
      if (w.size() != 2 || w[0] != kMagic || !number(w[1], version)) {
        return fail(std::string("'") + kMagic + " " + std::to_string(kInputTapeVersion) +
                        "' (an input tape written by --record)",
                    line);
      }
      if (version != kInputTapeVersion) {
        error = file_name + ":" + std::to_string(line_number) + ": an input tape of version " +
                w[1] + ", this program plays version " + std::to_string(kInputTapeVersion) +
                " only; record the run again";
        return std::nullopt;
      }
      have_magic = true;
      continue;
    }
    // Blank lines and comments were skipped above, so they may still follow `end`; any other
    // record may not.
    if (ended) {
      return fail("nothing after 'end'", line);
    }
    const std::string& head = w[0];
    // Settings are accepted in any order, a repeated one replaces the earlier value, and one that
    // is absent keeps the default in InputTape.
    if (head == "seed") {
      if (w.size() != 2 || !number(w[1], tape.seed)) {
        return fail("'seed N'", line);
      }
    } else if (head == "dt") {
      double dt = 0;
      if (w.size() != 2 || !parse_real(w[1], dt) || dt < kMinFrameTime || dt > kMaxFrameTime) {
        return fail("'dt SECONDS' from 0.0001 to 0.333333", line);
      }
      tape.dt = dt;
    } else if (head == "screen") {
      // The numbers are parsed straight into the tape before their range is tested. That does no
      // harm, since a failure discards the whole tape. Both sides accept 1 to 16384 inclusive.
      if (w.size() != 3 || !number(w[1], tape.screen_width) || !number(w[2], tape.screen_height) ||
          tape.screen_width < 1 || tape.screen_height < 1 || tape.screen_width > 16384 ||
          tape.screen_height > 16384) {
        return fail("'screen WIDTH HEIGHT'", line);
      }
    } else if (head == "platform") {
      if (w.size() != 2) {
        return fail("'platform NAME'", line);
      }
      tape.platform = w[1];
    } else if (head == "scene") {
      if (w.size() != 2) {
        return fail("'scene NAME'", line);
      }
      tape.scene = w[1];
    } else if (head == "ads") {
      if (w.size() != 2 || w[1] != "player") {
        return fail("'ads player'", line);
      }
      tape.ads_wait_for_player = true;
    } else if (head == "end") {
      if (w.size() != 2 || !frame_number(w[1], tape.frames)) {
        return fail(
            "'end FRAMES' past the last event's frame, at most " + std::to_string(kMaxTapeFrames),
            line);
      }
      ended = true;
    } else {
      InputEvent e;
      // Any first word that is not a setting must be a frame number, so a misspelt setting is also
      // reported here.
      if (w.size() < 2 || !frame_number(head, e.frame)) {
        return fail("a setting, 'end FRAMES' or 'FRAME EVENT ...' in frame order, frames at most " +
                        std::to_string(kMaxTapeFrames),
                    line);
      }
      // Tested before the event is added, so a tape with exactly kMaxTapeEvents events is accepted
      // and the next one is refused.
      if (tape.events.size() == kMaxTapeEvents) {
        return fail("at most " + std::to_string(kMaxTapeEvents) + " events", line);
      }
      // Raises the lower bound for later records: after an event at frame 40, another at 40 passes
      // and one at 39 is refused.
      last_frame = e.frame;
      const std::string& kind = w[1];
      bool ok = false;
      if (kind == "axis" || kind == "stick") {
        e.kind = kind == "axis" ? InputEvent::Kind::axis : InputEvent::Kind::stick;
        ok = w.size() == 4 && finite(w[3], e.x);
        // The size is checked again because a false `ok` does not leave this branch; with only two
        // words, w[2] would be past the end.
        e.name = w.size() > 2 ? w[2] : "";
      } else if (kind == "down" || kind == "move" || kind == "up") {
        e.kind = kind == "down"   ? InputEvent::Kind::pointer_down
                 : kind == "move" ? InputEvent::Kind::pointer_move
                                  : InputEvent::Kind::pointer_up;
        ok = w.size() == 5 && finite(w[2], e.x) && finite(w[3], e.y) && number(w[4], e.pointer);
      } else if (kind == "action" || kind == "key" || kind == "pad") {
        e.kind = kind == "action" ? InputEvent::Kind::action
                 : kind == "key"  ? InputEvent::Kind::key
                                  : InputEvent::Kind::pad;
        // Only an action takes "press"; keys and pad buttons must say down or up. The word count
        // comes first, so w[3] is read only when it exists.
        ok = w.size() == 4 && (up_or_down(w[3]) || (kind == "action" && w[3] == "press"));
        if (ok) {
          e.name = w[2];
          e.how = w[3];
        }
      }
      // An unknown event word matches no branch above and arrives here with `ok` still false, as
      // does a wrong word count or a bad value.
      if (!ok) {
        return fail(
            "an event: axis NAME VALUE, down|move|up X Y POINTER, action NAME "
            "down|up|press, key NAME down|up, pad NAME down|up or stick NAME VALUE (values "
            "finite)",
            line);
      }
      tape.events.push_back(std::move(e));
    }
  }
  if (!have_magic) {
    line_number = std::max(line_number, 1);
    return fail(std::string("'") + kMagic + " " + std::to_string(kInputTapeVersion) + "'", "");
  }
  if (!ended) {
    ++line_number;
    return fail("'end FRAMES' (the tape was cut short)", "");
  }
  return tape;
}

std::optional<InputTape> read_tape(const std::string& text, const std::string& file_name,
                                   std::string& error) {
  std::istringstream in(text);
  return read_tape(in, file_name, error);
}

std::optional<InputTape> load_tape(const std::filesystem::path& file, std::string& error) {
  std::ifstream in;
  std::string why;
  if (!wb::open_text_file(file, in, why)) {
    // The reason is added only when open_text_file gave one, so the message never ends in a
    // dangling colon.
    error = "cannot read the input tape " + file.string() + (why.empty() ? "" : ": " + why);
    return std::nullopt;
  }
  return read_tape(in, file.string(), error);
}

}  // namespace app
