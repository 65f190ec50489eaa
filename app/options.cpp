/*
 * Finds the content folder from the environment, else by climbing from the running program's real
 * location.
 */
#include "app/options.hpp"

#include <cstdlib>
#include <system_error>

namespace app {

std::filesystem::path find_content_dir(const std::filesystem::path& program) {
  if (const char* env = std::getenv("WB_CONTENT_DIR"); env && *env) {
    // An empty variable counts as unset; a set one is returned unchecked.
    return env;
  }
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without the /proc link, use the given program path.
  if (ec || exe.empty()) {
    exe = std::filesystem::absolute(program, ec);
  }
  if (ec || exe.empty()) {
    return {};
  }
  // build/dev/app/wildbite finds the source tree's content three folders up.
  constexpr int kLevels = 6;
  std::filesystem::path dir = exe.parent_path();
  for (int i = 0; i < kLevels && !dir.empty(); ++i) {
    std::filesystem::path candidate = dir / "content";
    if (std::filesystem::is_regular_file(candidate / "build.yaml", ec)) {
      return candidate;
    }
    // The root is its own parent, so stop there.
    if (dir == dir.parent_path()) {
      break;
    }
    dir = dir.parent_path();
  }
  return {};
}

}  // namespace app
