/*
 * Turns a CheckedRecord into text and back, and folds it into one hash. Encoding writes a mark,
 * the program hash, a file count and one line per file, then a checksum over all of that. Decoding
 * verifies the checksum first, then takes the lines apart under the same layout, and any mismatch
 * gives nullopt, not a partial record. Both directions rely on hashes being exactly 16 hex digits,
 * so a change to the layout must be made on both sides.
 */
#include "engine/data/checked_record.hpp"

#include <charconv>
#include <vector>

namespace wb {
namespace {

constexpr std::string_view kMark = "wildbite-checked-content 1";
// Far more files than any content folder has: a count past it marks a damaged record.
constexpr std::size_t kMaxFiles = 100000;

std::string hex(std::uint64_t v) {
  // 16 digits and the terminating null; the zero padding gives the fixed width read_hex() demands.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

std::optional<std::uint64_t> read_hex(std::string_view text) {
  std::uint64_t v = 0;
  if (text.size() != 16) {
    return std::nullopt;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  // from_chars stops quietly at the first character that is no hex digit, so the end must be
  // compared too.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return v;
}

// The lines of a record before its checksum line.
std::string body_of(const CheckedRecord& record) {
  std::string out;
  out += kMark;
  out +=
      "\nprogram " + hex(record.program) + "\nfiles " + std::to_string(record.files.size()) + "\n";
  for (const auto& [path, hash] : record.files) {
    out += hex(hash) + " " + path + "\n";
  }
  return out;
}

}  // namespace

std::uint64_t CheckedRecord::folder_hash() const {
  std::uint64_t h = fnv1a(hex(program));
  for (const auto& [path, hash] : files) {
    // The map iterates in path order, so equal records give equal hashes.
    h = fnv1a(path, h);
    h = fnv1a(std::string_view("\0", 1), h);  // no path runs into the next
    h = fnv1a(hex(hash), h);
  }
  return h;
}

std::filesystem::path checked_record_path(const std::filesystem::path& folder) {
  return folder / kCheckedRecordName;
}

std::optional<CheckedRecord> decode_checked_record(std::string_view text) {
  // The last line is "sum HEX", the checksum of everything before it.
  const std::size_t sum_at = text.rfind("sum ");
  // 21 characters from "sum " to the end: 4 + 16 digits + newline. A path may contain "sum " too,
  // but hex digits cannot, so the last match is the checksum's.
  if (sum_at == std::string::npos || text.size() != sum_at + 4 + 16 + 1 || text.back() != '\n') {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> sum = read_hex(std::string_view(text).substr(sum_at + 4, 16));
  const std::string_view body = std::string_view(text).substr(0, sum_at);
  if (!sum || *sum != fnv1a(body)) {
    return std::nullopt;
  }
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t end = body.find('\n', at);
    if (end == std::string_view::npos) {
      return std::nullopt;
    }
    lines.push_back(body.substr(at, end - at));
    at = end + 1;
  }
  if (lines.size() < 3 || lines[0] != kMark || lines[1].substr(0, 8) != "program " ||
      lines[2].substr(0, 6) != "files ") {
    return std::nullopt;
  }
  CheckedRecord record;
  const std::optional<std::uint64_t> program = read_hex(lines[1].substr(8));
  std::size_t count = 0;
  const std::string_view count_text = lines[2].substr(6);
  const auto [end, error] =
      std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
  // The limit is tested before 3 + count, which could otherwise wrap around: the largest 64-bit
  // count would give 2.
  if (!program || error != std::errc() || end != count_text.data() + count_text.size() ||
      count > kMaxFiles || lines.size() != 3 + count) {
    return std::nullopt;
  }
  record.program = *program;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // 16 digits, a space and at least one character of path, which may itself contain spaces.
    const std::optional<std::uint64_t> hash =
        line.size() > 17 && line[16] == ' ' ? read_hex(line.substr(0, 16)) : std::nullopt;
    // emplace() refuses a path listed twice, which fails the record.
    if (!hash || !record.files.emplace(std::string(line.substr(17)), *hash).second) {
      return std::nullopt;
    }
  }
  return record;
}

std::string encode_checked_record(const CheckedRecord& record) {
  const std::string body = body_of(record);
  return body + "sum " + hex(fnv1a(body)) + "\n";
}

}  // namespace wb
