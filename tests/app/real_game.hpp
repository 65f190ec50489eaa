#pragma once
// The repository's own game for the tests of the program as a whole: where it is, the
// options the runner opens it with, and a game from a fresh save in a folder of its own.
// Tests that need it skip where WB_SOURCE_DIR does not name the repository.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "app/digest.hpp"
#include "app/options.hpp"
#include "app/session.hpp"
#include "engine/platform/preferences.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace app::test {

using wb::test::TempDir;

inline std::filesystem::path source_dir() {
  const char* dir = std::getenv("WB_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

#define SKIP_WITHOUT_SOURCE()                   \
  if (::app::test::source_dir().empty()) {      \
    GTEST_SKIP() << "WB_SOURCE_DIR is not set"; \
  }

// Headless over the repository's content, the save kept in `data`, as the runner starts.
inline Options real_game_options(const std::filesystem::path& data) {
  Options o;
  o.headless = true;
  o.content_dir = source_dir() / "content";
  o.data_dir = data;
  o.cache_dir = data / "cache";  // each test makes its caches afresh
  return o;
}

// The game from a fresh save, opened as the runner opens it; the first frame is the
// test's. Its save folder goes after the session does.
class FreshGame {
 public:
  explicit FreshGame(std::uint64_t seed = 1, std::string scene = {}) {
    Options o = real_game_options(data_.path());
    o.seed = seed;
    o.scene = std::move(scene);
    opened_ = session_.open(o, reason_);
    EXPECT_TRUE(opened_) << reason_;
  }
  FreshGame(const FreshGame&) = delete;
  FreshGame& operator=(const FreshGame&) = delete;

  bool opened() const { return opened_; }
  const std::string& reason() const { return reason_; }
  Session& session() { return session_; }
  wb::World& world() { return session_.world(); }
  void frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) {
      world().frame(dt);
    }
  }
  // The state digest of the runner's `digest`, over the world and the saved keys.
  std::uint64_t digest() { return world_digest(world()); }

 private:
  TempDir data_;
  Session session_;
  bool opened_ = false;
  std::string reason_;
};

}  // namespace app::test
