#include "engine/platform/preferences.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "temp_dir.hpp"

namespace wb::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

fs::path store_file(const fs::path& dir) {
  return dir / std::string(Preferences::file_name);
}

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) {
    out.open(file, std::ios::binary | std::ios::out);
  }
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string garbage(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x & 0xff);
  }
  return bytes;
}

// Files in the folder whose names start with "prefs.db.corrupt-" (not their logs).
std::vector<fs::path> kept_files(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.rfind("prefs.db.corrupt-", 0) == 0 && !name.ends_with("-wal")) {
      out.push_back(e.path());
    }
  }
  return out;
}

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Runs SQL on a store file through a connection of its own.
void run_sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

int count_lines(const LogCapture& log, LogLevel level, const std::string& part) {
  int n = 0;
  for (const LogLine& line : log.lines()) {
    n += line.level == level && line.text.find(part) != std::string::npos;
  }
  return n;
}

bool has_line(const LogCapture& log, LogLevel level, const std::string& part) {
  return count_lines(log, level, part) > 0;
}

TEST(Preferences, KeysNeverWrittenReadZero) {
  TempDir dir;
  auto prefs = Preferences::open(dir.path());
  ASSERT_FALSE(prefs->in_memory());
  for (const char* key : {"coins", "unlocklevel", "unlock1", "skin", "IntoCut", "clear", ""}) {
    EXPECT_EQ(prefs->get_int(key), 0) << key;
    EXPECT_FALSE(prefs->has_key(key)) << key;
  }
  EXPECT_EQ(prefs->get_real("MinimapCameraHeight"), 0.0f);
}

TEST(Preferences, IntegersAndRealsComeBackAfterReopening) {
  TempDir dir;
  const std::vector<std::pair<std::string, std::int32_t>> ints = {
      {"coins", 150},
      {"firecount", 0},
      {"low", std::numeric_limits<std::int32_t>::min()},
      {"high", std::numeric_limits<std::int32_t>::max()},
      {"Coins", -7},  // keys are case-sensitive
      {"x'); DROP TABLE entries; --", 42},
      {"sk\xc3\xafn", 3},
  };
  {
    auto prefs = Preferences::open(dir.path());
    for (const auto& [key, value] : ints) {
      prefs->set_int(key, value);
    }
    prefs->set_real("MinimapCameraHeight", 37.25f);
    prefs->set_int("coins", 200);  // the latest write wins
  }
  auto prefs = Preferences::open(dir.path());
  for (const auto& [key, value] : ints) {
    EXPECT_EQ(prefs->get_int(key), key == "coins" ? 200 : value) << key;
  }
  EXPECT_EQ(prefs->get_real("MinimapCameraHeight"), 37.25f);
}

TEST(Preferences, TheWrittenHookHearsEachWriteThatReachedTheFileAndEachSave) {
  TempDir dir;
  auto prefs = Preferences::open(dir.path());
  std::vector<std::int32_t> heard;  // the stored coins each time the hook runs
  prefs->set_written_hook(
      [&] { heard.push_back(Preferences::open(dir.path())->get_int("coins")); });
  ASSERT_TRUE(prefs->set_int("coins", 150));
  ASSERT_TRUE(prefs->set_real("MinimapCameraHeight", 37.25f));
  ASSERT_TRUE(prefs->save());
  // The hook runs once the file holds the value, so what it copies is the acknowledged state.
  EXPECT_EQ(heard, (std::vector<std::int32_t>{150, 150, 150}));

  // A store kept in memory writes no file and calls nobody.
  auto memory = Preferences::open_in_memory();
  int calls = 0;
  memory->set_written_hook([&] { ++calls; });
  memory->set_int("coins", 5);
  memory->save();
  EXPECT_EQ(calls, 0);
}

TEST(Preferences, AKeyReadAsTheOtherKindReadsZero) {
  auto prefs = Preferences::open_in_memory();
  prefs->set_int("a", 3);
  EXPECT_EQ(prefs->get_real("a"), 0.0f);
  prefs->set_real("a", 2.5f);
  EXPECT_EQ(prefs->get_int("a"), 0);
  EXPECT_EQ(prefs->get_real("a"), 2.5f);
  EXPECT_TRUE(prefs->has_key("a"));
}

TEST(Preferences, AWriteSurvivesAKillRightAfterItReturns) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "a WebAssembly program starts no processes to kill";
#endif
  TempDir dir;
  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto prefs = Preferences::open(dir.path());
    for (int i = 1; i <= 50; ++i) {
      prefs->set_int("coins", i * 10);
    }
    prefs->set_real("MinimapCameraHeight", 12.5f);
    prefs->set_int("IntoCut", 3);
    ::raise(SIGKILL);  // no destructor, no close, no flush
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // The values are only in the write-ahead log: nothing had copied them into the file.
  EXPECT_TRUE(fs::exists(dir.path() / "prefs.db-wal"));

  LogCapture log;
  auto prefs = Preferences::open(dir.path());
  EXPECT_FALSE(prefs->in_memory());
  EXPECT_EQ(prefs->get_int("coins"), 500);
  EXPECT_EQ(prefs->get_int("IntoCut"), 3);
  EXPECT_EQ(prefs->get_real("MinimapCameraHeight"), 12.5f);
  EXPECT_TRUE(log.lines().empty());
}

TEST(Preferences, SaveMovesEverythingIntoTheFileItself) {
  TempDir dir;
  TempDir copy;
  auto prefs = Preferences::open(dir.path());
  prefs->set_int("coins", 1500);
  prefs->set_int("unlock2", 1);
  prefs->save();
  EXPECT_EQ(fs::file_size(dir.path() / "prefs.db-wal"), 0u);
  // The file alone, without its log, holds the values.
  fs::copy_file(store_file(dir.path()), store_file(copy.path()));
  auto copied = Preferences::open(copy.path());
  EXPECT_EQ(copied->get_int("coins"), 1500);
  EXPECT_EQ(copied->get_int("unlock2"), 1);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsKeptAsideAndTheGameStartsWithAnEmptyStore) {
  TempDir dir;
  const fs::path file = store_file(dir.path());
  {
    auto prefs = Preferences::open(dir.path());
    for (int i = 0; i < 300; ++i) {
      prefs->set_int("key number " + std::to_string(i) + std::string(40, 'x'), i + 1);
    }
    prefs->set_int("coins", 900);
  }
  GetParam().apply(file);
  const std::string damaged = read_bytes(file);

  LogCapture log;
  auto prefs = Preferences::open(dir.path());
  EXPECT_FALSE(prefs->in_memory());
  EXPECT_EQ(prefs->get_int("coins"), 0);
  EXPECT_FALSE(prefs->has_key("key number 1" + std::string(40, 'x')));

  std::vector<fs::path> kept = kept_files(dir.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(read_bytes(kept[0]) == damaged) << "the kept file differs from the damaged one";
  EXPECT_THAT(kept[0].filename().string(),
              ::testing::MatchesRegex("prefs\\.db\\.corrupt-[0-9]{8}T[0-9]{6}"));
  ASSERT_TRUE(has_line(log, LogLevel::warning, "is damaged"));
  EXPECT_TRUE(has_line(log, LogLevel::warning, kept[0].filename().string()));

  // The fresh store works and lasts.
  prefs->set_int("coins", 50);
  prefs.reset();
  EXPECT_EQ(Preferences::open(dir.path())->get_int("coins"), 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStore,
    ::testing::Values(
        Damage{"GarbageBytes",
               [](const fs::path& f) {
                 fs::resize_file(f, 0);
                 write_bytes(f, garbage(8192));
               }},
        Damage{"GarbledPages", [](const fs::path& f) { write_bytes(f, garbage(4096), 4096); }},
        Damage{"CutShort", [](const fs::path& f) { fs::resize_file(f, 3000); }},
        Damage{"ForeignDatabase",
               [](const fs::path& f) {
                 fs::remove(f);
                 run_sql(f, "CREATE TABLE scores(name TEXT, points INTEGER);");
               }},
        Damage{"WrongTableLayout",
               [](const fs::path& f) {
                 run_sql(f, "DROP TABLE entries; CREATE TABLE entries(key TEXT, value, extra);");
               }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Preferences, ASecondDamagedFileInTheSameSecondIsKeptUnderAnotherName) {
  TempDir dir;
  for (int round = 0; round < 2; ++round) {
    write_bytes(store_file(dir.path()), garbage(4096));
    Preferences::open(dir.path());
  }
  EXPECT_EQ(kept_files(dir.path()).size(), 2u);
}

TEST(Preferences, AFileHeldByAnotherProcessIsLeftAloneAndValuesStayInMemory) {
  TempDir dir;
  Preferences::open(dir.path())->set_int("coins", 70);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(store_file(dir.path()).c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "UPDATE entries SET value = 71;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    auto prefs = Preferences::open(dir.path());
    EXPECT_TRUE(prefs->in_memory());
    EXPECT_TRUE(has_line(log, LogLevel::error, "in memory for this run"));
    EXPECT_EQ(prefs->get_int("coins"), 70);  // read as the file holds it
    EXPECT_FALSE(prefs->set_int("coins", 5));
    EXPECT_EQ(prefs->get_int("coins"), 5);
    prefs->save();
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_TRUE(kept_files(dir.path()).empty());
  EXPECT_EQ(Preferences::open(dir.path())->get_int("coins"), 70);
}

TEST(Preferences, AFolderThatCannotBeMadeGivesAnInMemoryStore) {
  TempDir dir;
  write_bytes(dir.path() / "file", "not a folder");
  LogCapture log;
  auto prefs = Preferences::open(dir.path() / "file" / "wildbite");
  EXPECT_TRUE(prefs->in_memory());
  EXPECT_TRUE(prefs->file_path().empty());
  EXPECT_TRUE(has_line(log, LogLevel::error, "cannot create the folder"));
  prefs->set_int("coins", 10);
  EXPECT_EQ(prefs->get_int("coins"), 10);
}

TEST(Preferences, AFailedWriteIsLoggedAndTheValueStillReads) {
  TempDir dir;
  auto prefs = Preferences::open(dir.path());
  prefs->set_int("coins", 1);
  run_sql(store_file(dir.path()), "DROP TABLE entries;");
  LogCapture log;
  prefs->set_int("coins", 2);
  EXPECT_TRUE(has_line(log, LogLevel::error, "could not store \"coins\""));
  EXPECT_EQ(prefs->get_int("coins"), 2);
  EXPECT_FALSE(prefs->saving());
  EXPECT_FALSE(prefs->save());  // tries the write again; does not crash, tells it only once
  EXPECT_EQ(count_lines(log, LogLevel::error, "could not store \"coins\""), 1);
}

class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST(Preferences, TheFolderIsPrivateAndTheFilesAreTheOwnersOnly) {
  TempDir dir;
  Umask open_umask(0);
  const fs::path data = dir.path() / "share" / "wildbite";
  auto prefs = Preferences::open(data);
  prefs->set_int("coins", 1);
  EXPECT_EQ(mode_of(dir.path() / "share"), 0700u);
  EXPECT_EQ(mode_of(data), 0700u);
  EXPECT_EQ(mode_of(data / "prefs.db"), 0600u);
  EXPECT_EQ(mode_of(data / "prefs.db-wal"), 0600u);
}

TEST(Preferences, AnExistingFileIsMadeTheOwnersOnly) {
  TempDir dir;
  Preferences::open(dir.path())->set_int("coins", 4);
  ::chmod(store_file(dir.path()).c_str(), 0644);
  auto prefs = Preferences::open(dir.path());
  EXPECT_EQ(prefs->get_int("coins"), 4);
  EXPECT_EQ(mode_of(store_file(dir.path())), 0600u);
}

TEST(Preferences, ALinkInPlaceOfTheFileIsNotFollowed) {
  TempDir dir;
  TempDir elsewhere;
  const fs::path target = elsewhere.path() / "victim";
  write_bytes(target, "keep me");
  fs::create_symlink(target, store_file(dir.path()));
  auto prefs = Preferences::open(dir.path());
  prefs->set_int("coins", 9);
  EXPECT_EQ(read_bytes(target), "keep me");
  EXPECT_FALSE(fs::is_symlink(store_file(dir.path())));
  EXPECT_EQ(kept_files(dir.path()).size(), 1u);
}

class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Env() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Preferences, TheUserDataFolderFollowsXdgThenHome) {
  {
    Env xdg("XDG_DATA_HOME", "/data/home");
    Env home("HOME", "/home/player");
    EXPECT_EQ(Preferences::default_data_dir(), fs::path("/data/home/wildbite"));
  }
  {
    Env xdg("XDG_DATA_HOME", "relative/ignored");
    Env home("HOME", "/home/player");
    EXPECT_EQ(Preferences::default_data_dir(), fs::path("/home/player/.local/share/wildbite"));
  }
  {
    Env xdg("XDG_DATA_HOME", nullptr);
    Env home("HOME", "/home/player");
    EXPECT_EQ(Preferences::default_data_dir(), fs::path("/home/player/.local/share/wildbite"));
  }
}

TEST(Preferences, AnEmptyPathOpensTheStoreInTheUserDataFolder) {
  TempDir dir;
  Env xdg("XDG_DATA_HOME", dir.path().c_str());
  Preferences::open({})->set_int("coins", 12);
  EXPECT_TRUE(fs::exists(dir.path() / "wildbite" / "prefs.db"));
  EXPECT_EQ(Preferences::open(dir.path() / "wildbite")->get_int("coins"), 12);
}

}  // namespace
}  // namespace wb::test
