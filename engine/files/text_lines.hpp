#pragma once
// Text that a person hands the program (a runner script, an input tape, an ad settings
// file), read one line at a time within fixed bounds, so that no file, however long or
// strange, can make the reader grow without limit: a line takes at most kMaxLineLength
// bytes into memory, and an endless one (a file of /dev/zero) is reported, not buffered.
//
// Any thread; a reader belongs to one thread at a time.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>

namespace wb {

// The longest line a text file of the program may have, in bytes.
inline constexpr std::size_t kMaxLineLength = 64 * 1024;

// Reads the next line into `line` (without its newline). A longer line than kMaxLineLength
// is not buffered: `line` is left empty and too_long returned, the rest of it unread. A last
// line without a newline counts as a line.
enum class LineRead { line, too_long, end };
LineRead read_line(std::istream& in, std::string& line);

// The reason of a too_long line: "line is longer than 65536 bytes".
std::string too_long_reason();

// Opens a text file for read_line: a regular file or a pipe. A folder, a device (such as
// /dev/zero) or a socket is refused without reading anything: false with `reason` "it is a
// folder" or "it is a device, not a file"; false with an empty `reason` when the file
// cannot be opened (it is missing, or not readable).
bool open_text_file(const std::filesystem::path& file, std::ifstream& in, std::string& reason);

}  // namespace wb
