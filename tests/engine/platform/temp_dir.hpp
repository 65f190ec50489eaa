#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it. Tests
// and benchmarks of any module that need real files use it.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace wb::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wb_test_XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) {
      path_ = made;
    }
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace wb::test
