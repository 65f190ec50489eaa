#include "app/session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/preferences.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

using test::source_dir;
using test::TempDir;

Options options_for(const std::filesystem::path& content, const TempDir& data) {
  Options o;
  o.headless = true;
  o.content_dir = content;
  o.data_dir = data.path();
  o.cache_dir = data.path() / "cache";
  return o;
}

TEST(Session, StartsWithTheChosenSceneInTheFirstFrame) {
  SKIP_WITHOUT_SOURCE();
  TempDir data;
  Options o = options_for(source_dir() / "content", data);
  o.scene = "Sample";
  Session session;
  std::string reason;
  ASSERT_TRUE(session.open(o, reason)) << reason;
  EXPECT_EQ(session.world().active_scene().build_number, -1) << "nothing loads before a frame";
  session.world().frame(1.0 / 60.0);
  EXPECT_EQ(session.world().active_scene().name, "Sample");
  EXPECT_NE(session.world().find_path("/Canvas/Panel/Add"), nullptr);
  EXPECT_NE(session.types().find("SampleCounter"), nullptr);
}

TEST(Session, RefusesAMissingFolderOrStartScene) {
  TempDir data;
  Session missing_folder;
  std::string reason;
  EXPECT_FALSE(missing_folder.open(options_for(data.path() / "nowhere", data), reason));
  EXPECT_NE(reason.find("no content folder at"), std::string::npos) << reason;

  std::filesystem::create_directories(data.path() / "content" / "input");
  std::ofstream(data.path() / "content" / "build.yaml") << "scenes: []\n";
  std::ofstream(data.path() / "content" / "input" / "bindings.yaml") << "actions: []\n";
  Options o = options_for(data.path() / "content", data);
  o.scene = "7";
  Session unknown_scene;
  EXPECT_FALSE(unknown_scene.open(o, reason));
  EXPECT_EQ(reason, "no scene 7 in the build list");

  Session empty;
  o.scene.clear();
  ASSERT_TRUE(empty.open(o, reason)) << "without a scene 0 the world starts empty";
  empty.world().frame(1.0 / 60.0);
  EXPECT_TRUE(empty.world().roots().empty());
}

// Start-up checks the whole folder as `wildbite check` does: a broken start scene, a broken
// level further down the build list and a broken asset no scene names all stop the program.
TEST(Session, RefusesAContentFolderWithAnyBrokenFile) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "a WebAssembly program keeps no record of a clean check (it has no file of its "
                  "own to name)";
#endif
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"start scene", "scenes/menu.yaml",
       "objects:\n  - name: A\n    components:\n      - type: No\n",
       "scenes/menu.yaml:4:15: expected a component type, found unknown type 'No'"},
      {"later level", "scenes/level.yaml", "objects:\n  - name: [\n",
       "scenes/level.yaml:3:1: expected valid YAML, found a syntax error: did not find expected "
       "node content"},
      {"unused asset", "templates/spare.yaml", "object:\n  name: X\n  tag: 5.5.5\n  childs: 1\n",
       "templates/spare.yaml:4:3: expected a key of an object (name, tag, active, position, "
       "rotation, scale, components, children), found 'childs'"},
  };
  for (const Case& c : cases) {
    TempDir data;
    const std::filesystem::path content = data.path() / "content";
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "templates");
    std::filesystem::create_directories(content / "input");
    std::ofstream(content / "input" / "bindings.yaml") << "actions: []\n";
    std::ofstream(content / "build.yaml")
        << "scenes:\n  - {build: 0, name: Menu, file: scenes/menu.yaml}\n"
        << "  - {build: 2, name: Level1, file: scenes/level.yaml}\n";
    std::ofstream(content / "scenes" / "menu.yaml") << "objects:\n  - name: Menu\n";
    std::ofstream(content / "scenes" / "level.yaml") << "objects:\n  - name: Level\n";
    // Clean, checked and remembered: the next start believes the record...
    for (int run = 0; run < 2; ++run) {
      Session clean;
      std::string why;
      ASSERT_TRUE(clean.open(options_for(content, data), why)) << c.name << ": " << why;
      EXPECT_EQ(clean.content()->checked_before(), run == 1) << c.name;
    }
    // ...until a file changes: then every file is checked again.
    std::ofstream(content / c.file) << c.text;

    wb::LogCapture log;
    Session session;
    std::string reason;
    EXPECT_FALSE(session.open(options_for(content, data), reason)) << c.name;
    EXPECT_EQ(reason, "the content folder " + content.string() +
                          " has 1 error (listed above; wildbite check lists them too)")
        << c.name;
    std::vector<std::string> errors;
    for (const wb::LogLine& line : log.lines()) {
      if (line.level == wb::LogLevel::error) {
        errors.push_back(line.text);
      }
    }
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0], c.error) << c.name;
  }
}

// A WebAssembly program keeps no record of a clean check (it has no file of its own to name
// in it), so its cache folder holds the walkable meshes alone.
#if defined(__EMSCRIPTEN__)
constexpr bool kRecordKept = false;
#else
constexpr bool kRecordKept = true;
#endif

// Progress and caches live apart: the data folder holds the preference store alone, the
// cache folder the record of the content check, its forms and the walkable meshes. So the
// caches can never take the room that progress needs.
TEST(Session, KeepsTheCachesInTheCacheFolderAndProgressAlone) {
  SKIP_WITHOUT_SOURCE();
  TempDir data;
  TempDir caches;
  Options o = test::real_game_options(data.path());
  o.cache_dir = caches.path();
  o.scene = "Level4";  // a level whose animals walk: it builds its mesh
  Session session;
  std::string reason;
  ASSERT_TRUE(session.open(o, reason)) << reason;
  session.world().frame(1.0 / 60.0);
  ASSERT_TRUE(session.world().system<wb::Preferences>()->set_int("coins", 100));
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
    EXPECT_EQ(entry.path().filename().string().rfind("prefs.db", 0), 0u) << entry.path();
  }
  if (kRecordKept) {
    EXPECT_TRUE(std::filesystem::exists(caches.path() / "content-check/checked-content.txt"));
    EXPECT_FALSE(std::filesystem::is_empty(caches.path() / "content-check/forms"));
  }
  EXPECT_FALSE(std::filesystem::is_empty(caches.path() / "walkable"));
}

// An earlier version kept its caches in the data folder. They go at the next start, and
// the saved progress beside them stays; a cache folder that is the data folder itself keeps
// them, as they are its caches then.
TEST(Session, RemovesTheCachesAnEarlierVersionKeptBesideProgress) {
  SKIP_WITHOUT_SOURCE();
  auto leave_former_caches = [](const std::filesystem::path& data) {
    for (const char* file : {"content-check/forms/a.form", "walkable/Level4.mesh"}) {
      std::filesystem::create_directories((data / file).parent_path());
      std::ofstream(data / file) << "cached";
    }
  };
  {
    TempDir data;
    TempDir caches;
    Options o = test::real_game_options(data.path());
    o.cache_dir = caches.path();
    {
      Session first;
      std::string reason;
      ASSERT_TRUE(first.open(o, reason)) << reason;
      ASSERT_TRUE(first.world().system<wb::Preferences>()->set_int("coins", 700));
    }
    leave_former_caches(data.path());
    Session session;
    std::string reason;
    ASSERT_TRUE(session.open(o, reason)) << reason;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "content-check"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "walkable"));
    EXPECT_EQ(session.world().system<wb::Preferences>()->get_int("coins"), 700);
  }
  {
    TempDir data;
    Options o = test::real_game_options(data.path());
    o.cache_dir = data.path();
    leave_former_caches(data.path());
    Session session;
    std::string reason;
    ASSERT_TRUE(session.open(o, reason)) << reason;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "walkable/Level4.mesh"));
  }
}

// A cache folder that cannot be written costs one line per cache, and nothing else: the
// game starts, plays and saves its progress.
TEST(Session, PlaysOnWhenTheCacheFolderCannotBeWritten) {
  SKIP_WITHOUT_SOURCE();
  TempDir data;
  Options o = test::real_game_options(data.path());
  o.cache_dir = data.path() / "caches";
  std::ofstream(o.cache_dir) << "a file where the cache folder would be";
  o.scene = "Level4";
  wb::LogCapture log;
  Session session;
  std::string reason;
  ASSERT_TRUE(session.open(o, reason)) << reason;
  session.world().frame(1.0 / 60.0);
  EXPECT_TRUE(session.world().system<wb::Preferences>()->set_int("coins", 100));
  std::vector<std::string> warnings;
  for (const wb::LogLine& line : log.lines()) {
    if (line.text.rfind("cache: ", 0) == 0) {
      warnings.push_back(line.text);
    }
  }
  ASSERT_EQ(warnings.size(), kRecordKept ? 2u : 1u)
      << "one for the checked content, one for the meshes";
  if (kRecordKept) {
    EXPECT_NE(warnings[0].find("the record and forms of the content check"), std::string::npos);
  }
  EXPECT_NE(warnings.back().find("the walkable meshes"), std::string::npos);
}

TEST(FindContentDir, TakesTheEnvironmentFirstThenSearchesUpFromTheProgram) {
  ::setenv("WB_CONTENT_DIR", "/some/content", 1);
  // The variable wins outright: the folder it names is returned without having to exist.
  EXPECT_EQ(find_content_dir("wildbite"), std::filesystem::path("/some/content"));
  ::unsetenv("WB_CONTENT_DIR");

  const std::filesystem::path source = source_dir();
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  // Compares the paths component by component. With source /w/src and program /w/src/build/t,
  // every source component matches and end reaches source.end(), meaning the program lies inside
  // the tree.
  auto [end, ignored] = std::mismatch(source.begin(), source.end(), exe.begin(), exe.end());
  // An empty source would count as a prefix of any path, so it is tested separately.
  if (source.empty() || end != source.end()) {
    GTEST_SKIP() << "the test program is not built inside the source tree";
  }
  EXPECT_EQ(find_content_dir(exe), source / "content");
}

}  // namespace
}  // namespace app
