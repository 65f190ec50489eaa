/*
 * Writes beside the target, flushes, then renames over it; a failed flush or rename removes the
 * file aside.
 */
#include "replace_file.hpp"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace wb {

bool replace_file(const std::filesystem::path& target, std::string_view bytes) {
  std::error_code error;
  // A failure here needs no test of its own: the stream then cannot open and the flush below
  // fails.
  std::filesystem::create_directories(target.parent_path(), error);
  std::filesystem::path aside = target;
  aside += ".part-" + std::to_string(::getpid());
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(aside, error);
      return false;
    }
  }
  std::filesystem::rename(aside, target, error);
  if (error) {
    std::filesystem::remove(aside, error);
    return false;
  }
  return true;
}

}  // namespace wb
