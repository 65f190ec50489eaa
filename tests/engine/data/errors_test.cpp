// The exact error lines for typical hand-written mistakes, read from the fixture folder
// testdata/broken (one file per family of mistakes).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "test_types.hpp"

namespace wb::test {
namespace {

// Opens the broken fixture folder as real content and holds its errors against a table of exact
// lines per file. The fixture registers the test types and asset kinds, then opens the folder, so
// each test starts from freshly loaded content. One test calls check(), which covers the whole
// folder; another looks at errors() straight after opening, which covers less. The rest put a
// faulty scene into a World and open content that has no files. The folder is found through
// WB_SOURCE_DIR, or else from the current directory.
std::filesystem::path broken_folder() {
  const char* root = std::getenv("WB_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "tests/engine/data/testdata/broken";
}

// Order is kept, because the comparisons below depend on it as well as on the wording.
std::vector<std::string> texts(const std::vector<LoadError>& errors) {
  std::vector<std::string> out;
  for (const LoadError& e : errors) {
    out.push_back(e.text());
  }
  return out;
}

// The file is a path relative to the fixture folder, written as error lines begin; the lines stand
// in the order in which check() reports them.
struct Golden {
  std::string file;
  std::vector<std::string> lines;
};

// Entries are sorted by file path and lines by their place in the file. The test joins them into
// one list and compares it in order, so a new entry must go where check() reports it, not at the
// end.
const std::vector<Golden>& golden() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Several values sit just past a limit: 2147483648 is one more than the largest int, and
  // 1e39 is above the largest float, about 3.40282e+38.
  static const std::vector<Golden> table = {
      {"build.yaml",
       // build list: missing scene file, repeated build number, a path leaving the folder
       {"build.yaml:6:37: expected an existing scene file, found 'scenes/missing.yaml'",
        "build.yaml:7:13: expected each build number once, found 1 again",
        "build.yaml:8:37: expected a scene file such as scenes/name.yaml, found '../secret.yaml'"}},
      {"notes.yaml",
       // a stray YAML file with a syntax error
       {"notes.yaml:2:1: expected valid YAML, found a syntax error: did not find expected ',' "
        "or ']'"}},
      {"scenes/events.yaml",
       // event lists: unknown operation, argument missing or extra, ambiguous target, no op
       {"scenes/events.yaml:7:40: expected an operation of Door, found 'opne_door'",
        "scenes/events.yaml:8:40: expected an integer arg for Door.set_level, found none",
        "scenes/events.yaml:9:56: expected no arg for Door.open_door, found 2",
        "scenes/events.yaml:10:24: expected one component with operation 'toggle' on /Hall, found "
        "2 (name one with #Type)",
        "scenes/events.yaml:12:15: expected an event with an op, found none"}},
      {"scenes/refs.yaml",
       // references: unknown paths, repeated sibling names, wrong component, missing and misplaced
       // assets
       {"scenes/refs.yaml:6:19: expected an object at /Hal/Shelf, found no root object 'Hal'",
        "scenes/refs.yaml:7:20: expected one object named 'Item' under /Hall for the path "
        "/Hall/Item, found 2",
        "scenes/refs.yaml:7:32: expected an object at /Hall/Nope, found no child 'Nope' of /Hall",
        "scenes/refs.yaml:7:44: expected an object path such as /Canvas/Menu, found 'Hall'",
        "scenes/refs.yaml:8:17: expected a Lamp on /Hall, found none",
        "scenes/refs.yaml:9:19: expected a reference to Lamp, found a reference to Door",
        "scenes/refs.yaml:10:18: expected an asset file paints/green.yaml, found no such file",
        "scenes/refs.yaml:11:20: expected an asset path such as paints/name, found "
        "'../../etc/passwd'",
        "scenes/refs.yaml:12:18: expected a template asset, found the paint asset 'paints/red'"}},
      {"scenes/syntax.yaml",
       // YAML syntax
       {"scenes/syntax.yaml:4:7: expected valid YAML, found '-' where no value can start"}},
      {"scenes/types.yaml",
       // unknown type, key and field; values of the wrong kind; a read-only field
       {"scenes/types.yaml:3:5: expected a key of an object (name, tag, active, position, "
        "rotation, scale, components, children), found 'childs'",
        "scenes/types.yaml:5:15: expected a component type, found unknown type 'Dor'",
        "scenes/types.yaml:8:11: expected a field of Door, found 'cont'",
        "scenes/types.yaml:9:18: expected an integer, found 'three'",
        "scenes/types.yaml:10:17: expected one of closed, opening, open, found 'shut'",
        "scenes/types.yaml:11:19: expected a vector [x, y, z], found a list of 2 items",
        "scenes/types.yaml:12:18: expected a number, found 'fast'",
        "scenes/types.yaml:13:19: expected true or false, found 'yes'",
        "scenes/types.yaml:14:22: expected an integer from -2147483648 to 2147483647, found "
        "'2147483648'",
        "scenes/types.yaml:15:11: expected a field of Door that a scene sets, found the "
        "read-only 'opened_count'",
        "scenes/types.yaml:16:5: expected an object with a name, found none",

        // reals beyond a float's range or not numbers at all
        "scenes/types.yaml:18:19: expected a number from -3.40282e+38 to 3.40282e+38, found "
        "'1e39'",
        "scenes/types.yaml:21:25: expected a number from -3.40282e+38 to 3.40282e+38, found "
        "'1e300'",
        "scenes/types.yaml:25:25: expected a number, found '.nan'"}},
      {"templates/loop.yaml",
       // a template that contains itself
       {"templates/loop.yaml:4:17: expected an asset that does not contain itself, found "
        "'templates/loop' inside itself"}},
      {"templates/orphan.yaml",
       // a template no scene uses
       {"templates/orphan.yaml:6:28: expected a number, found '/Hall'",
        "templates/orphan.yaml:8:24: expected a path from the template's root such as ./Child, "
        "found '/Orphan'"}},
  };
  return table;
}

class BrokenContent : public ::testing::Test {
 protected:
  // Types and kinds are registered before opening, since opening already reads scenes and their
  // fields; without them, known components such as Door would be reported as unknown.
  void SetUp() override {
    register_test_types(types);
    register_test_assets(kinds);
    content = Content::open(broken_folder(), types, kinds);
  }
  // Members are destroyed in reverse order, so content goes first, while the two registries it was
  // opened with still exist.
  TypeRegistry types;
  AssetKinds kinds;
  std::unique_ptr<Content> content;
};

TEST_F(BrokenContent, CheckReportsEveryMistakeAtItsPlace) {
  std::vector<std::string> all = texts(content->check());
  std::vector<std::string> expected;
  for (const Golden& g : golden()) {
    SCOPED_TRACE(g.file);
    std::vector<std::string> of_file;
    for (const std::string& line : all) {
      // rfind with position 0 matches at the start of the line only. A line that merely mentions
      // the file further on is not counted, and the colon keeps a longer file name from matching.
      if (line.rfind(g.file + ":", 0) == 0) {
        of_file.push_back(line);
      }
    }
    // Comparing file by file first makes a failure name the file it belongs to; the joined
    // comparison at the end catches extra files and a wrong order between files.
    EXPECT_THAT(of_file, ::testing::ElementsAreArray(g.lines));
    expected.insert(expected.end(), g.lines.begin(), g.lines.end());
  }
  // Nothing else: no file is reported that has no mistake, and no error is doubled.
  EXPECT_THAT(all, ::testing::ElementsAreArray(expected));
}

TEST_F(BrokenContent, OpeningReadsOnlyTheBuildListAndWhatItUses) {
  std::vector<std::string> files;
  // check() is not called here, so these are just the errors found while opening. types.yaml is
  // reached through the build list, while orphan.yaml and notes.yaml are used by nothing and turn
  // up only in a full check.
  for (const LoadError& e : content->errors()) {
    files.push_back(e.file);
  }
  EXPECT_THAT(files, ::testing::Contains("scenes/types.yaml"));
  EXPECT_THAT(files, ::testing::Not(::testing::Contains("templates/orphan.yaml")));
  EXPECT_THAT(files, ::testing::Not(::testing::Contains("notes.yaml")));
  EXPECT_FALSE(content->ok());
}

TEST_F(BrokenContent, ASceneWithErrorsIsListedButBuildsNothing) {
  World world;
  content->install(world);
  // The capture has to exist before the scene is loaded, or the line about the faulty file would
  // be missed.
  LogCapture log;
  // Loading by name succeeds although the scene has errors: the scene becomes the active one with
  // no root objects, and the log tells why.
  ASSERT_TRUE(world.load_scene("Types"));
  // One frame runs before the world is inspected, so the load has taken effect by then.
  world.frame(1.0 / 60.0);
  EXPECT_TRUE(world.roots().empty());
  EXPECT_EQ(world.active_scene().name, "Types");
  // One line naming the file is enough; neither its wording nor the number of lines is fixed here.
  bool told = false;
  for (const LogLine& line : log.lines()) {
    told = told || line.text.find("scenes/types.yaml") != std::string::npos;
  }
  EXPECT_TRUE(told);
}

// Empty registries will do, as no scene or asset is ever reached. With no file to point into, the
// error is placed at 1:1, and it is the sole one.
TEST(MissingContent, AFolderWithoutBuildListSaysSo) {
  TypeRegistry types;
  AssetKinds kinds;
  auto content = Content::open(ContentFiles::memory({}), types, kinds);
  EXPECT_THAT(texts(content->check()),
              ::testing::ElementsAre(
                  "build.yaml:1:1: expected the build list build.yaml, found no such file"));
}

}  // namespace
}  // namespace wb::test
