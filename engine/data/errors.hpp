#pragma once
// Load errors of content files and the sink loaders report them to.
//
// Every error names its place as "file:line:column" (file relative to the content folder,
// line and column counted from 1) followed by what was expected and what was found.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// A place in a content file, line and column counted from 1 (the column in bytes).
struct TextMark {
  int line = 1;
  int column = 1;
};

struct LoadError {
  std::string file;
  int line = 1;
  int column = 1;
  std::string message;

  // "scenes/menu.yaml:12:7: expected an integer, found 'abc'"
  std::string text() const;
  friend bool operator==(const LoadError&, const LoadError&) = default;
};

// Collects the errors of one content file.
class ErrorSink {
 public:
  // Reads another content file by its path relative to the content folder; nullopt when
  // there is none.
  using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

  ErrorSink(std::string file, std::vector<LoadError>& out, FileReader reader = {});

  const std::string& file() const { return file_; }
  // Adds an error at a place in the file.
  void error(TextMark at, std::string message);
  void error(int line, int column, std::string message);
  // Number of errors this sink has added.
  std::size_t count() const { return count_; }

  // Reads a file that an asset names (a mesh's model data, say) by its path relative to
  // the content folder. Paths that leave the folder or name no file are reported at `at`.
  std::optional<std::string> read_content_file(std::string_view path, TextMark at);

 private:
  std::string file_;
  std::vector<LoadError>* out_;
  FileReader reader_;
  std::size_t count_ = 0;
};

// True when `path` is a plain relative path inside the content folder: steps separated by
// '/', none empty, "." or "..", no backslash or NUL.
bool is_safe_content_path(std::string_view path);

}  // namespace wb
