/*
 * Reads script text by scanning it from left to right, without touching anything but its
 * arguments. parse_command_line relies on split_words for the words; parse_target,
 * parse_member_path and the number readers then each take a single word. Failures come back as
 * false, with a reason where the signature has one, and the reasons quote input through
 * quote_word. An output may be partly filled after a failure, so callers should use it only when
 * the result is true.
 */
#include "app/script_parser.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/real_text.hpp"

namespace app {
namespace {

// '\r' counts as a space, so a line with a Windows ending leaves no stray character on its last
// word.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Plain ASCII ranges keep the answer independent of the locale; bytes of accented letters are
// refused.
bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string quote_word(std::string_view text) {
  constexpr std::size_t kShown = 60;
  std::string out = "'";
  for (char c : text.substr(0, kShown)) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters;
    // the cast keeps UTF-8 text as it is.
    out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  }
  if (text.size() > kShown) {
    out += "...";
  }
  return out + "'";
}

std::string escape_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      // The longest result is four characters, such as \x1b, plus the closing zero.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

bool split_words(std::string_view line, std::vector<std::string>& words, std::string& reason) {
  words.clear();
  if (line.size() > kMaxLineLength) {
    reason = wb::too_long_reason();
    return false;
  }
  std::size_t i = 0;
  while (i < line.size()) {
    if (is_space(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') {
      break;  // comment to the end of the line
    }
    std::string word;
    // A quote opens a quoted word only as its first character: a"b" stays one plain word with its
    // quotes. An empty pair "" still gives a word, an empty one.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // The length is tested first, as the backslash may be the last character of the line.
          // "a\"b" reads as a"b, while \n inside quotes is refused.
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            reason = "expected \\\" or \\\\ after a backslash in a quoted word";
            return false;
          }
          c = line[i++];
        }
        word += c;
      }
      if (!closed) {
        reason = "quoted word is not closed";
        return false;
      }
      // Refuses "a"b rather than joining the two pieces or splitting them silently.
      if (i < line.size() && !is_space(line[i])) {
        reason = "expected a space after a quoted word, found " + quote_word(line.substr(i, 1));
        return false;
      }
    } else {
      while (i < line.size() && !is_space(line[i])) {
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return true;
}

bool parse_target(std::string_view text, Target& out, std::string& reason) {
  out = Target{};
  out.text = std::string(text);
  // Sets the kind and name only when the prefix matches; from then on the text is judged as that
  // kind and never tried as another.
  auto prefixed = [&](std::string_view prefix, Target::Kind kind) {
    if (text.substr(0, prefix.size()) != prefix) {
      return false;
    }
    out.kind = kind;
    out.name = std::string(text.substr(prefix.size()));
    return true;
  };
  if (prefixed("tag:", Target::Kind::tag)) {
    if (out.name.empty()) {
      reason = "expected a tag after 'tag:'";
      return false;
    }
    return true;
  }
  if (prefixed("type:", Target::Kind::type)) {
    for (char c : out.name) {
      if (!is_name_char(c)) {
        reason = "expected a type name after 'type:', found " + quote_word(out.name);
        return false;
      }
    }
    // An empty name passes the loop above untested, so it is caught here with its own reason.
    if (out.name.empty()) {
      reason = "expected a type name after 'type:'";
      return false;
    }
    return true;
  }
  // The size test also refuses a lone "/" and guards text[0] against empty text.
  if (text.size() < 2 || text[0] != '/') {
    reason =
        "expected a target (/Object/Path, tag:Tag or type:TypeName), found " + quote_word(text);
    return false;
  }
  out.kind = Target::Kind::path;
  out.name = std::string(text);
  return true;
}

bool parse_member_path(std::string_view text, MemberPath& out, std::string& reason) {
  out = MemberPath{};
  out.text = std::string(text);
  std::size_t i = 0;
  // Advances the shared position i past the name, and returns false when no name character stands
  // there.
  auto read_name = [&](std::string& name) {
    std::size_t start = i;
    while (i < text.size() && is_name_char(text[i])) {
      ++i;
    }
    name = std::string(text.substr(start, i - start));
    return !name.empty();
  };
  if (!read_name(out.type)) {
    reason = "expected TYPE.FIELD, found " + quote_word(text);
    return false;
  }
  // Each turn consumes one step, either .name or [N]. For "a.b[2].c" the type is a and the steps
  // are b, position 2 and c. A bare type name gives true with no steps.
  while (i < text.size()) {
    if (text[i] == '.') {
      ++i;
      MemberStep step;
      if (!read_name(step.name)) {
        reason = "expected a name after '.' in " + quote_word(text);
        return false;
      }
      out.steps.push_back(std::move(step));
    } else if (text[i] == '[') {
      ++i;
      std::size_t start = i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
      }
      std::size_t index = 0;
      auto digits = text.substr(start, i - start);
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // Covers empty brackets, a number too large for size_t and a missing closing bracket.
      if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
          i >= text.size() || text[i] != ']') {
        reason = "expected a list position [N] in " + quote_word(text);
        return false;
      }
      ++i;
      // A position needs a field before it: "a[0]" is refused, "a.b[0]" is accepted.
      if (out.steps.empty()) {
        reason =
            "expected a field name before [" + std::string(digits) + "] in " + quote_word(text);
        return false;
      }
      MemberStep step;
      step.index = index;
      out.steps.push_back(std::move(step));
    } else {
      reason =
          "expected '.' or '[' in " + quote_word(text) + ", found " + quote_word(text.substr(i, 1));
      return false;
    }
  }
  return true;
}

bool parse_int(std::string_view text, std::int64_t& out) {
  // from_chars accepts a minus but no plus, so the plus is removed here. Without the second test
  // "+-5" would then read as -5.
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') {
      return false;
    }
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end must be reached, so "12x" fails, though out already holds 12 by then.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Reads into 64 bits first, so that 2147483648 is seen as out of range; out changes only on
// success.
bool parse_int32(std::string_view text, std::int32_t& out) {
  std::int64_t wide = 0;
  if (!parse_int(text, wide) || wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  out = static_cast<std::int32_t>(wide);
  return true;
}

bool parse_real(std::string_view text, double& out) {
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') {
      return false;
    }
  }
  // A local value keeps out unchanged when the number is refused.
  double value = 0.0;
  // Every real of the game is a float: a number beyond its range would become infinite.
  if (!wb::read_real(text, value) || !std::isfinite(value) ||
      std::fabs(value) > std::numeric_limits<float>::max()) {
    return false;
  }
  out = value;
  return true;
}

bool parse_bool(std::string_view text, bool& out) {
  if (text == "true") {
    out = true;
    return true;
  }
  if (text == "false") {
    out = false;
    return true;
  }
  return false;
}

std::string format_real(double value) {
  if (value == 0.0) {
    return "0";  // also for -0
  }
  // Room enough for %g, whose longest results, such as -1.23457e-308, take 13 characters.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

bool parse_command_line(std::string_view line, CommandLine& out, std::string& reason) {
  out = CommandLine{};
  std::vector<std::string> words;
  if (!split_words(line, words, reason)) {
    return false;
  }
  if (words.empty()) {
    return true;
  }
  out.name = std::move(words.front());
  // The first word has been moved into the name, so the arguments start at the second; begin() + 1
  // is valid because words is not empty here.
  out.args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
  return true;
}

}  // namespace app
