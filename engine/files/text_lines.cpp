/*
 * Reads text line by line with a bound on memory, and opens files for that purpose after checking
 * their type. read_line takes bytes straight from the stream buffer and therefore sets the
 * end-of-file state itself.
 */
#include "engine/files/text_lines.hpp"

#include <system_error>

namespace wb {

LineRead read_line(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  // After a last line without a newline eofbit is set, so the next call ends here.
  if (buffer == nullptr || !in.good()) {
    return LineRead::end;
  }
  using Traits = std::char_traits<char>;
  bool any = false;
  bool too_long = false;
  for (;;) {
    const Traits::int_type c = buffer->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      in.setstate(std::ios::eofbit);
      break;
    }
    any = true;
    if (Traits::to_char_type(c) == '\n') {
      break;
    }
    // Tested after the newline check: a line of exactly kMaxLineLength bytes still passes.
    if (line.size() >= kMaxLineLength) {
      // Stop here: the rest of an endless line is never read.
      too_long = true;
      break;
    }
    line += Traits::to_char_type(c);
  }
  if (too_long) {
    line.clear();
    return LineRead::too_long;
  }
  return any ? LineRead::line : LineRead::end;
}

std::string too_long_reason() {
  return "line is longer than " + std::to_string(kMaxLineLength) + " bytes";
}

bool open_text_file(const std::filesystem::path& file, std::ifstream& in, std::string& reason) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  // A failed status call is not reported here; the open below decides.
  if (!error) {
    switch (status.type()) {
      case std::filesystem::file_type::directory:
        reason = "it is a folder";
        return false;
      case std::filesystem::file_type::character:
      case std::filesystem::file_type::block:
      case std::filesystem::file_type::socket:
        reason = "it is a device, not a file";
        return false;
      default:
        break;
    }
  }
  // `in` must not be open already, or this open fails.
  in.open(file, std::ios::binary);
  if (!in) {
    reason.clear();
    return false;
  }
  return true;
}

}  // namespace wb
