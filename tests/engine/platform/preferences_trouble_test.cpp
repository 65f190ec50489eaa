// The store around a good file that cannot be written: a full disk, a read-only folder or
// file, missing permissions, a second running copy, a newer format. The file is never moved
// aside, its values are read, play goes on in memory, and nothing is acknowledged that did
// not reach the file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/preferences.hpp"
#include "faulty_vfs.hpp"
#include "temp_dir.hpp"

namespace wb::test {
namespace {

namespace fs = std::filesystem;

int kept_count(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    n += e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
  }
  return n;
}

void make_store(const fs::path& dir, std::int32_t coins) {
  auto prefs = Preferences::open(dir);
  ASSERT_TRUE(prefs->set_int("coins", coins));
  ASSERT_TRUE(prefs->set_int("unlocklevel", 4));
}

// Runs frames of real time so that the store's retry comes due.
void run_seconds(Preferences& prefs, double seconds) {
  World world;
  for (double t = 0; t < seconds; t += 0.25) {
    world.frame(0.25);
    prefs.on_frame(world, 0.25f);
  }
}

TEST(PreferencesTrouble, ADataFolderReachedThroughALinkIsAnOrdinaryFolder) {
  TempDir dir;
  fs::create_directory(dir.path() / "real");
  fs::create_directory_symlink(dir.path() / "real", dir.path() / "linked");
  fs::create_directory_symlink(dir.path(), dir.path() / "home");
  for (const fs::path& through : {dir.path() / "linked", dir.path() / "home" / "real"}) {
    LogCapture log;
    auto prefs = Preferences::open(through);
    EXPECT_TRUE(prefs->saving()) << through;
    EXPECT_FALSE(prefs->in_memory()) << through;
    EXPECT_TRUE(prefs->set_int("coins", prefs->get_int("coins") + 50));
    EXPECT_EQ(log.lines().size(), 0u) << log.lines().front().text;
  }
  EXPECT_EQ(Preferences::open(dir.path() / "real")->get_int("coins"), 100);
  EXPECT_EQ(kept_count(dir.path() / "real"), 0);
}

struct Trouble {
  const char* name;
  std::function<void(Faults&)> apply;
};

void PrintTo(const Trouble& t, std::ostream* os) {
  *os << t.name;
}

class TroubleAtStart : public ::testing::TestWithParam<Trouble> {};

TEST_P(TroubleAtStart, ReadsTheStoreKeepsPlayInMemoryAndWritesOnceItCan) {
  TempDir dir;
  make_store(dir.path(), 900);
  const char* vfs = faulty_vfs();
  GetParam().apply(faults());

  LogCapture log;
  auto prefs = Preferences::open(dir.path(), vfs);
  EXPECT_EQ(prefs->get_int("coins"), 900);
  EXPECT_EQ(prefs->get_int("unlocklevel"), 4);
  EXPECT_FALSE(prefs->saving());
  EXPECT_FALSE(prefs->trouble().empty());
  EXPECT_EQ(kept_count(dir.path()), 0);

  // Nothing is acknowledged while the file cannot take it; every value still reads.
  for (int i = 1; i <= 300; ++i) {
    EXPECT_FALSE(prefs->set_int("coins", 900 + i)) << i;
  }
  EXPECT_FALSE(prefs->save());
  EXPECT_EQ(prefs->get_int("coins"), 1200);
  run_seconds(*prefs, Preferences::kRetrySeconds * 2);
  EXPECT_FALSE(prefs->saving());

  // Room again: the next retry writes what waited.
  faults() = Faults{};
  run_seconds(*prefs, Preferences::kRetrySeconds);
  EXPECT_TRUE(prefs->saving());
  EXPECT_TRUE(prefs->trouble().empty());
  prefs.reset();
  auto reopened = Preferences::open(dir.path());
  EXPECT_EQ(reopened->get_int("coins"), 1200);
  EXPECT_EQ(reopened->get_int("unlocklevel"), 4);
  EXPECT_EQ(kept_count(dir.path()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TroubleAtStart,
                         ::testing::Values(Trouble{"FullDisk",
                                                   [](Faults& f) {
                                                     f.write_error = SQLITE_FULL;
                                                     f.shm_error = SQLITE_IOERR_SHMSIZE;
                                                   }},
                                           Trouble{"ReadOnlyFolder",
                                                   [](Faults& f) { f.refuse_write_open = true; }}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PreferencesTrouble, ADiskThatFillsDuringPlayKeepsTheValueAndWritesItLater) {
  TempDir dir;
  const char* vfs = faulty_vfs();
  auto prefs = Preferences::open(dir.path(), vfs);
  ASSERT_TRUE(prefs->set_int("coins", 100));
  LogCapture log;
  faults().write_error = SQLITE_FULL;
  EXPECT_FALSE(prefs->set_int("coins", 150));
  EXPECT_FALSE(prefs->set_int("firecount", 3));
  EXPECT_FALSE(prefs->saving());
  EXPECT_EQ(prefs->get_int("coins"), 150);
  int errors = 0;
  for (const LogLine& line : log.lines()) {
    errors += line.level == LogLevel::error;
  }
  EXPECT_EQ(errors, 1) << "the trouble is told once, not at every write";

  faults() = Faults{};
  EXPECT_TRUE(prefs->set_int("skin", 2));  // a write that works takes the waiting ones along
  EXPECT_TRUE(prefs->saving());
  prefs.reset();
  auto reopened = Preferences::open(dir.path());
  EXPECT_EQ(reopened->get_int("coins"), 150);
  EXPECT_EQ(reopened->get_int("firecount"), 3);
  EXPECT_EQ(reopened->get_int("skin"), 2);
}

// Runs `body` in a child process as a user without the power to ignore permissions (root
// drops to "nobody"); returns what the child wrote to its pipe.
std::string as_plain_user(const std::function<std::string()>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) {
    return "no pipe";
  }
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    if (::geteuid() == 0 &&
        (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)) {
      ::_exit(3);
    }
    const std::string out = body();
    [[maybe_unused]] auto n = ::write(pipe_fds[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string out;
  char buffer[256];
  ssize_t n = 0;
  while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return out;
}

struct Permission {
  const char* name;
  mode_t file_mode;
  mode_t folder_mode;
};

class MissingPermission : public ::testing::TestWithParam<Permission> {};

TEST_P(MissingPermission, ReadsTheStoreAndNeverMovesItAside) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "a WebAssembly file system keeps no permissions of its own";
#endif
  TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directory(data);
  ::chmod(dir.path().c_str(), 0755);
  if (::geteuid() == 0 && ::chown(data.c_str(), 65534, 65534) != 0) {
    GTEST_SKIP() << "cannot hand the folder to an unprivileged user";
  }
  EXPECT_EQ(as_plain_user([&] {
              auto prefs = Preferences::open(data);
              return std::string(prefs->set_int("coins", 900) ? "stored" : "lost");
            }),
            "stored");
  ::chmod((data / "prefs.db").c_str(), GetParam().file_mode);
  ::chmod(data.c_str(), GetParam().folder_mode);

  const std::string seen = as_plain_user([&] {
    auto prefs = Preferences::open(data);
    const bool acknowledged = prefs->set_int("coins", 950);
    return std::to_string(prefs->get_int("coins")) + (prefs->saving() ? " saving" : " notice") +
           (acknowledged ? " acknowledged" : " kept");
  });
  EXPECT_EQ(seen, "950 notice kept");
  ::chmod(data.c_str(), 0700);
  EXPECT_EQ(kept_count(data), 0);
  EXPECT_EQ(Preferences::open(data)->get_int("coins"), 900);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingPermission,
                         ::testing::Values(Permission{"ReadOnlyFile", 0400, 0700},
                                           Permission{"ReadOnlyFolder", 0600, 0500}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PreferencesTrouble, ASecondRunningCopyReadsTheStoreAndWritesNothing) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "the folder lock that keeps a second copy out is the desktop's; a WebAssembly "
                  "file system has none";
#endif
  TempDir dir;
  auto first = Preferences::open(dir.path());
  ASSERT_TRUE(first->set_int("coins", 250));
  LogCapture log;
  auto second = Preferences::open(dir.path());
  EXPECT_TRUE(second->read_only());
  EXPECT_FALSE(second->saving());
  EXPECT_EQ(second->get_int("coins"), 250);
  bool warned = false;
  for (const LogLine& line : log.lines()) {
    warned |= line.text.find("another copy of the game") != std::string::npos;
  }
  EXPECT_TRUE(warned);

  // Both add 50: the first copy's balance is the one kept; the second was told.
  EXPECT_TRUE(first->set_int("coins", first->get_int("coins") + 50));
  EXPECT_FALSE(second->set_int("coins", second->get_int("coins") + 50));
  EXPECT_FALSE(second->save());
  run_seconds(*second, Preferences::kRetrySeconds * 2);
  second.reset();
  first.reset();
  EXPECT_EQ(Preferences::open(dir.path())->get_int("coins"), 300);
}

TEST(PreferencesTrouble, AStoreOfANewerFormatIsReadAndNeverWritten) {
  TempDir dir;
  make_store(dir.path(), 700);
  const fs::path file = dir.path() / "prefs.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  {
    auto prefs = Preferences::open(dir.path());
    EXPECT_EQ(prefs->get_int("coins"), 700);
    EXPECT_TRUE(prefs->read_only());
    EXPECT_FALSE(prefs->saving());
    EXPECT_FALSE(prefs->set_int("coins", 750));
    EXPECT_EQ(prefs->get_int("coins"), 750);
  }
  bool warned = false;
  for (const LogLine& line : log.lines()) {
    warned |= line.level == LogLevel::warning &&
              line.text.find("newer version of the game") != std::string::npos;
  }
  EXPECT_TRUE(warned);
  EXPECT_EQ(kept_count(dir.path()), 0);
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'coins'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 700);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

}  // namespace
}  // namespace wb::test
