/*
 * Gathers the load errors of content files in a vector the caller owns, and checks the paths by
 * which one content file names another before reading them. Both error overloads end in the one
 * taking numbers, so the count is that of this sink alone even when several share one vector.
 */
#include "engine/data/errors.hpp"

#include <algorithm>

namespace wb {

std::string LoadError::text() const {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

ErrorSink::ErrorSink(std::string file, std::vector<LoadError>& out, FileReader reader)
    : file_(std::move(file)), out_(&out), reader_(std::move(reader)) {}

void ErrorSink::error(TextMark at, std::string message) {
  error(at.line, at.column, std::move(message));
}

void ErrorSink::error(int line, int column, std::string message) {
  // Places below 1 are raised to 1, so a mark of 0:0 is stored as 1:1.
  out_->push_back({file_, std::max(line, 1), std::max(column, 1), std::move(message)});
  ++count_;
}

std::optional<std::string> ErrorSink::read_content_file(std::string_view path, TextMark at) {
  if (!is_safe_content_path(path)) {
    error(at, "expected a path inside the content folder, found '" + std::string(path) + "'");
    return std::nullopt;
  }
  // Without a reader, a well-formed path is reported as a missing file.
  std::optional<std::string> text = reader_ ? reader_(std::string(path)) : std::nullopt;
  if (!text) {
    error(at, "expected a file " + std::string(path) + ", found no such file");
  }
  return text;
}

bool is_safe_content_path(std::string_view path) {
  if (path.empty() || path.size() > 512) {
    return false;
  }
  std::size_t start = 0;
  // start may equal the size: "a/" leaves an empty last step at 2, which is refused.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view step = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (step.empty() || step == "." || step == "..") {
      return false;
    }
    for (char c : step) {
      if (c == '\\' || c == '\0' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
        return false;
      }
    }
    if (slash == std::string_view::npos) {
      break;
    }
    start = slash + 1;
  }
  return true;
}

}  // namespace wb
