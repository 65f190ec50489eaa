// A cache folder keeps what it is given whole, writes nothing that is there already, gives a
// folder it cannot write up after one line, and sweeps what killed starts left aside.
#include "engine/files/cache_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/log/log.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace wb {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Tells a file that was left alone from one that was replaced: a new file renamed over an old one
// has another inode, even when the bytes are equal. Gives 0 if the file cannot be examined.
ino_t inode_of(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller goes on.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The id of a process that has ended.
long ended_process() {
  // The child leaves through _exit, which skips the exit handlers and buffered output it inherited
  // from the test program.
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  // The child has to be waited for: until then it remains as a zombie and its id still counts as
  // an existing process.
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<long>(child);
}

TEST(CacheFolder, KeepsFilesWholeAndWritesNothingThatIsThereAlready) {
  TempDir dir;
  CacheFolder cache(dir.path() / "cache", "test files");
  // Starts as true so that the first keep must actively set it to false.
  bool unchanged = true;
  ASSERT_TRUE(cache.keep("forms/a.form", "first", &unchanged));
  EXPECT_FALSE(unchanged);
  EXPECT_EQ(cache.read("forms/a.form", 100), "first");
  // Remembered to show that keeping the same bytes again does not touch the file, while the flag
  // alone would only show what keep claims.
  const ino_t first = inode_of(dir.path() / "cache/forms/a.form");

  ASSERT_TRUE(cache.keep("forms/a.form", "first", &unchanged));
  EXPECT_TRUE(unchanged);
  EXPECT_EQ(inode_of(dir.path() / "cache/forms/a.form"), first) << "not written again";

  ASSERT_TRUE(cache.keep("forms/a.form", "second", &unchanged));
  EXPECT_FALSE(unchanged);
  EXPECT_EQ(cache.read("forms/a.form", 100), "second");
  // Counts the entries of the folder. After two writes only a.form may be there, with no partly
  // written file beside it.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(dir.path() / "cache/forms"), fs::directory_iterator()),
      1)
      << "nothing is left aside";
}

// The bound is inclusive: 101 bytes are refused with a bound of 100 and read with 101. Anything
// refused gives no value, the same as a missing file.
TEST(CacheFolder, ReadsOnlyPlainFilesWithinTheirBound) {
  TempDir dir;
  CacheFolder cache(dir.path(), "test files");
  write(dir.path() / "big", std::string(101, 'x'));
  fs::create_directories(dir.path() / "folder");
  // The link leads to a device that never ends, so it has to be refused for what it is and not
  // after reading it.
  fs::create_symlink("/dev/zero", dir.path() / "device");
  EXPECT_FALSE(cache.read("big", 100).has_value());
  EXPECT_EQ(cache.read("big", 101)->size(), 101u);
  EXPECT_FALSE(cache.read("folder", 100).has_value());
  EXPECT_FALSE(cache.read("device", 100).has_value());
  EXPECT_FALSE(cache.read("missing", 100).has_value());
  EXPECT_FALSE(CacheFolder().read("big", 1000).has_value()) << "no folder, no disk";
}

TEST(CacheFolder, AFolderThatCannotBeWrittenIsGivenUpAfterOneLine) {
  TempDir dir;
  // A plain file in the folder's place makes every write fail, even for a user whom file
  // permissions would not stop.
  write(dir.path() / "cache", "a file where the folder would be");
  CacheFolder cache(dir.path() / "cache", "walkable meshes");
  LogCapture log;
  // Every keep must fail, but only the whole run together may log, so a broken cache does not
  // flood the log with 150 lines.
  for (int i = 0; i < 150; ++i) {
    EXPECT_FALSE(cache.keep("walkable-" + std::to_string(i) + ".mesh", "mesh"));
  }
  EXPECT_TRUE(cache.given_up());
  const std::vector<LogLine> lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::warning);
  // rfind with position 0 tests for a prefix. The reason in the bracket comes after it and is left
  // open.
  EXPECT_EQ(
      lines[0].text.rfind(
          "cache: cannot keep the walkable meshes in " + (dir.path() / "cache").string() + " (", 0),
      0u)
      << lines[0].text;
}

TEST(CacheFolder, OpeningSweepsWhatKilledStartsLeftAsideAndNothingElse) {
  TempDir dir;
  const fs::path root = dir.path() / "cache";
  // Files being written carry the id of their writer after ".part-". An ended process and this
  // running one give one name of each sort.
  const std::string gone = std::to_string(ended_process());
  const std::string running = std::to_string(::getpid());
  write(root / ("checked-content.txt.part-" + gone), "");         // killed before writing
  write(root / ("forms/0123.form.part-" + gone), "half a form");  // killed while writing
  write(root / "walkable-1.mesh.part", "an older build's");
  write(root / ("forms/4567.form.part-" + running), "");  // a start still writing it
  write(root / "forms/0123.form", "a form");
  write(root / "checked-content.txt", "a record");
  // Constructing the cache does the sweep, so all files must be in place before this line. It
  // reaches into subfolders, removes parts of ended processes and parts without an id, and keeps
  // finished files and the part of a live process.
  CacheFolder cache(root, "test files");
  EXPECT_FALSE(fs::exists(root / ("checked-content.txt.part-" + gone)));
  EXPECT_FALSE(fs::exists(root / ("forms/0123.form.part-" + gone)));
  EXPECT_FALSE(fs::exists(root / "walkable-1.mesh.part"));
  EXPECT_TRUE(fs::exists(root / ("forms/4567.form.part-" + running)));
  EXPECT_TRUE(fs::exists(root / "forms/0123.form"));
  EXPECT_TRUE(fs::exists(root / "checked-content.txt"));
}

TEST(CacheFolder, TheDefaultIsTheUsersCacheFolder) {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards xdg is only tested
  // for null.
  const std::string saved = xdg ? xdg : "";
  ::setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
  EXPECT_EQ(default_cache_dir(), fs::path("/somewhere/cache/wildbite"));
  ::setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
  const char* home = std::getenv("HOME");
  // With a relative XDG_CACHE_HOME the home folder decides, which can be checked only if HOME is
  // itself an absolute path.
  if (home && home[0] == '/') {
    EXPECT_EQ(default_cache_dir(), fs::path(home) / ".cache/wildbite");
  }
  // The environment is shared by the whole test program, so it is put back. A variable that was
  // not set is removed again instead of being left empty.
  if (xdg) {
    ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CACHE_HOME");
  }
}

}  // namespace
}  // namespace wb
