/*
 * Finds the content folder when none was given and reads a screen size from text. Both report
 * failure through their result, an empty path or false.
 */
#include "app/options.hpp"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace app {

std::filesystem::path find_content_dir(const std::filesystem::path& program) {
  // A non-empty variable wins outright, without a look for build.yaml.
  if (const char* env = std::getenv("WB_CONTENT_DIR"); env && *env) {
    return env;
  }
  std::error_code ec;
  std::filesystem::path exe;
#if !defined(__EMSCRIPTEN__)
  // A WebAssembly program is not /proc/self/exe (under node, that is node): its path is
  // the one it was started by.
  exe = std::filesystem::read_symlink("/proc/self/exe", ec);
#endif
  if (ec || exe.empty()) {
    exe = std::filesystem::absolute(program, ec);
  }
  if (ec || exe.empty()) {
    return {};
  }
  // build/dev/app/wildbite finds the source tree's content three folders up.
  constexpr int kLevels = 6;
  std::filesystem::path dir = exe.parent_path();
  // The program's own folder is the first of six tried; for build/dev/app/wildbite the source root
  // is the fourth.
  for (int i = 0; i < kLevels && !dir.empty(); ++i) {
    std::filesystem::path candidate = dir / "content";
    if (std::filesystem::is_regular_file(candidate / "build.yaml", ec)) {
      return candidate;
    }
    // A root folder is its own parent, so the climb ends there.
    if (dir == dir.parent_path()) {
      break;
    }
    dir = dir.parent_path();
  }
  return {};
}

bool parse_screen_size(std::string_view text, int& width, int& height) {
  constexpr int kLargest = 16384;
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) {
    return false;
  }
  auto read = [](std::string_view digits, int& out) {
    const char* end = digits.data() + digits.size();
    auto [at, ec] = std::from_chars(digits.data(), end, out);
    // Requiring the whole text to be read turns down "720x2" or a trailing space; a number too
    // large for int fails through ec.
    return ec == std::errc() && at == end && !digits.empty();
  };
  int w = 0, h = 0;
  if (!read(text.substr(0, x), w) || !read(text.substr(x + 1), h) || w < 1 || h < 1 ||
      w > kLargest || h > kLargest) {
    return false;
  }
  // The outputs are written only once both numbers have passed, so a refused text leaves the
  // caller's size as it was.
  width = w;
  height = h;
  return true;
}

}  // namespace app
